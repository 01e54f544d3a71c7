// What a site's health read costs against one full read of its device log, on a SQL Server named
// by a settings file (the program's format). It drops and creates the real-server suite's
// databases (Meldane, Quilbet, BioStar, Orlest, Elmosanat: a disposable server only), stores a
// BioStar log of 2,000,000 events over the last year of 530 cards (500 members, every 50th of
// them disabled, and 30 unknown cards) and an SMS attendance table of 1,000,000 rows written over
// the same year, installs the Suprema link to the SMS product, and prints the seconds of one
// COUNT(*) of the log and of the attendance table, of the health read as the program read it
// before (the batches kept in tests/reference/health, with the catalog read and the showing of
// moments it shares with today's) and of today's, and of today's catalog, device and product
// reads each on its own, each the median of three turns, with their ratios to the log's COUNT(*);
// then the health read before and today's each on a new connection, as the command line's
// `health` reads on each run, the median of three new connections; then whether both gave the
// same answers.
#include "bench/BenchConnection.h"
#include "bench/BenchNumbers.h"
#include "data/ShamsiDate.h"
#include "links/Health.h"
#include "links/HealthScripts.h"
#include "links/InstalledLinks.h"
#include "links/NeedsCheck.h"
#include "links/SetupCommand.h"
#include "tests/support/ExpectedBatches.h"
#include "tests/support/RealServerFixture.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kEvents = 2000000;
constexpr int kRows = 1000000;
constexpr int kMembers = 500;
constexpr int kCards = 530;
// The turns of each read; each figure is the median of its turns.
constexpr int kRounds = 3;
// Every read gets this long: the bench measures the work, not the program's time limit.
constexpr int kReadSeconds = 300;
const std::vector<std::string> kDatabases = {"BioStar"};

// The batches the program sent for a site's health before, after its catalog read: the Suprema
// link's device reads, its product's rows, its unmatched cards and its two day-by-day reads.
const char* const kReferenceReads[] = {"device", "written", "unmatched", "day_punches",
                                       "day_written"};

std::string Numbers(int offset) {
    return std::string("(SELECT n + ") + std::to_string(offset) + " AS n FROM " +
           iot::bench::kNumbers + ") AS Shifted";
}

// The log: events 15.7 seconds apart up to now, stored in time order, 1,000,000 a statement.
// The attendance rows: 31 seconds apart through each of the last 359 days, today's whole day
// too, a tenth of them not written by a link; each day's date and each time of day are written
// out once, as converting a moment to text for every row would take the engine many minutes.
std::vector<std::string> StoreSite() {
    const std::string numbers = iot::bench::kNumbers;
    std::vector<std::string> statements = {
        "DELETE FROM Meldane.dbo.SMS_Member",
        "INSERT INTO Meldane.dbo.SMS_Member (Member_ID, MemberCode, Disable) SELECT n, "
        "CONVERT(nvarchar(20), 100000 + n), CASE WHEN n % 50 = 0 THEN 1 ELSE NULL END FROM " +
            numbers + " WHERE n BETWEEN 1 AND " + std::to_string(kMembers)};
    for (int offset = 0; offset < kEvents; offset += 1000000) {
        statements.push_back(
            "DECLARE @Start int\nSET @Start = DATEDIFF(ss, '19700101', GETDATE()) - " +
            std::to_string(kEvents * 157LL / 10) +
            "\nINSERT INTO BioStar.dbo.TB_EVENT_LOG (nDateTime, nReaderIdn, nUserId) SELECT "
            "@Start + n * 157 / 10, 1 + n % 4, 100001 + n * 7 % " +
            std::to_string(kCards) + " FROM " + Numbers(offset) + " WHERE n < " +
            std::to_string(kEvents));
    }
    const int perDay = 86400 / 31;
    statements.push_back(
        "DECLARE @Today datetime\nSET @Today = DATEADD(dd, DATEDIFF(dd, 0, GETDATE()), 0)\n"
        "SELECT n AS Back, DATEADD(dd, -n, @Today) AS Start, "
        "CONVERT(varchar(10), DATEADD(dd, -n, @Today), 111) AS xDate INTO #Days FROM " +
        numbers + " WHERE n <= " + std::to_string(kRows / perDay) +
        "\nSELECT n * 31 AS Second, CONVERT(char(5), DATEADD(ss, n * 31, 0), 108) AS xTime "
        "INTO #Times FROM " +
        numbers + " WHERE n < " + std::to_string(perDay) +
        "\nINSERT INTO Meldane.dbo.tbl_IO (Device, Kart, Member_Ref, xDate, xTime, [Type], "
        "TransferDate, xDelete, User_Ref) SELECT 1, NULL, 1 + Times.Second % 500, Days.xDate, "
        "Times.xTime, 1 + Times.Second % 2, DATEADD(ss, Times.Second, Days.Start), 0, "
        "CASE WHEN Times.Second % 310 = 0 THEN 1 ELSE 100100 END FROM #Days AS Days CROSS JOIN "
        "#Times AS Times WHERE Days.Back * " +
        std::to_string(perDay) + " + Times.Second / 31 < " + std::to_string(kRows) +
        "\nDROP TABLE #Days\n"
        "DROP TABLE #Times");
    return statements;
}

bool Prepare(iot::TConnection& connection) {
    std::string failure = iot::test::RunBatches(connection, iot::test::FreshDatabases());
    if (failure.empty()) failure = iot::test::RunBatches(connection, iot::test::kFreshTables);
    for (const std::string& statement : StoreSite()) {
        if (!failure.empty()) break;
        const iot::TExecResult result = connection.Execute(statement, 0);
        if (!result.ok) failure = result.error + "\nin: " + statement.substr(0, 200);
    }
    if (failure.empty()) {
        iot::TBatchRunner runner(connection);
        runner.RunBatches(iot::ComposeLinkBatches(iot::TScriptId::qrBioStarToMeldane, "BioStar", 60,
                                                  iot::TScriptTemplates()));
        failure = runner.ErrorLog();
    }
    if (!failure.empty()) std::fprintf(stderr, "%s\n", failure.c_str());
    return failure.empty();
}

double SecondsOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> values) {
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

// The product's showing of the moments that the reads before found, as the program asked for it
// then and still does: whether the product has its two functions, then the moments through them.
void ShowMoments(const std::vector<iot::TQueryResult>& reads,
                 const iot::TScriptTemplates& templates, iot::TConnection& connection) {
    std::vector<std::string> moments;
    for (const std::size_t read : {0, 2}) {
        for (const iot::TRow& row : reads[read].rows) {
            const std::string moment = iot::TextAt(row, read == 0 ? 0 : 2);
            if (!moment.empty()) moments.push_back(moment);
        }
    }
    std::vector<iot::TNeed> needs;
    for (const char* function : {"str_GetShortTime", "Str_MiladiToShamsiStr"})
        needs.push_back({iot::TNeedKind::kFunction, "Meldane", function, {}});
    connection.Query(iot::ComposeNeedsCheck(needs, templates), kReadSeconds);
    if (!moments.empty())
        connection.Query(iot::ShownMomentsRead("Meldane", moments, templates), kReadSeconds);
}

// What both reads answer, in one text: today's punches and rows, the unmatched cards, each day.
std::string AnswersBefore(const std::vector<iot::TQueryResult>& reads) {
    const auto at = [&](std::size_t read, std::size_t row, std::size_t column) {
        return row < reads[read].rows.size() ? iot::TextAt(reads[read].rows[row], column)
                                             : std::string("0");
    };
    std::string text =
        "today " + at(0, 0, 2) + ", written " + at(1, 0, 0) + ", unmatched " + at(2, 0, 5) + ":";
    for (const iot::TRow& card : reads[2].rows)
        text += " " + iot::TextAt(card, 0) + "x" + iot::TextAt(card, 1);
    for (std::size_t day = 0; day < reads[3].rows.size(); ++day) {
        text += "\n" + iot::WithShamsiDate(at(3, day, 0)) + " " + at(3, day, 1) + " " +
                at(3, day, 2) + " " + at(4, day, 1);
    }
    return text;
}

std::string AnswersNow(const iot::THealthReport& report) {
    if (report.links.size() != 1) return "links: " + std::to_string(report.links.size());
    const iot::TLinkHealth& link = report.links[0];
    if (!link.device.answer || !link.written.answer || !link.unmatched.answer || !link.days.answer)
        return "a read failed: " + link.device.failure.message + link.written.failure.message +
               link.unmatched.failure.message + link.days.failure.message;
    std::string text = "today " + std::to_string(link.device.answer->today) + ", written " +
                       std::to_string(link.written.answer->today) + ", unmatched " +
                       std::to_string(link.unmatched.answer->total) + ":";
    for (const iot::TUnmatchedCard& card : link.unmatched.answer->cards)
        text += " " + card.card + "x" + std::to_string(card.punches);
    for (const iot::THealthDay& day : *link.days.answer) {
        text += "\n" + day.date + " " + std::to_string(day.punches) + " " +
                std::to_string(day.unmatched) + " " + std::to_string(day.written);
    }
    return text;
}

// A series of turns of one read, printed as its median against the median COUNT(*) of the log.
struct TFigure {
    const char* name;
    std::vector<double> seconds;
};

void Print(const TFigure& figure, double full) {
    const double median = Median(figure.seconds);
    std::printf("%-32s %9.3f %9.2f\n", figure.name, median, median / full);
}

bool Run(iot::TConnection& connection, const std::filesystem::path& settings) {
    if (!Prepare(connection)) return false;
    const iot::TScriptTemplates templates;
    std::vector<std::string> before;
    for (const char* read : kReferenceReads)
        before.push_back(iot::test::ReferenceScript("health/" + std::string(read) + ".sql"));
    iot::THealthOptions options;
    options.readSeconds = kReadSeconds;
    const auto query = [&](const std::string& batch) { connection.Query(batch, kReadSeconds); };

    std::vector<iot::TQueryResult> oldReads;
    iot::THealthReport report;
    const auto readBefore = [&](iot::TConnection& on) {
        iot::ListInstalledLinks(kDatabases, templates, on, kReadSeconds);
        oldReads.clear();
        for (const std::string& read : before) oldReads.push_back(on.Query(read, kReadSeconds));
        ShowMoments(oldReads, templates, on);
    };
    const auto readNow = [&](iot::TConnection& on) {
        report = iot::ReadHealth(kDatabases, templates, on, options);
    };
    // An engine that parses each batch anew in each connection pays that parse on every run of
    // the command line's `health`; on one kept connection only its first turn does.
    const auto onNewConnection = [&](const std::function<void(iot::TConnection&)>& read,
                                     TFigure& figure) {
        iot::TConnection fresh;
        if (!iot::bench::Connect(fresh, settings)) return false;
        figure.seconds.push_back(SecondsOf([&] { read(fresh); }));
        return true;
    };

    TFigure count{"COUNT(*) of the device log", {}}, rows{"COUNT(*) of the attendance rows", {}},
        old{"health before", {}}, now{"health now", {}}, catalog{"  its catalog read", {}},
        device{"  its device read", {}}, written{"  its product read", {}},
        oldFresh{"health before, new connection", {}}, nowFresh{"health now, new connection", {}};
    for (int round = 0; round < kRounds; ++round) {
        count.seconds.push_back(
            SecondsOf([&] { query("SELECT COUNT(*) FROM BioStar.dbo.TB_EVENT_LOG"); }));
        rows.seconds.push_back(
            SecondsOf([&] { query("SELECT COUNT(*) FROM Meldane.dbo.tbl_IO"); }));
        old.seconds.push_back(SecondsOf([&] { readBefore(connection); }));
        now.seconds.push_back(SecondsOf([&] { readNow(connection); }));
        if (!onNewConnection(readBefore, oldFresh) || !onNewConnection(readNow, nowFresh))
            return false;
        // The parts of today's read, each timed on its own.
        catalog.seconds.push_back(SecondsOf(
            [&] { iot::ListInstalledLinks(kDatabases, templates, connection, kReadSeconds); }));
        if (report.links.size() != 1) continue;
        const iot::TInstalledLink& link = report.links[0].link;
        const iot::THealthSource source = *iot::HealthSourceOf(link);
        const std::string deviceRead = iot::DeviceRead(link, source, options.daySpan, templates);
        const std::string writtenRead = iot::WrittenRead(source, options.daySpan, templates);
        device.seconds.push_back(SecondsOf([&] { query(deviceRead); }));
        written.seconds.push_back(SecondsOf([&] { query(writtenRead); }));
    }
    for (const iot::TQueryResult& read : oldReads) {
        if (read.outcome.ok) continue;
        std::fprintf(stderr, "a read of before failed: %s\n", read.outcome.error.c_str());
        return false;
    }
    const double full = Median(count.seconds);
    std::printf("%-32s %9s %9s\n", "read", "seconds", "x count");
    for (const TFigure* figure :
         {&count, &rows, &old, &now, &catalog, &device, &written, &oldFresh, &nowFresh}) {
        if (!figure->seconds.empty()) Print(*figure, full);
    }
    std::printf("now / before: %.3f, on new connections %.3f\n",
                Median(now.seconds) / Median(old.seconds),
                Median(nowFresh.seconds) / Median(oldFresh.seconds));
    const std::string answersBefore = AnswersBefore(oldReads);
    const std::string answersNow = AnswersNow(report);
    if (answersBefore == answersNow) {
        std::printf("same answers: today's punches and rows, unmatched cards and %zu days\n",
                    report.links[0].days.answer->size());
        return true;
    }
    std::printf("different answers\nbefore:\n%s\nnow:\n%s\n", answersBefore.c_str(),
                answersNow.c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr,
                     "usage: health_bench SETTINGS.ini\n"
                     "It drops and creates Meldane, Quilbet, BioStar, Orlest and Elmosanat: a "
                     "disposable server only.\n");
        return 2;
    }
    iot::TConnection connection;
    if (!iot::bench::Connect(connection, argv[1])) return 1;
    return Run(connection, argv[1]) ? 0 : 1;
}
