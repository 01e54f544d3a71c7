// What an installed link is, told from its trigger text alone: this program's text, an earlier
// version's, or neither; and the interval its gate holds.
#include "links/LinkIdentity.h"

#include "data/TextUtil.h"
#include "links/LinkFingerprint.h"
#include "links/LinkInterval.h"
#include "links/LinkMarker.h"
#include "links/OlderLinkTexts.h"
#include "tests/support/LinkScripts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace iot {
namespace {

const TScriptTemplates& Templates() {
    static const TScriptTemplates templates;
    return templates;
}

std::vector<TScriptId> LinkScripts() {
    std::vector<TScriptId> links;
    for (std::size_t i = 0; i < kScriptCount; ++i) {
        if (kScriptFacts[i].role == TScriptRole::kLink) links.push_back(static_cast<TScriptId>(i));
    }
    return links;
}

// The trigger of a link script: its name and its table, as its text creates them.
struct TTriggerName {
    std::string trigger;
    std::string table;
};

TTriggerName TriggerNameOf(const std::string& text) {
    const std::size_t name = text.find("[dbo].[") + 7;
    const std::size_t table = text.find("[dbo].[", name) + 7;
    return {text.substr(name, text.find(']', name) - name),
            text.substr(table, text.find(']', table) - table)};
}

std::string InstalledText(TScriptId id, const std::string& database, std::int32_t interval) {
    return test::TriggerText(id, database, interval, Templates());
}

TLinkIdentity Identify(const std::string& text) {
    const TTriggerName name = TriggerNameOf(text);
    return IdentifyLink(name.trigger, name.table, text, Templates());
}

std::string WithLfLines(std::string text) {
    std::erase(text, '\r');
    return text;
}

class LinkTextTest : public testing::TestWithParam<TScriptId> {
protected:
    bool Gated() const { return TakesIntervalCondition(GetParam()); }
    std::optional<std::int32_t> Interval(std::int32_t seconds) const {
        return Gated() ? std::optional(seconds) : std::nullopt;
    }
};

// The marker line says which script, which version and which fingerprint: the one the program
// computes of the text.
TEST_P(LinkTextTest, CarriesOneMarkerLineWithItsScriptVersionAndFingerprint) {
    const std::string text = TriggerTextOf(Templates().Template(GetParam()));
    const std::string marker =
        std::string(kLinkMarkerStart) + " " + std::string(ScriptName(GetParam())) + ", version " +
        IOT_VERSION + ", fingerprint " + FingerprintText(ReadLinkText(text).fingerprint) + "\r\n";
    const std::size_t at = text.find(kLinkMarkerStart);
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(text.substr(at, marker.size()), marker);
    EXPECT_EQ(text.find(kLinkMarkerStart, at + 1), std::string::npos);
    EXPECT_TRUE(text.starts_with("CREATE TRIGGER"));
    EXPECT_LT(at, text.find("\r\nBEGIN\r\n") + 16) << "the marker stands at the body's start";
}

// Whatever database and interval it was set up with, however its lines end, and whichever
// marker it carries, the text this program installs is current, with its interval.
TEST_P(LinkTextTest, TheTextTheSetUpInstallsIsCurrentWithItsInterval) {
    for (const std::int32_t seconds : {0, 60, 75, 86400}) {
        for (const char* database : {"BioStar", "Od]d' 1=1 2=2"}) {
            const std::string text = InstalledText(GetParam(), database, seconds);
            SCOPED_TRACE(std::string(database) + ", " + std::to_string(seconds));
            for (const std::string& shown :
                 {text, WithLfLines(text), "\r\n" + text + "\r\n\r\n", [&] {
                      std::string other = text;
                      const std::size_t version = other.find(", version ") + 10;
                      other.replace(version, other.find(',', version) - version, "8.7");
                      other.replace(other.find("fingerprint ") + 12, 16, "0000000000000000");
                      return other;
                  }()}) {
                const TLinkIdentity identity = Identify(shown);
                EXPECT_EQ(identity.text, TLinkText::kCurrent);
                EXPECT_EQ(identity.script, GetParam());
                EXPECT_EQ(identity.interval, Interval(seconds));
            }
        }
    }
}

// A text the program did not write is unknown whatever its marker says, its interval still read
// from its gate.
TEST_P(LinkTextTest, AnyOtherTextIsUnknown) {
    const std::string text = InstalledText(GetParam(), "BioStar", 120);
    struct TChange {
        const char* what;
        std::string text;
    };
    std::string edited = text;
    edited.replace(edited.find("100100"), 6, "100101");
    const TTriggerName name = TriggerNameOf(text);
    std::vector<TChange> changes = {{"a value changed by hand", edited},
                                    {"no marker and a line more", text + "-- checked\r\n"}};
    if (Gated()) {
        std::string gates = text;
        gates.replace(gates.find("SET @Interval = 120"), 19, "SET @Interval = 60");
        changes.push_back({"a gate and a statement that differ", gates});
    }
    for (const TChange& change : changes) {
        SCOPED_TRACE(change.what);
        const TLinkIdentity identity = Identify(change.text);
        EXPECT_EQ(identity.text, TLinkText::kUnknown);
        EXPECT_EQ(identity.script, std::nullopt);
        EXPECT_EQ(identity.interval, Interval(120));
    }
    // The right text, taken for a trigger of another name or on another table.
    EXPECT_EQ(IdentifyLink(name.trigger, "Other", text, Templates()).text, TLinkText::kUnknown);
    EXPECT_EQ(IdentifyLink("Other", name.table, text, Templates()).text, TLinkText::kUnknown);
    EXPECT_EQ(
        IdentifyLink(UpperAscii(name.trigger), UpperAscii(name.table), text, Templates()).text,
        TLinkText::kCurrent);
}

// The texts of the links before each insert read the attendance table once: each is older, with
// the interval it was set up with, and its fingerprint is the one the table of older texts keeps.
TEST_P(LinkTextTest, TheTextOfTheEarlierLinksIsOlderWithItsInterval) {
    for (const std::int32_t seconds : {0, 60, 3600}) {
        const std::string text =
            TriggerTextOf(test::ReferenceLinkScript(GetParam(), "Orlest", seconds));
        ASSERT_FALSE(text.empty());
        for (const std::string& shown : {text, WithLfLines(text)}) {
            const TLinkIdentity identity = Identify(shown);
            EXPECT_EQ(identity.text, TLinkText::kOlder) << seconds;
            EXPECT_EQ(identity.script, GetParam());
            EXPECT_EQ(identity.interval, Interval(seconds));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryLink, LinkTextTest, testing::ValuesIn(LinkScripts()),
                         [](const auto& info) { return std::string(ScriptName(info.param)); });

// The table of older texts holds what the texts kept in tests/reference compute to, one entry
// for each of every generation, and nothing else.
TEST(OlderLinkTexts, AreTheFingerprintsOfTheReferenceTexts) {
    std::vector<std::string> computed;
    for (const std::string_view generation : test::kOlderLinkGenerations) {
        for (const TScriptId id : LinkScripts()) {
            const std::string text =
                TriggerTextOf(test::ReferenceLinkScript(id, "BioStar", 60, generation));
            computed.push_back("{TScriptId::" + std::string(ScriptName(id)) + ", 0x" +
                               FingerprintText(ReadLinkText(text).fingerprint) + "ull},");
        }
    }
    std::vector<std::string> kept;
    for (const TOlderLinkText& older : kOlderLinkTexts) {
        kept.push_back("{TScriptId::" + std::string(ScriptName(older.script)) + ", 0x" +
                       FingerprintText(older.fingerprint) + "ull},");
    }
    EXPECT_EQ(kept, computed);
}

// The gate and the statement of many punches read back the seconds written into them.
TEST(LinkInterval, IsTakenOutAsItWasFilledIn) {
    for (const std::int32_t seconds : {0, 59, 60, 2147483647, -5}) {
        std::string sql = "IF 2=2\r\nBEGIN\r\n    SET @Interval = NULL\r\nEND\r\n";
        FillInterval(sql, seconds);
        const TIntervalsTakenOut taken = TakeIntervalsOut(sql);
        EXPECT_EQ(taken.text, "IF 2=2\r\nBEGIN\r\n    SET @Interval = NULL\r\nEND\r\n") << sql;
        EXPECT_EQ(taken.gate, std::vector<std::int32_t>{seconds});
        EXPECT_EQ(taken.statement, std::vector<std::int32_t>{seconds});
    }
    const TIntervalsTakenOut none = TakeIntervalsOut("SET @Interval = NULL IF 2=2 >= 60)");
    EXPECT_TRUE(none.gate.empty());
    EXPECT_TRUE(none.statement.empty());
}

}  // namespace
}  // namespace iot
