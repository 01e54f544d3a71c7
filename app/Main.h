#pragma once

#include "app/Controls.h"
#include "app/LinksWindow.h"
#include "app/TransferPage.h"
#include "data/BatchRunner.h"
#include "data/MainDM.h"
#include "data/SettingsFile.h"
#include "links/ScriptCatalogue.h"
#include "links/Status.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QWidget>

#include <filesystem>
#include <memory>

namespace iot::app {

// The program's one window: the user's choices, the three commands and their outcomes. The
// commands themselves live in links/; this class only wires the controls to them.
class TFrmMain : public QWidget {
    Q_OBJECT

public:
    // `settingsDirectory` holds the settings file: the executable's directory.
    explicit TFrmMain(const std::filesystem::path& settingsDirectory, QWidget* parent = nullptr);
    ~TFrmMain() override;

    // The data module, until the window has been closed.
    TDMMain* DMMain() const { return FDM.get(); }

    QTabWidget* PageControl1;
    QGroupBox* GroupBox1;
    TLabel* Label1;
    QComboBox* cbIO;
    TLabel* Label2;
    TRadioGroup* cbTorvisk;
    TLabel* Label3;
    TRadioGroup* cbService;
    TLabel* Label5;
    QLineEdit* EdtBetweenEachCart;
    TLabel* Label6;
    QPushButton* BitBtn4;
    QFrame* Panel1;
    TShape* Shape_Suprema;
    QLabel* lbMessage;
    QPushButton* BitBtn1;
    QTabWidget* PageControl2;
    // The transfer page's, kept here under the names the window has always given them.
    QWidget* TabSheet2;
    QLabel* Label4;
    TLabel* lbSuprema_Transfer_Msg;
    QProgressBar* ProgressBar1;
    QLineEdit* EdtFirstDate;
    QPushButton* BitBtn3;
    QPushButton* BitBtn2;
    QTimer* Timer1;

public slots:
    void FormCreate();
    void FormClose();
    void EdtBetweenEachCartExit();
    void BitBtn1Click();
    void BitBtn4Click();
    void Timer1Timer();  // the transfer page's ticker

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    void CentreOnScreen();
    void CreateLinkGroup();
    void CreateStatusPanel();
    void CreateTransferPage();
    void ReadSettingsAndConnect();
    bool IntervalPasses();
    void ShowStatus(const TStatus& status);
    void FitStatusArea();
    TLinkChoice CurrentChoice() const;
    TLinksWindowInput LinksWindowInput() const;

    // Found once, so that every read and write of the run reaches the same file.
    TSettingsFile FSettings;
    TScriptTemplates FScriptTemplates;
    std::unique_ptr<TDMMain> FDM;
    std::unique_ptr<TBatchRunner> FRunner;
    TTransferPage* FTransferPage;   // its transfer ends before the data module goes
    QPointer<TFrmLinks> FFrmLinks;  // uses the connection: closed before the data module goes
    bool FCentred = false;
    bool FIntervalCheckDue = false;  // the field was left; its check has not run yet
    bool FStatusFolded = false;      // a status text that the area cannot hold, folded by the user
};

}  // namespace iot::app
