#pragma once

#include "links/PersonIndex.h"
#include "links/ScriptCatalogue.h"
#include "links/Status.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QTreeWidget>

#include <vector>

namespace iot::app {

// The product tables that the links read for every punch, each with its rows and the indexes that
// serve that read; the program's own index made or dropped after a confirmation. It reads and
// changes the product's database on the window's connection, and reports through Reported.
class TProductIndexPanel : public QGroupBox {
    Q_OBJECT

public:
    TProductIndexPanel(const TScriptTemplates& templates, TConnection& connection, QWidget* parent);

    // Reads the fact of each table anew.
    void Refresh(std::vector<TAttendanceTable> tables);

    // The saved script is to make the program's index too.
    bool IndexInScript() const { return cbIndexInScript->isChecked(); }

    QTreeWidget* tvIndexes;
    QPushButton* BitBtnCreateIndex;
    QPushButton* BitBtnDropIndex;
    QCheckBox* cbIndexInScript;

signals:
    void Reported(const iot::TStatus& status);

public slots:
    void BitBtnCreateIndexClick();
    void BitBtnDropIndexClick();

private:
    void CreateControls();
    void AddTable(const TPersonIndexFact& fact);
    QString IndexText(const TPersonIndexFact& fact) const;
    const TPersonIndexFact* SelectedFact() const;
    void EnableButtons();
    void Change(const QString& question,
                TStatus (*change)(const TAttendanceTable&, const TScriptTemplates&, TConnection&));

    const TScriptTemplates& FTemplates;
    TConnection& FConnection;
    std::vector<TAttendanceTable> FTables;
    std::vector<TPersonIndexFact> FFacts;  // the items hold their index here
};

}  // namespace iot::app
