// A starter for the tests of the page-folder clean-up: starts the clean-up of the run directory argv[1],
// writes "started=1" (or 0) to the file argv[2], then waits to be killed with its process group.
#include "common/page_folder.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    const bool started = zorvel::startCleanupProcess(argv[1]);
    { std::ofstream(std::string(argv[2]) + ".part") << "started=" << (started ? 1 : 0) << "\n"; }
    std::rename((std::string(argv[2]) + ".part").c_str(), argv[2]);
    std::this_thread::sleep_for(std::chrono::seconds(60));
    return 0;
}
