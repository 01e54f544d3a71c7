// What the removal of the device software's users sends, and how its outcome reads.
#include "links/RemovalCommand.h"

#include "data/Texts.h"
#include "links/CommandTexts.h"
#include "links/Selectors.h"
#include "tests/support/ConnectedTest.h"
#include "tests/support/HostileNames.h"
#include "tests/support/TdsTestServer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace iot {
namespace {

class RemovalCommandTest : public test::TConnectedTest {
protected:
    TStatus Remove(const std::string& database) {
        FServer.AddDatabase(database);
        TBatchRunner runner(FConnection);
        return RunUserRemoval(database, FTemplates, runner);
    }

    const TScriptTemplates FTemplates;
};

class UserRemovalInAHostileName : public RemovalCommandTest,
                                  public testing::WithParamInterface<test::THostileName> {};

// The selector and the delete are one batch whatever the name holds: the delete runs in the
// database chosen, and nothing the name holds runs anywhere.
TEST_P(UserRemovalInAHostileName, IsOneWholeBatchInThatDatabase) {
    const std::string& name = GetParam().text;
    const TStatus status = Remove(name);
    EXPECT_TRUE(status.success) << status.text;
    const std::vector<test::TRecordedBatch> sent = FServer.Batches();
    EXPECT_EQ(test::Texts(sent),
              std::vector<std::string>{"use " + QuoteName(name) + " \r\n\r\nDelete From TB_USER"});
}

INSTANTIATE_TEST_SUITE_P(Names, UserRemovalInAHostileName, testing::ValuesIn(test::kHostileNames),
                         [](const auto& info) { return std::string(info.param.name); });

// A delete that a trigger of the device software refuses with a blank message did not happen.
TEST_F(RemovalCommandTest, AFailureWhoseMessageIsBlankIsAFailure) {
    FServer.FailWhen(test::Failure("Delete From TB_USER", 50000, " ", {}, 1));
    const TStatus status = Remove("BioStar");
    EXPECT_FALSE(status.success);
    EXPECT_EQ(status.text,
              std::string(texts::kRemovalError) + "\r\n" + texts::kUnknownBatchError + "\r\n");
}

}  // namespace
}  // namespace iot
