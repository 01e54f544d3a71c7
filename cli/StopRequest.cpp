#include "cli/StopRequest.h"

#include <atomic>

#ifdef _WIN32
#include <windows.h>
#else
#include <csignal>
#endif

namespace iot::cli {
namespace {

std::atomic<bool> stopRequested{false};
std::atomic<bool> running{false};

}  // namespace

#ifdef _WIN32

namespace {

// A closed console ends the process as soon as the handler returns, and at the latest after 5
// seconds: the handler waits that long for the current step to end.
constexpr int kCloseWaitSteps = 45;
constexpr DWORD kCloseWaitStepMs = 100;

BOOL WINAPI AskToStop(DWORD event) {
    stopRequested = true;
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) {
        for (int step = 0; step < kCloseWaitSteps && running; ++step) Sleep(kCloseWaitStepMs);
    }
    return TRUE;
}

}  // namespace

TStopRequest::TStopRequest() {
    stopRequested = false;
    running = true;
    SetConsoleCtrlHandler(AskToStop, TRUE);
}

TStopRequest::~TStopRequest() {
    running = false;
    SetConsoleCtrlHandler(AskToStop, FALSE);
}

#else

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

void AskToStop(int) { stopRequested = true; }

}  // namespace

TStopRequest::TStopRequest() {
    stopRequested = false;
    running = true;
    for (const int signal : kSignals) std::signal(signal, AskToStop);
}

TStopRequest::~TStopRequest() {
    running = false;
    for (const int signal : kSignals) std::signal(signal, SIG_DFL);
}

#endif

bool TStopRequest::Requested() { return stopRequested; }

}  // namespace iot::cli
