/*
 * Lists the attendance tables with their rows and person indexes, and creates or drops the
 * program's index on the selected one. Refresh reads the facts within the call; a change goes from
 * a click through Change to the worker, then through ReadOutcome to a second run of the worker
 * that reads every table again, and ends in EndChange. FTables and FFacts keep the same order, so
 * one position serves both, and the tree's items carry that position. FBusy holds from the
 * confirmed question to EndChange and keeps both change buttons off meanwhile.
 */
#include "app/ProductIndexPanel.h"

#include "app/Captions.h"
#include "app/Controls.h"
#include "app/Guarded.h"
#include "app/RtlMessageDlg.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

namespace iot::app {

namespace {

// Column 0 holds the fact's position in FFacts under this role. The line shown for an empty list
// has no such value.
constexpr int kFactRole = Qt::UserRole;

QString FromStd(const std::string& utf8) { return QString::fromStdString(utf8); }

// Gives one fact per table in the order of `tables`, on which the positions used by Change and
// ReadOutcome rest. It takes all it needs as arguments, because ReadOutcome runs it on the worker,
// where the panel's lists must not be touched.
std::vector<TPersonIndexFact> ReadFacts(const std::vector<TAttendanceTable>& tables,
                                        const TScriptTemplates& templates,
                                        TConnection& connection) {
    std::vector<TPersonIndexFact> facts;
    for (const TAttendanceTable& table : tables)
        facts.push_back(ReadPersonIndex(table, templates, connection));
    return facts;
}

}  // namespace

// Templates and connection are held by reference, so both must outlive the panel.
TProductIndexPanel::TProductIndexPanel(const TScriptTemplates& templates, TConnection& connection,
                                       QWidget* parent)
    : QGroupBox(FromUtf8(texts::kIndexPanel), parent),
      FTemplates(templates),
      FConnection(connection),
      FWorker(connection) {
    setObjectName(QStringLiteral("GroupBoxIndexes"));
    CreateControls();
}

void TProductIndexPanel::CreateControls() {
    auto* layout = new QVBoxLayout(this);
    tvIndexes = Named(new QTreeWidget(this), "tvIndexes");
    tvIndexes->setHeaderLabels({FromUtf8(texts::kColumnAttendanceTable),
                                FromUtf8(texts::kColumnRows), FromUtf8(texts::kColumnPersonIndex)});
    tvIndexes->setRootIsDecorated(false);
    tvIndexes->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    tvIndexes->header()->setStretchLastSection(true);
    connect(tvIndexes, &QTreeWidget::itemSelectionChanged, this,
            &TProductIndexPanel::EnableButtons);
    layout->addWidget(tvIndexes, 1);

    auto* buttons = new QHBoxLayout;
    BitBtnCreateIndex =
        Named(CommandButton(texts::kButtonCreateIndex, QStyle::SP_FileDialogNewFolder, {}, this),
              "BitBtnCreateIndex");
    BitBtnDropIndex = Named(CommandButton(texts::kButtonDropIndex, QStyle::SP_TrashIcon, {}, this),
                            "BitBtnDropIndex");
    BitBtnCancelIndex =
        Named(CommandButton(texts::kButtonCancelIndex, QStyle::SP_MediaStop, {}, this),
              "BitBtnCancelIndex");
    for (QPushButton* button : {BitBtnCreateIndex, BitBtnDropIndex, BitBtnCancelIndex}) {
        button->setMinimumSize(120, 30);
        // In a dialog, Enter can press an auto-default button; these buttons act on the database,
        // so they take a deliberate click.
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    ProgressIndex = Named(new QProgressBar(this), "ProgressIndex");
    ProgressIndex->setRange(0, 0);  // busy: the server tells nothing of how far it is
    ProgressIndex->setTextVisible(false);
    ProgressIndex->setFixedWidth(120);
    buttons->addWidget(ProgressIndex);
    buttons->addStretch();
    cbIndexInScript =
        Named(new QCheckBox(FromUtf8(texts::kIndexInScript), this), "cbIndexInScript");
    buttons->addWidget(cbIndexInScript);
    layout->addLayout(buttons);
    // Sets the first visibility and enabling, so it has to follow the creation of the tree, the
    // three buttons and the progress bar. Without a text it reports nothing.
    SetBusy(false);
    const auto report = &TProductIndexPanel::Reported;
    connect(BitBtnCreateIndex, &QPushButton::clicked, this,
            Guarded(this, &TProductIndexPanel::BitBtnCreateIndexClick, report));
    connect(BitBtnDropIndex, &QPushButton::clicked, this,
            Guarded(this, &TProductIndexPanel::BitBtnDropIndexClick, report));
    connect(BitBtnCancelIndex, &QPushButton::clicked, this, &TProductIndexPanel::CancelChange);
}

// The read happens within this call, on the window's connection, so it must not be made while
// Busy() is true.
void TProductIndexPanel::Refresh(std::vector<TAttendanceTable> tables) {
    FTables = std::move(tables);
    ShowFacts(ReadFacts(FTables, FTemplates, FConnection));
}

void TProductIndexPanel::ShowFacts(std::vector<TPersonIndexFact> facts) {
    // The old items go before FFacts is replaced, so no item is left whose position refers to the
    // former list.
    tvIndexes->clear();
    FFacts = std::move(facts);
    for (const TPersonIndexFact& fact : FFacts) AddTable(fact);
    if (FFacts.empty()) {
        auto* line = new QTreeWidgetItem(tvIndexes, {FromUtf8(texts::kNoAttendanceTables)});
        // Enabled but not selectable: the line can't become the selected fact, and both change
        // buttons stay off.
        line->setFlags(Qt::ItemIsEnabled);
        line->setFirstColumnSpanned(true);
    } else {
        // Every refill selects the first table, also after a change to another one.
        tvIndexes->setCurrentItem(tvIndexes->topLevelItem(0));
    }
    // Called outright, as an empty list selects nothing that would trigger it. During a change
    // FBusy is still set here, so the buttons come on only with EndChange.
    EnableButtons();
}

void TProductIndexPanel::AddTable(const TPersonIndexFact& fact) {
    // A missing or unreadable table gets an empty cell, which keeps it apart from an empty table,
    // shown as 0.
    const bool counted = fact.found && !fact.unreadable;
    auto* item = new QTreeWidgetItem(
        tvIndexes, {LeftToRight(FromStd(FullName(fact.table))),
                    counted ? QString::number(fact.rows) : QString(), IndexText(fact)});
    if (fact.unreadable) item->setToolTip(2, FromStd(*fact.unreadable));
    // The item's constructor has already put it into the tree, so the count less one is its own
    // position: the third item stores 2, for FFacts[2].
    item->setData(0, kFactRole, tvIndexes->topLevelItemCount() - 1);
}

// The order of the tests matters: a failed read is told first, then a missing table, and only a
// table that was read is asked whether an index serves it.
QString TProductIndexPanel::IndexText(const TPersonIndexFact& fact) const {
    if (fact.unreadable) return FromUtf8(texts::kAttendanceTableUnreadable);
    if (!fact.found) return FromUtf8(texts::kAttendanceTableMissing);
    if (!IsServed(fact)) return FromUtf8(texts::kNoPersonIndex);
    QStringList names;
    for (const std::string& name : fact.indexes) names << FromStd(name);
    return LeftToRight(names.join(QStringLiteral(", ")));
}

// The pointer goes into FFacts and is good only until ShowFacts replaces the list. Null means no
// single selection, or the line of the empty list.
const TPersonIndexFact* TProductIndexPanel::SelectedFact() const {
    const QList<QTreeWidgetItem*> selected = tvIndexes->selectedItems();
    if (selected.size() != 1) return nullptr;
    const QVariant index = selected.front()->data(0, kFactRole);
    return index.isValid() ? &FFacts.at(index.toInt()) : nullptr;
}

void TProductIndexPanel::EnableButtons() {
    const TPersonIndexFact* fact = SelectedFact();
    // Tests the pointer before its fields; both uses of `*fact` below depend on this being
    // evaluated first.
    const bool readable = !FBusy && fact && fact->found && !fact->unreadable;
    // Creation is offered only where no index serves the read, removal only where the program's
    // own index exists. A table served by a different index alone therefore offers neither.
    BitBtnCreateIndex->setEnabled(readable && !IsServed(*fact));
    BitBtnDropIndex->setEnabled(readable && HasOwnIndex(*fact, FTemplates));
}

void TProductIndexPanel::BitBtnCreateIndexClick() {
    const TPersonIndexFact* fact = SelectedFact();
    if (!fact) return;
    Change(FromUtf8(texts::kConfirmIndexCreation)
               .arg(LeftToRight(FromStd(PersonIndexName(FTemplates))),
                    LeftToRight(FromStd(fact->table.personColumn)),
                    LeftToRight(FromStd(FullName(fact->table))), QString::number(fact->rows)),
           TIndexChange::kCreate);
}

void TProductIndexPanel::BitBtnDropIndexClick() {
    const TPersonIndexFact* fact = SelectedFact();
    if (!fact) return;
    Change(FromUtf8(texts::kConfirmIndexRemoval)
               .arg(LeftToRight(FromStd(PersonIndexName(FTemplates))),
                    LeftToRight(FromStd(FullName(fact->table)))),
           TIndexChange::kDrop);
}

// The change's batch first, which may be cancelled; then, once it has ended, the read of what the
// catalog shows, which is not.
void TProductIndexPanel::Change(const QString& question, TIndexChange change) {
    // The position is kept instead of the pointer because it also fits FTables and the facts read
    // afterwards: the second fact gives 1, hence FTables.at(1) and later facts.at(1). The
    // selection must exist, which both click handlers check first.
    const auto at = static_cast<std::size_t>(SelectedFact() - FFacts.data());
    if (RtlMessageDlg(QString(), question, mbOK | mbCancel, TMsgDlgType::mtWarning) == mrCancel)
        return;
    // Cleared before SetBusy shows the cancel button, so that a cancel counted later belongs to
    // this change.
    FCancelled = false;
    SetBusy(true, change == TIndexChange::kCreate ? texts::kIndexCreating : texts::kIndexDropping);
    // The work gets its own copy of the table and leaves the panel's lists alone. What it returns
    // is the step that goes on with the batch's result; a failure of the work itself goes straight
    // to EndChange.
    FWorker.Start(
        [this, change, table = FTables.at(at), at] {
            const TExecResult batch = ChangePersonIndex(change, table, FTemplates, FConnection);
            return [this, change, batch, at] { ReadOutcome(change, batch, at); };
        },
        [this](const TStatus& failure) { EndChange(failure); });
}

// Follows the batch whether it succeeded, failed or was cancelled, since the outcome is judged by
// the catalog as well as by the batch's result.
void TProductIndexPanel::ReadOutcome(TIndexChange change, const TExecResult& batch,
                                     std::size_t at) {
    // From here a cancel has no batch to stop. CancelChange looks at this button's state, so
    // direct calls of the slot are turned away too.
    BitBtnCancelIndex->setEnabled(false);
    FWorker.Start(
        [this, change, batch, at, tables = FTables] {
            std::vector<TPersonIndexFact> facts = ReadFacts(tables, FTemplates, FConnection);
            return [this, change, batch, at, facts = std::move(facts)]() mutable {
                // The outcome needs facts.at(at), so it is worked out before the list is moved
                // into ShowFacts. EndChange comes last, so that listeners to Changed find the new
                // facts in place.
                const TStatus outcome =
                    IndexChangeOutcome(change, batch, FCancelled, facts.at(at), FTemplates);
                ShowFacts(std::move(facts));
                EndChange(outcome);
            };
        },
        [this](const TStatus& failure) { EndChange(failure); });
}

void TProductIndexPanel::CancelChange() {
    // A second call finds the button disabled and does nothing, so one change is cancelled at most
    // once.
    if (!FBusy || !BitBtnCancelIndex->isEnabled()) return;
    // IndexChangeOutcome receives this flag together with the batch's result.
    FCancelled = true;
    BitBtnCancelIndex->setEnabled(false);
    emit Reported({true, texts::kIndexCancelling});
    FWorker.Cancel();
}

// While busy, the cancel and the progress stand where the buttons of a change were.
void TProductIndexPanel::SetBusy(bool busy, const char* text) {
    // Set first, because EnableButtons reads it.
    FBusy = busy;
    BitBtnCreateIndex->setVisible(!busy);
    BitBtnDropIndex->setVisible(!busy);
    ProgressIndex->setVisible(busy);
    BitBtnCancelIndex->setVisible(busy);
    BitBtnCancelIndex->setEnabled(busy);
    EnableButtons();
    if (text) emit Reported({true, text});
    emit BusyChanged(busy);
}

void TProductIndexPanel::EndChange(const TStatus& status) {
    // Busy ends before the signals go out, so a listener to Reported or Changed finds Busy() false
    // and the connection free again.
    SetBusy(false);
    emit Reported(status);
    emit Changed(status);
}

}  // namespace iot::app
