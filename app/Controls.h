#pragma once

#include <QButtonGroup>
#include <QColor>
#include <QGroupBox>
#include <QLabel>
#include <QStringList>
#include <QWidget>

namespace iot::app {

// A label that sizes itself to its text and keeps its right edge where it was drawn, so that in
// a right-to-left window a longer text grows leftwards.
class TLabel : public QLabel {
public:
    TLabel(const QString& designText, int left, int top, QWidget* parent);

    void SetCaption(const QString& text);

private:
    int FRight;
};

// Radio buttons in columns, filled column by column; the index is that of the checked item.
class TRadioGroup : public QGroupBox {
public:
    TRadioGroup(const QStringList& items, int columns, QWidget* parent);

    int ItemIndex() const;
    // An index outside the items leaves the selection as it is.
    void SetItemIndex(int index);
    int Count() const;
    QAbstractButton* Item(int index) const;

private:
    QButtonGroup* FButtons;
};

// A rectangle painted in its brush colour with a thin black border.
class TShape : public QWidget {
public:
    explicit TShape(QColor brush, QWidget* parent);

    QColor BrushColor() const { return FBrush; }
    void SetBrushColor(QColor brush);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor FBrush;
};

void SetTextColor(QWidget* widget, QColor color);
QColor TextColor(const QWidget* widget);

}  // namespace iot::app
