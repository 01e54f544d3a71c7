#pragma once

#include "app/ConnectionWorker.h"
#include "app/Controls.h"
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
// button starts, off the window's thread, its ticker, progress and stop, and its outcome. The
// removal's button stands on the page as well; the main window handles it.
class TTransferPage : public QWidget {
    Q_OBJECT

public:
    // `choice` tells the main window's choice when a transfer starts.
    TTransferPage(const TScriptTemplates& templates, std::function<TLinkChoice()> choice,
                  QWidget* parent = nullptr);
    ~TTransferPage() override;

    // From the connection's opening to its end: a transfer runs on `connection` only in between.
    // Close cancels a running transfer and waits a few seconds for it.
    void Open(TConnection& connection);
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
    // Why a transfer failed, for the window's status area.
    void Failed(const iot::TStatus& status);

public slots:
    void BitBtn3Click();
    void Timer1Timer();

private:
    void CreateControls();
    void StartTransfer(TScriptId script, std::optional<TShamsiDate> firstDate);
    void AskToStopTransfer();
    QString ProgressPrefix() const;
    void ShowTransferProgress(const TTransferProgress& progress);
    void ShowTransferEnd(const TTransferOutcome& outcome);
    void SetRunning(bool running);

    const TScriptTemplates& FTemplates;
    std::function<TLinkChoice()> FChoice;
    TConnection* FConnection = nullptr;
    std::unique_ptr<TConnectionWorker> FWorker;
    int FTickCount = 0;
    bool FTransferRunning = false;  // from the click that starts it to the end the page shows
    QString FProgressText;          // done of total, once the plan is known
};

}  // namespace iot::app
