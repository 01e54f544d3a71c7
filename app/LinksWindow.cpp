/*
 * Shows the link triggers installed in the device databases as a tree, and lets the user remove,
 * switch, upgrade, check or save them as a script. Refresh is the centre: it lists the links anew,
 * fills the tree and FLinks together, and sets the buttons and the index panel from the same
 * listing. Each link's row holds its index in FLinks, through which SelectedLink leads the
 * commands from a row back to its link. Commands that change links ask first, show their outcome
 * in the status area and then call Refresh, so the tree is read again from the databases. Closing
 * goes through done, which holds the window open while the index panel is busy.
 */
#include "app/LinksWindow.h"

#include "app/Captions.h"
#include "app/Fonts.h"
#include "app/Guarded.h"
#include "app/RtlMessageDlg.h"
#include "data/ShamsiDate.h"
#include "links/LinkUpgrade.h"
#include "links/ReviewScript.h"

#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace iot::app {

namespace {

constexpr int kClientWidth = 880;  // room for every column beside a scroll bar, in every style
constexpr int kClientHeight = 540;
// Set on the rows of links alone; a row without it yields an invalid QVariant, which SelectedLink
// turns into null.
constexpr int kLinkRole = Qt::UserRole;
constexpr int kColumnRoom = 18;  // pixels between the widest text of a column and the next one

QString FromStd(const std::string& utf8) { return QString::fromStdString(utf8); }

// The switch has no default, so a compiler that warns of unhandled enumerators points here when
// one is added. kUnknown falls through to the caption at the end.
const char* TextCaption(TLinkText text) {
    switch (text) {
        case TLinkText::kCurrent:
            return texts::kLinkTextCurrent;
        case TLinkText::kOlder:
            return texts::kLinkTextOlder;
        case TLinkText::kUnknown:
            break;
    }
    return texts::kLinkTextUnknown;
}

// Empty for a link without an interval; BitBtnUpgradeClick relies on that to leave out the
// separator too.
QString IntervalCaption(const TLinkIdentity& identity) {
    return identity.interval ? FromUtf8(texts::kIntervalSeconds).arg(*identity.interval)
                             : QString();
}

}  // namespace

// Templates and runner are kept as references, so both must outlive the window.
TFrmLinks::TFrmLinks(TLinksWindowInput input, const TScriptTemplates& templates,
                     TBatchRunner& runner, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      FInput(std::move(input)),
      FTemplates(templates),
      FRunner(runner) {
    setObjectName(QStringLiteral("FrmLinks"));
    setWindowTitle(WithServer(texts::kFrmLinksCaption, FRunner.Connection()));
    setLayoutDirection(Qt::RightToLeft);
    setFont(FormFont());
    setFixedSize(kClientWidth, kClientHeight);
    CreateControls();
    // The controls must exist by now: Refresh fills the tree, and a failure is reported in the
    // status area. The window still opens when the listing fails.
    Guarded(this, &TFrmLinks::Refresh, &TFrmLinks::ShowStatus)();
}

void TFrmLinks::CreateControls() {
    auto* layout = new QVBoxLayout(this);
    tvLinks = Named(new QTreeWidget(this), "tvLinks");
    // AddDatabase fills a link's row by position, so a column added or moved here must be added or
    // moved there as well.
    tvLinks->setHeaderLabels({FromUtf8(texts::kColumnLink), FromUtf8(texts::kColumnTable),
                              FromUtf8(texts::kColumnTarget), FromUtf8(texts::kColumnState),
                              FromUtf8(texts::kColumnCreated), FromUtf8(texts::kColumnLinkText),
                              FromUtf8(texts::kColumnInterval)});
    // The databases are the parents: their links stand indented under them.
    tvLinks->setRootIsDecorated(true);
    tvLinks->setUniformRowHeights(true);
    tvLinks->header()->setSectionResizeMode(QHeaderView::Interactive);
    tvLinks->header()->setStretchLastSection(true);
    // In a right-to-left window Qt mirrors AlignRight to the left; AlignAbsolute keeps the titles
    // at the right edge.
    tvLinks->header()->setDefaultAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    connect(tvLinks, &QTreeWidget::itemSelectionChanged, this, &TFrmLinks::SelectionChanged);
    layout->addWidget(tvLinks, 1);

    // The panel gets the very connection that the runner uses, so its work and the window's
    // commands share one connection.
    GroupBoxIndexes = new TProductIndexPanel(FTemplates, FRunner.Connection(), this);
    GroupBoxIndexes->setFixedHeight(150);
    connect(GroupBoxIndexes, &TProductIndexPanel::Reported, this, &TFrmLinks::ShowStatus);
    connect(GroupBoxIndexes, &TProductIndexPanel::BusyChanged, this, &TFrmLinks::IndexBusy);
    // Signal to signal: the panel's outcome is passed on unchanged to whoever listens to this
    // window, here the main window's status area.
    connect(GroupBoxIndexes, &TProductIndexPanel::Changed, this, &TFrmLinks::IndexChanged);
    layout->addWidget(GroupBoxIndexes);

    const TStatusArea status = StatusArea(48, this);
    Shape_Status = status.shape;
    lbStatus = status.label;
    layout->addWidget(Shape_Status);

    auto* buttons = new QHBoxLayout;
    BitBtnRemove = Named(CommandButton(texts::kButtonRemoveLink, QStyle::SP_TrashIcon, {}, this),
                         "BitBtnRemove");
    BitBtnSwitch =
        Named(CommandButton(texts::kButtonDisableLink, QStyle::SP_MediaPause, {}, this),
              "BitBtnSwitch");
    BitBtnSave =
        Named(CommandButton(texts::kButtonSaveScript, QStyle::SP_DialogSaveButton, {}, this),
              "BitBtnSave");
    BitBtnClose = Named(CommandButton(texts::kButtonClose, QStyle::SP_DialogCloseButton, {}, this),
                        "BitBtnClose");
    BitBtnHealth =
        Named(CommandButton(texts::kBitBtnHealth, QStyle::SP_MessageBoxInformation, {}, this),
              "BitBtnHealth");
    BitBtnUpgrade = Named(CommandButton(texts::kButtonUpgrade, QStyle::SP_BrowserReload, {}, this),
                          "BitBtnUpgrade");
    for (QPushButton* button :
         {BitBtnRemove, BitBtnSwitch, BitBtnSave, BitBtnHealth, BitBtnUpgrade, BitBtnClose}) {
        button->setMinimumSize(120, 36);
        // Push buttons in a QDialog are auto-default, and Enter would press one of them. Without
        // this, a stray Enter could start a command on a link.
        button->setAutoDefault(false);
    }
    buttons->addWidget(BitBtnRemove);
    buttons->addWidget(BitBtnSwitch);
    buttons->addWidget(BitBtnSave);
    buttons->addWidget(BitBtnHealth);
    buttons->addWidget(BitBtnUpgrade);
    buttons->addStretch();
    buttons->addWidget(BitBtnClose);
    layout->addLayout(buttons);
    connect(BitBtnRemove, &QPushButton::clicked, this,
            Guarded(this, &TFrmLinks::BitBtnRemoveClick, &TFrmLinks::ShowStatus));
    connect(BitBtnSwitch, &QPushButton::clicked, this,
            Guarded(this, &TFrmLinks::BitBtnSwitchClick, &TFrmLinks::ShowStatus));
    connect(BitBtnSave, &QPushButton::clicked, this,
            Guarded(this, &TFrmLinks::BitBtnSaveClick, &TFrmLinks::ShowStatus));
    connect(BitBtnHealth, &QPushButton::clicked, this,
            Guarded(this, &TFrmLinks::BitBtnHealthClick, &TFrmLinks::ShowStatus));
    connect(BitBtnUpgrade, &QPushButton::clicked, this,
            Guarded(this, &TFrmLinks::BitBtnUpgradeClick, &TFrmLinks::ShowStatus));
    // QDialog::accept calls the virtual done, so this button too waits for an index change to end.
    connect(BitBtnClose, &QPushButton::clicked, this, &QDialog::accept);
}

void TFrmLinks::Refresh() {
    // The rows go before the links they point to, so no row is left holding an index into an
    // emptied FLinks.
    tvLinks->clear();
    FLinks.clear();
    std::vector<std::string> databases;
    for (const QString& database : FInput.databases) databases.push_back(database.toStdString());
    const std::vector<TDatabaseLinks> listing =
        ListInstalledLinks(databases, FTemplates, FRunner.Connection());
    for (const TDatabaseLinks& listed : listing) AddDatabase(listed);
    // Expanded before SizeColumns runs, because Qt measures a column by the rows that are laid
    // out, and collapsed links would not count.
    tvLinks->expandAll();
    SizeColumns();
    // Called outright rather than left to the tree's signal: the buttons must match the fresh
    // rows, where nothing is selected, even if no selection change was reported.
    SelectionChanged();
    // One older link is enough to enable the button: of links that are current, older and unknown,
    // the second one does it.
    BitBtnUpgrade->setEnabled(std::any_of(FLinks.begin(), FLinks.end(), [](const auto& link) {
        return link.identity.text == TLinkText::kOlder;
    }));
    GroupBoxIndexes->Refresh(AttendanceTablesRead(listing, FInput.choice, FTemplates));
}

// Each column as wide as its widest text or its title, with room before the next one.
void TFrmLinks::SizeColumns() {
    // The last column is left out, as it stretches over what remains: of the seven columns, 0 to 5
    // are sized. A column that needs 100 pixels becomes 118 wide.
    for (int column = 0; column + 1 < tvLinks->columnCount(); ++column) {
        tvLinks->resizeColumnToContents(column);
        tvLinks->setColumnWidth(column, tvLinks->columnWidth(column) + kColumnRoom);
    }
}

void TFrmLinks::AddDatabase(const TDatabaseLinks& listed) {
    // A band across the whole row, in bold, with a database's glyph: unlike the links under it.
    auto* database = new QTreeWidgetItem(tvLinks, {FromStd(listed.database)});
    // Enabled but not selectable, so a database's row can never be the target of a command.
    database->setFlags(Qt::ItemIsEnabled);
    database->setFirstColumnSpanned(true);
    QFont bold = database->font(0);
    bold.setBold(true);
    database->setFont(0, bold);
    database->setBackground(0, kDatabaseBand);
    database->setIcon(0, style()->standardIcon(QStyle::SP_DriveHDIcon, nullptr, this));
    // An absent or unreadable database gets one line in place of links and returns early, so
    // neither is shown as a database without links.
    if (listed.absent) {
        AddLine(database, texts::kDatabaseAbsent);
        return;
    }
    if (listed.unreadable) {
        // The line itself is a fixed caption; the reason for the failure is in its tooltip.
        AddLine(database, texts::kDatabaseUnreadable)->setToolTip(0, FromStd(*listed.unreadable));
        return;
    }
    if (listed.links.empty()) AddLine(database, texts::kNoLinksInstalled);
    for (const TInstalledLink& link : listed.links) {
        // The target is optional and is checked against the names before use: with two names,
        // indexes 0 and 1 are shown by name, while 2 or no target reads as unknown.
        const QString target = link.target && *link.target < FInput.targetNames.size()
                                   ? FInput.targetNames[*link.target]
                                   : FromUtf8(texts::kTargetUnknown);
        auto* item = new QTreeWidgetItem(
            database, {FromStd(link.trigger), FromStd(link.schema + "." + link.table), target,
                       FromUtf8(link.enabled ? texts::kLinkEnabled : texts::kLinkDisabled),
                       LeftToRight(FromStd(WithShamsiDate(link.created))),
                       FromUtf8(TextCaption(link.identity.text)), IntervalCaption(link.identity)});
        // Taken before the push, so it is the place the link is about to get. The count runs on
        // across databases: after three links in the first, the second one's first link gets 3. An
        // index stays valid when the vector grows, where a pointer would not.
        item->setData(0, kLinkRole, static_cast<int>(FLinks.size()));
        FLinks.push_back(link);
    }
}

// A message under a database, neither selectable nor holding an index, so the commands pass it by.
QTreeWidgetItem* TFrmLinks::AddLine(QTreeWidgetItem* parent, const char* text) {
    auto* line = new QTreeWidgetItem(parent, {FromUtf8(text)});
    line->setFlags(Qt::ItemIsEnabled);
    line->setFirstColumnSpanned(true);
    return line;
}

// Null unless exactly one row with a link is selected. The pointer leads into FLinks and is good
// only until the next Refresh.
const TInstalledLink* TFrmLinks::SelectedLink() const {
    const QList<QTreeWidgetItem*> selected = tvLinks->selectedItems();
    if (selected.size() != 1) return nullptr;
    const QVariant index = selected.front()->data(0, kLinkRole);
    return index.isValid() ? &FLinks.at(index.toInt()) : nullptr;
}

void TFrmLinks::SelectionChanged() {
    const TInstalledLink* selected = SelectedLink();
    BitBtnRemove->setEnabled(selected != nullptr);
    BitBtnSwitch->setEnabled(selected != nullptr);
    // False without a selection as well, so the disabled button then reads as the one that
    // switches off.
    const bool off = selected && !selected->enabled;
    BitBtnSwitch->setText(FromUtf8(off ? texts::kButtonEnableLink : texts::kButtonDisableLink));
    BitBtnSwitch->setIcon(
        style()->standardIcon(off ? QStyle::SP_MediaPlay : QStyle::SP_MediaPause));
}

void TFrmLinks::ChangeSelected(TLinkChange change, const char* question) {
    const TInstalledLink* selected = SelectedLink();
    if (!selected) return;
    // A copy, since the pointer leads into FLinks, which Refresh empties, while the confirmation
    // runs an event loop of its own.
    const TInstalledLink link = *selected;
    if (RtlMessageDlg(QString(), FromUtf8(question).arg(LeftToRight(FromStd(FullName(link)))),
                      mbOK | mbCancel, TMsgDlgType::mtWarning) == mrCancel) {
        return;
    }
    // The status is shown before the list is read again; if that reading fails, its failure takes
    // the place of this outcome.
    ShowStatus(ChangeInstalledLink(link, change, FTemplates, FRunner));
    Refresh();
}

void TFrmLinks::BitBtnRemoveClick() {
    ChangeSelected(TLinkChange::kRemove, texts::kConfirmLinkRemoval);
}

void TFrmLinks::BitBtnSwitchClick() {
    const TInstalledLink* selected = SelectedLink();
    if (!selected) return;
    // The direction comes from the state last listed, the same one that gave the button its
    // caption, so the question matches what the user clicked.
    if (selected->enabled) {
        ChangeSelected(TLinkChange::kDisable, texts::kConfirmLinkDisable);
    } else {
        ChangeSelected(TLinkChange::kEnable, texts::kConfirmLinkEnable);
    }
}

// Every older link shown, in the database and with the interval it has, after a confirmation that
// lists them.
void TFrmLinks::BitBtnUpgradeClick() {
    // Planned once, before the question: the upgrades listed there are the very ones run after it.
    const TUpgradePlan plan = PlanUpgrade(FLinks, FTemplates);
    if (plan.upgrades.empty()) {
        ShowStatus(UpgradeStatus(plan, {}));
        return;
    }
    QStringList listed;
    for (const TLinkUpgrade& upgrade : plan.upgrades) {
        const QString interval = IntervalCaption(upgrade.link.identity);
        listed << FromStd(FullName(upgrade.link)) + (interval.isEmpty() ? "" : "، " + interval);
    }
    if (RtlMessageDlg(QString(), FromUtf8(texts::kConfirmUpgrade).arg(listed.join('\n')),
                      mbOK | mbCancel, TMsgDlgType::mtConfirmation) == mrCancel) {
        return;
    }
    ShowStatus(UpgradeStatus(plan, RunUpgrade(plan.upgrades, FTemplates, FRunner)));
    Refresh();
}

void TFrmLinks::BitBtnSaveClick() {
    // A copy, so that the date line goes into this script alone and does not pile up in FInput
    // when the user saves again.
    std::vector<std::string> header = FInput.header;
    const QString now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    header.push_back(FromUtf8(texts::kScriptDate).toStdString() + " " +
                     WithShamsiDate(now.toStdString()));
    const TReviewScript script =
        ComposeReviewScript(FInput.choice, header, FTemplates, GroupBoxIndexes->IndexInScript());
    // A refusal ends here, before the user is asked for a file name.
    if (script.refusal) {
        ShowStatus({false, *script.refusal});
        return;
    }

    QFileDialog dialog(this, FromUtf8(texts::kSaveScriptTitle));
    dialog.setLayoutDirection(Qt::RightToLeft);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(FromUtf8(texts::kSqlFiles));
    dialog.setDefaultSuffix(QStringLiteral("sql"));
    dialog.setDirectory(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    // The name is passed with its length, so it needs no terminating zero.
    dialog.selectFile(QString::fromUtf8(ScriptName(script.script).data(),
                                        static_cast<qsizetype>(ScriptName(script.script).size())) +
                      QStringLiteral(".sql"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;

    const QString path = QDir::toNativeSeparators(dialog.selectedFiles().front());
    const bool saved = SaveScript(path, script.text);
    ShowStatus({saved, FromUtf8(saved ? texts::kScriptSaved : texts::kScriptNotSaved)
                           .arg(LeftToRight(path))
                           .toStdString()});
}

void TFrmLinks::BitBtnHealthClick() {
    // One health view at a time. FFrmHealth is a QPointer and turns null once the closed view is
    // deleted, so a later click opens a new one.
    if (FFrmHealth) return;
    FFrmHealth = new TFrmHealth(FInput.databases, FLinks, FTemplates, FRunner.Connection(), this);
    FFrmHealth->setAttribute(Qt::WA_DeleteOnClose);
    // Returns at once and leaves the view open, modal to this window; that is why it lives on the
    // heap and deletes itself on closing.
    FFrmHealth->open();
}

bool TFrmLinks::SaveScript(const QString& path, const std::string& text) {
    // All or nothing: a file cut short by a full disk would install half a link when run.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    const qint64 size = static_cast<qint64>(text.size());
    // A short write skips the commit, and QSaveFile then drops its temporary file and leaves a
    // file already at that path as it was.
    return file.write(text.data(), size) == size && file.commit();
}

// While the index changes, nothing else of the window may use the connection; a close asked
// for meanwhile cancels the change and waits for its end.
void TFrmLinks::IndexBusy(bool busy) {
    tvLinks->setEnabled(!busy);
    BitBtnHealth->setEnabled(!busy);
    BitBtnRemove->setEnabled(!busy && SelectedLink() != nullptr);
    // Calls the base class directly: the change has reported its end, so the close is not put to
    // the panel's Busy again.
    if (!busy && FCloseWhenIdle) QDialog::done(*FCloseWhenIdle);
}

// Accepting, rejecting and the title bar's close button all end here, so one check covers each way
// of closing.
void TFrmLinks::done(int result) {
    if (!GroupBoxIndexes->Busy()) {
        QDialog::done(result);
        return;
    }
    // Stored before the cancel, so that IndexBusy finds it even if the end is reported during that
    // call. It also keeps the result the dialog is to finish with.
    FCloseWhenIdle = result;
    GroupBoxIndexes->CancelChange();
}

// Also the place where the guarded handlers report their failures, so an outcome and an error look
// alike but for the colour. A new status replaces the last one.
void TFrmLinks::ShowStatus(const TStatus& status) {
    Shape_Status->SetBrushColor(status.success ? kCream : kPink);
    lbStatus->setText(ShownAsLines(status.text));
}

}  // namespace iot::app
