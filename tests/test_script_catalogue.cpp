/*
 * Checks the script templates as plain text, without running them, and the table that picks a link
 * script. AllScripts supplies each script id as a parameter, so every TEST_P body runs once per
 * script, on templates built once and shared through the fixture. The last test stands apart and
 * asks LinkScriptFor for each target and kind.
 */
#include "links/ScriptCatalogue.h"

#include "data/TextUtil.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace iot {
namespace {

std::vector<TScriptId> AllScripts() {
    std::vector<TScriptId> ids;
    // The cast relies on the enumerators running from 0 to kScriptCount - 1 without gaps.
    for (std::size_t i = 0; i < kScriptCount; ++i) ids.push_back(static_cast<TScriptId>(i));
    return ids;
}

// Splits text whose lines each end in CR LF, dropping the ends: "1=1\r\nGO\r\n" gives "1=1" and
// "GO", with no empty line after the last.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find("\r\n", start);
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

class ScriptTemplateTest : public testing::TestWithParam<TScriptId> {
protected:
    static const TScriptTemplates& Templates() {
        static const TScriptTemplates templates;
        return templates;
    }
    const std::string& Text() const { return Templates().Template(GetParam()); }
};

TEST_P(ScriptTemplateTest, EveryLineEndsInCrLfAndTheFirstIsTheSelectorPlaceholder) {
    const std::string& text = Text();
    // The queries of the window take their names where their text says.
    if (FactsOf(GetParam()).role != TScriptRole::kQuery) {
        ASSERT_TRUE(text.starts_with("1=1\r\n"));
    }
    ASSERT_TRUE(text.ends_with("\r\n"));
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            // Together with the CR check below, this proves that the two characters occur only as
            // pairs; the index tests keep both lookups inside the text.
            ASSERT_TRUE(i > 0 && text[i - 1] == '\r') << "bare LF at " << i;
        }
        if (text[i] == '\r') {
            ASSERT_TRUE(i + 1 < text.size() && text[i + 1] == '\n') << "bare CR at " << i;
        }
    }
    EXPECT_TRUE(IsValidUtf8(text));
}

// The batch runner cuts at any line that begins with "go": only a separator may.
TEST_P(ScriptTemplateTest, OnlySeparatorLinesBeginWithGo) {
    for (const std::string& line : Lines(Text())) {
        // Upper-casing catches any spelling, so "go", "GOTO x" and "GO " all fail, while an
        // indented "GO" is not looked at.
        if (UpperAscii(line.substr(0, 2)) == "GO") {
            EXPECT_EQ(line, "GO");
        }
    }
}

// The first "2=2" is what the set-up command replaces: it must be the gate's condition.
TEST_P(ScriptTemplateTest, TheFirstIntervalPlaceholderIsTheGate) {
    const std::string& text = Text();
    const std::size_t first = text.find("2=2");
    // A script that takes no interval must not hold "2=2" anywhere.
    if (!TakesIntervalCondition(GetParam())) {
        EXPECT_EQ(first, std::string::npos);
        return;
    }
    ASSERT_NE(first, std::string::npos);
    // If no LF comes before the placeholder, rfind gives npos and adding 1 wraps to 0, the start
    // of the text.
    const std::size_t lineStart = text.rfind('\n', first) + 1;
    EXPECT_EQ(Trim(text.substr(lineStart, text.find("\r\n", first) - lineStart)), "IF 2=2");
}

// What the server gets is whole: no include or variable of the script files is left, and nothing
// that SQL Server 2005, still found at sites, would refuse.
TEST_P(ScriptTemplateTest, IsComposedWholeForEveryServerSince2005) {
    const std::string& text = Text();
    EXPECT_EQ(text.find("$("), std::string::npos);
    for (const std::string& line : Lines(text)) EXPECT_FALSE(line.starts_with(":")) << line;
    const std::string upper = UpperAscii(text);
    // The bracket or space at the end of some entries narrows the search: a column named Format
    // passes, a call to FORMAT( does not.
    for (const char* later : {"TRY_CONVERT", "TRY_CAST", "THROW", "IIF(", "CONCAT(", "FORMAT(",
                              "SEQUENCE", "OFFSET ", "STRING_AGG", "DATEFROMPARTS"}) {
        EXPECT_EQ(upper.find(later), std::string::npos) << later;
    }
}

INSTANTIATE_TEST_SUITE_P(Catalogue, ScriptTemplateTest, testing::ValuesIn(AllScripts()),
                         [](const auto& info) { return std::string(ScriptName(info.param)); });

TEST(ChoiceTable, MapsEveryTargetAndKindPair) {
    using enum TScriptId;
    // Rows are targets and columns are kinds; nullopt marks a pair that has no script.
    const std::optional<TScriptId> expected[3][4] = {
        {qrBioStarToMeldane, qrToosunToMeldane, qrClockToTorvisk, qrElmosanatToMeldane},
        {qrBioStarToQuilbet, qrToosunToQuilbet, std::nullopt, qrElmoSanatToQuilbet},
        {std::nullopt, qrToosunToQuilbetBoofe, std::nullopt, std::nullopt},
    };
    for (int target = 0; target < 3; ++target)
        for (int kind = 0; kind < 4; ++kind)
            EXPECT_EQ(LinkScriptFor(target, kind), expected[target][kind])
                << "target " << target << " kind " << kind;
    EXPECT_EQ(LinkScriptFor(-1, 0), std::nullopt);
    // Kind 4 is one past the last column; in a flat 3 by 4 table it would land on target 1, kind
    // 0.
    EXPECT_EQ(LinkScriptFor(0, 4), std::nullopt);
    EXPECT_EQ(LinkScriptFor(3, 1), std::nullopt);
}

}  // namespace
}  // namespace iot
