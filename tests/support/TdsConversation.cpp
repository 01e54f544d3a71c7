/*
 * Plays the server's side of one TDS connection, one client message at a time. Run reads a
 * message, hands it to the step for its type and stops once that step returns false or no further
 * message can be read. What to answer comes from the shared backend, while the version, packet
 * size and current database live here and shape later replies. Login settles the version by which
 * batches are then read and tokens written.
 */
#include "TdsConversation.h"

namespace iot::test {
namespace {

using namespace tds;

// The highest version both sides know, spelled as LOGINACK must spell it.
std::uint32_t NegotiatedVersion(std::uint32_t requested) {
    // The top byte carries the major version: 0x74000004 gives 0x74 and so kTds74, while 0x73
    // falls back to kTds72 and anything below 0x72 to kTds71.
    const std::uint8_t major = requested >> 24;
    if (major >= 0x74) return kTds74;
    if (major >= 0x72) return kTds72;
    return kTds71;
}

std::string LoginFailed(const std::string& user) { return "Login failed for user '" + user + "'."; }

std::string ChangedDatabase(const std::string& name) {
    return "Changed database context to '" + name + "'.";
}

}  // namespace

TTdsConversation::TTdsConversation(TFd socket, TSocketId stopFd, int connection,
                                   TTdsBackend& backend)
    : FSocket(std::move(socket)), FStopFd(stopFd), FConnection(connection), FBackend(backend) {}

void TTdsConversation::Run() {
    while (const auto message = ReadMessage(FSocket.Get(), FStopFd)) {
        bool goOn = true;
        switch (message->type) {
            case kPreLogin:
                // The PRELOGIN answer is an option table and not a token stream, so it bypasses
                // Reply and goes out with SPID 0.
                goOn = FBackend.AnswersLogins()
                           ? WriteMessage(FSocket.Get(), kReply, PreLoginReply(), FPacketSize, 0)
                           : StaySilent();
                break;
            case kLogin7:
                goOn = Login(message->payload);
                break;
            case kSqlBatch:
                goOn = Batch(message->payload);
                break;
            case kAttention:
                goOn = Attention();
                break;
            default: {
                TTokenWriter tokens(FTdsVersion);
                tokens.Error(50000, 1, 16, "The test server takes only SQL batches.");
                tokens.Done(kDoneError);
                goOn = Reply(tokens);
            }
        }
        if (!goOn) return;
    }
}

bool TTdsConversation::Login(const std::vector<std::uint8_t>& payload) {
    const auto login = ParseLogin(payload);
    if (!login) return false;
    FTdsVersion = NegotiatedVersion(login->tdsVersion);
    // A size outside this range leaves the current one, 4096 at first: a request for 0 keeps 4096,
    // one for 8000 is taken.
    if (login->packetSize >= 512 && login->packetSize <= 32767) FPacketSize = login->packetSize;
    TTokenWriter tokens(FTdsVersion);
    const std::string requested = login->database.empty() ? "master" : login->database;
    const auto database = FBackend.FindDatabase(requested);
    const bool loginAccepted = FBackend.CheckLogin(login->user, login->password);
    // A missing database is named only to a login that was accepted; a wrong password yields 18456
    // alone, whatever database it asked for.
    if (!loginAccepted || !database) {
        // The server refuses the login and then hangs up.
        if (loginAccepted)
            tokens.Error(4060, 1, 11,
                         "Cannot open database \"" + requested +
                             "\" requested by the login. The login failed.");
        tokens.Error(18456, 1, 14, LoginFailed(login->user));
        tokens.Done(kDoneError);
        Reply(tokens);
        return false;
    }
    FDatabase = *database;
    tokens.EnvChange(kEnvDatabase, FDatabase, "master");
    tokens.Info(5701, 2, 0, ChangedDatabase(FDatabase));
    tokens.EnvChange(kEnvLanguage, "us_english", "");
    tokens.Info(5703, 1, 0, "Changed language setting to us_english.");
    tokens.LoginAck(FTdsVersion);
    const auto packetSize = std::to_string(FPacketSize);
    tokens.EnvChange(kEnvPacketSize, packetSize, packetSize);
    tokens.Done(kDoneFinal);
    FBackend.LoggedIn();
    return Reply(tokens);
}

bool TTdsConversation::Batch(const std::vector<std::uint8_t>& payload) {
    const auto text = BatchText(payload, FTdsVersion >= kTds72);
    if (!text) return false;
    const TBatchPlan plan = FBackend.ReceiveBatch(FConnection, FDatabase, *text);
    if (plan.drop) return false;
    if (plan.silent) return StaySilent();
    // The wait comes before the USE is applied, so an attention or a stop during it leaves
    // FDatabase as it was.
    switch (WaitOut(plan.delay, plan.held)) {
        case TWaitEnd::kGone:
            return false;
        case TWaitEnd::kAttention:
            return Attention();
        case TWaitEnd::kElapsed:
            break;
    }
    TTokenWriter tokens(FTdsVersion);
    if (plan.hasUse) AnswerUse(plan, tokens);
    // A USE of an unknown database ends the batch: its error is the whole answer.
    if (!plan.hasUse || (plan.useFound && plan.hasRest)) AnswerRest(plan, tokens);
    return Reply(tokens);
}

void TTdsConversation::AnswerUse(const TBatchPlan& plan, TTokenWriter& tokens) {
    if (!plan.useFound) {
        tokens.Error(911, 1, 16,
                     "Database '" + plan.useName +
                         "' does not exist. Make sure that the name is entered correctly.");
        tokens.Done(kDoneError);
        return;
    }
    // Copied first because the change notice reports both the new name and the old one.
    const std::string previous = FDatabase;
    FDatabase = *plan.useFound;
    tokens.EnvChange(kEnvDatabase, FDatabase, previous);
    tokens.Info(5701, 1, 0, ChangedDatabase(FDatabase));
    tokens.Done(plan.hasRest ? kDoneMore : kDoneFinal);
}

// Each matching rule reads as statements that succeed and then one that raises its message.
void TTdsConversation::AnswerRest(const TBatchPlan& plan, TTokenWriter& tokens) {
    for (const TResultSet& result : plan.results) {
        tokens.ColumnMetadata(result.columns, result.rows);
        for (const auto& row : result.rows) tokens.Row(row);
        tokens.Done(kDoneMore | kDoneCount, result.rows.size());
    }
    // `status` keeps the last rule's outcome for the final Done, the only one here without
    // kDoneMore. Say rule one has severity 16 and two statements before it, and rule two severity
    // 10 and none: that writes two Dones of one row, the error, Done with kDoneError and
    // kDoneMore, the info, then Done with kDoneFinal.
    std::uint16_t status = kDoneFinal;
    for (std::size_t i = 0; i < plan.failures.size(); ++i) {
        const TFailRule& rule = plan.failures[i];
        for (int done = 0; done < rule.statementsBefore; ++done)
            tokens.Done(kDoneMore | kDoneCount, 1);
        // Up to severity 10 the server informs rather than fails.
        const bool error = rule.severity > 10;
        if (error)
            tokens.Error(rule.number, rule.state, rule.severity, rule.message);
        else
            tokens.Info(rule.number, rule.state, rule.severity, rule.message);
        status = error ? kDoneError : kDoneFinal;
        if (i + 1 < plan.failures.size()) tokens.Done(status | kDoneMore);
    }
    tokens.Done(status);
}

// A held answer ignores `delay` and asks for its release about every 10 ms. A true TakeRelease
// already ends the hold, so HoldEnded is called only on the other ways out, which ends each hold
// once.
TTdsConversation::TWaitEnd TTdsConversation::WaitOut(std::chrono::milliseconds delay, bool held) {
    if (!held) return WaitFor(delay);
    for (;;) {
        if (FBackend.TakeRelease()) return TWaitEnd::kElapsed;
        const TWaitEnd end = WaitFor(std::chrono::milliseconds(10));
        if (end != TWaitEnd::kElapsed) {
            FBackend.HoldEnded();
            return end;
        }
    }
}

TTdsConversation::TWaitEnd TTdsConversation::WaitFor(std::chrono::milliseconds delay) {
    const auto deadline = std::chrono::steady_clock::now() + delay;
    for (;;) {
        // The deadline is fixed, so messages read and dropped below don't stretch the wait.
        // Rounding up matters: 0.4 ms left becomes 1, where truncation would give 0 and end the
        // wait early.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return TWaitEnd::kElapsed;
        switch (WaitReadable(FSocket.Get(), FStopFd, static_cast<int>(left.count()))) {
            case TWait::kTimedOut:
                return TWaitEnd::kElapsed;
            case TWait::kStopped:
                return TWaitEnd::kGone;
            case TWait::kReadable:
                break;
        }
        // A client that waits for its answer sends nothing but an attention.
        const auto message = ReadMessage(FSocket.Get(), FStopFd);
        if (!message) return TWaitEnd::kGone;
        if (message->type == kAttention) return TWaitEnd::kAttention;
    }
}

bool TTdsConversation::Attention() {
    FBackend.AttentionReceived();
    TTokenWriter tokens(FTdsVersion);
    tokens.Done(kDoneAttention);
    return Reply(tokens);
}

// The result is false in every case, which ends Run. An attention is swallowed here too, so the
// backend is not told of it.
bool TTdsConversation::StaySilent() {
    while (ReadMessage(FSocket.Get(), FStopFd)) {
    }
    return false;
}

// The SPID is the connection number plus 50, so connection 1 answers as 51.
bool TTdsConversation::Reply(const TTokenWriter& tokens) {
    // A zero SPID in the header would make the client ask for its SPID with an extra batch.
    const auto spid = static_cast<std::uint16_t>(50 + FConnection);
    return WriteMessage(FSocket.Get(), kReply, tokens.Bytes(), FPacketSize, spid);
}

}  // namespace iot::test
