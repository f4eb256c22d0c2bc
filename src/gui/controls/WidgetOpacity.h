#pragma once

#include <QtGlobal>

class QWidget;

// Widgets have no opacity of their own. A widget that paints itself may declare a qreal Qt
// property named "Opacity" and paint with it; every other widget is faded through a
// QGraphicsOpacityEffect. A widget holds only one graphics effect, so all code that dims or fades
// a widget goes through this pair, which creates the effect when it is needed and reuses it.
//
// Qt draws graphics effects nested inside one another badly (a dimmed picture inside a fading
// panel is not drawn at all), which is why leaf controls paint their own opacity and why an
// opaque widget keeps no effect.

// The widget's opacity, 0 (transparent) to 1 (opaque); 1 for a widget that never had one set.
qreal widgetOpacity(const QWidget *widget);

// Sets the widget's opacity, clamped to 0..1.
void setWidgetOpacity(QWidget *widget, qreal opacity);
