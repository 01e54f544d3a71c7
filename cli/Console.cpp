#include "cli/Console.h"

#ifdef _WIN32
#include "data/TextUtil.h"

#include <windows.h>

#include <shellapi.h>

#include <cstdio>
#else
#include <csignal>
#endif

namespace iot::cli {

#ifdef _WIN32

namespace {

// A stream that the starter redirected to a file or a pipe has its handle from the start.
bool Redirected(DWORD stream) {
    const HANDLE handle = GetStdHandle(stream);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE;
}

void ReopenOnConsole(FILE* stream) {
    FILE* reopened = nullptr;
    freopen_s(&reopened, "CONOUT$", "w", stream);
}

}  // namespace

void AttachToParentConsole() {
    const bool outRedirected = Redirected(STD_OUTPUT_HANDLE);
    const bool errRedirected = Redirected(STD_ERROR_HANDLE);
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
    if (!outRedirected) ReopenOnConsole(stdout);
    if (!errRedirected) ReopenOnConsole(stderr);
    SetConsoleOutputCP(CP_UTF8);
}

void KeepRunningWhenOutputCloses() {}

std::vector<std::string> ArgumentsInUtf8(int, char*[]) {
    std::vector<std::string> arguments;
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!wide) return arguments;
    for (int i = 0; i < count; ++i)
        arguments.push_back(Utf16ToUtf8(reinterpret_cast<const char16_t*>(wide[i])));
    LocalFree(wide);
    return arguments;
}

#else

void AttachToParentConsole() {}

void KeepRunningWhenOutputCloses() { std::signal(SIGPIPE, SIG_IGN); }

std::vector<std::string> ArgumentsInUtf8(int argc, char* argv[]) {
    return std::vector<std::string>(argv, argv + argc);
}

#endif

}  // namespace iot::cli
