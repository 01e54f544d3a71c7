#pragma once

#include "TdsPackets.h"
#include "TdsTestServer.h"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace iot::test {

// How the server answers one batch, decided by the server's rules when the batch arrives.
struct TBatchPlan {
    bool drop = false;    // close the connection without an answer
    bool silent = false;  // never answer, not even an attention
    bool hasUse = false;
    std::string useName;                  // the database the "use" line names, as written
    std::optional<std::string> useFound;  // its name as the server knows it, when it exists
    bool hasRest = false;                 // statements follow the "use" line
    std::vector<TResultSet> results;      // every result set that matches, in the order given
    std::vector<TFailRule> failures;      // every rule that matches, in the order they were given
    std::chrono::milliseconds delay{0};
    bool held = false;  // until the test releases it
};

// The server side that every conversation shares: logins, databases, rules and records.
class TTdsBackend {
public:
    virtual ~TTdsBackend() = default;
    virtual bool CheckLogin(const std::string& user, const std::string& password) const = 0;
    // The database's name as the server knows it (names compare without regard to case).
    virtual std::optional<std::string> FindDatabase(const std::string& name) const = 0;
    virtual void LoggedIn() = 0;
    // False while the server is to take connections but never answer them.
    virtual bool AnswersLogins() const = 0;
    // Records the batch and decides its answer.
    virtual TBatchPlan ReceiveBatch(int connection, const std::string& database,
                                    const std::string& text) = 0;
    virtual void AttentionReceived() = 0;
    // Whether a held answer may go now; true counts it as no longer held.
    virtual bool TakeRelease() = 0;
    // A held answer that goes unreleased: the client's attention ended it, or the server stops.
    virtual void HoldEnded() = 0;
};

// One client connection, from PRELOGIN to the client hanging up or the server stopping.
class TTdsConversation {
public:
    TTdsConversation(tds::TFd socket, tds::TSocketId stopFd, int connection, TTdsBackend& backend);
    void Run();

private:
    bool Login(const std::vector<std::uint8_t>& payload);
    bool Batch(const std::vector<std::uint8_t>& payload);
    void AnswerUse(const TBatchPlan& plan, tds::TTokenWriter& tokens);
    void AnswerRest(const TBatchPlan& plan, tds::TTokenWriter& tokens);
    enum class TWaitEnd { kElapsed, kAttention, kGone };
    // Holds the answer back for `delay`, or while it is held; the client's attention ends the
    // wait early.
    TWaitEnd WaitOut(std::chrono::milliseconds delay, bool held);
    TWaitEnd WaitFor(std::chrono::milliseconds delay);
    bool Attention();
    // Reads and ignores whatever the client sends until it hangs up or the server stops.
    bool StaySilent();
    bool Reply(const tds::TTokenWriter& tokens);

    tds::TFd FSocket;
    tds::TSocketId FStopFd;
    int FConnection;
    TTdsBackend& FBackend;
    std::uint32_t FTdsVersion = tds::kTds72;
    int FPacketSize = 4096;
    std::string FDatabase = "master";
};

}  // namespace iot::test
