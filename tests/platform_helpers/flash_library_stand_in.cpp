// Stand-ins for the Flash-playing library in the tests of the player's binding. Built twice: with
// DLL播放flash, which appends each path it is given (and a line break) to the file named by
// RECORDING_FLASH_OUT, and without it (ZORVEL_WITHOUT_PLAY_FUNCTION), exporting another name only.

#include <cstdio>
#include <cstdlib>

#ifdef ZORVEL_WITHOUT_PLAY_FUNCTION
extern "C" __attribute__((visibility("default"))) int DLLplayflash(const char*) {
    return 0;
}
#else
extern "C" __attribute__((visibility("default"))) int DLL播放flash(const char* gbkPath) {
    const char* out = std::getenv("RECORDING_FLASH_OUT");
    if (!out) return 0;
    std::FILE* file = std::fopen(out, "ab");
    if (!file) return 0;
    std::fputs(gbkPath ? gbkPath : "(null)", file);
    std::fputc('\n', file);
    std::fclose(file);
    return 1;
}
#endif
