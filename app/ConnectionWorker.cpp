#include "app/ConnectionWorker.h"

#include "app/Guarded.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace iot::app {

namespace {

constexpr std::chrono::milliseconds kCancelPeriod{500};

// Neither joining the stuck thread (it may wait for ever) nor leaving it running over a
// destroyed connection is sound. Nothing is left to save: the settings are on disk as soon as
// they are set. The system closes the link, and the server drops the batch when it notices.
[[noreturn]] void EndProgramNow() {
    std::fflush(nullptr);
    std::_Exit(EXIT_SUCCESS);
}

}  // namespace

TConnectionWorker::TConnectionWorker(TConnection& connection, QObject* parent)
    : QObject(parent), FConnection(connection) {
    FCancelRepeat.setInterval(kCancelPeriod);
    connect(&FCancelRepeat, &QTimer::timeout, this, &TConnectionWorker::CancelWhileRunning);
}

TConnectionWorker::~TConnectionWorker() {
    if (!CancelAndWait(kCancelWait)) EndProgramNow();
}

void TConnectionWorker::Start(std::function<TReport()> work, TFailed failed) {
    if (FThread.joinable()) FThread.join();  // the last one has already reported its end
    {
        std::lock_guard lock(FMutex);
        FRunning = true;
        FCancelling = false;
    }
    FStopRequested = false;
    FFailed = std::move(failed);
    FThread = std::thread(&TConnectionWorker::Run, this, std::move(work));
}

bool TConnectionWorker::Running() const {
    std::lock_guard lock(FMutex);
    return FRunning;
}

void TConnectionWorker::Post(TReport report) {
    QMetaObject::invokeMethod(
        this, [report = std::move(report), failed = FFailed] { RunGuarded(report, failed); },
        Qt::QueuedConnection);
}

void TConnectionWorker::Run(std::function<TReport()> work) {
    TReport report;
    // Nothing may escape a thread.
    RunGuarded(
        [&] { report = work(); },
        [&](const TStatus& failure) { report = [failed = FFailed, failure] { failed(failure); }; });
    {
        std::lock_guard lock(FMutex);
        FRunning = false;
    }
    FEnded.notify_all();
    Post(std::move(report));
}

void TConnectionWorker::Cancel() {
    FStopRequested = true;
    {
        std::lock_guard lock(FMutex);
        if (!FRunning) return;
        FCancelling = true;
    }
    CancelWhileRunning();
    FCancelRepeat.start();
}

// Under the lock, so that no cancel reaches the connection once the work has ended and the
// window uses it again.
void TConnectionWorker::CancelWhileRunning() {
    std::lock_guard lock(FMutex);
    if (FRunning && FCancelling) {
        FConnection.Cancel();
        return;
    }
    FCancelRepeat.stop();
}

bool TConnectionWorker::CancelAndWait(std::chrono::milliseconds bound) {
    if (!FThread.joinable()) return true;
    const auto deadline = std::chrono::steady_clock::now() + bound;
    FStopRequested = true;  // no next batch, whether or not the cancel reaches the one under way
    {
        std::unique_lock lock(FMutex);
        while (FRunning && std::chrono::steady_clock::now() < deadline) {
            FConnection.Cancel();
            FEnded.wait_until(lock,
                              std::min(deadline, std::chrono::steady_clock::now() + kCancelPeriod));
        }
        if (FRunning) return false;
    }
    FThread.join();
    return true;
}

}  // namespace iot::app
