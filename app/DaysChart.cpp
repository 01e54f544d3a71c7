#include "app/DaysChart.h"

#include "app/Captions.h"
#include "app/Controls.h"

#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace iot::app {
namespace {

constexpr int kMargin = 6;
constexpr int kSwatch = 10;
constexpr int kTick = 3;
constexpr double kBarShare = 0.7;  // of a day's column; the rest keeps the bars apart
// Everything is placed where it is drawn, whatever the window's direction.
constexpr Qt::Alignment kAtRight = Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter;
constexpr Qt::Alignment kAtLeft = Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignVCenter;

// Not in any palette: a warm colour that stands apart from the highlight, light or dark.
const QColor kUnmatchedColor(230, 110, 40);

// The band behind a day without a punch: the base tinted towards red.
QColor NoPunchColor(const QPalette& palette) {
    const QColor base = palette.color(QPalette::Base);
    const auto mix = [](int from, int to) { return from + (to - from) * 22 / 100; };
    return QColor(mix(base.red(), kRed.red()), mix(base.green(), kRed.green()),
                  mix(base.blue(), kRed.blue()));
}

// The least of 1, 1.5, 2, 3, 4, 5, 6, 8 times a power of ten that is `most` or more.
int RoundScale(std::int64_t most) {
    constexpr double kSteps[] = {1, 1.5, 2, 3, 4, 5, 6, 8, 10};
    if (most < 1) return 1;
    const double power = std::pow(10.0, std::floor(std::log10(static_cast<double>(most))));
    for (const double step : kSteps) {
        if (step * power >= static_cast<double>(most)) return static_cast<int>(step * power);
    }
    return static_cast<int>(10 * power);
}

}  // namespace

TDaysChart::TDaysChart(QWidget* parent) : QWidget(parent) {
    setMinimumHeight(190);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TDaysChart::SetDays(const QString& title, std::vector<THealthDay> days) {
    FTitle = title;
    FDays = std::move(days);
    FMessage.clear();
    FMessageTip.clear();
    update();
}

void TDaysChart::SetMessage(const QString& title, const QString& message, const QString& tip) {
    FTitle = title;
    FDays.clear();
    FMessage = message;
    FMessageTip = tip;
    update();
}

// Under the title row, beside the scale's numbers at the right, above the dates.
QRect TDaysChart::Plot() const {
    const QFontMetrics metrics = fontMetrics();
    const int top = kMargin + metrics.height() + kMargin;
    const int bottom = height() - kMargin - metrics.height() - kTick;
    const int right = width() - kMargin - metrics.horizontalAdvance(QString::number(Scale())) - 4;
    return QRect(QPoint(kMargin, top), QPoint(right, bottom - 1));
}

int TDaysChart::Scale() const {
    std::int64_t most = 0;
    for (const THealthDay& day : FDays) most = std::max({most, day.punches, day.written});
    return RoundScale(most);
}

// The oldest day at the right: the days read as the Persian calendar does.
QRect TDaysChart::DayColumn(int index) const {
    if (index < 0 || index >= static_cast<int>(FDays.size())) return {};
    const QRect plot = Plot();
    const double width = static_cast<double>(plot.width()) / static_cast<double>(FDays.size());
    const double right = plot.right() + 1 - width * index;
    return QRectF(QPointF(right - width, plot.top()), QPointF(right, height() - kMargin))
        .toAlignedRect()
        .intersected(QRect(plot.left(), 0, plot.width(), height()));
}

int TDaysChart::DayAt(QPoint point) const {
    for (int index = 0; index < static_cast<int>(FDays.size()); ++index) {
        if (DayColumn(index).contains(point)) return index;
    }
    return -1;
}

QString TDaysChart::DayTip(int index) const {
    if (index < 0 || index >= static_cast<int>(FDays.size())) return {};
    const THealthDay& day = FDays[static_cast<std::size_t>(index)];
    QString tip = QString::fromStdString(day.date) + '\n' +
                  FromUtf8(texts::kDayTip).arg(day.punches).arg(day.unmatched).arg(day.written);
    if (day.punches == 0) tip += '\n' + FromUtf8(texts::kDayWithoutPunch);
    return tip;
}

bool TDaysChart::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip) return QWidget::event(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const int index = DayAt(help->pos());
    if (index >= 0) {
        QToolTip::showText(help->globalPos(), DayTip(index), this, DayColumn(index));
    } else if (!FMessageTip.isEmpty()) {
        QToolTip::showText(help->globalPos(), FMessageTip, this);
    } else {
        QToolTip::hideText();
        event->ignore();
    }
    return true;
}

void TDaysChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPalette& colors = palette();
    painter.fillRect(rect(), colors.color(QPalette::Base));
    painter.setPen(colors.color(QPalette::Mid));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.setPen(colors.color(QPalette::WindowText));
    const QFontMetrics metrics = fontMetrics();
    const QRect titleRow(kMargin, kMargin, width() - 2 * kMargin, metrics.height());
    if (!FMessage.isEmpty() || FDays.empty()) {
        painter.drawText(titleRow, kAtRight, FTitle);
        painter.drawText(rect().adjusted(0, titleRow.bottom(), 0, 0), Qt::AlignCenter, FMessage);
        return;
    }
    PaintLegend(painter);
    PaintBars(painter);
    PaintWritten(painter);
    PaintDates(painter);
}

// The title at the right; the legend to its left, read from the right as the title is, each
// caption after its swatch; the title cut short where the row is too narrow for both.
void TDaysChart::PaintLegend(QPainter& painter) const {
    const QPalette& colors = palette();
    const QFontMetrics metrics = fontMetrics();
    const struct {
        const char* caption;
        QColor color;
        bool line;
    } keys[] = {{texts::kDaysMatched, colors.color(QPalette::Highlight), false},
                {texts::kDaysUnmatched, kUnmatchedColor, false},
                {texts::kDaysWritten, colors.color(QPalette::WindowText), true},
                {texts::kDayWithoutPunch, NoPunchColor(colors), false}};
    const auto keyWidth = [&](const auto& key) {
        return kSwatch + 4 + metrics.horizontalAdvance(FromUtf8(key.caption)) + 3 * kMargin;
    };
    int right = kMargin;
    for (const auto& key : keys) right += keyWidth(key);
    const QRect titleRow(right, kMargin, width() - kMargin - right, metrics.height());
    painter.setPen(colors.color(QPalette::WindowText));
    painter.drawText(titleRow, kAtRight,
                     metrics.elidedText(FTitle, Qt::ElideMiddle, titleRow.width()));
    for (const auto& key : keys) {
        right -= 3 * kMargin;
        const QRect swatch(right - kSwatch, kMargin + (metrics.height() - kSwatch) / 2, kSwatch,
                           kSwatch);
        if (key.line) {
            painter.setPen(QPen(key.color, 2));
            painter.drawLine(swatch.left(), swatch.center().y(), swatch.right(),
                             swatch.center().y());
        } else {
            painter.fillRect(swatch, key.color);
        }
        painter.setPen(colors.color(QPalette::WindowText));
        const QString caption = FromUtf8(key.caption);
        const int captionWidth = metrics.horizontalAdvance(caption);
        painter.drawText(
            QRect(swatch.left() - 4 - captionWidth, kMargin, captionWidth, metrics.height()),
            kAtLeft, caption);
        right = swatch.left() - 4 - captionWidth;
    }
}

// A day's bar: its punches of an active person at the foot, those of none over them.
void TDaysChart::PaintBars(QPainter& painter) const {
    const QPalette& colors = palette();
    const QRect plot = Plot();
    const double perPunch = static_cast<double>(plot.height()) / Scale();
    const QFontMetrics metrics = fontMetrics();
    for (const int value : {Scale(), Scale() / 2}) {
        const int y = plot.bottom() - static_cast<int>(std::lround(value * perPunch));
        painter.setPen(colors.color(QPalette::Mid));
        painter.drawLine(plot.left(), y, plot.right(), y);
        painter.setPen(colors.color(QPalette::WindowText));
        painter.drawText(QRect(plot.right() + 4, y - metrics.height() / 2,
                               width() - plot.right() - 4 - kMargin, metrics.height()),
                         kAtLeft, QString::number(value));
    }
    for (int index = 0; index < static_cast<int>(FDays.size()); ++index) {
        const THealthDay& day = FDays[static_cast<std::size_t>(index)];
        const QRect column = DayColumn(index);
        if (day.punches == 0) {
            painter.fillRect(QRect(column.left(), plot.top(), column.width(), plot.height()),
                             NoPunchColor(colors));
            painter.fillRect(QRect(column.left(), plot.bottom() - 2, column.width(), 3), kRed);
            continue;
        }
        const double barWidth = std::max(1.0, column.width() * kBarShare);
        const double left = column.left() + (column.width() - barWidth) / 2;
        const double matchedTop = plot.bottom() + 1 - (day.punches - day.unmatched) * perPunch;
        const double top = plot.bottom() + 1 - day.punches * perPunch;
        painter.fillRect(QRectF(left, matchedTop, barWidth, plot.bottom() + 1 - matchedTop),
                         colors.color(QPalette::Highlight));
        painter.fillRect(QRectF(left, top, barWidth, matchedTop - top), kUnmatchedColor);
    }
    painter.setPen(colors.color(QPalette::WindowText));
    painter.drawLine(plot.left(), plot.bottom(), plot.right(), plot.bottom());
}

// The rows written, as a line from day to day with a dot on each.
void TDaysChart::PaintWritten(QPainter& painter) const {
    const QRect plot = Plot();
    const double perRow = static_cast<double>(plot.height()) / Scale();
    QPainterPath line;
    std::vector<QPointF> dots;
    for (int index = 0; index < static_cast<int>(FDays.size()); ++index) {
        const QPointF at(
            DayColumn(index).center().x() + 0.5,
            plot.bottom() + 0.5 - FDays[static_cast<std::size_t>(index)].written * perRow);
        if (index == 0) {
            line.moveTo(at);
        } else {
            line.lineTo(at);
        }
        dots.push_back(at);
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor color = palette().color(QPalette::WindowText);
    painter.setPen(QPen(color, 1.5));
    painter.drawPath(line);
    painter.setBrush(color);
    painter.setPen(Qt::NoPen);
    for (const QPointF& dot : dots) painter.drawEllipse(dot, 2.0, 2.0);
    painter.restore();
}

// Every few days a date under its day, today's always; none runs over the next one or the edges.
void TDaysChart::PaintDates(QPainter& painter) const {
    const QRect plot = Plot();
    const QFontMetrics metrics = fontMetrics();
    const int count = static_cast<int>(FDays.size());
    const double dayWidth = static_cast<double>(plot.width()) / count;
    const int labelWidth = metrics.horizontalAdvance(QStringLiteral("8888/88/88")) + 2 * kMargin;
    const int every = std::max(1, static_cast<int>(std::ceil(labelWidth / dayWidth)));
    painter.setPen(palette().color(QPalette::WindowText));
    for (int index = count - 1; index >= 0; index -= every) {
        const int x = DayColumn(index).center().x();
        painter.drawLine(x, plot.bottom(), x, plot.bottom() + kTick);
        QRect label(x - labelWidth / 2, plot.bottom() + kTick, labelWidth, metrics.height());
        label.moveLeft(std::clamp(label.left(), 1, width() - 1 - labelWidth));
        painter.drawText(label, Qt::AlignCenter,
                         QString::fromStdString(FDays[static_cast<std::size_t>(index)].date));
    }
}

}  // namespace iot::app
