// Seconds of the program's own transfer command on a SQL Server, against the floor of the same
// work there. With --generate it drops and creates the real-server suite's databases (Meldane,
// Quilbet, BioStar, Orlest, Elmosanat: a disposable server only), stores generated logs of 10,000,
// 50,000 and 200,000 events and prints, for each, the seconds of the transfer into the SMS
// product, of one INSERT ... SELECT that writes the same rows calling the product's functions
// once per event, their ratio and the rows each wrote; then, for every transfer the window
// offers, the seconds of logs of 10,000 and 200,000 events in its device's table. With --existing
// it transfers the log that a device database already holds, as the window's button does, and
// prints rows and seconds.
#include "data/BatchRunner.h"
#include "data/SettingsFile.h"
#include "data/SysUtil.h"
#include "links/TransferCommand.h"
#include "tests/support/EventLogGenerator.h"
#include "tests/support/RealServerFixture.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kPersons = 500;
constexpr int kDays = 30;
constexpr int kSizes[] = {10000, 50000, 200000};
constexpr int kEveryKindSizes[] = {10000, 200000};
// Where each device kind's software keeps its punches (0 Suprema, 1 Toosun, 2 Clock 6000- FP7000,
// 3 Elm-o-Sanat).
constexpr const char* kKindDatabases[] = {"BioStar", "Orlest", "Meldane", "Elmosanat"};

double SecondsOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

bool Connect(iot::TConnection& connection, const char* settings) {
    const std::filesystem::path ini = std::filesystem::absolute(settings);
    if (iot::ConnectFromIni(connection, "DataBase", iot::TSettingsFile(ini))) return true;
    std::fprintf(stderr, "cannot connect with the settings in %s\n", ini.string().c_str());
    return false;
}

// What went wrong, or empty.
std::string RunEach(iot::TConnection& connection, const std::vector<std::string>& statements) {
    for (const std::string& statement : statements) {
        const iot::TExecResult result = connection.Execute(statement, 0);
        if (!result.ok) return result.error;
    }
    return {};
}

std::string FloorScript() {
    std::ifstream file(std::filesystem::path(IOT_BENCH_DIR) / "Floor_BioStar_Meldane.sql");
    std::string sql((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    iot::ReplaceInQuerySql(sql, "1=1", "use [BioStar] \r\n");
    return sql;
}

struct TFigures {
    double transferSeconds = 0;
    double floorSeconds = 0;
    long long rows = 0;
    std::string floorRows;
};

// A generated log in the device tables of the transfer's kind, over the rows its product held.
std::string StoreFor(iot::TConnection& connection, const iot::TScriptFacts& facts,
                     const iot::test::TEventLog& log) {
    const iot::test::TProductTables& tables =
        facts.target == 0 ? iot::test::kSmsTables : iot::test::kSchoolTables;
    std::string failure = iot::test::RunBatches(connection, iot::test::kFreshTables);
    if (failure.empty()) failure = iot::test::RunBatches(connection, iot::test::kStagingTable);
    if (failure.empty()) failure = RunEach(connection, iot::test::StorePersons(log, tables));
    if (failure.empty())
        failure = RunEach(connection, iot::test::StoreEventsOf(facts.kind, log.events));
    constexpr int kBuffet = 2;  // its table has no type: no held rows there
    if (failure.empty() && facts.target != kBuffet)
        failure = RunEach(connection, iot::test::StoreRows(log, tables));
    return failure;
}

// One generated log: stored, transferred, then the same rows written again by the floor.
std::string MeasureOne(iot::TConnection& connection, const iot::test::TEventLog& log,
                       const std::vector<std::string>& transfer, const std::string& floor,
                       TFigures& figures) {
    std::string failure =
        StoreFor(connection, iot::FactsOf(iot::TScriptId::Transfer_BioStar_Meldane), log);
    if (!failure.empty()) return failure;

    iot::TTransferOutcome outcome;
    figures.transferSeconds = SecondsOf([&] { outcome = iot::RunTransfer(connection, transfer); });
    if (outcome.end != iot::TTransferEnd::Succeeded) return outcome.error;
    figures.rows = outcome.progress.rowsWritten;

    if (failure = RunEach(connection, {"DELETE FROM Meldane.dbo.tbl_IO"}); !failure.empty())
        return failure;
    iot::TQueryResult result;
    figures.floorSeconds = SecondsOf([&] { result = connection.Query(floor, 0); });
    if (!result.outcome.ok) return result.outcome.error;
    figures.floorRows = result.rows.empty() ? "?" : result.rows.front().front().value_or("?");
    return {};
}

bool MeasureGenerated(iot::TConnection& connection) {
    const iot::TScriptTemplates templates;
    const std::vector<std::string> transfer =
        iot::ComposeTransfer(iot::TScriptId::Transfer_BioStar_Meldane, "BioStar", templates);
    const std::string floor = FloorScript();
    if (const std::string failure = iot::test::RunBatches(connection, iot::test::FreshDatabases());
        !failure.empty()) {
        std::fprintf(stderr, "%s\n", failure.c_str());
        return false;
    }
    std::printf("%8s %12s %9s %6s %10s %10s\n", "events", "transfer s", "floor s", "ratio", "rows",
                "floor rows");
    for (const int size : kSizes) {
        const iot::test::TEventLog log =
            iot::test::GenerateEventLog({1, kPersons, kDays, size, 0.0});
        TFigures figures;
        if (const std::string failure = MeasureOne(connection, log, transfer, floor, figures);
            !failure.empty()) {
            std::fprintf(stderr, "%d events: %s\n", int(log.events.size()), failure.c_str());
            return false;
        }
        std::printf("%8d %12.2f %9.2f %6.2f %10lld %10s\n", int(log.events.size()),
                    figures.transferSeconds, figures.floorSeconds,
                    figures.transferSeconds / figures.floorSeconds, figures.rows,
                    figures.floorRows.c_str());
        std::fflush(stdout);
    }
    return true;
}

// Every transfer the window offers, on logs of each size: seconds, punches a second, rows.
bool MeasureEveryKind(iot::TConnection& connection) {
    const iot::TScriptTemplates templates;
    std::printf("\n%-30s %8s %10s %10s %10s\n", "transfer", "events", "seconds", "events/s",
                "rows");
    for (std::size_t i = 0; i < iot::kScriptCount; ++i) {
        const iot::TScriptFacts& facts = iot::kScriptFacts[i];
        if (facts.role != iot::TScriptRole::kTransfer) continue;
        const std::vector<std::string> transfer = iot::ComposeTransfer(
            static_cast<iot::TScriptId>(i), kKindDatabases[facts.kind], templates);
        for (const int size : kEveryKindSizes) {
            const iot::test::TEventLog log =
                iot::test::GenerateEventLog({1, kPersons, kDays, size, 0.0});
            iot::TTransferOutcome outcome;
            std::string failure = StoreFor(connection, facts, log);
            const double seconds =
                failure.empty()
                    ? SecondsOf([&] { outcome = iot::RunTransfer(connection, transfer); })
                    : 0;
            if (failure.empty() && outcome.end != iot::TTransferEnd::Succeeded)
                failure = outcome.error;
            if (!failure.empty()) {
                std::fprintf(stderr, "%s, %d events: %s\n", std::string(facts.name).c_str(), size,
                             failure.c_str());
                return false;
            }
            std::printf("%-30s %8d %10.2f %10.0f %10lld\n", std::string(facts.name).c_str(),
                        int(log.events.size()), seconds, double(log.events.size()) / seconds,
                        static_cast<long long>(outcome.progress.rowsWritten));
            std::fflush(stdout);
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
        (mode == "--generate" && argc != 3) || argc > 6) {
        std::fprintf(stderr,
                     "usage: transfer_bench --generate SETTINGS.ini\n"
                     "       transfer_bench --existing SETTINGS.ini [DATABASE [TARGET [KIND]]]\n"
                     "--generate drops and creates Meldane, Quilbet, BioStar, Orlest and "
                     "Elmosanat: a disposable server only.\n"
                     "--existing transfers DATABASE (BioStar) into TARGET (0 SMS, 1 school, 2 "
                     "buffet) from device KIND (0 Suprema, 1 Toosun, 2 Clock 6000, 3 "
                     "Elm-o-Sanat).\n");
        return 2;
    }
    iot::TConnection connection;
    if (!Connect(connection, argv[2])) return 1;
    if (mode == "--generate")
        return MeasureGenerated(connection) && MeasureEveryKind(connection) ? 0 : 1;
    return MeasureExisting(connection, argc > 3 ? argv[3] : "BioStar",
                           argc > 4 ? std::atoi(argv[4]) : 0, argc > 5 ? std::atoi(argv[5]) : 0)
               ? 0
               : 1;
}
