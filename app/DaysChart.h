#pragma once

#include "links/Health.h"

#include <QRect>
#include <QString>
#include <QWidget>

#include <vector>

namespace iot::app {

// A link's days as a picture: a bar for each day, the oldest at the right as the Persian
// calendar reads, its punches of an active person under those of none, the rows written as a
// line over them, a day without a punch marked, and Shamsi dates under every few days. Drawn in
// the colours of the window's palette; a day's figures are in its tip.
class TDaysChart : public QWidget {
    Q_OBJECT

public:
    explicit TDaysChart(QWidget* parent);

    // `days` the oldest first.
    void SetDays(const QString& title, std::vector<THealthDay> days);
    // No days to draw: why, with more in the tip (the server's words).
    void SetMessage(const QString& title, const QString& message, const QString& tip = {});

    const std::vector<THealthDay>& Days() const { return FDays; }
    QString Message() const { return FMessage; }
    // Where day `index` (0 the oldest) is drawn: its column, from the top of the bars to the dates.
    QRect DayColumn(int index) const;
    // The day drawn at `point`, or -1.
    int DayAt(QPoint point) const;
    QString DayTip(int index) const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QRect Plot() const;
    int Scale() const;
    void PaintLegend(class QPainter& painter) const;
    void PaintBars(QPainter& painter) const;
    void PaintWritten(QPainter& painter) const;
    void PaintDates(QPainter& painter) const;

    QString FTitle;
    std::vector<THealthDay> FDays;
    QString FMessage;
    QString FMessageTip;
};

}  // namespace iot::app
