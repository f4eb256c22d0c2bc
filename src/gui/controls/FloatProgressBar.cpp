/*
 * Keeps the exact progress beside QProgressBar's whole value and paints from the exact one, by
 * handing the style a finer scale.
 */
#include "gui/controls/FloatProgressBar.h"

#include <QStyleOptionProgressBar>
#include <QStylePainter>

#include <algorithm>
#include <cmath>

namespace {

// The style draws whole steps only; this many steps over the range look continuous.
constexpr int PaintSteps = 10000;

} // namespace

TFloatProgressBar::TFloatProgressBar(QWidget *parent)
    : QProgressBar(parent)
{
}

void TFloatProgressBar::setProgress(double progress)
{
    if (!std::isfinite(progress))
        return;
    const double clamped = std::clamp(progress, double(minimum()), double(maximum()));
    if (clamped == m_progress)
        return;
    m_progress = clamped;
    setValue(int(std::lround(clamped)));
    // Needed because the whole value may stay the same: 12.6 and 12.9 both round to 13.
    update();
    emit progressChanged(m_progress);
}

void TFloatProgressBar::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionProgressBar option;
    initStyleOption(&option);
    const double span = double(maximum()) - double(minimum());
    // In a range of 0 to 100, 12.5 gives 0.125 and so 1250 of 10000 steps. An empty range draws as
    // 0.
    const double fraction = span > 0 ? (m_progress - minimum()) / span : 0.0;
    option.minimum = 0;
    option.maximum = PaintSteps;
    option.progress = int(std::lround(fraction * PaintSteps));
    painter.drawControl(QStyle::CE_ProgressBar, option);
}
