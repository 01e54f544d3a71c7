/*
 * Checks the main window of the program through Qt Test: where its controls stand, what they read,
 * how it starts under different settings files, and how the interval field, the ticker and the
 * transfer label behave. One test server, one program directory holding that server's settings and
 * one open window are made before the first test and shared by those that follow. Tests of
 * start-up, styles, closing and transfer texts build a window of their own, so the shared one
 * keeps its style and connection. Dialogs that come up on the way are answered and recorded by a
 * TDialogAnswerer, whose record the tests then compare with the expected texts.
 */
#include "app/Captions.h"
#include "app/Main.h"
#include "app/RtlMessageDlg.h"
#include "data/ConnectFailure.h"
#include "data/Texts.h"
#include "links/CommandTexts.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/support/TdsTestServer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QMenu>
#include <QProgressBar>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <iterator>

using iot::app::TFrmMain;
using iot::test::kExpectedCream;
using iot::test::kExpectedMaroon;
using iot::test::kExpectedRed;
using iot::test::Ltr;
using iot::test::ShownLines;
using iot::test::TDialogAnswerer;
using iot::test::TProgramDir;
using iot::test::Utf8;
namespace texts = iot::texts;

namespace {

// Gives the captions in index order, so comparing the list with an expected one checks the order
// and the number of items too.
QStringList ItemsOf(const iot::app::TRadioGroup* group) {
    QStringList items;
    for (int i = 0; i < group->Count(); ++i) items << group->Item(i)->text();
    return items;
}

// A group box keeps its caption in `title`, while labels and buttons have a `text` property. A
// widget with neither yields an invalid QVariant and so an empty string, which fails the
// comparison with a real caption.
QString TextOf(const QWidget* widget) {
    if (const auto* group = qobject_cast<const QGroupBox*>(widget)) return group->title();
    return widget->property("text").toString();
}

}  // namespace

// Qt Test finds the private slots through the meta-object and runs them in the order they are
// declared; a slot ending in _data supplies the rows for the slot named without it. The helpers
// further down are plain private methods, so they are not run as tests.
class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    // The order matters: the directory is filled with the settings of a server that must already
    // be there, and the window is opened on that directory.
    void initTestCase() {
        iot::test::SetUpTestApplication();
        FServer = std::make_unique<iot::test::TTdsTestServer>();
        FDir = std::make_unique<TProgramDir>(FServer->SettingsIni());
        FWindow = iot::test::OpenWindow(*FDir);
        iot::test::SaveScreenshot(FWindow.get(), QStringLiteral("window_start"));
    }

    // The window goes while its server and directory still exist.
    void cleanupTestCase() { FWindow.reset(); }

    void controlsStandWhereTheyAreDrawn_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QRect>("geometry");  // width -1: sized to its text

        // The control's name serves both as the row's tag and as the object name to look up.
        // Positions are relative to the parent: BitBtn1 at (109, 66) in Panel1 at (48, 187) in
        // GroupBox1 at (9, 8) stands at (166, 261) in the window.
        const auto row = [](const char* name, const char* parent, QRect geometry) {
            QTest::newRow(name) << QString(name) << QString(parent) << geometry;
        };
        row("PageControl1", "FrmMain", {0, 0, 426, 522});
        // The group lies over PageControl1 but is a child of the window itself, so its position
        // counts from the window's corner.
        row("GroupBox1", "FrmMain", {9, 8, 397, 307});
        row("Label1", "GroupBox1", {270, 25, -1, -1});
        row("cbIO", "GroupBox1", {170, 22, 90, 21});
        row("Label2", "GroupBox1", {267, 60, -1, -1});
        row("cbTorvisk", "GroupBox1", {16, 44, 246, 56});
        row("Label3", "GroupBox1", {269, 126, -1, -1});
        row("cbService", "GroupBox1", {16, 100, 246, 57});
        row("Label5", "GroupBox1", {149, 163, -1, -1});
        row("EdtBetweenEachCart", "GroupBox1", {107, 161, 36, 21});
        row("Label6", "GroupBox1", {41, 171, -1, -1});
        row("BitBtn4", "GroupBox1", {16, 20, 146, 24});
        row("Panel1", "GroupBox1", {48, 187, 291, 107});
        row("Shape_Suprema", "Panel1", {8, 5, 279, 54});
        row("lbMessage", "Panel1", {11, 10, 272, 44});
        row("BitBtn1", "Panel1", {109, 66, 82, 36});
        row("PageControl2", "FrmMain", {18, 334, 393, 152});
        // Here -1 is the x position, not a width: the label starts one pixel left of its page and
        // its width of 375 is checked like any other.
        row("Label4", "TabSheet2", {-1, 29, 375, 31});
        row("lbSuprema_Transfer_Msg", "TabSheet2", {369, 61, -1, -1});
        row("ProgressBar1", "TabSheet2", {2, 6, 369, 17});
        row("BitBtn3", "TabSheet2", {238, 85, 133, 36});
        row("BitBtn2", "TabSheet2", {2, 84, 129, 36});
    }

    void controlsStandWhereTheyAreDrawn() {
        QFETCH(QString, name);
        QFETCH(QString, parent);
        QFETCH(QRect, geometry);
        auto* widget = FWindow->findChild<QWidget*>(name);
        QVERIFY(widget);
        // Checked before the geometry, since a position means something only in relation to the
        // right parent.
        QCOMPARE(widget->parentWidget()->objectName(), parent);
        // Buttons and radio groups may come out wider than drawn; other controls with a given
        // width must match exactly.
        const bool fitsItsCaption =
            qobject_cast<QAbstractButton*>(widget) || dynamic_cast<iot::app::TRadioGroup*>(widget);
        if (fitsItsCaption && widget->width() != geometry.width()) {
            // A caption that needs more room than drawn (fonts and styles differ) widens its
            // control leftwards, away from its label, within its parent.
            QVERIFY(widget->width() > geometry.width());
            // The right edge stays put while the left one moves. BitBtn4, drawn at x 16 and 146
            // wide, ends at pixel 161; if it needs 156 pixels it must start at x 6. Once x has
            // reached 0 there is no room left on that side, and the right edge may differ.
            QVERIFY(widget->x() == 0 || widget->geometry().right() == geometry.right());
            QCOMPARE(widget->y(), geometry.y());
            QCOMPARE(widget->height(), geometry.height());
        } else if (geometry.width() >= 0) {
            QCOMPARE(widget->geometry(), geometry);
        } else {
            // Labels that size themselves have a fixed corner, and their width is whatever their
            // text asks for in the font in use.
            QCOMPARE(widget->pos(), geometry.topLeft());
            const auto* label = qobject_cast<QLabel*>(widget);
            QVERIFY(label);
            QCOMPARE(widget->width(), label->sizeHint().width());
        }
        // Nothing reaches out of its parent but the page's label drawn one pixel to its left.
        if (name != "Label4") QVERIFY(widget->parentWidget()->rect().contains(widget->geometry()));
    }

    void captionsAsDesigned_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        // Texts are given as UTF-8 bytes and decoded here, so the rows can use the program's own
        // constants directly.
        const auto row = [](const char* name, const char* text) {
            QTest::newRow(name) << QString(name) << Utf8(text);
        };
        row("GroupBox1", texts::kGroupBox1);
        row("Label1", texts::kLabel1);
        row("Label2", texts::kLabel2);
        row("Label3", texts::kLabel3);
        row("Label5", texts::kLabel5);
        row("Label6", texts::kLabel6);
        row("BitBtn1", texts::kBitBtn1);
        row("Label4", texts::kLabel4);
        // The transfer label holds a lone dot until a transfer gives it something to say.
        row("lbSuprema_Transfer_Msg", ".");
        row("BitBtn3", texts::kBitBtn3);
        row("BitBtn2", texts::kBitBtn2);
        row("BitBtn4", texts::kBitBtn4);
    }

    void captionsAsDesigned() {
        QFETCH(QString, name);
        QFETCH(QString, text);
        auto* widget = FWindow->findChild<QWidget*>(name);
        QVERIFY(widget);
        QCOMPARE(TextOf(widget), text);
        // QLabel's default guesses the format and would render a text that looks like HTML as
        // markup; plain text shows each character as it is.
        if (auto* label = qobject_cast<QLabel*>(widget))
            QCOMPARE(label->textFormat(), Qt::PlainText);
    }

    // Where the window is connected shows at once, in the status area.
    void theStatusAreaNamesTheServerAtStart() {
        iot::test::SaveScreenshot(FWindow.get(), QStringLiteral("window_start_connected"));
        // Comparing the whole list means that the connection line must be the one line shown.
        QCOMPARE(ShownLines(FWindow->lbMessage),
                 QStringList{Utf8(texts::kConnectedTo).arg(ServerName())});
        QCOMPARE(FWindow->lbMessage->textFormat(), Qt::PlainText);
        QCOMPARE(FWindow->Shape_Suprema->BrushColor(), kExpectedCream);
    }

    void windowAndItems() {
        QCOMPARE(FWindow->objectName(), QStringLiteral("FrmMain"));
        QCOMPARE(FWindow->windowTitle(), Utf8(texts::kFormCaption));
        QCOMPARE(QApplication::applicationName(), Utf8(texts::kAppTitle));
        QCOMPARE(FWindow->layoutDirection(), Qt::RightToLeft);
        // The exe's icon, at the sizes Windows shows it in.
        QCOMPARE(FWindow->windowIcon().availableSizes(),
                 (QList<QSize>{{16, 16}, {32, 32}, {48, 48}, {256, 256}}));
        // Both images are brought to the same pixel format first, because QImage treats images of
        // different formats as unequal even where their colours agree.
        QCOMPARE(FWindow->windowIcon().pixmap(32).toImage().convertToFormat(
                     QImage::Format_ARGB32_Premultiplied),
                 QImage(QStringLiteral(IOT_ICON_DIR "/IOTorvisk-32.png"))
                     .convertToFormat(QImage::Format_ARGB32_Premultiplied));
        // With the minimum and the maximum equal to the size, the user cannot resize the window,
        // and the fixed positions checked above stay valid.
        QCOMPARE(FWindow->size(), QSize(426, 522));
        QCOMPARE(FWindow->minimumSize(), QSize(426, 522));
        QCOMPARE(FWindow->maximumSize(), QSize(426, 522));
        const QRect screen = FWindow->screen()->availableGeometry();
        // The whole window is centred, its frame included, as far as the frame is known.
        QVERIFY((FWindow->frameGeometry().center() - screen.center()).manhattanLength() <= 4);

        QCOMPARE(FWindow->cbIO->count(), 5);
        QStringList databases;
        for (int i = 0; i < FWindow->cbIO->count(); ++i) databases << FWindow->cbIO->itemText(i);
        // The order counts, as start-up is expected to select index 0, which is BioStar here.
        QCOMPARE(databases, (QStringList{"BioStar", "Meldane", "Quilbet", "Elmosanat", "Orlest"}));
        QVERIFY(!FWindow->cbIO->isEditable());
        // The position of a target is also its number in the settings: SoftwareType=2 is expected
        // to select index 2, the third text here. Reordering the items would change what existing
        // settings files mean.
        QCOMPARE(ItemsOf(FWindow->cbTorvisk),
                 (QStringList{Utf8(texts::kTargetSms), Utf8(texts::kTargetSchool),
                              Utf8(texts::kTargetBuffet)}));
        QCOMPARE(ItemsOf(FWindow->cbService),
                 (QStringList{Utf8(texts::kKindSuprema), Utf8(texts::kKindToosun),
                              Utf8(texts::kKindClock), Utf8(texts::kKindElmoSanat)}));

        QCOMPARE(FWindow->PageControl1->count(), 0);
        QCOMPARE(FWindow->PageControl2->count(), 1);
        QCOMPARE(FWindow->PageControl2->widget(0), FWindow->TabSheet2);
        QCOMPARE(FWindow->PageControl2->tabText(0), Utf8(texts::kTabSheet2));
        QCOMPARE(FWindow->PageControl2->currentIndex(), 0);
        QCOMPARE(FWindow->Timer1->interval(), 1000);
        // The timer stands still after start-up, so the transfer label does not change by itself
        // while other tests look at it.
        QVERIFY(!FWindow->Timer1->isActive());
        QVERIFY(FWindow->lbMessage->wordWrap());
        // The label lies within the area of Shape_Suprema, whose colour is to show through behind
        // the text; a filled background would hide it.
        QVERIFY(!FWindow->lbMessage->autoFillBackground());
        QVERIFY(FWindow->Label4->wordWrap());
        QCOMPARE(FWindow->Panel1->frameShadow(), QFrame::Sunken);
    }

    // The links window's button stands where the group had room: it covers no other control.
    void linksButtonCoversNothing() {
        const QRect button = FWindow->BitBtn4->geometry();
        // Limited to direct children because their geometry is measured from the same corner as
        // the button's. A deeper child such as BitBtn1 counts from Panel1 and could not be
        // compared.
        for (QWidget* sibling :
             FWindow->GroupBox1->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (sibling != FWindow->BitBtn4) {
                QVERIFY2(!sibling->geometry().intersects(button),
                         qPrintable(sibling->objectName()));
            }
        }
        QVERIFY(FWindow->GroupBox1->contentsRect().contains(button));
    }

    // In every style the platform offers, its native one included, each caption fits its control.
    void noCaptionIsCut_data() {
        QTest::addColumn<QString>("style");
        // One row for each style known on this machine, so the number of rows differs between
        // platforms.
        for (const QString& style : QStyleFactory::keys())
            QTest::newRow(qPrintable(style)) << style;
    }

    void noCaptionIsCut() {
        QFETCH(QString, style);
        // The name is kept rather than the pointer, since QApplication deletes the old style when
        // a new one is set.
        const QString before = QApplication::style()->name();
        QApplication::setStyle(style);
        {
            // A new window is opened under the style being tested, so its controls are measured
            // with that style from the start. The block ends its life before the former style
            // comes back.
            const auto window = iot::test::OpenWindow(*FDir);
            for (const QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
                if (!button->isVisibleTo(window.get())) continue;  // the tab bar's scroll arrows
                // The size hint is the width the style itself asks for, with icon, caption and
                // margins counted in.
                const int needed = button->sizeHint().width();
                QVERIFY2(button->width() >= needed,
                         qPrintable(QStringLiteral("%1 is %2 pixels wide, needs %3")
                                        .arg(button->text())
                                        .arg(button->width())
                                        .arg(needed)));
                // A button that grew to fit must still lie within its parent, or the parent would
                // cut it off.
                QVERIFY2(button->parentWidget()->rect().contains(button->geometry()),
                         qPrintable(button->text()));
            }
        }
        QApplication::setStyle(before);
    }

    // The menu Qt draws for an edit field, from Qt's Persian translation.
    void theEditMenuReadsPersian() {
        // The caller owns the menu that createStandardContextMenu() returns, hence the unique_ptr.
        const std::unique_ptr<QMenu> menu(FWindow->EdtBetweenEachCart->createStandardContextMenu());
        QCOMPARE(menu->layoutDirection(), Qt::RightToLeft);
        int entries = 0;
        for (const QAction* action : menu->actions()) {
            // Separators carry no text and would fail the check for a letter.
            if (action->isSeparator()) continue;
            QVERIFY2(iot::test::HasArabicLetter(action->text()), qPrintable(action->text()));
            ++entries;
        }
        // Without a count, an empty menu would pass, as the loop would have had nothing to check.
        QVERIFY(entries >= 6);  // undo, redo, cut, copy, paste, delete, select all
    }

    // The transfer's bar takes the page's free space and fills from the right, in every style.
    void transferBarFillsFromTheRight_data() { noCaptionIsCut_data(); }

    void transferBarFillsFromTheRight() {
        QFETCH(QString, style);
        const QString before = QApplication::style()->name();
        QApplication::setStyle(style);
        {
            const auto window = iot::test::OpenWindow(*FDir);
            QProgressBar* bar = window->ProgressBar1;
            QVERIFY(!bar->isVisible());  // no transfer runs
            // Shown by hand, so that its place can be compared with those of the controls that are
            // visible beside it.
            bar->show();
            for (const QWidget* control :
                 window->TabSheet2->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
                if (control != bar && control->isVisible())
                    QVERIFY2(!control->geometry().intersects(bar->geometry()),
                             qPrintable(control->objectName()));
            }
            QVERIFY(window->TabSheet2->rect().contains(bar->geometry()));

            // With a range of 0 to 3, the value 1 fills a third of the bar. The pictures at 0 and
            // at 1 are then compared at two columns to see which side was filled.
            bar->setRange(0, 3);
            bar->setValue(0);
            const QImage empty = bar->grab().toImage();
            bar->setValue(1);
            const QImage third = bar->grab().toImage();
            const auto column = [](const QImage& image, int x) {
                QList<QRgb> pixels;
                // The two rows at the top and at the bottom are left out, so that the bar's edge
                // plays no part in the comparison.
                for (int y = 2; y < image.height() - 2; ++y) pixels << image.pixel(x, y);
                return pixels;
            };
            const int width = empty.width();
            // In a bar 369 pixels wide the filled third covers about x 246 to 368. Column 61 lies
            // far left and must look as it did when empty; column 307 lies in the middle of the
            // filled part and must have changed. Both keep clear of the centre, where a style may
            // draw the percentage.
            QCOMPARE(column(third, width / 6), column(empty, width / 6));
            QVERIFY(column(third, width * 5 / 6) != column(empty, width * 5 / 6));
        }
        QApplication::setStyle(before);
    }

    void radioGroupsFillTwoColumnsFromTheRight() {
        for (const iot::app::TRadioGroup* group : {FWindow->cbTorvisk, FWindow->cbService}) {
            // Centres are compared rather than edges, so items of different widths still count as
            // being in one column.
            const auto x = [group](int i) { return group->Item(i)->geometry().center().x(); };
            const auto y = [group](int i) { return group->Item(i)->geometry().center().y(); };
            // Items 0 and 1 stand one below the other in the right column, and item 2 starts the
            // left column on the level of item 0. A fourth item, which cbService has, is checked
            // just for lying within its group.
            QCOMPARE(x(0), x(1));
            QVERIFY(x(0) > x(2));
            QVERIFY(y(0) < y(1));
            QCOMPARE(y(0), y(2));
            for (int i = 0; i < group->Count(); ++i) {
                QVERIFY(group->rect().contains(group->Item(i)->geometry()));
            }
        }
    }

    void fontsColoursAndButtons() {
        for (QWidget* widget : FWindow->findChildren<QWidget*>()) {
            // QFontInfo reports the font really in use, so a substitute for a missing Tahoma is
            // noticed, where QFont would merely repeat the family asked for.
            QCOMPARE(QFontInfo(widget->font()).family(), QStringLiteral("Tahoma"));
            // pixelSize() is -1 for a font sized in points, so this also requires the size to be
            // set in pixels.
            QCOMPARE(widget->font().pixelSize(), 11);
        }
        QCOMPARE(iot::app::TextColor(FWindow->Label5), kExpectedMaroon);
        QCOMPARE(iot::app::TextColor(FWindow->Label6), kExpectedMaroon);
        QCOMPARE(iot::app::TextColor(FWindow->lbSuprema_Transfer_Msg), kExpectedRed);
        QCOMPARE(FWindow->Shape_Suprema->BrushColor(), kExpectedCream);
        for (QPushButton* button :
             {FWindow->BitBtn1, FWindow->BitBtn2, FWindow->BitBtn3, FWindow->BitBtn4}) {
            QCOMPARE(button->cursor().shape(), Qt::PointingHandCursor);
            QVERIFY(!button->icon().isNull());
        }
    }

    void startUpReadsTheIOSection_data() {
        QTest::addColumn<QString>("io");  // the [IO] section, empty for none
        QTest::addColumn<QString>("interval");
        QTest::addColumn<int>("target");

        // The rows show the rules: a missing Between2Cart or -1 gives 60, while 0 and even "abc"
        // are taken over as they stand. SoftwareType selects a target if it is 0 to 2; -1, -3, 7
        // and "x" fall back to the first.
        QTest::newRow("no keys") << QString() << "60" << 0;
        QTest::newRow("Between2Cart -1") << "Between2Cart=-1"
                                         << "60" << 0;
        QTest::newRow("Between2Cart 0") << "Between2Cart=0"
                                        << "0" << 0;
        QTest::newRow("Between2Cart 75") << "Between2Cart=75"
                                         << "75" << 0;
        QTest::newRow("Between2Cart kept as typed") << "Between2Cart=abc"
                                                    << "abc" << 0;
        QTest::newRow("SoftwareType 2") << "SoftwareType=2"
                                        << "60" << 2;
        QTest::newRow("SoftwareType 1") << "SoftwareType=1"
                                        << "60" << 1;
        QTest::newRow("SoftwareType -1") << "SoftwareType=-1"
                                         << "60" << 0;
        QTest::newRow("SoftwareType x") << "SoftwareType=x"
                                        << "60" << 0;
        QTest::newRow("SoftwareType 7") << "SoftwareType=7"
                                        << "60" << 0;
        QTest::newRow("SoftwareType -3") << "SoftwareType=-3"
                                         << "60" << 0;
        // Key names are matched without regard to case, and blanks around the equals sign are not
        // part of the value.
        QTest::newRow("both") << "between2cart = 120\r\nSOFTWARETYPE = 1"
                              << "120" << 1;
    }

    void startUpReadsTheIOSection() {
        QFETCH(QString, io);
        QFETCH(QString, interval);
        QFETCH(int, target);
        // The server's own settings come first, so the connection succeeds and no error dialog
        // interferes with what the [IO] section is tested for.
        std::string settings = FServer->SettingsIni();
        if (!io.isEmpty()) settings += "[IO]\r\n" + io.toStdString() + "\r\n";
        TProgramDir dir(settings);
        TDialogAnswerer answerer;
        TFrmMain window(dir.Path());
        // Even a value that cannot be used, such as SoftwareType=x, must pass without a message at
        // start-up.
        QCOMPARE(answerer.Seen().size(), std::size_t(0));
        QCOMPARE(window.EdtBetweenEachCart->text(), interval);
        QCOMPARE(window.cbTorvisk->ItemIndex(), target);
        QCOMPARE(window.cbIO->currentIndex(), 0);
        QCOMPARE(window.cbService->ItemIndex(), 0);
    }

    void startUpWithoutSettingsFile() {
        TProgramDir dir;
        TDialogAnswerer answerer;
        // Set up before the window is built, because the dialog comes up inside the constructor,
        // where no later line of this test could answer it.
        answerer.Click(Utf8(texts::kButtonConfirm), QStringLiteral("dialog_settings_missing"));
        TFrmMain window(dir.Path());
        // One message, which says what is missing and where it was looked for.
        const QString path = Ltr(QString::fromStdU16String(dir.SettingsPath().u16string()));
        ExpectOneErrorDialog(answerer, Utf8(texts::kSettingsFileMissing).arg(path));
        // A failed QCOMPARE leaves just the function it stands in, here the helper, so the test
        // has to ask whether to go on.
        if (QTest::currentTestFailed()) return;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // After the message the window still opens with its defaults and enabled buttons. The data
        // module exists as well, though without a connection.
        QCOMPARE(window.EdtBetweenEachCart->text(), QStringLiteral("60"));
        QCOMPARE(window.cbIO->currentIndex(), 0);
        QCOMPARE(window.cbTorvisk->ItemIndex(), 0);
        QCOMPARE(window.cbService->ItemIndex(), 0);
        QVERIFY(!window.DMMain()->IODB.Connected());
        QVERIFY(window.BitBtn1->isEnabled() && window.BitBtn2->isEnabled() &&
                window.BitBtn3->isEnabled());
        QVERIFY(!std::filesystem::exists(dir.SettingsPath()));  // reading creates nothing
    }

    // Settings that do not say how to connect say what is wrong with them, and nothing is tried.
    void startUpWithSettingsThatDoNotSayHowToConnect_data() {
        QTest::addColumn<QString>("settings");
        QTest::addColumn<QString>("message");  // %1 the file, %2 its Type
        QTest::newRow("no [DataBase]") << "[IO]\r\nBetween2Cart=90\r\n"
                                       << Utf8(texts::kSettingsNoDataBase);
        QTest::newRow("no Server") << "[DataBase]\r\nType=SQL\r\nUser=sa\r\n"
                                   << Utf8(texts::kSettingsNoServer);
        // The %3 is replaced by the address of the test server, so this row names a server that
        // would answer and has its Type as the one thing wrong.
        QTest::newRow("unknown Type") << "[DataBase]\r\nServer=%3\r\nType=SQLAuth\r\n"
                                      << Utf8(texts::kSettingsUnknownType);
    }

    void startUpWithSettingsThatDoNotSayHowToConnect() {
        QFETCH(QString, settings);
        QFETCH(QString, message);
        TProgramDir dir(settings.arg(ServerName()).toStdString());
        // Taken before the window is built; the same count afterwards shows that the server was
        // not contacted, which an unconnected state alone would not prove.
        const int connections = FServer->Connections();
        TDialogAnswerer answerer;
        answerer.Click(Utf8(texts::kButtonConfirm),
                       QStringLiteral("dialog_settings_%1").arg(QTest::currentDataTag()));
        TFrmMain window(dir.Path());
        const QString path = Ltr(QString::fromStdU16String(dir.SettingsPath().u16string()));
        // Just the message on the unknown Type has a second place to fill. Passing both values in
        // one call fills them in a single pass, so a percent sign within the path is not taken for
        // a marker.
        ExpectOneErrorDialog(answerer, message.contains("%2")
                                           ? message.arg(path, Ltr(QStringLiteral("SQLAuth")))
                                           : message.arg(path));
        QCOMPARE(FServer->Connections(), connections);
        QVERIFY(!window.DMMain()->IODB.Connected());
    }

    void startUpWithUnreachableServer() {
        TProgramDir dir(iot::test::UnreachableServerIni() + "[IO]\r\nBetween2Cart=90\r\n");
        TDialogAnswerer answerer;
        answerer.Click(Utf8(texts::kButtonConfirm), QStringLiteral("dialog_cannot_connect"));
        TFrmMain window(dir.Path());
        // The Part's text, then where the window tried to connect and why it could not, a line
        // each.
        const QString settings = QString::fromStdString(dir.Settings());
        // Takes what follows "Server=" up to the end of its line: from "Server=host,1\r\nType=SQL"
        // the first call leaves "host,1\r\nType=SQL" and the second "host,1".
        const QString server = settings.section(QStringLiteral("Server="), 1).section('\r', 0, 0);
        const QStringList lines = {Utf8(texts::kCannotConnect),
                                   Utf8(texts::kPlaceServer).arg(server),
                                   Utf8(texts::kPlaceSqlLogin).arg("sa"),
                                   Utf8(texts::kConnectReason)
                                       .arg(Utf8(texts::kConnectReasons[static_cast<int>(
                                           iot::TConnectReason::kServerNotFound)]))};
        // The added line break makes sure that the reason ends its line there. What follows is
        // left open, so just the beginning is compared.
        ExpectOneErrorDialog(answerer,
                             iot::app::ShownAsLines(lines.join("\r\n").toStdString()) + '\n', true);
        if (QTest::currentTestFailed()) return;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The [IO] section is applied even though the connection failed: 90 comes from the file,
        // where the default would be 60.
        QCOMPARE(window.EdtBetweenEachCart->text(), QStringLiteral("90"));
        QVERIFY(!window.DMMain()->IODB.Connected());
    }

    // Two spellings side by side, as a case-sensitive file system allows: the settings and the
    // connection both come from the one file the program found.
    void startUpWithTwoSpellingsReadsOneFile() {
        TProgramDir dir(FServer->SettingsIni() + "[IO]\r\nBetween2Cart=90\r\n");
        // The second file differs in both respects, with a server out of reach and an interval of
        // 75, so a mix of the two files would show in one of the checks below. The temporary
        // stream is closed at the end of the statement, before the window reads anything.
        std::ofstream(dir.Path() / "Initprg.ini", std::ios::binary)
            << iot::test::UnreachableServerIni() << "[IO]\r\nBetween2Cart=75\r\n";
        using TFiles = std::filesystem::directory_iterator;
        // Where case is ignored, the second write has replaced the first file and a single entry
        // remains, leaving nothing to tell apart.
        if (std::distance(TFiles(dir.Path()), TFiles()) == 1)
            QSKIP("This file system ignores case: both spellings name one file.");
        TDialogAnswerer answerer;
        TFrmMain window(dir.Path());
        QCOMPARE(answerer.Seen().size(), std::size_t(0));
        QVERIFY(window.DMMain()->IODB.Connected());
        QCOMPARE(window.EdtBetweenEachCart->text(), QStringLiteral("90"));
    }

    void startUpWithTheServer() {
        // Counted as a difference, because earlier windows have logged in to the same server. One
        // start must cost exactly one login.
        const int loginsBefore = FServer->Logins();
        TDialogAnswerer answerer;
        TFrmMain window(FDir->Path());
        QCOMPARE(answerer.Seen().size(), std::size_t(0));
        QVERIFY(window.DMMain()->IODB.Connected());
        QCOMPARE(FServer->Logins(), loginsBefore + 1);
    }

    void closingClosesTheConnection() {
        TDialogAnswerer answerer;
        TFrmMain window(FDir->Path());
        window.show();
        QVERIFY(window.DMMain()->IODB.Connected());
        QVERIFY(window.close());
        // Closing releases the whole data module, and its connection with it, while the window
        // object itself still exists.
        QVERIFY(!window.DMMain());
    }

    void intervalCheckOnLeavingTheField_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");  // empty: no dialog
        QTest::addColumn<QString>("after");

        // Numbers below 60 are reported and replaced by 60, with 0 as the exception that is
        // accepted silently. Text that is no 32-bit integer is reported but left in the field for
        // the user to correct.
        const QString below = Utf8(texts::kIntervalBelow60);
        QTest::newRow("45") << "45" << below << "60";
        QTest::newRow("-5") << "-5" << below << "60";
        QTest::newRow("59") << "59" << below << "60";
        // Digits of the Persian script count as a number: these are read as 45 and so are below
        // the limit.
        QTest::newRow("Persian 45") << QString::fromUtf8("۴۵") << below << "60";
        QTest::newRow("0") << "0" << QString() << "0";
        QTest::newRow("60") << "60" << QString() << "60";
        QTest::newRow("75") << "75" << QString() << "75";
        QTest::newRow("text") << "abc" << Utf8(texts::kNotAnInteger).arg("abc") << "abc";
        QTest::newRow("empty") << "" << Utf8(texts::kNotAnInteger).arg("") << "";
        QTest::newRow("beyond 32 bits")
            << "99999999999" << Utf8(texts::kNotAnInteger).arg("99999999999") << "99999999999";
    }

    void intervalCheckOnLeavingTheField() {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, after);
        TDialogAnswerer answerer;
        answerer.Click(Utf8(texts::kButtonConfirm));
        // A field gets the keyboard focus just while its window is active, so this comes before
        // setFocus().
        ActivateWindow();
        QLineEdit* edit = FWindow->EdtBetweenEachCart;
        edit->setFocus();
        QTRY_VERIFY(edit->hasFocus());
        // The shared field still holds the text of the row before; with everything selected, the
        // first character typed replaces it.
        edit->selectAll();
        for (const QChar c : typed) {  // digits of any script, as a Persian keyboard types them
            // The character travels as the event's text, which is what the field inserts; the key
            // code does not matter and is given as unknown.
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
        // With nothing to type the old text would stay, so the selection is deleted instead.
        if (typed.isEmpty()) QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClick(edit, Qt::Key_Tab);
        QVERIFY(!edit->hasFocus());
        if (message.isEmpty()) {
            // The wait lets the event loop run, so a dialog that opens with a delay would still be
            // noticed.
            QTest::qWait(100);
            QCOMPARE(answerer.Seen().size(), std::size_t(0));
        } else {
            // The dialog may come up after the key press has been handled, so the count is tried
            // again until it arrives or time runs out.
            QTRY_COMPARE(answerer.Seen().size(), std::size_t(1));
            const auto& seen = answerer.Seen().front();
            QCOMPARE(seen.message, message);
            QCOMPARE(seen.buttons, QStringList{Utf8(texts::kButtonConfirm)});
            QCOMPARE(seen.title, QString());
            // A warning below 60, an error for what is no number; each shows its own icon.
            const auto kind = message == Utf8(texts::kIntervalBelow60)
                                  ? QStyle::SP_MessageBoxWarning
                                  : QStyle::SP_MessageBoxCritical;
            const int size = qApp->style()->pixelMetric(QStyle::PM_MessageBoxIconSize);
            QCOMPARE(seen.icon, qApp->style()->standardIcon(kind).pixmap(size, size).toImage());
        }
        QCOMPARE(edit->text(), after);
        // Back in the field; the focus is the field's again once the window is active again.
        if (typed != after) QCOMPARE(FWindow->focusWidget(), edit);
        QCOMPARE(answerer.Unanswered(), 0);
    }

    void leavingTheWindowIsNoExit() {
        TDialogAnswerer answerer;
        ActivateWindow();
        QLineEdit* edit = FWindow->EdtBetweenEachCart;
        edit->setFocus();
        QTRY_VERIFY(edit->hasFocus());
        // A value below the limit, so the check would bring up its warning if it ran.
        edit->setText(QStringLiteral("45"));
        // Another window taking the focus does not leave the field.
        QWidget other;
        other.show();
        QApplication::setActiveWindow(&other);
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QTest::qWait(100);
        QCOMPARE(answerer.Seen().size(), std::size_t(0));
        QCOMPARE(edit->text(), QStringLiteral("45"));
        other.close();
        // Puts a valid value back, so that leaving the shared field later brings up no dialog.
        edit->setText(QStringLiteral("60"));
    }

    void tickerOverSixTicks() {
        TDialogAnswerer answerer;
        TFrmMain window(FDir->Path());
        window.lbSuprema_Transfer_Msg->SetCaption(Utf8(texts::kTransferWaitDots));
        const QString dots = Utf8(texts::kTransferWaitDots), wait = Utf8(texts::kTransferWait);
        // A tick adds " . " to the caption until four have been added; the fifth starts again from
        // the text without dots and the sixth adds to that.
        const QStringList expected{
            dots + " . ", dots + " .  . ", dots + " .  .  . ", dots + " .  .  .  . ",
            wait,         wait + " . "};
        for (const QString& text : expected) {
            // The handler is called directly, so six ticks need no six seconds and the timer
            // cannot add one in between.
            window.Timer1Timer();
            QCOMPARE(window.lbSuprema_Transfer_Msg->text(), text);
        }
    }

    void transferLabelGrowsLeftwards() {
        TDialogAnswerer answerer;
        TFrmMain window(FDir->Path());
        window.show();
        iot::app::TLabel* label = window.lbSuprema_Transfer_Msg;
        // Taken while the label still shows its first text; the edge must stay here for each text
        // below.
        const int right = label->geometry().right();
        const QString dots = Utf8(texts::kTransferWaitDots);
        // Two six-digit numbers, joined below with the waiting text and four dots, make a long
        // line to see whether the label still fits its page.
        const QString progress = Utf8(texts::kTransferProgress).arg(195000).arg(200000);
        // The list goes from short to long and ends with the lone dot, so the label has to shrink
        // back to the same right edge as well.
        for (const QString& text :
             {dots, dots + " .  .  .  . ", progress + "  " + dots + " .  .  .  . ",
              Utf8(texts::kTransferDone), Utf8(texts::kTransferError),
              Utf8(texts::kTransferStopped).arg(195000).arg(200000), QStringLiteral(".")}) {
            label->SetCaption(text);
            QCOMPARE(label->geometry().right(), right);
            QVERIFY(label->x() >= 0);
            // The width is compared with the measured text, as a label held at its edge could
            // otherwise cut the text off and still pass the checks above.
            QVERIFY(label->width() >= label->fontMetrics().horizontalAdvance(text));
            QVERIFY(window.TabSheet2->rect().contains(label->geometry()));
        }
    }

private:
    void ActivateWindow() {
        QApplication::setActiveWindow(FWindow.get());
        QVERIFY(QTest::qWaitForWindowActive(FWindow.get()));
    }

    // `message` is the whole message, or with `beginning` how it begins.
    QString ServerName() const { return QStringLiteral("127.0.0.1,%1").arg(FServer->Port()); }

    // Requires a single dialog, answered by now, with an empty title, one confirm button and the
    // error icon. Both kinds of comparison share these conditions.
    static void ExpectOneErrorDialog(TDialogAnswerer& answerer, const QString& message,
                                     bool beginning = false) {
        QCOMPARE(answerer.Seen().size(), std::size_t(1));
        QCOMPARE(answerer.Unanswered(), 0);
        const auto& seen = answerer.Seen().front();
        QCOMPARE(beginning ? seen.message.left(message.size()) : seen.message, message);
        QCOMPARE(seen.title, QString());
        QCOMPARE(seen.buttons, QStringList{Utf8(texts::kButtonConfirm)});
        // The icon is built at the size the current style uses for message boxes, so that its
        // pixels can be compared with those of the recorded one.
        const int size = qApp->style()->pixelMetric(QStyle::PM_MessageBoxIconSize);
        QCOMPARE(seen.icon, qApp->style()
                                ->standardIcon(QStyle::SP_MessageBoxCritical)
                                .pixmap(size, size)
                                .toImage());
        // Stands last because it opens a second dialog, after which the record no longer holds
        // just the one checked above.
        if (!beginning) ExpectEvenlySpacedLines(answerer);
    }

    // The lines of a message stand as far apart as lines of Persian alone, one that holds a path
    // or a name too, and no closer than a line is tall: none crowds the next.
    static void ExpectEvenlySpacedLines(TDialogAnswerer& answerer) {
        // A copy, because back() refers to the comparison dialog once that has been shown.
        const iot::test::TSeenDialog seen = answerer.Seen().back();
        // A message with two line breaks has three lines, so the comparison text gets three as
        // well.
        const int lines = static_cast<int>(seen.message.count('\n')) + 1;
        QStringList persian;
        for (int i = 0; i < lines; ++i) persian << Utf8(texts::kLabel6);
        // The answer is arranged first, as RtlMessageDlg shows its dialog before the next line is
        // reached.
        answerer.Answer(TDialogAnswerer::TAction::Close);
        iot::app::RtlMessageDlg(QString(), persian.join('\n'), iot::app::mbOK,
                                iot::app::TMsgDlgType::mtError);
        QCOMPARE(seen.messageHeight, answerer.Seen().back().messageHeight);
        const QFontMetrics metrics(seen.font);
        // Ascent and descent make up the height of a line without extra spacing: at 11 and 3
        // pixels, three lines need at least 42.
        QVERIFY2(
            seen.messageHeight >= lines * (metrics.ascent() + metrics.descent()),
            qPrintable(QStringLiteral("%1 lines in %2 pixels").arg(lines).arg(seen.messageHeight)));
    }

    // Members are destroyed in reverse order, so even without cleanupTestCase() the window would
    // go before the directory, and the directory before the server.
    std::unique_ptr<iot::test::TTdsTestServer> FServer;
    std::unique_ptr<TProgramDir> FDir;
    std::unique_ptr<TFrmMain> FWindow;
};

// Supplies main(), which creates the application and runs the class. The moc output is included
// below because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"
