#pragma once

#include "app/Main.h"
#include "tests/support/TdsTestServer.h"
#include "tests/support/TempDir.h"

#include <QColor>
#include <QImage>
#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace iot::test {

// The colours the window must show, written out rather than taken from the program.
inline const QColor kExpectedCream(255, 251, 240);
inline const QColor kExpectedPink(255, 236, 236);
inline const QColor kExpectedGreen(0, 128, 0);
inline const QColor kExpectedRed(255, 0, 0);
inline const QColor kExpectedMaroon(128, 0, 0);
inline const QColor kExpectedDatabaseBand(226, 234, 244);  // a database's row in the links' list

// How long a test waits at most for what the program's worker thread and the server do: long
// enough for a loaded machine; no outcome depends on it.
inline constexpr int kServerWaitMs = 30000;

// A modal dialog as the user saw it.
struct TSeenDialog {
    QString title;
    QString message;
    bool plainText = false;  // the message is never read as markup
    int messageHeight = 0;   // what its lines take, at the width they are shown in
    QStringList buttons;     // captions, from right to left
    QStringList texts;       // of its labels, its buttons (or their tips) and column headers
    QString defaultButton;
    QImage icon;
    bool rightToLeft = false;
    bool staysOnTop = false;
    QFont font;
};

// Answers the program's modal dialogs as a user would: it waits for each one to appear, notes
// what it shows, and then presses a button by its caption, or Enter, or Escape, or closes it.
// A dialog that no answer was queued for is noted and closed.
class TDialogAnswerer : public QObject {
public:
    // SaveAs: a file dialog is given the path in `caption` and accepted.
    enum class TAction { Click, Enter, Escape, Close, SaveAs };

    TDialogAnswerer();

    // `screenshot`: when not empty, the dialog is saved under that name before it is answered.
    void Answer(TAction action, const QString& caption = {}, const QString& screenshot = {});
    void Click(const QString& caption, const QString& screenshot = {}) {
        Answer(TAction::Click, caption, screenshot);
    }

    void SaveAs(const QString& path, const QString& screenshot = {}) {
        Answer(TAction::SaveAs, path, screenshot);
    }
    // A window, modal to its parent only, that the test drives itself: it is neither noted nor
    // answered, while the dialogs it opens are.
    void LeaveOpen(const QString& objectName) { FLeftOpen << objectName; }

    const std::vector<TSeenDialog>& Seen() const { return FSeen; }
    int Unanswered() const { return FUnexpected; }
    void Clear();

private:
    struct TAnswer {
        TAction action;
        QString caption;
        QString screenshot;
    };
    void Poll();
    void Act(QWidget* dialog, const TAnswer& answer);

    QTimer FTimer;
    QPointer<QWidget> FCurrent;
    std::deque<TAnswer> FAnswers;
    QStringList FLeftOpen;
    std::vector<TSeenDialog> FSeen;
    int FUnexpected = 0;
};

// Saves a picture of `widget` as <name>.png in $IOTORVISK_SCREENSHOT_DIR, when that is set.
void SaveScreenshot(QWidget* widget, const QString& name);

// What the program's entry does before it makes its window.
void SetUpTestApplication();

// A folder that plays the executable's directory, with its settings file.
class TProgramDir {
public:
    explicit TProgramDir(const std::string& settings = {});
    const std::filesystem::path& Path() const { return FDir.Path(); }
    std::filesystem::path SettingsPath() const { return FDir.Path() / "InitPrg.ini"; }
    std::string Settings() const;

private:
    TTempDir FDir;
};

// The window over `dir`, shown and ready for input.
std::unique_ptr<app::TFrmMain> OpenWindow(const TProgramDir& dir);

// The program as the command tests meet it: a test server with the device and product databases,
// a program folder whose settings reach it (interval 60, the SMS product), the dialog answerer
// and the main window, open and connected, with the batches of its start forgotten.
class TProgramTest : public QObject {
protected:
    void StartProgram();
    // Fails the test when a dialog was left unanswered; then closes everything in order.
    void StopProgram();

    // The user's choices on the main window, the radio items clicked where a user clicks them.
    void Choose(int database, int target, int kind, const QString& interval);
    // Presses the set-up button and confirms.
    void RunSetup(const QString& screenshot = {});

    // The test server as the settings name it, and what the status area says at start.
    QString ServerName() const;
    QStringList StartStatus() const;

    std::unique_ptr<TTdsTestServer> FServer;
    std::unique_ptr<TProgramDir> FDir;
    std::unique_ptr<TDialogAnswerer> FAnswerer;
    std::unique_ptr<app::TFrmMain> FWindow;
};

// The main window's status area shows the whole of its text, nothing of it cut or covered, within
// the window, and leaves the set-up button and the transfer page free.
void ExpectWholeStatus(app::TFrmMain& window);

// A [DataBase] section that points at a port on which nothing listens.
std::string UnreachableServerIni();

QString Utf8(const char* text);

// Whether `text` holds a letter of the Arabic script, as every Persian text does.
bool HasArabicLetter(const QString& text);

// A name or path as a left-to-right run in Persian text: between LRI and PDI.
QString Ltr(const QString& text);

// The lines of a status text as a label shows them, without their direction isolates.
QStringList ShownLines(const QLabel* label);

}  // namespace iot::test
