#include "app/Controls.h"

#include "app/Captions.h"
#include "data/ConnectFailure.h"
#include "data/OdbcConnectionString.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QRadioButton>

namespace iot::app {

TLabel::TLabel(const QString& designText, int left, int top, QWidget* parent) : QLabel(parent) {
    // Server messages and typed text must never be taken for markup.
    setTextFormat(Qt::PlainText);
    setText(designText);
    resize(sizeHint());
    move(left, top);
    FRight = left + width();
}

void TLabel::SetCaption(const QString& text) {
    setText(text);
    const QSize size = sizeHint();
    setGeometry(FRight - size.width(), y(), size.width(), size.height());
}

TRadioGroup::TRadioGroup(const QStringList& items, int columns, QWidget* parent)
    : QGroupBox(parent), FButtons(new QButtonGroup(this)) {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(6, 2, 6, 2);
    grid->setSpacing(0);
    const int rows = (static_cast<int>(items.size()) + columns - 1) / columns;
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i], this);
        FButtons->addButton(button, i);
        grid->addWidget(button, i % rows, i / rows);
    }
}

int TRadioGroup::ItemIndex() const { return FButtons->checkedId(); }

void TRadioGroup::SetItemIndex(int index) {
    if (QAbstractButton* button = Item(index)) button->setChecked(true);
}

int TRadioGroup::Count() const { return static_cast<int>(FButtons->buttons().size()); }

QAbstractButton* TRadioGroup::Item(int index) const { return FButtons->button(index); }

TShape::TShape(QColor brush, QWidget* parent) : QWidget(parent), FBrush(brush) {}

void TShape::SetBrushColor(QColor brush) {
    FBrush = brush;
    update();
}

TStatusArea StatusArea(int height, QWidget* parent) {
    auto* shape = Named(new TShape(kCream, parent), "Shape_Status");
    shape->setFixedHeight(height);
    auto* layout = new QHBoxLayout(shape);
    layout->setContentsMargins(6, 4, 6, 4);
    auto* label = Named(new QLabel(QStringLiteral("."), shape), "lbStatus");
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    layout->addWidget(label);
    return {shape, label};
}

void TShape::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(Qt::black);
    painter.setBrush(FBrush);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

QPushButton* CommandButton(const char* caption, QStyle::StandardPixmap glyph, QRect geometry,
                           QWidget* parent) {
    auto* button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setGeometry(geometry);
    button->setCursor(Qt::PointingHandCursor);
    button->setIcon(button->style()->standardIcon(glyph, nullptr, button));
    return button;
}

QString ShownAsLines(const std::string& text) {
    QStringList lines;
    for (const QString& line : QString::fromStdString(text).split(QStringLiteral("\r\n"))) {
        // The parts of a failed connection's one line read best a line each.
        for (const std::string& part : PartsOfLine(line.toStdString()))
            lines << QChar(0x2068) + QString::fromStdString(part) + QChar(0x2069);
    }
    return lines.join(QChar('\n'));
}

void WidenToFitCaptions(QWidget* widget) {
    const int needed = widget->sizeHint().width();
    if (needed <= widget->width()) return;
    QRect geometry = widget->geometry();
    geometry.setLeft(geometry.right() + 1 - needed);
    if (geometry.left() < 0) geometry.moveLeft(0);
    widget->setGeometry(geometry);
}

QString LeftToRight(const QString& text) { return QChar(0x2066) + text + QChar(0x2069); }

QString Isolated(const QString& text) { return QChar(0x2068) + text + QChar(0x2069); }

QLabel* WrappingLabel(const char* text, QRect geometry, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(FromUtf8(text));
    label->setWordWrap(true);
    // Right-aligned whatever the text: a lone "." or an English server message included.
    label->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignTop);
    label->setGeometry(geometry);
    return label;
}

TWaitCursor::TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }

TWaitCursor::~TWaitCursor() { QApplication::restoreOverrideCursor(); }

void SetTextColor(QWidget* widget, QColor color) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    widget->setPalette(palette);
}

QColor TextColor(const QWidget* widget) { return widget->palette().color(QPalette::WindowText); }

QString WithServer(const char* caption, const TConnection& connection) {
    const std::string server = PlaceOf(connection.ConnectionString()).server;
    if (server.empty()) return FromUtf8(caption);
    return FromUtf8(texts::kOnServer).arg(FromUtf8(caption), QString::fromStdString(server));
}

}  // namespace iot::app
