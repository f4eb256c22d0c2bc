/*
 * Reading and writing both look for the widget's own property first and turn to the graphics
 * effect only when there is none, so the two agree on where the value is kept.
 */
#include "gui/controls/WidgetOpacity.h"

#include <QGraphicsOpacityEffect>
#include <QMetaProperty>
#include <QWidget>

namespace {

QMetaProperty ownOpacityProperty(const QWidget *widget)
{
    const QMetaObject *meta = widget->metaObject();
    // An undeclared name gives index -1 and so an invalid property, which callers detect with
    // isValid().
    return meta->property(meta->indexOfProperty("Opacity"));
}

QGraphicsOpacityEffect *opacityEffectOf(const QWidget *widget)
{
    return qobject_cast<QGraphicsOpacityEffect *>(widget->graphicsEffect());
}

} // namespace

qreal widgetOpacity(const QWidget *widget)
{
    if (const QMetaProperty own = ownOpacityProperty(widget); own.isValid())
        return own.read(widget).toReal();
    const QGraphicsOpacityEffect *effect = opacityEffectOf(widget);
    return effect ? effect->opacity() : 1.0;
}

void setWidgetOpacity(QWidget *widget, qreal opacity)
{
    opacity = qBound(0.0, opacity, 1.0);
    if (const QMetaProperty own = ownOpacityProperty(widget); own.isValid()) {
        own.write(widget, opacity);
        return;
    }
    QGraphicsOpacityEffect *effect = opacityEffectOf(widget);
    // Removing the effect also deletes it, so `effect` must not be used after this branch.
    if (opacity >= 1.0) {
        if (effect)
            widget->setGraphicsEffect(nullptr);
        return;
    }
    if (!effect) {
        // Replaces any other effect: opacity is the only one the kit uses.
        effect = new QGraphicsOpacityEffect(widget);
        widget->setGraphicsEffect(effect);
    }
    effect->setOpacity(opacity);
}
