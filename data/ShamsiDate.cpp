#include "data/ShamsiDate.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace iot {

namespace {

constexpr int kFirstYear = 623;
constexpr int kLastYear = 3797;
// The Shamsi years at which the pattern of leap years within 33-year cycles changes.
constexpr std::array kCycleBreaks{-61,  9,    38,   199,  426,  686,  756,  818,  1111, 1181,
                                  1210, 1635, 2060, 2097, 2192, 2262, 2324, 2394, 2456, 3178};

bool IsGregorianLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int DaysInGregorianMonth(int year, int month) {
    constexpr std::array kDays{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsGregorianLeapYear(year) ? 29 : kDays[month - 1];
}

// Days since 1970-01-01 of a Gregorian date of a positive year, counted in 400-year eras from
// 1 March of year 0, so that a leap day is the last day of its year.
int DayNumber(TGregorianDate date) {
    const int year = date.year - (date.month <= 2);
    const int era = year / 400;
    const int yearOfEra = year - era * 400;
    const int dayOfYear = (153 * (date.month + (date.month > 2 ? -3 : 9)) + 2) / 5 + date.day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

// The day number of 1 Farvardin of a Shamsi year: the March day on which Nowruz falls moves with
// the Shamsi leap days counted since the first break, against the Gregorian ones.
int NowruzDayNumber(int shamsiYear) {
    int shamsiLeapDays = -14;
    int cycleStart = kCycleBreaks.front();
    for (std::size_t i = 1; i < kCycleBreaks.size() && shamsiYear >= kCycleBreaks[i]; ++i) {
        const int span = kCycleBreaks[i] - cycleStart;
        shamsiLeapDays += span / 33 * 8 + span % 33 / 4;
        cycleStart = kCycleBreaks[i];
    }
    const int intoCycle = shamsiYear - cycleStart;
    shamsiLeapDays += intoCycle / 33 * 8 + (intoCycle % 33 + 3) / 4;
    // A stretch of 33n+4 years between breaks ends in a leap year of its own.
    const auto next = std::find_if(kCycleBreaks.begin(), kCycleBreaks.end(),
                                   [shamsiYear](int b) { return b > shamsiYear; });
    const int span = *next - cycleStart;
    if (span % 33 == 4 && span - intoCycle == 4) ++shamsiLeapDays;

    const int gregorianYear = shamsiYear + 621;
    const int gregorianLeapDays = gregorianYear / 4 - (gregorianYear / 100 + 1) * 3 / 4 - 150;
    return DayNumber({gregorianYear, 3, 20 + shamsiLeapDays - gregorianLeapDays});
}

bool IsValid(TGregorianDate date) {
    return date.year >= kFirstYear && date.year <= kLastYear && date.month >= 1 &&
           date.month <= 12 && date.day >= 1 &&
           date.day <= DaysInGregorianMonth(date.year, date.month);
}

std::optional<int> Digits(std::string_view text) {
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

int DaysInShamsiMonth(int year, int month) {
    if (month <= 6) return 31;
    if (month <= 11) return 30;
    return NowruzDayNumber(year + 1) - NowruzDayNumber(year) == 366 ? 30 : 29;
}

// The text with every Persian or Arabic-Indic digit (two UTF-8 bytes) made an ASCII one.
std::string WithAsciiDigits(std::string_view text) {
    std::string ascii;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char lead = text[i];
        const unsigned char next = i + 1 < text.size() ? text[i + 1] : 0;
        const bool persian = lead == 0xDB && next >= 0xB0 && next <= 0xB9;  // U+06F0..U+06F9
        const bool arabic = lead == 0xD9 && next >= 0xA0 && next <= 0xA9;   // U+0660..U+0669
        if (persian || arabic) {
            ascii += static_cast<char>('0' + (next & 0x0F));
            ++i;
        } else {
            ascii += text[i];
        }
    }
    return ascii;
}

}  // namespace

std::optional<TShamsiDate> ParseShamsiDate(std::string_view text) {
    // A year of four digits, as the products write it, within the cycles the calendar knows.
    constexpr int kFirstShamsiYear = 1000;
    constexpr int kLastShamsiYear = kCycleBreaks.back() - 2;
    const std::string ascii = WithAsciiDigits(text);
    const std::size_t first = ascii.find('/');
    const std::size_t second = ascii.find('/', first + 1);
    if (first != 4 || second == std::string::npos) return std::nullopt;
    const std::string_view all(ascii);
    const std::string_view monthText = all.substr(first + 1, second - first - 1);
    const std::string_view dayText = all.substr(second + 1);
    if (monthText.empty() || monthText.size() > 2 || dayText.empty() || dayText.size() > 2)
        return std::nullopt;
    const auto year = Digits(all.substr(0, first));
    const auto month = Digits(monthText);
    const auto day = Digits(dayText);
    if (!year || !month || !day || *year < kFirstShamsiYear || *year > kLastShamsiYear ||
        *month < 1 || *month > 12 || *day < 1 || *day > DaysInShamsiMonth(*year, *month))
        return std::nullopt;
    return TShamsiDate{*year, *month, *day};
}

std::optional<TShamsiDate> ToShamsi(TGregorianDate date) {
    if (!IsValid(date)) return std::nullopt;
    const int day = DayNumber(date);
    int year = date.year - 621;
    if (day < NowruzDayNumber(year)) --year;
    // Six months of 31 days, five of 30, and Esfand of 29 or, in a leap year, 30.
    const int intoYear = day - NowruzDayNumber(year);
    if (intoYear < 186) return TShamsiDate{year, intoYear / 31 + 1, intoYear % 31 + 1};
    return TShamsiDate{year, (intoYear - 186) / 30 + 7, (intoYear - 186) % 30 + 1};
}

std::string ShamsiText(TShamsiDate date) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d/%02d/%02d", date.year, date.month, date.day);
    return text;
}

std::string WithShamsiDate(std::string_view serverText) {
    constexpr std::size_t kDateLength = 10;  // yyyy-mm-dd
    const std::string_view date = serverText.substr(0, kDateLength);
    if (date.size() < kDateLength || date[4] != '-' || date[7] != '-')
        return std::string(serverText);
    const auto year = Digits(date.substr(0, 4));
    const auto month = Digits(date.substr(5, 2));
    const auto day = Digits(date.substr(8, 2));
    if (!year || !month || !day) return std::string(serverText);
    const std::optional<TShamsiDate> shamsi = ToShamsi({*year, *month, *day});
    if (!shamsi) return std::string(serverText);
    return ShamsiText(*shamsi) + std::string(serverText.substr(kDateLength));
}

}  // namespace iot
