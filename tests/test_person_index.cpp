// Whether an index serves the read that a link makes for every punch, and the program's own index.
#include "links/PersonIndex.h"

#include "data/TextUtil.h"
#include "links/CommandTexts.h"
#include "links/ReviewScript.h"
#include "tests/support/ConnectedTest.h"
#include "tests/support/ExpectedBatches.h"
#include "tests/support/TdsTestServer.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace iot {
namespace {

const TScriptTemplates& Templates() {
    static const TScriptTemplates templates;
    return templates;
}

const TAttendanceTable kSmsIo{"Meldane", "tbl_IO", "Member_Ref"};
const TAttendanceTable kSchoolIo{"Quilbet", "Ans_IO", "Student_Ref"};

// Steps one character past each hit, so overlapping hits count too; the match is case-sensitive.
std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// Takes the word as a regular expression, so a caller escapes its dots; the boundaries at both
// ends keep a longer name from matching, as @Date does not match inside @DateFrom.
bool Mentions(const std::string& text, const std::string& word) {
    return std::regex_search(text, std::regex("\\b" + word + "\\b", std::regex::icase));
}

struct TLinkReads {
    TScriptId script;
    std::optional<std::string> table;  // the full name in device database "Dev"
    const char* person;
};

// Every link that reads attendance rows reads the table named here, for the persons of a date by
// the person column; the buffet reads none.
TEST(AttendanceTable, IsTheTableEachLinkReadsByPersonAndDate) {
    const TLinkReads cases[] = {
        {TScriptId::qrBioStarToMeldane, "Meldane.dbo.tbl_IO", "Member_Ref"},
        {TScriptId::qrToosunToMeldane, "Meldane.dbo.tbl_IO", "Member_Ref"},
        {TScriptId::qrClockToTorvisk, "Dev.dbo.tbl_IO", "Member_Ref"},
        {TScriptId::qrElmosanatToMeldane, "Meldane.dbo.tbl_IO", "Member_Ref"},
        {TScriptId::qrBioStarToQuilbet, "Quilbet.dbo.Ans_IO", "Student_Ref"},
        {TScriptId::qrToosunToQuilbet, "Quilbet.dbo.Ans_IO", "Student_Ref"},
        {TScriptId::qrElmoSanatToQuilbet, "Quilbet.dbo.Ans_IO", "Student_Ref"},
        {TScriptId::qrToosunToQuilbetBoofe, std::nullopt, ""},
        {TScriptId::Transfer_BioStar_Meldane, std::nullopt, ""},
    };
    for (const TLinkReads& c : cases) {
        const auto table = AttendanceTableOf(c.script, "Dev");
        // Stops here on a mismatch, because both optionals are read below.
        ASSERT_EQ(table.has_value(), c.table.has_value()) << ScriptName(c.script);
        if (!table) continue;
        EXPECT_EQ(FullName(*table), *c.table);
        EXPECT_EQ(table->personColumn, c.person);
        const std::string& text = Templates().Template(c.script);
        // A script already runs in the device database, so it names a table there bare; a table of
        // another database is written with its full name, dots escaped for the expression.
        const std::string from = table->database == "Dev" ? "" : table->database + "\\.dbo\\.";
        EXPECT_TRUE(Mentions(text, "FROM " + from + table->table + " AS Rows\\s+WHERE Rows\\." +
                                       table->personColumn + " = @Person AND Rows\\.xDate = @Date"))
            << ScriptName(c.script);
    }
}

// The database's name is quoted wherever the read names it, even one that holds a placeholder or
// a closing bracket; the table and the column go as data.
TEST(PersonIndexRead, QuotesTheDatabaseEverywhereAndPassesNamesAsData) {
    const std::string sql = PersonIndexRead({"Od]d 1=1 3=3", "tbl_IO", "Member_Ref"}, Templates());
    // Eight references to the database, and the same eight counts of 1=1 and 3=3, mean that those
    // texts occur only inside the name and were left alone there.
    EXPECT_EQ(Count(sql, "[Od]]d 1=1 3=3].sys."), 8u) << sql;
    EXPECT_EQ(Count(sql, "1=1"), 8u) << sql;
    EXPECT_EQ(Count(sql, "3=3"), 8u) << sql;
    EXPECT_NE(sql.find("SELECT @Table = N'tbl_IO', @Person = N'Member_Ref'\r\n"), std::string::npos)
        << sql;
    EXPECT_EQ(sql.find("4=4"), std::string::npos);
    // The recorded set-up batches end with this read, so its text cannot change without that
    // recording.
    EXPECT_EQ(PersonIndexRead(kSmsIo, Templates()),
              test::ExpectedBatches("setup_BioStar_SMS_60").back());
}

TEST(PersonIndexScripts, MakeAndDropTheProgramsOwnIndexOnly) {
    EXPECT_EQ(PersonIndexName(Templates()), "IX_IOTorvisk_PersonDate");
    EXPECT_EQ((std::vector<std::string>{PersonIndexCreation(kSmsIo, Templates()),
                                        PersonIndexRemoval(kSmsIo, Templates())}),
              test::ExpectedBatches("person_index_SMS"));
    // Each template spells the name out itself, so a rename has to reach both, or the drop would
    // look for an index that the creation does not make.
    for (const TScriptId id : {TScriptId::qrCreatePersonIndex, TScriptId::qrDropPersonIndex}) {
        const std::string& text = Templates().Template(id);
        EXPECT_EQ(Count(text, "[IX_IOTorvisk_PersonDate]"), 1u) << ScriptName(id);
    }
}

// Whatever the database's name holds, it stays inside its brackets: the selector is replaced
// last, so no placeholder in the name is filled.
TEST(PersonIndexScripts, TheDatabaseCannotChangeWhatTheyDo) {
    const TAttendanceTable hostile{"x] DROP DATABASE y -- 3=3 4=4 5=5 6=6", "tbl_IO", "Member_Ref"};
    for (const std::string& sql :
         {PersonIndexCreation(hostile, Templates()), PersonIndexRemoval(hostile, Templates())}) {
        // The bracket in x] is doubled, so it closes nothing and the DROP DATABASE stays part of
        // one quoted name.
        EXPECT_TRUE(sql.starts_with("use [x]] DROP DATABASE y -- 3=3 4=4 5=5 6=6] \r\n")) << sql;
        // One hit is the name's own copy: none would mean that the name had been filled in, two
        // that the template kept a placeholder.
        for (const char* placeholder : {"3=3", "4=4", "5=5", "6=6"})
            EXPECT_EQ(Count(sql, placeholder), 1u) << sql;
        EXPECT_EQ(Count(sql, " ON [dbo].[tbl_IO]"), 1u) << sql;
    }
}

struct TFactCase {
    const char* name;
    // Rows of index name and row count, of which each fills one: a named row is an index that
    // serves the read, the unnamed row carries the table's count.
    std::vector<std::vector<std::optional<std::string>>> rows;
    bool found;
    std::int64_t rows_;
    bool served;
    bool own;
};

class PersonIndexFact : public test::TConnectedTest,
                        public testing::WithParamInterface<TFactCase> {};

TEST_P(PersonIndexFact, IsReadFromTheAnswer) {
    FServer.AnswerWhen(
        {"[Quilbet].sys.index_columns", {"IndexName", "TableRows"}, GetParam().rows});
    const TPersonIndexFact fact = ReadPersonIndex(kSchoolIo, Templates(), FConnection);
    // One batch answers everything, and the check has to stop the test before Batches()[0] is
    // read.
    ASSERT_EQ(FServer.Batches().size(), 1u);
    EXPECT_EQ(FServer.Batches()[0].text, PersonIndexRead(kSchoolIo, Templates()));
    EXPECT_FALSE(fact.unreadable);
    EXPECT_EQ(fact.found, GetParam().found);
    EXPECT_EQ(fact.rows, GetParam().rows_);
    EXPECT_EQ(IsServed(fact), GetParam().served);
    EXPECT_EQ(HasOwnIndex(fact, Templates()), GetParam().own);
    const std::optional<std::string> note = UnservedNote(fact);
    // A table that was not found gets no note, since there is nothing to index.
    EXPECT_EQ(note.has_value(), GetParam().found && !GetParam().served);
    if (note) {
        // The count is that of NoIndex, the one case that is found and unserved; another such case
        // needs the same count or a field for it.
        EXPECT_EQ(*note, WithArguments(texts::kSetupUnservedTable,
                                       {"Quilbet.dbo.Ans_IO", "Student_Ref", "1234567"}));
    }
}

// No rows at all means that the table is not there, while a null name with a count means that it
// is there, and without named rows it has no serving index. The count row may come first or last,
// and a count of 0 is still a found table. The own index is known in whatever case the server
// spells its name.
const TFactCase kFacts[] = {
    {"NoTable", {}, false, 0, false, false},
    {"NoIndex", {{std::nullopt, "1234567"}}, true, 1234567, false, false},
    {"SitesIndex", {{std::nullopt, "0"}, {"IX_Student", std::nullopt}}, true, 0, true, false},
    {"OwnIndex",
     {{"ix_iotorvisk_persondate", std::nullopt}, {std::nullopt, "7"}},
     true,
     7,
     true,
     true},
};

INSTANTIATE_TEST_SUITE_P(Answers, PersonIndexFact, testing::ValuesIn(kFacts),
                         [](const auto& info) { return std::string(info.param.name); });

using PersonIndexRun = test::TConnectedTest;

TEST_F(PersonIndexRun, ACatalogThatCannotBeReadSaysSoAndAddsNoNote) {
    FServer.FailWhen(test::Failure("sys.index_columns", 916, "not able to access the database"));
    const TPersonIndexFact fact = ReadPersonIndex(kSmsIo, Templates(), FConnection);
    // The server's message is kept as the reason. Without an answer nothing is known of the index,
    // so the note that none serves must stay away.
    EXPECT_EQ(fact.unreadable, "not able to access the database");
    EXPECT_FALSE(UnservedNote(fact));
}

TEST_F(PersonIndexRun, MakingAndDroppingSayHowItWent) {
    FServer.AddDatabase("Meldane");
    const TStatus made = CreatePersonIndex(kSmsIo, Templates(), FConnection);
    EXPECT_TRUE(made.success);
    EXPECT_EQ(made.text,
              std::string(texts::kIndexCreated) + " Meldane.dbo.tbl_IO.IX_IOTorvisk_PersonDate");
    FServer.FailWhen(test::Failure("DROP INDEX", 3701, "Cannot drop the index."));
    const TStatus dropped = DropPersonIndex(kSmsIo, Templates(), FConnection);
    EXPECT_FALSE(dropped.success);
    EXPECT_EQ(dropped.text, std::string(texts::kIndexDropError) + "\r\nCannot drop the index.");
    // These two batches are all that was sent: neither call reads the catalog afterwards, so its
    // status rests on the batch's own answer.
    EXPECT_EQ(test::Texts(FServer.Batches()), test::ExpectedBatches("person_index_SMS"));
}

// How a change of the index ended: what the server answered, then what the catalog shows once
// the batch has ended; a success is the catalog showing what the change was for.
struct TChangeEnd {
    const char* name;
    TIndexChange change;
    TExecResult batch;
    bool cancelled;
    std::optional<std::string> unreadable;  // the read of the catalog after the batch
    bool ownIndexAfter;
    bool success;
    std::vector<std::string> lines;
};

void PrintTo(const TChangeEnd& end, std::ostream* os) { *os << end.name; }

const std::string kOwn = " Meldane.dbo.tbl_IO.IX_IOTorvisk_PersonDate";
const TExecResult kDone{};
const TExecResult kRefused{false, "Cannot find the object \"dbo.tbl_IO\".", false, false};
const TExecResult kCancelled{false, "Operation canceled", false, false};
// The last flag marks the timeout, which the result carries itself, while a cancel is told by a
// separate argument.
const TExecResult kTimedOut{false, "Query timeout expired", false, true};
constexpr TIndexChange kCreate = TIndexChange::kCreate;
constexpr TIndexChange kDrop = TIndexChange::kDrop;

// TimedOutButMade succeeds and DoneButNotInTheCatalog fails, because the batch's own answer does
// not decide. The first line tells how the batch ended, and a refusal adds the server's message.
// The catalog's line follows unless the batch was done and the catalog agrees. When the catalog
// cannot be read, the change counts as failed and the read's error comes last.
const TChangeEnd kChangeEnds[] = {
    {"Made", kCreate, kDone, false, {}, true, true, {texts::kIndexCreated + kOwn}},
    {"Dropped", kDrop, kDone, false, {}, false, true, {texts::kIndexDropped + kOwn}},
    {"RefusedAndNotMade",
     kCreate,
     kRefused,
     false,
     {},
     false,
     false,
     {texts::kIndexCreationError, kRefused.error, texts::kIndexNotOnTable + kOwn}},
    {"CancelledAndNotMade",
     kCreate,
     kCancelled,
     true,
     {},
     false,
     false,
     {texts::kIndexCreationCancelled, texts::kIndexNotOnTable + kOwn}},
    // The server had made it by the time the cancel reached it.
    {"CancelledTooLate", kCreate, kDone, true, {}, true, true, {texts::kIndexCreated + kOwn}},
    // The time ran out, and the server went on and made it all the same.
    {"TimedOutButMade",
     kCreate,
     kTimedOut,
     false,
     {},
     true,
     true,
     {texts::kIndexCreationTimedOut, texts::kIndexOnTable + kOwn}},
    {"DropCancelledKeepsIt",
     kDrop,
     kCancelled,
     true,
     {},
     true,
     false,
     {texts::kIndexDropCancelled, texts::kIndexOnTable + kOwn}},
    {"DropTimedOut",
     kDrop,
     kTimedOut,
     false,
     {},
     true,
     false,
     {texts::kIndexDropTimedOut, texts::kIndexOnTable + kOwn}},
    // Reported done, yet the catalog does not show it.
    {"DoneButNotInTheCatalog",
     kCreate,
     kDone,
     false,
     {},
     false,
     false,
     {texts::kIndexCreated + kOwn, texts::kIndexNotOnTable + kOwn}},
    {"CatalogUnreadable",
     kCreate,
     kCancelled,
     true,
     "lock request time out period exceeded",
     false,
     false,
     {texts::kIndexCreationCancelled, texts::kIndexStateUnknown,
      "lock request time out period exceeded"}},
};

class IndexChangeEnd : public testing::TestWithParam<TChangeEnd> {};

TEST_P(IndexChangeEnd, SaysWhatTheServerAnsweredThenWhatTheCatalogShows) {
    const TChangeEnd& end = GetParam();
    // IX_Site is there in each case and would serve the read by itself, so the outcome has to look
    // for the program's index by name and not ask whether the table is served.
    TPersonIndexFact after{kSmsIo, end.unreadable, !end.unreadable, 1200000, {"IX_Site"}};
    // Spelled in lower case, so the name must be compared without regard to case.
    if (end.ownIndexAfter) after.indexes.push_back("ix_iotorvisk_persondate");
    const TStatus outcome =
        IndexChangeOutcome(end.change, end.batch, end.cancelled, after, Templates());
    EXPECT_EQ(outcome.success, end.success);
    std::string lines;
    for (const std::string& line : end.lines) lines += (lines.empty() ? "" : "\r\n") + line;
    EXPECT_EQ(outcome.text, lines);
}

INSTANTIATE_TEST_SUITE_P(Ends, IndexChangeEnd, testing::ValuesIn(kChangeEnds),
                         [](const auto& info) { return std::string(info.param.name); });

// Fills in dbo, enabled and an empty creation time; no target means that the product cannot be
// told from the trigger.
TInstalledLink Link(const char* database, const char* table, const char* trigger,
                    std::optional<int> target) {
    return {database, "dbo", table, trigger, target, true, ""};
}

// Each table once, in the order the links come, then the chosen link's; a trigger that no script
// makes, or whose product cannot be told, reads nothing the window knows of.
TEST(AttendanceTablesRead, AreTheInstalledAndTheChosenLinksTablesEachOnce) {
    // In Orlest the buffet link (target 2) and Audit give nothing, and toosun_insert, matched
    // whatever its case, gives Quilbet's Ans_IO. The unreadable database is passed over. In SmsDb
    // the clock link reads tbl_IO of SmsDb itself, and the trigger without a target gives nothing.
    // BioStar's school link would give Ans_IO again and is dropped as a duplicate. The chosen link
    // adds Meldane's table at the end.
    const std::vector<TDatabaseLinks> listed = {
        {"Orlest",
         std::nullopt,
         {Link("Orlest", "TblLogs", "Toosun_Insert", 2), Link("Orlest", "TblLogs", "Audit", 0),
          Link("Orlest", "TblLogs", "toosun_insert", 1)}},
        {"Unreadable", "denied", {}},
        {"SmsDb",
         std::nullopt,
         {Link("SmsDb", "tbl_ClockRecord", "Clock_Insert", 0),
          Link("SmsDb", "TB_EVENT_LOG", "Clock_Insert", std::nullopt)}},
        {"BioStar", std::nullopt, {Link("BioStar", "TB_EVENT_LOG", "Clock_Insert", 1)}},
    };
    std::vector<std::string> names;
    for (const TAttendanceTable& table :
         AttendanceTablesRead(listed, {"BioStar", 0, 0, "60"}, Templates()))
        names.push_back(FullName(table) + "." + table.personColumn);
    EXPECT_EQ(names, (std::vector<std::string>{"Quilbet.dbo.Ans_IO.Student_Ref",
                                               "SmsDb.dbo.tbl_IO.Member_Ref",
                                               "Meldane.dbo.tbl_IO.Member_Ref"}));
    EXPECT_TRUE(AttendanceTablesRead({}, {"BioStar", 2, 1, "60"}, Templates()).empty());
}

std::vector<std::string> SavedBatches(const TLinkChoice& choice, bool withIndex) {
    const TReviewScript script = ComposeReviewScript(choice, {}, Templates(), withIndex);
    EXPECT_FALSE(script.refusal);
    // Cuts the byte order mark off before the split, or it would be part of the first batch.
    return SplitScriptBatches(script.text.substr(kUtf8Bom.size()));
}

// Asked for, the saved script ends with the making of the index on the link's table; the buffet
// reads no table, so there is none to make.
TEST(ReviewScriptIndex, EndsTheSavedScriptWhenAskedFor) {
    const TLinkChoice sms{"BioStar", 0, 0, "60"};
    const std::vector<std::string> plain = SavedBatches(sms, false);
    std::vector<std::string> withIndex = SavedBatches(sms, true);
    ASSERT_EQ(withIndex.size(), plain.size() + 1);
    EXPECT_EQ(Trim(withIndex.back()), test::ExpectedBatches("person_index_SMS").front());
    // With the index batch gone, the last batch must be the one the plain script ends with, so the
    // option only adds at the end.
    withIndex.pop_back();
    EXPECT_EQ(Trim(withIndex.back()), Trim(plain.back()));
    EXPECT_EQ(Count(plain.back(), "CREATE NONCLUSTERED INDEX"), 0u);
    const TLinkChoice buffet{"Orlest", 2, 1, ""};
    EXPECT_EQ(SavedBatches(buffet, true), SavedBatches(buffet, false));
}

}  // namespace
}  // namespace iot
