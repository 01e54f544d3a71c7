/*
 * Makes repeatable punches for the link tests and turns them into INSERT statements for the tables
 * of four device kinds. RandomLog draws abstract events grouped by insert, and InsertOf renders
 * one group through a device's row function. The same event can thus be stored in each device's
 * own columns. A non-zero `odd` makes the row function replace one column with an unusual value.
 * HeldRows fills an attendance table with rows that stand there beforehand.
 */
#include "tests/support/SeededPunches.h"

#include <random>

namespace iot::test {
namespace {

std::string TwoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// Day 5 and second 29103 give '20240305 08:05:03'. SQL Server reads a date without separators the
// same way under any language setting.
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
    // The index wraps round: index 3 in a list of three gives the first value. It must not be
    // negative, as the cast would make it a huge number.
    return values[static_cast<std::size_t>(index) % N];
}

// Cards of active, disabled and left persons, of no person, and values no person can have.
constexpr const char* kNumberCards[] = {"1001", "1002", "1003", "1004",
                                        "2001", "2002", "2003", "7777"};
// Each card punches at its own reader, so that two punches of one person at one moment are alike.
int Reader(const TEvent& e) { return 1 + e.card % 3; }

}  // namespace

const TDevice kSuprema{"BioStar.dbo.TB_EVENT_LOG", "nDateTime, nUserId, nReaderIdn",
                       [](const TEvent& e) {
                           // For an odd punch the card is replaced and the reader stays as it is:
                           // odd 1 gives -5, and odd 2 the largest int the column can hold.
                           constexpr const char* odd[] = {"0", "-5", "2147483647"};
                           return "SELECT DATEDIFF(ss, '19700101', " + Moment(e) + "), " +
                                  (e.odd ? Pick(odd, e.odd) : Pick(kNumberCards, e.card)) + ", " +
                                  std::to_string(Reader(e));
                       }};
const TDevice kToosun{"Orlest.dbo.TblLogs", "[DateTime], UserId, DevID", [](const TEvent& e) {
                          constexpr const char* oddCards[] = {"9223372036854775807", "-5", "0"};
                          // Odd numbers 1, 3 and 5 change the card, while 2, 4 and 6 change the
                          // device, so one punch never has both.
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
                         // This clock stores the time as minutes since midnight: 08:05 is 485 and
                         // the last minute of a day is 1439, so 1440 is the first value past it.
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
        // An ordinary punch has `odd` 0 and so kind 0 as well, which is why the device is replaced
        // only if `odd` is set too.
        const int kind = e.odd % 3;
        const std::string device =
            e.odd && kind == 0 ? Pick(oddDevices, e.odd) : std::to_string(Reader(e));
        const std::string card =
            e.odd && kind == 1 ? Pick(oddCards, e.odd) : Pick(kNumberCards, e.card);
        const std::string time = e.odd && kind == 2 ? Pick(oddTimes, e.odd) : ShortTime(e);
        return "SELECT N'" + device + "', N'" + card + "', " + DateText(e) + ", '" + time + "'";
    }};

// Puts the punches into one statement, so a trigger on the table fires once and sees them
// together. UNION ALL keeps identical punches, which UNION would merge. `punches` must not be
// empty, or the INSERT would have no source.
std::string InsertOf(const TDevice& device, const std::vector<TEvent>& punches) {
    std::string rows;
    for (const TEvent& punch : punches)
        rows += (rows.empty() ? "" : " UNION ALL ") + device.row(punch);
    return "INSERT INTO " + std::string(device.table) + " (" + device.columns + ") " + rows;
}

std::string HeldRows(const TTarget& target) {
    std::string values;
    // The values must stay in the order of the column list in the return statement; the type is
    // left out of both when the target has no such column.
    const auto row = [&](int person, int day, const char* time, int type) {
        values += std::string(values.empty() ? "" : " UNION ALL ") + "SELECT 1, N'held', " +
                  std::to_string(person) + ", '2024/03/" + TwoDigits(day) + "', '" + time + "'" +
                  (target.hasType ? ", " + std::to_string(type) : "") + ", GETDATE(), 0, 100100";
    };
    // RandomLog starts its days near 08:00, so several of these rows share their minute with
    // punches it can make.
    row(1, 1, "08:03", 1);
    row(1, 1, "08:20", 3);
    row(2, 1, "08:01", 1);
    row(2, 1, "08:02", 2);
    row(6, 2, "09:30", 1);
    row(7, 2, "08:04", 3);
    // A time of another shape than a link writes, on a day of its own.
    row(1, 5, " 8:10", 1);
    return "INSERT INTO " + std::string(target.table) + " (Device, Kart, " + target.person +
           ", xDate, xTime" + (target.hasType ? ", [Type]" : "") +
           ", TransferDate, xDelete, User_Ref) " + values;
}

// Gives 40 inserts, the first 16 on day 1, the next 8 on both days and the rest on day 2. The
// draws share one generator, so adding or moving one changes the punches after it.
std::vector<std::vector<TEvent>> RandomLog(unsigned seed) {
    std::mt19937 random(seed);
    const auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    constexpr int kSeconds[] = {0, 1, 59};
    std::vector<std::vector<TEvent>> inserts;
    int minute = 8 * 60;
    for (int i = 0; i < 40; ++i) {
        // Half of the inserts hold one punch, the others two to seven.
        const int size = below(2) == 0 ? 1 : 2 + below(6);
        const bool bothDays = i >= 16 && i < 24;
        std::vector<TEvent> punches;
        for (int p = 0; p < size; ++p) {
            const int day = i >= 24 ? 2 : bothDays ? 1 + below(2) : 1;
            const int early = bothDays && day == 2 ? 30 : 0;
            // Lies from one minute before `minute` to two after it, so punches come out of time
            // order. At 480 the earliest minute is 479, and with second 59 that is 28799, or
            // 07:59:59.
            const int at = (minute - early + below(4) - 1) * 60 + kSeconds[below(3)];
            punches.push_back({below(8), day, at, below(9) == 0 ? 1 + below(6) : 0});
        }
        inserts.push_back(std::move(punches));
        // Moves on by at most two minutes, so neighbouring inserts overlap in time.
        minute += below(3);
        // Day 2 starts again at 08:00 once the mixed inserts are done.
        if (i == 23) minute = 8 * 60;
    }
    return inserts;
}

}  // namespace iot::test
