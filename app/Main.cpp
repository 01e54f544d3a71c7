#include "app/Main.h"

#include "app/Captions.h"
#include "app/Fonts.h"
#include "app/Guarded.h"
#include "app/RtlMessageDlg.h"
#include "data/IntegerText.h"
#include "data/OdbcConnectionString.h"
#include "data/SettingsProblem.h"
#include "data/SysUtil.h"
#include "links/CommandTexts.h"
#include "links/DeviceDatabases.h"
#include "links/IoSettings.h"
#include "links/SetupCommand.h"

#include <QCloseEvent>
#include <QDir>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>

namespace iot::app {

namespace {

constexpr int kClientWidth = 426;
constexpr int kClientHeight = 522;

// The status area as drawn, in Panel1; the message keeps these margins in the shape when grown.
constexpr QRect kShapeDrawn(8, 5, 279, 54);
constexpr QRect kMessageDrawn(11, 10, 272, 44);
constexpr QMargins kMessageMargins(3, 5, 4, 5);
// What a grown status area leaves free at the window's top and at the group's sides.
constexpr int kGrownTop = 4;
constexpr int kGrownSide = 8;

constexpr char kDataBaseSection[] = "DataBase";

// What the user must mend in the settings file, and where it is.
QString SettingsProblemText(TSettingsProblem problem, const TSettingsFile& settings) {
    const QString path = LeftToRight(
        QDir::toNativeSeparators(QString::fromStdU16String(settings.Path().u16string())));
    switch (problem) {
        case TSettingsProblem::kNone:
        case TSettingsProblem::kFileMissing:
            break;
        case TSettingsProblem::kNoSection:
            return FromUtf8(texts::kSettingsNoDataBase).arg(path);
        case TSettingsProblem::kNoServer:
            return FromUtf8(texts::kSettingsNoServer).arg(path);
        case TSettingsProblem::kUnknownType:
            return FromUtf8(texts::kSettingsUnknownType)
                .arg(path, LeftToRight(QString::fromStdString(
                               settings.ReadString(kDataBaseSection, "Type", ""))));
    }
    // Nothing to connect with: the user needs to know which file to put where.
    return FromUtf8(texts::kSettingsFileMissing).arg(path);
}

}  // namespace

TFrmMain::TFrmMain(const std::filesystem::path& settingsDirectory, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      FSettings(SettingsFilePath(settingsDirectory)) {
    setObjectName(QStringLiteral("FrmMain"));
    setWindowTitle(FromUtf8(texts::kFormCaption));
    setLayoutDirection(Qt::RightToLeft);
    setFont(FormFont());
    setFixedSize(kClientWidth, kClientHeight);
    CreateControls();
    FormCreate();
}

// Whoever ends the window, its own windows and its workers end before its connection goes.
TFrmMain::~TFrmMain() { FormClose(); }

void TFrmMain::showEvent(QShowEvent* event) {
    if (!FCentred) CentreOnScreen();
    FCentred = true;
    QWidget::showEvent(event);
}

// Once the window exists its frame is known (on Windows; elsewhere as far as the window manager
// has told), and the whole window, frame included, goes to the middle of the screen.
void TFrmMain::CentreOnScreen() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    QRect frame(QPoint(), frameGeometry().size());
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
}

void TFrmMain::CreateControls() {
    PageControl1 = Named(new QTabWidget(this), "PageControl1");
    PageControl1->setGeometry(0, 0, kClientWidth, kClientHeight);
    CreateLinkGroup();
    CreateStatusPanel();
    CreateTransferPage();
    for (QWidget* control : std::initializer_list<QWidget*>{cbTorvisk, cbService, BitBtn1, BitBtn4})
        WidenToFitCaptions(control);
}

void TFrmMain::CreateLinkGroup() {
    GroupBox1 = Named(new QGroupBox(FromUtf8(texts::kGroupBox1), this), "GroupBox1");
    GroupBox1->setGeometry(9, 8, 397, 307);

    Label1 = Named(new TLabel(FromUtf8(texts::kLabel1), 270, 25, GroupBox1), "Label1");
    cbIO = Named(new QComboBox(GroupBox1), "cbIO");
    for (const std::string& database : DeviceDatabases())
        cbIO->addItem(QString::fromStdString(database));
    cbIO->setGeometry(170, 22, 90, 21);

    Label2 = Named(new TLabel(FromUtf8(texts::kLabel2), 267, 60, GroupBox1), "Label2");
    QStringList targets;
    for (const char* target : texts::kTargets) targets << FromUtf8(target);
    cbTorvisk = Named(new TRadioGroup(targets, 2, GroupBox1), "cbTorvisk");
    cbTorvisk->setGeometry(16, 44, 246, 56);
    cbTorvisk->SetItemIndex(0);

    Label3 = Named(new TLabel(FromUtf8(texts::kLabel3), 269, 126, GroupBox1), "Label3");
    cbService =
        Named(new TRadioGroup({FromUtf8(texts::kKindSuprema), FromUtf8(texts::kKindToosun),
                               FromUtf8(texts::kKindClock), FromUtf8(texts::kKindElmoSanat)},
                              2, GroupBox1),
              "cbService");
    cbService->setGeometry(16, 100, 246, 57);
    cbService->SetItemIndex(0);

    Label5 = Named(new TLabel(FromUtf8(texts::kLabel5), 149, 163, GroupBox1), "Label5");
    SetTextColor(Label5, kMaroon);
    EdtBetweenEachCart = Named(new QLineEdit(QStringLiteral("0"), GroupBox1), "EdtBetweenEachCart");
    EdtBetweenEachCart->setGeometry(107, 161, 36, 21);
    EdtBetweenEachCart->installEventFilter(this);
    Label6 = Named(new TLabel(FromUtf8(texts::kLabel6), 41, 171, GroupBox1), "Label6");
    SetTextColor(Label6, kMaroon);

    // Beside the device database list, where the group has room.
    BitBtn4 = Named(CommandButton(texts::kBitBtn4, QStyle::SP_FileDialogDetailedView,
                                  QRect(16, 20, 146, 24), GroupBox1),
                    "BitBtn4");
    connect(BitBtn4, &QPushButton::clicked, this,
            Guarded(this, &TFrmMain::BitBtn4Click, &TFrmMain::ShowStatus));
}

void TFrmMain::CreateStatusPanel() {
    Panel1 = Named(new QFrame(GroupBox1), "Panel1");
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setGeometry(48, 187, 291, 107);

    Shape_Suprema = Named(new TShape(kCream, Panel1), "Shape_Suprema");
    Shape_Suprema->setGeometry(kShapeDrawn);
    lbMessage = Named(WrappingLabel(".", kMessageDrawn, Panel1), "lbMessage");
    lbMessage->setAutoFillBackground(false);  // the shape's colour shows through
    for (QWidget* part : {static_cast<QWidget*>(Shape_Suprema), static_cast<QWidget*>(lbMessage)})
        part->installEventFilter(this);

    BitBtn1 = Named(CommandButton(texts::kBitBtn1, QStyle::SP_DialogApplyButton,
                                  QRect(109, 66, 82, 36), Panel1),
                    "BitBtn1");
    connect(BitBtn1, &QPushButton::clicked, this,
            Guarded(this, &TFrmMain::BitBtn1Click, &TFrmMain::ShowStatus));
}

void TFrmMain::CreateTransferPage() {
    PageControl2 = Named(new QTabWidget(this), "PageControl2");
    PageControl2->setGeometry(18, 334, 393, 152);
    // In the window from the start, so that its buttons fit their captions in the window's font.
    FTransferPage = new TTransferPage(
        FScriptTemplates, [this] { return CurrentChoice(); }, PageControl2);
    PageControl2->addTab(FTransferPage, FromUtf8(texts::kTabSheet2));
    connect(FTransferPage, &TTransferPage::Running, this, [this](bool running) {
        for (QPushButton* button : {BitBtn1, BitBtn4}) button->setEnabled(!running);
    });
    connect(FTransferPage, &TTransferPage::Reported, this, &TFrmMain::ShowStatus);
    TabSheet2 = FTransferPage;
    Label4 = FTransferPage->Label4;
    lbSuprema_Transfer_Msg = FTransferPage->lbSuprema_Transfer_Msg;
    ProgressBar1 = FTransferPage->ProgressBar1;
    EdtFirstDate = FTransferPage->EdtFirstDate;
    BitBtn3 = FTransferPage->BitBtn3;
    BitBtn2 = FTransferPage->BitBtn2;
    Timer1 = FTransferPage->Timer1;
}

void TFrmMain::FormCreate() {
    FDM = std::make_unique<TDMMain>();
    FRunner = std::make_unique<TBatchRunner>(FDM->IODB);
    FTransferPage->Open(FDM->IODB, *FRunner);
    PageControl2->setCurrentIndex(0);
    // The window opens whatever the settings and the server do; the status area says what failed.
    Guarded(this, &TFrmMain::ReadSettingsAndConnect, &TFrmMain::ShowStatus)();
}

void TFrmMain::ReadSettingsAndConnect() {
    const std::string interval = ReadBetween2Cart(FSettings);
    EdtBetweenEachCart->setText(interval != kIoNotSet ? QString::fromStdString(interval)
                                                      : QStringLiteral("60"));
    // Anything but a target's index leaves the first target selected.
    const std::string target = ReadSoftwareType(FSettings);
    if (target != kIoNotSet) {
        if (const auto index = ParseInteger(target)) cbTorvisk->SetItemIndex(*index);
    }

    // Settings that do not say how to connect are not tried: a file that holds only the [IO]
    // that the set-up saved is no server that cannot be reached.
    const TSettingsProblem problem = SettingsProblemOf(FSettings, kDataBaseSection);
    std::string failure;
    if (problem == TSettingsProblem::kNone &&
        ConnectFromIni(FDM->IODB, kDataBaseSection, FSettings, &failure)) {
        cbIO->setCurrentIndex(0);
        cbService->SetItemIndex(0);
        ShowStatus({true, FromUtf8(texts::kConnectedTo)
                              .arg(LeftToRight(QString::fromStdString(
                                  PlaceOf(FDM->IODB.ConnectionString()).server)))
                              .toStdString()});
        return;
    }
    // The window still opens: every command reports its own failure.
    RtlMessageDlg(QString(),
                  problem == TSettingsProblem::kNone ? ShownAsLines(failure)
                                                     : SettingsProblemText(problem, FSettings),
                  mbOK, TMsgDlgType::mtError);
}

void TFrmMain::FormClose() {
    delete FFrmLinks;
    FTransferPage->Close();  // cancels a running transfer and waits a few seconds for it
    FRunner.reset();
    FDM.reset();
}

void TFrmMain::closeEvent(QCloseEvent* event) {
    FormClose();
    event->accept();
}

bool TFrmMain::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == Shape_Suprema || watched == lbMessage) &&
        event->type() == QEvent::MouseButtonRelease) {
        FStatusFolded = !FStatusFolded;
        FitStatusArea();
    }
    if (watched == EdtBetweenEachCart && event->type() == QEvent::FocusOut) {
        // Only a move to another control of the window leaves the field; a dialog or another
        // window taking the focus does not.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            // After the field has finished losing its focus, so that the check may give it back;
            // a set-up that the same click asks for makes the check itself, first.
            FIntervalCheckDue = true;
            QTimer::singleShot(0, this, [this] {
                if (FIntervalCheckDue) EdtBetweenEachCartExit();
            });
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TFrmMain::EdtBetweenEachCartExit() { IntervalPasses(); }

// The check of the field; false when it has shown why the value does not pass.
bool TFrmMain::IntervalPasses() {
    FIntervalCheckDue = false;
    const QString text = EdtBetweenEachCart->text();
    const std::optional<std::int32_t> seconds = ParseInteger(text.toStdString());
    if (!seconds) {
        RtlMessageDlg(QString(), FromUtf8(texts::kNotAnInteger).arg(text), mbOK,
                      TMsgDlgType::mtError);
        return false;
    }
    if (*seconds == 0 || *seconds >= 60) return true;
    RtlMessageDlg(QString(), FromUtf8(texts::kIntervalBelow60), mbOK, TMsgDlgType::mtWarning);
    EdtBetweenEachCart->setText(QStringLiteral("60"));
    EdtBetweenEachCart->setFocus();
    return false;
}

// A value just typed is checked first, alone: the question comes only for one that passes.
void TFrmMain::BitBtn1Click() {
    if (FIntervalCheckDue && !IntervalPasses()) return;
    if (RtlMessageDlg(QString(), FromUtf8(texts::kConfirmSetup), mbOK | mbCancel,
                      TMsgDlgType::mtWarning) == mrCancel) {
        return;
    }
    ShowStatus(RunLinkSetup(CurrentChoice(), FSettings, FScriptTemplates, *FRunner));
}

void TFrmMain::ShowStatus(const TStatus& status) {
    Shape_Suprema->SetBrushColor(status.success ? kCream : kPink);
    lbMessage->setText(ShownAsLines(status.text));
    FStatusFolded = false;
    FitStatusArea();
    Shape_Suprema->repaint();
    lbMessage->repaint();
}

// A text that the area as drawn cannot hold is shown whole: the area grows upwards from where it
// ends, over the choices and as wide as their group, until the user folds it by a click on it,
// and another click grows it again. The set-up button below it and the transfer page stay free.
void TFrmMain::FitStatusArea() {
    const bool fits = lbMessage->heightForWidth(kMessageDrawn.width()) <= kMessageDrawn.height();
    const bool grown = !fits && !FStatusFolded;
    QWidget* parent = grown ? static_cast<QWidget*>(this) : Panel1;
    QRect shape = kShapeDrawn;
    if (grown) {
        const int bottom = Panel1->mapTo(this, kShapeDrawn.bottomLeft()).y();
        const int width = GroupBox1->width() - 2 * kGrownSide;
        const int needed =
            lbMessage->heightForWidth(width - kMessageMargins.left() - kMessageMargins.right());
        const int height = std::min(needed + kMessageMargins.top() + kMessageMargins.bottom(),
                                    bottom + 1 - kGrownTop);
        shape = QRect(GroupBox1->x() + kGrownSide, bottom + 1 - height, width, height);
    }
    for (QWidget* part : {static_cast<QWidget*>(Shape_Suprema), static_cast<QWidget*>(lbMessage)}) {
        if (part->parentWidget() != parent) {
            part->setParent(parent);
            part->show();
        }
        part->setCursor(fits ? Qt::ArrowCursor : Qt::PointingHandCursor);
    }
    Shape_Suprema->setGeometry(shape);
    lbMessage->setGeometry(shape - kMessageMargins);
    Shape_Suprema->raise();
    lbMessage->raise();
}

void TFrmMain::BitBtn4Click() {
    if (FFrmLinks) return;
    FFrmLinks = new TFrmLinks(LinksWindowInput(), FScriptTemplates, *FRunner, this);
    FFrmLinks->setAttribute(Qt::WA_DeleteOnClose);
    // The set-up's word on a table's index gives way to what was done to it there.
    connect(FFrmLinks, &TFrmLinks::IndexChanged, this, &TFrmMain::ShowStatus);
    // Modal to this window only, so that no command of it meets the connection in use.
    FFrmLinks->open();
}

TLinkChoice TFrmMain::CurrentChoice() const {
    return {cbIO->currentText().toStdString(), cbTorvisk->ItemIndex(), cbService->ItemIndex(),
            EdtBetweenEachCart->text().toStdString()};
}

TLinksWindowInput TFrmMain::LinksWindowInput() const {
    TLinksWindowInput input;
    for (int i = 0; i < cbIO->count(); ++i) input.databases << cbIO->itemText(i);
    for (int i = 0; i < cbTorvisk->Count(); ++i) input.targetNames << cbTorvisk->Item(i)->text();
    input.choice = CurrentChoice();
    const auto line = [](const TLabel* label, const QString& value) {
        return (label->text() + " " + value).toStdString();
    };
    const QAbstractButton* target = cbTorvisk->Item(cbTorvisk->ItemIndex());
    const QAbstractButton* kind = cbService->Item(cbService->ItemIndex());
    input.header = {line(Label1, cbIO->currentText()),
                    line(Label2, target ? target->text() : QString()),
                    line(Label3, kind ? kind->text() : QString()),
                    line(Label5, EdtBetweenEachCart->text() + " " + Label6->text())};
    return input;
}

void TFrmMain::Timer1Timer() { FTransferPage->Timer1Timer(); }

}  // namespace iot::app
