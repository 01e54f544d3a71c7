/*
 * Builds a message dialog from a set of button bits, runs it and returns the answer. The set does
 * three jobs: it filters kStandardOrder into the buttons shown, it is looked up whole in
 * kRelabellings for their captions, and DismissResult derives from it the answer for leaving the
 * dialog. Buttons and dismissal both end in done(), whose value exec() hands back.
 */
#include "app/RtlMessageDlg.h"

#include "app/Captions.h"
#include "app/Fonts.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <vector>

namespace iot::app {

namespace {

struct TButtonKind {
    TMsgDlgBtn bit;
    int result;
    QDialogButtonBox::StandardButton platform;  // NoButton: the toolkit has none of its own
};

// The order of the rows is the order of the buttons, and the captions in kRelabellings are matched
// to it by position. Moving a row can therefore put a caption on the wrong button.
constexpr TButtonKind kStandardOrder[] = {
    {mbYes, mrYes, QDialogButtonBox::Yes},
    {mbNo, mrNo, QDialogButtonBox::No},
    {mbOK, mrOk, QDialogButtonBox::Ok},
    {mbCancel, mrCancel, QDialogButtonBox::Cancel},
    {mbAbort, mrAbort, QDialogButtonBox::Abort},
    {mbRetry, mrRetry, QDialogButtonBox::Retry},
    {mbIgnore, mrIgnore, QDialogButtonBox::Ignore},
    {mbAll, mrAll, QDialogButtonBox::NoButton},
    {mbNoToAll, mrNoToAll, QDialogButtonBox::NoToAll},
    {mbYesToAll, mrYesToAll, QDialogButtonBox::YesToAll},
    {mbHelp, mrNone, QDialogButtonBox::Help},
};

// Persian captions by the whole set, for its buttons in standard order.
struct TRelabelling {
    TMsgDlgButtons set;
    // Unused places are null. They are not read, because a set shows as many buttons as it has
    // bits; a set of four or more would need a larger array.
    std::array<const char*, 3> captions;
};

// Only the caption changes, not the result: mbOK | mbCancel (4 + 8 = 12) shows the captions of yes
// and no but still answers mrOk or mrCancel. A set without a row, such as mbYes | mbNo (3), gets
// the toolkit's captions.
const TRelabelling kRelabellings[] = {
    {mbYes, {texts::kButtonYes}},
    {mbNo, {texts::kButtonNo}},
    {mbOK, {texts::kButtonConfirm}},
    {mbCancel, {texts::kButtonCancel}},
    {mbAbort, {texts::kButtonCancel}},
    {mbRetry, {texts::kButtonRetry}},
    {mbIgnore, {texts::kButtonIgnore}},
    {mbYes | mbNo | mbCancel, {texts::kButtonYes, texts::kButtonNo, texts::kButtonCancel}},
    {mbOK | mbCancel, {texts::kButtonYes, texts::kButtonNo}},
    {mbAbort | mbIgnore, {texts::kButtonCancel, texts::kButtonIgnore}},
    {mbAbort | mbRetry | mbIgnore,
     {texts::kButtonCancel, texts::kButtonRetry, texts::kButtonIgnore}},
};

// The toolkit's caption of a standard button; "All" is the one it does not have.
QString PlatformCaption(QDialogButtonBox::StandardButton button) {
    if (button == QDialogButtonBox::NoButton) return QStringLiteral("&All");
    // A throwaway box, made only to have the toolkit caption the button; the text is returned as a
    // copy and outlives it.
    QDialogButtonBox probe;
    return probe.addButton(button)->text();
}

// Either all captions come from the matching row or all from the toolkit; the two are not mixed
// within one dialog.
std::vector<QString> Captions(TMsgDlgButtons buttons, const std::vector<TButtonKind>& shown) {
    const auto* relabelling = std::find_if(std::begin(kRelabellings), std::end(kRelabellings),
                                           [buttons](const auto& r) { return r.set == buttons; });
    std::vector<QString> captions;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        captions.push_back(relabelling != std::end(kRelabellings)
                               ? QString::fromUtf8(relabelling->captions[i])
                               : PlatformCaption(shown[i].platform));
    }
    return captions;
}

QStyle::StandardPixmap IconOf(TMsgDlgType kind) {
    switch (kind) {
        case TMsgDlgType::mtWarning:
            return QStyle::SP_MessageBoxWarning;
        case TMsgDlgType::mtError:
            return QStyle::SP_MessageBoxCritical;
        case TMsgDlgType::mtInformation:
            return QStyle::SP_MessageBoxInformation;
        case TMsgDlgType::mtConfirmation:
            return QStyle::SP_MessageBoxQuestion;
    }
    // Reached only by a value outside the enumeration.
    return QStyle::SP_MessageBoxInformation;
}

// The answer that Escape and the title bar's close button give: the most cautious one offered.
int DismissResult(TMsgDlgButtons buttons) {
    if (buttons & mbCancel) return mrCancel;
    if (buttons & mbNo) return mrNo;
    if (buttons & mbOK) return mrOk;
    // For example mbAbort | mbRetry | mbIgnore (112) has none of the three bits, so leaving that
    // dialog returns mrNone.
    return mrNone;
}

class TMessageDialog : public QDialog {
public:
    TMessageDialog(const QString& caption, const QString& message, TMsgDlgButtons buttons,
                   TMsgDlgType kind, TMsgDlgBtn defaultButton, QWidget* parent)
        : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint),
          FDismissResult(DismissResult(buttons)) {
        // Mirrors both rows: what is added first, the icon or the first button, stands on the
        // right.
        setLayoutDirection(Qt::RightToLeft);
        // Has to precede MessageRow, which measures the message with the dialog's font.
        setFont(FormFont());
        setWindowTitle(caption);
        auto* layout = new QVBoxLayout(this);
        layout->addLayout(MessageRow(message, kind));
        layout->addLayout(ButtonRow(buttons, defaultButton));
        // Taken once both rows are in, so the size fits them; the user can't change it.
        setFixedSize(sizeHint());
    }

    // QDialog comes here for Escape and for the title bar's close button alike, so this one
    // override covers both.
    void reject() override { done(FDismissResult); }

private:
    QHBoxLayout* MessageRow(const QString& message, TMsgDlgType kind) {
        auto* row = new QHBoxLayout;
        auto* icon = new QLabel(this);
        const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
        icon->setPixmap(style()->standardIcon(IconOf(kind), nullptr, this).pixmap(size, size));
        icon->setAlignment(Qt::AlignTop);
        row->addWidget(icon);
        auto* text = new QLabel(this);
        // The message may contain names from the database; as plain text, characters such as < are
        // shown and not read as markup.
        text->setTextFormat(Qt::PlainText);
        text->setText(message);
        text->setWordWrap(true);
        // A message 200 pixels wide gets a label of 208 and stays on one line; one of 1000 is held
        // to 360 and wraps.
        text->setFixedWidth(std::min(fontMetrics().horizontalAdvance(message) + 8, 360));
        row->addWidget(text, 1);
        row->setSpacing(12);
        return row;
    }

    QHBoxLayout* ButtonRow(TMsgDlgButtons buttons, TMsgDlgBtn defaultButton) {
        std::vector<TButtonKind> shown;
        std::copy_if(std::begin(kStandardOrder), std::end(kStandardOrder),
                     std::back_inserter(shown),
                     [buttons](const auto& b) { return buttons & b.bit; });
        const std::vector<QString> captions = Captions(buttons, shown);
        auto* row = new QHBoxLayout;
        row->addStretch();
        for (std::size_t i = 0; i < shown.size(); ++i) {
            auto* button = new QPushButton(captions[i], this);
            button->setMinimumWidth(75);
            const int result = shown[i].result;
            // Help has nothing to show: the program has no help file.
            if (result != mrNone)
                connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
            // Zero stands for no chosen default and selects the first button shown. A default that
            // is not in the set matches none of them.
            if (defaultButton ? shown[i].bit == defaultButton : i == 0) {
                button->setDefault(true);
                button->setFocus();
            }
            row->addWidget(button);
        }
        row->addStretch();
        return row;
    }

    int FDismissResult;
};

}  // namespace

// Blocks its caller but runs an event loop, so timers and the worker's results still arrive while
// the question is open. A caller must check again any state that these can change.
int RtlMessageDlg(const QString& caption, const QString& message, TMsgDlgButtons buttons,
                  TMsgDlgType kind, TMsgDlgBtn defaultButton) {
    TMessageDialog dialog(caption, message, buttons, kind, defaultButton,
                          QApplication::activeWindow());
    return dialog.exec();
}

}  // namespace iot::app
