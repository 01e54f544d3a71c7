/*
 * Shows real dialogs through RtlMessageDlg and has a TDialogAnswerer answer them, then compares
 * what it saw and what the call returned with the expected values. The call returns the dialog's
 * result, so the answers must be queued before it is made. Slots ending in `_data` fill the rows
 * that Qt Test feeds, one by one, to the slot of the same name without the ending. Each test makes
 * its own answerer, so nothing seen in one row reaches the next.
 */
#include "app/Captions.h"
#include "app/RtlMessageDlg.h"
#include "data/Texts.h"
#include "tests/gui/GuiTestSupport.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontInfo>
#include <QPushButton>
#include <QStyle>
#include <QTest>

using namespace iot::app;
using iot::test::TDialogAnswerer;
using iot::test::Utf8;
namespace texts = iot::texts;

// Needed to carry the action in a test data column and fetch it again. The macro has to stand at
// global scope, ahead of the first use as a column type.
Q_DECLARE_METATYPE(TDialogAnswerer::TAction)

namespace {

// Reads the caption off a button in a throwaway box, so the expected text follows the style and
// language of the machine instead of a fixed English word. It creates a widget and so needs the
// application object to exist. The text is returned by value and outlives the box.
QString Platform(QDialogButtonBox::StandardButton button) {
    QDialogButtonBox box;
    return box.addButton(button)->text();
}

}  // namespace

class TestMessageDialog : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this once before the other slots, so the setup is done by the time the data
    // slots create button boxes.
    void initTestCase() { iot::test::SetUpTestApplication(); }

    // The caption belongs to the whole set, not to the single button: mbCancel alone shows
    // kButtonCancel, but together with mbOK it shows kButtonNo.
    void captionsFollowTheWholeSet_data() {
        QTest::addColumn<unsigned>("buttons");
        QTest::addColumn<QStringList>("captions");  // from right to left, the first first

        const QString yes = Utf8(texts::kButtonYes), no = Utf8(texts::kButtonNo),
                      confirm = Utf8(texts::kButtonConfirm), cancel = Utf8(texts::kButtonCancel),
                      retry = Utf8(texts::kButtonRetry), ignore = Utf8(texts::kButtonIgnore);
        // The casts make the streamed type exactly the column's `unsigned`; Qt Test rejects a
        // value of another type.
        QTest::newRow("Yes") << unsigned(mbYes) << QStringList{yes};
        QTest::newRow("No") << unsigned(mbNo) << QStringList{no};
        QTest::newRow("OK") << unsigned(mbOK) << QStringList{confirm};
        QTest::newRow("Cancel") << unsigned(mbCancel) << QStringList{cancel};
        QTest::newRow("Abort") << unsigned(mbAbort) << QStringList{cancel};
        QTest::newRow("Retry") << unsigned(mbRetry) << QStringList{retry};
        QTest::newRow("Ignore") << unsigned(mbIgnore) << QStringList{ignore};
        QTest::newRow("Yes No Cancel")
            << unsigned(mbYes | mbNo | mbCancel) << QStringList{yes, no, cancel};
        // OK and Cancel are put as a yes or no question. Only the captions change; the results
        // stay mrOk and mrCancel, as resultOfTheAnswer checks.
        QTest::newRow("OK Cancel") << unsigned(mbOK | mbCancel) << QStringList{yes, no};
        QTest::newRow("Abort Ignore")
            << unsigned(mbAbort | mbIgnore) << QStringList{cancel, ignore};
        QTest::newRow("Abort Retry Ignore")
            << unsigned(mbAbort | mbRetry | mbIgnore) << QStringList{cancel, retry, ignore};
        // Sets outside the table keep the platform's captions, even where a part of them is in it.
        QTest::newRow("Yes No") << unsigned(mbYes | mbNo)
                                << QStringList{Platform(QDialogButtonBox::Yes),
                                               Platform(QDialogButtonBox::No)};
        // One flag more takes the set out of the table, so OK and Cancel lose the yes and no they
        // have without Help.
        QTest::newRow("OK Cancel Help")
            << unsigned(mbOK | mbCancel | mbHelp)
            << QStringList{Platform(QDialogButtonBox::Ok), Platform(QDialogButtonBox::Cancel),
                           Platform(QDialogButtonBox::Help)};
        // The order on screen is fixed and does not follow the order of the flags in the
        // expression: Cancel comes before Retry, as in the row with all eleven.
        QTest::newRow("Retry Cancel")
            << unsigned(mbRetry | mbCancel)
            << QStringList{Platform(QDialogButtonBox::Cancel), Platform(QDialogButtonBox::Retry)};
        // QDialogButtonBox has no standard button for All, so its caption is spelled out here,
        // with the ampersand that marks the shortcut letter.
        QTest::newRow("All") << unsigned(mbAll) << QStringList{QStringLiteral("&All")};
        QTest::newRow("No to all")
            << unsigned(mbNoToAll) << QStringList{Platform(QDialogButtonBox::NoToAll)};
        QTest::newRow("Yes to all")
            << unsigned(mbYesToAll) << QStringList{Platform(QDialogButtonBox::YesToAll)};
        QTest::newRow("Help") << unsigned(mbHelp) << QStringList{Platform(QDialogButtonBox::Help)};
        // 2047 is 2^11 - 1, the eleven lowest bits set. This row pins down the complete order of
        // the buttons.
        QTest::newRow("all eleven")
            << unsigned(2047)
            << QStringList{
                   Platform(QDialogButtonBox::Yes),     Platform(QDialogButtonBox::No),
                   Platform(QDialogButtonBox::Ok),      Platform(QDialogButtonBox::Cancel),
                   Platform(QDialogButtonBox::Abort),   Platform(QDialogButtonBox::Retry),
                   Platform(QDialogButtonBox::Ignore),  QStringLiteral("&All"),
                   Platform(QDialogButtonBox::NoToAll), Platform(QDialogButtonBox::YesToAll),
                   Platform(QDialogButtonBox::Help)};
    }

    void captionsFollowTheWholeSet() {
        QFETCH(unsigned, buttons);
        QFETCH(QStringList, captions);
        TDialogAnswerer answerer;
        // Closing works for every set without knowing a caption, and the result is of no interest
        // here.
        answerer.Answer(TDialogAnswerer::TAction::Close);
        RtlMessageDlg(QString(), QStringLiteral("?"), buttons, TMsgDlgType::mtConfirmation);
        // A failed QVERIFY leaves the function, which keeps front() from being called on an empty
        // list.
        QVERIFY(!answerer.Seen().empty());
        QCOMPARE(answerer.Seen().front().buttons, captions);
        // The first button from the right is the default in every set, even where it is Cancel, as
        // in the Retry Cancel row.
        QCOMPARE(answerer.Seen().front().defaultButton, captions.first());
    }

    // The caption column is filled only for clicks, where it picks the button; keys and closing
    // leave it empty.
    void resultOfTheAnswer_data() {
        QTest::addColumn<unsigned>("buttons");
        QTest::addColumn<TDialogAnswerer::TAction>("action");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("result");

        using A = TDialogAnswerer::TAction;
        const QString yes = Utf8(texts::kButtonYes), no = Utf8(texts::kButtonNo),
                      cancel = Utf8(texts::kButtonCancel);
        const unsigned okCancel = mbOK | mbCancel;
        // The result follows the flag and not the caption: a click on yes gives mrOk here, not
        // mrYes.
        QTest::newRow("OK Cancel: yes") << okCancel << A::Click << yes << int(mrOk);
        QTest::newRow("OK Cancel: no") << okCancel << A::Click << no << int(mrCancel);
        QTest::newRow("OK Cancel: Enter") << okCancel << A::Enter << QString() << int(mrOk);
        QTest::newRow("OK Cancel: Escape") << okCancel << A::Escape << QString() << int(mrCancel);
        QTest::newRow("OK Cancel: closed") << okCancel << A::Close << QString() << int(mrCancel);
        QTest::newRow("OK: confirm")
            << unsigned(mbOK) << A::Click << Utf8(texts::kButtonConfirm) << int(mrOk);
        // With a single OK button, closing counts as confirming, so a caller cannot tell the two
        // apart.
        QTest::newRow("OK: closed") << unsigned(mbOK) << A::Close << QString() << int(mrOk);
        QTest::newRow("Yes No Cancel: no")
            << unsigned(mbYes | mbNo | mbCancel) << A::Click << no << int(mrNo);
        QTest::newRow("Yes No Cancel: Escape")
            << unsigned(mbYes | mbNo | mbCancel) << A::Escape << QString() << int(mrCancel);
        QTest::newRow("Yes No: Enter")
            << unsigned(mbYes | mbNo) << A::Enter << QString() << int(mrYes);
        // Without a Cancel button, Escape falls to No.
        QTest::newRow("Yes No: Escape")
            << unsigned(mbYes | mbNo) << A::Escape << QString() << int(mrNo);
        // The button is found by the cancel caption that Abort shares, yet the result must be
        // mrAbort.
        QTest::newRow("Abort Retry Ignore: abort")
            << unsigned(mbAbort | mbRetry | mbIgnore) << A::Click << cancel << int(mrAbort);
        QTest::newRow("Abort Retry Ignore: retry")
            << unsigned(mbAbort | mbRetry | mbIgnore) << A::Click << Utf8(texts::kButtonRetry)
            << int(mrRetry);
        QTest::newRow("Abort Retry Ignore: ignore")
            << unsigned(mbAbort | mbRetry | mbIgnore) << A::Click << Utf8(texts::kButtonIgnore)
            << int(mrIgnore);
        QTest::newRow("All") << unsigned(mbAll) << A::Enter << QString() << int(mrAll);
        QTest::newRow("No to all")
            << unsigned(mbNoToAll) << A::Enter << QString() << int(mrNoToAll);
        QTest::newRow("Yes to all")
            << unsigned(mbYesToAll) << A::Enter << QString() << int(mrYesToAll);
    }

    void resultOfTheAnswer() {
        QFETCH(unsigned, buttons);
        QFETCH(TDialogAnswerer::TAction, action);
        QFETCH(QString, caption);
        QFETCH(int, result);
        TDialogAnswerer answerer;
        answerer.Answer(action, caption);
        QCOMPARE(RtlMessageDlg(QString(), QStringLiteral("?"), buttons, TMsgDlgType::mtWarning),
                 result);
        QCOMPARE(answerer.Unanswered(), 0);
        // Gone before the routine returned.
        QCOMPARE(qApp->findChildren<QDialog*>().size(), 0);
        // The search above finds only dialogs that are children of the application object. A
        // dialog without a parent shows up only among the top-level widgets, also when its
        // deletion is merely scheduled.
        for (QWidget* widget : QApplication::topLevelWidgets())
            QVERIFY(!qobject_cast<QDialog*>(widget));
    }

    // The icon travels as an int, which needs no meta type of its own, and is cast back to
    // QStyle::StandardPixmap in the test.
    void lookOfEachKind_data() {
        QTest::addColumn<TMsgDlgType>("kind");
        QTest::addColumn<int>("icon");
        QTest::newRow("warning") << TMsgDlgType::mtWarning << int(QStyle::SP_MessageBoxWarning);
        QTest::newRow("error") << TMsgDlgType::mtError << int(QStyle::SP_MessageBoxCritical);
        QTest::newRow("information")
            << TMsgDlgType::mtInformation << int(QStyle::SP_MessageBoxInformation);
        QTest::newRow("confirmation")
            << TMsgDlgType::mtConfirmation << int(QStyle::SP_MessageBoxQuestion);
    }

    void lookOfEachKind() {
        QFETCH(TMsgDlgType, kind);
        QFETCH(int, icon);
        TDialogAnswerer answerer;
        // mbOK alone shows the confirm caption, so this click finds its button for all four kinds.
        answerer.Click(Utf8(texts::kButtonConfirm));
        RtlMessageDlg(QString(), Utf8(texts::kCannotConnect), mbOK, kind);
        QCOMPARE(answerer.Seen().size(), std::size_t(1));
        const iot::test::TSeenDialog& seen = answerer.Seen().front();
        // Both images have to be drawn at the style's own message box size, or they would differ
        // in pixels though the icon is the same.
        const int size = qApp->style()->pixelMetric(QStyle::PM_MessageBoxIconSize);
        const QImage expected =
            qApp->style()->standardIcon(QStyle::StandardPixmap(icon)).pixmap(size, size).toImage();
        // Two null images compare equal, so without this check a missing icon could pass where the
        // style has none either.
        QVERIFY(!seen.icon.isNull());
        QCOMPARE(seen.icon, expected);
        QCOMPARE(seen.title, QString());
        QCOMPARE(seen.message, Utf8(texts::kCannotConnect));
        QVERIFY(seen.rightToLeft);
        QVERIFY(seen.staysOnTop);
        // QFontInfo tells which font is really used, so a substitute for a missing Tahoma fails
        // here, while seen.font holds only what was asked for.
        QCOMPARE(QFontInfo(seen.font).family(), QStringLiteral("Tahoma"));
        // pixelSize() is -1 for a font whose size was set in points, so this also requires a size
        // given in pixels.
        QCOMPARE(seen.font.pixelSize(), 11);
    }

    void captionAndMessageAreShownAsGiven() {
        TDialogAnswerer answerer;
        answerer.Click(Utf8(texts::kButtonConfirm));
        // Text that looks like markup is still only text: a server message may hold anything.
        const QString message = QStringLiteral("<b>Invalid object name 'TB_USER'.</b>");
        RtlMessageDlg(QStringLiteral("Title"), message, mbOK, TMsgDlgType::mtError);
        QCOMPARE(answerer.Seen().size(), std::size_t(1));
        QCOMPARE(answerer.Seen().front().title, QStringLiteral("Title"));
        QCOMPARE(answerer.Seen().front().message, message);
        // The comparison above would hold even if the tags were rendered, since the text itself is
        // unchanged; only the format tells.
        QVERIFY(answerer.Seen().front().plainText);
    }

    void screenshotsOfTheProgramsDialogs() {
        TDialogAnswerer answerer;
        // Answers are used up in the order they are queued, so these three lines must match the
        // three calls below. The first two dialogs have OK and Cancel and therefore a no button;
        // the last has only confirm.
        answerer.Click(Utf8(texts::kButtonNo), QStringLiteral("dialog_confirm_setup"));
        answerer.Click(Utf8(texts::kButtonNo), QStringLiteral("dialog_confirm_removal"));
        answerer.Click(Utf8(texts::kButtonConfirm), QStringLiteral("dialog_cannot_connect"));
        RtlMessageDlg(QString(), Utf8(texts::kConfirmSetup), mbOK | mbCancel,
                      TMsgDlgType::mtWarning);
        RtlMessageDlg(QString(), Utf8(texts::kConfirmRemoval), mbOK | mbCancel,
                      TMsgDlgType::mtWarning);
        RtlMessageDlg(QString(), Utf8(texts::kCannotConnect), mbOK, TMsgDlgType::mtError);
        QCOMPARE(answerer.Seen().size(), std::size_t(3));
    }
};

// Supplies main() with a QApplication. The moc output is included below because the Q_OBJECT class
// is defined in this source file.
QTEST_MAIN(TestMessageDialog)
#include "tst_message_dialog.moc"
