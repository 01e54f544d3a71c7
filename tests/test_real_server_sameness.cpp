// Every link as the set-up command installs it now, against the link it replaced: the texts that
// read the attendance table three times for each punch, kept in tests/reference/links. On seeded
// random punch logs, written as a device software writes them (one punch or many in one insert,
// odd values among them, over rows the product already held), both must write the very same
// attendance rows, each person's in the same order. (One insert's rows are now written person by
// person rather than interleaved by time.) Runs only on the disposable server that
// IOTORVISK_TEST_INI names, as the real-server suite does.

#include "data/BatchRunner.h"
#include "data/Connection.h"
#include "links/ScriptCatalogue.h"
#include "tests/support/LinkScripts.h"
#include "tests/support/RealServerFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace iot {
namespace {

constexpr int kTimeoutSeconds = 120;

TConnection& Conn() { return test::RealServer().connection; }

// More persons than the shared tables hold, so that one insert carries several of them.
constexpr char kMorePersons[] = R"(
INSERT INTO Meldane.dbo.SMS_Member (Member_ID, MemberCode, Disable)
SELECT 6, N'2001', NULL UNION ALL SELECT 7, N'2002', NULL UNION ALL SELECT 8, N'2003', 0
INSERT INTO Quilbet.dbo.Ans_Student (Student_ID, KartNumber, Disable, OutputDate)
SELECT 6, N'2001', NULL, NULL UNION ALL SELECT 7, N'2002', NULL, 0
UNION ALL SELECT 8, N'2003', 1, 0
)";

// A punch as the generator draws it; each device writes it in its own columns and forms.
struct TEvent {
    int card;    // index into the device's cards
    int day;     // of March 2024
    int second;  // of the day
    int odd;     // 0, or which odd value of the device stands in for a good one
};

std::string TwoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

std::string Moment(const TEvent& e) {
    return "'202403" + TwoDigits(e.day) + " " + TwoDigits(e.second / 3600) + ":" +
           TwoDigits(e.second / 60 % 60) + ":" + TwoDigits(e.second % 60) + "'";
}
std::string DateText(const TEvent& e) { return "N'2024/03/" + TwoDigits(e.day) + "'"; }
std::string ShortTime(const TEvent& e) {
    return TwoDigits(e.second / 3600) + ":" + TwoDigits(e.second / 60 % 60);
}
template <std::size_t N>
const char* Pick(const char* const (&values)[N], int index) {
    return values[static_cast<std::size_t>(index) % N];
}

// Cards of active, disabled and left persons, of no person, and values no person can have.
constexpr const char* kNumberCards[] = {"1001", "1002", "1003", "1004",
                                        "2001", "2002", "2003", "7777"};
// Each card punches at its own reader, so that two punches of one person at one moment are alike.
int Reader(const TEvent& e) { return 1 + e.card % 3; }

struct TDevice {
    const char* table;
    const char* columns;
    std::string (*row)(const TEvent&);
};

const TDevice kSuprema{"BioStar.dbo.TB_EVENT_LOG", "nDateTime, nUserId, nReaderIdn",
                       [](const TEvent& e) {
                           constexpr const char* odd[] = {"0", "-5", "2147483647"};
                           return "SELECT DATEDIFF(ss, '19700101', " + Moment(e) + "), " +
                                  (e.odd ? Pick(odd, e.odd) : Pick(kNumberCards, e.card)) + ", " +
                                  std::to_string(Reader(e));
                       }};
const TDevice kToosun{"Orlest.dbo.TblLogs", "[DateTime], UserId, DevID", [](const TEvent& e) {
                          constexpr const char* oddCards[] = {"9223372036854775807", "-5", "0"};
                          const bool oddCard = e.odd % 2 == 1;
                          const bool oddDevice = e.odd != 0 && !oddCard;
                          return "SELECT CONVERT(datetime, " + Moment(e) + "), " +
                                 (oddCard ? Pick(oddCards, e.odd) : Pick(kNumberCards, e.card)) +
                                 ", " + (oddDevice ? "-1" : std::to_string(Reader(e)));
                      }};
// Reader codes that are no int are left out here: the link before failed the clock's own insert
// on them, and no longer does (a case of its own below).
const TDevice kClock{"Meldane.dbo.tbl_ClockRecord",
                     "Clock_BarCode, Clock_BDate, Clock_BTime, Clock_BRdrCode, Clock_BRecState",
                     [](const TEvent& e) {
                         constexpr const char* oddCards[] = {"R7", "", "1001 "};
                         constexpr const char* oddMinutes[] = {"1440", "-1", "99999"};
                         const std::string card =
                             e.odd % 2 == 1 ? Pick(oddCards, e.odd) : Pick(kNumberCards, e.card);
                         const std::string minutes = e.odd != 0 && e.odd % 2 == 0
                                                         ? Pick(oddMinutes, e.odd)
                                                         : std::to_string(e.second / 60);
                         return "SELECT N'" + card + "', " + DateText(e) + ", " + minutes +
                                ", N' " + std::to_string(Reader(e)) + "', 0";
                     }};
const TDevice kElmoSanat{
    "Elmosanat.dbo.ClockRecord", "Device, Card, [Date], [Time]", [](const TEvent& e) {
        constexpr const char* oddDevices[] = {"X", "99999999999", ""};
        constexpr const char* oddCards[] = {" 1001", "abc", "1234567890123456789012345"};
        constexpr const char* oddTimes[] = {"24:00", "8:05", "ab:cd"};
        const int kind = e.odd % 3;
        const std::string device =
            e.odd && kind == 0 ? Pick(oddDevices, e.odd) : std::to_string(Reader(e));
        const std::string card =
            e.odd && kind == 1 ? Pick(oddCards, e.odd) : Pick(kNumberCards, e.card);
        const std::string time = e.odd && kind == 2 ? Pick(oddTimes, e.odd) : ShortTime(e);
        return "SELECT N'" + device + "', N'" + card + "', " + DateText(e) + ", '" + time + "'";
    }};

struct TTarget {
    const char* table;
    const char* person;
    bool hasType;
};
constexpr TTarget kSmsIo{"Meldane.dbo.tbl_IO", "Member_Ref", true};
constexpr TTarget kSchoolIo{"Quilbet.dbo.Ans_IO", "Student_Ref", true};
constexpr TTarget kBuffet{"Quilbet.dbo.Ans_BoofeIO", "Student_Ref", false};

struct TLink {
    const char* name;
    TScriptId script;
    const char* database;
    const TDevice* device;
    const TTarget* target;
};

const TLink kLinks[] = {
    {"BioStarToMeldane", TScriptId::qrBioStarToMeldane, "BioStar", &kSuprema, &kSmsIo},
    {"ToosunToMeldane", TScriptId::qrToosunToMeldane, "Orlest", &kToosun, &kSmsIo},
    {"ClockToTorvisk", TScriptId::qrClockToTorvisk, "Meldane", &kClock, &kSmsIo},
    {"ElmosanatToMeldane", TScriptId::qrElmosanatToMeldane, "Elmosanat", &kElmoSanat, &kSmsIo},
    {"BioStarToQuilbet", TScriptId::qrBioStarToQuilbet, "BioStar", &kSuprema, &kSchoolIo},
    {"ToosunToQuilbet", TScriptId::qrToosunToQuilbet, "Orlest", &kToosun, &kSchoolIo},
    {"ElmoSanatToQuilbet", TScriptId::qrElmoSanatToQuilbet, "Elmosanat", &kElmoSanat, &kSchoolIo},
    {"ToosunToQuilbetBoofe", TScriptId::qrToosunToQuilbetBoofe, "Orlest", &kToosun, &kBuffet},
};

// Rows the product held before: entries, exits and a type 3 that counts as neither, some of
// them later in the day than the punches.
std::string HeldRows(const TTarget& target) {
    std::string values;
    const auto row = [&](int person, int day, const char* time, int type) {
        values += std::string(values.empty() ? "" : " UNION ALL ") + "SELECT 1, N'held', " +
                  std::to_string(person) + ", '2024/03/" + TwoDigits(day) + "', '" + time + "'" +
                  (target.hasType ? ", " + std::to_string(type) : "") + ", GETDATE(), 0, 100100";
    };
    row(1, 1, "08:03", 1);
    row(1, 1, "08:20", 3);
    row(2, 1, "08:01", 1);
    row(2, 1, "08:02", 2);
    row(6, 2, "09:30", 1);
    row(7, 2, "08:04", 3);
    return "INSERT INTO " + std::string(target.table) + " (Device, Kart, " + target.person +
           ", xDate, xTime" + (target.hasType ? ", [Type]" : "") +
           ", TransferDate, xDelete, User_Ref) " + values;
}

// Inserts of one punch or of several, some out of time order, near 08:00 on two days, with
// seconds 0, 1 and 59, so that gaps fall just below, on and just above a whole minute. Some
// inserts hold both days, the second one's punches earlier in its day than the first one's.
std::vector<std::vector<TEvent>> RandomLog(unsigned seed) {
    std::mt19937 random(seed);
    const auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    constexpr int kSeconds[] = {0, 1, 59};
    std::vector<std::vector<TEvent>> inserts;
    int minute = 8 * 60;
    for (int i = 0; i < 40; ++i) {
        const int size = below(2) == 0 ? 1 : 2 + below(6);
        const bool bothDays = i >= 16 && i < 24;
        std::vector<TEvent> punches;
        for (int p = 0; p < size; ++p) {
            const int day = i >= 24 ? 2 : bothDays ? 1 + below(2) : 1;
            const int early = bothDays && day == 2 ? 30 : 0;
            const int at = (minute - early + below(4) - 1) * 60 + kSeconds[below(3)];
            punches.push_back({below(8), day, at, below(9) == 0 ? 1 + below(6) : 0});
        }
        inserts.push_back(std::move(punches));
        minute += below(3);
        if (i == 23) minute = 8 * 60;
    }
    return inserts;
}

::testing::AssertionResult Check(const std::string& batch) {
    const TExecResult result = Conn().Execute(batch, kTimeoutSeconds);
    if (result.ok) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << result.error << "\nin: " << batch.substr(0, 200);
}

::testing::AssertionResult Install(const std::string& script) {
    TBatchRunner runner(Conn());
    runner.RunScriptBatches(script);
    if (runner.ErrorLog().empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << runner.ErrorLog();
}

const TScriptTemplates& Templates() {
    static const TScriptTemplates templates;
    return templates;
}

// What the target holds after the link saw the log: each row's values, person by person in the
// order written.
std::vector<TRow> RowsAfter(const TLink& link, const std::string& script,
                            const std::vector<std::vector<TEvent>>& log) {
    std::vector<TRow> none;
    EXPECT_EQ(test::RunBatches(Conn(), test::kFreshTables), "");
    EXPECT_EQ(test::RunBatches(Conn(), kMorePersons), "");
    EXPECT_TRUE(Check(HeldRows(*link.target)));
    if (!Install(script)) {
        ADD_FAILURE() << "cannot install " << link.name << ": " << Install(script).message();
        return none;
    }
    const TDevice& device = *link.device;
    for (const std::vector<TEvent>& punches : log) {
        std::string rows;
        for (const TEvent& punch : punches)
            rows += (rows.empty() ? "" : " UNION ALL ") + device.row(punch);
        // The device software's insert must succeed whatever the link makes of it.
        EXPECT_TRUE(Check("INSERT INTO " + std::string(device.table) + " (" + device.columns +
                          ") " + rows));
    }
    const TTarget& target = *link.target;
    const TQueryResult held =
        Conn().Query("SELECT " + std::string(target.person) + ", Device, Kart, xDate, xTime, " +
                         (target.hasType ? "[Type]" : "NULL") + ", xDelete, User_Ref FROM " +
                         target.table + " ORDER BY " + target.person + ", xDate, IO_ID",
                     kTimeoutSeconds);
    EXPECT_TRUE(held.outcome.ok) << held.outcome.error;
    return held.rows;
}

std::string Listed(const std::vector<TRow>& rows) {
    std::string text;
    for (const TRow& row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i) text += (i ? " " : "") + TextAt(row, i);
        text += "\n";
    }
    return text;
}

class RealServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv(test::kRealServerIni) == nullptr) {
            GTEST_SKIP() << test::kRealServerIni
                         << " is not set: name a settings file ([DataBase] section) of a "
                            "disposable SQL Server to run the real-server suite";
        }
        ASSERT_EQ(test::RealServer().failure, "");
    }
};

class LinkSameness : public RealServerTest, public ::testing::WithParamInterface<TLink> {};

TEST_P(LinkSameness, WritesTheRowsOfTheLinkItReplaced) {
    const TLink& link = GetParam();
    for (const std::int32_t interval : {0, 60, 120}) {
        for (const unsigned seed : {1u, 2u, 3u}) {
            SCOPED_TRACE("interval " + std::to_string(interval) + ", seed " + std::to_string(seed));
            const auto log = RandomLog(seed * 7919u + static_cast<unsigned>(interval));
            const std::vector<TRow> before = RowsAfter(
                link, test::ReferenceLinkScript(link.script, link.database, interval), log);
            const std::vector<TRow> now = RowsAfter(
                link, test::LinkScript(link.script, link.database, interval, Templates()), log);
            ASSERT_GT(before.size(), 6u) << "the log wrote too little to compare";
            EXPECT_EQ(Listed(now), Listed(before));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryLink, LinkSameness, ::testing::ValuesIn(kLinks),
                         [](const auto& info) { return std::string(info.param.name); });

// The one difference meant: a reader code that does not fit the product's int Device failed the
// clock software's own insert, and the punches in it were lost. Now such a punch alone gets no
// row.
TEST_F(RealServerTest, ClockReaderCodeThatIsNoIntGetsNoRowInsteadOfFailingTheInsert) {
    const TLink& clock = kLinks[2];
    const std::string insert =
        "INSERT INTO Meldane.dbo.tbl_ClockRecord (Clock_BarCode, Clock_BDate, Clock_BTime, "
        "Clock_BRdrCode, Clock_BRecState) SELECT N'1001', N'2024/03/01', 485, N'R7', 0 "
        "UNION ALL SELECT N'1002', N'2024/03/01', 486, N'12345678901234567890', 0 "
        "UNION ALL SELECT N'2001', N'2024/03/01', 487, N' 7', 0";
    for (const bool reference : {true, false}) {
        ASSERT_EQ(test::RunBatches(Conn(), test::kFreshTables), "");
        ASSERT_EQ(test::RunBatches(Conn(), kMorePersons), "");
        ASSERT_TRUE(Install(reference
                                ? test::ReferenceLinkScript(clock.script, clock.database, 60)
                                : test::LinkScript(clock.script, clock.database, 60, Templates())));
        EXPECT_EQ(static_cast<bool>(Check(insert)), !reference);
    }
    const TQueryResult rows = Conn().Query(
        "SELECT Member_Ref, Device, xTime FROM Meldane.dbo.tbl_IO ORDER BY IO_ID", kTimeoutSeconds);
    EXPECT_EQ(Listed(rows.rows), "6 7 08:07\n");
}

// The comparison is worth something only if it sees a fault: each of these breaks of the rule
// must change the rows of some log.
struct TBreak {
    const char* name;
    const char* from;
    const char* to;
};

const TBreak kBreaks[] = {
    {"DirectionFromEntriesAlone", "CASE WHEN @In > @Out THEN 2", "CASE WHEN @In > 0 THEN 2"},
    {"LastTimeNotKept", "@LastTime < @Time THEN @Time", "@LastTime > @Time THEN @Time"},
    {"PunchesInReverse", "Known.Moment\r\n", "Known.Moment DESC\r\n"},
    {"HeldRowsOfManyNotRead", "ON Rows.Member_Ref = Days.Person",
     "ON Rows.Member_Ref = -Days.Person"},
    {"HeldRowsOfOneNotRead", "WHERE Rows.Member_Ref = @Person", "WHERE Rows.Member_Ref = -@Person"},
    {"DayCarriedOverADateChange", " OR @Date <> @DayDate", ""},
    {"ExitsNotCounted", "@Out = @Out + CASE WHEN @Type = 2", "@Out = @Out + CASE WHEN @Type = 3"},
};

void PrintTo(const TBreak& value, std::ostream* os) { *os << value.name; }
void PrintTo(const TLink& value, std::ostream* os) { *os << value.name; }

class BrokenRule : public RealServerTest, public ::testing::WithParamInterface<TBreak> {};

TEST_P(BrokenRule, IsSeenAsADifference) {
    const TLink& link = kLinks[0];
    std::string broken = test::LinkScript(link.script, link.database, 60, Templates());
    const std::size_t at = broken.find(GetParam().from);
    ASSERT_NE(at, std::string::npos) << GetParam().from;
    broken.replace(at, std::string_view(GetParam().from).size(), GetParam().to);
    bool seen = false;
    for (const unsigned seed : {1u, 2u, 3u}) {
        const auto log = RandomLog(seed * 7919u + 60u);
        seen =
            seen || Listed(RowsAfter(link, broken, log)) !=
                        Listed(RowsAfter(
                            link, test::ReferenceLinkScript(link.script, link.database, 60), log));
    }
    EXPECT_TRUE(seen);
}

INSTANTIATE_TEST_SUITE_P(OfBioStarToMeldane, BrokenRule, ::testing::ValuesIn(kBreaks),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace iot
