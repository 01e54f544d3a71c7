// What a window shows when a command's call into the core throws: its status area says so, and
// the program goes on. Every slot of the windows that calls into the core runs through Guarded.
#include "app/Captions.h"
#include "app/Controls.h"
#include "app/Guarded.h"
#include "tests/gui/GuiTestSupport.h"

#include <QTest>
#include <QWidget>

#include <functional>
#include <stdexcept>

using iot::test::kExpectedCream;
using iot::test::kExpectedPink;
using iot::test::ShownLines;
using iot::test::Utf8;
namespace app = iot::app;
namespace texts = iot::texts;

using TCommand = std::function<void()>;
Q_DECLARE_METATYPE(TCommand)

namespace {

// A window with one command and the program's status area, wired as the program's windows are.
class TCommandWindow : public QWidget {
public:
    TCommandWindow() {
        setLayoutDirection(Qt::RightToLeft);
        button = app::CommandButton(texts::kBitBtn1, QStyle::SP_DialogApplyButton,
                                    QRect(10, 10, 120, 36), this);
        status = app::StatusArea(56, this);
        status.shape->setGeometry(10, 56, 380, 56);
        resize(400, 120);
        connect(button, &QPushButton::clicked, this,
                app::Guarded(this, &TCommandWindow::Run, &TCommandWindow::ShowStatus));
    }

    void Run() {
        ++runs;
        command();
    }

    void ShowStatus(const iot::TStatus& shown) {
        status.shape->SetBrushColor(shown.success ? app::kCream : app::kPink);
        status.label->setText(app::ShownAsLines(shown.text));
    }

    QPushButton* button;
    app::TStatusArea status;
    TCommand command;
    int runs = 0;
};

}  // namespace

class TestGuarded : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { iot::test::SetUpTestApplication(); }

    void aThrowingCommandEndsInTheStatusArea_data() {
        QTest::addColumn<TCommand>("command");
        QTest::addColumn<QStringList>("lines");
        const QString heading = Utf8(texts::kUnforeseenError);
        // What a read of a row's column that the row does not have throws.
        QTest::newRow("out of range")
            << TCommand([] { throw std::out_of_range("vector::_M_range_check: __n (which is 3)"); })
            << QStringList{heading, QStringLiteral("vector::_M_range_check: __n (which is 3)")};
        QTest::newRow("Persian what")
            << TCommand([] { throw std::runtime_error(texts::kTryNoLink); })
            << QStringList{heading, Utf8(texts::kTryNoLink)};
        QTest::newRow("not an exception") << TCommand([] { throw 7; }) << QStringList{heading};
    }

    void aThrowingCommandEndsInTheStatusArea() {
        QFETCH(TCommand, command);
        QFETCH(QStringList, lines);
        TCommandWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.command = command;
        QTest::mouseClick(window.button, Qt::LeftButton);
        QCOMPARE(window.runs, 1);
        QCOMPARE(window.status.shape->BrushColor(), kExpectedPink);
        QCOMPARE(ShownLines(window.status.label), lines);
        if (lines.size() == 2 && lines[1].startsWith(QStringLiteral("vector")))
            iot::test::SaveScreenshot(&window, QStringLiteral("unforeseen_error"));

        // The program goes on: the next click runs its command.
        window.command = [&window] { window.ShowStatus({true, "done"}); };
        QTest::mouseClick(window.button, Qt::LeftButton);
        QCOMPARE(window.runs, 2);
        QCOMPARE(window.status.shape->BrushColor(), kExpectedCream);
        QCOMPARE(ShownLines(window.status.label), QStringList{QStringLiteral("done")});
    }
};

QTEST_MAIN(TestGuarded)
#include "tst_guarded.moc"
