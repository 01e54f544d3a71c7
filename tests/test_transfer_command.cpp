// How the transfer command walks through the plan the server answers: one step batch per planned
// step, the progress it reports, and where it ends.
#include "links/TransferCommand.h"

#include "data/Texts.h"
#include "links/CommandTexts.h"
#include "links/Selectors.h"
#include "tests/support/ConnectedTest.h"
#include "tests/support/HostileNames.h"
#include "tests/support/TdsTestServer.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace iot {
namespace {

// In the plan's batch only, and in the step's batch only.
constexpr char kPlanAnswer[] = "FromEvent, ToEvent, Events FROM #TransferStep";
constexpr char kStepAnswer[] = "@Events AS Events, @Rows AS Rows";

using TRows = std::vector<std::vector<std::optional<std::string>>>;

struct TWalk {
    const char* name;
    TRows plan;        // the steps: step, first and last punch time, events
    TRows stepAnswer;  // each step's answer: events, rows
    bool stepFails;
    int stopAfterSteps;  // -1: the observer never stops it
    TTransferEnd end;
    std::int64_t doneEvents;
    std::int64_t totalEvents;
    std::size_t batches;  // the plan and the steps sent
};

void PrintTo(const TWalk& walk, std::ostream* os) { *os << walk.name; }

const TRows kThreeSteps = {
    {"0", "100", "199", "4000"}, {"1", "200", "299", "4000"}, {"2", "300", "399", "4000"}};
const TRows kWroteAStep = {{"4000", "3000", "500"}};

const TWalk kWalks[] = {
    {"EmptyLogIsDoneAtOnce", {}, kWroteAStep, false, -1, TTransferEnd::Succeeded, 0, 0, 1},
    {"EveryPlannedStepOnce", kThreeSteps, kWroteAStep, false, -1, TTransferEnd::Succeeded, 12000,
     12000, 4},
    {"StopAfterTheFirstStep", kThreeSteps, kWroteAStep, false, 1, TTransferEnd::Stopped, 4000,
     12000, 2},
    {"StopBeforeAnyStep", kThreeSteps, kWroteAStep, false, 0, TTransferEnd::Stopped, 0, 12000, 1},
    {"FailingStepEndsIt", kThreeSteps, kWroteAStep, true, -1, TTransferEnd::Failed, 0, 12000, 2},
    {"StepWithoutItsAnswerFails", kThreeSteps, {}, false, -1, TTransferEnd::Failed, 0, 12000, 2},
    {"UnreadablePlanSendsNoStep",
     {{"0", "100", "199", "many"}},
     kWroteAStep,
     false,
     -1,
     TTransferEnd::Failed,
     0,
     0,
     1},
};

class TransferWalk : public test::TConnectedTest, public testing::WithParamInterface<TWalk> {};

TEST_P(TransferWalk, SendsOneStepBatchPerPlannedStep) {
    const TWalk& walk = GetParam();
    FServer.AddDatabase("BioStar");
    FServer.AnswerWhen({kPlanAnswer, {"Step", "FromEvent", "ToEvent", "Events"}, walk.plan});
    if (!walk.stepAnswer.empty())
        FServer.AnswerWhen({kStepAnswer, {"Events", "Rows", "Present"}, walk.stepAnswer});
    if (walk.stepFails) FServer.FailWhen(test::Failure(kStepAnswer, 547, "conflicted"));
    const TScriptTemplates templates;
    const std::vector<std::string> script =
        ComposeTransfer(TScriptId::Transfer_BioStar_Meldane, "BioStar", templates);

    std::vector<std::int64_t> told;
    const TTransferOutcome outcome =
        RunTransfer(FConnection, script, [&](const TTransferProgress& progress) {
            told.push_back(progress.doneEvents);
            return walk.stopAfterSteps < 0 || int(told.size()) <= walk.stopAfterSteps;
        });

    EXPECT_EQ(outcome.end, walk.end) << outcome.error;
    EXPECT_EQ(outcome.progress.doneEvents, walk.doneEvents);
    EXPECT_EQ(outcome.progress.totalEvents, walk.totalEvents);
    EXPECT_EQ(FServer.Batches().size(), walk.batches);
    if (walk.end != TTransferEnd::Failed) {
        // Told once the plan is known and after every step written.
        EXPECT_EQ(told.size(), walk.batches);
        EXPECT_EQ(told.front(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Plans, TransferWalk, testing::ValuesIn(kWalks),
                         [](const auto& info) { return std::string(info.param.name); });

using TransferStepAnswer = test::TConnectedTest;

// The rows a step inserts may fire triggers of the site's own on the product's table; what they
// answer comes before the step's own answer, and counts for nothing.
TEST_F(TransferStepAnswer, IsItsLastResultAfterASiteTriggersRows) {
    FServer.AddDatabase("BioStar");
    FServer.AnswerWhen({kPlanAnswer, {"Step", "FromEvent", "ToEvent", "Events"}, kThreeSteps});
    FServer.AnswerWhen({kStepAnswer, {"Audited", "Note"}, {{"2", "9"}}});
    FServer.AnswerWhen({kStepAnswer, {"Events", "Rows", "Present"}, kWroteAStep});
    const TScriptTemplates templates;
    const TTransferOutcome outcome =
        RunTransfer(FConnection,
                    ComposeTransfer(TScriptId::Transfer_BioStar_Meldane, "BioStar", templates), {});
    EXPECT_EQ(outcome.end, TTransferEnd::Succeeded) << outcome.error;
    EXPECT_EQ(outcome.progress.doneEvents, 12000);
    EXPECT_EQ(outcome.progress.rowsWritten, 9000);
    EXPECT_EQ(outcome.progress.rowsPresent, 1500);
}

// The device database's name stays in the plan's batch, whatever it holds: the plan and each step
// are the two batches of a transfer from any database.
class TransferFromAHostileName : public test::TConnectedTest,
                                 public testing::WithParamInterface<test::THostileName> {};

TEST_P(TransferFromAHostileName, SendsThePlanWithTheNameWholeThenTheSteps) {
    const std::string& name = GetParam().text;
    FServer.AddDatabase(name);
    FServer.AnswerWhen({kPlanAnswer, {"Step", "FromEvent", "ToEvent", "Events"}, kThreeSteps});
    FServer.AnswerWhen({kStepAnswer, {"Events", "Rows", "Present"}, kWroteAStep});
    const TScriptTemplates templates;
    const TTransferOutcome outcome =
        RunCheckedTransfer(TScriptId::Transfer_BioStar_Meldane, name, templates, FConnection);
    EXPECT_EQ(outcome.end, TTransferEnd::Succeeded) << outcome.error;

    const std::vector<std::string> plain =
        ComposeTransfer(TScriptId::Transfer_BioStar_Meldane, "BioStar", templates);
    std::string plan = plain[0];
    plan.replace(0, std::string("use [BioStar]").size(), "use " + QuoteName(name));
    const std::vector<test::TRecordedBatch> sent = FServer.Batches();
    ASSERT_EQ(sent.size(), 5u);  // the check, the plan, three steps
    EXPECT_EQ(sent[1].text, plan);
    for (std::size_t i = 2; i < sent.size(); ++i) {
        EXPECT_EQ(sent[i].text, plain[1]);
        EXPECT_EQ(sent[i].database, name);
    }
}

INSTANTIATE_TEST_SUITE_P(Names, TransferFromAHostileName, testing::ValuesIn(test::kHostileNames),
                         [](const auto& info) { return std::string(info.param.name); });

// What the status area shows for a transfer that failed: the server's message, or a readable
// line where it gave none.
// A first date that a transfer's text had no place for would copy the whole log instead: every
// transfer takes it, in its plan only, and without one leaves the plan as the template has it.
TEST(TransferComposition, EveryTransferTakesTheFirstDateInItsPlan) {
    const TScriptTemplates templates;
    for (std::size_t i = 0; i < kScriptCount; ++i) {
        if (kScriptFacts[i].role != TScriptRole::kTransfer) continue;
        const auto id = static_cast<TScriptId>(i);
        SCOPED_TRACE(std::string(ScriptName(id)));
        const std::vector<std::string> open = ComposeTransfer(id, "Site", templates);
        const std::vector<std::string> dated =
            ComposeTransfer(id, "Site", templates, TShamsiDate{1403, 7, 1});
        ASSERT_EQ(dated.size(), 2u);
        EXPECT_NE(open.front().find("SET @FirstDate = NULL\r\n"), std::string::npos);
        std::string expected = open.front();
        expected.replace(expected.find("SET @FirstDate = NULL"), 21,
                         "SET @FirstDate = '1403/07/01'");
        EXPECT_EQ(dated.front(), expected);
        EXPECT_EQ(dated.back(), open.back());
    }
}

TEST(TransferFailureStatus, NamesWhatWentWrong) {
    TTransferOutcome failed;
    failed.error = "Timeout expired";
    EXPECT_EQ(TransferFailure(failed).text,
              std::string(texts::kTransferError) + "\r\nTimeout expired");
    failed.error = "  ";
    EXPECT_EQ(TransferFailure(failed).text,
              std::string(texts::kTransferError) + "\r\n" + texts::kUnknownBatchError);
    failed.missing = TStatus{false, "missing"};
    EXPECT_EQ(TransferFailure(failed).text, "missing");
    EXPECT_FALSE(TransferFailure(failed).success);
}

}  // namespace
}  // namespace iot
