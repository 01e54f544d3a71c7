#pragma once

#include "app/Controls.h"
#include "app/DaysChart.h"
#include "data/Connection.h"
#include "links/Health.h"
#include "links/InstalledLinks.h"
#include "links/ScriptCatalogue.h"
#include "links/Status.h"
#include "links/TryCard.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTreeWidget>

#include <vector>

namespace iot::app {

// The health of every installed link, with its unmatched cards under it, and the test punch of
// a card through the link chosen. Reads only, but for the test punch, which is always rolled
// back. Runs on the links window's connection.
class TFrmHealth : public QDialog {
    Q_OBJECT

public:
    // `listedBefore`: the links the links window showed; one of them not there now is gone.
    TFrmHealth(QStringList databases, std::vector<TInstalledLink> listedBefore,
               const TScriptTemplates& templates, TConnection& connection, QWidget* parent);

    QTreeWidget* tvHealth;
    TDaysChart* ChartDays;  // the days of the link chosen in tvHealth, the first one at first
    QLineEdit* EdtCard;
    QPushButton* BitBtnTryCard;
    QPushButton* BitBtnRefresh;
    QPushButton* BitBtnClose;
    TShape* Shape_Status;
    QLabel* lbStatus;

public slots:
    void Refresh();
    void BitBtnTryCardClick();

private:
    void CreateControls();
    void AddLink(const TLinkHealth& health);
    void AddUnreadable(const TUnreadableDatabase& database);
    const TLinkHealth* HealthOf(const QTreeWidgetItem* item) const;
    const TInstalledLink* SelectedLink() const;
    void ShowDays(const TLinkHealth& health);
    void ShowStatus(const TStatus& status);

    std::vector<std::string> FDatabases;
    std::vector<TInstalledLink> FListedBefore;
    std::vector<TLinkHealth> FHealth;  // the links' items hold their index here
    const TScriptTemplates& FTemplates;
    TConnection& FConnection;
};

}  // namespace iot::app
