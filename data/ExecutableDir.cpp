/*
 * Finds the running program's directory by asking the operating system for the executable's full
 * path and dropping the file name. If that query fails, the current working directory stands in,
 * or an empty path when even that cannot be read.
 */
#include "data/ExecutableDir.h"

#ifdef _WIN32
#include <windows.h>

#include <string>
#endif

namespace iot {

#ifdef _WIN32

std::filesystem::path ExecutableDirectory() {
    // The path may be longer than MAX_PATH; grow the buffer until it fits.
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) {
            std::error_code error;
            return std::filesystem::current_path(error);
        }
        // A path that does not fit returns the buffer size itself: 260 from a buffer of 260 means
        // truncated, so the next try has 520.
        if (length < buffer.size()) {
            buffer.resize(length);
            return std::filesystem::path(buffer).parent_path();
        }
        buffer.resize(buffer.size() * 2);
    }
}

#else

std::filesystem::path ExecutableDirectory() {
    std::error_code error;
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) return executable.parent_path();
    return std::filesystem::current_path(error);
}

#endif

}  // namespace iot
