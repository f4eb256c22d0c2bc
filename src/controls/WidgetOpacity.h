#pragma once

#include <QtGlobal>

class QWidget;

// Widgets have no opacity of their own; every control of the kit that fades gets one through a
// QGraphicsOpacityEffect. A widget holds only one graphics effect, so all code that dims or fades a
// widget goes through this pair, which creates the effect on first use and reuses it afterwards.

// The widget's opacity, 0 (transparent) to 1 (opaque); 1 for a widget that never had one set.
qreal WidgetOpacity(const QWidget *widget);

// Sets the widget's opacity, clamped to 0..1.
void SetWidgetOpacity(QWidget *widget, qreal opacity);
