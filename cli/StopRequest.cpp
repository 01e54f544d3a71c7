#include "cli/StopRequest.h"

#include <atomic>

#ifdef _WIN32
#include <windows.h>
#else
#include <csignal>
#include <iterator>
#endif

namespace iot::cli {
namespace {

std::atomic<bool> stopRequested{false};

}  // namespace

#ifdef _WIN32

namespace {

// A closed console ends the process as soon as the handler returns, and at the latest after 5
// seconds: the handler waits that long for the current step to end.
constexpr int kCloseWaitSteps = 45;
constexpr DWORD kCloseWaitStepMs = 100;
std::atomic<bool> running{false};

BOOL WINAPI AskToStop(DWORD event) {
    TStopRequest::Request();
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
using THandler = void (*)(int);
THandler previous[std::size(kSignals)] = {};

void AskToStop(int) { TStopRequest::Request(); }

}  // namespace

TStopRequest::TStopRequest() {
    stopRequested = false;
    for (std::size_t i = 0; i < std::size(kSignals); ++i)
        previous[i] = std::signal(kSignals[i], AskToStop);
}

TStopRequest::~TStopRequest() {
    for (std::size_t i = 0; i < std::size(kSignals); ++i)
        std::signal(kSignals[i], previous[i] == SIG_ERR ? SIG_DFL : previous[i]);
}

#endif

void TStopRequest::Request() { stopRequested = true; }

bool TStopRequest::Requested() { return stopRequested; }

}  // namespace iot::cli
