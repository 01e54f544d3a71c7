#pragma once

#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace iot {

struct TGregorianDate {
    int year;
    int month;
    int day;
};

// A date of the Solar Hijri calendar that Iran keeps and the attendance products write.
struct TShamsiDate {
    int year;
    int month;
    int day;
    auto operator<=>(const TShamsiDate&) const = default;
};

// The Shamsi date of a valid Gregorian one, in the years 623 to 3797 (empty outside them). Its
// years begin at Nowruz as the astronomical calendar places it: the leap years follow the
// 33-year cycles with the known breaks between them, so 1403 is a leap year and 1404 is not.
std::optional<TShamsiDate> ToShamsi(TGregorianDate date);

// "yyyy/mm/dd", as the products write their dates, in ASCII digits.
std::string ShamsiText(TShamsiDate date);

// A date the user wrote as "yyyy/mm/dd" (month and day of one or two digits, in ASCII, Persian or
// Arabic-Indic digits), when it is a day of the Shamsi calendar; none otherwise.
std::optional<TShamsiDate> ParseShamsiDate(std::string_view text);

// A date as the server writes it ("yyyy-mm-dd", a time after it or not) with the date in Shamsi
// and the rest as it was; a text that begins with no such date stays as it is.
std::string WithShamsiDate(std::string_view serverText);

}  // namespace iot
