// Seconds of the program's own transfer command on a SQL Server, against the floor of the same
// work there. With --generate it drops and creates the real-server suite's databases (Meldane,
// Quilbet, BioStar, Orlest, Elmosanat: a disposable server only) and, for every transfer the
// window offers (or those named), stores generated logs of 30,000 and 200,000 events in its
// device's table and, after a first transfer that is not counted, prints the seconds of the
// transfer, of each text kept beside it (its earlier text, bench/Earlier_<kind>_<product>.sql,
// and the previous version's, bench/Previous_<kind>_<product>.sql), and of its floor where one is
// kept (bench/Floor_<kind>_<product>.sql: one INSERT ... SELECT of the same rows), with the ratio
// to the floor and the rows each wrote. With --existing it transfers the log that a device
// database already holds, as the window's button does, and prints rows and seconds.
#include "bench/BenchConnection.h"
#include "data/BatchRunner.h"
#include "data/SysUtil.h"
#include "links/TransferCommand.h"
#include "tests/support/EventLogGenerator.h"
#include "tests/support/RealServerFixture.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

constexpr int kPersons = 500;
constexpr int kDays = 30;
constexpr int kSizes[] = {30000, 200000};
// Where each device kind's software keeps its punches (0 Suprema, 1 Toosun, 2 Clock 6000- FP7000,
// 3 Elm-o-Sanat).
constexpr const char* kKindDatabases[] = {"BioStar", "Orlest", "Meldane", "Elmosanat"};

double SecondsOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// What went wrong, or empty.
std::string RunEach(iot::TConnection& connection, const std::vector<std::string>& statements) {
    for (const std::string& statement : statements) {
        const iot::TExecResult result = connection.Execute(statement, 0);
        if (!result.ok) return result.error;
    }
    return {};
}

// A kept text for a transfer, bench/<prefix><its name after "Transfer">.sql, run in the device
// database; empty when there is none.
std::string KeptScript(std::string_view prefix, std::string_view transfer,
                       std::string_view database) {
    const std::string name =
        std::string(prefix) + std::string(transfer.substr(transfer.find('_'))) + ".sql";
    std::ifstream file(std::filesystem::path(IOT_BENCH_DIR) / name);
    std::string sql((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (!sql.empty())
        iot::ReplaceInQuerySql(sql, "1=1", "use [" + std::string(database) + "] \r\n");
    return sql;
}

const iot::test::TProductTables& TablesOf(const iot::TScriptFacts& facts) {
    return facts.target == 0 ? iot::test::kSmsTables : iot::test::kSchoolTables;
}

constexpr int kBuffet = 2;  // its table has no type: no held rows there

// The product's attendance rows as they were before any transfer.
std::string BackToHeld(iot::TConnection& connection, const iot::TScriptFacts& facts,
                       const iot::test::TEventLog& log) {
    const char* attendance =
        facts.target == kBuffet ? "Quilbet.dbo.Ans_BoofeIO" : TablesOf(facts).attendance;
    std::string failure = RunEach(connection, {"DELETE FROM " + std::string(attendance)});
    if (failure.empty() && facts.target != kBuffet)
        failure = RunEach(connection, iot::test::StoreRows(log, TablesOf(facts)));
    return failure;
}

// A generated log in the device tables of the transfer's kind, over the rows its product held.
std::string StoreFor(iot::TConnection& connection, const iot::TScriptFacts& facts,
                     const iot::test::TEventLog& log) {
    std::string failure = iot::test::RunBatches(connection, iot::test::kFreshTables);
    if (failure.empty()) failure = iot::test::RunBatches(connection, iot::test::kStagingTable);
    if (failure.empty())
        failure = RunEach(connection, iot::test::StorePersons(log, TablesOf(facts)));
    if (failure.empty())
        failure = RunEach(connection, iot::test::StoreEventsOf(facts.kind, log.events));
    if (failure.empty()) failure = BackToHeld(connection, facts, log);
    return failure;
}

struct TRun {
    double seconds = 0;
    std::string rows;
};

// One text of the transfer over the rows the product held: its seconds and the rows it wrote.
// Each text runs on a connection of its own, as the window's transfer does, so that none finds
// the server's parser warmed by another.
std::string TransferOnce(iot::TConnection& connection, const char* settings,
                         const iot::TScriptFacts& facts, const iot::test::TEventLog& log,
                         const std::vector<std::string>& transfer, TRun& run) {
    if (std::string failure = BackToHeld(connection, facts, log); !failure.empty()) return failure;
    iot::TConnection own;
    if (!iot::bench::Connect(own, settings)) return "no connection";
    iot::TTransferOutcome outcome;
    run.seconds = SecondsOf([&] { outcome = iot::RunTransfer(own, transfer); });
    if (outcome.end != iot::TTransferEnd::Succeeded) return outcome.error;
    run.rows = std::to_string(outcome.progress.rowsWritten);
    return {};
}

// The floor into an empty attendance table: one statement that answers with its rows.
std::string FloorOnce(iot::TConnection& connection, const char* settings,
                      const iot::TScriptFacts& facts, const std::string& floor, TRun& run) {
    if (std::string failure =
            RunEach(connection, {"DELETE FROM " + std::string(TablesOf(facts).attendance)});
        !failure.empty())
        return failure;
    iot::TConnection own;
    if (!iot::bench::Connect(own, settings)) return "no connection";
    iot::TQueryResult result;
    run.seconds = SecondsOf([&] { result = own.Query(floor, 0); });
    if (!result.outcome.ok) return result.outcome.error;
    run.rows = result.rows.empty() ? "?" : result.rows.front().front().value_or("?");
    return {};
}

void Print(std::string_view transfer, std::string_view text, int events, const TRun& run,
           const TRun& floor) {
    std::printf("%-30s %-8s %8d %9.2f", std::string(transfer).c_str(), std::string(text).c_str(),
                events, run.seconds);
    if (floor.rows.empty())
        std::printf(" %9s %6s %8s %8s\n", "", "", run.rows.c_str(), "");
    else
        std::printf(" %9.2f %6.2f %8s %8s\n", floor.seconds, run.seconds / floor.seconds,
                    run.rows.c_str(), floor.rows.c_str());
    std::fflush(stdout);
}

// The texts kept beside the program's: ea2577d's, before the transfers were composed from one
// plan, and the previous version's where a change of it is being measured.
struct TKeptText {
    const char* label;
    const char* prefix;  // bench/<prefix>_<kind>_<product>.sql
};
constexpr TKeptText kKeptTexts[] = {{"earlier", "Earlier"}, {"prev", "Previous"}};

// One transfer on a log of each size: the program's text, each kept one, the floor.
std::string MeasureTransfer(iot::TConnection& connection, const char* settings, iot::TScriptId id) {
    const iot::TScriptFacts& facts = iot::FactsOf(id);
    const char* database = kKindDatabases[facts.kind];
    const iot::TScriptTemplates templates;
    const std::vector<std::string> now = iot::ComposeTransfer(id, database, templates);
    std::vector<std::pair<const char*, std::vector<std::string>>> kept;
    for (const TKeptText& text : kKeptTexts)
        if (std::vector<std::string> batches =
                iot::SplitScriptBatches(KeptScript(text.prefix, facts.name, database));
            !batches.empty())
            kept.emplace_back(text.label, std::move(batches));
    const std::string floor = KeptScript("Floor", facts.name, database);
    for (const int size : kSizes) {
        const iot::test::TEventLog log =
            iot::test::GenerateEventLog({1, kPersons, kDays, size, 0.0});
        TRun warmRun, nowRun, floorRun;
        std::vector<TRun> keptRuns(kept.size());
        std::string failure = StoreFor(connection, facts, log);
        // A first transfer, not counted: the server's first work on a log just stored (its
        // statistics, its first pass over the rows) would otherwise fall on whichever text ran
        // first.
        if (failure.empty()) failure = TransferOnce(connection, settings, facts, log, now, warmRun);
        if (failure.empty()) failure = TransferOnce(connection, settings, facts, log, now, nowRun);
        for (std::size_t i = 0; failure.empty() && i < kept.size(); ++i)
            failure = TransferOnce(connection, settings, facts, log, kept[i].second, keptRuns[i]);
        if (failure.empty() && !floor.empty())
            failure = FloorOnce(connection, settings, facts, floor, floorRun);
        if (!failure.empty()) return std::to_string(size) + " events: " + failure;
        Print(facts.name, "now", size, nowRun, floorRun);
        for (std::size_t i = 0; i < kept.size(); ++i)
            Print(facts.name, kept[i].first, size, keptRuns[i], floorRun);
    }
    return {};
}

// Every transfer the window offers, or those named.
bool MeasureGenerated(iot::TConnection& connection, const char* settings,
                      const std::vector<std::string_view>& named) {
    if (const std::string failure = iot::test::RunBatches(connection, iot::test::FreshDatabases());
        !failure.empty()) {
        std::fprintf(stderr, "%s\n", failure.c_str());
        return false;
    }
    std::printf("%-30s %-8s %8s %9s %9s %6s %8s %8s\n", "transfer", "text", "events", "seconds",
                "floor s", "ratio", "rows", "floor");
    for (std::size_t i = 0; i < iot::kScriptCount; ++i) {
        const iot::TScriptFacts& facts = iot::kScriptFacts[i];
        if (facts.role != iot::TScriptRole::kTransfer) continue;
        if (!named.empty() && std::find(named.begin(), named.end(), facts.name) == named.end())
            continue;
        if (const std::string failure =
                MeasureTransfer(connection, settings, static_cast<iot::TScriptId>(i));
            !failure.empty()) {
            std::fprintf(stderr, "%s, %s\n", std::string(facts.name).c_str(), failure.c_str());
            return false;
        }
    }
    return true;
}

bool MeasureExisting(iot::TConnection& connection, std::string_view database, int target,
                     int kind) {
    const auto script = iot::TransferScriptFor(target, kind);
    if (!script) {
        std::fprintf(stderr, "no transfer of kind %d into target %d\n", kind, target);
        return false;
    }
    const iot::TScriptTemplates templates;
    const std::vector<std::string> transfer = iot::ComposeTransfer(*script, database, templates);
    iot::TTransferOutcome outcome;
    const double seconds = SecondsOf([&] {
        outcome = iot::RunTransfer(connection, transfer, [](const iot::TTransferProgress& done) {
            std::fprintf(stderr, "%lld of %lld events\n", static_cast<long long>(done.doneEvents),
                         static_cast<long long>(done.totalEvents));
            return true;
        });
    });
    if (outcome.end != iot::TTransferEnd::Succeeded) {
        std::fprintf(stderr, "the transfer failed: %s\n", outcome.error.c_str());
        return false;
    }
    std::printf("%lld events, %lld rows written in %.2f s\n",
                static_cast<long long>(outcome.progress.totalEvents),
                static_cast<long long>(outcome.progress.rowsWritten), seconds);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string_view mode = argc > 1 ? argv[1] : "";
    if (argc < 3 || (mode != "--generate" && mode != "--existing") ||
        (mode == "--existing" && argc > 6)) {
        std::fprintf(stderr,
                     "usage: transfer_bench --generate SETTINGS.ini [TRANSFER...]\n"
                     "       transfer_bench --existing SETTINGS.ini [DATABASE [TARGET [KIND]]]\n"
                     "--generate drops and creates Meldane, Quilbet, BioStar, Orlest and "
                     "Elmosanat: a disposable server only; TRANSFER is a name such as "
                     "Transfer_Toosun_Meldane.\n"
                     "--existing transfers DATABASE (BioStar) into TARGET (0 SMS, 1 school, 2 "
                     "buffet) from device KIND (0 Suprema, 1 Toosun, 2 Clock 6000, 3 "
                     "Elm-o-Sanat).\n");
        return 2;
    }
    iot::TConnection connection;
    if (!iot::bench::Connect(connection, argv[2])) return 1;
    if (mode == "--generate")
        return MeasureGenerated(connection, argv[2], {argv + 3, argv + argc}) ? 0 : 1;
    return MeasureExisting(connection, argc > 3 ? argv[3] : "BioStar",
                           argc > 4 ? std::atoi(argv[4]) : 0, argc > 5 ? std::atoi(argv[5]) : 0)
               ? 0
               : 1;
}
