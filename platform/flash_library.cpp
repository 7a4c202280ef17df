#include "platform/flash_library.h"

#include "common/paths.h"
#include "platform/message_box.h"

#include <dlfcn.h>

#include <utility>

namespace zorvel {

namespace {

// What the library has to tell the learner, in the player's own box.
void showLibraryMessage(const char* gbkText) {
    try {
        showMessage(gbkText ? Text(gbkText) : Text());
    } catch (...) {
        // The library is C code to us: nothing may unwind into it.
    }
}

} // namespace

FlashLibrary::FlashLibrary(std::filesystem::path file) : m_file(std::move(file)) {}

FlashCallResult FlashLibrary::bind() {
    const std::lock_guard lock(m_mutex);
    if (m_function) return {FlashCallStatus::Called, {}};
    dlerror();
    void* handle = ::dlopen(m_file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        return {FlashCallStatus::LibraryMissing, why ? why : m_file.string()};
    }
    void* symbol = ::dlsym(handle, kFlashFunctionName);
    if (!symbol) {
        const char* why = dlerror();
        FlashCallResult result{FlashCallStatus::FunctionMissing, why ? why : kFlashFunctionName};
        ::dlclose(handle);
        return result;
    }
    using MessageBoxHook = void (*)(void (*)(const char*));
    if (void* hook = ::dlsym(handle, kFlashMessageBoxHookName))
        reinterpret_cast<MessageBoxHook>(hook)(&showLibraryMessage);
    // The handle is kept open for good: the function stays bound for the rest of the run.
    m_function = reinterpret_cast<PlayFunction>(symbol);
    return {FlashCallStatus::Called, {}};
}

FlashCallResult FlashLibrary::play(const Text& gbkPath) {
    FlashCallResult result = bind();
    if (result.status != FlashCallStatus::Called) return result;
    PlayFunction function = nullptr;
    {
        const std::lock_guard lock(m_mutex);
        function = m_function;
    }
    function(gbkPath.c_str());
    return result;
}

bool FlashLibrary::isBound() const {
    const std::lock_guard lock(m_mutex);
    return m_function != nullptr;
}

FlashLibrary& flashLibrary() {
    static FlashLibrary library(contentPath("\\dlls\\playswf.so"));
    return library;
}

} // namespace zorvel
