// How a test punch reads what the link wrote from the server's answer.
#include "links/TryCard.h"

#include "links/InstalledLinks.h"
#include "tests/support/ConnectedTest.h"
#include "tests/support/TdsTestServer.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace iot {
namespace {

using TRows = std::vector<std::vector<std::optional<std::string>>>;

// In the punch's batch only.
constexpr char kPunch[] = "BEGIN TRANSACTION";

const TScriptTemplates& Templates() {
    static const TScriptTemplates templates;
    return templates;
}

// The punch may fire other triggers of the site's own on the device table (or on the product's
// table, through the link); whatever they answer comes before the punch's own answer.
struct TSiteTrigger {
    const char* name;
    std::vector<std::string> columns;  // none: no trigger answers
    TRows rows;
};

void PrintTo(const TSiteTrigger& trigger, std::ostream* os) { *os << trigger.name; }

const TSiteTrigger kSiteTriggers[] = {
    {"NoOtherTrigger", {}, {}},
    {"AnAuditCount", {"Audited"}, {{"1"}}},
    {"AnEmptyResult", {"Audited"}, {}},
    // As wide as the punch's answer, with values where it has its row and its persons.
    {"RowsOfTheSameShape",
     {"A", "B", "C", "D", "E"},
     {{"2", "1404/01/01", "00:00", "99", "0"}, {std::nullopt, "x", "y", "98", "5"}}},
};

class TryCardAnswer : public test::TConnectedTest,
                      public testing::WithParamInterface<TSiteTrigger> {
protected:
    // The BioStar link of the SMS product, as the catalog lists it, with the site's trigger
    // answering the punch first when it has one.
    TInstalledLink Link() {
        FServer.AddDatabase("BioStar");
        FServer.AnswerWhen(
            {"[BioStar].sys.triggers",
             {"TableName", "SchemaName", "TriggerName", "Target", "Enabled", "Created"},
             {{"TB_EVENT_LOG", "dbo", "Clock_Insert", "0", "1", "2026-03-01 08:00:00"}}});
        const TSiteTrigger& trigger = GetParam();
        if (!trigger.columns.empty()) FServer.AnswerWhen({kPunch, trigger.columns, trigger.rows});
        const TDatabaseLinks listed = ListInstalledLinks("BioStar", Templates(), FConnection);
        EXPECT_EQ(listed.links.size(), 1u);
        return listed.links.empty() ? TInstalledLink{} : listed.links.front();
    }

    void AnswerThePunch(TRows rows) {
        FServer.AnswerWhen(
            {kPunch, {"Direction", "xDate", "xTime", "Person", "ActivePersons"}, std::move(rows)});
    }
};

TEST_P(TryCardAnswer, ReadsOnlyItsOwnAnswerOfWhatTheLinkWrote) {
    const TInstalledLink link = Link();
    AnswerThePunch({{"1", "1404/12/16", "08:06", "17", "1"}});
    const TTryOutcome tried = TryCard(link, "1001", Templates(), FConnection, 30);
    ASSERT_EQ(tried.end, TTryEnd::kWritten) << tried.message;
    ASSERT_EQ(tried.rows.size(), 1u);
    EXPECT_EQ(tried.rows[0].direction, 1);
    EXPECT_EQ(tried.rows[0].date, "1404/12/16");
    EXPECT_EQ(tried.rows[0].time, "08:06");
    EXPECT_EQ(tried.rows[0].person, "17");
    EXPECT_TRUE(FConnection.Connected());
}

TEST_P(TryCardAnswer, ReadsOnlyItsOwnAnswerOfNoActivePerson) {
    const TInstalledLink link = Link();
    AnswerThePunch({{std::nullopt, std::nullopt, std::nullopt, std::nullopt, "0"}});
    const TTryOutcome tried = TryCard(link, "2001", Templates(), FConnection, 30);
    EXPECT_EQ(tried.end, TTryEnd::kNoActivePerson) << tried.message;
    EXPECT_TRUE(tried.rows.empty());
}

INSTANTIATE_TEST_SUITE_P(SiteTriggers, TryCardAnswer, testing::ValuesIn(kSiteTriggers),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace iot
