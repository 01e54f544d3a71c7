/*
 * Checks that ComposeScript turns a sqlcmd script into plain text: :setvar lines drop out, $(Name)
 * takes the variable's value, and an :r line gives way to the part it names. Parts come from a map
 * through the Part callback, so no file is read. The table compares whole results, and the last
 * test expects TCompositionError.
 */
#include "links/ScriptComposer.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace iot {
namespace {

// Rule.sql builds its inner part's name from a variable: with Device set to TooSun it reaches
// TooSunPunches.sql. Loop.sql includes itself.
const std::map<std::string, std::string, std::less<>> kParts = {
    {"Rule.sql", "CREATE TRIGGER [$(Trigger)]\n:r $(Device)Punches.sql\nEND"},
    {"TooSunPunches.sql", "  FROM $(Table)\r\n"},
    {"Loop.sql", ":r Loop.sql\n"},
};

// The view returned stays valid because it points into the constant map above.
std::optional<std::string_view> Part(std::string_view file) {
    const auto part = kParts.find(file);
    if (part == kParts.end()) return std::nullopt;
    return part->second;
}

struct TComposed {
    const char* name;
    const char* script;
    const char* text;
};

class Composes : public testing::TestWithParam<TComposed> {};

TEST_P(Composes, AsSqlcmdReadsIt) {
    EXPECT_EQ(ComposeScript(GetParam().script, Part), GetParam().text);
}

// Parts keep their own line ends, but a last line without one gets "\n": Rule.sql stops at END,
// yet GO starts a new line.
INSTANTIATE_TEST_SUITE_P(
    Scripts, Composes,
    testing::Values(TComposed{"NothingToDo", "SELECT 1\r\nGO\r\n", "SELECT 1\r\nGO\r\n"},
                    TComposed{"QuotedValueWithBlanks",
                              ":setvar Test \"(Disable IS NULL OR Disable = 0)\"\nWHERE $(Test)",
                              "WHERE (Disable IS NULL OR Disable = 0)\n"},
                    TComposed{"ValueSetAgainHoldsFromThere",
                              ":setvar A 1\n$(A)\n:setvar A 2\n$(A)$(A)\n", "1\n22\n"},
                    TComposed{"ValueTakesTheVariablesBeforeIt",
                              ":setvar A x\n:setvar B \"$(A) + $(A)\"\n$(B)\n", "x + x\n"},
                    TComposed{
                        "PartsNestAndTakeTheVariables",
                        "GO\n:setvar Trigger Clock_Insert\n:setvar Device TooSun\n:setvar Table "
                        "inserted\n:r Rule.sql\nGO\n",
                        "GO\nCREATE TRIGGER [Clock_Insert]\n  FROM inserted\r\nEND\nGO\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ComposeScript, RefusesWhatItCannotCompose) {
    EXPECT_THROW(ComposeScript("SELECT $(Missing)\n", Part), TCompositionError);
    EXPECT_THROW(ComposeScript("SELECT $(Open\n", Part), TCompositionError);
    EXPECT_THROW(ComposeScript(":r Nowhere.sql\n", Part), TCompositionError);
    EXPECT_THROW(ComposeScript(":r Loop.sql\n", Part), TCompositionError);
    EXPECT_THROW(ComposeScript(":setvar Alone\n", Part), TCompositionError);
}

}  // namespace
}  // namespace iot
