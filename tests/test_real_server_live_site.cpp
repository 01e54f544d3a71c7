// What a site in use sees while a link is set up again: the device software goes on storing
// punches on a connection of its own, and each of them must get its row, whichever link takes it.
// Runs only on the disposable server that IOTORVISK_TEST_INI names, as the real-server suite does.

#include "data/BatchRunner.h"
#include "data/Connection.h"
#include "links/OpenTransaction.h"
#include "links/SetupCommand.h"
#include "tests/support/DeviceSession.h"
#include "tests/support/RealServerSuite.h"
#include "tests/support/SeededPunches.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace iot {
namespace {

constexpr int kTimeoutSeconds = 120;

struct TLiveLink {
    const char* name;
    const char* database;
    int target;
    int kind;
    const test::TDevice* device;
    test::TTarget product;
};

const TLiveLink kLinks[] = {
    {"BioStarToMeldane", "BioStar", 0, 0, &test::kSuprema, test::kSmsIo},
    {"ToosunToMeldane", "Orlest", 0, 1, &test::kToosun, test::kSmsIo},
    {"ClockToTorvisk", "Meldane", 0, 2, &test::kClock, test::kSmsIo},
    {"ElmosanatToMeldane", "Elmosanat", 0, 3, &test::kElmoSanat, test::kSmsIo},
    {"BioStarToQuilbet", "BioStar", 1, 0, &test::kSuprema, test::kSchoolIo},
    {"ToosunToQuilbet", "Orlest", 1, 1, &test::kToosun, test::kSchoolIo},
    {"ElmoSanatToQuilbet", "Elmosanat", 1, 3, &test::kElmoSanat, test::kSchoolIo},
    {"ToosunToQuilbetBoofe", "Orlest", 2, 1, &test::kToosun, test::kBuffet},
};

void PrintTo(const TLiveLink& link, std::ostream* os) { *os << link.name; }

::testing::AssertionResult Check(const std::string& batch) {
    return test::CheckBatch(batch, kTimeoutSeconds);
}

::testing::AssertionResult HasRowsOfCard(const test::TTarget& product, int expected) {
    const std::string count = std::to_string(expected);
    return Check("DECLARE @n int\nSET @n = (SELECT COUNT(*) FROM " + std::string(product.table) +
                 " WHERE Kart = N'1001')\nIF @n <> " + count + " RAISERROR(N'" + product.table +
                 ": %d rows of card 1001 where " + count + " were expected', 16, 1, @n)");
}

// Card 1001 once a minute from 08:00, each punch an insert of its own, as a reader hands them on.
test::TEvent PunchAt(int minute) { return {0, 1, (8 * 60 + minute) * 60, 0}; }

// Card 1001 `punches` times, a minute apart, as a reader hands them on.
std::vector<test::TEvent> PunchesOfAMinute(int punches) {
    std::vector<test::TEvent> minutes;
    for (int i = 0; i < punches; ++i) minutes.push_back(PunchAt(i));
    return minutes;
}

class LiveSite : public test::TRealServerTest, public ::testing::WithParamInterface<TLiveLink> {
protected:
    void SetUp() override {
        test::TRealServerTest::SetUp();
        if (IsSkipped()) return;
        ASSERT_EQ(test::RunBatches(test::RealServer().connection, test::kFreshTables), "");
    }

    // The set-up as the window's button runs it, with the interval 0: every punch is written.
    TStatus SetUp(TBatchRunner& runner) {
        TSettingsFile settings(FDir.Path() / "InitPrg.ini");
        return RunLinkSetup({GetParam().database, GetParam().target, GetParam().kind, "0"},
                            settings, test::SuiteTemplates(), runner);
    }

    test::TTempDir FDir;
};

// The set-up run again and again while the device stores a punch a statement: every punch that
// the device stored has its row.
TEST_P(LiveSite, EveryPunchStoredWhileTheLinkIsSetUpAgainGetsItsRow) {
    TBatchRunner runner(test::RealServer().connection);
    const TStatus first = SetUp(runner);
    ASSERT_TRUE(first.success) << first.text;

    // The device goes on until three set-ups have run and it stored punches while they did, however
    // fast either of them is; the punches of a day are a cap it never reaches.
    constexpr int kPunches = 900;
    test::TDeviceSession device(GetParam().database, *GetParam().device,
                                PunchesOfAMinute(kPunches));
    const int storedBefore = device.Stored();
    int setUps = 0;
    while (!device.Done() && (setUps < 3 || device.Stored() == storedBefore)) {
        const TStatus again = SetUp(runner);
        ASSERT_TRUE(again.success) << again.text;
        ++setUps;
    }
    device.Stop();
    device.Join();
    ASSERT_EQ(device.Failure(), "");
    EXPECT_GE(setUps, 3) << "the device stored all its punches before three set-ups ran";
    EXPECT_GT(device.Stored(), storedBefore) << "the device stored nothing while the set-ups ran";
    EXPECT_TRUE(HasRowsOfCard(GetParam().product, device.Stored()));
}

// A replacement whose trigger is not made keeps the link that was there, whether the program
// runs it (it stops at the failing batch and rolls back) or a tool that goes on after a failure
// runs the saved file (its last batch rolls back).
struct TBrokenRun {
    const char* name;
    TAfterFailure after;
};

class BrokenReplacement : public LiveSite {};

TEST_P(BrokenReplacement, KeepsTheLinkThatWasThere) {
    TBatchRunner runner(test::RealServer().connection);
    ASSERT_TRUE(SetUp(runner).success);
    ASSERT_TRUE(Check(test::InsertOf(*GetParam().device, {PunchAt(0)})));

    for (const TBrokenRun run : {TBrokenRun{"program", TAfterFailure::kStop},
                                 TBrokenRun{"tool that goes on", TAfterFailure::kGoOn}}) {
        SCOPED_TRACE(run.name);
        std::vector<std::string> batches = ComposeLinkBatches(
            *LinkScriptFor(GetParam().target, GetParam().kind), GetParam().database, 0,
            test::SuiteTemplates());
        std::string& create = batches[batches.size() - 2];
        ASSERT_TRUE(create.starts_with("CREATE TRIGGER"));
        create.insert(create.find("\nAS\r\n") + 1, "WITH NO SUCH OPTION\r\n");
        runner.RunBatches(batches, run.after);
        EXPECT_TRUE(runner.Failed());
        if (run.after == TAfterFailure::kStop)
            EndOpenTransaction(test::SuiteTemplates(), runner.Connection());
        ASSERT_TRUE(Check("IF @@TRANCOUNT > 0 RAISERROR(N'a transaction stayed open', 16, 1)"));
    }
    // The first link still takes the device's punches.
    ASSERT_TRUE(Check(test::InsertOf(*GetParam().device, {PunchAt(1)})));
    EXPECT_TRUE(HasRowsOfCard(GetParam().product, 2));
}

struct TLinkName {
    std::string operator()(const ::testing::TestParamInfo<TLiveLink>& info) const {
        return info.param.name;
    }
};

INSTANTIATE_TEST_SUITE_P(EveryLink, LiveSite, ::testing::ValuesIn(kLinks), TLinkName());
INSTANTIATE_TEST_SUITE_P(EveryLink, BrokenReplacement, ::testing::ValuesIn(kLinks), TLinkName());

}  // namespace
}  // namespace iot
