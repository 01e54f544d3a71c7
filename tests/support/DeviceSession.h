#pragma once

#include "data/Connection.h"
#include "tests/support/SeededPunches.h"

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace iot::test {

// The device software at a site in use: a connection of its own to the suite's server, in its own
// database, storing each of `punches` with an insert of its own, one after the other, while the
// test changes the links, until the punches run out or the test stops it; the first failure of its
// inserts is kept.
class TDeviceSession {
public:
    TDeviceSession(std::string database, const TDevice& device, std::vector<TEvent> punches);
    ~TDeviceSession() { Join(); }
    TDeviceSession(const TDeviceSession&) = delete;
    TDeviceSession& operator=(const TDeviceSession&) = delete;

    // Stores no punch after the one under way.
    void Stop() { FStopped = true; }
    void Join();
    bool Done() const { return FDone; }
    int Stored() const { return FStored; }
    const std::string& Failure() const { return FFailure; }

private:
    void Store(const std::string& database, const TDevice& device,
               const std::vector<TEvent>& punches);

    TConnection FConnection;
    std::thread FThread;
    std::atomic<bool> FStopped = false;
    std::atomic<bool> FDone = false;
    std::atomic<int> FStored = 0;
    std::string FFailure;
};

}  // namespace iot::test
