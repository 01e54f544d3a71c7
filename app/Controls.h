#pragma once

#include "data/Connection.h"

#include <QButtonGroup>
#include <QColor>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRect>
#include <QStringList>
#include <QStyle>
#include <QWidget>

#include <string>

namespace iot::app {

// The colours of the program's windows.
inline const QColor kCream(255, 251, 240);
inline const QColor kPink(255, 236, 236);
inline const QColor kMaroon(128, 0, 0);
inline const QColor kGreen(0, 128, 0);
inline const QColor kRed(255, 0, 0);
inline const QColor kBlack(0, 0, 0);
// The band of a database's row over the links listed under it.
inline const QColor kDatabaseBand(226, 234, 244);

// A text of the program, held in UTF-8.
inline QString FromUtf8(const char* utf8) { return QString::fromUtf8(utf8); }

// A control with the name by which the tests and the code find it.
template <class TWidget>
TWidget* Named(TWidget* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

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

// A window's status area: a shape, cream until a command says otherwise, with its label over it,
// right to left and wrapped, both named as the windows' tests find them.
struct TStatusArea {
    TShape* shape;
    QLabel* label;
};
TStatusArea StatusArea(int height, QWidget* parent);

// A name, path, date or number in Persian text, kept a left-to-right run whatever stands around
// it; and a text of either direction kept in its own, so that it moves nothing around it.
QString LeftToRight(const QString& text);
QString Isolated(const QString& text);

// A label of plain text that wraps within `geometry`, right-aligned whatever the text.
QLabel* WrappingLabel(const char* text, QRect geometry, QWidget* parent);

// A push button with the hand cursor and a glyph, as every command of the program has; the
// caption in UTF-8.
QPushButton* CommandButton(const char* caption, QStyle::StandardPixmap glyph, QRect geometry,
                           QWidget* parent);

// A status text as a label shows it: one line per CR LF (and per part of a failed connection's
// line), each isolated in the direction of its own first letters, so that an English server
// message keeps its punctuation where it belongs in a right-to-left window.
QString ShownAsLines(const std::string& text);

// `caption` with the server that `connection` reaches, for a window's title.
QString WithServer(const char* caption, const TConnection& connection);

// Fonts and styles differ from platform to platform: a control whose captions need more room
// than it was drawn with widens leftwards, away from the label on its right, within its parent.
void WidenToFitCaptions(QWidget* widget);

// The wait cursor over the program for as long as it lives, however the work it covers ends.
class TWaitCursor {
public:
    TWaitCursor();
    ~TWaitCursor();
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;
};

void SetTextColor(QWidget* widget, QColor color);
QColor TextColor(const QWidget* widget);

}  // namespace iot::app
