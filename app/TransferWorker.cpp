#include "app/TransferWorker.h"

#include "links/TransferCommand.h"

#include <chrono>

namespace iot::app {

TTransferWorker::TTransferWorker(TConnection& connection, QObject* parent)
    : QObject(parent), FConnection(connection) {}

TTransferWorker::~TTransferWorker() { CancelAndWait(); }

void TTransferWorker::Start(std::string script) {
    if (FThread.joinable()) FThread.join();  // the last one has already reported its end
    {
        std::lock_guard lock(FMutex);
        FRunning = true;
    }
    FThread = std::thread(&TTransferWorker::Run, this, std::move(script));
}

bool TTransferWorker::Running() const {
    std::lock_guard lock(FMutex);
    return FRunning;
}

void TTransferWorker::Run(std::string script) {
    bool succeeded = false;
    try {
        succeeded = RunTransfer(FConnection, script);
    } catch (...) {
        // Nothing may escape a thread; whatever went wrong, the transfer failed.
    }
    {
        std::lock_guard lock(FMutex);
        FRunning = false;
    }
    FEnded.notify_all();
    emit Finished(succeeded);  // queued to the window's thread
}

void TTransferWorker::CancelAndWait() {
    if (!FThread.joinable()) return;
    {
        // A cancel that arrives before the batch has gone out stops nothing, so it is repeated
        // until the transfer has ended.
        std::unique_lock lock(FMutex);
        while (FRunning) {
            FConnection.Cancel();
            FEnded.wait_for(lock, std::chrono::milliseconds(500));
        }
    }
    FThread.join();
}

}  // namespace iot::app
