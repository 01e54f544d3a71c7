#include "data/SysUtil.h"
#include "data/Texts.h"

#include "tests/support/ProviderStrings.h"
#include "tests/support/TdsTestServer.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace iot {
namespace {

constexpr const char* kTail = test::kProviderTail;

struct TConnectionCase {
    const char* name;
    const char* server;
    const char* type;
    const char* user;
    const char* pass;
    const char* dataBaseName;
    std::string expected;
};

void PrintTo(const TConnectionCase& c, std::ostream* out) { *out << c.name; }

class BuildConnectionStringTest : public testing::TestWithParam<TConnectionCase> {};

TEST_P(BuildConnectionStringTest, GivesTheProviderStringByteForByte) {
    const TConnectionCase& c = GetParam();
    EXPECT_EQ(BuildConnectionString(c.server, c.type, c.user, c.pass, c.dataBaseName), c.expected);
}

const std::string kSqlWithPass = "Provider=SQLOLEDB.1;Password=";
const std::string kSqlNoPass = "Provider=SQLOLEDB.1;Persist Security Info=False;User ID=";
const std::string kWin =
    "Provider=SQLOLEDB.1;Integrated Security=SSPI;Persist Security Info=False;Initial Catalog=";

INSTANTIATE_TEST_SUITE_P(
    Table, BuildConnectionStringTest,
    testing::Values(
        TConnectionCase{"Windows", "SRV\\SQL2005", "WIN", "sa", "secret", "Meldane",
                        kWin + "Meldane;Data Source=SRV\\SQL2005"},
        TConnectionCase{"WindowsDefaults", ".", "WIN", "sa", "", "", kWin + ";Data Source=."},
        TConnectionCase{"WindowsLowerCase", ".", "win", "sa", "", "", kWin + ";Data Source=."},
        TConnectionCase{"SqlWithPassword", "10.0.0.5,1433", "SQL", "sa", "p@ss w0rd", "BioStar",
                        kSqlWithPass +
                            "p@ss w0rd;Persist Security Info=True;User ID=sa;"
                            "Initial Catalog=BioStar;Data Source=10.0.0.5,1433" +
                            kTail},
        TConnectionCase{"SqlLowerCase", ".", "sql", "admin", "x", "",
                        kSqlWithPass +
                            "x;Persist Security Info=True;User ID=admin;"
                            "Initial Catalog=;Data Source=." +
                            kTail},
        TConnectionCase{"SqlEmptyPass", "srv", "SQL", "sa", "", "db",
                        kSqlNoPass + "sa;Initial Catalog=db;Data Source=srv" + kTail},
        TConnectionCase{"SqlBlankOnlyPass", "srv", "SQL", "sa", " \t ", "db",
                        kSqlNoPass + "sa;Initial Catalog=db;Data Source=srv" + kTail},
        TConnectionCase{"OtherType", ".", "NT", "sa", "x", "db", ""},
        TConnectionCase{"EmptyType", ".", "", "sa", "x", "db", ""},
        TConnectionCase{"TypeWithBlank", ".", "SQL ", "sa", "x", "db", ""},
        // Values that would break the string go in quotes; ordinary ones stay as read.
        TConnectionCase{"PassWithSemicolon", "srv", "SQL", "sa", "a;b", "db",
                        kSqlWithPass +
                            "\"a;b\";Persist Security Info=True;User ID=sa;"
                            "Initial Catalog=db;Data Source=srv" +
                            kTail},
        TConnectionCase{"PassWithLeadingBlank", "srv", "SQL", "sa", " lead", "db",
                        kSqlWithPass +
                            "\" lead\";Persist Security Info=True;User ID=sa;"
                            "Initial Catalog=db;Data Source=srv" +
                            kTail},
        TConnectionCase{"PassWithLeadingQuote", "srv", "SQL", "sa", "\"q", "db",
                        kSqlWithPass +
                            "\"\"\"q\";Persist Security Info=True;User ID=sa;"
                            "Initial Catalog=db;Data Source=srv" +
                            kTail},
        TConnectionCase{"PassWithBraceAndTrailingBlank", "srv", "SQL", "sa", "{x} ", "db",
                        kSqlWithPass +
                            "\"{x} \";Persist Security Info=True;User ID=sa;"
                            "Initial Catalog=db;Data Source=srv" +
                            kTail},
        TConnectionCase{"PassWithInnerQuotesAndEquals", "srv", "SQL", "sa", "a\"b=c'", "db",
                        kSqlWithPass +
                            "a\"b=c';Persist Security Info=True;User ID=sa;"
                            "Initial Catalog=db;Data Source=srv" +
                            kTail},
        TConnectionCase{"DatabaseAndUserQuoted", "srv", "SQL", "a;b", "", "x;y",
                        kSqlNoPass + "\"a;b\";Initial Catalog=\"x;y\";Data Source=srv" + kTail},
        TConnectionCase{"ServerQuotedUnderWindows", "srv;x", "WIN", "sa", "", "db",
                        kWin + "db;Data Source=\"srv;x\""}),
    [](const testing::TestParamInfo<TConnectionCase>& info) { return info.param.name; });

class ConnectFromIniTest : public testing::Test {
protected:
    test::TTdsTestServer FServer;
    test::TTempDir FDir;
    TConnection FConnection;
};

TEST_F(ConnectFromIniTest, MissingFileLeavesTheConnectionAsItWas) {
    FConnection.SetConnectionString("as before");
    EXPECT_FALSE(
        ConnectFromIni(FConnection, "DataBase", TSettingsFile(SettingsFilePath(FDir.Path()))));
    EXPECT_EQ(FConnection.ConnectionString(), "as before");
}

// A command after a start without the settings file says why it cannot reach the server.
TEST_F(ConnectFromIniTest, WithoutTheFileACommandSaysThereAreNoSettings) {
    EXPECT_FALSE(
        ConnectFromIni(FConnection, "DataBase", TSettingsFile(SettingsFilePath(FDir.Path()))));
    const TExecResult result = FConnection.Execute("SELECT 1", 30);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, texts::kNoConnectionSettings);
    EXPECT_EQ(FServer.Logins(), 0);
}

TEST_F(ConnectFromIniTest, FindsTheFileWhateverItsCaseAndOpens) {
    FDir.Write("INITPRG.INI", FServer.SettingsIni("master"));
    ASSERT_TRUE(
        ConnectFromIni(FConnection, "DataBase", TSettingsFile(SettingsFilePath(FDir.Path()))));
    EXPECT_TRUE(FConnection.Connected());
    EXPECT_EQ(FConnection.ConnectionString(),
              BuildConnectionString("127.0.0.1," + std::to_string(FServer.Port()), "SQL",
                                    test::TTdsTestServer::kUser, test::TTdsTestServer::kPassword,
                                    "master"));
    EXPECT_EQ(FServer.Logins(), 1);
}

TEST_F(ConnectFromIniTest, ARefusedLoginClosesTheOpenConnectionAndGivesFalse) {
    FDir.Write("InitPrg.ini", FServer.SettingsIni("master"));
    ASSERT_TRUE(
        ConnectFromIni(FConnection, "DataBase", TSettingsFile(SettingsFilePath(FDir.Path()))));
    FDir.Write("InitPrg.ini", "[database]\nserver=127.0.0.1," + std::to_string(FServer.Port()) +
                                  "\ntype=sql\nuser=sa\npass=wrong\n");
    EXPECT_FALSE(
        ConnectFromIni(FConnection, "DataBase", TSettingsFile(SettingsFilePath(FDir.Path()))));
    EXPECT_FALSE(FConnection.Connected());
}

TEST_F(ConnectFromIniTest, AFileWithoutTheSectionGivesTheWindowsStringForTheLocalServer) {
    FDir.Write("InitPrg.ini", "[IO]\r\nSoftwareType=1\r\n");
    ConnectFromIni(FConnection, "DataBase", TSettingsFile(SettingsFilePath(FDir.Path())));
    EXPECT_EQ(FConnection.ConnectionString(),
              "Provider=SQLOLEDB.1;Integrated Security=SSPI;Persist Security Info=False;"
              "Initial Catalog=;Data Source=.");
}

}  // namespace
}  // namespace iot
