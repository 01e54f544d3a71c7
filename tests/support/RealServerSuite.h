#pragma once

#include "links/ScriptCatalogue.h"
#include "tests/support/RealServerFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace iot::test {

// A test of a suite that needs a real server: skipped, and saying why, where IOTORVISK_TEST_INI
// names none; failed where the server it names cannot be prepared.
class TRealServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv(kRealServerIni) == nullptr) {
            GTEST_SKIP() << kRealServerIni
                         << " is not set: name a settings file ([DataBase] section) of a "
                            "disposable SQL Server to run the real-server suite";
        }
        ASSERT_EQ(RealServer().failure, "");
    }
};

// `batch` run on the suite's server; a failure says what the server said, and the batch's start.
inline ::testing::AssertionResult CheckBatch(const std::string& batch, int timeoutSeconds) {
    const TExecResult result = RealServer().connection.Execute(batch, timeoutSeconds);
    if (result.ok) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << result.error << "\nin: " << batch.substr(0, 200);
}

// The script templates, made once for the whole suite.
inline const TScriptTemplates& SuiteTemplates() {
    static const TScriptTemplates templates;
    return templates;
}

}  // namespace iot::test
