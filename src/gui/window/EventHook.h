#pragma once

#include <QEvent>
#include <QObject>

#include <functional>
#include <initializer_list>

// Hands the events of one type that reach `target` to a function, for controls that are plain
// widgets and have no signal for them (focus in, mouse enter and leave, a click on a layout).
// The function returns true to swallow the event. The hook lives as long as `target`.
void onEvent(QObject *target, QEvent::Type type, std::function<bool(QEvent *)> handler);
// The same for several event types that call for the same response.
void onEvent(QObject *target, std::initializer_list<QEvent::Type> types,
             std::function<bool(QEvent *)> handler);
