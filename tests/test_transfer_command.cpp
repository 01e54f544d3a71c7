// How the transfer command walks through the plan the server answers: one step batch per planned
// step, the progress it reports, and where it ends.
#include "links/TransferCommand.h"

#include "tests/support/ConnectedTest.h"
#include "tests/support/TdsTestServer.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace iot {
namespace {

// In the plan's batch only, and in the step's batch only.
constexpr char kPlanAnswer[] = "FromTime, ToTime, Events FROM #TransferStep";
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
const TRows kWroteAStep = {{"4000", "3000"}};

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
    FServer.AnswerWhen({kPlanAnswer, {"Step", "FromTime", "ToTime", "Events"}, walk.plan});
    if (!walk.stepAnswer.empty())
        FServer.AnswerWhen({kStepAnswer, {"Events", "Rows"}, walk.stepAnswer});
    if (walk.stepFails) FServer.FailWhen(test::Failure(kStepAnswer, 547, "conflicted"));
    const TScriptTemplates templates;
    const std::string script =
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

}  // namespace
}  // namespace iot
