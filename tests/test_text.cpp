/*
 * Covers the text helpers: reading integers, trimming, converting between UTF-8, UTF-16 and code
 * page 1256, and filling numbered placeholders. The integer and UTF-8 tests run from tables, the
 * others state their cases directly. Strict functions answer nullopt or false for input they
 * cannot take, while the UTF conversions put U+FFFD in place of what is broken.
 */
#include "data/Cp1256.h"
#include "data/IntegerText.h"
#include "data/TextUtil.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace iot {
namespace {

// An empty value means that the text is refused, either for its form or because the number does
// not fit 32 bits.
struct TIntegerCase {
    const char* text;
    std::optional<std::int32_t> value;
};

void PrintTo(const TIntegerCase& c, std::ostream* out) { *out << testing::PrintToString(c.text); }

class ParseIntegerTest : public testing::TestWithParam<TIntegerCase> {};

TEST_P(ParseIntegerTest, ReadsWhatAUserTypes) {
    EXPECT_EQ(ParseInteger(GetParam().text), GetParam().value) << "text: " << GetParam().text;
}

// The three sets of digits may mix within one number: 1, U+06F2 and U+0663 give 123. Blanks may
// surround the number but not follow its sign. The lowest value is written as a subtraction
// because 2147483648 does not fit an int. DB BA comes directly after the Persian nine, DB B9, and
// so catches a digit range that is one too wide.
INSTANTIATE_TEST_SUITE_P(
    Table, ParseIntegerTest,
    testing::Values(TIntegerCase{"60", 60}, TIntegerCase{" 7 ", 7}, TIntegerCase{"\t45\r\n", 45},
                    TIntegerCase{"+75", 75}, TIntegerCase{"-5", -5}, TIntegerCase{"0", 0},
                    TIntegerCase{"-0", 0}, TIntegerCase{"007", 7},
                    TIntegerCase{"\u06F6\u06F0", 60},  // Persian digits
                    TIntegerCase{"\u0664\u0665", 45},  // Arabic-Indic digits
                    TIntegerCase{"-\u06F5", -5}, TIntegerCase{"1\u06F2\u0663", 123},
                    TIntegerCase{"2147483647", 2147483647},
                    TIntegerCase{"-2147483648", -2147483647 - 1},
                    TIntegerCase{"2147483648", std::nullopt},
                    TIntegerCase{"-2147483649", std::nullopt},
                    TIntegerCase{"99999999999999999999", std::nullopt},
                    TIntegerCase{"12a", std::nullopt}, TIntegerCase{"a12", std::nullopt},
                    TIntegerCase{"1 2", std::nullopt}, TIntegerCase{"- 5", std::nullopt},
                    TIntegerCase{"+-5", std::nullopt}, TIntegerCase{"", std::nullopt},
                    TIntegerCase{"   ", std::nullopt}, TIntegerCase{"-", std::nullopt},
                    TIntegerCase{"1.5", std::nullopt}, TIntegerCase{"0x10", std::nullopt},
                    TIntegerCase{"\u06F6", 6}, TIntegerCase{"\xDB", std::nullopt},
                    TIntegerCase{"\xDB\xBA", std::nullopt}));  // U+06FA is a letter

TEST(TrimTest, RemovesBlanksAndControlsButNoUtf8Bytes) {
    EXPECT_EQ(Trim(" \t\r\n use [x] \r\n\x01"), "use [x]");
    EXPECT_EQ(Trim("\r\n \t"), "");
    EXPECT_EQ(Trim(""), "");
    // Every byte of these sequences is above 0x7F: read as signed they would look like blanks.
    EXPECT_EQ(Trim(" \u0627\u00A0"), "\u0627\u00A0");
    // This is U+200F, the right-to-left mark: invisible, but text all the same, so it stays.
    EXPECT_EQ(Trim("\xE2\x80\x8F"), "\xE2\x80\x8F");
    EXPECT_TRUE(IsBlank(""));
    EXPECT_TRUE(IsBlank(" \t\r\n\x1F"));
    EXPECT_FALSE(IsBlank(" x "));
    EXPECT_FALSE(IsBlank("\u0627"));
    // Only ASCII letters change; the bytes of the last letter must come through untouched.
    EXPECT_EQ(UpperAscii("use [bioStar] \u06A9"), "USE [BIOSTAR] \u06A9");
}

struct TUtf8Case {
    const char* name;
    std::string bytes;
    bool valid;
    std::u16string utf16;  // what the conversion gives
};

void PrintTo(const TUtf8Case& c, std::ostream* out) { *out << c.name; }

class Utf8Test : public testing::TestWithParam<TUtf8Case> {};

TEST_P(Utf8Test, ValidatesStrictlyAndReplacesWhatIsBroken) {
    const TUtf8Case& c = GetParam();
    EXPECT_EQ(IsValidUtf8(c.bytes), c.valid);
    EXPECT_EQ(Utf8ToUtf16(c.bytes), c.utf16);
    // Broken input has no way back: its bytes became U+FFFD, which would turn into EF BF BD.
    if (c.valid) {
        EXPECT_EQ(Utf16ToUtf8(c.utf16), c.bytes);
    }
}

// A sequence of the right shape but a forbidden value gives one U+FFFD for all its bytes, as F4 90
// 80 80 does. A byte that cannot continue a sequence is not swallowed with it: E2 82 z keeps its
// z, and in C7 E1 the second byte starts a sequence of its own, so two marks result.
INSTANTIATE_TEST_SUITE_P(
    Table, Utf8Test,
    testing::Values(TUtf8Case{"Ascii", "Server=.", true, u"Server=."},
                    TUtf8Case{"Persian", "\u062A\u0646\u0638\u06CC\u0645", true,
                              u"\u062A\u0646\u0638\u06CC\u0645"},
                    TUtf8Case{"ThreeBytes", "\xE2\x82\xAC", true, u"\u20AC"},
                    TUtf8Case{"FourBytes", "\xF0\x9F\x98\x80", true, u"\U0001F600"},
                    TUtf8Case{"Largest", "\xF4\x8F\xBF\xBF", true, u"\U0010FFFF"},
                    TUtf8Case{"AboveLargest", "\xF4\x90\x80\x80", false, u"\uFFFD"},
                    TUtf8Case{"OverlongSlash", "\xC0\xAF", false, u"\uFFFD"},
                    TUtf8Case{"OverlongThree", "\xE0\x80\xAF", false, u"\uFFFD"},
                    TUtf8Case{"Surrogate", "\xED\xA0\x80", false, u"\uFFFD"},
                    TUtf8Case{"LoneContinuation", "a\x80z", false, u"a\uFFFDz"},
                    TUtf8Case{"Truncated", "\xE2\x82z", false, u"\uFFFDz"},
                    TUtf8Case{"TruncatedAtEnd", "ab\xD8", false, u"ab\uFFFD"},
                    TUtf8Case{"Cp1256Bytes", "\xC7\xE1", false, u"\uFFFD\uFFFD"},
                    TUtf8Case{"Empty", "", true, u""}),
    [](const testing::TestParamInfo<TUtf8Case>& info) { return info.param.name; });

TEST(Utf16Test, LoneSurrogatesBecomeReplacementCharacters) {
    EXPECT_EQ(Utf16ToUtf8(std::u16string(u"a") + char16_t(0xD800) + u"b"),
              "a\uFFFD"
              "b");
    EXPECT_EQ(Utf16ToUtf8(std::u16string(1, char16_t(0xDC00))), "\uFFFD");
    // A leading surrogate at the very end of the text, where there is no next unit to look at.
    EXPECT_EQ(Utf16ToUtf8(std::u16string(1, char16_t(0xD83D))), "\uFFFD");
}

TEST(Cp1256Test, EveryByteRoundTripsThroughUtf8) {
    std::string all;
    // Starts at 1, so the zero byte is not covered.
    for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
    const std::string utf8 = Cp1256ToUtf8(all);
    EXPECT_TRUE(IsValidUtf8(utf8));
    // Getting the same bytes back also proves that no two of them share a character.
    EXPECT_EQ(Utf8ToCp1256(utf8), all);
    // A few fixed points of the table: alef, lam, the Persian letters and the Arabic yeh.
    EXPECT_EQ(Cp1256ToUtf8("\xC7\xE1\x81\x8D\x8E\x90\x98\xED\xA1"),
              "\u0627\u0644\u067E\u0686\u0698\u06AF\u06A9\u064A\u060C");
    EXPECT_EQ(Cp1256ToUtf8("\x80\x9D\x9E\xFD\xFE"), "\u20AC\u200C\u200D\u200E\u200F");
}

// A named argument goes in once, as it is: what it holds is not read as a placeholder.
TEST(WithArgumentsTest, FillsNumberedPlaceholdersOnce) {
    EXPECT_EQ(WithArguments("%2 \u0627\u0632 %1", {"4000", "12000"}), "12000 \u0627\u0632 4000");
    // The result equals the template because the inserted "%1" is not looked at again.
    EXPECT_EQ(WithArguments("%1%1", {"%1"}), "%1%1");
    // A number without an argument and a percent sign without a number stay as they are.
    EXPECT_EQ(WithArguments("%1 %3 %", {"a", "b"}), "a %3 %");
    EXPECT_EQ(WithArguments("100%", {}), "100%");
}

TEST(Cp1256Test, CharactersOutsideTheCodePageHaveNoBytes) {
    EXPECT_EQ(Utf8ToCp1256("\u06CC"),
              std::nullopt);  // Persian yeh: the code page has the Arabic one
    EXPECT_EQ(Utf8ToCp1256("\u06F6\u06F0"), std::nullopt);
    EXPECT_EQ(Utf8ToCp1256("\U0001F600"), std::nullopt);
    // C7 is a letter in the code page, but the input is taken as UTF-8, where it is a cut-off
    // sequence.
    EXPECT_EQ(Utf8ToCp1256("\xC7"), std::nullopt);  // not UTF-8 at all
    // Empty text converts to empty text, which is not the same as nullopt.
    EXPECT_EQ(Utf8ToCp1256(""), "");
}

}  // namespace
}  // namespace iot
