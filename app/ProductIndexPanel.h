#pragma once

#include "app/ConnectionWorker.h"
#include "links/PersonIndex.h"
#include "links/ScriptCatalogue.h"
#include "links/Status.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>

#include <vector>

namespace iot::app {

// The product tables that the links read for every punch, each with its rows and the indexes that
// serve that read; the program's own index made or dropped after a confirmation. It reads and
// changes the product's database on the window's connection, and reports through Reported. A
// change runs off the window's thread, as long as the server takes, and can be cancelled; its
// outcome is what the table's catalog shows once it has ended.
class TProductIndexPanel : public QGroupBox {
    Q_OBJECT

public:
    TProductIndexPanel(const TScriptTemplates& templates, TConnection& connection, QWidget* parent);

    // Reads the fact of each table anew.
    void Refresh(std::vector<TAttendanceTable> tables);

    // The saved script is to make the program's index too.
    bool IndexInScript() const { return cbIndexInScript->isChecked(); }

    // A change is under way, from its confirmation to its outcome: nothing else may use the
    // connection meanwhile.
    bool Busy() const { return FBusy; }

    QTreeWidget* tvIndexes;
    QPushButton* BitBtnCreateIndex;
    QPushButton* BitBtnDropIndex;
    QCheckBox* cbIndexInScript;
    QProgressBar* ProgressIndex;     // busy while a change runs
    QPushButton* BitBtnCancelIndex;  // while the change's batch runs

signals:
    void Reported(const iot::TStatus& status);
    void BusyChanged(bool busy);
    // A change has ended: what its status says now stands for the table's index.
    void Changed(const iot::TStatus& outcome);

public slots:
    void BitBtnCreateIndexClick();
    void BitBtnDropIndexClick();
    // Asks the server to stop the change's batch; the outcome follows as for any other end. Once
    // the batch has ended, the rest of the change (the read of the catalog) is waited for.
    void CancelChange();

private:
    void CreateControls();
    void ShowFacts(std::vector<TPersonIndexFact> facts);
    void AddTable(const TPersonIndexFact& fact);
    QString IndexText(const TPersonIndexFact& fact) const;
    const TPersonIndexFact* SelectedFact() const;
    void EnableButtons();
    void Change(const QString& question, TIndexChange change);
    // `at`: the changed table's place in the list.
    void ReadOutcome(TIndexChange change, const TExecResult& batch, std::size_t at);
    void SetBusy(bool busy, const char* text = nullptr);
    void EndChange(const TStatus& status);

    const TScriptTemplates& FTemplates;
    TConnection& FConnection;
    std::vector<TAttendanceTable> FTables;
    std::vector<TPersonIndexFact> FFacts;  // the items hold their index here
    bool FBusy = false;
    bool FCancelled = false;
    TConnectionWorker FWorker;  // last: it ends before the rest of the panel goes
};

}  // namespace iot::app
