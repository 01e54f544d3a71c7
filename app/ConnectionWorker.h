#pragma once

#include "data/Connection.h"
#include "links/Status.h"

#include <QObject>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace iot::app {

// How long the end of a worker waits for its cancelled work to stop.
inline constexpr std::chrono::seconds kCancelWait{3};

// Runs one piece of a window's work at a time on a thread of its own, over the window's
// connection, so that the window repaints and answers while the server works. A stop lets the
// batch under way end and asks the work to send no other; a cancel also asks the server to stop
// that batch.
class TConnectionWorker : public QObject {
    Q_OBJECT

public:
    explicit TConnectionWorker(TConnection& connection, QObject* parent = nullptr);
    // Cancels running work and waits for it at most kCancelWait. Work that has not stopped by
    // then is stuck in the driver (a server that no longer answers, a connect that is never
    // answered) and still uses the connection, which is about to go: the program then ends at
    // once, without waiting for the server.
    ~TConnectionWorker() override;

    // What the window does with the work's result, on the window's thread.
    using TReport = std::function<void()>;
    using TFailed = std::function<void(const TStatus&)>;
    // Runs `work` on the worker's thread: nothing else may use the connection until the report it
    // returns has run (the worker is no longer Running by then). What the work throws, and what
    // a report of it throws, is told to `failed` instead, on the window's thread too.
    void Start(std::function<TReport()> work, TFailed failed);
    bool Running() const;

    // From the work: has on the window's thread what the work reports on its way, progress say.
    void Post(TReport report);

    // The work is to send no other batch once the one under way has ended.
    void RequestStop() { FStopRequested = true; }
    bool StopRequested() const { return FStopRequested; }

    // Stops the work and asks the server, again and again until the work has ended, to stop the
    // batch under way (a cancel that arrives before the batch has gone out stops nothing). Does
    // not wait.
    void Cancel();

    // Cancels the work and waits at most `bound` for it to end; false when it still runs.
    bool CancelAndWait(std::chrono::milliseconds bound);

private:
    void Run(std::function<TReport()> work);
    void CancelWhileRunning();

    TConnection& FConnection;
    std::thread FThread;
    mutable std::mutex FMutex;
    std::condition_variable FEnded;
    bool FRunning = false;
    bool FCancelling = false;
    std::atomic<bool> FStopRequested = false;
    TFailed FFailed;  // of the work under way; set before its thread starts
    QTimer FCancelRepeat;
};

}  // namespace iot::app
