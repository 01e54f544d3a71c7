#pragma once

#include "links/ScriptCatalogue.h"
#include "tests/support/RealServerFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>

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

// The script templates, made once for the whole suite.
inline const TScriptTemplates& SuiteTemplates() {
    static const TScriptTemplates templates;
    return templates;
}

}  // namespace iot::test
