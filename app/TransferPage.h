#pragma once

#include "app/ConnectionWorker.h"
#include "app/Controls.h"
#include "data/BatchRunner.h"
#include "data/Connection.h"
#include "links/ScriptCatalogue.h"
#include "links/SetupCommand.h"
#include "links/Status.h"
#include "links/TransferCommand.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

namespace iot::app {

// The main window's page of the transfer: the transfer of the device's stored events that its
// button starts, off the window's thread, its ticker, progress and stop, and its outcome; and
// the removal of the device software's users, the page's other command. Both report in the
// window's status area.
class TTransferPage : public QWidget {
    Q_OBJECT

public:
    // `choice` tells the main window's choice when a transfer starts.
    TTransferPage(const TScriptTemplates& templates, std::function<TLinkChoice()> choice,
                  QWidget* parent = nullptr);
    ~TTransferPage() override;

    // From the connection's opening to its end: the commands run on `connection` only in
    // between. Close cancels a running transfer and waits a few seconds for it.
    void Open(TConnection& connection, TBatchRunner& runner);
    void Close();

    QLabel* Label4;
    TLabel* lbSuprema_Transfer_Msg;
    QProgressBar* ProgressBar1;  // shown while a transfer runs
    QLineEdit* EdtFirstDate;     // the first date a transfer copies; empty: the whole log
    QPushButton* BitBtn3;
    QPushButton* BitBtn2;
    QTimer* Timer1;

signals:
    // While a transfer runs, nothing else of the window may use the connection.
    void Running(bool running);
    // For the window's status area: why a transfer failed, or what it did.
    void Reported(const iot::TStatus& status);

public slots:
    void BitBtn2Click();
    void BitBtn3Click();
    void Timer1Timer();

private:
    void CreateControls();
    QString Question(const TLinkChoice& choice, std::optional<TShamsiDate> firstDate) const;
    void StartTransfer(TScriptId script, std::optional<TShamsiDate> firstDate);
    void AskToStopTransfer();
    QString ProgressPrefix() const;
    void ShowTransferProgress(const TTransferProgress& progress);
    void ShowTransferEnd(const TTransferOutcome& outcome);
    void SetRunning(bool running);

    const TScriptTemplates& FTemplates;
    std::function<TLinkChoice()> FChoice;
    TConnection* FConnection = nullptr;
    TBatchRunner* FRunner = nullptr;
    std::unique_ptr<TConnectionWorker> FWorker;
    int FTickCount = 0;
    bool FTransferRunning = false;  // from the click that starts it to the end the page shows
    QString FProgressText;          // done of total, once the plan is known
};

}  // namespace iot::app
