/*
 * Runs the two commands of the transfer page: copying events, on a worker, and removing the device
 * users, directly in the click. Open must come first and Close ends the use of the connection. A
 * transfer goes from BitBtn3Click through the checks and the question to StartTransfer; the worker
 * posts its progress to ShowTransferProgress, and success, stop and failure all end in
 * ShowTransferEnd. FTransferRunning decides whether the button starts or stops. The label is
 * shared by the progress, which stands first, and the ticker's dots behind it.
 */
#include "app/TransferPage.h"

#include "app/Captions.h"
#include "app/Guarded.h"
#include "app/RtlMessageDlg.h"
#include "data/ShamsiDate.h"
#include "links/CommandTexts.h"
#include "links/RemovalCommand.h"

#include <QStyle>

namespace iot::app {

namespace {

constexpr int kTickerPeriodMs = 1000;
// Four ticks add dots and the fifth starts the line over, so at 1000 ms a round takes five
// seconds.
constexpr int kTicksPerRound = 5;
constexpr QStyle::StandardPixmap kTransferGlyph = QStyle::SP_ArrowForward;
// The transfer's bar counts in thousandths: a log may hold more events than the bar's int range.
constexpr int kBarSteps = 1000;

// The arguments fill the caption's numbered places in turn, so their order here is tied to that
// text.
QString Counts(const TTransferProgress& progress) {
    return FromUtf8(texts::kTransferCounts)
        .arg(progress.totalEvents)
        .arg(progress.rowsWritten)
        .arg(progress.rowsPresent);
}

}  // namespace

// The choice is asked for through the function when a command needs it; the page keeps no copy
// that could grow stale.
TTransferPage::TTransferPage(const TScriptTemplates& templates, std::function<TLinkChoice()> choice,
                             QWidget* parent)
    : QWidget(parent), FTemplates(templates), FChoice(std::move(choice)) {
    setObjectName(QStringLiteral("TabSheet2"));
    CreateControls();
}

// The worker's callbacks use the page and its controls, so the worker has to end while these still
// exist.
TTransferPage::~TTransferPage() { Close(); }

void TTransferPage::CreateControls() {
    Label4 = Named(WrappingLabel(texts::kLabel4, QRect(-1, 29, 375, 31), this), "Label4");
    lbSuprema_Transfer_Msg =
        Named(new TLabel(QStringLiteral("."), 369, 61, this), "lbSuprema_Transfer_Msg");
    SetTextColor(lbSuprema_Transfer_Msg, kRed);
    // Above the page's text, where the page is free across its width; the label keeps the counts.
    ProgressBar1 = Named(new QProgressBar(this), "ProgressBar1");
    ProgressBar1->setGeometry(2, 6, 369, 17);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->hide();

    BitBtn3 = Named(CommandButton(texts::kBitBtn3, kTransferGlyph, QRect(238, 85, 133, 36), this),
                    "BitBtn3");
    connect(BitBtn3, &QPushButton::clicked, this,
            Guarded(this, &TTransferPage::BitBtn3Click, &TTransferPage::Reported));
    // Between the two buttons, the hint in the box saying what it takes.
    EdtFirstDate = Named(new QLineEdit(this), "EdtFirstDate");
    EdtFirstDate->setGeometry(137, 91, 95, 24);
    EdtFirstDate->setPlaceholderText(FromUtf8(texts::kEdtFirstDateHint));
    EdtFirstDate->setToolTip(FromUtf8(texts::kEdtFirstDateTip));
    EdtFirstDate->setAlignment(Qt::AlignCenter);
    BitBtn2 =
        Named(CommandButton(texts::kBitBtn2, QStyle::SP_TrashIcon, QRect(2, 84, 129, 36), this),
              "BitBtn2");
    connect(BitBtn2, &QPushButton::clicked, this,
            Guarded(this, &TTransferPage::BitBtn2Click, &TTransferPage::Reported));
    for (QWidget* control : {BitBtn2, BitBtn3}) WidenToFitCaptions(control);

    Timer1 = Named(new QTimer(this), "Timer1");
    Timer1->setInterval(kTickerPeriodMs);
    connect(Timer1, &QTimer::timeout, this, &TTransferPage::Timer1Timer);
}

// Connection and runner are borrowed, not owned: they must stay alive until Close.
void TTransferPage::Open(TConnection& connection, TBatchRunner& runner) {
    FConnection = &connection;
    FRunner = &runner;
    FWorker = std::make_unique<TConnectionWorker>(connection);
}

// The worker goes before the pointers are cleared, because a running transfer still reaches the
// connection through FConnection.
void TTransferPage::Close() {
    Timer1->stop();
    FWorker.reset();  // cancels a running transfer and waits a few seconds for it
    FConnection = nullptr;
    FRunner = nullptr;
}

// The question names the database and what it holds; its default is "no": the answer deletes.
void TTransferPage::BitBtn2Click() {
    // Read once, so that the count, the question and the removal all concern the same database.
    const std::string database = FChoice().database;
    // The lambda bounds the wait cursor: it is gone before the question opens. Without a count the
    // question is still asked, in the wording for an unknown number.
    const std::optional<std::int32_t> users = [&] {
        const TWaitCursor waiting;
        return CountDeviceUsers(database, FTemplates, *FConnection);
    }();
    const QString name = LeftToRight(QString::fromStdString(database));
    const QString what = users ? FromUtf8(texts::kRemovalUsers).arg(name).arg(*users)
                               : FromUtf8(texts::kRemovalUsersUnknown).arg(name);
    if (RtlMessageDlg(QString(), FromUtf8(texts::kConfirmRemoval) + '\n' + what, mbOK | mbCancel,
                      TMsgDlgType::mtWarning, mbCancel) == mrCancel) {
        return;
    }
    // Called directly and not through FWorker, so the click returns only when the removal has
    // ended.
    emit Reported(RunUserRemoval(database, FTemplates, *FRunner));
}

void TTransferPage::BitBtn3Click() {
    // While a transfer runs the same button means stop, so this test has to come before anything
    // that prepares a new one.
    if (FTransferRunning) {
        AskToStopTransfer();
        return;
    }
    FTickCount = 0;
    const TLinkChoice choice = FChoice();
    const std::optional<TScriptId> script = TransferScriptFor(choice.target, choice.kind);
    // Nothing happens where the choice has no transfer script or the page has not been opened.
    if (!script || !FWorker) return;
    const QString firstDateText = EdtFirstDate->text().trimmed();
    const std::optional<TShamsiDate> firstDate = ParseShamsiDate(firstDateText.toStdString());
    // An empty box, or one with only spaces, is no error: it means the whole log. Text that
    // doesn't parse as a date ends here, before any question, and is not taken for the whole log.
    if (!firstDateText.isEmpty() && !firstDate) {
        SetTextColor(lbSuprema_Transfer_Msg, kRed);
        lbSuprema_Transfer_Msg->SetCaption(FromUtf8(texts::kFirstDateInvalid));
        lbSuprema_Transfer_Msg->repaint();
        return;
    }
    // No default button is named, so Enter accepts; the question before a removal defaults to
    // Cancel.
    if (RtlMessageDlg(QString(), Question(choice, firstDate), mbOK | mbCancel,
                      TMsgDlgType::mtConfirmation) == mrCancel) {
        return;
    }
    StartTransfer(*script, firstDate);
}

QString TTransferPage::Question(const TLinkChoice& choice,
                                std::optional<TShamsiDate> firstDate) const {
    const QString copied =
        firstDate ? FromUtf8(texts::kTransferFromDate)
                        .arg(LeftToRight(QString::fromStdString(ShamsiText(*firstDate))))
                  : FromUtf8(texts::kTransferWholeLog);
    // One call with three arguments fills the places in a single pass, so a % followed by a digit
    // in a database name is not taken for a place of its own.
    return FromUtf8(texts::kConfirmTransfer)
        .arg(LeftToRight(QString::fromStdString(choice.database)),
             Isolated(FromUtf8(texts::kTargets[choice.target])), copied);
}

void TTransferPage::StartTransfer(TScriptId script, std::optional<TShamsiDate> firstDate) {
    // Set before the worker starts, since ShowTransferProgress drops whatever arrives while it is
    // false.
    FTransferRunning = true;
    Timer1->start();
    SetTextColor(lbSuprema_Transfer_Msg, kBlack);
    // Leaves the prefix empty, so the ticker doesn't repeat the last run's progress before the
    // first new one comes.
    FProgressText.clear();
    lbSuprema_Transfer_Msg->SetCaption(FromUtf8(texts::kTransferWaitDots));
    lbSuprema_Transfer_Msg->repaint();
    ProgressBar1->setRange(0, 0);  // busy until the plan is known
    ProgressBar1->show();
    SetRunning(true);
    // Called by the transfer on the worker's side, so it touches no control itself but posts the
    // update to the page. Its result tells the transfer whether to go on: a stop takes effect at
    // the next progress report.
    const auto observer = [worker = FWorker.get(), this](const TTransferProgress& progress) {
        worker->Post([this, progress] { ShowTransferProgress(progress); });
        return !worker->StopRequested();
    };
    // The database is read while the capture is made, that is, in this call; the work then keeps
    // its own copy, whatever is chosen later.
    FWorker->Start(
        [this, script, database = FChoice().database, firstDate, observer] {
            const TTransferOutcome outcome =
                RunCheckedTransfer(script, database, FTemplates, *FConnection, observer, firstDate);
            return [this, outcome] { ShowTransferEnd(outcome); };
        },
        [this](const TStatus& failure) {
            // A failure of the work is turned into a Failed outcome without progress, so the
            // timer, the bar and the buttons are reset in one place.
            ShowTransferEnd({TTransferEnd::Failed, {}, failure.text, std::nullopt});
        });
}

void TTransferPage::AskToStopTransfer() {
    // OK and Cancel: the set the dialog shows as "بلي" and "خير".
    if (RtlMessageDlg(QString(), FromUtf8(texts::kConfirmStopTransfer), mbOK | mbCancel,
                      TMsgDlgType::mtConfirmation) != mrOk) {
        return;
    }
    if (!FTransferRunning) return;  // it ended while the question was open
    // Only a request: the transfer goes on until its observer sees it, and the page changes back
    // in ShowTransferEnd. The button stays off until then, so the stop is asked for once.
    FWorker->RequestStop();
    BitBtn3->setEnabled(false);
}

// The progress stands first, so that the ticker's dots grow away from it.
QString TTransferPage::ProgressPrefix() const {
    // The two spaces belong to the prefix, so that its length is exactly what ShowTransferProgress
    // cuts off.
    return FProgressText.isEmpty() ? QString() : FProgressText + QStringLiteral("  ");
}

void TTransferPage::ShowTransferProgress(const TTransferProgress& progress) {
    // A late progress would otherwise write over the outcome already shown.
    if (!FTransferRunning) return;
    // Must be cut with the old prefix, before FProgressText changes. If the old progress text has
    // 10 characters, the prefix has 12 and everything from position 12 on is the ticker's part,
    // kept behind the new progress.
    const QString ticker = lbSuprema_Transfer_Msg->text().mid(ProgressPrefix().size());
    FProgressText =
        FromUtf8(texts::kTransferProgress).arg(progress.doneEvents).arg(progress.totalEvents);
    lbSuprema_Transfer_Msg->SetCaption(ProgressPrefix() + ticker);
    lbSuprema_Transfer_Msg->repaint();
    // Leaves the busy state that the range 0 to 0 stands for.
    ProgressBar1->setRange(0, kBarSteps);
    // Multiplies before dividing to keep the fraction: 1500 of 6000 events give 1500 * 1000 / 6000
    // = 250. With no events at all the bar is shown full, and nothing is divided by zero.
    ProgressBar1->setValue(
        progress.totalEvents > 0
            ? static_cast<int>(progress.doneEvents * kBarSteps / progress.totalEvents)
            : kBarSteps);
}

void TTransferPage::ShowTransferEnd(const TTransferOutcome& outcome) {
    // Stopped first, so that no tick adds dots to the outcome.
    Timer1->stop();
    FTransferRunning = false;
    ProgressBar1->hide();
    // The status area says why: what is missing, for a transfer that did not start, or what
    // the server said.
    if (outcome.end == TTransferEnd::Failed) emit Reported(TransferFailure(outcome));
    switch (outcome.end) {
        case TTransferEnd::Succeeded:
            SetTextColor(lbSuprema_Transfer_Msg, kGreen);
            lbSuprema_Transfer_Msg->SetCaption(FromUtf8(texts::kTransferDone));
            break;
        case TTransferEnd::Failed:
            SetTextColor(lbSuprema_Transfer_Msg, kRed);
            lbSuprema_Transfer_Msg->SetCaption(FromUtf8(texts::kTransferError));
            break;
        case TTransferEnd::Stopped:
            SetTextColor(lbSuprema_Transfer_Msg, kBlack);
            lbSuprema_Transfer_Msg->SetCaption(FromUtf8(texts::kTransferStopped)
                                                   .arg(outcome.progress.doneEvents)
                                                   .arg(outcome.progress.totalEvents));
            break;
    }
    lbSuprema_Transfer_Msg->repaint();
    // The counts go under the outcome in the status area, where there is room for them.
    if (outcome.end != TTransferEnd::Failed) {
        // Reads back the caption that the switch has just set, so the label and the status area
        // say the same.
        const QString said = lbSuprema_Transfer_Msg->text() + "\r\n" + Counts(outcome.progress);
        emit Reported({true, said.toStdString()});
    }
    // Last, so that listeners to Running(false) find the outcome already shown and reported.
    SetRunning(false);
}

// While it runs, the transfer button is the one that stops it.
void TTransferPage::SetRunning(bool running) {
    BitBtn3->setText(FromUtf8(running ? texts::kBitBtn3Stop : texts::kBitBtn3));
    BitBtn3->setIcon(BitBtn3->style()->standardIcon(running ? QStyle::SP_MediaStop : kTransferGlyph,
                                                    nullptr, BitBtn3));
    // Also brings the button back after a request to stop has disabled it.
    BitBtn3->setEnabled(true);
    // The removal uses the same connection as the running transfer, so it is locked for that time;
    // the date is read only at the start.
    BitBtn2->setEnabled(!running);
    EdtFirstDate->setEnabled(!running);
    emit Running(running);
}

void TTransferPage::Timer1Timer() {
    ++FTickCount;
    // The fifth tick writes prefix and waiting text afresh, which drops the dots of the four ticks
    // before and keeps the line from growing without end.
    if (FTickCount >= kTicksPerRound) {
        lbSuprema_Transfer_Msg->SetCaption(ProgressPrefix() + FromUtf8(texts::kTransferWait));
        FTickCount = 0;
    } else {
        lbSuprema_Transfer_Msg->SetCaption(lbSuprema_Transfer_Msg->text() + QStringLiteral(" . "));
    }
    lbSuprema_Transfer_Msg->repaint();
}

}  // namespace iot::app
