/*
 * Inserts punches one by one over its own connection on its own thread, until they run out, an
 * insert fails or a stop is asked for. The constructor starts the thread, and the results are
 * final once it is joined.
 */
#include "tests/support/DeviceSession.h"

#include "tests/support/RealServerFixture.h"

namespace iot::test {
namespace {

constexpr int kTimeoutSeconds = 120;

}  // namespace

TDeviceSession::TDeviceSession(std::string database, const TDevice& device,
                               std::vector<TEvent> punches) {
    FConnection.SetConnectionString(RealServer().connection.ConnectionString());
    // `device` is captured by reference and must outlive the thread; the other two are moved in.
    FThread = std::thread([this, database = std::move(database), &device,
                           punches = std::move(punches)] { Store(database, device, punches); });
}

void TDeviceSession::Join() {
    if (FThread.joinable()) FThread.join();
}

void TDeviceSession::Store(const std::string& database, const TDevice& device,
                           const std::vector<TEvent>& punches) {
    if (const auto failure = FConnection.Open()) {
        FFailure = *failure;
    } else if (const TExecResult use =
                   FConnection.Execute("use [" + database + "]", kTimeoutSeconds);
               !use.ok) {
        FFailure = use.error;
    } else {
        for (std::size_t i = 0; i < punches.size() && FFailure.empty() && !FStopped; ++i) {
            const TExecResult result =
                FConnection.Execute(InsertOf(device, {punches[i]}), kTimeoutSeconds);
            if (result.ok) {
                ++FStored;
            } else {
                FFailure = result.error;
            }
        }
    }
    // Set last, so whoever reads true also sees the final `FFailure`, which is not atomic.
    FDone = true;
}

}  // namespace iot::test
