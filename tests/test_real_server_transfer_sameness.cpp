// Every transfer of a device's stored punches against the rule it must follow: the punches taken
// one by one in time order, each seeing the rows written before it, as the cursors kept in
// tests/reference/transfers take them. On seeded random logs with the device's own odd values,
// duplicate punches and rows the product already held, with and without a first date, both must
// write the very same rows; a stopped transfer, run again, ends where one run ends; a failing
// step writes nothing of itself. Runs only on the disposable server that IOTORVISK_TEST_INI
// names, as the real-server suite does.

#include "data/Connection.h"
#include "data/SysUtil.h"
#include "links/TransferCommand.h"
#include "tests/support/ExpectedBatches.h"
#include "tests/support/RealServerFixture.h"
#include "tests/support/RealServerSuite.h"
#include "tests/support/SeededPunches.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace iot {
namespace {

using namespace test;  // the seeded logs

constexpr int kTimeoutSeconds = 300;

TConnection& Conn() { return RealServer().connection; }

using TTokens = std::vector<std::pair<const char*, const char*>>;

const TTokens kSmsTokens = {{"{PersonTable}", "Meldane.dbo.SMS_Member"},
                            {"{PersonKey}", "Member_ID"},
                            {"{PersonCard}", "MemberCode"},
                            {"{Active}", "(Disable IS NULL OR Disable = 0)"},
                            {"{Attendance}", "Meldane.dbo.tbl_IO"},
                            {"{PersonRef}", "Member_Ref"},
                            {"{Product}", "Meldane"}};
const TTokens kSchoolTokens = {{"{PersonTable}", "Quilbet.dbo.Ans_Student"},
                               {"{PersonKey}", "Student_ID"},
                               {"{PersonCard}", "KartNumber"},
                               {"{Active}", "(OutputDate IS NULL OR OutputDate = 0)"},
                               {"{Attendance}", "Quilbet.dbo.Ans_IO"},
                               {"{PersonRef}", "Student_Ref"},
                               {"{Product}", "Quilbet"}};
// The Clock 6000 transfer runs in the SMS database: its tables are the current ones.
const TTokens kClockTokens = {{"{Attendance}", "tbl_IO"}, {"{PersonRef}", "Member_Ref"}};
const TTokens kBuffetTokens = {{"{Attendance}", "Quilbet.dbo.Ans_BoofeIO"}};
// The Elm-o-Sanat links read the card as the product's card can hold it.
const TTokens kElmoSmsCard = {
    {"{CardType}", "nvarchar(20)"},
    {"{CardText}", "Card"},
    {"{CardCheck}",
     "        IF LEN(@CardText) <= 20\r\n"
     "            SELECT @Card = @CardText, @Device = CONVERT(int, @DeviceText)"}};
const TTokens kElmoSchoolCard = {
    {"{CardType}", "bigint"},
    {"{CardText}", "LTRIM(RTRIM(Card))"},
    {"{CardCheck}",
     "        IF @CardText <> N'' AND @CardText NOT LIKE N'%[^0-9]%' AND LEN(@CardText) <= 30\r\n"
     "            IF CONVERT(decimal(38, 0), @CardText) <= 9223372036854775807\r\n"
     "                SELECT @Card = CONVERT(bigint, @CardText), @Device = CONVERT(int, "
     "@DeviceText)"}};

struct TTransferCase {
    const char* name;
    TScriptId script;
    const char* database;
    const TDevice* device;
    const TTarget* target;
    const char* reference;  // tests/reference/transfers/<reference>.sql, reading the punches
    const char* write;      // ... and <write>.sql, writing a punch's row
    std::vector<const TTokens*> tokens;
    const char* deviceTable = "";  // made here when the shared tables do not hold it
};

void PrintTo(const TTransferCase& value, std::ostream* os) { *os << value.name; }

const TTransferCase kTransfers[] = {
    {"ToosunToMeldane",
     TScriptId::Transfer_Toosun_Meldane,
     "Orlest",
     &kToosun,
     &kSmsIo,
     "Toosun",
     "Directed",
     {&kSmsTokens}},
    {"ToosunToQuilbet",
     TScriptId::Transfer_Toosun_Quilbet,
     "Orlest",
     &kToosun,
     &kSchoolIo,
     "Toosun",
     "Directed",
     {&kSchoolTokens}},
    {"ToosunToQuilbetBoofe",
     TScriptId::Transfer_Toosun_QuilbetBoofe,
     "Orlest",
     &kToosun,
     &kBuffet,
     "Toosun",
     "Buffet",
     {&kBuffetTokens, &kSchoolTokens}},
    {"ClockToTorvisk",
     TScriptId::Transfer_Clock_Torvisk,
     "Meldane",
     &kClock,
     &kSmsIo,
     "Clock",
     "Directed",
     {&kClockTokens}},
    {"ElmoSanatToMeldane",
     TScriptId::Transfer_ElmoSanat_Meldane,
     "Elmosanat",
     &kElmoSanat,
     &kSmsIo,
     "ElmoSanat",
     "Directed",
     {&kSmsTokens, &kElmoSmsCard},
     test::kStagingTable},
    {"ElmoSanatToQuilbet",
     TScriptId::Transfer_ElmoSanat_Quilbet,
     "Elmosanat",
     &kElmoSanat,
     &kSchoolIo,
     "ElmoSanat",
     "Directed",
     {&kSchoolTokens, &kElmoSchoolCard},
     test::kStagingTable},
};

::testing::AssertionResult Check(const std::string& batch) {
    return CheckBatch(batch, kTimeoutSeconds);
}

::testing::AssertionResult Ran(const std::string& failure) {
    if (failure.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << failure;
}

std::string ReferenceTransfer(const TTransferCase& transfer,
                              const std::optional<TShamsiDate>& firstDate) {
    // The write part first: it holds tokens of its own.
    const std::string write = ReferenceScript("transfers/" + std::string(transfer.write) + ".sql");
    const std::string date = firstDate ? "'" + ShamsiText(*firstDate) + "'" : "NULL";
    TTokens tokens = {{"{Write}", write.c_str()}, {"{FirstDate}", date.c_str()}};
    std::string sql = ReferenceScript("transfers/" + std::string(transfer.reference) + ".sql");
    for (const TTokens* more : transfer.tokens)
        tokens.insert(tokens.end(), more->begin(), more->end());
    for (const auto& [token, value] : tokens) {
        for (std::size_t at = sql.find(token); at != std::string::npos; at = sql.find(token, at))
            sql.replace(at, std::string_view(token).size(), value);
    }
    return "use [" + std::string(transfer.database) + "]\r\nGO\r\n" + sql;
}

// The product's rows as it held them before any transfer: the shared tables, more persons and
// the held rows.
::testing::AssertionResult HeldOnly(const TTransferCase& transfer) {
    const TTarget& target = *transfer.target;
    if (auto done = Ran(RunBatches(Conn(), kFreshTables)); !done) return done;
    if (*transfer.deviceTable) {
        if (auto done = Ran(RunBatches(Conn(), transfer.deviceTable)); !done) return done;
    }
    if (auto done = Ran(RunBatches(Conn(), kMorePersons)); !done) return done;
    return Check(HeldRows(target));
}

// The log stored as the device software stores it, with no link installed; its first inserts
// a second time, as a reader that uploads its punches again.
::testing::AssertionResult Stored(const TDevice& device,
                                  const std::vector<std::vector<TEvent>>& log) {
    for (std::size_t i = 0; i < log.size() + 5 && i < 2 * log.size(); ++i) {
        if (auto done = Check(InsertOf(device, log[i % log.size()])); !done) return done;
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult BackToHeld(const TTarget& target) {
    if (auto done = Check("DELETE FROM " + std::string(target.table)); !done) return done;
    return Check(HeldRows(target));
}

TTransferOutcome Transfer(const TTransferCase& transfer,
                          const std::optional<TShamsiDate>& firstDate,
                          const TTransferObserver& observer = {}) {
    return RunTransfer(
        Conn(), ComposeTransfer(transfer.script, transfer.database, SuiteTemplates(), firstDate),
        observer);
}

// Each row of the target, person by person in the order written.
std::string RowsOf(const TTarget& target) {
    const TQueryResult held =
        Conn().Query("SELECT " + std::string(target.person) + ", Device, Kart, xDate, xTime, " +
                         (target.hasType ? "[Type]" : "NULL") + ", xDelete, User_Ref FROM " +
                         target.table + " ORDER BY " + target.person + ", xDate, IO_ID",
                     kTimeoutSeconds);
    EXPECT_TRUE(held.outcome.ok) << held.outcome.error;
    std::string text;
    for (const TRow& row : held.rows) {
        for (std::size_t i = 0; i < row.size(); ++i) text += (i ? " " : "") + TextAt(row, i);
        text += "\n";
    }
    return text;
}

std::size_t LinesIn(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// What the reference rule writes on the log over the held rows.
std::string ReferenceRows(const TTransferCase& transfer,
                          const std::optional<TShamsiDate>& firstDate) {
    EXPECT_TRUE(BackToHeld(*transfer.target));
    EXPECT_TRUE(Ran(RunBatches(Conn(), ReferenceTransfer(transfer, firstDate))));
    return RowsOf(*transfer.target);
}

class TransferSameness : public TRealServerTest,
                         public ::testing::WithParamInterface<TTransferCase> {};

TEST_P(TransferSameness, WritesTheRowsOfThePunchByPunchRule) {
    const TTransferCase& transfer = GetParam();
    const std::size_t held = LinesIn([&] {
        EXPECT_TRUE(HeldOnly(transfer));
        return RowsOf(*transfer.target);
    }());
    for (const std::optional<TShamsiDate> firstDate :
         {std::optional<TShamsiDate>(), std::optional(TShamsiDate{2024, 3, 2})}) {
        for (const unsigned seed : {1u, 2u, 3u}) {
            SCOPED_TRACE("seed " + std::to_string(seed) +
                         (firstDate ? ", from " + ShamsiText(*firstDate) : ", whole log"));
            const auto log = RandomLog(seed * 104729u);
            ASSERT_TRUE(HeldOnly(transfer));
            ASSERT_TRUE(Stored(*transfer.device, log));
            const TTransferOutcome outcome = Transfer(transfer, firstDate);
            ASSERT_EQ(outcome.end, TTransferEnd::Succeeded) << outcome.error;
            const std::string written = RowsOf(*transfer.target);
            // A second run finds every punch written.
            const TTransferOutcome again = Transfer(transfer, firstDate);
            ASSERT_EQ(again.end, TTransferEnd::Succeeded) << again.error;
            EXPECT_EQ(again.progress.rowsWritten, 0);
            EXPECT_EQ(again.progress.rowsPresent,
                      outcome.progress.rowsWritten + outcome.progress.rowsPresent);
            EXPECT_EQ(RowsOf(*transfer.target), written);

            const std::string byTheRule = ReferenceRows(transfer, firstDate);
            ASSERT_GT(LinesIn(byTheRule), held + 6) << "the log wrote too little to compare";
            EXPECT_EQ(written, byTheRule);
        }
    }
}

// Unknown cards at 6,000 minutes after the seeded days: the transfer takes two steps.
std::vector<std::vector<TEvent>> WithAStepOfNobody(std::vector<std::vector<TEvent>> log) {
    constexpr int kNobody = 7;  // "7777"
    for (int i = 0; i < 6000; i += 500) {
        std::vector<TEvent> punches;
        for (int j = i; j < i + 500; ++j)
            punches.push_back({kNobody, 10 + j / 1440, j % 1440 * 60, 0});
        log.push_back(std::move(punches));
    }
    return log;
}

TEST_P(TransferSameness, StoppedAfterAStepAndRunAgainEndsAsOneRun) {
    const TTransferCase& transfer = GetParam();
    const auto log = WithAStepOfNobody(RandomLog(7u));
    ASSERT_TRUE(HeldOnly(transfer));
    ASSERT_TRUE(Stored(*transfer.device, log));
    const TTransferOutcome stopped = Transfer(
        transfer, std::nullopt, [](const TTransferProgress& done) { return done.doneEvents == 0; });
    ASSERT_EQ(stopped.end, TTransferEnd::Stopped) << stopped.error;
    ASSERT_GT(stopped.progress.doneEvents, 0);
    ASSERT_LT(stopped.progress.doneEvents, stopped.progress.totalEvents);
    const TTransferOutcome rest = Transfer(transfer, std::nullopt);
    ASSERT_EQ(rest.end, TTransferEnd::Succeeded) << rest.error;
    const std::string written = RowsOf(*transfer.target);
    EXPECT_EQ(written, ReferenceRows(transfer, std::nullopt));
}

// A step the product refuses fails the transfer with the server's message, and writes nothing
// of itself.
TEST_P(TransferSameness, AFailingStepWritesNothingOfItself) {
    const TTransferCase& transfer = GetParam();
    ASSERT_TRUE(HeldOnly(transfer));
    const std::string held = RowsOf(*transfer.target);
    ASSERT_TRUE(Stored(*transfer.device, RandomLog(5u)));
    const std::string table = transfer.target->table;
    ASSERT_TRUE(Check("use [" + table.substr(0, table.find('.')) + "]\r\nALTER TABLE " + table +
                      " ADD CONSTRAINT CK_RefusesACard CHECK (Kart <> N'1002')"));
    const TTransferOutcome failed = Transfer(transfer, std::nullopt);
    EXPECT_EQ(failed.end, TTransferEnd::Failed);
    EXPECT_FALSE(failed.error.empty());  // an engine may not name the constraint
    EXPECT_EQ(RowsOf(*transfer.target), held);
}

INSTANTIATE_TEST_SUITE_P(EveryKind, TransferSameness, ::testing::ValuesIn(kTransfers),
                         [](const auto& info) { return std::string(info.param.name); });

// Two punches whose readers or cards a case- and width-blind collation holds equal, or a binary
// one: each is checked and written as itself. A fullwidth "1" is refused, as the links take ASCII
// digits only, and a card's trailing space is kept where the product takes the card as text.
struct TLookAlike {
    const char* name;
    const TTransferCase* transfer;
    const char* punches;
    int rows;               // the rows written
    const char* written;    // among the target's rows
    const char* unwritten;  // in none of them, or nullptr
};

void PrintTo(const TLookAlike& value, std::ostream* os) { *os << value.name; }

const TLookAlike kLookAlikes[] = {
    {"ClockReaders", &kTransfers[3],
     "INSERT INTO Meldane.dbo.tbl_ClockRecord (Clock_BarCode, Clock_BDate, Clock_BTime, "
     "Clock_BRdrCode, Clock_BRecState) SELECT N'1001', N'2024/03/03', 480, N'1', 0 "
     "UNION ALL SELECT N'1002', N'2024/03/03', 480, N'\xEF\xBC\x91', 0",
     1, " 1001 2024/03/03 08:00 ", " 1002 "},
    {"ElmoSanatDevices", &kTransfers[4],
     "INSERT INTO Elmosanat.dbo.ClockRecord (Device, Card, [Date], [Time]) "
     "SELECT N'1', N'1001', N'2024/03/03', '08:00' "
     "UNION ALL SELECT N'\xEF\xBC\x91', N'1002', N'2024/03/03', '08:00'",
     1, " 1001 2024/03/03 08:00 ", " 1002 "},
    {"ElmoSanatCardSpaces", &kTransfers[4],
     "INSERT INTO Elmosanat.dbo.ClockRecord (Device, Card, [Date], [Time]) "
     "SELECT N'1', N'1001', N'2024/03/03', '08:00' "
     "UNION ALL SELECT N'1', N'1001 ', N'2024/03/03', '09:00'",
     2, " 1001  2024/03/03 09:00 ", nullptr},
    {"ElmoSanatSchoolCards", &kTransfers[5],
     "INSERT INTO Elmosanat.dbo.ClockRecord (Device, Card, [Date], [Time]) "
     "SELECT N'1', N'1001', N'2024/03/03', '08:00' "
     "UNION ALL SELECT N'1', N'\xEF\xBC\x91\xEF\xBC\x90\xEF\xBC\x90\xEF\xBC\x91', "
     "N'2024/03/03', '09:00'",
     1, " 1001 2024/03/03 08:00 ", "2024/03/03 09:00"},
};

class LookAlikeValues : public TRealServerTest, public ::testing::WithParamInterface<TLookAlike> {};

TEST_P(LookAlikeValues, AreEachCheckedAsThemselves) {
    const TTransferCase& transfer = *GetParam().transfer;
    ASSERT_TRUE(HeldOnly(transfer));
    ASSERT_TRUE(Check(GetParam().punches));
    const TTransferOutcome outcome = Transfer(transfer, std::nullopt);
    ASSERT_EQ(outcome.end, TTransferEnd::Succeeded) << outcome.error;
    EXPECT_EQ(outcome.progress.rowsWritten, GetParam().rows);
    const std::string written = RowsOf(*transfer.target);
    EXPECT_NE(written.find(GetParam().written), std::string::npos) << written;
    if (GetParam().unwritten)
        EXPECT_EQ(written.find(GetParam().unwritten), std::string::npos) << written;
}

INSTANTIATE_TEST_SUITE_P(OfTheKindsThatCheckTexts, LookAlikeValues,
                         ::testing::ValuesIn(kLookAlikes),
                         [](const auto& info) { return std::string(info.param.name); });

// The comparison is worth something only if it sees a fault: each of these breaks of the plan
// must change the rows of some log.
struct TBreak {
    const char* name;
    const char* from;
    const char* to;
};

void PrintTo(const TBreak& value, std::ostream* os) { *os << value.name; }

const TBreak kBreaks[] = {
    {"PunchesInReverse", "ORDER BY [DateTime], Device) AS Seq",
     "ORDER BY [DateTime] DESC, Device) AS Seq"},
    {"HeldLeadTurned", "WHEN Lead > 0 THEN 2 ELSE 1", "WHEN Lead > 0 THEN 1 ELSE 2"},
    {"FirstDateIgnored", "WHERE xDate IS NULL OR xDate < @FirstDate", "WHERE xDate IS NULL"},
    {"DisabledMembersTaken", "WHERE (People.Disable IS NULL OR People.Disable = 0)", "WHERE 1 = 1"},
    {"HeldRowsNotCounted", "ON io.Member_Ref = r.Person", "ON io.Member_Ref = -r.Person"},
};

class BrokenPlan : public TRealServerTest, public ::testing::WithParamInterface<TBreak> {};

TEST_P(BrokenPlan, IsSeenAsADifference) {
    const TTransferCase& transfer = kTransfers[0];
    const std::optional<TShamsiDate> firstDate = TShamsiDate{2024, 3, 2};
    std::vector<std::string> broken =
        ComposeTransfer(transfer.script, transfer.database, SuiteTemplates(), firstDate);
    // The plan or the step, whichever holds what is broken.
    const auto holder = std::find_if(broken.begin(), broken.end(), [](const std::string& batch) {
        return batch.find(GetParam().from) != std::string::npos;
    });
    ASSERT_NE(holder, broken.end()) << GetParam().from;
    holder->replace(holder->find(GetParam().from), std::string_view(GetParam().from).size(),
                    GetParam().to);
    bool seen = false;
    for (const unsigned seed : {1u, 2u, 3u}) {
        ASSERT_TRUE(HeldOnly(transfer));
        ASSERT_TRUE(Stored(*transfer.device, RandomLog(seed * 104729u)));
        const TTransferOutcome outcome = RunTransfer(Conn(), broken);
        ASSERT_EQ(outcome.end, TTransferEnd::Succeeded) << outcome.error;
        const std::string written = RowsOf(*transfer.target);
        seen = seen || written != ReferenceRows(transfer, firstDate);
    }
    EXPECT_TRUE(seen);
}

INSTANTIATE_TEST_SUITE_P(OfToosunToMeldane, BrokenPlan, ::testing::ValuesIn(kBreaks),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace iot
