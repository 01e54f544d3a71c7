#pragma once

#include "app/Controls.h"
#include "app/HealthView.h"
#include "app/ProductIndexPanel.h"
#include "data/BatchRunner.h"
#include "links/InstalledLinks.h"
#include "links/ScriptCatalogue.h"
#include "links/SetupCommand.h"
#include "links/Status.h"

#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTreeWidget>

#include <optional>
#include <string>
#include <vector>

namespace iot::app {

// What the main window hands to the window of the installed links.
struct TLinksWindowInput {
    QStringList databases;            // the device databases of the main window's list
    QStringList targetNames;          // the products, by target index
    TLinkChoice choice;               // the main window's current choice, for the saved script
    std::vector<std::string> header;  // how that choice reads, a line each
};

// The link triggers installed in every device database of the list, each removable, or switched
// off and on, after a confirmation, the indexes of the product tables they read, and the set-up's script of the
// current choice saved for review. It runs its
// batches on the main window's connection; the main window takes no input while it is open.
class TFrmLinks : public QDialog {
    Q_OBJECT

public:
    TFrmLinks(TLinksWindowInput input, const TScriptTemplates& templates, TBatchRunner& runner,
              QWidget* parent);

    QTreeWidget* tvLinks;
    TProductIndexPanel* GroupBoxIndexes;
    TShape* Shape_Status;
    QLabel* lbStatus;
    QPushButton* BitBtnRemove;
    // Switches the selected link off, or on where it is off; it reads as what it would do.
    QPushButton* BitBtnSwitch;
    QPushButton* BitBtnSave;
    QPushButton* BitBtnClose;
    QPushButton* BitBtnHealth;
    QPushButton* BitBtnUpgrade;
    // The health view, while it is open.
    TFrmHealth* FrmHealth() const { return FFrmHealth; }

signals:
    // The index of a product table was made or dropped here: what the main window said of it
    // may no longer hold.
    void IndexChanged(const iot::TStatus& outcome);

public slots:
    void Refresh();
    void BitBtnRemoveClick();
    void BitBtnSwitchClick();
    void BitBtnSaveClick();
    void BitBtnHealthClick();
    void BitBtnUpgradeClick();

    // While the index changes, a close cancels the change and waits for its end.
    void done(int result) override;

private:
    void IndexBusy(bool busy);
    void CreateControls();
    void AddDatabase(const TDatabaseLinks& listed);
    void SizeColumns();
    QTreeWidgetItem* AddLine(QTreeWidgetItem* parent, const char* text);
    const TInstalledLink* SelectedLink() const;
    void ShowStatus(const TStatus& status);
    void SelectionChanged();
    // After a confirmation naming the selected link, makes the change and lists the links anew.
    void ChangeSelected(TLinkChange change, const char* question);
    bool SaveScript(const QString& path, const std::string& text);

    TLinksWindowInput FInput;
    const TScriptTemplates& FTemplates;
    TBatchRunner& FRunner;
    std::vector<TInstalledLink> FLinks;  // the items hold their index here
    QPointer<TFrmHealth> FFrmHealth;
    std::optional<int> FCloseWhenIdle;  // the close asked for while the index changed
};

}  // namespace iot::app
