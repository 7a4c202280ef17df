// A program for the tests of startProgram: writes what it was started with to the file named by
// FAKE_PROGRAM_OUT, then behaves as FAKE_PROGRAM_MODE says:
//   ready (default) - reports readiness, writes FAKE_PROGRAM_OUT + ".after", stays 2 s, ends
//   never           - never reports readiness and stays 60 s (the test ends it)
//   exit            - ends at once without reporting
#include "common/process.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <dirent.h>
#include <unistd.h>

namespace {

std::string openDescriptors() {
    std::vector<int> fds;
    DIR* dir = ::opendir("/proc/self/fd");
    if (!dir) {
        return {};
    }
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] != '.' && std::atoi(entry->d_name) != ::dirfd(dir)) {
            fds.push_back(std::atoi(entry->d_name));
        }
    }
    ::closedir(dir);
    std::sort(fds.begin(), fds.end());
    std::string list;
    for (const int fd : fds) {
        list += std::to_string(fd) + " ";
    }
    return list;
}

void writeAtomically(const std::string& file, const std::string& text) {
    const std::string temp = file + ".part";
    {
        std::ofstream out(temp, std::ios::binary);
        out << text;
    }
    std::filesystem::rename(temp, file);
}

std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "none";
}

} // namespace

int main(int argc, char** argv) {
    const char* out = std::getenv("FAKE_PROGRAM_OUT");
    const std::string mode = variable("FAKE_PROGRAM_MODE");
    if (out) {
        std::string text;
        text += "argc=" + std::to_string(argc) + "\n";
        text += "argv0=" + std::string(argc > 0 ? argv[0] : "") + "\n";
        for (int i = 1; i < argc; ++i) {
            text += "argv" + std::to_string(i) + "=" + argv[i] + "\n";
        }
        text += std::string("show=") +
                (zorvel::requestedShowMode() == zorvel::ShowMode::Hidden ? "hidden" : "normal") + "\n";
        text += "readyfd=" + variable("ZORVEL_READY_FD") + "\n";
        text += "fds=" + openDescriptors() + "\n";
        text += "pid=" + std::to_string(::getpid()) + "\n";
        text += "sid=" + std::to_string(::getsid(0)) + "\n";
        text += "cwd=" + std::filesystem::current_path().string() + "\n";
        writeAtomically(out, text);
    }
    if (mode == "exit") {
        return 0;
    }
    if (mode == "never") {
        std::this_thread::sleep_for(std::chrono::seconds(60));
        return 0;
    }
    zorvel::reportReadyForInput();
    zorvel::reportReadyForInput(); // a second report does nothing
    if (out) {
        writeAtomically(std::string(out) + ".after",
                        "readyfd=" + variable("ZORVEL_READY_FD") + "\nfds=" + openDescriptors() + "\n");
    }
    std::this_thread::sleep_for(std::chrono::seconds(2));
    return 0;
}
