/*
 * Checks how an OLE DB provider string becomes an ODBC connection string and which installed
 * driver is picked for it. Each provider string goes through the FreeTDS and the Windows builder
 * on whatever platform the tests run, then through OdbcConnectionStringFrom, whose result depends
 * on the platform. Lists of driver names go through ChooseSqlServerDriver, whose answer on Windows
 * also feeds the builder. A last test covers the encryption keyword that drivers 18 and 19 get.
 */
#include "data/OdbcConnectionString.h"
#include "tests/support/ProviderStrings.h"

#include "data/SqlServerDriver.h"

#include <gtest/gtest.h>

namespace iot {
namespace {

// Closes the SQL-login strings and BlankPassword. The expected texts hold just driver, server, TDS
// version, database and login, so any other keyword in it has to be dropped.
constexpr const char* kTail = test::kProviderTail;

struct TCase {
    const char* name;
    std::string provider;
    // A local server, "." or "(local)", becomes localhost, and a port gets its own keyword. With a
    // port the instance name goes: db01\ATT,1500 gives Server=db01;Port=1500, while db01\ATT alone
    // is kept whole.
    std::string freeTds;  // what FreeTDS gets elsewhere
    // The server is carried as given, so ".,1500" stays one value with no Port keyword.
    std::string windows;  // what the driver that ships with Windows gets
};

// Pastes its values in unquoted, so a caller whose value holds a semicolon, outer blanks or an
// opening quote must bring the OLE DB quotes itself and double the quotes inside: the argument
// """q""x" stands for the password "q"x.
std::string SqlLogin(const std::string& password, const std::string& catalogue,
                     const std::string& server) {
    return "Provider=SQLOLEDB.1;Password=" + password + ";Persist Security Info=True;User ID=sa" +
           ";Initial Catalog=" + catalogue + ";Data Source=" + server + kTail;
}

// Has no user, password or tail, so the string ends at the server without a semicolon; SSPI is
// what turns into Trusted_Connection=Yes.
std::string WindowsLogin(const std::string& catalogue, const std::string& server) {
    return "Provider=SQLOLEDB.1;Integrated Security=SSPI;Persist Security Info=False;"
           "Initial Catalog=" +
           catalogue + ";Data Source=" + server;
}

// A value goes in braces when it holds a semicolon, opens with a brace or has blanks around it,
// and a closing brace inside is then doubled: x;} becomes {x;}}}. Elsewhere braces and quotes need
// nothing, so p}w{ and "q"x stay bare. An empty catalogue still gives Database=; but a missing
// password gives no PWD at all.
const TCase kCases[] = {
    {"WindowsLoginOnTheDefaultServer", WindowsLogin("", "."),
     "Driver={FreeTDS};Server=localhost;TDS_Version=7.2;Database=;Trusted_Connection=Yes;",
     "Driver={SQL Server};Server=.;Database=;Trusted_Connection=Yes;"},
    {"LocalNamedInstance", WindowsLogin("BioStar", "(local)\\SQLEXPRESS"),
     "Driver={FreeTDS};Server=localhost\\SQLEXPRESS;TDS_Version=7.2;Database=BioStar;"
     "Trusted_Connection=Yes;",
     "Driver={SQL Server};Server=(local)\\SQLEXPRESS;Database=BioStar;Trusted_Connection=Yes;"},
    {"RemoteNamedInstance", WindowsLogin("", "db01\\ATT"),
     "Driver={FreeTDS};Server=db01\\ATT;TDS_Version=7.2;Database=;Trusted_Connection=Yes;",
     "Driver={SQL Server};Server=db01\\ATT;Database=;Trusted_Connection=Yes;"},
    {"HostAndPort", SqlLogin("secret", "Meldane", "10.0.0.5,1433"),
     "Driver={FreeTDS};Server=10.0.0.5;Port=1433;TDS_Version=7.2;Database=Meldane;UID=sa;"
     "PWD=secret;",
     "Driver={SQL Server};Server=10.0.0.5,1433;Database=Meldane;UID=sa;PWD=secret;"},
    {"LocalServerWithPort", SqlLogin("secret", "", ".,1500"),
     "Driver={FreeTDS};Server=localhost;Port=1500;TDS_Version=7.2;Database=;UID=sa;PWD=secret;",
     "Driver={SQL Server};Server=.,1500;Database=;UID=sa;PWD=secret;"},
    {"NamedInstanceWithPort", SqlLogin("secret", "", "db01\\ATT,1500"),
     "Driver={FreeTDS};Server=db01;Port=1500;TDS_Version=7.2;Database=;UID=sa;PWD=secret;",
     "Driver={SQL Server};Server=db01\\ATT,1500;Database=;UID=sa;PWD=secret;"},
    {"PasswordWithSemicolon", SqlLogin("\"a;b\"", "", "srv"),
     "Driver={FreeTDS};Server=srv;TDS_Version=7.2;Database=;UID=sa;PWD={a;b};",
     "Driver={SQL Server};Server=srv;Database=;UID=sa;PWD={a;b};"},
    {"PasswordWithBrace", SqlLogin("p}w{", "", "srv"),
     "Driver={FreeTDS};Server=srv;TDS_Version=7.2;Database=;UID=sa;PWD=p}w{;",
     "Driver={SQL Server};Server=srv;Database=;UID=sa;PWD=p}w{;"},
    {"PasswordWithSemicolonAndBrace", SqlLogin("\"x;}\"", "", "srv"),
     "Driver={FreeTDS};Server=srv;TDS_Version=7.2;Database=;UID=sa;PWD={x;}}};",
     "Driver={SQL Server};Server=srv;Database=;UID=sa;PWD={x;}}};"},
    {"PasswordOpeningWithBrace", SqlLogin("\"{pw\"", "", "srv"),
     "Driver={FreeTDS};Server=srv;TDS_Version=7.2;Database=;UID=sa;PWD={{pw};",
     "Driver={SQL Server};Server=srv;Database=;UID=sa;PWD={{pw};"},
    {"PasswordOpeningWithQuote", SqlLogin("\"\"\"q\"\"x\"", "", "srv"),
     "Driver={FreeTDS};Server=srv;TDS_Version=7.2;Database=;UID=sa;PWD=\"q\"x;",
     "Driver={SQL Server};Server=srv;Database=;UID=sa;PWD=\"q\"x;"},
    {"PasswordWithBlanksAround", SqlLogin("\" pw \"", "", "srv"),
     "Driver={FreeTDS};Server=srv;TDS_Version=7.2;Database=;UID=sa;PWD={ pw };",
     "Driver={SQL Server};Server=srv;Database=;UID=sa;PWD={ pw };"},
    {"BlankPassword",
     "Provider=SQLOLEDB.1;Persist Security Info=False;User ID=reader;Initial Catalog=Quilbet;"
     "Data Source=srv" +
         std::string(kTail),
     "Driver={FreeTDS};Server=srv;TDS_Version=7.2;Database=Quilbet;UID=reader;",
     "Driver={SQL Server};Server=srv;Database=Quilbet;UID=reader;"},
    {"CatalogueWithSemicolon", SqlLogin("pw", "\"My;Db\"", "srv"),
     "Driver={FreeTDS};Server=srv;TDS_Version=7.2;Database={My;Db};UID=sa;PWD=pw;",
     "Driver={SQL Server};Server=srv;Database={My;Db};UID=sa;PWD=pw;"},
    {"PersianCatalogue", SqlLogin("pw", "حضور", "srv"),
     "Driver={FreeTDS};Server=srv;TDS_Version=7.2;Database=حضور;UID=sa;PWD=pw;",
     "Driver={SQL Server};Server=srv;Database=حضور;UID=sa;PWD=pw;"},
};

class TOdbcConnectionStringTest : public testing::TestWithParam<TCase> {};

TEST_P(TOdbcConnectionStringTest, CarriesServerCatalogueAndLogin) {
    EXPECT_EQ(FreeTdsConnectionString(GetParam().provider), GetParam().freeTds);
    // Names the driver outright, so the result does not depend on what the machine has installed.
    EXPECT_EQ(WindowsConnectionString(GetParam().provider, kInboxSqlServerDriver),
              GetParam().windows);
#ifdef _WIN32
    // Built with the same functions that the call below is expected to combine, so on Windows this
    // shows only that they are joined with the machine's own driver list; the wording is checked
    // above.
    const std::string platform =
        WindowsConnectionString(GetParam().provider, ChooseSqlServerDriver(InstalledOdbcDrivers()));
#else
    const std::string platform = GetParam().freeTds;
#endif
    EXPECT_EQ(OdbcConnectionStringFrom(GetParam().provider), platform);
}

INSTANTIATE_TEST_SUITE_P(Cases, TOdbcConnectionStringTest, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct TDriverCase {
    const char* name;
    std::vector<std::string> installed;
    std::string chosen;
};

class TSqlServerDriverTest : public testing::TestWithParam<TDriverCase> {};

TEST_P(TSqlServerDriverTest, ChoosesTheBestInstalled) {
    EXPECT_EQ(ChooseSqlServerDriver(GetParam().installed), GetParam().chosen);
}

const std::string kDriver17 = "ODBC Driver 17 for SQL Server";
const std::string kDriver18 = "ODBC Driver 18 for SQL Server";
const std::string kNativeClient = "SQL Server Native Client 11.0";

// The highest "ODBC Driver N for SQL Server" wins, compared as a number (13 over 9), then Native
// Client 11.0, then "SQL Server", which is the answer even when the list lacks it. A name must
// match whole but in either case, and it comes back spelled as listed. A missing or non-numeric N
// does not count.
INSTANTIATE_TEST_SUITE_P(
    Table, TSqlServerDriverTest,
    testing::Values(
        TDriverCase{"NoneListed", {}, "SQL Server"},
        TDriverCase{"OnlyTheInbox", {"SQL Server"}, "SQL Server"},
        TDriverCase{
            "OthersOnly", {"Microsoft Access Driver (*.mdb, *.accdb)", "FreeTDS"}, "SQL Server"},
        TDriverCase{"NativeClient", {"SQL Server", kNativeClient}, kNativeClient},
        TDriverCase{
            "NativeClientOfAnotherVersion", {"SQL Server Native Client 10.0"}, "SQL Server"},
        TDriverCase{"NumberedBeforeNativeClient",
                    {kNativeClient, "ODBC Driver 11 for SQL Server", "SQL Server"},
                    "ODBC Driver 11 for SQL Server"},
        TDriverCase{"NewestNumber", {"SQL Server", kDriver18, kDriver17, kNativeClient}, kDriver18},
        TDriverCase{"NumbersCompareAsNumbers",
                    {"ODBC Driver 9 for SQL Server", "ODBC Driver 13 for SQL Server"},
                    "ODBC Driver 13 for SQL Server"},
        TDriverCase{
            "NameAsListed", {"odbc driver 17 for sql server"}, "odbc driver 17 for sql server"},
        TDriverCase{"NotANumber",
                    {"ODBC Driver X for SQL Server", "ODBC Driver  for SQL Server"},
                    "SQL Server"},
        TDriverCase{
            "SomethingElseAround", {"My ODBC Driver 18 for SQL Server (test)"}, "SQL Server"}),
    [](const testing::TestParamInfo<TDriverCase>& info) { return info.param.name; });

// Driver 18 on checks the certificate and insists on encryption; the connection asks for what the
// older drivers do, with the login still encrypted.
TEST(WindowsConnectionStringTest, NewerDriversConnectAsTheOlderOnesDo) {
    const std::string provider =
        "Provider=SQLOLEDB.1;Integrated Security=SSPI;Initial Catalog=Meldane;Data Source=db01";
    const std::string login = "Server=db01;Database=Meldane;Trusted_Connection=Yes;";
    // Encrypt=Optional sits between server and database, so these texts cannot be built from login
    // as the older drivers' are.
    EXPECT_EQ(WindowsConnectionString(provider, kDriver18),
              "Driver={" + kDriver18 +
                  "};Server=db01;Encrypt=Optional;Database=Meldane;"
                  "Trusted_Connection=Yes;");
    EXPECT_EQ(WindowsConnectionString(provider, "ODBC Driver 19 for SQL Server"),
              "Driver={ODBC Driver 19 for SQL Server};Server=db01;Encrypt=Optional;"
              "Database=Meldane;Trusted_Connection=Yes;");
    EXPECT_EQ(WindowsConnectionString(provider, kDriver17), "Driver={" + kDriver17 + "};" + login);
    EXPECT_EQ(WindowsConnectionString(provider, kNativeClient),
              "Driver={" + kNativeClient + "};" + login);
}

}  // namespace
}  // namespace iot
