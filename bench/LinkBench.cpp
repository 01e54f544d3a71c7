// What a link costs the device software's insert, on a SQL Server named by a settings file (the
// program's format). It drops and creates the real-server suite's databases (Meldane, Quilbet,
// BioStar, Orlest, Elmosanat: a disposable server only), gives each product 500 persons and an
// attendance table of 0, 100,000 and 1,000,000 rows of history, with and without the program's
// index on (person, date), and prints for each the milliseconds a punch costs when the device
// inserts one punch per statement and 500 per statement: bare (no link), with the link the program
// installed first (before: tests/reference/links), with the one of the version before
// (previous: tests/reference/links_nested) and with today's, and the ratios. The four take turns
// three times, and each figure is the median of its turns. Then, for each product, the milliseconds
// of the first insert on a new connection, of one punch and of 500, which compiles the trigger on
// an engine that keeps a trigger's plan per connection: the median of three new connections.
#include "bench/BenchConnection.h"
#include "bench/BenchNumbers.h"
#include "data/BatchRunner.h"
#include "links/PersonIndex.h"
#include "links/ScriptCatalogue.h"
#include "tests/support/LinkScripts.h"
#include "tests/support/RealServerFixture.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kPersons = 500;
constexpr int kHistories[] = {0, 100000, 1000000};
constexpr int kBatchSize = 500;
constexpr double kMinimumSeconds = 1.0;
// Bare and the links take turns this many times; each figure is the median of its turns, so that
// the machine's load at one moment moves no single figure alone.
constexpr int kRounds = 3;
// What the device table has: no link, or a link of one generation.
enum TVariant { kBare, kBefore, kPrevious, kNow, kVariants };
// New connections for each figure of a first insert; each figure is their median.
constexpr int kConnections = 3;

struct TProduct {
    const char* name;
    iot::TScriptId link;
    const char* device;  // the device database
    const char* persons;
    const char* personsColumns;  // key, card, then the active tests' columns
    const char* personsValues;   // for person n, with its card 100000 + n
    const char* attendance;
    const char* personRef;
    bool hasType;
    const char* punchTable;
    const char* punchColumns;
    std::string (*punch)(int person, int second);
};

std::string BioStarPunch(int person, int second) {
    return "SELECT DATEDIFF(ss, '19700101', '20240301') + " + std::to_string(second) + ", " +
           std::to_string(100000 + person) + ", 1";
}

std::string ToosunPunch(int person, int second) {
    return "SELECT DATEADD(ss, " + std::to_string(second) + ", '20240301'), " +
           std::to_string(100000 + person) + ", 1";
}

const TProduct kProducts[] = {
    {"SMS", iot::TScriptId::qrBioStarToMeldane, "BioStar", "Meldane.dbo.SMS_Member",
     "Member_ID, MemberCode, Disable", "NULL", "Meldane.dbo.tbl_IO", "Member_Ref", true,
     "BioStar.dbo.TB_EVENT_LOG", "nDateTime, nUserId, nReaderIdn", BioStarPunch},
    {"school", iot::TScriptId::qrBioStarToQuilbet, "BioStar", "Quilbet.dbo.Ans_Student",
     "Student_ID, KartNumber, Disable, OutputDate", "NULL, NULL", "Quilbet.dbo.Ans_IO",
     "Student_Ref", true, "BioStar.dbo.TB_EVENT_LOG", "nDateTime, nUserId, nReaderIdn",
     BioStarPunch},
    {"buffet", iot::TScriptId::qrToosunToQuilbetBoofe, "Orlest", "Quilbet.dbo.Ans_Student",
     "Student_ID, KartNumber, Disable, OutputDate", "NULL, NULL", "Quilbet.dbo.Ans_BoofeIO",
     "Student_Ref", false, "Orlest.dbo.TblLogs", "[DateTime], UserId, DevID", ToosunPunch},
};

class TBench {
public:
    TBench(iot::TConnection& connection, std::filesystem::path settings)
        : FConnection(connection), FSettings(std::move(settings)) {}

    // The products named, or every one when none is; `steady` false leaves out all but the
    // first inserts, which take a short run of their own.
    bool Run(const std::vector<std::string_view>& names, bool steady) {
        std::vector<const TProduct*> products;
        for (const TProduct& product : kProducts) {
            if (names.empty() || std::find(names.begin(), names.end(), product.name) != names.end())
                products.push_back(&product);
        }
        if (products.size() < std::max<std::size_t>(names.size(), 1)) {
            std::fprintf(stderr, "a product is one of SMS, school and buffet\n");
            return false;
        }
        if (!Do(iot::test::FreshDatabases()) || !Do(iot::test::kFreshTables)) return false;
        return (!steady || RunSteady(products)) && RunFirstInserts(products);
    }

private:
    bool RunSteady(const std::vector<const TProduct*>& products) {
        std::printf("%-7s %9s %5s %6s", "product", "history", "index", "insert");
        PrintHeadings();
        for (const TProduct* chosen : products) {
            const TProduct& product = *chosen;
            if (!Do(PersonsOf(product))) return false;
            for (const int history : kHistories) {
                if (!Do(HistoryOf(product, history))) return false;
                // As a server keeps them of a table it has had for years, where it takes the
                // statement; an engine without it gathers them in its own time.
                FConnection.Execute("UPDATE STATISTICS " + std::string(product.attendance), 0);
                for (const bool indexed : {false, true}) {
                    // The buffet's link reads no attendance row: no index can serve it.
                    if (indexed && !product.hasType) continue;
                    if (indexed && !Index(product, true)) return false;
                    for (const int perInsert : {1, kBatchSize}) {
                        if (!Measure(product, history, indexed, perInsert)) return false;
                    }
                    if (indexed && !Index(product, false)) return false;
                }
            }
        }
        return true;
    }

    // The first insert on a new connection, of one punch and of many, bare and with each link, on
    // an attendance table without history.
    bool RunFirstInserts(const std::vector<const TProduct*>& products) {
        std::printf("\nfirst insert on a new connection\n%-7s %6s", "product", "insert");
        PrintHeadings();
        for (const TProduct* chosen : products) {
            const TProduct& product = *chosen;
            if (!Do(PersonsOf(product)) || !Do(HistoryOf(product, 0))) return false;
            for (const int perInsert : {1, kBatchSize}) {
                double ms[kVariants] = {};
                for (int variant = 0; variant < kVariants; ++variant) {
                    if (!Do(Installed(product, TVariant(variant)))) return false;
                    const std::optional<double> first = FirstInsert(product, perInsert);
                    if (!first) return false;
                    ms[variant] = *first;
                }
                std::printf("%-7s %6d", product.name, perInsert);
                PrintFigures(ms, "%10.0f");
            }
        }
        return true;
    }

    // Milliseconds of the first insert of `perInsert` punches on each of several new
    // connections, their median; none when one failed.
    std::optional<double> FirstInsert(const TProduct& product, int perInsert) {
        std::vector<double> turns;
        for (int turn = 0; turn < kConnections; ++turn) {
            if (!Do(Emptied(product))) return std::nullopt;
            iot::TConnection fresh;
            if (!iot::bench::Connect(fresh, FSettings)) return std::nullopt;
            const std::string insert = InsertOf(product, perInsert, 0);
            const auto start = std::chrono::steady_clock::now();
            const iot::TExecResult result = fresh.Execute(insert, 0);
            const std::chrono::duration<double, std::milli> took =
                std::chrono::steady_clock::now() - start;
            if (!result.ok) {
                std::fprintf(stderr, "%s\n", result.error.c_str());
                return std::nullopt;
            }
            turns.push_back(took.count());
        }
        std::nth_element(turns.begin(), turns.begin() + kConnections / 2, turns.end());
        return turns[kConnections / 2];
    }

    // Runs each batch of `script` for as long as it takes: a million rows take minutes.
    bool Do(const std::string& script) {
        for (const std::string& batch : iot::SplitScriptBatches(script)) {
            const iot::TExecResult result = FConnection.Execute(batch, 0);
            if (result.ok) continue;
            std::fprintf(stderr, "%s\nin the batch:\n%s\n", result.error.c_str(),
                         batch.substr(0, 300).c_str());
            return false;
        }
        return true;
    }

    static std::string PersonsOf(const TProduct& product) {
        return "DELETE FROM " + std::string(product.persons) + "\nINSERT INTO " + product.persons +
               " (" + product.personsColumns + ") SELECT n, " +
               "CONVERT(nvarchar(20), 100000 + n), " + product.personsValues + " FROM " +
               iot::bench::kNumbers + " WHERE n BETWEEN 1 AND " + std::to_string(kPersons);
    }

    // Four rows a person and day, entries and exits, on days before the punches'.
    static std::string HistoryOf(const TProduct& product, int rows) {
        return "DELETE FROM " + std::string(product.attendance) +
               (rows == 0 ? std::string()
                          : "\nINSERT INTO " + std::string(product.attendance) +
                                " (Device, Kart, " + product.personRef + ", xDate, xTime" +
                                (product.hasType ? ", [Type]" : "") +
                                ", TransferDate, xDelete, User_Ref) SELECT 1, "
                                "CONVERT(nvarchar(20), 100001 + n % 500), 1 + n % 500, "
                                "CONVERT(varchar(10), DATEADD(dd, n / 2000, '20200101'), 111), "
                                "CASE n / 500 % 4 WHEN 0 THEN '07:30' WHEN 1 THEN '12:00' "
                                "WHEN 2 THEN '13:00' ELSE '16:30' END" +
                                (product.hasType ? ", 1 + n / 500 % 2" : "") +
                                ", GETDATE(), 0, 100100 FROM " + iot::bench::kNumbers +
                                " WHERE n < " + std::to_string(rows));
    }

    // The program's own index on the table the link reads, made and dropped as its window does.
    bool Index(const TProduct& product, bool make) {
        const iot::TAttendanceTable table = *iot::AttendanceTableOf(product.link, product.device);
        const iot::TStatus done = make ? iot::CreatePersonIndex(table, FTemplates, FConnection)
                                       : iot::DropPersonIndex(table, FTemplates, FConnection);
        if (!done.success) std::fprintf(stderr, "%s\n", done.text.c_str());
        return done.success;
    }

    // Bare: the device table without either link's trigger.
    static std::string Unlinked(const TProduct& product) {
        return "use [" + std::string(product.device) +
               "]\nGO\nIF OBJECT_ID(N'[dbo].[Clock_Insert]', N'TR') IS NOT NULL DROP TRIGGER "
               "[dbo].[Clock_Insert]\nIF OBJECT_ID(N'[dbo].[Toosun_Insert]', N'TR') IS NOT NULL "
               "DROP TRIGGER [dbo].[Toosun_Insert]\n";
    }

    // The device table and the punches' day of attendance, empty.
    static std::string Emptied(const TProduct& product) {
        return "DELETE FROM " + std::string(product.punchTable) + "\nDELETE FROM " +
               product.attendance + " WHERE xDate = '2024/03/01'";
    }

    // One insert of `perInsert` punches a second apart, the first the `before`-th of the day.
    static std::string InsertOf(const TProduct& product, int perInsert, int before) {
        std::string rows;
        for (int i = 0; i < perInsert; ++i) {
            rows += (rows.empty() ? "" : " UNION ALL ") +
                    product.punch(1 + (before + i) * 7 % kPersons, 6 * 3600 + before + i);
        }
        return "INSERT INTO " + std::string(product.punchTable) + " (" + product.punchColumns +
               ") " + rows;
    }

    std::string Installed(const TProduct& product, TVariant variant) const {
        switch (variant) {
            case kBare:
                return Unlinked(product);
            case kBefore:
                return iot::test::ReferenceLinkScript(product.link, product.device, 60);
            case kPrevious:
                return iot::test::ReferenceLinkScript(product.link, product.device, 60,
                                                      iot::test::kNestedLinks);
            default:
                return iot::test::LinkScript(product.link, product.device, 60, FTemplates);
        }
    }

    static void PrintHeadings() {
        std::printf(" %10s %10s %10s %10s %8s %8s %8s %8s\n", "bare ms", "before ms", "prev ms",
                    "now ms", "before/x", "now/x", "now/bef", "now/prev");
    }

    // A line's figures, each in `format`, and their ratios.
    static void PrintFigures(const double (&ms)[kVariants], const char* format) {
        for (const double figure : ms) {
            std::printf(" ");
            std::printf(format, figure);
        }
        std::printf(" %8.2f %8.2f %8.3f %8.3f\n", ms[kBefore] / ms[kBare], ms[kNow] / ms[kBare],
                    ms[kNow] / ms[kBefore], ms[kNow] / ms[kPrevious]);
        std::fflush(stdout);
    }

    // Milliseconds a punch costs, over inserts of `perInsert` punches each, for at least a
    // second; none when a statement failed. The first insert after a trigger is made compiles
    // it, which a device pays once, not on every punch: it is not timed.
    std::optional<double> MillisecondsAPunch(const TProduct& product, int perInsert) {
        if (!Do(Emptied(product))) return std::nullopt;
        int punches = 0;
        const auto insert = [&] {
            const iot::TExecResult result =
                FConnection.Execute(InsertOf(product, perInsert, punches), 0);
            punches += perInsert;
            if (!result.ok) std::fprintf(stderr, "%s\n", result.error.c_str());
            return result.ok;
        };
        if (!insert()) return std::nullopt;
        const int untimed = punches;
        const auto start = std::chrono::steady_clock::now();
        double elapsed = 0;
        // The punches stay within one day, 06:00 to 22:00.
        while (elapsed < kMinimumSeconds && punches < 16 * 3600) {
            if (!insert()) return std::nullopt;
            elapsed =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
        return elapsed * 1000 / (punches - untimed);
    }

    bool Measure(const TProduct& product, int history, bool indexed, int perInsert) {
        std::vector<double> turns[kVariants];
        for (int round = 0; round < kRounds; ++round) {
            for (int variant = 0; variant < kVariants; ++variant) {
                if (!Do(Installed(product, TVariant(variant)))) return false;
                const std::optional<double> cost = MillisecondsAPunch(product, perInsert);
                if (!cost) return false;
                turns[variant].push_back(*cost);
            }
        }
        double ms[kVariants] = {};
        for (int variant = 0; variant < kVariants; ++variant) {
            std::vector<double>& costs = turns[variant];
            std::nth_element(costs.begin(), costs.begin() + kRounds / 2, costs.end());
            ms[variant] = costs[kRounds / 2];
        }
        std::printf("%-7s %9d %5s %6d", product.name, history, indexed ? "yes" : "no", perInsert);
        PrintFigures(ms, "%10.3f");
        return true;
    }

    iot::TConnection& FConnection;
    const std::filesystem::path FSettings;
    const iot::TScriptTemplates FTemplates;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr,
                     "usage: link_bench SETTINGS.ini [--first] [PRODUCT...]\n"
                     "PRODUCT is SMS, school or buffet; without one, every product. --first\n"
                     "measures only the first insert on a new connection.\n"
                     "It drops and creates Meldane, Quilbet, BioStar, Orlest and Elmosanat: a "
                     "disposable server only.\n");
        return 2;
    }
    iot::TConnection connection;
    const std::filesystem::path ini = std::filesystem::absolute(argv[1]);
    if (!iot::bench::Connect(connection, ini)) return 1;
    const bool firstOnly = argc > 2 && std::string_view(argv[2]) == "--first";
    return TBench(connection, ini).Run({argv + 2 + (firstOnly ? 1 : 0), argv + argc}, !firstOnly)
               ? 0
               : 1;
}
