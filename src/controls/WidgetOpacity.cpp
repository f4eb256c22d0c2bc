/*
 * Keeps a widget's opacity in its graphics effect alone, so there is no second copy to fall out of
 * step.
 */
#include "controls/WidgetOpacity.h"

#include <QGraphicsOpacityEffect>
#include <QWidget>

namespace {

QGraphicsOpacityEffect *opacityEffectOf(const QWidget *widget)
{
    // Null both for a widget without an effect and for one whose effect is of another class.
    return qobject_cast<QGraphicsOpacityEffect *>(widget->graphicsEffect());
}

} // namespace

qreal WidgetOpacity(const QWidget *widget)
{
    const QGraphicsOpacityEffect *effect = opacityEffectOf(widget);
    return effect ? effect->opacity() : 1.0;
}

void SetWidgetOpacity(QWidget *widget, qreal opacity)
{
    QGraphicsOpacityEffect *effect = opacityEffectOf(widget);
    if (!effect) {
        // Replaces any other effect: opacity is the only one the kit uses.
        effect = new QGraphicsOpacityEffect(widget);
        widget->setGraphicsEffect(effect);
    }
    effect->setOpacity(qBound(0.0, opacity, 1.0));
}
