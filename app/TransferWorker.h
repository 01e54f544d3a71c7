#pragma once

#include "data/Connection.h"

#include <QObject>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace iot::app {

// Runs one transfer at a time on a thread of its own, so that the window stays responsive while
// the server works, and reports its end by signal.
class TTransferWorker : public QObject {
    Q_OBJECT

public:
    explicit TTransferWorker(TConnection& connection, QObject* parent = nullptr);
    ~TTransferWorker() override;

    // Nothing else may use the connection until Finished has been emitted.
    void Start(std::string script);
    bool Running() const;

    // Asks the server to stop a running transfer and waits for the thread to end.
    void CancelAndWait();

signals:
    void Finished(bool succeeded);

private:
    void Run(std::string script);

    TConnection& FConnection;
    std::thread FThread;
    mutable std::mutex FMutex;
    std::condition_variable FEnded;
    bool FRunning = false;
};

}  // namespace iot::app
