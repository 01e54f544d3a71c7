// The health view of the installed links and its test punch, through the real window.
#include "app/Captions.h"
#include "app/HealthView.h"
#include "app/LinksWindow.h"
#include "app/Main.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/support/ReadOnlyCheck.h"
#include "tests/support/TdsTestServer.h"

#include <QDate>
#include <QHeaderView>
#include <QHelpEvent>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStyleFactory>
#include <QTest>
#include <QToolTip>

#include <array>

using iot::app::TDaysChart;
using iot::app::TFrmHealth;
using iot::app::TFrmLinks;
using iot::test::kExpectedCream;
using iot::test::kExpectedPink;
using iot::test::ShownLines;
using iot::test::Texts;
using iot::test::Utf8;
namespace texts = iot::texts;
using Rows = std::vector<std::vector<std::optional<std::string>>>;

namespace {

// Builds the answer to the read of one database's trigger catalog, picked by a piece of that
// read's SQL, such as "[BioStar].sys.triggers". A row's values must follow the order of the column
// names: the fifth, Enabled, decides whether the view calls the link enabled ("1") or disabled
// ("0").
iot::test::TResultSet Triggers(const std::string& database, Rows rows) {
    return {"[" + database + "].sys.triggers",
            {"TableName", "SchemaName", "TriggerName", "Target", "Enabled", "Created"},
            std::move(rows)};
}

// Gives a line's cells as a user reads them, ready to compare with a list. Empty cells at the end
// are dropped, so a card's line, whose text is all in the first column, gives a list of one; an
// empty cell between filled ones stays.
QStringList RowOf(const QTreeWidgetItem* item) {
    QStringList row;
    for (int column = 0; column < item->columnCount(); ++column) {
        QString text = item->text(column);
        // U+2066 and U+2069 are the invisible marks that keep left-to-right text in order inside a
        // right-to-left line. They would make equal-looking strings differ.
        text.remove(QChar(0x2066));
        text.remove(QChar(0x2069));
        row << text;
    }
    while (!row.isEmpty() && row.back().isEmpty()) row.removeLast();
    return row;
}

// A school's last 30 days to 2026-03-07 (1404/12/16), the oldest first: punches, of them
// unmatched, rows written. Fridays are off; two days are lost to an outage; new cards come.
constexpr std::array<std::array<int, 3>, 30> kDays{{
    {0, 0, 0},    {52, 1, 48}, {50, 0, 47}, {54, 2, 49}, {49, 1, 46},  {51, 1, 47},
    {20, 0, 19},  {0, 0, 0},   {53, 0, 50}, {48, 2, 44}, {50, 1, 46},  {52, 0, 49},
    {47, 1, 44},  {18, 0, 17}, {0, 0, 0},   {55, 3, 50}, {51, 0, 48},  {6, 0, 6},
    {0, 0, 0},    {0, 0, 0},   {14, 5, 9},  {0, 0, 0},   {58, 14, 42}, {57, 13, 43},
    {56, 11, 44}, {55, 9, 45}, {53, 6, 46}, {24, 4, 19}, {0, 0, 0},    {12, 2, 10},
}};
// An index into kDays, not a day of the month: the first of the two outage days in a row,
// 1404/12/05, with 0 in all three figures.
constexpr int kOutageDay = 18;
// An ordinary day to set against the outage: index 9 is {48, 2, 44}.
constexpr int kSchoolDay = 9;

// The answers of a link's two day-by-day reads, with the dates as the server writes them.
void AnswerDays(iot::test::TTdsTestServer& server) {
    // The two reads are answered apart but carry the same dates, so a day's punches and its
    // written rows meet in one column of the picture.
    Rows punches;
    Rows written;
    for (int index = 0; index < 30; ++index) {
        // The dates count back from a fixed last day, so the expected texts do not depend on the
        // clock: index 0 is 2026-03-07 less 29 days, 2026-02-06, and index 29 is 2026-03-07
        // itself.
        const std::string date =
            QDate(2026, 3, 7).addDays(index - 29).toString(Qt::ISODate).toStdString();
        const auto& [all, unmatched, rows] = kDays[static_cast<std::size_t>(index)];
        punches.push_back({date, std::to_string(all), std::to_string(unmatched)});
        written.push_back({date, std::to_string(rows)});
    }
    server.AnswerWhen({"Cards.DayIndex", {"DayDate", "Punches", "Unmatched"}, punches});
    server.AnswerWhen({"Daily.Written", {"DayDate", "Written"}, written});
}

// What a user sees resting the pointer on `point`.
QString TipAt(QWidget* widget, QPoint point) {
    // Sending the event straight to the widget spares the wait of a real hover. The widget handles
    // it before sendEvent returns, so the tip's text can be read at once.
    QHelpEvent help(QEvent::ToolTip, point, widget->mapToGlobal(point));
    QApplication::sendEvent(widget, &help);
    return QToolTip::text();
}

// A spot of a day's column beside its bar, under the top of the scale.
QColor BesideTheBar(TDaysChart* chart, const QImage& image, int day) {
    // The column comes from the chart itself, so the sampled spot moves with the chart's layout
    // and size.
    const QRect column = chart->DayColumn(day);
    return image.pixelColor(column.left() + 2, column.top() + 4);
}

// Looks through every batch the server has kept so far, not just the last one, so a false answer
// means that no batch in that record held the text.
bool Sent(const iot::test::TTdsTestServer& server, const std::string& part) {
    for (const std::string& batch : Texts(server.Batches()))
        if (batch.find(part) != std::string::npos) return true;
    return false;
}

}  // namespace

// Each test runs the real program against a test server with canned answers. Answers that the view
// needs as it opens must be registered before OpenHealth, because the view does its reads then;
// the test adds to or overrides what init has set.
class TestHealthView : public iot::test::TProgramTest {
    Q_OBJECT

private slots:
    void initTestCase() { iot::test::SetUpTestApplication(); }

    // Qt Test calls this before every test function and again for every data row, so answers added
    // by one test do not reach the next. The default set gives two links: an enabled one with all
    // its reads, and a disabled one whose device table cannot be read.
    void init() {
        StartProgram();
        // OpenHealth goes through both windows and the tests then work in them, so the answerer
        // must not close them as it would a question.
        FAnswerer->LeaveOpen(QStringLiteral("FrmLinks"));
        FAnswerer->LeaveOpen(QStringLiteral("FrmHealth"));
        FServer->AnswerWhen(Triggers(
            "BioStar", {{"TB_EVENT_LOG", "dbo", "Clock_Insert", "0", "1", "2026-03-01 08:00:00"}}));
        FServer->AnswerWhen(Triggers(
            "Orlest", {{"TblLogs", "dbo", "ToosunTriger", "0", "0", "2026-02-01 09:30:00"}}));
        // LastShown is null here, so the moment's Persian date has to come from the "AS Moments"
        // answer below: 2026-03-07 08:05:00 is shown as 1404/12/16 08:05.
        FServer->AnswerWhen({"ISNULL(SUM(CASE WHEN Cards.IsToday",
                             {"LastMoment", "LastShown", "Today"},
                             {{"2026-03-07 08:05:00", std::nullopt, "12"}}});
        FServer->AnswerWhen(
            {"AS LastWritten", {"Written", "LastWritten"}, {{"10", "1404/12/16 08:05"}}});
        // Unmatched is the total over all rows, repeated in each: both say "2", which is the
        // figure in the link's last column. Reasons "D" and "N" become the texts for a disabled
        // card and for a card with no person.
        FServer->AnswerWhen({"COUNT(*) OVER () AS Unmatched",
                             {"Card", "Punches", "LastMoment", "LastShown", "Reason", "Unmatched"},
                             {{"1003", "2", "2026-03-07 07:55:00", std::nullopt, "D", "2"},
                              {"2001", "1", "2026-03-06 07:40:00", std::nullopt, "N", "2"}}});
        // Has a row for each distinct moment in the two answers above. A test that brings in
        // another moment without a shown date needs a row here too.
        FServer->AnswerWhen({"AS Moments",
                             {"Moment", "Shown"},
                             {{"2026-03-07 08:05:00", "1404/12/16 08:05"},
                              {"2026-03-07 07:55:00", "1404/12/16 07:55"},
                              {"2026-03-06 07:40:00", "1404/12/15 07:40"}}});
        AnswerDays(*FServer);
        // Fails the reads that name this device table, and only those: the catalog read and the
        // count of written rows do not name it. That is why the second link still has its name,
        // state and "10" between failed cells.
        FServer->FailWhen(iot::test::Failure("[Orlest].[dbo].[TblLogs]", 208,
                                             "Invalid object name 'Orlest.dbo.TblLogs'."));
    }

    // Runs after each test and data row, also when a check in it has failed.
    void cleanup() { StopProgram(); }

    void showsEveryLinkWithItsReadsAndUnmatchedCards() {
        TFrmHealth* health = OpenHealth();
        iot::test::SaveScreenshot(health, QStringLiteral("health_view"));
        QTreeWidget* tree = health->tvHealth;
        QCOMPARE(tree->topLevelItemCount(), 2);
        // The cells are the link's name, its state, the last punch, today's punches, the rows
        // written and the unmatched cards.
        QCOMPARE(RowOf(tree->topLevelItem(0)),
                 (QStringList{"BioStar.dbo.Clock_Insert", Utf8(texts::kLinkEnabled),
                              "1404/12/16 08:05", "12", "10", "2"}));
        const QTreeWidgetItem* biostar = tree->topLevelItem(0);
        QCOMPARE(biostar->childCount(), 2);
        // A card's line reads across the columns under its link.
        QCOMPARE(
            RowOf(biostar->child(0)),
            QStringList{"1003  " + Utf8(texts::kUnmatchedPunches).arg(2).arg("1404/12/16 07:55") +
                        "  " + Utf8(texts::kReasonDisabled)});
        QCOMPARE(
            RowOf(biostar->child(1)),
            QStringList{"2001  " + Utf8(texts::kUnmatchedPunches).arg(1).arg("1404/12/15 07:40") +
                        "  " + Utf8(texts::kReasonNoPerson)});
        // Without the span, the card's long text would be cut at the width of the first column.
        QVERIFY(biostar->child(0)->isFirstColumnSpanned());
        // A read that fails says so in its place; the others still show.
        QCOMPARE(RowOf(tree->topLevelItem(1)),
                 (QStringList{"Orlest.dbo.ToosunTriger", Utf8(texts::kLinkDisabled),
                              Utf8(texts::kReadFailed), Utf8(texts::kReadFailed), "10",
                              Utf8(texts::kReadFailed)}));
        // The cell has only the short text for a failed read; the server's own words are in that
        // cell's tip.
        QCOMPARE(tree->topLevelItem(1)->toolTip(2),
                 QStringLiteral("Invalid object name 'Orlest.dbo.TblLogs'."));
        QCOMPARE(health->layoutDirection(), Qt::RightToLeft);
        // Checks every batch the server got, those of the program's start included: showing the
        // view must change nothing in a database. ChangeIn gives an empty string for a batch
        // without a change.
        for (const std::string& batch : Texts(FServer->Batches()))
            QCOMPARE(iot::test::ChangeIn(batch), std::string());
    }

    // The picture shows the first link's days at first, the oldest at the right; a day's tip has
    // its figures; a day without a punch stands out in the window's colours, whatever they are.
    void thePictureShowsTheDaysOfTheLinkChosen() {
        TFrmHealth* health = OpenHealth();
        TDaysChart* chart = health->ChartDays;
        const std::vector<iot::THealthDay>& days = chart->Days();
        QCOMPARE(days.size(), std::size_t(30));
        QCOMPARE(days.front().date, std::string("1404/11/17"));
        QCOMPARE(days.back().date, std::string("1404/12/16"));
        QCOMPARE(days.back().punches, 12);
        QCOMPARE(days.back().unmatched, 2);
        QCOMPARE(days.back().written, 10);
        // Time runs from right to left: the oldest day's column lies wholly to the right of the
        // newest one's.
        QVERIFY(chart->DayColumn(0).left() > chart->DayColumn(29).right());
        // DayAt must undo DayColumn, since the tips depend on finding the day under the pointer.
        QCOMPARE(chart->DayAt(chart->DayColumn(kOutageDay).center()), kOutageDay);

        // The tip's figures come in the order of kDays: punches, unmatched, written. The last
        // entry is {12, 2, 10}.
        QCOMPARE(TipAt(chart, chart->DayColumn(29).center()),
                 "1404/12/16\n" + Utf8(texts::kDayTip).arg(12).arg(2).arg(10));
        QCOMPARE(TipAt(chart, chart->DayColumn(kOutageDay).center()),
                 "1404/12/05\n" + Utf8(texts::kDayTip).arg(0).arg(0).arg(0) + '\n' +
                     Utf8(texts::kDayWithoutPunch));

        const QPalette windows = chart->palette();
        // The same checks run under the window's own colours and under a dark set, so a colour
        // fixed for a light background would be caught.
        const QList<QPair<QString, QPalette>> palettes = {
            {QStringLiteral("health_view_days"), windows},
            {QStringLiteral("health_view_days_dark"), DarkPalette()}};
        for (const auto& [name, palette] : palettes) {
            chart->setPalette(palette);
            iot::test::SaveScreenshot(health, name);
            // grab() paints the chart anew, so the image already has the palette set above.
            const QImage image = chart->grab().toImage();
            const QColor base = palette.color(QPalette::Base);
            QCOMPARE(BesideTheBar(chart, image, kSchoolDay), base);
            const QColor outage = BesideTheBar(chart, image, kOutageDay);
            // The exact shade is left open: it has to differ from the background and lean to red.
            // The dark background has more blue than red, so it cannot pass for the mark.
            QVERIFY2(outage != base && outage.red() > outage.blue(), qPrintable(outage.name()));
        }
        // The dark colours are put back before the next picture is saved.
        chart->setPalette(windows);

        // A card's line chooses its link; a link whose days could not be read says so.
        health->tvHealth->setCurrentItem(health->tvHealth->topLevelItem(0)->child(1));
        // Choosing a card's line must not empty the picture: the days are those of the link above
        // it.
        QCOMPARE(chart->Days().size(), std::size_t(30));
        health->tvHealth->setCurrentItem(health->tvHealth->topLevelItem(1));
        QVERIFY(chart->Days().empty());
        QCOMPARE(chart->Message(), Utf8(texts::kReadFailed));
        // With no days to point at, the middle of the chart gives the server's words.
        QCOMPARE(TipAt(chart, chart->rect().center()),
                 QStringLiteral("Invalid object name 'Orlest.dbo.TblLogs'."));
        iot::test::SaveScreenshot(chart, QStringLiteral("health_view_days_failed"));

        // A refresh keeps the link chosen.
        QTest::mouseClick(health->BitBtnRefresh, Qt::LeftButton);
        // The item is looked up again after the click, so this holds even if the refresh builds
        // new lines: what counts is that the same link is current.
        QCOMPARE(health->tvHealth->currentItem(), health->tvHealth->topLevelItem(1));
        QCOMPARE(chart->Message(), Utf8(texts::kReadFailed));
    }

    // However long a link's name and however many cards' lines are open, every column stays in
    // the view, in every style: the state and the figures whole, the name elided, whole in its tip.
    void columnsStayInView_data() {
        QTest::addColumn<QString>("style");
        // The rows are the styles of the platform the test runs on, so their number varies; each
        // is named after its style to tell them apart in the report.
        for (const QString& style : QStyleFactory::keys())
            QTest::newRow(qPrintable(style)) << style;
    }

    void columnsStayInView() {
        QFETCH(QString, style);
        // The name is kept, not a pointer: the application owns its style and deletes it when
        // another is set.
        const QString before = QApplication::style()->name();
        QApplication::setStyle(style);
        // A failed check returns from the function at once. The guard still runs then, so the
        // style does not stay on for the tests that follow.
        const auto restore = qScopeGuard([&] { QApplication::setStyle(before); });
        // A site's own schema may have a long name; the trigger's is always one of the links'.
        const QString schema = QStringLiteral("Attendance_Of_The_North_Building_And_Its_Gates");
        // Adds a third link beside the two of init, and its name is far wider than theirs.
        FServer->AnswerWhen(
            Triggers("Quilbet", {{"TB_EVENT_LOG", schema.toStdString(), "Clock_Insert", "0", "1",
                                  "2026-03-01 08:00:00"}}));
        TFrmHealth* health = OpenHealth();
        QTreeWidget* tree = health->tvHealth;
        tree->expandAll();
        // Lets the layout work that expanding has queued finish before any width is measured.
        QCoreApplication::processEvents();
        iot::test::SaveScreenshot(health, "health_view_long_names_" + style);
        const QHeaderView* header = tree->header();
        QCOMPARE(header->count(), 6);
        // A maximum of 0 means there is nothing to scroll to sideways.
        QCOMPARE(tree->horizontalScrollBar()->maximum(), 0);
        for (int column = 0; column < header->count(); ++column) {
            const int left = header->sectionViewportPosition(column);
            QVERIFY2(left >= 0 && left + header->sectionSize(column) <= tree->viewport()->width(),
                     qPrintable(QStringLiteral("column %1 at %2, %3 wide, in %4")
                                    .arg(column)
                                    .arg(left)
                                    .arg(header->sectionSize(column))
                                    .arg(tree->viewport()->width())));
            // Nothing but the link's name is cut: the states, the figures and the headers are
            // whole.
            if (column > 0) {
                // The width needed is the largest of the header's own hint and the hints of the
                // links' cells: with a header of 60 and cells of 45 and 72 it is 72. The cards'
                // lines are left out because they span the columns.
                int needed = header->sectionSizeHint(column);
                for (int row = 0; row < tree->topLevelItemCount(); ++row) {
                    needed = std::max(
                        needed, tree->sizeHintForIndex(tree->model()->index(row, column)).width());
                }
                QVERIFY2(header->sectionSize(column) >= needed,
                         qPrintable(QStringLiteral("column %1 is %2 wide, needs %3")
                                        .arg(column)
                                        .arg(header->sectionSize(column))
                                        .arg(needed)));
            }
        }
        const QString name = "Quilbet." + schema + ".Clock_Insert";
        // The search covers the first column of the top lines only. It finds the whole name
        // because eliding changes what is painted, not the item's text.
        const auto found = tree->findItems(name, Qt::MatchExactly);
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.front()->toolTip(0), name);
    }

    // A catalog that cannot be read has a line of its own, the server's words in its tip; a
    // database that the server does not have has none.
    void aDatabaseWhoseCatalogCannotBeReadSaysSo() {
        FServer->FailWhen(iot::test::Failure("[Quilbet].sys.triggers", 1222,
                                             "Lock request time out period exceeded."));
        // DB_ID gives null for a database that the server does not have. Its catalog read fails as
        // well, yet this null has to keep it out of the view.
        FServer->AnswerWhen({"DB_ID(N'Elmosanat')", {"DatabaseId"}, {{std::nullopt}}});
        FServer->FailWhen(iot::test::Failure("[Elmosanat].sys.triggers", 208,
                                             "Invalid object name 'Elmosanat.sys.triggers'."));
        TFrmHealth* health = OpenHealth();
        iot::test::SaveScreenshot(health, QStringLiteral("health_view_unreadable"));
        QTreeWidget* tree = health->tvHealth;
        // The two links of init and the line for Quilbet; a fourth would mean that the absent
        // database got a line.
        QCOMPARE(tree->topLevelItemCount(), 3);
        QCOMPARE(RowOf(tree->topLevelItem(2)), (QStringList{"Quilbet", Utf8(texts::kReadFailed)}));
        QCOMPARE(tree->topLevelItem(2)->toolTip(1),
                 QStringLiteral("Lock request time out period exceeded."));
    }

    // Another trigger of the site's own on the device table may answer the punch first.
    void tryingACardAsksFirstAndShowsWhatTheLinkWrote_data() {
        QTest::addColumn<bool>("siteTrigger");
        QTest::newRow("the link's trigger alone") << false;
        QTest::newRow("after a site trigger's answer") << true;
    }

    void tryingACardAsksFirstAndShowsWhatTheLinkWrote() {
        QFETCH(bool, siteTrigger);
        // This answer is keyed to the same batch and registered ahead of the link's own. The
        // checks below are the same for both data rows: a result with other columns must not be
        // taken for the link's.
        if (siteTrigger) FServer->AnswerWhen({"BEGIN TRANSACTION", {"Audited"}, {{"1"}}});
        FServer->AnswerWhen({"BEGIN TRANSACTION",
                             {"Direction", "xDate", "xTime", "Person", "ActivePersons"},
                             {{"1", "1404/12/16", "08:06", "17", "1"}}});
        TFrmHealth* health = OpenHealth();
        SelectFirstLink(health);
        QTest::keyClicks(health->EdtCard, "1001");
        // The reply is set before the click because the question comes up while the click is being
        // handled; by the time mouseClick returns, it has been answered.
        FAnswerer->Click(Utf8(texts::kButtonYes),
                         siteTrigger ? QString() : QStringLiteral("health_try_confirm"));
        QTest::mouseClick(health->BitBtnTryCard, Qt::LeftButton);
        QCOMPARE(FAnswerer->Seen().size(), std::size_t(1));
        // The question has to name the card and the exact table that the punch would go into, here
        // [BioStar].[dbo].[TB_EVENT_LOG].
        QCOMPARE(QString(FAnswerer->Seen()[0].message).remove(QChar(0x2066)).remove(QChar(0x2069)),
                 Utf8(texts::kConfirmTryCard).arg("1001", "[BioStar].[dbo].[TB_EVENT_LOG]"));
        iot::test::SaveScreenshot(health, QStringLiteral("health_try_written"));
        QCOMPARE(health->Shape_Status->BrushColor(), kExpectedCream);
        // Direction "1" is shown as an entry, followed by the date, the time and the person as the
        // answer gave them. The second line tells the user that the punch was taken back.
        QCOMPARE(
            ShownLines(health->lbStatus).replaceInStrings(QString(QChar(0x2066)), QString()),
            (QStringList{
                Utf8(texts::kTryWritten).arg(Utf8(texts::kTryEntry), "1404/12/16", "08:06", "17"),
                Utf8(texts::kTryTakenBack)}));
        // The punch's batch, then the one that makes sure nothing of it stays open.
        const auto batches = Texts(FServer->Batches());
        // Comes first because size() is unsigned: with fewer than two batches, the index size() -
        // 2 below would wrap round.
        QVERIFY(batches.size() >= 2);
        QVERIFY(batches[batches.size() - 2].find("ROLLBACK TRANSACTION") != std::string::npos);
        // The condition makes this batch harmless after a rollback that worked: with no
        // transaction open, @@TRANCOUNT is 0 and nothing is rolled back.
        QVERIFY(batches.back().find("IF @@TRANCOUNT > 0 ROLLBACK TRANSACTION") !=
                std::string::npos);
    }

    // Covers both ways a try ends early: with no link chosen the view asks for one, and with a
    // link chosen the answer is No. The search at the end covers both.
    void aCancelledOrUnchosenTrySendsNothing() {
        TFrmHealth* health = OpenHealth();
        QTest::mouseClick(health->BitBtnTryCard, Qt::LeftButton);
        QCOMPARE(ShownLines(health->lbStatus), QStringList{Utf8(texts::kSelectLinkFirst)});
        SelectFirstLink(health);
        QTest::keyClicks(health->EdtCard, "1001");
        FAnswerer->Click(Utf8(texts::kButtonNo));
        QTest::mouseClick(health->BitBtnTryCard, Qt::LeftButton);
        QVERIFY(!Sent(*FServer, "BEGIN TRANSACTION"));
    }

    // With one link there is nothing to choose: the test punch takes it.
    void withOneLinkTheTryTakesIt() {
        // Takes the place of the catalog answer from init for this database, which leaves one link
        // and one line for the failed read. That line must not count as a second choice.
        FServer->FailWhen(
            iot::test::Failure("[Orlest].sys.triggers", 229, "The SELECT permission was denied."));
        TFrmHealth* health = OpenHealth();
        QTreeWidgetItem* link = health->tvHealth->topLevelItem(0);
        QCOMPARE(link->text(0), QStringLiteral("BioStar.dbo.Clock_Insert"));
        // The link is already selected without a click on the tree, unlike in the tests with two
        // links.
        QCOMPARE(health->tvHealth->selectedItems(), QList<QTreeWidgetItem*>{link});
        QTest::keyClicks(health->EdtCard, "1001");
        // No is enough here: the question alone shows which link was taken.
        FAnswerer->Click(Utf8(texts::kButtonNo));
        QTest::mouseClick(health->BitBtnTryCard, Qt::LeftButton);
        QCOMPARE(FAnswerer->Seen().size(), std::size_t(1));
        QVERIFY(FAnswerer->Seen()[0].message.contains(
            QStringLiteral("[BioStar].[dbo].[TB_EVENT_LOG]")));
    }

    void aCardWithoutAnActivePersonSaysSo() {
        // Nulls for the direction, date, time and person mean that the link wrote nothing, and
        // ActivePersons "0" gives the reason that the status area has to show.
        FServer->AnswerWhen({"BEGIN TRANSACTION",
                             {"Direction", "xDate", "xTime", "Person", "ActivePersons"},
                             {{std::nullopt, std::nullopt, std::nullopt, std::nullopt, "0"}}});
        TFrmHealth* health = OpenHealth();
        SelectFirstLink(health);
        QTest::keyClicks(health->EdtCard, "2001");
        FAnswerer->Click(Utf8(texts::kButtonYes));
        QTest::mouseClick(health->BitBtnTryCard, Qt::LeftButton);
        iot::test::SaveScreenshot(health, QStringLiteral("health_try_no_person"));
        QCOMPARE(health->Shape_Status->BrushColor(), kExpectedPink);
        QCOMPARE(ShownLines(health->lbStatus), QStringList{Utf8(texts::kTryNoActivePerson)});
    }

private:
    // Opens the view by the user's own path, from the main window to the links window to its
    // health button, and gives back the window with its first reads done.
    TFrmHealth* OpenHealth() {
        QTest::mouseClick(FWindow->BitBtn4, Qt::LeftButton);
        auto* links = FWindow->findChild<TFrmLinks*>();
        QApplication::setActiveWindow(links);
        QTest::mouseClick(links->BitBtnHealth, Qt::LeftButton);
        TFrmHealth* health = links->FrmHealth();
        // The checks sit in a lambda because QVERIFY and QCOMPARE return without a value when they
        // fail, which would not compile in a function that returns a pointer.
        [&] {
            QVERIFY(health);
            QVERIFY(health->isVisible());
            QCOMPARE(health->windowModality(), Qt::WindowModal);
            QCOMPARE(health->windowTitle(),
                     Utf8(texts::kOnServer).arg(Utf8(texts::kFrmHealthCaption), ServerName()));
        }();
        QApplication::setActiveWindow(health);
        return health;
    }

    // Sets only these roles; the others keep the default palette's colours. A chart that paints
    // with a further role would need it here too.
    static QPalette DarkPalette() {
        QPalette dark;
        dark.setColor(QPalette::Base, QColor(30, 30, 34));
        dark.setColor(QPalette::Window, QColor(45, 45, 48));
        dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
        dark.setColor(QPalette::Mid, QColor(90, 90, 96));
        dark.setColor(QPalette::Highlight, QColor(70, 130, 220));
        return dark;
    }

    // Needed wherever two links are shown, since none is chosen by itself then. The click goes to
    // the viewport because visualItemRect gives its coordinates there and an item view takes its
    // mouse events there.
    static void SelectFirstLink(TFrmHealth* health) {
        QTreeWidgetItem* item = health->tvHealth->topLevelItem(0);
        QTest::mouseClick(health->tvHealth->viewport(), Qt::LeftButton, {},
                          health->tvHealth->visualItemRect(item).center());
        QCOMPARE(health->tvHealth->selectedItems(), QList<QTreeWidgetItem*>{item});
    }
};

// Makes the main function with its QApplication and runs the private slots. The .moc include has
// to follow, as the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(TestHealthView)
#include "tst_health_view.moc"
