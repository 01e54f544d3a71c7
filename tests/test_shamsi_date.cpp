#include "data/ShamsiDate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include <optional>
#include <string>
#include <vector>

namespace iot {
namespace {

struct TKnownDay {
    TGregorianDate gregorian;
    TShamsiDate shamsi;
};

void PrintTo(const TKnownDay& c, std::ostream* out) {
    *out << c.gregorian.year << "-" << c.gregorian.month << "-" << c.gregorian.day;
}

class KnownDaysTest : public testing::TestWithParam<TKnownDay> {};

TEST_P(KnownDaysTest, ConvertAsTheCalendarHasThem) {
    EXPECT_EQ(ToShamsi(GetParam().gregorian), GetParam().shamsi);
}

INSTANTIATE_TEST_SUITE_P(
    Table, KnownDaysTest,
    testing::Values(
        TKnownDay{{1970, 1, 1}, {1348, 10, 11}}, TKnownDay{{1979, 2, 11}, {1357, 11, 22}},
        TKnownDay{{1979, 4, 1}, {1358, 1, 12}}, TKnownDay{{1996, 3, 20}, {1375, 1, 1}},
        TKnownDay{{2000, 1, 1}, {1378, 10, 11}}, TKnownDay{{2000, 2, 29}, {1378, 12, 10}},
        TKnownDay{{2000, 3, 1}, {1378, 12, 11}}, TKnownDay{{2016, 9, 21}, {1395, 6, 31}},
        TKnownDay{{2016, 9, 22}, {1395, 7, 1}}, TKnownDay{{2021, 3, 20}, {1399, 12, 30}},
        TKnownDay{{2021, 3, 21}, {1400, 1, 1}}, TKnownDay{{2024, 3, 20}, {1403, 1, 1}},
        TKnownDay{{2025, 3, 20}, {1403, 12, 30}}, TKnownDay{{2025, 3, 21}, {1404, 1, 1}},
        TKnownDay{{2026, 3, 1}, {1404, 12, 10}}, TKnownDay{{2026, 3, 20}, {1404, 12, 29}},
        TKnownDay{{2026, 3, 21}, {1405, 1, 1}}, TKnownDay{{2029, 3, 20}, {1408, 1, 1}},
        TKnownDay{{2030, 3, 20}, {1408, 12, 30}}, TKnownDay{{2030, 3, 21}, {1409, 1, 1}}));

bool IsGregorianLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

TGregorianDate NextGregorianDay(TGregorianDate date) {
    const int days[] = {
        31, IsGregorianLeapYear(date.year) ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (date.day < days[date.month - 1]) return {date.year, date.month, date.day + 1};
    if (date.month < 12) return {date.year, date.month + 1, 1};
    return {date.year + 1, 1, 1};
}

// The Shamsi leap years of 1340 to 1450, as the calendar of Iran has them.
constexpr int kFirstListedYear = 1340;
constexpr int kLastListedYear = 1450;
constexpr int kListedLeapYears[] = {1342, 1346, 1350, 1354, 1358, 1362, 1366, 1370, 1375,
                                    1379, 1383, 1387, 1391, 1395, 1399, 1403, 1408, 1412,
                                    1416, 1420, 1424, 1428, 1432, 1436, 1441, 1445, 1449};

// The days a month can end on: Farvardin to Shahrivar on the 31st, Mehr to Bahman on the 30th,
// Esfand on the 30th in a leap year, else on the 29th (either, for a year the list leaves out).
std::vector<int> LastDays(int year, int month) {
    if (month <= 6) return {31};
    if (month <= 11) return {30};
    if (year < kFirstListedYear || year > kLastListedYear) return {29, 30};
    const bool leap = std::find(std::begin(kListedLeapYears), std::end(kListedLeapYears), year) !=
                      std::end(kListedLeapYears);
    return {leap ? 30 : 29};
}

// Day after day from 1900 to 2100, through the Gregorian leap days and the century years that
// have none: the Shamsi date moves on by one day each time, and each month ends on its last day.
TEST(ShamsiDate, EveryDayFollowsTheDayBefore) {
    TGregorianDate gregorian{1900, 1, 1};
    std::optional<TShamsiDate> last = ToShamsi(gregorian);
    ASSERT_EQ(last, (TShamsiDate{1278, 10, 11}));
    while (gregorian.year <= 2100) {
        gregorian = NextGregorianDay(gregorian);
        const std::optional<TShamsiDate> now = ToShamsi(gregorian);
        ASSERT_TRUE(now);
        const TShamsiDate expected =
            now->day != 1      ? TShamsiDate{last->year, last->month, last->day + 1}
            : last->month < 12 ? TShamsiDate{last->year, last->month + 1, 1}
                               : TShamsiDate{last->year + 1, 1, 1};
        ASSERT_EQ(*now, expected) << gregorian.year << "-" << gregorian.month << "-"
                                  << gregorian.day;
        const std::vector<int> lastDays = LastDays(last->year, last->month);
        if (now->day == 1)
            ASSERT_NE(std::find(lastDays.begin(), lastDays.end(), last->day), lastDays.end())
                << ShamsiText(*last);
        else
            ASSERT_LT(last->day, lastDays.back()) << ShamsiText(*last);
        last = now;
    }
}

TEST(ShamsiDate, NoDateOutsideTheCalendarOrItsYears) {
    for (const TGregorianDate date :
         {TGregorianDate{2025, 2, 29}, TGregorianDate{1900, 2, 29}, TGregorianDate{2024, 13, 1},
          TGregorianDate{2024, 0, 1}, TGregorianDate{2024, 4, 31}, TGregorianDate{2024, 1, 0},
          TGregorianDate{622, 12, 31}, TGregorianDate{3798, 1, 1}}) {
        EXPECT_EQ(ToShamsi(date), std::nullopt)
            << date.year << "-" << date.month << "-" << date.day;
    }
    EXPECT_EQ(ToShamsi({2024, 2, 29}), (TShamsiDate{1402, 12, 10}));
    EXPECT_TRUE(ToShamsi({1753, 1, 1}));  // the server's first date
    EXPECT_TRUE(ToShamsi({3797, 12, 31}));
}

TEST(ShamsiDate, TextAsTheProductsWriteIt) {
    EXPECT_EQ(ShamsiText({1404, 1, 9}), "1404/01/09");
    EXPECT_EQ(ShamsiText({1403, 12, 30}), "1403/12/30");
    const struct {
        const char* server;
        const char* shown;
    } cases[] = {
        {"2026-03-01 08:00:00", "1404/12/10 08:00:00"},
        {"2025-03-20 23:59:59", "1403/12/30 23:59:59"},
        {"2026-01-01", "1404/10/11"},
        {"2026-03-01 14:05", "1404/12/10 14:05"},
        // Not a date of the server's form: shown as it came.
        {"", ""},
        {"2026-3-1 08:00", "2026-3-1 08:00"},
        {"2026/03/01", "2026/03/01"},
        {"2025-02-29 00:00:00", "2025-02-29 00:00:00"},
        {"20x6-03-01", "20x6-03-01"},
        {"-026-03-01", "-026-03-01"},
    };
    for (const auto& c : cases) EXPECT_EQ(WithShamsiDate(c.server), c.shown) << c.server;
}

struct TParseCase {
    const char* text;
    std::optional<TShamsiDate> date;
};

// A first date as a user types it: padded or not, in Persian digits too; anything that is not a
// day of the calendar is none.
TEST(ShamsiDate, ParsesOnlyDaysOfTheCalendar) {
    const TParseCase cases[] = {
        {"1403/07/01", TShamsiDate{1403, 7, 1}},
        {"1403/7/1", TShamsiDate{1403, 7, 1}},
        {"\xDB\xB1\xDB\xB4\xDB\xB0\xDB\xB3/\xDB\xB0\xDB\xB7/\xDB\xB0\xDB\xB1",
         TShamsiDate{1403, 7, 1}},
        {"\xD9\xA1\xD9\xA4\xD9\xA0\xD9\xA3/12/30", TShamsiDate{1403, 12, 30}},  // a leap year
        {"1404/12/30", std::nullopt},
        {"1404/12/29", TShamsiDate{1404, 12, 29}},
        {"1403/06/31", TShamsiDate{1403, 6, 31}},
        {"1403/07/31", std::nullopt},
        {"1403/13/01", std::nullopt},
        {"1403/00/10", std::nullopt},
        {"1403/01/00", std::nullopt},
        {"", std::nullopt},
        {"1403-07-01", std::nullopt},
        {"403/07/01", std::nullopt},
        {"1403/07/01'--", std::nullopt},
        {"1403/07/001", std::nullopt},
        {" 1403/07/01", std::nullopt},
    };
    for (const TParseCase& c : cases) EXPECT_EQ(ParseShamsiDate(c.text), c.date) << c.text;
}

}  // namespace
}  // namespace iot
