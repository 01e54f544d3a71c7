/*
 * Drives the program's window in GUI tests and stands in for the user at its modal dialogs. A
 * timer watches for a dialog while the test is blocked inside the click that opened it; the dialog
 * is recorded first, then handled with the next queued answer, so answers must be queued before
 * the action that raises the dialog. The fixture builds server, settings folder, answerer and
 * window in that order and takes them down in reverse. The remaining helpers read the status area
 * or write pictures of widgets.
 */
#include "tests/gui/GuiTestSupport.h"

#include "app/Application.h"
#include "app/Captions.h"
#include "tests/support/TdsTestServer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <algorithm>

namespace iot::test {

namespace {

constexpr int kPollMs = 20;

// Takes the whole record by value before any answer is given, because the dialog may be gone once
// it has been answered.
TSeenDialog Describe(QWidget* dialog) {
    TSeenDialog seen;
    seen.title = dialog->windowTitle();
    seen.rightToLeft = dialog->layoutDirection() == Qt::RightToLeft;
    seen.staysOnTop = dialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    seen.font = dialog->font();
    // Later labels overwrite earlier ones: with several texts in a dialog, the message is the last
    // non-empty one found, and the format and height belong to that same label.
    for (QLabel* label : dialog->findChildren<QLabel*>()) {
        if (!label->pixmap().isNull()) seen.icon = label->pixmap().toImage();
        if (!label->text().isEmpty()) {
            seen.message = label->text();
            seen.plainText = label->textFormat() == Qt::PlainText;
            seen.messageHeight = label->heightForWidth(label->width());
        }
    }
    QList<QPushButton*> buttons = dialog->findChildren<QPushButton*>();
    // Larger x first gives the order from right to left: buttons at x 200 and 100 are listed as
    // 200, 100.
    std::sort(buttons.begin(), buttons.end(),
              [](QPushButton* a, QPushButton* b) { return a->x() > b->x(); });
    for (QPushButton* button : buttons) {
        seen.buttons << button->text();
        if (button->isDefault()) seen.defaultButton = button->text();
    }
    for (QLabel* label : dialog->findChildren<QLabel*>()) {
        if (label->isVisibleTo(dialog) && !label->text().isEmpty()) seen.texts << label->text();
    }
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
        if (button->isVisibleTo(dialog))
            seen.texts << (button->text().isEmpty() ? button->toolTip() : button->text());
    }
    // A header view can exist without a model, so the model is tested before its sections are
    // counted.
    for (QHeaderView* header : dialog->findChildren<QHeaderView*>()) {
        for (int section = 0; header->model() && section < header->count(); ++section) {
            if (!header->isSectionHidden(section))
                seen.texts
                    << header->model()->headerData(section, header->orientation()).toString();
        }
    }
    return seen;
}

}  // namespace

// A modal dialog runs its own event loop inside the call that opened it. The timer keeps firing
// there, which is how a dialog gets answered while the test's own code is waiting.
TDialogAnswerer::TDialogAnswerer() {
    connect(&FTimer, &QTimer::timeout, this, &TDialogAnswerer::Poll);
    FTimer.start(kPollMs);
}

void TDialogAnswerer::Answer(TAction action, const QString& caption, const QString& screenshot) {
    FAnswers.push_back({action, caption, screenshot});
}

// The names given to LeaveOpen survive this; queued answers, records and the count of unexpected
// dialogs do not.
void TDialogAnswerer::Clear() {
    FAnswers.clear();
    FSeen.clear();
    FUnexpected = 0;
}

// Handles a visible modal dialog once, however many ticks it stays open. The pointer to the
// current one clears itself when the dialog is destroyed, so a later dialog at the same address
// still counts as new.
void TDialogAnswerer::Poll() {
    QWidget* dialog = QApplication::activeModalWidget();
    if (!dialog || dialog == FCurrent || !dialog->isVisible()) return;
    if (FLeftOpen.contains(dialog->objectName())) return;
    // Set before Act, which can run the event loop for a screenshot: a tick arriving then must not
    // answer the same dialog again.
    FCurrent = dialog;
    FSeen.push_back(Describe(dialog));
    if (FAnswers.empty()) {
        ++FUnexpected;
        // Closing it lets the blocked caller go on; the count makes StopProgram fail the test
        // afterwards.
        Act(dialog, {TAction::Close, {}, {}});
        return;
    }
    // Copied and removed from the queue before acting. If the click opens a further dialog, Poll
    // runs again inside Act and must find the next answer at the front.
    const TAnswer answer = FAnswers.front();
    FAnswers.pop_front();
    Act(dialog, answer);
}

void TDialogAnswerer::Act(QWidget* dialog, const TAnswer& answer) {
    if (!answer.screenshot.isEmpty()) SaveScreenshot(dialog, answer.screenshot);
    switch (answer.action) {
        case TAction::Click:
            for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
                if (button->text() == answer.caption) {
                    QTest::mouseClick(button, Qt::LeftButton);
                    // Leaves at once, since the click may have destroyed the dialog and the
                    // buttons in this list.
                    return;
                }
            }
            QFAIL(qPrintable("no button " + answer.caption));
            return;
        case TAction::Enter:
            QTest::keyClick(dialog, Qt::Key_Return);
            return;
        case TAction::Escape:
            QTest::keyClick(dialog, Qt::Key_Escape);
            return;
        case TAction::Close:
            dialog->close();
            return;
        case TAction::SaveAs:
            if (auto* files = qobject_cast<QFileDialog*>(dialog)) {
                // As a user does it: the folder, then the name typed into its field.
                const QFileInfo path(answer.caption);
                files->setDirectory(path.absolutePath());
                auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                QVERIFY(name);
                name->setText(path.fileName());
                // The call is virtual, so the file dialog's own accept still runs, with its
                // handling of the typed name.
                static_cast<QDialog*>(files)->accept();  // public there
                return;
            }
            QFAIL("no file dialog");
            return;
    }
}

// Without the directory variable this returns before touching the event loop, so ordinary runs get
// none of the delays below.
void SaveScreenshot(QWidget* widget, const QString& name) {
    const QString dir = qEnvironmentVariable("IOTORVISK_SCREENSHOT_DIR");
    if (dir.isEmpty()) return;
    QDir().mkpath(dir);
    QCoreApplication::processEvents();  // what the user sees once pending layouts are done
    QVERIFY(widget->grab().save(dir + "/" + name + ".png"));
    // Where a window system draws the window, also as its screen shows it: frame, title bar and
    // icon included.
    if (widget->isWindow() && QGuiApplication::platformName() != QStringLiteral("offscreen")) {
        QTest::qWait(200);  // until the window system has drawn it, and taken away what went
        const QRect frame = widget->frameGeometry();
        QVERIFY(widget->screen()
                    ->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height())
                    .save(dir + "/" + name + "_framed.png"));
    }
}

void SetUpTestApplication() {
    app::SetUpApplication(*qApp);
    // The toolkit's own file dialog, which a test can drive, wherever the test runs.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
}

// Empty settings leave the folder without a settings file, rather than with an empty one.
TProgramDir::TProgramDir(const std::string& settings) {
    if (!settings.empty()) FDir.Write("InitPrg.ini", settings);
}

std::string TProgramDir::Settings() const { return FDir.Read("InitPrg.ini"); }

std::unique_ptr<app::TFrmMain> OpenWindow(const TProgramDir& dir) {
    auto window = std::make_unique<app::TFrmMain>(dir.Path());
    window->show();
    QApplication::setActiveWindow(window.get());
    if (!QTest::qWaitForWindowActive(window.get())) qWarning("the window did not become active");
    return window;
}

// The order matters: the settings need the server's port, and the answerer must be polling before
// the window opens, as its start may raise a dialog. Batches are cleared last, so a test counts
// only what it caused itself.
void TProgramTest::StartProgram() {
    FServer = std::make_unique<TTdsTestServer>();
    for (const char* name : {"BioStar", "Meldane", "Quilbet", "Elmosanat"}) {
        FServer->AddDatabase(name);
    }
    FDir = std::make_unique<TProgramDir>(FServer->SettingsIni() +
                                         "[IO]\r\nBetween2Cart=60\r\nSoftwareType=0\r\n");
    FAnswerer = std::make_unique<TDialogAnswerer>();
    FWindow = OpenWindow(*FDir);
    QVERIFY(FWindow->DMMain()->IODB.Connected());
    FServer->ClearBatches();
}

QString TProgramTest::ServerName() const {
    return QStringLiteral("127.0.0.1,%1").arg(FServer->Port());
}

QStringList TProgramTest::StartStatus() const {
    return {Utf8(texts::kConnectedTo).arg(ServerName())};
}

// May be called twice, as when a test stops the program itself before cleanup: with no window left
// the check is skipped and the resets do nothing. The window goes first, while its server and
// folder still exist.
void TProgramTest::StopProgram() {
    if (FWindow) QCOMPARE(FAnswerer->Unanswered(), 0);
    FWindow.reset();
    FAnswerer.reset();
    FDir.reset();
    FServer.reset();
}

namespace {

// Where the user clicks a radio item: on its round indicator, on the right in this window.
void ClickIndicator(QAbstractButton* item) {
    // For an item 120 wide and 20 high this clicks at (112, 10).
    QTest::mouseClick(item, Qt::LeftButton, {}, QPoint(item->width() - 8, item->height() / 2));
}

}  // namespace

void TProgramTest::Choose(int database, int target, int kind, const QString& interval) {
    FWindow->cbIO->setCurrentIndex(database);
    ClickIndicator(FWindow->cbTorvisk->Item(target));
    ClickIndicator(FWindow->cbService->Item(kind));
    FWindow->EdtBetweenEachCart->setText(interval);
    // Proves that both clicks landed on their items, so a missed indicator fails here and not in a
    // later comparison.
    QCOMPARE(FWindow->cbTorvisk->ItemIndex(), target);
    QCOMPARE(FWindow->cbService->ItemIndex(), kind);
}

// The answer is queued first because the click does not return while the question is open. The
// last dialog seen must be that question, so one raised after it fails the check.
void TProgramTest::RunSetup(const QString& screenshot) {
    FAnswerer->Click(Utf8(texts::kButtonYes), screenshot);
    QTest::mouseClick(FWindow->BitBtn1, Qt::LeftButton);
    QVERIFY(!FAnswerer->Seen().empty());
    QCOMPARE(FAnswerer->Seen().back().message, Utf8(texts::kConfirmSetup));
}

namespace {

// A widget's geometry is relative to its parent; window coordinates make widgets with different
// parents comparable.
QRect InWindow(const QWidget* widget) {
    return QRect(widget->mapTo(widget->window(), QPoint()), widget->size());
}

}  // namespace

void ExpectWholeStatus(app::TFrmMain& window) {
    const QLabel* label = window.lbMessage;
    QVERIFY(label->isVisible());
    // A text that needs 60 pixels in a label 44 high fails with "60 pixels of text in 44".
    QVERIFY2(label->heightForWidth(label->width()) <= label->height(),
             qPrintable(QStringLiteral("%1 pixels of text in %2")
                            .arg(label->heightForWidth(label->width()))
                            .arg(label->height())));
    for (const QWidget* part :
         {static_cast<const QWidget*>(label), static_cast<const QWidget*>(window.Shape_Suprema)}) {
        // Climbs from the part to the window, since any ancestor that is too small would clip it.
        for (const QWidget* w = part; w != &window; w = w->parentWidget())
            QVERIFY2(w->parentWidget()->rect().contains(w->geometry()),
                     qPrintable(w->objectName()));
    }
    const QRect shape = InWindow(window.Shape_Suprema);
    QVERIFY(shape.contains(InWindow(label)));
    QCOMPARE(window.childAt(InWindow(label).center()), label);  // nothing stands over it
    for (const QWidget* free : {static_cast<const QWidget*>(window.BitBtn1),
                                static_cast<const QWidget*>(window.PageControl2)})
        QVERIFY2(!shape.intersects(InWindow(free)), qPrintable(free->objectName()));
}

std::string UnreachableServerIni() {
    // The temporary server lives only to the end of this statement: it obtains a real port number
    // and then gives it up.
    const int port = TTdsTestServer().Port();  // free again once the server has gone
    return "[DataBase]\r\nServer=127.0.0.1," + std::to_string(port) +
           "\r\nType=SQL\r\nUser=sa\r\nPass=secret\r\n";
}

QString Utf8(const char* text) { return QString::fromUtf8(text); }

// Digits and punctuation do not count, so a text of Persian digits alone gives false.
bool HasArabicLetter(const QString& text) {
    return std::any_of(text.begin(), text.end(),
                       [](QChar c) { return c.isLetter() && c.script() == QChar::Script_Arabic; });
}

QString Ltr(const QString& text) { return QChar(0x2066) + text + QChar(0x2069); }

// Empty lines are kept: "a\nb\n" gives "a", "b" and an empty string, and an empty label gives one
// empty string.
QStringList ShownLines(const QLabel* label) {
    QString text = label->text();
    for (const char16_t mark : {u'\u2066', u'\u2068', u'\u2069'}) text.remove(QChar(mark));
    return text.split(QChar('\n'));
}

}  // namespace iot::test
