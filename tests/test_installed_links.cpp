// How the installed links are read from a device database's catalog and removed.
#include "links/InstalledLinks.h"

#include "data/SysUtil.h"
#include "data/Texts.h"
#include "links/CommandTexts.h"
#include "links/Selectors.h"
#include "tests/support/ConnectedTest.h"
#include "tests/support/HostileNames.h"
#include "tests/support/TdsTestServer.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace iot {
namespace {

const TScriptTemplates& Templates() {
    static const TScriptTemplates templates;
    return templates;
}

std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

TEST(LinkTriggers, AreTheTriggersTheLinkScriptsCreate) {
    EXPECT_EQ(LinkTriggerNames(Templates()),
              (std::vector<std::string>{"Clock_Insert", "ToosunTriger", "Eml_Insert",
                                        "Toosun_Insert", "Elm_Insert"}));
}

using InstalledLinksTest = test::TConnectedTest;

// The database's name is quoted wherever the listing names it, even one that holds the
// placeholders or a closing bracket or quote.
TEST_F(InstalledLinksTest, TheListingQuotesTheDatabaseEverywhere) {
    const TDatabaseLinks listed = ListInstalledLinks("Od]d' 1=1 3=3", Templates(), FConnection);
    EXPECT_FALSE(listed.unreadable);
    ASSERT_EQ(FServer.Batches().size(), 1u);
    const std::string sql = FServer.Batches()[0].text;  // a copy: Batches() is one too
    EXPECT_EQ(Count(sql, "[Od]]d' 1=1 3=3].sys."), 4u) << sql;
    EXPECT_EQ(Count(sql, "DB_ID(N'Od]d'' 1=1 3=3')"), 1u) << sql;
    EXPECT_EQ(Count(sql, "1=1"), 5u) << sql;
    EXPECT_EQ(Count(sql, "3=3"), 5u) << sql;
}

// A catalog that cannot be read is no database of the site only when the server says it has no
// database of that name; any other failure says nothing of its links.
TEST_F(InstalledLinksTest, AnUnreadableCatalogIsAbsentOnlyWhenTheServerHasNoSuchDatabase) {
    FServer.AnswerWhen({"DB_ID(N'Quilbet')", {"DatabaseId"}, {{std::nullopt}}});
    FServer.AnswerWhen({"DB_ID(N'Orlest')", {"DatabaseId"}, {{"7"}}});
    FServer.FailWhen(test::Failure("[Quilbet].sys.triggers", 208,
                                   "Invalid object name 'Quilbet.sys.triggers'."));
    FServer.FailWhen(
        test::Failure("[Orlest].sys.triggers", 1222, "Lock request time out period exceeded."));
    const auto listed =
        ListInstalledLinks({"Quilbet", "Orlest", "BioStar"}, Templates(), FConnection);
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_TRUE(listed[0].absent);
    EXPECT_FALSE(Failed(listed[0]));
    EXPECT_FALSE(listed[1].absent);
    EXPECT_TRUE(Failed(listed[1]));
    EXPECT_EQ(listed[1].unreadable, "Lock request time out period exceeded.");
    EXPECT_FALSE(listed[2].unreadable);
    EXPECT_FALSE(listed[2].absent);
}

TEST_F(InstalledLinksTest, OnlyLinkTriggersAreListedWhateverTheirCase) {
    FServer.AnswerWhen({"sys.triggers",
                        {"TableName", "SchemaName", "TriggerName", "Target", "Enabled", "Created"},
                        {{"TblLogs", "dbo", "toosuntriger", "0", "0", "2026-01-01 00:00:00"},
                         {"TblLogs", "dbo", "Audit", "0", "1", "2026-01-01 00:00:00"},
                         {"ClockRecord", "dbo", "Elm_Insert", std::nullopt, "1", "x"}}});
    const TDatabaseLinks listed = ListInstalledLinks("Orlest", Templates(), FConnection);
    ASSERT_EQ(listed.links.size(), 2u);
    EXPECT_EQ(FullName(listed.links[0]), "Orlest.dbo.toosuntriger");
    EXPECT_EQ(listed.links[0].target, 0);
    EXPECT_FALSE(listed.links[0].enabled);
    EXPECT_EQ(listed.links[1].table, "ClockRecord");
    EXPECT_EQ(listed.links[1].target, std::nullopt);
    EXPECT_TRUE(listed.links[1].enabled);
}

TEST_F(InstalledLinksTest, ADatabaseThatCannotBeOpenedSaysSo) {
    FServer.FailWhen(test::Failure("sys.triggers", 916, "not able to access the database"));
    const TDatabaseLinks listed = ListInstalledLinks("Orlest", Templates(), FConnection);
    EXPECT_EQ(listed.unreadable, "not able to access the database");
    EXPECT_TRUE(listed.links.empty());
}

// A server that refuses the login is asked once, not once per database: each attempt could wait
// for the login to time out.
TEST(InstalledLinks, ALoginThatFailsIsTriedOnce) {
    test::TTdsTestServer server;
    test::TTempDir dir;
    std::string ini = server.SettingsIni();
    ini.replace(ini.find(test::TTdsTestServer::kPassword), 4, "Nope");
    dir.Write("InitPrg.ini", ini);
    TConnection connection;
    EXPECT_FALSE(
        ConnectFromIni(connection, "DataBase", TSettingsFile(SettingsFilePath(dir.Path()))));
    const int before = server.Connections();
    const auto listed =
        ListInstalledLinks({"BioStar", "Meldane", "Orlest"}, Templates(), connection);
    EXPECT_EQ(server.Connections(), before + 1);
    ASSERT_EQ(listed.size(), 3u);
    for (const TDatabaseLinks& database : listed) {
        EXPECT_TRUE(database.unreadable) << database.database;
        EXPECT_EQ(database.unreadable, listed.front().unreadable);
    }
    EXPECT_EQ(listed[2].database, "Orlest");
}

TEST_F(InstalledLinksTest, RemovalQuotesSchemaAndName) {
    FServer.AddDatabase("Orlest");
    TBatchRunner runner(FConnection);
    const TInstalledLink link{"Orlest", "dbo", "TblLogs", "x] DROP TABLE y --[", 0, true, ""};
    const TStatus status = RemoveInstalledLink(link, Templates(), runner);
    EXPECT_TRUE(status.success) << status.text;
    ASSERT_EQ(FServer.Batches().size(), 1u);
    EXPECT_EQ(FServer.Batches()[0].text,
              "use [Orlest] \r\n\r\nDROP TRIGGER [dbo].[x]] DROP TABLE y --[]");
}

// A name from the catalog reaches the server in its brackets and inside the one batch of the
// change, whatever it holds, as the schema, the table and the trigger: for a drop, and for
// switching the link off and on.
class ChangeOfAHostileName : public test::TConnectedTest,
                              public testing::WithParamInterface<test::THostileName> {};

TEST_P(ChangeOfAHostileName, IsOneWholeBatch) {
    const std::string& name = GetParam().text;
    FServer.AddDatabase("Orlest");
    TBatchRunner runner(FConnection);
    const std::pair<TLinkChange, std::string> changes[] = {
        {TLinkChange::kRemove, "DROP TRIGGER "},
        {TLinkChange::kDisable, "DISABLE TRIGGER "},
        {TLinkChange::kEnable, "ENABLE TRIGGER "}};
    for (const TInstalledLink& link :
         {TInstalledLink{"Orlest", name, "TblLogs", "Clock_Insert", 0, true, ""},
          TInstalledLink{"Orlest", "dbo", name, "Clock_Insert", 0, true, ""},
          TInstalledLink{"Orlest", "dbo", "TblLogs", name, 0, true, ""}}) {
        for (const auto& [change, statement] : changes) {
            FServer.ClearBatches();
            const TStatus status = ChangeInstalledLink(link, change, Templates(), runner);
            EXPECT_TRUE(status.success) << status.text;
            const std::string on = change == TLinkChange::kRemove
                                       ? ""
                                       : " ON " + QuoteName(link.schema) + "." + QuoteName(link.table);
            EXPECT_EQ(test::Texts(FServer.Batches()),
                      std::vector<std::string>{"use [Orlest] \r\n\r\n" + statement +
                                               QuoteName(link.schema) + "." +
                                               QuoteName(link.trigger) + on});
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Names, ChangeOfAHostileName, testing::ValuesIn(test::kHostileNames),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InstalledLinksTest, ARemovalWhoseFailureSaysNothingIsNoSuccess) {
    FServer.AddDatabase("Orlest");
    FServer.FailWhen(test::Failure("DROP TRIGGER", 50000, " "));
    TBatchRunner runner(FConnection);
    const TStatus status = RemoveInstalledLink(
        {"Orlest", "dbo", "TblLogs", "ToosunTriger", 0, true, ""}, Templates(), runner);
    EXPECT_FALSE(status.success);
    EXPECT_EQ(status.text,
              std::string(texts::kLinkRemovalError) + "\r\n" + texts::kUnknownBatchError + "\r\n");
}

}  // namespace
}  // namespace iot
