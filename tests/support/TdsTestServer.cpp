#include "TdsTestServer.h"

#include "TdsConversation.h"
#include "TdsPackets.h"
#include "data/TextUtil.h"

#include <mutex>
#include <stdexcept>
#include <thread>
#include <utility>

namespace iot::test {
namespace {

using tds::TFd;

// Both sides go through UpperAscii, so a rule for "tb_one" matches TB_ONE. An empty `part` is
// found in every text, so a rule with an empty `contains` matches every batch.
bool Contains(std::string_view text, std::string_view part) {
    return UpperAscii(text).find(UpperAscii(part)) != std::string::npos;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

struct TUseLine {
    std::string name;
    std::string_view rest;
};

// "use name" or "use [name]" ("]]" inside brackets stands for "]") at the start of a batch.
std::optional<TUseLine> ParseUse(std::string_view text) {
    std::size_t at = 0;
    const auto skipSpace = [&] {
        while (at < text.size() && IsSpace(text[at])) ++at;
    };
    skipSpace();
    if (!SameIgnoringCase(text.substr(at, 3), "USE")) return std::nullopt;
    at += 3;
    if (at == text.size() || (!IsSpace(text[at]) && text[at] != '[')) return std::nullopt;
    skipSpace();
    TUseLine use;
    if (at < text.size() && text[at] == '[') {
        // Each round copies up to the next "]" and goes on only when that bracket is doubled. For
        // "use [a]]b]" the first round adds "a" and "]", the second adds "b" and stops, which
        // gives a]b. A name without its closing bracket makes the text no use line.
        for (++at;; at += 2) {
            const auto close = text.find(']', at);
            if (close == std::string_view::npos) return std::nullopt;
            use.name.append(text.substr(at, close - at));
            at = close;
            if (text.substr(at, 2) != "]]") break;
            use.name.push_back(']');
        }
        ++at;
    } else {
        while (at < text.size() && !IsSpace(text[at]) && text[at] != ';') use.name += text[at++];
    }
    if (use.name.empty()) return std::nullopt;
    if (at < text.size() && text[at] == ';') ++at;
    use.rest = text.substr(at);
    return use;
}

struct TDelayRule {
    std::string contains;
    std::chrono::milliseconds delay;
};

TFd Listen(int& port) {
    TFd socket = tds::ListenOnLoopback(port);
    if (!socket.Valid()) throw std::runtime_error("the TDS test server cannot listen on loopback");
    return socket;
}

}  // namespace

// The mutex guards the fields from `databases` to `workers`. `port`, `listener` and `stop` are set
// before the acceptor starts and stay as they are, so the threads read them without it.
struct TTdsTestServer::TImpl final : TTdsBackend {
    TImpl();
    ~TImpl() override;

    bool CheckLogin(const std::string& user, const std::string& password) const override;
    std::optional<std::string> FindDatabase(const std::string& name) const override;
    void LoggedIn() override;
    bool AnswersLogins() const override;
    TBatchPlan ReceiveBatch(int connection, const std::string& database,
                            const std::string& text) override;
    void AttentionReceived() override;
    bool TakeRelease() override;
    void HoldEnded() override;

    void AcceptLoop();
    std::optional<std::string> FindDatabaseLocked(std::string_view name) const;
    std::vector<TFailRule> FailuresLocked(std::string_view text, const std::string& database) const;

    mutable std::mutex mutex;
    std::vector<std::string> databases{"master"};
    std::vector<TFailRule> failRules;
    std::vector<std::pair<TResultSet, std::string>> resultSets;  // with the database it needs
    std::vector<TDelayRule> delayRules;
    std::vector<std::string> silentRules;
    std::vector<std::string> holdRules;
    int held = 0;      // answers held now
    int releases = 0;  // granted and not yet taken
    bool answersLogins = true;
    std::optional<int> dropAfter;
    std::vector<TRecordedBatch> batches;
    int logins = 0;
    int attentions = 0;
    int connections = 0;
    std::vector<std::thread> workers;

    // Declared before `listener`, whose initializer fills it: in the other order the `= 0` would
    // run later and wipe the port number.
    int port = 0;
    TFd listener;
    tds::TSocketPair stop;  // its read end is readable once the server stops: wakes every thread
    std::thread acceptor;
};

TTdsTestServer::TImpl::TImpl() : listener(Listen(port)), stop(tds::ConnectedPair()) {
    if (!stop.read.Valid())
        throw std::runtime_error("the TDS test server cannot make its stop signal");
    acceptor = std::thread([this] { AcceptLoop(); });
}

// Joins without holding the mutex, because a worker may need it to finish its batch. The threads
// use this object, so they must end before its members are destroyed.
TTdsTestServer::TImpl::~TImpl() {
    const std::uint8_t signal = 1;
    tds::Send(stop.write.Get(), &signal, 1);
    acceptor.join();
    // The acceptor is gone, so nobody adds workers any more.
    for (auto& worker : workers) worker.join();
}

void TTdsTestServer::TImpl::AcceptLoop() {
    while (tds::WaitReadable(listener.Get(), stop.read.Get(), -1) == tds::TWait::kReadable) {
        TFd socket = tds::Accept(listener.Get());
        if (!socket.Valid()) continue;
        // Held while the worker is numbered and stored; a new worker that calls back at once waits
        // until that is done. Finished workers stay in the list until the destructor joins them.
        std::lock_guard lock(mutex);
        const int connection = ++connections;
        workers.emplace_back([this, connection, socket = std::move(socket)]() mutable {
            TTdsConversation(std::move(socket), stop.read.Get(), connection, *this).Run();
        });
    }
}

bool TTdsTestServer::TImpl::CheckLogin(const std::string& user, const std::string& password) const {
    return SameIgnoringCase(user, kUser) && password == kPassword;
}

std::optional<std::string> TTdsTestServer::TImpl::FindDatabase(const std::string& name) const {
    std::lock_guard lock(mutex);
    return FindDatabaseLocked(name);
}

// The caller holds the mutex, which is not recursive, so calling FindDatabase there would
// deadlock. The stored spelling is returned: after AddDatabase("BioStar"), "biostar" gives
// "BioStar".
std::optional<std::string> TTdsTestServer::TImpl::FindDatabaseLocked(std::string_view name) const {
    for (const auto& database : databases)
        if (SameIgnoringCase(database, name)) return database;
    return std::nullopt;
}

void TTdsTestServer::TImpl::LoggedIn() {
    std::lock_guard lock(mutex);
    ++logins;
}

bool TTdsTestServer::TImpl::AnswersLogins() const {
    std::lock_guard lock(mutex);
    return answersLogins;
}

void TTdsTestServer::TImpl::AttentionReceived() {
    std::lock_guard lock(mutex);
    ++attentions;
}

TBatchPlan TTdsTestServer::TImpl::ReceiveBatch(int connection, const std::string& database,
                                               const std::string& text) {
    std::lock_guard lock(mutex);
    // Recorded before anything else, so a dropped or silenced batch is listed too, with the
    // database that was current before its own use line.
    batches.push_back({connection, database, text});
    TBatchPlan plan;
    // With dropAfter at 1 the first batch sees 1 and leaves 0; the second sees 0 and is dropped.
    // The reset makes this happen once, and the early return keeps a dropped batch out of the held
    // count.
    if (dropAfter && (*dropAfter)-- == 0) {
        dropAfter.reset();
        plan.drop = true;
        return plan;
    }
    // Delay, silence and hold rules look at the whole text, use line included; among matching
    // delays the longest wins.
    for (const auto& rule : delayRules)
        if (Contains(text, rule.contains)) plan.delay = std::max(plan.delay, rule.delay);
    for (const auto& contains : silentRules)
        if (Contains(text, contains)) plan.silent = true;
    for (const auto& contains : holdRules)
        if (Contains(text, contains)) plan.held = true;
    // A batch that is both silent and held is not counted. Each one counted has to be taken off
    // again by either TakeRelease or HoldEnded.
    held += plan.held && !plan.silent ? 1 : 0;
    std::string_view rest = text;
    std::string inDatabase = database;
    if (const auto use = ParseUse(text)) {
        plan.hasUse = true;
        plan.useName = use->name;
        plan.useFound = FindDatabaseLocked(use->name);
        plan.hasRest = !IsBlank(use->rest);
        // A view into `text`, so it stays valid when `use` goes out of scope. An unknown database
        // leaves the current one in force for the rules below.
        rest = use->rest;
        inDatabase = plan.useFound.value_or(database);
    }
    // Results and failures match only what follows the use line, so a rule for a word in the
    // database's name is not set off by "use [name]" alone.
    for (const auto& [result, needed] : resultSets)
        if (Contains(rest, result.contains) &&
            (needed.empty() || SameIgnoringCase(needed, inDatabase)))
            plan.results.push_back(result);
    plan.failures = FailuresLocked(rest, inDatabase);
    return plan;
}

// Does not wait: false means that no release is there to take. Both counters drop under the same
// lock, so one release lets go one answer.
bool TTdsTestServer::TImpl::TakeRelease() {
    std::lock_guard lock(mutex);
    if (releases == 0) return false;
    --releases;
    --held;
    return true;
}

// For a hold that ends without a release; the grants stay for other held answers.
void TTdsTestServer::TImpl::HoldEnded() {
    std::lock_guard lock(mutex);
    --held;
}

std::vector<TFailRule> TTdsTestServer::TImpl::FailuresLocked(std::string_view text,
                                                             const std::string& database) const {
    std::vector<TFailRule> failures;
    for (const auto& rule : failRules)
        if (Contains(text, rule.contains) &&
            (rule.database.empty() || SameIgnoringCase(rule.database, database)))
            failures.push_back(rule);
    return failures;
}

TFailRule Failure(std::string contains, int number, std::string message, std::string database,
                  int statementsBefore) {
    TFailRule rule;
    rule.contains = std::move(contains);
    rule.number = number;
    rule.message = std::move(message);
    rule.database = std::move(database);
    rule.statementsBefore = statementsBefore;
    return rule;
}

std::vector<std::string> Texts(const std::vector<TRecordedBatch>& batches) {
    std::vector<std::string> texts;
    for (const auto& batch : batches) texts.push_back(batch.text);
    return texts;
}

TTdsTestServer::TTdsTestServer() : FImpl(std::make_unique<TImpl>()) {}

// Defined here, where TImpl is complete, as std::unique_ptr needs to delete it.
TTdsTestServer::~TTdsTestServer() = default;

int TTdsTestServer::Port() const { return FImpl->port; }

void TTdsTestServer::AddDatabase(const std::string& name) {
    std::lock_guard lock(FImpl->mutex);
    if (!FImpl->FindDatabaseLocked(name)) FImpl->databases.push_back(name);
}

void TTdsTestServer::FailWhen(TFailRule rule) {
    std::lock_guard lock(FImpl->mutex);
    FImpl->failRules.push_back(std::move(rule));
}

void TTdsTestServer::AnswerWhen(TResultSet result, std::string database) {
    std::lock_guard lock(FImpl->mutex);
    FImpl->resultSets.emplace_back(std::move(result), std::move(database));
}

void TTdsTestServer::DelayWhen(const std::string& contains, std::chrono::milliseconds delay) {
    std::lock_guard lock(FImpl->mutex);
    FImpl->delayRules.push_back({contains, delay});
}

void TTdsTestServer::HoldWhen(const std::string& contains) {
    std::lock_guard lock(FImpl->mutex);
    FImpl->holdRules.push_back(contains);
}

// Grants add up, and one made before its batch arrives stays in the counter until TakeRelease
// takes it.
void TTdsTestServer::Release(int answers) {
    std::lock_guard lock(FImpl->mutex);
    FImpl->releases += answers;
}

int TTdsTestServer::Held() const {
    std::lock_guard lock(FImpl->mutex);
    return FImpl->held;
}

void TTdsTestServer::DropConnectionAfterBatches(int batches) {
    std::lock_guard lock(FImpl->mutex);
    FImpl->dropAfter = batches;
}

void TTdsTestServer::SilenceWhen(const std::string& contains) {
    std::lock_guard lock(FImpl->mutex);
    FImpl->silentRules.push_back(contains);
}

void TTdsTestServer::StopAnsweringLogins() {
    std::lock_guard lock(FImpl->mutex);
    FImpl->answersLogins = false;
}

std::vector<TRecordedBatch> TTdsTestServer::Batches() const {
    std::lock_guard lock(FImpl->mutex);
    return FImpl->batches;
}

// Rules, counters and connection numbers are kept, so a test can look at a second run on its own.
void TTdsTestServer::ClearBatches() {
    std::lock_guard lock(FImpl->mutex);
    FImpl->batches.clear();
}

int TTdsTestServer::Logins() const {
    std::lock_guard lock(FImpl->mutex);
    return FImpl->logins;
}

int TTdsTestServer::Connections() const {
    std::lock_guard lock(FImpl->mutex);
    return FImpl->connections;
}

int TTdsTestServer::Attentions() const {
    std::lock_guard lock(FImpl->mutex);
    return FImpl->attentions;
}

std::string TTdsTestServer::SettingsIni(const std::string& database) const {
    return "[DataBase]\r\nServer=127.0.0.1," + std::to_string(Port()) +
           "\r\nType=SQL\r\nUser=" + kUser + "\r\nPass=" + kPassword +
           "\r\nDataBaseName=" + database + "\r\n";
}

}  // namespace iot::test
