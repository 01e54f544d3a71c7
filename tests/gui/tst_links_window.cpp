/*
 * Drives the links window through simulated clicks against a scripted TDS server and checks three
 * things: the batches that arrive, the status shown, and the rows of the two lists. A test scripts
 * the server's answers, failures or holds first, because opening the window already reads the
 * catalogs, and then opens it through OpenLinks. Before the step under test it often clears the
 * recorded batches, so that later counts cover that step alone. The answer to a dialog is queued
 * before the click that brings the dialog up. Server, answerer, main window and program directory
 * come from the base class and are renewed around each test.
 */
#include "app/Captions.h"
#include "app/LinksWindow.h"
#include "app/Main.h"
#include "data/BatchRunner.h"
#include "data/ShamsiDate.h"
#include "data/TextUtil.h"
#include "links/CommandTexts.h"
#include "links/LinkMarker.h"
#include "links/NeedsCheck.h"
#include "links/SetupCommand.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/support/ExpectedBatches.h"
#include "tests/support/LinkScripts.h"
#include "tests/support/TdsTestServer.h"

#include <QAbstractButton>
#include <QCursor>
#include <QFontInfo>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyleFactory>
#include <QTest>

#include <QPointer>
#include <QTimer>

#include <fstream>
#include <iterator>
#include <optional>

using iot::app::TFrmLinks;
using iot::app::TFrmMain;
using iot::app::TProductIndexPanel;
using iot::test::Failure;
using iot::test::kExpectedCream;
using iot::test::kExpectedDatabaseBand;
using iot::test::kExpectedPink;
using iot::test::kServerWaitMs;
using iot::test::Ltr;
using iot::test::ShownLines;
using iot::test::TDialogAnswerer;
using iot::test::Texts;
using iot::test::TProgramDir;
using iot::test::Utf8;
namespace texts = iot::texts;

namespace {

// Three bytes and the terminating zero. The script test cuts exactly 3 bytes after it has checked
// for this mark, so the two must agree.
constexpr char kUtf8Bom[] = "\xEF\xBB\xBF";

// What the catalog of one device database answers: table, schema, trigger, target, enabled,
// created and the trigger's text, which a row may leave out.
iot::test::TResultSet Triggers(const std::string& database,
                               std::vector<std::vector<std::optional<std::string>>> rows) {
    // Pads a short row with nulls up to the seven columns named below. A row of six values, for
    // example, gets a null Definition, which the window shows as a text it does not know.
    for (auto& row : rows) row.resize(7);
    return {
        "[" + database + "].sys.triggers",
        {"TableName", "SchemaName", "TriggerName", "Target", "Enabled", "Created", "Definition"},
        std::move(rows)};
}

// A link's trigger text as the set-up installs it now, or as it did before the links read the
// attendance table once per insert.
std::string CurrentText(iot::TScriptId id, std::int32_t interval) {
    // The database name is fixed, so this text fits a link listed under BioStar only. OlderText is
    // tied to Orlest in the same way.
    return iot::test::TriggerText(id, "BioStar", interval, iot::TScriptTemplates());
}
std::string OlderText(iot::TScriptId id, std::int32_t interval) {
    return iot::TriggerTextOf(iot::test::ReferenceLinkScript(id, "Orlest", interval));
}

// What the catalog of a product database answers about its attendance table: the row count (no
// index name), then each index that leads with the person column.
iot::test::TResultSet Indexes(const std::string& database, const char* rows,
                              const std::vector<std::string>& indexes = {}) {
    // The first row has no index name and carries the row count. Indexes("Meldane", "1200000",
    // {"IX_Site"}) gives {null, "1200000"} and then {"IX_Site", null}.
    iot::test::TResultSet answer{
        "[" + database + "].sys.index_columns", {"IndexName", "TableRows"}, {{std::nullopt, rows}}};
    for (const std::string& index : indexes) answer.rows.push_back({index, std::nullopt});
    return answer;
}

// The one index name for which the window offers the drop. Another index, such as IX_Site, serves
// the read just as well but leaves the drop button disabled.
constexpr char kOwnIndex[] = "IX_IOTorvisk_PersonDate";
// In the making of the index only.
constexpr char kCreateIndex[] = "CREATE NONCLUSTERED INDEX";

// Counts batches, not occurrences: a batch that holds the part twice counts once. The search is
// case-sensitive.
int CountContaining(const std::vector<iot::test::TRecordedBatch>& batches,
                    const std::string& part) {
    return static_cast<int>(std::count_if(batches.begin(), batches.end(), [&](const auto& b) {
        return b.text.find(part) != std::string::npos;
    }));
}

// The visible cells of a row as plain text. Empty cells at the end are dropped, so a note compares
// as a list of one text and a link without an interval as a list of six; an empty cell between
// filled ones stays.
QStringList RowOf(const QTreeWidgetItem* item) {
    QStringList row;
    for (int column = 0; column < item->columnCount(); ++column) {
        QString text = item->text(column);
        text.remove(QChar(0x2066));  // direction isolates
        text.remove(QChar(0x2069));
        row << text;
    }
    while (!row.isEmpty() && row.back().isEmpty()) row.removeLast();
    return row;
}

// Binary mode keeps the CR LF pairs and the byte order mark as they were written, which the script
// tests check. A file that cannot be opened reads as an empty string.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace

// Qt Test runs the private slots as tests, apart from the set-up, clean-up and _data functions.
// The helpers stand in the plain private section at the end, so they are not taken for tests.
class TestLinksWindow : public iot::test::TProgramTest {
    Q_OBJECT

private slots:
    void initTestCase() { iot::test::SetUpTestApplication(); }

    // Runs before each test and each data row, so no scripted answer or recorded batch carries
    // over. FrmLinks is left open because the tests work in that window themselves; the answerer
    // is there for the dialogs that come up over it.
    void init() {
        StartProgram();
        FAnswerer->LeaveOpen(QStringLiteral("FrmLinks"));
    }

    // Qt Test calls this after a failed test as well, so a failure halfway does not leave its
    // program running into the next test.
    void cleanup() { StopProgram(); }

    // Covers each kind of row at once: current, older and unknown trigger texts, known and unknown
    // targets, databases without links and one that refuses the read. The AuditUsers trigger of
    // BioStar is answered too but must not be listed, while the Toosun_Insert trigger must be,
    // although its target is just as null.
    void listsTheLinkTriggersOfEveryDatabase() {
        AnswerWithLinksOfEveryKind();
        TFrmLinks* links = OpenLinks();
        iot::test::SaveScreenshot(links, QStringLiteral("links_window"));

        // One read of each catalog, one of the indexes of the one product table that the links
        // and the choice read, and nothing that changes the connection's database.
        const auto batches = FServer->Batches();
        // Five databases give five trigger reads, and one index read makes six batches. The exact
        // total shows that opening the window sends nothing further.
        QCOMPARE(CountContaining(batches, "sys.triggers"), 5);
        QCOMPARE(CountContaining(batches, "[Meldane].sys.index_columns"), 1);
        QCOMPARE(batches.size(), std::size_t(6));
        for (const auto& batch : batches) {
            QVERIFY(!QString::fromStdString(batch.text).contains("use ", Qt::CaseInsensitive));
            QCOMPARE(batch.database, std::string("master"));
        }

        QTreeWidget* tree = links->tvLinks;
        QCOMPARE(tree->topLevelItemCount(), 5);
        const QStringList none{Utf8(texts::kNoLinksInstalled)};
        const QString sms = Utf8(texts::kTargetSms);
        // One list for each database, in the order of the names below. The catalog's values appear
        // converted: 2026-03-01 as 1404/12/10, target 0 as SMS, 2 as buffet and null as unknown.
        // The last two links were answered without a text, so they have no interval and their rows
        // end one cell earlier.
        const QList<QList<QStringList>> expected = {
            {{"Clock_Insert", "dbo.TB_EVENT_LOG", sms, Utf8(texts::kLinkEnabled),
              "1404/12/10 08:00:00", Utf8(texts::kLinkTextCurrent),
              Utf8(texts::kIntervalSeconds).arg(60)}},
            {none},
            {{Utf8(texts::kDatabaseUnreadable)}},
            {none},
            {{"ToosunTriger", "dbo.TblLogs", sms, Utf8(texts::kLinkDisabled), "1404/11/12 09:30:00",
              Utf8(texts::kLinkTextOlder), Utf8(texts::kIntervalSeconds).arg(120)},
             {"toosun_insert", "dbo.TblLogs", Utf8(texts::kTargetBuffet), Utf8(texts::kLinkEnabled),
              "1404/11/13 10:00:00", Utf8(texts::kLinkTextUnknown)},
             {"Toosun_Insert", "dbo.TblLogs", Utf8(texts::kTargetUnknown),
              Utf8(texts::kLinkEnabled), "1404/11/14 11:00:00", Utf8(texts::kLinkTextUnknown)}},
        };
        // The order of the top rows is fixed by the window, not by the order in which the answers
        // were scripted. SelectLink relies on it: index 0 is BioStar and 3 is Elmosanat.
        const QStringList databases{"BioStar", "Meldane", "Quilbet", "Elmosanat", "Orlest"};
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            QTreeWidgetItem* database = tree->topLevelItem(i);
            QCOMPARE(database->text(0), databases[i]);
            QList<QStringList> rows;
            // The whole list is collected before it is compared, so a missing or an extra row
            // fails as well as a wrong one.
            for (int j = 0; j < database->childCount(); ++j) rows << RowOf(database->child(j));
            QCOMPARE(rows, expected[i]);
        }
        // Nothing has been selected yet, and removal needs a selected link.
        QVERIFY(!links->BitBtnRemove->isEnabled());
    }

    // Each product table that a link or the choice reads once, with its rows and what serves
    // the read of one person's rows.
    void showsTheIndexFactOfEachProductTable() {
        // Four links lead to two product tables. The Meldane and Elmosanat links share target 0
        // and so one table, and the Orlest link with target 2 adds no row.
        FServer->AnswerWhen(Triggers(
            "BioStar", {{"TB_EVENT_LOG", "dbo", "Clock_Insert", "1", "1", "2026-03-01 08:00:00"}}));
        FServer->AnswerWhen(Triggers("Meldane", {{"tbl_ClockRecord", "dbo", "Clock_Insert", "0",
                                                  "1", "2026-03-02 08:00:00"}}));
        FServer->AnswerWhen(Triggers(
            "Elmosanat", {{"ClockRecord", "dbo", "Eml_Insert", "0", "1", "2026-03-03 08:00:00"}}));
        FServer->AnswerWhen(Triggers(
            "Orlest", {{"TblLogs", "dbo", "Toosun_Insert", "2", "1", "2026-03-04 08:00:00"}}));
        FServer->AnswerWhen(Indexes("Quilbet", "5000", {"IX_Ans_IO_Student", "IX_Student_Day"}));
        FServer->AnswerWhen(Indexes("Meldane", "1200000"));
        TFrmLinks* links = OpenLinks();
        iot::test::SaveScreenshot(links, QStringLiteral("links_window_indexes"));

        QTreeWidget* tree = links->GroupBoxIndexes->tvIndexes;
        QCOMPARE(tree->topLevelItemCount(), 2);
        QCOMPARE(RowOf(tree->topLevelItem(0)),
                 (QStringList{"Quilbet.dbo.Ans_IO", "5000", "IX_Ans_IO_Student, IX_Student_Day"}));
        QCOMPARE(RowOf(tree->topLevelItem(1)),
                 (QStringList{"Meldane.dbo.tbl_IO", "1200000", Utf8(texts::kNoPersonIndex)}));
        // One read for each table, not for each link: the two links with target 0 must not cause a
        // second read of the Meldane table.
        QCOMPARE(CountContaining(FServer->Batches(), "sys.index_columns"), 2);
        // A served table: nothing to make, and no index of ours to drop.
        QVERIFY(!links->GroupBoxIndexes->BitBtnCreateIndex->isEnabled());
        QVERIFY(!links->GroupBoxIndexes->BitBtnDropIndex->isEnabled());
        // The other row has no index that serves the read, so making one is offered. The drop
        // stays disabled, since there is no index of the program's own to remove.
        SelectRow(links, 1);
        QVERIFY(links->GroupBoxIndexes->BitBtnCreateIndex->isEnabled());
        QVERIFY(!links->GroupBoxIndexes->BitBtnDropIndex->isEnabled());
    }

    void createsTheIndexAfterYesOnly_data() {
        QTest::addColumn<bool>("refused");
        QTest::newRow("made") << false;
        QTest::newRow("refused") << true;
    }

    void createsTheIndexAfterYesOnly() {
        // Both rows share the question, the No and the Yes. They part after the creation: a
        // refused one must leave the list as it was, a successful one must show the new index.
        QFETCH(bool, refused);
        const QString denied = QStringLiteral(
            "Cannot find the object \"dbo.tbl_IO\" because it does not exist or you do not have "
            "permissions.");
        if (refused) {
            // A single answer is enough here: the failed creation changes nothing, so the read
            // after it has to show the same table without an index.
            FServer->AnswerWhen(Indexes("Meldane", "1200000"));
            FServer->FailWhen(Failure("CREATE NONCLUSTERED INDEX", 1088, denied.toStdString()));
        } else {
            // Once made, the catalog shows it: the read after runs where the creation left it.
            FServer->AnswerWhen(Indexes("Meldane", "1200000"), "master");
            // The database name ties an answer to where the connection stands. The read at opening
            // comes from master and finds no index, and the read after the creation comes from
            // Meldane and finds it.
            FServer->AnswerWhen(Indexes("Meldane", "1200000", {kOwnIndex}), "Meldane");
        }
        TFrmLinks* links = OpenLinks();
        TProductIndexPanel* panel = links->GroupBoxIndexes;
        // No row has been clicked, so the panel must already work on the table it shows when the
        // window opens.
        QVERIFY(panel->BitBtnCreateIndex->isEnabled());
        // Drops the batches recorded while the window opened. The checks for an empty list and for
        // two batches below count from here.
        FServer->ClearBatches();

        // Queued before the click, because the question is already answered by the time mouseClick
        // returns: the very next line reads the dialog that was seen.
        FAnswerer->Click(Utf8(texts::kButtonNo));
        QTest::mouseClick(panel->BitBtnCreateIndex, Qt::LeftButton);
        QCOMPARE(FAnswerer->Seen().size(), std::size_t(1));
        QCOMPARE(FAnswerer->Seen().back().message,
                 Utf8(texts::kConfirmIndexCreation)
                     .arg(Ltr(kOwnIndex), Ltr("Member_Ref"), Ltr("Meldane.dbo.tbl_IO"), "1200000"));
        // After No nothing may reach the server, not even a new read of the list.
        QVERIFY(FServer->Batches().empty());

        FAnswerer->Click(Utf8(texts::kButtonYes),
                         refused ? QString() : QStringLiteral("dialog_confirm_index_creation"));
        QTest::mouseClick(panel->BitBtnCreateIndex, Qt::LeftButton);
        // Has to follow the click directly, since it first checks that the change is under way.
        // The batches are complete only once it has ended.
        WaitForIndexChange(panel);
        const auto batches = FServer->Batches();
        QCOMPARE(batches.size(), std::size_t(2));  // the creation, then the read of the list
        // The expected text holds two batches: index 0 makes the index and index 1, used by the
        // drop test, removes it.
        QCOMPARE(batches[0].text, iot::test::ExpectedBatches("person_index_SMS")[0]);
        QCOMPARE(CountContaining(batches, "[Meldane].sys.index_columns"), 1);
        if (refused) {
            QCOMPARE(links->Shape_Status->BrushColor(), kExpectedPink);
            QCOMPARE(
                ShownLines(links->lbStatus),
                (QStringList{Utf8(texts::kIndexCreationError), denied,
                             Utf8(texts::kIndexNotOnTable) + " Meldane.dbo.tbl_IO." + kOwnIndex}));
            // The last filled cell names what serves the read. It still says that nothing does,
            // because the list was read again after the refusal.
            QCOMPARE(RowOf(panel->tvIndexes->topLevelItem(0)).back(), Utf8(texts::kNoPersonIndex));
            return;
        }
        QCOMPARE(links->Shape_Status->BrushColor(), kExpectedCream);
        QCOMPARE(ShownLines(links->lbStatus),
                 QStringList{Utf8(texts::kIndexCreated) + " Meldane.dbo.tbl_IO." + kOwnIndex});
        QCOMPARE(RowOf(panel->tvIndexes->topLevelItem(0)),
                 (QStringList{"Meldane.dbo.tbl_IO", "1200000", kOwnIndex}));
        // The two buttons trade places: a served table needs no making, and the index now there is
        // the program's own.
        QVERIFY(!panel->BitBtnCreateIndex->isEnabled());
        QVERIFY(panel->BitBtnDropIndex->isEnabled());
        iot::test::SaveScreenshot(links, QStringLiteral("links_index_created"));
    }

    void dropsTheOwnIndexAfterYesOnly() {
        // Two indexes serve the table, and one of them is the program's own. After the drop the
        // connection stands in Meldane, where the second answer shows IX_Site alone.
        FServer->AnswerWhen(Indexes("Meldane", "1200000", {"IX_Site", kOwnIndex}), "master");
        FServer->AnswerWhen(Indexes("Meldane", "1200000", {"IX_Site"}), "Meldane");
        TFrmLinks* links = OpenLinks();
        TProductIndexPanel* panel = links->GroupBoxIndexes;
        // The making depends on whether any index serves the table, the drop on whether the
        // program's own index is among them. Both conditions are met here, so the buttons are the
        // reverse of an unserved table.
        QVERIFY(!panel->BitBtnCreateIndex->isEnabled());
        QVERIFY(panel->BitBtnDropIndex->isEnabled());
        FServer->ClearBatches();

        FAnswerer->Click(Utf8(texts::kButtonNo));
        QTest::mouseClick(panel->BitBtnDropIndex, Qt::LeftButton);
        QCOMPARE(FAnswerer->Seen().back().message,
                 Utf8(texts::kConfirmIndexRemoval).arg(Ltr(kOwnIndex), Ltr("Meldane.dbo.tbl_IO")));
        QVERIFY(FServer->Batches().empty());

        FAnswerer->Click(Utf8(texts::kButtonYes), QStringLiteral("dialog_confirm_index_removal"));
        QTest::mouseClick(panel->BitBtnDropIndex, Qt::LeftButton);
        WaitForIndexChange(panel);
        const auto batches = FServer->Batches();
        // The drop itself, then one read of the table's indexes. The trigger lists are not read
        // again.
        QCOMPARE(batches.size(), std::size_t(2));
        QCOMPARE(batches[0].text, iot::test::ExpectedBatches("person_index_SMS")[1]);
        QCOMPARE(links->Shape_Status->BrushColor(), kExpectedCream);
        QCOMPARE(ShownLines(links->lbStatus),
                 QStringList{Utf8(texts::kIndexDropped) + " Meldane.dbo.tbl_IO." + kOwnIndex});
        // The site's own index stays, and still serves the read.
        QCOMPARE(RowOf(panel->tvIndexes->topLevelItem(0)),
                 (QStringList{"Meldane.dbo.tbl_IO", "1200000", "IX_Site"}));
        // IX_Site remains, but the window may not offer to drop an index that it did not make.
        QVERIFY(!panel->BitBtnDropIndex->isEnabled());
    }

    // The build runs off the window's thread: the window answers while the server works, the
    // cancel reaches the server, and the outcome is what the catalog shows afterwards.
    void anIndexBuildCanBeCancelledWhileTheWindowAnswers() {
        FServer->AnswerWhen(Indexes("Meldane", "1200000"));
        // The server keeps the creation unanswered, so the build cannot end before the checks of
        // the busy state have run. It ends through the cancel below.
        FServer->HoldWhen(kCreateIndex);
        TFrmLinks* links = OpenLinks();
        TProductIndexPanel* panel = links->GroupBoxIndexes;
        FServer->ClearBatches();
        StartIndexBuild(panel);
        // At once, while the server still works: busy, with its cancel, and nothing else of the
        // window that would use the connection.
        QVERIFY(panel->ProgressIndex->isVisible());
        // With minimum and maximum both 0, a QProgressBar shows a busy indicator instead of a
        // percentage; how far the server has come is not known here.
        QCOMPARE(panel->ProgressIndex->maximum(), 0);
        QVERIFY(panel->BitBtnCancelIndex->isVisible());
        QVERIFY(panel->BitBtnCancelIndex->isEnabled());
        QVERIFY(!panel->BitBtnCreateIndex->isVisible());
        QVERIFY(!panel->BitBtnDropIndex->isVisible());
        // The two index buttons are hidden and must be disabled as well. A failure prints the
        // control's object name, since the loop alone would not tell which one it was.
        for (QWidget* control : std::initializer_list<QWidget*>{
                 panel->BitBtnCreateIndex, panel->BitBtnDropIndex, links->BitBtnRemove,
                 links->BitBtnHealth, links->tvLinks})
            QVERIFY2(!control->isEnabled(), qPrintable(control->objectName()));
        QCOMPARE(ShownLines(links->lbStatus), QStringList{Utf8(texts::kIndexCreating)});
        // The window's thread goes on with its events: a timer fires, a click is taken.
        bool fired = false;
        // The timer can fire only if the window's thread returns to its event loop. If the build
        // ran inside the click, the server's hold would keep it from firing.
        QTimer::singleShot(50, links, [&fired] { fired = true; });
        QTRY_VERIFY(fired);
        // The tick box stays usable during a build: it only changes what a saved script holds and
        // needs no connection.
        QTest::mouseClick(panel->cbIndexInScript, Qt::LeftButton);
        QVERIFY(panel->cbIndexInScript->isChecked());
        // Shows that the timer and the click were handled during the build and not after its end.
        QVERIFY(panel->Busy());
        iot::test::SaveScreenshot(links, QStringLiteral("links_index_building"));

        QTest::mouseClick(panel->BitBtnCancelIndex, Qt::LeftButton);
        // Disabled at once, so a second click cannot ask again while the cancel is on its way. The
        // panel stays busy until the server has answered.
        QVERIFY(!panel->BitBtnCancelIndex->isEnabled());
        QCOMPARE(ShownLines(links->lbStatus), QStringList{Utf8(texts::kIndexCancelling)});
        QTRY_VERIFY_WITH_TIMEOUT(!panel->Busy(), kServerWaitMs);
        // An attention is the TDS message by which a client cancels a running request. Seeing one
        // shows that the cancel reached the server and did not merely stop the waiting.
        QVERIFY(FServer->Attentions() >= 1);
        const auto batches = FServer->Batches();
        QCOMPARE(batches.size(), std::size_t(2));  // the creation, then the read of the catalog
        QCOMPARE(CountContaining(batches, kCreateIndex), 1);
        // The order matters: the read has to come after the creation, or it could not tell how the
        // build ended.
        QCOMPARE(CountContaining({batches[1]}, "[Meldane].sys.index_columns"), 1);
        QCOMPARE(links->Shape_Status->BrushColor(), kExpectedPink);
        QCOMPARE(ShownLines(links->lbStatus),
                 (QStringList{Utf8(texts::kIndexCreationCancelled),
                              Utf8(texts::kIndexNotOnTable) + " Meldane.dbo.tbl_IO." + kOwnIndex}));
        QVERIFY(!panel->ProgressIndex->isVisible());
        QVERIFY(!panel->BitBtnCancelIndex->isVisible());
        QVERIFY(panel->BitBtnCreateIndex->isVisible());
        // The catalog still shows no index, so the making is offered again, and the controls that
        // need the connection are released.
        QVERIFY(panel->BitBtnCreateIndex->isEnabled());
        QVERIFY(links->BitBtnHealth->isEnabled());
        iot::test::SaveScreenshot(links, QStringLiteral("links_index_cancelled"));
    }

    // A build that the server reports failed may have made the index all the same: the catalog
    // read afterwards decides.
    void anIndexBuildEndsAsTheCatalogShowsIt() {
        const std::string timedOut = "Lock request time out period exceeded.";
        FServer->AnswerWhen(Indexes("Meldane", "1200000"), "master");
        FServer->AnswerWhen(Indexes("Meldane", "1200000", {kOwnIndex}), "Meldane");
        // The creation reports error 1222, yet the answer tied to Meldane already shows the index.
        // The two disagree on purpose.
        FServer->FailWhen(Failure(kCreateIndex, 1222, timedOut));
        TFrmLinks* links = OpenLinks();
        TProductIndexPanel* panel = links->GroupBoxIndexes;
        StartIndexBuild(panel);
        QTRY_VERIFY_WITH_TIMEOUT(!panel->Busy(), kServerWaitMs);
        // Cream and not pink, since the index is there. The server's error is still shown in full,
        // followed by the line that says the index is on the table.
        QCOMPARE(links->Shape_Status->BrushColor(), kExpectedCream);
        QCOMPARE(ShownLines(links->lbStatus),
                 (QStringList{Utf8(texts::kIndexCreationError), QString::fromStdString(timedOut),
                              Utf8(texts::kIndexOnTable) + " Meldane.dbo.tbl_IO." + kOwnIndex}));
        QCOMPARE(RowOf(panel->tvIndexes->topLevelItem(0)).back(), QString(kOwnIndex));
        QVERIFY(panel->BitBtnDropIndex->isEnabled());
    }

    // The set-up said that no index serves the table; once the index is made in this window the
    // main window's status says so instead.
    void theMainStatusFollowsAnIndexMadeHere() {
        // After the set-up the connection no longer stands in master, so the answer without the
        // index is tied to BioStar here. The build then moves it to Meldane, where the second
        // answer applies.
        FServer->AnswerWhen(Indexes("Meldane", "1200000"), "BioStar");
        FServer->AnswerWhen(Indexes("Meldane", "1200000", {kOwnIndex}), "Meldane");
        Choose(0, 0, 0, "60");
        RunSetup();
        // A precondition for the check at the end, where two lines have become one. Without it the
        // test could pass although the note about the table had never been shown.
        QCOMPARE(ShownLines(FWindow->lbMessage).size(), 2);  // done, and the note of the table
        TFrmLinks* links = OpenLinks();
        StartIndexBuild(links->GroupBoxIndexes);
        QTRY_VERIFY_WITH_TIMEOUT(!links->GroupBoxIndexes->Busy(), kServerWaitMs);
        // The main window is checked after the links window has closed, so its status has to
        // outlast that window.
        QTest::mouseClick(links->BitBtnClose, Qt::LeftButton);
        QCOMPARE(FWindow->Shape_Suprema->BrushColor(), kExpectedCream);
        QCOMPARE(ShownLines(FWindow->lbMessage),
                 QStringList{Utf8(texts::kIndexCreated) + " Meldane.dbo.tbl_IO." + kOwnIndex});
        iot::test::SaveScreenshot(FWindow.get(), QStringLiteral("main_status_after_index"));
    }

    // Closed during a build, the window cancels it and closes once it has ended; the main
    // window's end waits for the cancel too.
    void closingDuringAnIndexBuildWaitsForTheCancel_data() {
        QTest::addColumn<int>("how");
        QTest::newRow("close button") << 0;
        QTest::newRow("escape") << 1;
        QTest::newRow("window's close") << 2;
        QTest::newRow("main window's end") << 3;
    }

    // The first three ways end in the same path: the request to close starts the cancel, the
    // window stays visible while it runs, and it goes away when the build has ended. The fourth
    // destroys the main window and must do all of that before it returns.
    void closingDuringAnIndexBuildWaitsForTheCancel() {
        QFETCH(int, how);
        FServer->AnswerWhen(Indexes("Meldane", "1200000"));
        FServer->HoldWhen(kCreateIndex);
        // A QPointer turns null when its object is destroyed, so !links below asks whether the
        // window is really gone and not merely hidden.
        QPointer<TFrmLinks> links = OpenLinks();
        StartIndexBuild(links->GroupBoxIndexes);
        if (how == 3) {
            // There is no waiting loop after this: once the destructor returns, the links window
            // must be gone and the cancel must have reached the server.
            FWindow.reset();
            QVERIFY(!links);
            QVERIFY(FServer->Attentions() >= 1);
            return;
        }
        if (how == 0) QTest::mouseClick(links->BitBtnClose, Qt::LeftButton);
        if (how == 1) QTest::keyClick(links, Qt::Key_Escape);
        if (how == 2) links->close();
        // The window has to survive its own closing for now, since the build still runs on behalf
        // of its panel.
        QVERIFY(links && links->isVisible());
        QCOMPARE(ShownLines(links->lbStatus), QStringList{Utf8(texts::kIndexCancelling)});
        QTRY_VERIFY_WITH_TIMEOUT(!links, kServerWaitMs);
        QVERIFY(FServer->Attentions() >= 1);
        // The button that opens the links window is usable again, so the main window has noticed
        // the delayed closing.
        QVERIFY(FWindow->BitBtn4->isEnabled());
    }

    // Ticked, the saved script ends with the making of the index; saving still sends nothing.
    void savedScriptMakesTheIndexWhenTicked() {
        TFrmLinks* links = OpenLinks();
        // Set before saving, as the script is written from the state of the box at that moment.
        links->GroupBoxIndexes->cbIndexInScript->setChecked(true);
        FServer->ClearBatches();
        const std::filesystem::path path = FDir->Path() / "review.sql";
        FAnswerer->SaveAs(QString::fromStdString(path.string()));
        QTest::mouseClick(links->BitBtnSave, Qt::LeftButton);
        QVERIFY(FServer->Batches().empty());
        const std::string saved = ReadFile(path);
        const std::string creation = iot::test::ExpectedBatches("person_index_SMS")[0];
        // The creation stands between two GO lines, which makes it a batch of its own after the
        // link's batches. A missing last GO line would fail here too.
        QVERIFY(saved.ends_with("\r\nGO\r\n" + creation + "\r\nGO\r\n"));
    }

    // In every style the platform offers: the columns run from the right, each one holds its
    // widest text and its title with room to spare, the list needs no sideways scrolling, each
    // database's row is a band across the list unlike its links, and the buttons fit their
    // captions.
    void theListReadsInEveryStyle_data() {
        // One data row for each style the running platform offers, so the number of rows differs
        // between systems.
        QTest::addColumn<QString>("style");
        for (const QString& style : QStyleFactory::keys())
            QTest::newRow(qPrintable(style)) << style;
    }

    void theListReadsInEveryStyle() {
        QFETCH(QString, style);
        // The style belongs to the whole application, so the old one is put back at the end. A
        // failed check inside CheckTheList returns from that helper only, and the restoring line
        // is still reached.
        const QString before = QApplication::style()->name();
        QApplication::setStyle(style);
        AnswerWithLinksOfEveryKind();
        TFrmLinks* links = OpenLinks();
        iot::test::SaveScreenshot(links, "links_window_" + style);
        CheckTheList(links);
        links->close();
        QApplication::setStyle(before);
    }

    void aDatabaseTheServerDoesNotHaveSaysSo() {
        // DB_ID gives null for a name the server does not know. With that answer the failed read
        // is shown as an absent database, whereas the refusal with error 916 in the list test is
        // shown as an unreadable one.
        FServer->AnswerWhen({"DB_ID(N'Elmosanat')", {"DatabaseId"}, {{std::nullopt}}});
        FServer->FailWhen(Failure("[Elmosanat].sys.triggers", 208,
                                  "Invalid object name 'Elmosanat.sys.triggers'."));
        TFrmLinks* links = OpenLinks();
        const QTreeWidgetItem* elmosanat = links->tvLinks->topLevelItem(3);
        QCOMPARE(elmosanat->text(0), QStringLiteral("Elmosanat"));
        QCOMPARE(elmosanat->childCount(), 1);
        QCOMPARE(elmosanat->child(0)->text(0), Utf8(texts::kDatabaseAbsent));
    }

    void fontsAndColoursOfTheMainWindow() {
        TFrmLinks* links = OpenLinks();
        // findChildren goes through all levels, so the parts that Qt makes inside the lists, such
        // as headers and scroll bars, are checked too.
        for (QWidget* widget : links->findChildren<QWidget*>()) {
            // QFontInfo tells the font really in use and not the one asked for, so a missing
            // Tahoma with a substitute in its place fails here.
            QCOMPARE(QFontInfo(widget->font()).family(), QStringLiteral("Tahoma"));
            QCOMPARE(widget->font().pixelSize(), 11);
        }
        QCOMPARE(links->Shape_Status->BrushColor(), kExpectedCream);
        // The status shows messages from the server word for word. As plain text, a message that
        // looks like markup is not interpreted.
        QCOMPARE(links->lbStatus->textFormat(), Qt::PlainText);
        for (QPushButton* button : {links->BitBtnRemove, links->BitBtnSave, links->BitBtnClose}) {
            QCOMPARE(button->cursor().shape(), Qt::PointingHandCursor);
            QVERIFY(!button->icon().isNull());
        }
    }

    void removesALinkAfterYesOnly() {
        FServer->AnswerWhen(Triggers(
            "BioStar", {{"TB_EVENT_LOG", "dbo", "Clock_Insert", "0", "1", "2026-03-01 08:00:00"}}));
        TFrmLinks* links = OpenLinks();
        // Selecting the link is what enables the removal; the window opens with the button
        // disabled.
        SelectLink(links, 0, 0);
        QVERIFY(links->BitBtnRemove->isEnabled());
        FServer->ClearBatches();

        FAnswerer->Click(Utf8(texts::kButtonNo));
        QTest::mouseClick(links->BitBtnRemove, Qt::LeftButton);
        QCOMPARE(FAnswerer->Seen().size(), std::size_t(1));
        QCOMPARE(FAnswerer->Seen().back().message,
                 Utf8(texts::kConfirmLinkRemoval).arg(Ltr("BioStar.dbo.Clock_Insert")));
        QCOMPARE(FAnswerer->Seen().back().buttons,
                 (QStringList{Utf8(texts::kButtonYes), Utf8(texts::kButtonNo)}));
        QVERIFY(FServer->Batches().empty());

        FAnswerer->Click(Utf8(texts::kButtonYes), QStringLiteral("dialog_confirm_link_removal"));
        QTest::mouseClick(links->BitBtnRemove, Qt::LeftButton);
        const auto batches = FServer->Batches();
        QVERIFY(!batches.empty());
        // The whole text is compared, because the batch has to enter the link's own database
        // first: a trigger can be dropped only from the database that holds it.
        QCOMPARE(batches.front().text,
                 std::string("use [BioStar] \r\n\r\nDROP TRIGGER [dbo].[Clock_Insert]"));
        QCOMPARE(CountContaining(batches, "DROP TRIGGER"), 1);
        // The list is read again after the removal, and the indexes of the chosen link's table.
        QCOMPARE(CountContaining(batches, "[BioStar].sys.triggers"), 1);
        QCOMPARE(CountContaining(batches, "sys.index_columns"), 1);
        // One drop, five trigger reads and one index read make seven.
        QCOMPARE(batches.size(), std::size_t(7));
        QCOMPARE(links->Shape_Status->BrushColor(), kExpectedCream);
        QCOMPARE(ShownLines(links->lbStatus),
                 QStringList{Utf8(texts::kLinkRemoved) + " BioStar.dbo.Clock_Insert"});
    }

    // The switch reads as what it would do to the selected link, and asks first, naming it.
    void switchesALinkOffAndOnAfterYes_data() {
        QTest::addColumn<QString>("enabled");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("question");
        QTest::addColumn<std::string>("statement");
        QTest::addColumn<QString>("outcome");
        // The button names the opposite of the present state: a link that is on offers to switch
        // off and sends DISABLE, one that is off sends ENABLE.
        QTest::newRow("on") << "1" << Utf8(texts::kButtonDisableLink)
                            << Utf8(texts::kConfirmLinkDisable) << std::string("DISABLE")
                            << Utf8(texts::kLinkSwitchedOff);
        QTest::newRow("off") << "0" << Utf8(texts::kButtonEnableLink)
                             << Utf8(texts::kConfirmLinkEnable) << std::string("ENABLE")
                             << Utf8(texts::kLinkSwitchedOn);
    }

    void switchesALinkOffAndOnAfterYes() {
        QFETCH(QString, enabled);
        QFETCH(QString, button);
        QFETCH(QString, question);
        QFETCH(std::string, statement);
        QFETCH(QString, outcome);
        FServer->AnswerWhen(Triggers("BioStar", {{"TB_EVENT_LOG", "dbo", "Clock_Insert", "0",
                                                  enabled.toStdString(), "2026-03-01 08:00:00"}}));
        TFrmLinks* links = OpenLinks();
        // Without a selected link there is no state to reverse, so the switch starts disabled. Its
        // caption is checked only after the selection.
        QVERIFY(!links->BitBtnSwitch->isEnabled());
        SelectLink(links, 0, 0);
        QVERIFY(links->BitBtnSwitch->isEnabled());
        QCOMPARE(links->BitBtnSwitch->text(), button);
        FServer->ClearBatches();

        FAnswerer->Click(Utf8(texts::kButtonNo));
        QTest::mouseClick(links->BitBtnSwitch, Qt::LeftButton);
        QCOMPARE(FAnswerer->Seen().back().message, question.arg(Ltr("BioStar.dbo.Clock_Insert")));
        QVERIFY(FServer->Batches().empty());

        FAnswerer->Click(
            Utf8(texts::kButtonYes),
            enabled == "1" ? QStringLiteral("dialog_confirm_link_disable") : QString());
        QTest::mouseClick(links->BitBtnSwitch, Qt::LeftButton);
        // The change has to be the first batch, ahead of the new reads of the lists; otherwise the
        // window would show the state from before the switch.
        QCOMPARE(FServer->Batches().front().text,
                 "use [BioStar] \r\n\r\n" + statement +
                     " TRIGGER [dbo].[Clock_Insert] ON [dbo].[TB_EVENT_LOG]");
        QCOMPARE(links->Shape_Status->BrushColor(), kExpectedCream);
        QCOMPARE(ShownLines(links->lbStatus), QStringList{outcome + " BioStar.dbo.Clock_Insert"});
        if (enabled == "1") iot::test::SaveScreenshot(links, QStringLiteral("links_switched_off"));
    }

    void upgradesTheOlderLinksAfterYesOnly_data() {
        QTest::addColumn<bool>("refused");
        QTest::newRow("made") << false;
        QTest::newRow("refused") << true;
    }

    // The older link shown is set up again with its own database and interval, after a
    // confirmation that lists it; the current link and the unknown triggers are left alone.
    void upgradesTheOlderLinksAfterYesOnly() {
        // Both rows send the same batches up to the creation of the trigger. The refused one must
        // stop there, undo its transaction and say where it stopped.
        QFETCH(bool, refused);
        FServer->AddDatabase("Orlest");
        FServer->AnswerWhen(Triggers(
            "BioStar", {{"TB_EVENT_LOG", "dbo", "Clock_Insert", "0", "1", "2026-03-01 08:00:00",
                         CurrentText(iot::TScriptId::qrBioStarToMeldane, 60)}}));
        // The first trigger carries an older text, so its interval of 120 can be read back and
        // kept. The second has no text, so the upgrade must leave it alone and name it in the
        // status.
        FServer->AnswerWhen(Triggers(
            "Orlest", {{"TblLogs", "dbo", "ToosunTriger", "0", "1", "2026-02-01 09:30:00",
                        OlderText(iot::TScriptId::qrToosunToMeldane, 120)},
                       {"TblLogs", "dbo", "Toosun_Insert", "1", "1", "2026-02-03 11:00:00"}}));
        const std::string denied = "CREATE TRIGGER permission denied in database 'Orlest'.";
        if (refused) FServer->FailWhen(Failure("CREATE TRIGGER", 262, denied));
        TFrmLinks* links = OpenLinks();
        QVERIFY(links->BitBtnUpgrade->isEnabled());
        FServer->ClearBatches();

        FAnswerer->Click(Utf8(texts::kButtonNo));
        QTest::mouseClick(links->BitBtnUpgrade, Qt::LeftButton);
        QCOMPARE(FAnswerer->Seen().size(), std::size_t(1));
        // The question lists the link with its interval, joined by the Persian comma. The current
        // link of BioStar does not appear in it.
        const QString listed =
            QStringLiteral("Orlest.dbo.ToosunTriger، ") + Utf8(texts::kIntervalSeconds).arg(120);
        QCOMPARE(FAnswerer->Seen().back().message, Utf8(texts::kConfirmUpgrade).arg(listed));
        QVERIFY(FServer->Batches().empty());

        FAnswerer->Click(Utf8(texts::kButtonYes),
                         refused ? QString() : QStringLiteral("dialog_confirm_upgrade"));
        QTest::mouseClick(links->BitBtnUpgrade, Qt::LeftButton);
        iot::test::SaveScreenshot(links, refused ? QStringLiteral("links_upgrade_refused")
                                                 : QStringLiteral("links_upgraded"));
        // The expected batches are composed for Orlest with 120 seconds. A link rebuilt with the
        // interval entered in the main window would not match them.
        std::vector<std::string> link = iot::ComposeLinkBatches(
            iot::TScriptId::qrToosunToMeldane, "Orlest", 120, iot::TScriptTemplates());
        // The link takes five batches and the fourth creates the trigger. The failed batch was
        // still received, so it stays in the list, and the status below says 4 of 5.
        if (refused) link.resize(4);  // up to the creation that failed
        std::vector<std::string> sent;
        for (const auto& batch : FServer->Batches()) {
            // Leaves out what surrounds the link's own batches: the catalog reads, the check for
            // missing objects and the rollback. The rollback is counted separately below.
            if (batch.text.find("sys.") == std::string::npos &&
                batch.text.find("Need.Kind") == std::string::npos &&
                batch.text.find("IF @@TRANCOUNT > 0 ROLLBACK") == std::string::npos)
                sent.push_back(batch.text);
        }
        QCOMPARE(sent, link);
        // A refused upgrade must not leave its transaction open on the connection; one that went
        // through has nothing to roll back.
        QCOMPARE(CountContaining(FServer->Batches(), "IF @@TRANCOUNT > 0 ROLLBACK"),
                 refused ? 1 : 0);
        QCOMPARE(CountContaining(FServer->Batches(), "[Orlest].sys.triggers"), 1);  // read again
        QCOMPARE(links->Shape_Status->BrushColor(), refused ? kExpectedPink : kExpectedCream);
        const QString leftAlone = Utf8(texts::kLinkLeftAlone);
        QStringList expected;
        if (refused) {
            expected << Utf8(texts::kUpgradeError)
                     << Utf8(texts::kLinkNotUpgraded).arg("Orlest.dbo.ToosunTriger")
                     << QString::fromStdString(denied)
                     << Utf8(texts::kStoppedAtBatch)
                            .arg(4)
                            .arg(5)
                            .arg("CREATE TRIGGER [dbo].[ToosunTriger] ON [dbo].[TblLogs]");
        } else {
            expected
                << Utf8(texts::kUpgradeDone)
                << Utf8(texts::kLinkUpgradedWithInterval).arg("Orlest.dbo.ToosunTriger").arg(120);
        }
        // The trigger that was left alone closes the status in both cases, whether the upgrade
        // went through or not.
        expected << leftAlone.arg("Orlest.dbo.Toosun_Insert");
        QCOMPARE(ShownLines(links->lbStatus), expected);
    }

    void aRemovalTheServerRefusesIsShown() {
        // The schema is att and not dbo, so the drop below matches only if the name comes from the
        // catalog's answer.
        FServer->AnswerWhen(
            Triggers("Elmosanat", {{"ClockRecord", "att", "Eml_Insert", "0", "1", "2026-01-01"}}));
        FServer->FailWhen(Failure("DROP TRIGGER", 3701,
                                  "Cannot drop the trigger 'att.Eml_Insert', because it does not "
                                  "exist or you do not have permission."));
        TFrmLinks* links = OpenLinks();
        SelectLink(links, 3, 0);
        FServer->ClearBatches();
        FAnswerer->Click(Utf8(texts::kButtonYes));
        QTest::mouseClick(links->BitBtnRemove, Qt::LeftButton);
        // The failed drop is still the first batch received. The server's message must then reach
        // the status unchanged.
        QCOMPARE(FServer->Batches().front().text,
                 std::string("use [Elmosanat] \r\n\r\nDROP TRIGGER [att].[Eml_Insert]"));
        QCOMPARE(links->Shape_Status->BrushColor(), kExpectedPink);
        QCOMPARE(ShownLines(links->lbStatus),
                 (QStringList{Utf8(texts::kLinkRemovalError),
                              "Cannot drop the trigger 'att.Eml_Insert', because it does not "
                              "exist or you do not have permission.",
                              QString()}));
        iot::test::SaveScreenshot(links, QStringLiteral("links_removal_failure"));
    }

    // A schema the device software's login created, named to end the drop's batch and run the
    // rest as a batch of its own: the drop goes out whole, and nothing else is sent.
    void removingALinkOfAHostileSchemaSendsOneWholeBatch() {
        // The name holds a GO on a line of its own. Split like a script, the drop would end there
        // and the next line would start a new batch.
        const std::string schema = "s\nGO\nDROP DATABASE Meldane --";
        FServer->AnswerWhen(Triggers("BioStar", {{"TB_EVENT_LOG", schema, "Clock_Insert", "0", "1",
                                                  "2026-03-01 08:00:00"}}));
        TFrmLinks* links = OpenLinks();
        SelectLink(links, 0, 0);
        FServer->ClearBatches();
        FAnswerer->Click(Utf8(texts::kButtonYes));
        QTest::mouseClick(links->BitBtnRemove, Qt::LeftButton);
        const auto batches = FServer->Batches();
        QCOMPARE(batches.front().text,
                 "use [BioStar] \r\n\r\nDROP TRIGGER [" + schema + "].[Clock_Insert]");
        // The words appear in one batch only, inside the bracketed name of the drop that was just
        // compared as a whole.
        QCOMPARE(CountContaining(batches, "DROP DATABASE"), 1);
        QCOMPARE(CountContaining(batches, "sys.triggers"), 5);       // the list read again
        QCOMPARE(CountContaining(batches, "sys.index_columns"), 1);  // and its table's index
        // The same seven as for an ordinary link: one drop, five trigger reads and one index read.
        QCOMPARE(batches.size(), std::size_t(7));
        QCOMPARE(links->Shape_Status->BrushColor(), kExpectedCream);
    }

    void savedScriptHoldsWhatTheSetUpSends_data() {
        QTest::addColumn<int>("database");
        QTest::addColumn<int>("target");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("interval");
        QTest::newRow("Suprema SMS") << 0 << 0 << 0 << "60";
        QTest::newRow("Elm-o-Sanat school") << 3 << 1 << 3 << "90";
        // The interval is not a number. The script is still saved, and its header has to repeat
        // the text as it was entered.
        QTest::newRow("buffet") << 4 << 2 << 1 << "abc";
    }

    // Saves the script, takes it apart from the top and then runs the real set-up with the same
    // choice. What remains of the file must equal the batches the server received, so a change to
    // one path that misses the other fails here.
    void savedScriptHoldsWhatTheSetUpSends() {
        QFETCH(int, database);
        QFETCH(int, target);
        QFETCH(int, kind);
        QFETCH(QString, interval);
        // The set-up runs through, so that it sends every batch the file holds.
        FServer->AddDatabase("Orlest");
        Choose(database, target, kind, interval);
        // Kept for comparison after saving, which must not write the program's settings.
        const std::string settings = FDir->Settings();
        TFrmLinks* links = OpenLinks();
        FServer->ClearBatches();
        const std::filesystem::path path = FDir->Path() / "review.sql";
        FAnswerer->SaveAs(QString::fromStdString(path.string()),
                          database == 0 ? QStringLiteral("dialog_save_script") : QString());
        QTest::mouseClick(links->BitBtnSave, Qt::LeftButton);
        QCOMPARE(FAnswerer->Seen().size(), std::size_t(1));
        QVERIFY(FServer->Batches().empty());
        QCOMPARE(FDir->Settings(), settings);
        QCOMPARE(links->Shape_Status->BrushColor(), kExpectedCream);
        // The path a left-to-right run; ShownLines drops the isolates' ends.
        QCOMPARE(ShownLines(links->lbStatus),
                 QStringList{Utf8(texts::kScriptSaved).arg(QString::fromStdString(path.string()))});

        const std::string saved = ReadFile(path);
        // The mark at the start tells a tool that the file is UTF-8; the check after it covers the
        // bytes that follow as well.
        QVERIFY(saved.starts_with(kUtf8Bom));
        QVERIFY(iot::IsValidUtf8(saved));
        for (std::size_t i = 0; i < saved.size(); ++i) {
            // Each line feed must follow a carriage return. The test for i > 0 comes first, since
            // i - 1 would wrap around at the first byte.
            if (saved[i] == '\n') QVERIFY(i > 0 && saved[i - 1] == '\r');
        }
        // The header names the choice as the window shows it, and the date.
        std::string rest = saved.substr(3);
        QStringList header;
        for (int line = 0; line < 5; ++line) {
            QVERIFY(rest.starts_with("-- "));
            const std::size_t end = rest.find("\r\n");
            // Takes the text between the "-- " and the line's end: for "-- abc" the end is at 6,
            // and 6 - 3 leaves the three characters of abc. The next line then steps over the CR
            // LF pair.
            header << QString::fromStdString(rest.substr(3, end - 3));
            rest = rest.substr(end + 2);
        }
        QCOMPARE(header[0], FWindow->Label1->text() + " " + FWindow->cbIO->currentText());
        QVERIFY(header[1].endsWith(FWindow->cbTorvisk->Item(target)->text()));
        QVERIFY(header[2].endsWith(FWindow->cbService->Item(kind)->text()));
        QVERIFY(header[3].contains(interval));
        const std::string today = QDate::currentDate().toString(Qt::ISODate).toStdString();
        QVERIFY(header[4].startsWith(Utf8(texts::kScriptDate) + " " +
                                     QString::fromStdString(iot::WithShamsiDate(today))));
        // Then how to run it: every batch relies on the ones before it.
        const std::string run =
            "-- Run it with a tool that stops at the first error, e.g. sqlcmd "
            "-b -S SERVER -i FILE\r\n";
        QVERIFY(rest.starts_with(run));
        rest = rest.substr(run.size());

        // The links window is modal to the main window and would keep the clicks of the set-up
        // from it, so it has to go first.
        links->close();
        RunSetup();
        // Each batch as the server received it, on lines of its own, then a "GO" line; the check
        // there raises an error where the set-up reads what is missing.
        std::vector<std::string> sent = Texts(FServer->Batches());
        // The set-up sends its check as a query and reads the result itself, but a script has no
        // one to read it. The file therefore holds the variant that raises an error, and that text
        // replaces the first batch before the comparison.
        sent.front() = iot::NeedsCheckOf(
            *iot::LinkScriptFor(target, kind), FWindow->cbIO->currentText().toStdString(),
            iot::TScriptTemplates(), iot::TScriptId::qrMissingObjectsRaised);
        std::string expected;
        for (const std::string& batch : sent) {
            // A line break is added only where the batch does not end with one: "X" becomes "X",
            // CR LF, GO, CR LF, while a batch that ends its line goes straight on to GO.
            expected += batch + (batch.ends_with("\n") ? "" : "\r\n") + "GO\r\n";
        }
        QCOMPARE(rest, expected);
        // Splitting the file again must give as many batches as were sent. A GO line inside a
        // batch would raise the count.
        QCOMPARE(FServer->Batches().size(), iot::SplitScriptBatches(rest).size());
    }

    // The file dialog is drawn by Qt: its own texts come from Qt's Persian translation.
    void theSaveDialogReadsPersian() {
        TFrmLinks* links = OpenLinks();
        // Leaves the dialog without choosing a file; its texts have been recorded by then.
        FAnswerer->Answer(TDialogAnswerer::TAction::Escape);
        QTest::mouseClick(links->BitBtnSave, Qt::LeftButton);
        QCOMPARE(FAnswerer->Seen().size(), std::size_t(1));
        const iot::test::TSeenDialog& seen = FAnswerer->Seen().front();
        QVERIFY(seen.rightToLeft);
        // Also keeps the loop below from passing on an empty list.
        QVERIFY(seen.texts.size() >= 10);  // its labels, buttons, tool buttons and columns
        // Persian is written in Arabic letters, so a label without a single one has been left
        // untranslated.
        for (const QString& text : seen.texts)
            QVERIFY2(iot::test::HasArabicLetter(text), qPrintable(text));
        QCOMPARE(ShownLines(links->lbStatus), QStringList{"."});  // nothing saved
    }

    void noScriptWhereTheChoiceHasNoLink() {
        // Target 2 has no link for kind 0, though it has one for kind 1, which the script test
        // saves.
        Choose(0, 2, 0, "60");
        TFrmLinks* links = OpenLinks();
        QTest::mouseClick(links->BitBtnSave, Qt::LeftButton);
        // The choice is checked before a file name is asked for, so no dialog may appear.
        QVERIFY(FAnswerer->Seen().empty());
        QCOMPARE(links->Shape_Status->BrushColor(), kExpectedPink);
        QCOMPARE(ShownLines(links->lbStatus), QStringList{Utf8(texts::kNoLinkForChoice)});
    }

    void closingTheMainWindowClosesTheLinksFirst() {
        OpenLinks();
        // close() returns true only if the window accepts the closing. The object itself lives on
        // in FWindow, so its members can still be asked afterwards.
        QVERIFY(FWindow->close());
        QVERIFY(!FWindow->DMMain());
        QVERIFY(!FWindow->findChild<TFrmLinks*>());
    }

private:
    // Links in two databases, a database that cannot be read and two without links.
    void AnswerWithLinksOfEveryKind() {
        // BioStar also answers a trigger that is no link, with a null target, to show that the
        // list leaves it out.
        FServer->AnswerWhen(
            Triggers("BioStar",
                     {{"TB_EVENT_LOG", "dbo", "Clock_Insert", "0", "1", "2026-03-01 08:00:00",
                       CurrentText(iot::TScriptId::qrBioStarToMeldane, 60)},
                      {"TB_USER", "dbo", "AuditUsers", std::nullopt, "1", "2025-01-01 00:00:00"}}));
        // The last two names differ only in the case of one letter, and the list must keep them as
        // two rows.
        FServer->AnswerWhen(Triggers(
            "Orlest",
            {{"TblLogs", "dbo", "ToosunTriger", "0", "0", "2026-02-01 09:30:00",
              OlderText(iot::TScriptId::qrToosunToMeldane, 120)},
             {"TblLogs", "dbo", "toosun_insert", "2", "1", "2026-02-02 10:00:00"},
             {"TblLogs", "dbo", "Toosun_Insert", std::nullopt, "1", "2026-02-03 11:00:00"}}));
        FServer->FailWhen(Failure("[Quilbet].sys.triggers", 916,
                                  "The server principal \"sa\" is not able to access the database "
                                  "\"Quilbet\" under the current security context."));
    }

    // Confirms the making of the index: it runs off the window's thread, busy at once.
    void StartIndexBuild(TProductIndexPanel* panel) {
        FAnswerer->Click(Utf8(texts::kButtonYes));
        QTest::mouseClick(panel->BitBtnCreateIndex, Qt::LeftButton);
        // Busy must hold as soon as the click returns, before the event loop runs again, so there
        // is no moment at which a second change could be started.
        QVERIFY(panel->Busy());
    }

    // Waits for the end of the change that a click has started.
    static void WaitForIndexChange(TProductIndexPanel* panel) {
        // The check macros return from this helper only; the calling test records the failure but
        // goes on with its next line.
        QVERIFY(panel->Busy());
        QTRY_VERIFY_WITH_TIMEOUT(!panel->Busy(), kServerWaitMs);
    }

    // Opens the window as a user does, through the main window's button, and returns it. Answers
    // that the opening depends on must be scripted before this call.
    TFrmLinks* OpenLinks() {
        QTest::mouseClick(FWindow->BitBtn4, Qt::LeftButton);
        auto* links = FWindow->findChild<TFrmLinks*>();
        // QVERIFY and QCOMPARE expand to a bare return, which a function with a return value does
        // not allow, so they stand in a lambda. If the window is not found the lambda stops at its
        // first check and the caller receives a null pointer.
        [&] {
            QVERIFY(links);
            QVERIFY(links->isVisible());
            QCOMPARE(links->windowModality(), Qt::WindowModal);
            QCOMPARE(links->layoutDirection(), Qt::RightToLeft);
            // The title names the server the window reads.
            QCOMPARE(links->windowTitle(),
                     Utf8(texts::kOnServer).arg(Utf8(texts::kFrmLinksCaption), ServerName()));
        }();
        // Makes it the active window, so that keyboard focus goes to it, as the Escape test needs.
        QApplication::setActiveWindow(links);
        return links;
    }

    static void SelectRow(TFrmLinks* links, int row) {
        QTreeWidget* tree = links->GroupBoxIndexes->tvIndexes;
        QTreeWidgetItem* item = tree->topLevelItem(row);
        // visualItemRect is given in the viewport's coordinates, so the click goes to the viewport
        // and not to the tree, whose header would shift the position.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                          tree->visualItemRect(item).center());
        QCOMPARE(tree->selectedItems(), QList<QTreeWidgetItem*>{item});
    }

    static void CheckTheList(TFrmLinks* links) {
        constexpr int kRoom = 12;  // at least, beside the style's own margins
        QTreeWidget* tree = links->tvLinks;
        QHeaderView* header = tree->header();
        // Stops before the last column, which has no neighbour to compare with. In a right-to-left
        // layout column 0 stands furthest right, so the positions must fall as the column number
        // rises.
        for (int column = 0; column + 1 < tree->columnCount(); ++column) {
            QVERIFY(header->sectionViewportPosition(column) >
                    header->sectionViewportPosition(column + 1));
            const QString title = tree->headerItem()->text(column);
            QVERIFY2(header->sectionSize(column) >=
                         header->fontMetrics().horizontalAdvance(title) + kRoom,
                     qPrintable(title));
        }
        // The header's length is the sum of its columns; if it fits the viewport, there is nothing
        // to scroll sideways.
        QVERIFY(header->length() <= tree->viewport()->width());
        QVERIFY(!tree->horizontalScrollBar()->isVisible());

        // The colour at the row's left end, the row scrolled into view; none for the row under the
        // pointer or where the keyboard stands, which may carry the style's mark instead.
        const auto leftEnd = [tree](QTreeWidgetItem* item) -> std::optional<QColor> {
            tree->scrollToItem(item);
            const QPoint pointer = tree->viewport()->mapFromGlobal(QCursor::pos());
            // currentItem is where the keyboard stands. The callers take an empty result as no
            // finding and skip the colour check for that row.
            if (item == tree->currentItem() || item == tree->itemAt(pointer)) return std::nullopt;
            const QImage picture = tree->viewport()->grab().toImage();
            // Three pixels in from the left edge and halfway down the row, so that the sample is
            // the row's background and not its border.
            return QColor(picture.pixel(3, tree->visualItemRect(item).center().y()));
        };
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            QTreeWidgetItem* database = tree->topLevelItem(i);
            const std::optional<QColor> band = leftEnd(database);
            QVERIFY2(!band || *band == kExpectedDatabaseBand, qPrintable(database->text(0)));
            for (int j = 0; j < database->childCount(); ++j) {
                QTreeWidgetItem* link = database->child(j);
                const std::optional<QColor> colour = leftEnd(link);
                QVERIFY(!colour || *colour != kExpectedDatabaseBand);
                // A note fills a single column and runs across the list, so its text is not held
                // to the width of that column.
                if (link->columnCount() < tree->columnCount()) continue;  // a note, across
                for (int column = 0; column < tree->columnCount(); ++column) {
                    const QString text = link->text(column);
                    // The width of the cell itself: in the first column visualRect leaves out the
                    // indentation, so that space does not count as room for the text.
                    const int width = tree->visualRect(tree->indexFromItem(link, column)).width();
                    const int needed = tree->fontMetrics().horizontalAdvance(text) + kRoom;
                    QVERIFY2(width >= needed, qPrintable(QStringLiteral("%1: %2 pixels, needs %3")
                                                             .arg(text)
                                                             .arg(width)
                                                             .arg(needed)));
                }
            }
        }
        for (const QPushButton* button : links->findChildren<QPushButton*>()) {
            // sizeHint allows for the icon and the caption in the current style, so a narrower
            // button would cut its text.
            QVERIFY2(button->width() >= button->sizeHint().width(), qPrintable(button->text()));
        }
    }

    static void SelectLink(TFrmLinks* links, int database, int link) {
        // Both numbers count from 0 in the order shown: the database among the top rows, then the
        // link among its children.
        QTreeWidgetItem* item = links->tvLinks->topLevelItem(database)->child(link);
        // On its name: the row may reach beyond the view.
        QTest::mouseClick(links->tvLinks->viewport(), Qt::LeftButton, {},
                          links->tvLinks->visualRect(links->tvLinks->indexFromItem(item)).center());
        // Confirms that the click landed on the intended row; otherwise the caller would go on to
        // act on another link or on none.
        QCOMPARE(links->tvLinks->selectedItems(), QList<QTreeWidgetItem*>{item});
    }
};

// Supplies the main function with a QApplication and runs the class. The class is declared in a
// source file and not in a header, so the moc output with its meta-object has to be included after
// it.
QTEST_MAIN(TestLinksWindow)
#include "tst_links_window.moc"
