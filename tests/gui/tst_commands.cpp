#include "app/Captions.h"
#include "app/Main.h"
#include "data/BatchRunner.h"
#include "data/SettingsFile.h"
#include "data/ShamsiDate.h"
#include "data/Texts.h"
#include "links/CommandTexts.h"
#include "links/NeedsCheck.h"
#include "links/PersonIndex.h"
#include "links/SetupCommand.h"
#include "links/TransferCommand.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/support/ExpectedBatches.h"
#include "tests/support/TdsTestServer.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QProcess>
#include <QTest>

#include <fstream>
#include <optional>

using iot::TScriptId;
using iot::app::TFrmMain;
using iot::test::Failure;
using iot::test::kExpectedCream;
using iot::test::kExpectedGreen;
using iot::test::kExpectedPink;
using iot::test::kExpectedRed;
using iot::test::kServerWaitMs;
using iot::test::ShownLines;
using iot::test::TDialogAnswerer;
using iot::test::Texts;
using iot::test::TProgramDir;
using iot::test::Utf8;
namespace texts = iot::texts;

Q_DECLARE_METATYPE(TScriptId)
Q_DECLARE_METATYPE(std::optional<TScriptId>)
Q_DECLARE_METATYPE(std::optional<iot::TShamsiDate>)
// Rows of a result set the test server answers with.
using TRows = std::vector<std::vector<std::optional<std::string>>>;
Q_DECLARE_METATYPE(TRows)

namespace {

constexpr char kUnknownDatabase[] = "Orlest";  // in the list, not on the server
constexpr int kOrlest = 4;
constexpr int kMeldane = 1;
constexpr int kElmosanat = 3;
// In the transfer's own batch only, not in the check before it.
constexpr char kTransferReads[] = "FROM TB_EVENT_LOG";
// In the check's batch only.
constexpr char kCheck[] = "COL_LENGTH";
// In the read of a product table's indexes only.
constexpr char kIndexRead[] = "Keys.key_ordinal = 1";

const iot::TScriptTemplates& Templates() {
    static const iot::TScriptTemplates templates;
    return templates;
}

// What a set-up sends for a link that the check finds complete, then the read of the index fact
// of the table that its punches read, "database.table.person" (none for the buffet).
std::vector<std::string> CheckThenLink(TScriptId script, const std::vector<std::string>& composed,
                                       const QString& reads) {
    std::vector<std::string> batches{iot::NeedsCheckOf(script, "BioStar", Templates())};
    batches.insert(batches.end(), composed.begin(), composed.end());
    if (const QStringList parts = reads.split('.'); parts.size() == 3) {
        batches.push_back(iot::PersonIndexRead(
            {parts[0].toStdString(), parts[1].toStdString(), parts[2].toStdString()}, Templates()));
    }
    return batches;
}

// The check's answer: one row per missing object, as kind, database, object and column.
iot::test::TResultSet MissingObjects(TRows rows) {
    return {kCheck, {"Kind", "Db", "Obj", "Col"}, std::move(rows)};
}
// In the read of the count of device users only.
constexpr char kUserCount[] = "..TB_USER";
// What only a transfer step's batch holds: the answer it gives.
constexpr char kStepAnswer[] = "@Events AS Events, @Rows AS Rows";

QString WithoutIsolates(QString text) {
    for (const char16_t mark : {u'\u2066', u'\u2068', u'\u2069'}) text.remove(QChar(mark));
    return text;
}

// What the transfer's end says beside its text: events read, rows written, rows there already.
QString Counts(int events, int written, int present) {
    return Utf8(texts::kTransferCounts).arg(events).arg(written).arg(present);
}

std::string Missing911(const std::string& name) {
    return "Database '" + name + "' does not exist. Make sure that the name is entered correctly.";
}

// The window as it stays once the style's transitions are over (on Windows a radio button
// fades from one state to the other), so that two pictures compare what the window shows.
QImage SettledPicture(QWidget* window) {
    constexpr int kStepMs = 100;
    constexpr int kMaxSteps = 30;
    QImage last = window->grab().toImage();
    for (int step = 0; step < kMaxSteps; ++step) {
        QTest::qWait(kStepMs);
        QImage now = window->grab().toImage();
        if (now == last) break;
        last = std::move(now);
    }
    return last;
}

}  // namespace

class TestCommands : public iot::test::TProgramTest {
    Q_OBJECT

private slots:
    void initTestCase() { iot::test::SetUpTestApplication(); }

    void init() { StartProgram(); }

    void cleanup() { StopProgram(); }

    // ---- set-up of the link

    void setupAnsweredNoChangesNothing() {
        Choose(0, 1, 0, "75");
        const std::string before = FDir->Settings();
        FAnswerer->Click(Utf8(texts::kButtonNo));
        QTest::mouseClick(FWindow->BitBtn1, Qt::LeftButton);
        QCOMPARE(FAnswerer->Seen().size(), std::size_t(1));
        QCOMPARE(FAnswerer->Seen().front().message, Utf8(texts::kConfirmSetup));
        QCOMPARE(FAnswerer->Seen().front().buttons,
                 (QStringList{Utf8(texts::kButtonYes), Utf8(texts::kButtonNo)}));
        QCOMPARE(FDir->Settings(), before);
        QVERIFY(FServer->Batches().empty());
        QCOMPARE(ShownLines(FWindow->lbMessage), StartStatus());
        QCOMPARE(FWindow->Shape_Suprema->BrushColor(), kExpectedCream);
    }

    void setupSupremaSmsBioStar60() {
        Choose(0, 0, 0, "60");
        RunSetup(QStringLiteral("dialog_confirm_setup_over_window"));
        const auto batches = FServer->Batches();
        QCOMPARE(Texts(batches), iot::test::ExpectedBatches("setup_BioStar_SMS_60"));
        // The read-only check first, then the link's batches (the selector, the replacement's
        // start, the drop, the trigger, the replacement's end), then the read of the index.
        QCOMPARE(batches.size(), std::size_t(7));
        QVERIFY(batches[0].text.find("COL_LENGTH") != std::string::npos);
        QCOMPARE(batches[1].text, std::string("use [BioStar]"));
        for (std::size_t i = 2; i < 6; ++i) QCOMPARE(batches[i].database, std::string("BioStar"));
        QVERIFY(QString::fromStdString(batches[2].text).contains("BEGIN TRANSACTION"));
        QVERIFY(QString::fromStdString(batches[3].text).contains("Clock_Insert"));
        QVERIFY(QString::fromStdString(batches[3].text).contains("drop", Qt::CaseInsensitive));
        QVERIFY(QString::fromStdString(batches[4].text).contains("TB_EVENT_LOG"));
        QVERIFY(batches[4].text.find("IF ((DateDiff(ss,@LastTime,@Time) >= 60) OR "
                                     "(ISNULL(@LastTime,'0')='0') ) ") != std::string::npos);
        QVERIFY(QString::fromStdString(batches[5].text).contains("COMMIT TRANSACTION"));
        ExpectStatus(kExpectedCream, Utf8(texts::kSetupDone));
        iot::test::SaveScreenshot(FWindow.get(), QStringLiteral("setup_success"));

        const iot::TSettingsFile settings(FDir->SettingsPath());
        QCOMPARE(settings.ReadString("IO", "Between2Cart", ""), std::string("60"));
        QCOMPARE(settings.ReadString("IO", "SoftwareType", ""), std::string("0"));
        QVERIFY(FDir->Settings().starts_with(FServer->SettingsIni()));  // [DataBase] kept
    }

    void setupTwiceSendsTheSameBatchesTwice() {
        Choose(0, 1, 3, "90");
        RunSetup();
        const auto first = Texts(FServer->Batches());
        QVERIFY(!first.empty());
        RunSetup();
        auto twice = first;
        twice.insert(twice.end(), first.begin(), first.end());
        QCOMPARE(Texts(FServer->Batches()), twice);
        ExpectStatus(kExpectedCream, Utf8(texts::kSetupDone));
    }

    // The link is installed whatever the index; without one the success says what every punch
    // costs and where the index can be made.
    void setupSaysWhenNoIndexServesThePunches_data() {
        QTest::addColumn<TRows>("answer");
        QTest::addColumn<bool>("readFails");
        QTest::addColumn<bool>("noted");
        QTest::newRow("no index") << TRows{{std::nullopt, "250000"}} << false << true;
        QTest::newRow("an index") << TRows{{std::nullopt, "250000"}, {"IX_Site", std::nullopt}}
                                  << false << false;
        QTest::newRow("unreadable") << TRows{} << true << false;
    }

    void setupSaysWhenNoIndexServesThePunches() {
        QFETCH(TRows, answer);
        QFETCH(bool, readFails);
        QFETCH(bool, noted);
        FServer->AnswerWhen({kIndexRead, {"IndexName", "TableRows"}, answer});
        if (readFails)
            FServer->FailWhen(Failure(kIndexRead, 229, "The SELECT permission was denied."));
        Choose(0, 1, 1, "60");
        RunSetup();
        QCOMPARE(FServer->Batches().size(), std::size_t(7));
        QStringList lines{Utf8(texts::kSetupDone)};
        if (noted) {
            lines << Utf8(texts::kSetupUnservedTable)
                         .arg(QStringLiteral("Quilbet.dbo.Ans_IO"), QStringLiteral("Student_Ref"),
                              QStringLiteral("250000"));
        }
        QCOMPARE(FWindow->Shape_Suprema->BrushColor(), kExpectedCream);
        QCOMPARE(ShownLines(FWindow->lbMessage), lines);
        if (noted) iot::test::SaveScreenshot(FWindow.get(), QStringLiteral("setup_without_index"));
    }

    // Every batch of a link relies on the "use": in a database that is not there nothing more of
    // the link is sent, and the outcome names the batch it stopped at.
    void setupInAnUnknownDatabaseStopsAtItsSelector() {
        Choose(kOrlest, 0, 0, "60");
        RunSetup();
        const auto sent = Texts(FServer->Batches());
        QCOMPARE(sent.size(), std::size_t(3));  // the check found nothing missing
        QCOMPARE(sent[1], std::string("use [Orlest]"));
        QCOMPARE(sent[2], Templates().Template(iot::TScriptId::qrTryRollback));
        QCOMPARE(FWindow->Shape_Suprema->BrushColor(), kExpectedPink);
        QCOMPARE(
            ShownLines(FWindow->lbMessage),
            (QStringList{
                Utf8(texts::kSetupError), QString::fromStdString(Missing911(kUnknownDatabase)),
                Utf8(texts::kStoppedAtBatch).arg(1).arg(5).arg(QStringLiteral("use [Orlest]"))}));
        iot::test::ExpectWholeStatus(*FWindow);
        iot::test::SaveScreenshot(FWindow.get(), QStringLiteral("setup_failure"));
    }

    // A text longer than the status area as drawn grows it over the choices, until a click on it
    // folds it back; a click grows it again, and a shorter text puts the area back where drawn.
    void aLongStatusGrowsUntilFolded() {
        Choose(kOrlest, 0, 0, "60");
        RunSetup();
        const QRect drawnShape(8, 5, 279, 54), drawnMessage(11, 10, 272, 44);
        QVERIFY(FWindow->Shape_Suprema->parentWidget() != FWindow->Panel1);
        QVERIFY(FWindow->Shape_Suprema->height() > drawnShape.height());
        iot::test::ExpectWholeStatus(*FWindow);
        QTest::mouseClick(FWindow->lbMessage, Qt::LeftButton);
        QCOMPARE(FWindow->Shape_Suprema->parentWidget(), FWindow->Panel1);
        QCOMPARE(FWindow->Shape_Suprema->geometry(), drawnShape);
        QCOMPARE(FWindow->lbMessage->geometry(), drawnMessage);
        QVERIFY(FWindow->lbMessage->isVisible());
        iot::test::SaveScreenshot(FWindow.get(), QStringLiteral("setup_failure_folded"));
        QTest::mouseClick(FWindow->Shape_Suprema, Qt::LeftButton, {}, QPoint(2, 2));
        iot::test::ExpectWholeStatus(*FWindow);
        // Choices mended under the folded text, the next outcome stands where the area is drawn.
        QTest::mouseClick(FWindow->lbMessage, Qt::LeftButton);
        Choose(0, 0, 0, "60");
        RunSetup();
        ExpectStatus(kExpectedCream, Utf8(texts::kSetupDone));
        QCOMPARE(FWindow->Shape_Suprema->parentWidget(), FWindow->Panel1);
        QCOMPARE(FWindow->Shape_Suprema->geometry(), drawnShape);
        QCOMPARE(FWindow->lbMessage->geometry(), drawnMessage);
    }

    // The longest failure the set-up shows: a connection that cannot be opened, its server, its
    // login, why, and what the driver said.
    void setupThatCannotConnectShowsTheWholeFailure() {
        StopProgram();
        TProgramDir dir(iot::test::UnreachableServerIni() + "[IO]\r\nBetween2Cart=60\r\n");
        TDialogAnswerer answerer;
        answerer.Click(Utf8(texts::kButtonConfirm));  // the start's own report
        const auto window = iot::test::OpenWindow(dir);
        answerer.Click(Utf8(texts::kButtonYes));
        QTest::mouseClick(window->BitBtn1, Qt::LeftButton);
        QCOMPARE(answerer.Seen().size(), std::size_t(2));
        QCOMPARE(answerer.Unanswered(), 0);
        QCOMPARE(window->Shape_Suprema->BrushColor(), kExpectedPink);
        const QStringList lines = ShownLines(window->lbMessage);
        QVERIFY2(lines.size() >= 5, qPrintable(lines.join('|')));
        QCOMPARE(lines.mid(0, 2),
                 (QStringList{Utf8(texts::kSetupError), Utf8(texts::kCannotConnect)}));
        const QString settings = QString::fromStdString(dir.Settings());
        const QString server = settings.section(QStringLiteral("Server="), 1).section('\r', 0, 0);
        QVERIFY(lines.contains(Utf8(texts::kPlaceServer).arg(server)));
        iot::test::ExpectWholeStatus(*window);
        iot::test::SaveScreenshot(window.get(), QStringLiteral("setup_cannot_connect"));
    }

    void setupForEachPair_data() {
        QTest::addColumn<int>("target");
        QTest::addColumn<int>("kind");
        QTest::addColumn<std::optional<TScriptId>>("script");
        QTest::addColumn<QString>("reads");
        const std::optional<TScriptId> none;
        const auto row = [](int target, int kind, std::optional<TScriptId> script,
                            const char* reads = "") {
            const QString name = script ? QString::fromUtf8(iot::ScriptName(*script).data(),
                                                            iot::ScriptName(*script).size())
                                        : QStringLiteral("none");
            QTest::addRow("%d %d %s", target, kind, qPrintable(name))
                << target << kind << script << QString(reads);
        };
        constexpr char kSmsIo[] = "Meldane.tbl_IO.Member_Ref";
        constexpr char kSchoolIo[] = "Quilbet.Ans_IO.Student_Ref";
        row(0, 0, TScriptId::qrBioStarToMeldane, kSmsIo);
        row(0, 1, TScriptId::qrToosunToMeldane, kSmsIo);
        // The Clock 6000 link lives in the SMS product's own database: it reads its tbl_IO.
        row(0, 2, TScriptId::qrClockToTorvisk, "BioStar.tbl_IO.Member_Ref");
        row(0, 3, TScriptId::qrElmosanatToMeldane, kSmsIo);
        row(1, 0, TScriptId::qrBioStarToQuilbet, kSchoolIo);
        row(1, 1, TScriptId::qrToosunToQuilbet, kSchoolIo);
        row(1, 2, none);
        row(1, 3, TScriptId::qrElmoSanatToQuilbet, kSchoolIo);
        row(2, 0, none);
        row(2, 1, TScriptId::qrToosunToQuilbetBoofe);
        row(2, 2, none);
        row(2, 3, none);
    }

    void setupForEachPair() {
        QFETCH(int, target);
        QFETCH(int, kind);
        QFETCH(std::optional<TScriptId>, script);
        QFETCH(QString, reads);
        // A failed run first: its messages must not come back for a pair without a script.
        Choose(kOrlest, 0, 0, "60");
        RunSetup();
        QCOMPARE(FWindow->Shape_Suprema->BrushColor(), kExpectedPink);
        FServer->ClearBatches();

        Choose(0, target, kind, "75");
        RunSetup();
        if (script) {
            QCOMPARE(
                Texts(FServer->Batches()),
                CheckThenLink(*script, iot::ComposeLinkBatches(*script, "BioStar", 75, Templates()),
                              reads));
            ExpectStatus(kExpectedCream, Utf8(texts::kSetupDone));
        } else {
            QVERIFY(FServer->Batches().empty());
            ExpectStatus(kExpectedPink, Utf8(texts::kNoLinkForChoice));
        }
        const iot::TSettingsFile settings(FDir->SettingsPath());
        QCOMPARE(settings.ReadString("IO", "SoftwareType", ""), std::to_string(target));
        QCOMPARE(settings.ReadString("IO", "Between2Cart", ""), std::string("75"));
    }

    void setupOfTheBuffetNeedsNoInterval_data() {
        QTest::addColumn<QString>("interval");
        QTest::newRow("60") << "60";
        QTest::newRow("45") << "45";
        QTest::newRow("text") << "abc";
        QTest::newRow("empty") << "";
    }

    void setupOfTheBuffetNeedsNoInterval() {
        QFETCH(QString, interval);
        Choose(0, 2, 1, interval);
        RunSetup();
        const auto expected =
            CheckThenLink(TScriptId::qrToosunToQuilbetBoofe,
                          iot::ComposeLinkBatches(TScriptId::qrToosunToQuilbetBoofe, "BioStar",
                                                  std::nullopt, Templates()),
                          QString());
        QCOMPARE(Texts(FServer->Batches()), expected);
        for (const auto& batch : expected) QVERIFY(batch.find("DateDiff(ss") == std::string::npos);
        ExpectStatus(kExpectedCream, Utf8(texts::kSetupDone));
    }

    void setupWithAnIntervalThatIsNoNumberRunsNothing() {
        Choose(0, 0, 0, "abc");
        RunSetup();
        QVERIFY(FServer->Batches().empty());
        ExpectStatus(kExpectedPink, Utf8(texts::kIntervalNotInteger));
        const iot::TSettingsFile settings(FDir->SettingsPath());
        QCOMPARE(settings.ReadString("IO", "Between2Cart", ""), std::string("abc"));
    }

    // A settings file that Windows wrote in code page 1256 has no bytes for Persian digits.
    void setupStoresTheIntervalInAsciiDigits_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("Persian") << Utf8("\u06F9\u06F0") << "90";
        QTest::newRow("Arabic-Indic") << Utf8("\u0667\u0665") << "75";
        QTest::newRow("ASCII") << "120"
                               << "120";
    }

    void setupStoresTheIntervalInAsciiDigits() {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        const std::string comment = "; \xCA\xE4\xD9\xED\xE3\xC7\xCA\r\n";  // code page 1256
        std::ofstream(FDir->SettingsPath(), std::ios::binary) << comment << FServer->SettingsIni();
        Choose(0, 0, 0, typed);
        RunSetup();
        ExpectStatus(kExpectedCream, Utf8(texts::kSetupDone));
        QCOMPARE(FDir->Settings(), comment + FServer->SettingsIni() + "[IO]\r\nBetween2Cart=" +
                                       stored.toStdString() + "\r\nSoftwareType=0\r\n");
    }

    void setupWithoutWritableSettingsRunsNothing() {
        // A folder where the file should be: it cannot be written, whoever runs the test.
        std::filesystem::remove(FDir->SettingsPath());
        std::filesystem::create_directory(FDir->SettingsPath());
        Choose(0, 0, 0, "60");
        RunSetup();
        QVERIFY(FServer->Batches().empty());
        ExpectStatus(kExpectedPink, Utf8(texts::kSettingsNotSaved));
    }

    // The interval typed and then the set-up clicked: the field's check comes alone, and the
    // set-up's question only for a value that passes.
    void setupRightAfterTypingChecksTheIntervalFirst_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("after");
        QTest::newRow("below 60") << "30" << Utf8(texts::kIntervalBelow60) << "60";
        QTest::newRow("no number") << "3a" << Utf8(texts::kNotAnInteger).arg("3a") << "3a";
    }

    void setupRightAfterTypingChecksTheIntervalFirst() {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, after);
        QApplication::setActiveWindow(FWindow.get());
        QVERIFY(QTest::qWaitForWindowActive(FWindow.get()));
        QLineEdit* edit = FWindow->EdtBetweenEachCart;
        edit->setFocus();
        QTRY_VERIFY(edit->hasFocus());
        edit->selectAll();
        QTest::keyClicks(edit, typed);
        FAnswerer->Click(Utf8(texts::kButtonConfirm), QStringLiteral("dialog_interval_alone"));
        QTest::mouseClick(FWindow->BitBtn1, Qt::LeftButton);
        QTest::qWait(100);  // the field's own check, were it to come again
        QCOMPARE(FAnswerer->Seen().size(), std::size_t(1));
        QCOMPARE(FAnswerer->Seen().front().message, message);
        QCOMPARE(edit->text(), after);
        QVERIFY(FServer->Batches().empty());
        if (after != "60") return;
        // Once the value passes, the set-up asks.
        FAnswerer->Click(Utf8(texts::kButtonNo));
        QTest::mouseClick(FWindow->BitBtn1, Qt::LeftButton);
        QCOMPARE(FAnswerer->Seen().size(), std::size_t(2));
        QCOMPARE(FAnswerer->Seen().back().message, Utf8(texts::kConfirmSetup));
    }

    // ---- the check of what the link uses

    void setupWithSomethingMissingSendsOnlyTheCheck_data() {
        QTest::addColumn<TRows>("rows");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("screenshot");
        QTest::newRow("product function")
            << TRows{{"F", "Meldane", "str_GetShortTime", std::nullopt}}
            << QStringList{Utf8(texts::kMissingFunction) + " Meldane.dbo.str_GetShortTime"}
            << QStringLiteral("setup_missing_function");
        QTest::newRow("one of each kind")
            << TRows{{"D", "Quilbet", std::nullopt, std::nullopt},
                     {"T", "BioStar", "TB_EVENT_LOG", std::nullopt},
                     {"C", "Meldane", "tbl_IO", "Type"},
                     {"F", "Meldane", "Str_MiladiToShamsiStr", std::nullopt}}
            << QStringList{Utf8(texts::kMissingDatabase) + " Quilbet",
                           Utf8(texts::kMissingTable) + " BioStar.dbo.TB_EVENT_LOG",
                           Utf8(texts::kMissingColumn) + " Meldane.dbo.tbl_IO.Type",
                           Utf8(texts::kMissingFunction) + " Meldane.dbo.Str_MiladiToShamsiStr"}
            << QStringLiteral("setup_missing_objects");
    }

    void setupWithSomethingMissingSendsOnlyTheCheck() {
        QFETCH(TRows, rows);
        QFETCH(QStringList, lines);
        QFETCH(QString, screenshot);
        FServer->AnswerWhen(MissingObjects(rows));
        Choose(0, 0, 0, "60");
        RunSetup();
        QCOMPARE(Texts(FServer->Batches()),
                 (std::vector<std::string>{iot::test::ExpectedBatches("setup_BioStar_SMS_60")[0]}));
        QCOMPARE(FWindow->Shape_Suprema->BrushColor(), kExpectedPink);
        QCOMPARE(ShownLines(FWindow->lbMessage), QStringList{Utf8(texts::kSetupMissing)} + lines);
        iot::test::SaveScreenshot(FWindow.get(), screenshot);
        // The choices are saved all the same, as for any other set-up that installs nothing.
        const iot::TSettingsFile settings(FDir->SettingsPath());
        QCOMPARE(settings.ReadString("IO", "Between2Cart", ""), std::string("60"));
    }

    void setupWhoseCheckFailsInstallsNothing() {
        FServer->FailWhen(Failure(kCheck, 229, "The SELECT permission was denied."));
        Choose(0, 1, 1, "60");
        RunSetup();
        QCOMPARE(FServer->Batches().size(), std::size_t(1));
        QCOMPARE(FWindow->Shape_Suprema->BrushColor(), kExpectedPink);
        QCOMPARE(ShownLines(FWindow->lbMessage),
                 (QStringList{Utf8(texts::kSetupError), "The SELECT permission was denied."}));
    }

    // ---- removal of the device software's users

    // The question names the database and how many users it would delete; "no" is its default,
    // so Enter deletes nothing either.
    void removalAsksNamingWhatItDeletes_data() {
        QTest::addColumn<bool>("counted");
        QTest::addColumn<bool>("enter");
        QTest::newRow("counted, no clicked") << true << false;
        QTest::newRow("counted, Enter") << true << true;
        QTest::newRow("not counted") << false << false;
    }

    void removalAsksNamingWhatItDeletes() {
        QFETCH(bool, counted);
        QFETCH(bool, enter);
        if (counted) FServer->AnswerWhen({kUserCount, {"Users"}, {{"37"}}});
        if (enter)
            FAnswerer->Answer(TDialogAnswerer::TAction::Enter);
        else
            FAnswerer->Click(Utf8(texts::kButtonNo),
                             counted ? QStringLiteral("dialog_confirm_removal_count") : QString());
        QTest::mouseClick(FWindow->BitBtn2, Qt::LeftButton);
        QCOMPARE(FAnswerer->Seen().size(), std::size_t(1));
        const auto& seen = FAnswerer->Seen().front();
        const QString what = counted ? Utf8(texts::kRemovalUsers).arg("BioStar").arg(37)
                                     : Utf8(texts::kRemovalUsersUnknown).arg("BioStar");
        QCOMPARE(WithoutIsolates(seen.message), Utf8(texts::kConfirmRemoval) + '\n' + what);
        QCOMPARE(seen.buttons, (QStringList{Utf8(texts::kButtonYes), Utf8(texts::kButtonNo)}));
        QCOMPARE(seen.defaultButton, Utf8(texts::kButtonNo));
        // Only the count was read: nothing deleted.
        const auto batches = Texts(FServer->Batches());
        QCOMPARE(batches.size(), std::size_t(1));
        QVERIFY(batches[0].find("[BioStar]..TB_USER") != std::string::npos);
        QVERIFY(batches[0].find("Delete") == std::string::npos);
        QCOMPARE(ShownLines(FWindow->lbMessage), StartStatus());
    }

    void removalInBioStar_data() {
        QTest::addColumn<int>("kind");
        QTest::newRow("Suprema") << 0;
        QTest::newRow("Toosun") << 1;
        QTest::newRow("Elm-o-Sanat") << 3;
    }

    void removalInBioStar() {
        QFETCH(int, kind);
        Choose(0, 0, kind, "60");
        RunRemoval();
        const auto batches = Texts(FServer->Batches());
        QCOMPARE(batches.size(), std::size_t(2));  // the count for the question, then the delete
        QVERIFY(batches[0].find(kUserCount) != std::string::npos);
        QCOMPARE(batches[1], std::string("use [BioStar] \r\n\r\nDelete From TB_USER"));
        ExpectStatus(kExpectedCream, Utf8(texts::kRemovalDone));
    }

    void removalFailures_data() {
        QTest::addColumn<int>("database");
        QTest::addColumn<QString>("message");
        QTest::newRow("no TB_USER") << kMeldane << "Invalid object name 'TB_USER'.";
        QTest::newRow("unknown database")
            << kOrlest << QString::fromStdString(Missing911(kUnknownDatabase));
    }

    void removalFailures() {
        QFETCH(int, database);
        QFETCH(QString, message);
        FServer->FailWhen(
            Failure("Delete From TB_USER", 208, "Invalid object name 'TB_USER'.", "Meldane"));
        Choose(database, 0, 0, "60");
        RunRemoval();
        QCOMPARE(FServer->Batches().size(), std::size_t(2));
        QCOMPARE(FWindow->Shape_Suprema->BrushColor(), kExpectedPink);
        QCOMPARE(ShownLines(FWindow->lbMessage),
                 (QStringList{Utf8(texts::kRemovalError), message, QString()}));
        if (database == kMeldane) {
            iot::test::SaveScreenshot(FWindow.get(), QStringLiteral("removal_failure"));
        }
    }

    // A trigger of the device software may refuse the delete with a message of blanks: the
    // users are still there, and the status area must not say otherwise.
    void removalRefusedWithABlankMessageIsPink() {
        FServer->FailWhen(Failure("Delete From TB_USER", 50000, " ", {}, 1));
        Choose(0, 0, 0, "60");
        RunRemoval();
        QCOMPARE(FWindow->Shape_Suprema->BrushColor(), kExpectedPink);
        QCOMPARE(ShownLines(FWindow->lbMessage),
                 (QStringList{Utf8(texts::kRemovalError), Utf8(iot::texts::kUnknownBatchError),
                              QString()}));
    }

    // ---- transfer of stored events

    // The pairs that have no link have no transfer either: the button does nothing visible.
    void transferOnlyWhereALinkIs_data() {
        QTest::addColumn<int>("target");
        QTest::addColumn<int>("kind");
        QTest::newRow("Clock to school") << 1 << 2;
        QTest::newRow("Suprema to the buffet") << 2 << 0;
        QTest::newRow("Elm-o-Sanat to the buffet") << 2 << 3;
    }

    void transferOnlyWhereALinkIs() {
        QFETCH(int, target);
        QFETCH(int, kind);
        Choose(0, target, kind, "60");
        QTest::mouseClick(FWindow->BitBtn3, Qt::LeftButton);  // gives the button its focus
        const QImage before = SettledPicture(FWindow.get());
        QTest::mouseClick(FWindow->BitBtn3, Qt::LeftButton);
        QVERIFY(!FWindow->Timer1->isActive());
        QVERIFY(FWindow->BitBtn3->isEnabled());
        QTest::qWait(100);
        QVERIFY(FServer->Batches().empty());
        QCOMPARE(FWindow->lbSuprema_Transfer_Msg->text(), QStringLiteral("."));
        QCOMPARE(iot::app::TextColor(FWindow->lbSuprema_Transfer_Msg), kExpectedRed);
        QVERIFY(FAnswerer->Seen().empty());
        QCOMPARE(SettledPicture(FWindow.get()), before);
    }

    // Every pair with a link has its transfer, from whichever database of the list is chosen,
    // with the first date the box holds, if any.
    void transferSendsThePlanThenEachStep_data() {
        QTest::addColumn<int>("database");
        QTest::addColumn<int>("target");
        QTest::addColumn<int>("kind");
        QTest::addColumn<TScriptId>("script");
        QTest::addColumn<QString>("firstDate");
        QTest::addColumn<std::optional<iot::TShamsiDate>>("parsed");
        const std::optional<iot::TShamsiDate> none;
        QTest::newRow("SMS") << 0 << 0 << 0 << TScriptId::Transfer_BioStar_Meldane << QString()
                             << none;
        QTest::newRow("school") << 0 << 1 << 0 << TScriptId::Transfer_BioStar_Quilbet << QString()
                                << none;
        QTest::newRow("Toosun to the buffet from a date")
            << kElmosanat << 2 << 1 << TScriptId::Transfer_Toosun_QuilbetBoofe
            << QStringLiteral(" 1403/7/1 ") << std::optional(iot::TShamsiDate{1403, 7, 1});
        QTest::newRow("Clock in Meldane")
            << kMeldane << 0 << 2 << TScriptId::Transfer_Clock_Torvisk << QString() << none;
        QTest::newRow("Elm-o-Sanat to school in BioStar, Persian digits")
            << 0 << 1 << 3 << TScriptId::Transfer_ElmoSanat_Quilbet
            << QString::fromUtf8("\u06F1\u06F4\u06F0\u06F2/\u06F1\u06F2/\u06F2\u06F9")
            << std::optional(iot::TShamsiDate{1402, 12, 29});
    }

    void transferSendsThePlanThenEachStep() {
        QFETCH(int, database);
        QFETCH(int, target);
        QFETCH(int, kind);
        QFETCH(TScriptId, script);
        QFETCH(QString, firstDate);
        QFETCH(std::optional<iot::TShamsiDate>, parsed);
        AnswerPlanAndSteps();
        Choose(database, target, kind, "60");
        FWindow->EdtFirstDate->setText(firstDate);
        StartTransfer(parsed ? QStringLiteral("dialog_confirm_transfer") : QString());
        WaitForTransfer();
        const std::string name = FWindow->cbIO->currentText().toStdString();
        // It asked first, naming the device database, the product and what it copies.
        QCOMPARE(FAnswerer->Seen().size(), std::size_t(1));
        const QString copied = parsed ? Utf8(texts::kTransferFromDate)
                                            .arg(QString::fromStdString(iot::ShamsiText(*parsed)))
                                      : Utf8(texts::kTransferWholeLog);
        QCOMPARE(WithoutIsolates(FAnswerer->Seen().front().message),
                 Utf8(texts::kConfirmTransfer)
                     .arg(QString::fromStdString(name), Utf8(texts::kTargets[target]), copied));
        QCOMPARE(FAnswerer->Seen().front().buttons,
                 (QStringList{Utf8(texts::kButtonYes), Utf8(texts::kButtonNo)}));
        const std::vector<std::string> composed =
            iot::ComposeTransfer(script, name, Templates(), parsed);
        QCOMPARE(composed.size(), std::size_t(2));
        QVERIFY(composed[0].starts_with("use [" + name + "] \r\n"));
        QCOMPARE(composed[0].find("SET @FirstDate = NULL") == std::string::npos, bool(parsed));
        // The read-only check of what the transfer uses comes first, then the plan and its steps.
        const std::string check = iot::NeedsCheckOf(script, name, Templates());
        const std::vector<std::string> expected = {check, composed[0], composed[1], composed[1],
                                                   composed[1]};
        QCOMPARE(Texts(FServer->Batches()), expected);
        if (script == TScriptId::Transfer_BioStar_Meldane)
            QCOMPARE((std::vector<std::string>{check, composed[0], composed[1]}),
                     iot::test::ExpectedBatches("transfer_BioStar_SMS"));
        QCOMPARE(FWindow->lbSuprema_Transfer_Msg->text(), Utf8(texts::kTransferDone));
        ExpectStatus(kExpectedCream,
                     QStringList{Utf8(texts::kTransferDone), Counts(12000, 9000, 1500)});
        QCOMPARE(iot::app::TextColor(FWindow->lbSuprema_Transfer_Msg), kExpectedGreen);
        if (parsed)
            iot::test::SaveScreenshot(FWindow.get(), QStringLiteral("transfer_from_date"));
        else
            iot::test::SaveScreenshot(FWindow.get(), QStringLiteral("transfer_success"));
    }

    // A first date that is no day of the calendar is refused in red before anything is sent.
    void transferRefusesAFirstDateThatIsNoDay_data() {
        QTest::addColumn<QString>("firstDate");
        QTest::newRow("no month 13") << QStringLiteral("1403/13/01");
        QTest::newRow("Mehr has 30 days") << QStringLiteral("1403/07/31");
        QTest::newRow("not a date") << QStringLiteral("yesterday");
        QTest::newRow("quoted") << QStringLiteral("1403/07/01'");
    }

    void transferRefusesAFirstDateThatIsNoDay() {
        QFETCH(QString, firstDate);
        Choose(0, 0, 0, "60");
        FWindow->EdtFirstDate->setText(firstDate);
        QTest::mouseClick(FWindow->BitBtn3, Qt::LeftButton);
        QVERIFY(!FWindow->Timer1->isActive());
        QTest::qWait(100);
        QVERIFY(FServer->Batches().empty());
        QCOMPARE(FWindow->lbSuprema_Transfer_Msg->text(), Utf8(texts::kFirstDateInvalid));
        QCOMPARE(iot::app::TextColor(FWindow->lbSuprema_Transfer_Msg), kExpectedRed);
        QVERIFY(FWindow->BitBtn3->isEnabled());
        iot::test::SaveScreenshot(FWindow.get(), QStringLiteral("transfer_first_date_refused"));
    }

    // The label turns red and the status area, as after a failed set-up, says why.
    void transferFailureIsRedAndSaysWhy_data() {
        QTest::addColumn<int>("statementsBefore");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        const QString conflict =
            QStringLiteral("The INSERT statement conflicted with a constraint.");
        QTest::newRow("first statement") << 0 << conflict << conflict;
        QTest::newRow("part-way") << 3 << conflict << conflict;
        QTest::newRow("blank message") << 0 << " " << Utf8(iot::texts::kUnknownBatchError);
    }

    void transferFailureIsRedAndSaysWhy() {
        QFETCH(int, statementsBefore);
        QFETCH(QString, message);
        QFETCH(QString, shown);
        FServer->FailWhen(
            Failure(kTransferReads, 547, message.toStdString(), {}, statementsBefore));
        Choose(0, 0, 0, "60");
        StartTransfer();
        const auto states = WaitForTransfer();
        QCOMPARE(FServer->Batches().size(), std::size_t(2));
        QVERIFY(!states.sawGreen);
        QCOMPARE(FWindow->lbSuprema_Transfer_Msg->text(), Utf8(texts::kTransferError));
        QCOMPARE(iot::app::TextColor(FWindow->lbSuprema_Transfer_Msg), kExpectedRed);
        QCOMPARE(FWindow->Shape_Suprema->BrushColor(), kExpectedPink);
        QCOMPARE(ShownLines(FWindow->lbMessage), (QStringList{Utf8(texts::kTransferError), shown}));
        if (statementsBefore == 0 && message == shown)
            iot::test::SaveScreenshot(FWindow.get(), QStringLiteral("transfer_failure"));
    }

    void transferThatLosesItsConnectionSaysSo() {
        AnswerPlanAndSteps();
        FServer->DropConnectionAfterBatches(2);  // the check and the plan are answered
        Choose(0, 0, 0, "60");
        StartTransfer();
        QVERIFY(!WaitForTransfer().sawGreen);
        QCOMPARE(iot::app::TextColor(FWindow->lbSuprema_Transfer_Msg), kExpectedRed);
        QCOMPARE(FWindow->Shape_Suprema->BrushColor(), kExpectedPink);
        const QStringList lines = ShownLines(FWindow->lbMessage);
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0], Utf8(texts::kTransferError));
        QVERIFY(!lines[1].trimmed().isEmpty());
    }

    void transferWithAMissingTableDoesNotStart() {
        FServer->AnswerWhen(MissingObjects({{"T", "Meldane", "tbl_IO", std::nullopt}}));
        Choose(0, 0, 0, "60");
        StartTransfer();
        QVERIFY(!WaitForTransfer().sawGreen);
        QCOMPARE(Texts(FServer->Batches()),
                 (std::vector<std::string>{iot::test::ExpectedBatches("transfer_BioStar_SMS")[0]}));
        QVERIFY(!FWindow->Timer1->isActive());
        QVERIFY(FWindow->BitBtn3->isEnabled());
        QCOMPARE(FWindow->lbSuprema_Transfer_Msg->text(), Utf8(texts::kTransferError));
        QCOMPARE(iot::app::TextColor(FWindow->lbSuprema_Transfer_Msg), kExpectedRed);
        QCOMPARE(FWindow->Shape_Suprema->BrushColor(), kExpectedPink);
        QCOMPARE(ShownLines(FWindow->lbMessage),
                 (QStringList{Utf8(texts::kTransferMissing),
                              Utf8(texts::kMissingTable) + " Meldane.dbo.tbl_IO"}));
    }

    void transferStepFailureIsRedAndEndsTheTransfer() {
        AnswerPlanAndSteps();
        FServer->FailWhen(
            Failure(kStepAnswer, 547, "The INSERT statement conflicted with a constraint."));
        Choose(0, 0, 0, "60");
        StartTransfer();
        const auto states = WaitForTransfer();
        QCOMPARE(FServer->Batches().size(), std::size_t(3));  // the check, the plan, one step
        QVERIFY(!states.sawGreen);
        QCOMPARE(FWindow->lbSuprema_Transfer_Msg->text(), Utf8(texts::kTransferError));
        QCOMPARE(iot::app::TextColor(FWindow->lbSuprema_Transfer_Msg), kExpectedRed);
        QCOMPARE(ShownLines(FWindow->lbMessage),
                 (QStringList{Utf8(texts::kTransferError),
                              "The INSERT statement conflicted with a constraint."}));
    }

    void transferKeepsTheWindowResponsive() {
        FServer->HoldWhen(kTransferReads);
        Choose(0, 0, 0, "60");
        StartTransfer();
        // At once: the waiting text in black, the ticker running, the other commands held back
        // and the transfer button turned into the one that stops it.
        QCOMPARE(FWindow->lbSuprema_Transfer_Msg->text(), Utf8(texts::kTransferWaitDots));
        QCOMPARE(iot::app::TextColor(FWindow->lbSuprema_Transfer_Msg), QColor(Qt::black));
        QVERIFY(FWindow->Timer1->isActive());
        QVERIFY(!FWindow->BitBtn1->isEnabled());
        QVERIFY(!FWindow->BitBtn2->isEnabled());
        QVERIFY(!FWindow->BitBtn4->isEnabled());
        QVERIFY(FWindow->BitBtn3->isEnabled());
        QCOMPARE(FWindow->BitBtn3->text(), Utf8(texts::kBitBtn3Stop));
        QCOMPARE(FWindow->BitBtn3->geometry(), QRect(238, 85, 133, 36));
        QVERIFY(FWindow->ProgressBar1->isVisible());
        QCOMPARE(FWindow->ProgressBar1->maximum(), 0);  // busy: no plan yet
        // The ticker animates while the server still works.
        QTRY_COMPARE_WITH_TIMEOUT(FWindow->lbSuprema_Transfer_Msg->text(),
                                  Utf8(texts::kTransferWaitDots) + " . ", kServerWaitMs);
        QCOMPARE(FServer->Held(), 1);
        iot::test::SaveScreenshot(FWindow.get(), QStringLiteral("transfer_running"));
        FServer->Release();
        WaitForTransfer();
        QCOMPARE(FWindow->lbSuprema_Transfer_Msg->text(), Utf8(texts::kTransferDone));
        ExpectStatus(kExpectedCream, QStringList{Utf8(texts::kTransferDone), Counts(0, 0, 0)});
        QVERIFY(!FWindow->Timer1->isActive());
        QVERIFY(!FWindow->ProgressBar1->isVisible());
        QCOMPARE(FWindow->BitBtn3->text(), Utf8(texts::kBitBtn3));
        for (QPushButton* button : {FWindow->BitBtn1, FWindow->BitBtn2, FWindow->BitBtn3}) {
            QVERIFY(button->isEnabled());
        }
    }

    // Each step takes a while; the label counts the events done, and the stop button, once
    // confirmed, lets the step under way end and runs no other.
    void transferShowsItsProgressAndStopsAfterTheCurrentStep_data() {
        QTest::addColumn<bool>("stop");
        QTest::addColumn<int>("steps");  // the steps sent in all
        QTest::addColumn<QString>("end");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QString>("counts");
        QTest::newRow("stopped") << true << 2 << Utf8(texts::kTransferStopped).arg(8000).arg(12000)
                                 << QColor(Qt::black) << Counts(12000, 6000, 1000);
        QTest::newRow("not stopped") << false << 3 << Utf8(texts::kTransferDone) << kExpectedGreen
                                     << Counts(12000, 9000, 1500);
    }

    void transferShowsItsProgressAndStopsAfterTheCurrentStep() {
        QFETCH(bool, stop);
        QFETCH(int, steps);
        QFETCH(QString, end);
        QFETCH(QColor, colour);
        QFETCH(QString, counts);
        constexpr std::size_t kCheckAndPlan = 2;
        AnswerPlanAndSteps();
        FServer->HoldWhen(kStepAnswer);
        Choose(0, 0, 0, "60");
        StartTransfer();
        FServer->Release();  // the first step
        const QString progress = Utf8(texts::kTransferProgress).arg(4000).arg(12000);
        QTRY_VERIFY_WITH_TIMEOUT(FWindow->lbSuprema_Transfer_Msg->text().startsWith(progress),
                                 kServerWaitMs);
        QVERIFY(FWindow->lbSuprema_Transfer_Msg->text().contains(Utf8(texts::kTransferWait)));
        // The second step is under way: the worker sends it while the window shows the first.
        QTRY_COMPARE_WITH_TIMEOUT(FServer->Batches().size(), kCheckAndPlan + 2, kServerWaitMs);
        QCOMPARE(FServer->Held(), 1);
        // The bar beside the label shows the same third.
        QVERIFY(FWindow->ProgressBar1->isVisible());
        QCOMPARE(FWindow->ProgressBar1->value(), FWindow->ProgressBar1->maximum() / 3);
        if (stop) iot::test::SaveScreenshot(FWindow.get(), QStringLiteral("transfer_progress"));

        FAnswerer->Click(Utf8(stop ? texts::kButtonYes : texts::kButtonNo),
                         stop ? QStringLiteral("dialog_confirm_stop") : QString());
        QTest::mouseClick(FWindow->BitBtn3, Qt::LeftButton);
        QCOMPARE(FAnswerer->Seen().size(), std::size_t(2));  // the transfer's question, then this
        QCOMPARE(FAnswerer->Seen().back().message, Utf8(texts::kConfirmStopTransfer));
        QCOMPARE(FAnswerer->Seen().back().buttons,
                 (QStringList{Utf8(texts::kButtonYes), Utf8(texts::kButtonNo)}));
        QCOMPARE(FWindow->BitBtn3->isEnabled(), !stop);

        FServer->Release(2);  // the second step, and the third should it be sent
        const auto states = WaitForTransfer();
        QCOMPARE(FServer->Batches().size(), kCheckAndPlan + steps);
        QCOMPARE(FWindow->lbSuprema_Transfer_Msg->text(), end);
        QCOMPARE(states.last, colour);
        ExpectStatus(kExpectedCream, QStringList{end, counts});
        QVERIFY(!FWindow->ProgressBar1->isVisible());
        QCOMPARE(FWindow->BitBtn3->text(), Utf8(texts::kBitBtn3));
        if (stop) iot::test::SaveScreenshot(FWindow.get(), QStringLiteral("transfer_stopped"));
    }

    void closingDuringATransferCancelsIt() {
        FServer->HoldWhen(kTransferReads);
        Choose(0, 0, 0, "60");
        StartTransfer();
        QTRY_COMPARE_WITH_TIMEOUT(FServer->Batches().size(), std::size_t(2), kServerWaitMs);
        QVERIFY(FWindow->close());
        QVERIFY(!FWindow->DMMain());
        QVERIFY(FServer->Attentions() >= 1);  // counted before the cancel is answered
        FWindow.reset();
    }

    // Where no cancel reaches the transfer, the close waits a few seconds and then ends the
    // program without the server. The window runs in a child process, which that ends.
    void closingDuringAStuckTransferEndsTheProgram_data() {
        QTest::addColumn<bool>("connecting");
        QTest::newRow("silent server") << false;
        QTest::newRow("connect never answered") << true;
    }

    void closingDuringAStuckTransferEndsTheProgram() {
        QFETCH(bool, connecting);
        if (qEnvironmentVariableIsSet(kStuckChild)) return CloseDuringAStuckTransfer(connecting);
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(kStuckChild, QStringLiteral("1"));
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        // On this run's platform: under Wine no QT_* variable reaches the child, and without a
        // display there Windows' own platform makes no window at all.
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("-platform"), QGuiApplication::platformName(),
                     QString::fromLatin1(QTest::currentTestFunction()) + ':' +
                         QString::fromLatin1(QTest::currentDataTag())});
        const bool ended = child.waitForFinished(60000);
        const QString output = QString::fromLocal8Bit(child.readAll());
        if (!ended) child.kill();
        QVERIFY2(ended, qPrintable(output));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QVERIFY2(child.exitCode() == 0, qPrintable(output));
        QVERIFY2(!output.contains(QStringLiteral("Totals:")), qPrintable(output));  // cut short
    }

private:
    static constexpr char kStuckChild[] = "IOTORVISK_STUCK_TRANSFER_CHILD";

    void CloseDuringAStuckTransfer(bool connecting) {
        if (connecting) {
            FServer->StopAnsweringLogins();
            FWindow->DMMain()->IODB.Close();  // the transfer opens it again
        } else {
            FServer->SilenceWhen("TB_EVENT_LOG");
        }
        Choose(0, 0, 0, "60");
        StartTransfer();
        if (connecting)
            QTRY_COMPARE_WITH_TIMEOUT(FServer->Connections(), 2, kServerWaitMs);
        else
            QTRY_COMPARE_WITH_TIMEOUT(FServer->Batches().size(), std::size_t(1), kServerWaitMs);
        FWindow->close();
        QFAIL("the close came back while the transfer was stuck");
    }

    struct TLabelStates {
        bool sawGreen = false;
        QColor last;
    };

    // Presses the transfer button and confirms its question.
    void StartTransfer(const QString& screenshot = {}) {
        FAnswerer->Click(Utf8(texts::kButtonYes), screenshot);
        QTest::mouseClick(FWindow->BitBtn3, Qt::LeftButton);
    }

    void RunRemoval() {
        FAnswerer->Click(Utf8(texts::kButtonYes));
        QTest::mouseClick(FWindow->BitBtn2, Qt::LeftButton);
        QVERIFY(!FAnswerer->Seen().empty());
        QVERIFY(FAnswerer->Seen().back().message.startsWith(Utf8(texts::kConfirmRemoval)));
    }

    void ExpectStatus(QColor colour, const QStringList& lines) {
        QCOMPARE(FWindow->Shape_Suprema->BrushColor(), colour);
        QCOMPARE(ShownLines(FWindow->lbMessage), lines);
        iot::test::ExpectWholeStatus(*FWindow);
    }
    void ExpectStatus(QColor colour, const QString& text) {
        ExpectStatus(colour, QStringList{text});
    }

    // Spins the event loop until the transfer has reported its end, noting the label's colours.
    TLabelStates WaitForTransfer() {
        TLabelStates states;
        QElapsedTimer elapsed;
        elapsed.start();
        while (FWindow->Timer1->isActive() && elapsed.elapsed() < 60000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            states.last = iot::app::TextColor(FWindow->lbSuprema_Transfer_Msg);
            if (states.last == kExpectedGreen) states.sawGreen = true;
        }
        [&] { QVERIFY(!FWindow->Timer1->isActive()); }();
        [&] { QVERIFY(FWindow->BitBtn3->isEnabled()); }();
        states.last = iot::app::TextColor(FWindow->lbSuprema_Transfer_Msg);
        return states;
    }

    // A plan of three steps of 4000 events each; every step answers that it wrote 3000 rows.
    void AnswerPlanAndSteps() {
        FServer->AnswerWhen({"FromEvent, ToEvent, Events FROM #TransferStep",
                             {"Step", "FromEvent", "ToEvent", "Events"},
                             {{"0", "1709280000", "1709366399", "4000"},
                              {"1", "1709366400", "1709452799", "4000"},
                              {"2", "1709452800", "1709539199", "4000"}}});
        FServer->AnswerWhen(
            {kStepAnswer, {"Events", "Rows", "Present"}, {{"4000", "3000", "500"}}});
    }
};

QTEST_MAIN(TestCommands)
#include "tst_commands.moc"
