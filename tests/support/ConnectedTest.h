#pragma once

#include "data/Connection.h"
#include "data/SysUtil.h"
#include "tests/support/TdsTestServer.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace iot::test {

// A test with a fresh test server and the program's connection to it, opened from a settings
// file as the program opens it; the batches of the login are forgotten.
class TConnectedTest : public testing::Test {
protected:
    void SetUp() override {
        FDir.Write("InitPrg.ini", FServer.SettingsIni());
        ASSERT_TRUE(
            ConnectFromIni(FConnection, "DataBase", TSettingsFile(SettingsFilePath(FDir.Path()))));
        FServer.ClearBatches();
    }

    TTdsTestServer FServer;
    TTempDir FDir;
    TConnection FConnection;
};

}  // namespace iot::test
