/*
 * Pins how ReplaceInQuerySql puts a text in place of a placeholder in a script, editing the string
 * it is given. Each row of the table is one call with the text expected after it. Where nothing
 * can be replaced, the script has to come out unchanged.
 */
#include "data/SysUtil.h"

#include <gtest/gtest.h>

#include <string>

namespace iot {
namespace {

struct TReplaceCase {
    const char* name;
    std::string sql;
    std::string placeholder;
    std::string replacement;
    std::string expected;
};

void PrintTo(const TReplaceCase& c, std::ostream* out) { *out << c.name; }

class ReplaceInQuerySqlTest : public testing::TestWithParam<TReplaceCase> {};

TEST_P(ReplaceInQuerySqlTest, ReplacesTheFirstOccurrenceOnly) {
    const TReplaceCase& c = GetParam();
    std::string sql = c.sql;
    ReplaceInQuerySql(sql, c.placeholder, c.replacement);
    EXPECT_EQ(sql, c.expected);
}

const std::string kTrigger = "1=1\r\nIF 2=2\r\nBEGIN\r\n  SELECT 1\r\nEND\r\n";
// Ends at GO without a line break; the one after 1=1 in the script follows it.
const std::string kSelector = "use [BioStar] \r\nGO";

// A blank or empty replacement leaves the placeholder standing rather than removing it. XY is
// found at xy, the first hit, and the later XY stays. The Persian row needs upper-casing to keep
// each position, or the cut would fall in the wrong place.
INSTANTIATE_TEST_SUITE_P(
    Table, ReplaceInQuerySqlTest,
    testing::Values(
        TReplaceCase{"Selector", kTrigger, "1=1", kSelector,
                     kSelector + "\r\nIF 2=2\r\nBEGIN\r\n  SELECT 1\r\nEND\r\n"},
        TReplaceCase{"Interval", kTrigger, "2=2", "DateDiff(s, @a, @b) >= 60",
                     "1=1\r\nIF DateDiff(s, @a, @b) >= 60\r\nBEGIN\r\n  SELECT 1\r\nEND\r\n"},
        TReplaceCase{"Absent", "1=1\r\nSELECT 1\r\n", "2=2", "x", "1=1\r\nSELECT 1\r\n"},
        TReplaceCase{"EmptyReplacement", kTrigger, "2=2", "", kTrigger},
        TReplaceCase{"BlankReplacement", kTrigger, "2=2", " \r\n\t", kTrigger},
        TReplaceCase{"EmptyPlaceholder", kTrigger, "", "x", kTrigger},
        TReplaceCase{"BlankPlaceholder", "a   b", "   ", "x", "a   b"},
        TReplaceCase{"FirstOccurrenceOnly", "1=1 or 1=1", "1=1", "0=0", "0=0 or 1=1"},
        TReplaceCase{"ReplacementLongerAndShorter", "[1=1]", "1=1", "a", "[a]"},
        // The text is searched upper-cased, the placeholder as given.
        TReplaceCase{"TextCaseIgnored", "select xy, XY", "XY", "1", "select 1, XY"},
        TReplaceCase{"LowerCasePlaceholderNeverMatches", "select xyz", "xyz", "1", "select xyz"},
        TReplaceCase{"PersianAroundKeepsPositions", "\u0627\u0644 1=1 \u06A9", "1=1", "use [x]",
                     "\u0627\u0644 use [x] \u06A9"}),
    [](const testing::TestParamInfo<TReplaceCase>& info) { return info.param.name; });

}  // namespace
}  // namespace iot
