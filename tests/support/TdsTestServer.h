#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace iot::test {

// What the server received: one SQL batch, on which connection, in which current database.
struct TRecordedBatch {
    int connection = 0;  // 1 for the first connection the server accepted, and so on
    std::string database;
    std::string text;  // UTF-8, exactly as sent
};

// Makes the server answer a batch that contains `contains` (and, when `database` is not empty,
// runs in that database) with an error, after `statementsBefore` statements that succeeded.
struct TFailRule {
    std::string contains;
    std::string database;
    int number = 50000;
    int severity = 16;
    int state = 1;
    std::string message;
    int statementsBefore = 0;
};

// The texts of `batches`, in the order they came.
std::vector<std::string> Texts(const std::vector<TRecordedBatch>& batches);

// A rule for the batches that contain `contains`: error `number` with `message`.
TFailRule Failure(std::string contains, int number, std::string message, std::string database = {},
                  int statementsBefore = 0);

// The rows with which the server answers a batch that contains `contains`.
struct TResultSet {
    std::string contains;
    std::vector<std::string> columns;
    std::vector<std::vector<std::optional<std::string>>> rows;  // nothing stands for NULL
};

// A small SQL Server stand-in on loopback that speaks TDS 7.x to the real client stack: it logs
// in, tracks the current database, records every batch and answers with the errors a real
// server gives. It runs in the test's own process, on a free port.
class TTdsTestServer {
public:
    static constexpr char kUser[] = "sa";
    static constexpr char kPassword[] = "Test;Pass1";

    TTdsTestServer();
    ~TTdsTestServer();
    TTdsTestServer(const TTdsTestServer&) = delete;
    TTdsTestServer& operator=(const TTdsTestServer&) = delete;

    int Port() const;

    // The databases "use" and the login may name; "master" is always there.
    void AddDatabase(const std::string& name);
    void FailWhen(TFailRule rule);
    // Every matching result set comes first in the answer, before any failure rule's message.
    // With `database`, only a batch that runs in that database matches.
    void AnswerWhen(TResultSet result, std::string database = {});
    // Holds back the answer to a batch that contains `contains` (attention still ends it early).
    void DelayWhen(const std::string& contains, std::chrono::milliseconds delay);
    // Holds back the answer to every batch that contains `contains` until the test lets it go
    // (Release) or the client's attention ends it: a test that waits for it waits for no clock.
    void HoldWhen(const std::string& contains);
    // Lets `answers` held answers go, now or once their batches come.
    void Release(int answers = 1);
    int Held() const;  // batches whose answers are held now
    // The batch after the next `batches` ones is not answered: its connection is dropped. Once.
    void DropConnectionAfterBatches(int batches);
    // A server that has stopped answering: a batch that contains `contains` gets no answer, and
    // neither does the client's attention, for as long as the server runs.
    void SilenceWhen(const std::string& contains);
    // From now on connections are taken but never answered, so a login waits for ever.
    void StopAnsweringLogins();

    std::vector<TRecordedBatch> Batches() const;
    void ClearBatches();
    int Logins() const;       // successful logins so far
    int Connections() const;  // connections accepted so far, logged in or not
    int Attentions() const;

    // A settings file (the program's format, [DataBase] section) that reaches this server.
    std::string SettingsIni(const std::string& database = "master") const;

private:
    struct TImpl;
    std::unique_ptr<TImpl> FImpl;
};

}  // namespace iot::test
