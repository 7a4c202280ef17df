#pragma once
// A run directory for the benchmarks that open the player: a temporary copy of the demo content's dlls,
// reg, gif and sound folders, an empty book_pic and flash\swf, and a remembered page. Removed when the
// object goes. The run directory itself (setRunDirectory, current folder) is the caller's to set.

#include "common/ini.h"
#include "common/text.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <stdlib.h>

namespace zorvel::bench {

// The benchmarks that open the player run on the display when one is set, else on Qt's offscreen
// platform, and on SDL's dummy audio driver unless SDL_AUDIODRIVER names another. Before QApplication.
inline void chooseGuiAndAudioDrivers() {
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
}

class RunDirectory {
  public:
    // name tells the benchmarks' folders apart under the temporary folder; demo is the generated demo
    // content (the build's run directory).
    RunDirectory(const char* name, const std::filesystem::path& demo, int rememberedPage) {
        namespace fs = std::filesystem;
        std::string pattern =
            (fs::temp_directory_path() / (std::string("zorvel-bench-") + name + "-XXXXXX")).string();
        if (!::mkdtemp(pattern.data())) return;
        m_dir = pattern;
        std::error_code error;
        for (const char* folder : {"dlls", "reg", "gif", "sound"}) {
            fs::copy(demo / folder, m_dir / folder, fs::copy_options::recursive, error);
            if (error) {
                std::fprintf(stderr, "cannot copy %s: %s\n", (demo / folder).c_str(),
                             error.message().c_str());
                return;
            }
        }
        fs::create_directories(m_dir / "book_pic", error);
        fs::create_directories(m_dir / "flash" / "swf", error);
        m_ok = !error && writeIniValue(m_dir / "reg" / "配置文件2.ini", utf8ToGbk("页码"),
                                       utf8ToGbk("第几页"), std::to_string(rememberedPage));
    }
    ~RunDirectory() {
        std::error_code ignored;
        if (!m_dir.empty()) std::filesystem::remove_all(m_dir, ignored);
    }
    RunDirectory(const RunDirectory&) = delete;
    RunDirectory& operator=(const RunDirectory&) = delete;

    bool ok() const { return m_ok; }
    const std::filesystem::path& path() const { return m_dir; }

  private:
    std::filesystem::path m_dir;
    bool m_ok = false;
};

} // namespace zorvel::bench
