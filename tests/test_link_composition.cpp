// What each link script sends when composed the way the set-up command composes it, as the server
// receives it through the real driver.
#include "links/SetupCommand.h"

#include "data/BatchRunner.h"
#include "tests/support/ConnectedTest.h"
#include "tests/support/TdsTestServer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace iot {
namespace {

struct TLinkCase {
    TScriptId script;
    int batches;         // the selector included
    const char* create;  // how the last batch begins
    bool gated;
};

std::ostream& operator<<(std::ostream& out, const TLinkCase& link) {
    return out << ScriptName(link.script);
}

constexpr char kGate[] =
    "IF ((DateDiff(ss,@LastTime,@Time) >= 75) OR (ISNULL(@LastTime,'0')='0') ) \r\n";

class LinkCompositionTest : public test::TConnectedTest,
                            public testing::WithParamInterface<TLinkCase> {
protected:
    void SetUp() override {
        FServer.AddDatabase("Orlest");
        TConnectedTest::SetUp();
    }
};

TEST_P(LinkCompositionTest, SendsTheSelectorThenTheScriptBatchesEndingInTheTrigger) {
    const TLinkCase& link = GetParam();
    const TScriptTemplates templates;
    TBatchRunner runner(FConnection);
    runner.RunScriptBatches(ComposeLinkScript(link.script, "Orlest", 75, templates));
    EXPECT_EQ(runner.ErrorLog(), "");

    const std::vector<test::TRecordedBatch> sent = FServer.Batches();
    ASSERT_EQ(static_cast<int>(sent.size()), link.batches);
    EXPECT_EQ(sent.front().text, "use [Orlest]");
    for (std::size_t i = 1; i < sent.size(); ++i) EXPECT_EQ(sent[i].database, "Orlest");
    const std::string& create = sent.back().text;
    EXPECT_TRUE(create.starts_with(link.create)) << create.substr(0, 80);
    EXPECT_EQ(create.find(kGate) != std::string::npos, link.gated);
    EXPECT_EQ(create.find("2=2"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    EveryLink, LinkCompositionTest,
    testing::Values(TLinkCase{TScriptId::qrBioStarToMeldane, 3,
                              "CREATE TRIGGER [dbo].[Clock_Insert] ON [dbo].[TB_EVENT_LOG]", true},
                    TLinkCase{TScriptId::qrToosunToMeldane, 3,
                              "CREATE TRIGGER [dbo].[ToosunTriger] ON [dbo].[TblLogs]", true},
                    TLinkCase{TScriptId::qrClockToTorvisk, 3,
                              "CREATE TRIGGER [dbo].[Clock_Insert] ON [dbo].[tbl_ClockRecord]",
                              true},
                    TLinkCase{TScriptId::qrElmosanatToMeldane, 7,
                              "CREATE TRIGGER [dbo].[Eml_Insert] ON [dbo].[ClockRecord]", true},
                    TLinkCase{TScriptId::qrBioStarToQuilbet, 3,
                              "CREATE TRIGGER [dbo].[Clock_Insert] ON [dbo].[TB_EVENT_LOG]", true},
                    TLinkCase{TScriptId::qrToosunToQuilbet, 3,
                              "CREATE TRIGGER [dbo].[Toosun_Insert] ON [dbo].[TblLogs]", true},
                    TLinkCase{TScriptId::qrElmoSanatToQuilbet, 7,
                              "CREATE TRIGGER [dbo].[Elm_Insert] ON [dbo].[ClockRecord]", true},
                    TLinkCase{TScriptId::qrToosunToQuilbetBoofe, 3,
                              "CREATE TRIGGER [dbo].[Toosun_Insert] ON [dbo].[TblLogs]", false}),
    [](const auto& info) { return std::string(ScriptName(info.param.script)); });

// Each link drops the trigger it is about to create, so that running it again replaces it.
TEST_P(LinkCompositionTest, DropsItsOwnTriggerBeforeCreatingIt) {
    const TLinkCase& link = GetParam();
    const TScriptTemplates templates;
    TBatchRunner runner(FConnection);
    runner.RunScriptBatches(ComposeLinkScript(link.script, "Orlest", 75, templates));
    const std::vector<test::TRecordedBatch> sent = FServer.Batches();
    ASSERT_GE(sent.size(), 2u);
    const std::string create = sent.back().text;
    const std::string name = create.substr(15, create.find(']', 21) - 14);  // "[dbo].[Name]"
    const std::string& drop = sent[sent.size() - 2].text;
    EXPECT_NE(drop.find("IF OBJECT_ID(N'" + name + "', N'TR') IS NOT NULL"), std::string::npos)
        << drop;
    EXPECT_NE(drop.find("DROP TRIGGER " + name), std::string::npos) << drop;
}

}  // namespace
}  // namespace iot
