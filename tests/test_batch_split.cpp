/*
 * Checks SplitScriptBatches in two ways: a table of scripts with the exact batches expected, and
 * random texts judged by BatchesMismatch, whose empty answer means that the split holds. The table
 * pins down trimming and what counts as a separator; the random run looks for lost text and empty
 * batches.
 */
#include "data/BatchRunner.h"

#include "tests/support/BatchSplitCheck.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace iot {
namespace {

using TBatches = std::vector<std::string>;

struct TSplitCase {
    // Also becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    std::string text;
    TBatches batches;
};

// gtest finds this by argument-dependent lookup and prints the short name instead of the object's
// bytes.
void PrintTo(const TSplitCase& c, std::ostream* out) { *out << c.name; }

class SplitScriptBatchesTest : public testing::TestWithParam<TSplitCase> {};

TEST_P(SplitScriptBatchesTest, CutsAtLineFeedFollowedByGo) {
    EXPECT_EQ(SplitScriptBatches(GetParam().text), GetParam().batches);
}

// Ends in CR LF because a later batch with a separator after it keeps its line end; the table uses
// the same string in the script and among the expected batches.
const std::string kDrop =
    "IF EXISTS (SELECT name FROM dbo.sysobjects WHERE name = 'Clock_Insert')\r\n"
    "  DROP TRIGGER Clock_Insert\r\n";
const std::string kCreate =
    "CREATE TRIGGER Clock_Insert ON TB_EVENT_LOG FOR INSERT AS\r\nSET NOCOUNT ON\r\n";

// The last batch is trimmed when no separator follows it: "SELECT 2\r\n" at the end of a script
// gives "SELECT 2", but before "Go" it keeps its CR LF.
INSTANTIATE_TEST_SUITE_P(
    Table, SplitScriptBatchesTest,
    testing::Values(
        // The first batch is trimmed; one cut from a remainder keeps its CR LF.
        TSplitCase{
            "FourLines", "SELECT 1\r\nGO\r\nSELECT 2\r\nGo\r\n", {"SELECT 1", "SELECT 2\r\n"}},
        TSplitCase{"LowerCaseGo", "SELECT 1\r\ngo\r\nSELECT 2\r\n", {"SELECT 1", "SELECT 2"}},
        TSplitCase{"GoAfterBlanksIsText",
                   "SELECT 1\r\n  GO\r\nSELECT 2\r\n",
                   {"SELECT 1\r\n  GO\r\nSELECT 2"}},
        TSplitCase{"LettersAfterGoBeginTheNextBatch",
                   "SELECT 1\r\nGOx\r\nSELECT 2\r\n",
                   {"SELECT 1", "x\r\nSELECT 2"}},
        TSplitCase{"NoSeparator", " \r\n\tSELECT 1\r\nSELECT 2 \r\n\r\n", {"SELECT 1\r\nSELECT 2"}},
        TSplitCase{"RemovalScript",
                   "use [BioStar] \r\n\r\nDelete From TB_USER\r\nGO\r\n",
                   {"use [BioStar] \r\n\r\nDelete From TB_USER"}},
        TSplitCase{"SetupScript",
                   "use [BioStar] \r\nGO\r\n" + kDrop + "GO\r\n" + kCreate + "GO\r\n",
                   {"use [BioStar]", kDrop, kCreate}},
        TSplitCase{"BareLineFeeds", "a\nGO\nb\nGO\nc", {"a", "b\n", "c"}},
        TSplitCase{"SeparatorAtTheVeryEnd", "a\r\ngO", {"a"}},
        // A second "GO" right after a separator has no line feed before it once trimmed.
        TSplitCase{"DoubleSeparator", "a\r\nGO\r\nGO\r\nb\r\n", {"a", "GO\r\nb"}},
        // A text that starts with a separator has an empty first batch: nothing runs.
        TSplitCase{"LeadingSeparator", "\nGO\r\nSELECT 1\r\n", {}}, TSplitCase{"Empty", "", {}},
        TSplitCase{"Blank", " \r\n\t \r\n", {}},
        TSplitCase{"OnlySeparators", "\r\nGO\r\nGO\r\n", {}}),
    [](const testing::TestParamInfo<TSplitCase>& info) { return info.param.name; });

TEST(SplitScriptBatchesPropertyTest, RandomTextsLoseNothingAndSendNoEmptyBatch) {
    constexpr int kTexts = 200000;
    // Mostly the letters of GO, line ends and blanks, so that separators turn up often even in
    // texts of 0 to 48 characters.
    constexpr std::string_view kAlphabet = "GOgo\r\n \tx;";
    // The fixed seed repeats the same texts with the same standard library, and a failure prints
    // the text that broke.
    std::mt19937 random(20240917);
    std::uniform_int_distribution<std::size_t> length(0, 48);
    std::uniform_int_distribution<std::size_t> letter(0, kAlphabet.size() - 1);
    for (int n = 0; n < kTexts; ++n) {
        std::string text(length(random), ' ');
        for (char& c : text) c = kAlphabet[letter(random)];
        ASSERT_EQ(test::BatchesMismatch(text, SplitScriptBatches(text)), "")
            << testing::PrintToString(text);
    }
}

}  // namespace
}  // namespace iot
