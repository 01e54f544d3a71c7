/*
 * Reads the health of the links in the given databases and lays it out as a tree, with a chart of
 * one link's days below and a test punch under that. Refresh fills FHealth and the tree together:
 * each link's item holds an index into FHealth, and everything that starts from an item goes back
 * through that index. A change of the current item redraws the chart, while the test punch goes by
 * the selected item. Slots that reach the core run through Guarded, so what they throw lands in
 * the status area.
 */
#include "app/HealthView.h"

#include "app/Captions.h"
#include "app/Fonts.h"
#include "app/Guarded.h"
#include "app/RtlMessageDlg.h"
#include "links/HealthScripts.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

namespace iot::app {

namespace {

constexpr int kClientWidth = 720;
constexpr int kClientHeight = 640;
constexpr int kChartHeight = 200;
// Column 0 of a link's item holds its index in FHealth under this role; an item without it stands
// for no link.
constexpr int kLinkRole = Qt::UserRole;
// Handed to ReadHealth and to TryCard alike, so a change here alters both the refresh and the test
// punch.
constexpr int kReadSeconds = 15;

QString FromStd(const std::string& utf8) { return QString::fromStdString(utf8); }

const char* StateText(TLinkState state) {
    switch (state) {
        case TLinkState::kEnabled:
            return texts::kLinkEnabled;
        case TLinkState::kDisabled:
            return texts::kLinkDisabled;
        case TLinkState::kGone:
            return texts::kLinkGone;
    }
    // Reached only by a value outside the enumerators. The switch has no default, so a compiler
    // that checks switches can point at an enumerator left out.
    return texts::kLinkGone;
}

const char* ReasonText(TUnmatchedReason reason) {
    switch (reason) {
        case TUnmatchedReason::kNoPerson:
            return texts::kReasonNoPerson;
        case TUnmatchedReason::kDisabled:
            return texts::kReasonDisabled;
        case TUnmatchedReason::kLeft:
            return texts::kReasonLeft;
    }
    return texts::kReasonNoPerson;
}

// A cell of a read: its answer, or why there is none, the server's words in its tip.
template <class T, class Show>
void SetRead(QTreeWidgetItem* item, int column, const THealthRead<T>& read, Show show) {
    // The callers' show functions run only on an answer, so they need no check of their own for a
    // failed read.
    if (read.answer) {
        item->setText(column, show(*read.answer));
        return;
    }
    item->setText(column,
                  FromUtf8(read.failure.timedOut ? texts::kReadTimedOut : texts::kReadFailed));
    item->setToolTip(column, FromStd(read.failure.message));
    item->setForeground(column, kRed);
}

// Each row written gives a line, and a closing line says they were taken back: two rows make three
// lines. The ends with a fixed text return at once; only kFailed leaves the switch, and there a
// timeout has its own text in place of the server's message.
QString TriedText(const TTryOutcome& outcome) {
    switch (outcome.end) {
        case TTryEnd::kWritten: {
            QStringList lines;
            for (const TTriedRow& row : outcome.rows) {
                // A row without a direction shows none; 2 reads as an exit and any other value as
                // an entry.
                const char* direction = !row.direction        ? ""
                                        : *row.direction == 2 ? texts::kTryExit
                                                              : texts::kTryEntry;
                // One arg call fills all four places in a single pass, so a person's name that
                // happens to hold %1 is left as it is.
                lines << FromUtf8(texts::kTryWritten)
                             .arg(FromUtf8(direction), LeftToRight(FromStd(row.date)),
                                  LeftToRight(FromStd(row.time)), FromStd(row.person));
            }
            return lines.join('\n') + '\n' + FromUtf8(texts::kTryTakenBack);
        }
        case TTryEnd::kNoActivePerson:
            return FromUtf8(texts::kTryNoActivePerson);
        case TTryEnd::kWithinGap:
            return FromUtf8(texts::kTryWithinGap);
        case TTryEnd::kNothingWritten:
            return FromUtf8(texts::kTryNothingWritten);
        case TTryEnd::kNoLink:
            return FromUtf8(texts::kTryNoLink);
        case TTryEnd::kInvalidCard:
            return FromUtf8(texts::kTryInvalidCard);
        case TTryEnd::kConnectionLost:
            return FromUtf8(texts::kTryConnectionLost);
        case TTryEnd::kFailed:
            break;
    }
    if (outcome.timedOut) return FromUtf8(texts::kTryTimedOut);
    return FromUtf8(texts::kTryFailed) + '\n' + FromStd(outcome.message);
}

}  // namespace

// The templates and the connection are kept by reference and must outlive the dialog. The
// databases and the links listed before are its own copies, the latter growing with each refresh.
TFrmHealth::TFrmHealth(QStringList databases, std::vector<TInstalledLink> listedBefore,
                       const TScriptTemplates& templates, TConnection& connection, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      FListedBefore(std::move(listedBefore)),
      FTemplates(templates),
      FConnection(connection) {
    for (const QString& database : databases) FDatabases.push_back(database.toStdString());
    setObjectName(QStringLiteral("FrmHealth"));
    setWindowTitle(WithServer(texts::kFrmHealthCaption, FConnection));
    setLayoutDirection(Qt::RightToLeft);
    setFont(FormFont());
    setFixedSize(kClientWidth, kClientHeight);
    CreateControls();
    // Comes after CreateControls, since both the refresh and the showing of its failure use the
    // controls. Guarded here too, so that a first read that throws still leaves an open dialog
    // with the reason in it.
    Guarded(this, &TFrmHealth::Refresh, &TFrmHealth::ShowStatus)();
}

void TFrmHealth::CreateControls() {
    auto* layout = new QVBoxLayout(this);
    tvHealth = Named(new QTreeWidget(this), "tvHealth");
    tvHealth->setHeaderLabels(
        {FromUtf8(texts::kHealthColumnLink), FromUtf8(texts::kHealthColumnState),
         FromUtf8(texts::kHealthColumnLastPunch), FromUtf8(texts::kHealthColumnToday),
         FromUtf8(texts::kHealthColumnWritten), FromUtf8(texts::kHealthColumnUnmatched)});
    // The state and the figures are as wide as they need to be, the link's name takes the room
    // they leave, elided in its middle and whole in its tip: no column is pushed out of view.
    QHeaderView* header = tvHealth->header();
    // Otherwise the last column would stretch as well and take room meant for the link's name.
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Has to follow the call above, which sets the mode of all columns and would undo this one.
    // The header labels come earlier still, because a column must exist before its mode can be
    // set.
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    tvHealth->setTextElideMode(Qt::ElideMiddle);
    layout->addWidget(tvHealth, 1);
    ChartDays = Named(new TDaysChart(this), "ChartDays");
    ChartDays->setFixedHeight(kChartHeight);
    layout->addWidget(ChartDays);

    auto* tryRow = new QHBoxLayout;
    tryRow->addWidget(new QLabel(FromUtf8(texts::kLabelCard), this));
    EdtCard = Named(new QLineEdit(this), "EdtCard");
    EdtCard->setMaxLength(static_cast<int>(kMaxCardLength));
    EdtCard->setFixedWidth(160);
    tryRow->addWidget(EdtCard);
    BitBtnTryCard = Named(CommandButton(texts::kButtonTryCard, QStyle::SP_MediaPlay, {}, this),
                          "BitBtnTryCard");
    tryRow->addWidget(BitBtnTryCard);
    tryRow->addStretch();
    layout->addLayout(tryRow);

    const TStatusArea status = StatusArea(56, this);
    Shape_Status = status.shape;
    lbStatus = status.label;
    layout->addWidget(Shape_Status);

    auto* buttons = new QHBoxLayout;
    BitBtnRefresh = Named(CommandButton(texts::kButtonRefresh, QStyle::SP_BrowserReload, {}, this),
                          "BitBtnRefresh");
    BitBtnClose = Named(CommandButton(texts::kButtonClose, QStyle::SP_DialogCloseButton, {}, this),
                        "BitBtnClose");
    for (QPushButton* button : {BitBtnTryCard, BitBtnRefresh, BitBtnClose}) {
        button->setMinimumSize(120, 36);
        // Push buttons in a dialog are auto-default unless told otherwise, and Enter in the card
        // field would then press one of them.
        button->setAutoDefault(false);
    }
    buttons->addWidget(BitBtnRefresh);
    buttons->addStretch();
    buttons->addWidget(BitBtnClose);
    layout->addLayout(buttons);
    connect(BitBtnTryCard, &QPushButton::clicked, this,
            Guarded(this, &TFrmHealth::BitBtnTryCardClick, &TFrmHealth::ShowStatus));
    connect(BitBtnRefresh, &QPushButton::clicked, this,
            Guarded(this, &TFrmHealth::Refresh, &TFrmHealth::ShowStatus));
    // Not guarded, as closing calls nothing in the core.
    connect(BitBtnClose, &QPushButton::clicked, this, &QDialog::accept);
    // The item is null when the tree is emptied, and some lines stand for no link; in both cases
    // the chart is left alone.
    connect(tvHealth, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (const TLinkHealth* health = HealthOf(item)) ShowDays(*health);
    });
}

// Reads first and empties the view afterwards, so a read that throws leaves the earlier lines and
// chart in place. The links are added before one is made current, because that draws its days out
// of FHealth.
void TFrmHealth::Refresh() {
    THealthOptions options;
    options.readSeconds = kReadSeconds;
    options.listedBefore = FListedBefore;
    const THealthReport report = [&] {
        // Lives only as long as the read, not through the filling of the tree.
        const TWaitCursor waiting;
        return ReadHealth(FDatabases, FTemplates, FConnection, options);
    }();
    // A copy, because SelectedLink points into FHealth, which is emptied below.
    const std::optional<TInstalledLink> chosen =
        SelectedLink() ? std::optional(*SelectedLink()) : std::nullopt;
    tvHealth->clear();
    FHealth.clear();
    ChartDays->SetMessage({}, {});
    for (const TLinkHealth& health : report.links) AddLink(health);
    // The link chosen before stays chosen; the picture shows it, or else the first link.
    for (int index = 0; index < tvHealth->topLevelItemCount(); ++index) {
        const TLinkHealth* health = HealthOf(tvHealth->topLevelItem(index));
        if (health && chosen && SameLink(health->link, *chosen))
            tvHealth->setCurrentItem(tvHealth->topLevelItem(index));
    }
    // With one link there is nothing to choose: the test punch takes it.
    if (!tvHealth->currentItem() && FHealth.size() == 1)
        tvHealth->setCurrentItem(tvHealth->topLevelItem(0));
    // With several links and none chosen the first one's days are drawn but no line is selected,
    // so the test punch still asks for a choice.
    if (!tvHealth->currentItem() && !FHealth.empty()) ShowDays(FHealth.front());
    // What is listed now is what a later refresh finds gone, unless it is gone already.
    for (const TLinkHealth& health : report.links) {
        // Compared by SameLink so that repeated refreshes add no link twice: with A listed and A
        // and B reported, only B is added, and the next read is given both.
        const bool known = std::any_of(FListedBefore.begin(), FListedBefore.end(),
                                       [&](const auto& l) { return SameLink(l, health.link); });
        if (!known) FListedBefore.push_back(health.link);
    }
    for (const TUnreadableDatabase& database : report.unreadable) {
        // An absent database gets no line at all.
        if (!database.absent) AddUnreadable(database);
    }
    if (NoLinkInstalled(report)) {
        auto* none = new QTreeWidgetItem(tvHealth, {FromUtf8(texts::kNoLinksInstalled)});
        none->setFirstColumnSpanned(true);
        // Enabled but not selectable, so this line can't be taken for a link by the test punch.
        none->setFlags(Qt::ItemIsEnabled);
    }
}

// Its links are not known: the database's line says so, as a read that failed, with the
// server's words in its tip.
void TFrmHealth::AddUnreadable(const TUnreadableDatabase& database) {
    auto* item = new QTreeWidgetItem(
        tvHealth, {FromStd(database.database),
                   FromUtf8(database.timedOut ? texts::kReadTimedOut : texts::kReadFailed)});
    // Can't be selected, and holds no index, so the chart doesn't change for it either.
    item->setFlags(Qt::ItemIsEnabled);
    item->setForeground(1, kRed);
    for (const int column : {0, 1}) item->setToolTip(column, FromStd(database.message));
}

void TFrmHealth::AddLink(const TLinkHealth& health) {
    const QString name = FromStd(FullName(health.link));
    auto* item = new QTreeWidgetItem(tvHealth, {name, FromUtf8(StateText(health.state))});
    item->setToolTip(0, name);
    // The index is taken before the push: the first link gets 0, and FHealth then has one entry.
    // Swapping the two lines would make every item point one too far.
    item->setData(0, kLinkRole, static_cast<int>(FHealth.size()));
    FHealth.push_back(health);
    if (health.state != TLinkState::kEnabled) item->setForeground(1, kRed);
    // A link that is gone has no figures, so its other columns stay empty.
    if (health.state == TLinkState::kGone) return;
    if (!health.known) {
        // Said once, in the last punch's column; the three figures after it stay empty.
        item->setText(2, FromUtf8(texts::kLinkNotRead));
        return;
    }
    // The last punch and today's count come from the same read, so when it fails both cells say
    // so.
    SetRead(item, 2, health.device, [](const TDevicePunches& device) {
        // An empty last punch is an answer, not a failure: the read succeeded and found none.
        return device.lastPunch.empty() ? FromUtf8(texts::kNoPunchInDays)
                                        : LeftToRight(FromStd(device.lastPunch));
    });
    SetRead(item, 3, health.device,
            [](const TDevicePunches& device) { return QString::number(device.today); });
    SetRead(item, 4, health.written,
            [](const TWrittenRows& written) { return QString::number(written.today); });
    SetRead(item, 5, health.unmatched,
            [](const TUnmatchedCards& unmatched) { return QString::number(unmatched.total); });
    // The failure already stands in the unmatched column, and there are no cards to list.
    if (!health.unmatched.answer) return;
    // A card's line reads across the columns under its link, so that it widens none of them.
    for (const TUnmatchedCard& card : health.unmatched.answer->cards) {
        auto* line = new QTreeWidgetItem(item, {LeftToRight(FromStd(card.card)) + "  " +
                                                FromUtf8(texts::kUnmatchedPunches)
                                                    .arg(card.punches)
                                                    .arg(LeftToRight(FromStd(card.lastPunch))) +
                                                "  " + FromUtf8(ReasonText(card.reason))});
        line->setFlags(Qt::ItemIsEnabled);
        line->setFirstColumnSpanned(true);
    }
}

// The link of a link's item or of an unmatched card's under it.
const TLinkHealth* TFrmHealth::HealthOf(const QTreeWidgetItem* item) const {
    if (item && item->parent()) item = item->parent();
    // Lines without an index, such as a database that could not be read, give an invalid value and
    // so null.
    const QVariant index = item ? item->data(0, kLinkRole) : QVariant();
    return index.isValid() ? &FHealth.at(index.toInt()) : nullptr;
}

// Null unless exactly one line is selected and it is a link's own, not a card's under it. The
// pointer leads into FHealth and holds only until the next refresh.
const TInstalledLink* TFrmHealth::SelectedLink() const {
    const QList<QTreeWidgetItem*> selected = tvHealth->selectedItems();
    if (selected.size() != 1 || selected.front()->parent()) return nullptr;
    const TLinkHealth* health = HealthOf(selected.front());
    return health ? &health->link : nullptr;
}

// The order of the cases matters: a link that is gone or was not read is reported as such before
// its days are looked at, and only an answer is drawn.
void TFrmHealth::ShowDays(const TLinkHealth& health) {
    const THealthRead<std::vector<THealthDay>>& days = health.days;
    // The number goes in first and the name last, so nothing in a link's name can be taken for a
    // place still to fill.
    const QString title = FromUtf8(texts::kDaysChartTitle)
                              .arg(kHealthDaySpan)
                              .arg(LeftToRight(FromStd(FullName(health.link))));
    if (health.state == TLinkState::kGone) {
        ChartDays->SetMessage(title, FromUtf8(texts::kLinkGone));
    } else if (!health.known) {
        ChartDays->SetMessage(title, FromUtf8(texts::kLinkNotRead));
    } else if (!days.answer) {
        ChartDays->SetMessage(
            title, FromUtf8(days.failure.timedOut ? texts::kReadTimedOut : texts::kReadFailed),
            FromStd(days.failure.message));
    } else {
        ChartDays->SetDays(title, *days.answer);
    }
}

void TFrmHealth::BitBtnTryCardClick() {
    const TInstalledLink* selected = SelectedLink();
    if (!selected) {
        ShowStatus({false, texts::kSelectLinkFirst});
        return;
    }
    // Copied, since a refresh would empty the list the pointer leads into; the copy serves both
    // the question and the test.
    const TInstalledLink link = *selected;
    const QString card = EdtCard->text().trimmed();
    if (RtlMessageDlg(QString(),
                      FromUtf8(texts::kConfirmTryCard)
                          .arg(LeftToRight(card), LeftToRight(FromStd(DeviceTableName(link)))),
                      mbOK | mbCancel, TMsgDlgType::mtWarning) == mrCancel) {
        return;
    }
    // Made only once the question is answered, so the waiting cursor does not cover the dialog.
    const TWaitCursor waiting;
    const TTryOutcome outcome =
        TryCard(link, card.toStdString(), FTemplates, FConnection, kReadSeconds);
    // Only a punch that wrote rows counts as success; one within the gap or of no active person is
    // pink like a failure.
    Shape_Status->SetBrushColor(outcome.end == TTryEnd::kWritten ? kCream : kPink);
    lbStatus->setText(TriedText(outcome));
}

// Takes the dialog's own messages and also what a guarded slot threw, which arrives with success
// false and so turns the area pink.
void TFrmHealth::ShowStatus(const TStatus& status) {
    Shape_Status->SetBrushColor(status.success ? kCream : kPink);
    lbStatus->setText(ShownAsLines(status.text));
}

}  // namespace iot::app
