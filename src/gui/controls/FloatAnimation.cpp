/*
 * Animates a named property of the parent object by turning time into a progress between 0 and 1
 * and blending the start and stop values with it. start() goes through an optional delay to
 * beginFrames(), which sets up the driver; each driver frame then passes through applyProgress()
 * to writeProperty(). Runs that end, by themselves or by a stop call, pass through end(). Names
 * are resolved first among the declared writable properties and then among a few that widgets get
 * here.
 */
#include "gui/controls/FloatAnimation.h"

#include "gui/controls/WidgetOpacity.h"

#include <QMetaProperty>
#include <QTimer>
#include <QVariantAnimation>
#include <QWidget>

#include <cmath>

namespace {

// Properties every widget can animate although Qt declares none of that name.
enum class WidgetProperty { None, Opacity, X, Y, Width, Height };

WidgetProperty widgetPropertyNamed(const QByteArray &name)
{
    const QByteArray lower = name.toLower();
    if (lower == "opacity")
        return WidgetProperty::Opacity;
    if (lower == "position.x")
        return WidgetProperty::X;
    if (lower == "position.y")
        return WidgetProperty::Y;
    if (lower == "width")
        return WidgetProperty::Width;
    if (lower == "height")
        return WidgetProperty::Height;
    return WidgetProperty::None;
}

// Read-only properties are passed over, so that "Width" and "Height" reach the widget's own
// size rather than QWidget's read-only width and height.
QMetaProperty declaredProperty(const QObject *target, const QByteArray &name)
{
    const QMetaObject *meta = target->metaObject();
    // The list begins with the base classes, so if two names differ only in case, the inherited
    // property is the one found.
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (property.isWritable() && qstricmp(property.name(), name.constData()) == 0)
            return property;
    }
    return QMetaProperty();
}

} // namespace

qreal TFloatAnimation::readProperty(const QObject *target, const QByteArray &name)
{
    // A declared property goes first, so "Opacity" on a TImage reaches the image's own painting
    // and not the general widget opacity.
    if (const QMetaProperty property = declaredProperty(target, name); property.isValid())
        return property.read(target).toReal();
    const auto *widget = qobject_cast<const QWidget *>(target);
    if (!widget)
        return 0.0;
    switch (widgetPropertyNamed(name)) {
    case WidgetProperty::Opacity:
        return widgetOpacity(widget);
    case WidgetProperty::X:
        return widget->x();
    case WidgetProperty::Y:
        return widget->y();
    case WidgetProperty::Width:
        return widget->width();
    case WidgetProperty::Height:
        return widget->height();
    case WidgetProperty::None:
        break;
    }
    return 0.0;
}

void TFloatAnimation::writeProperty(QObject *target, const QByteArray &name, qreal value)
{
    if (const QMetaProperty property = declaredProperty(target, name); property.isValid()) {
        property.write(target, value);
        return;
    }
    auto *widget = qobject_cast<QWidget *>(target);
    if (!widget)
        return;
    // Widget geometry is in whole pixels: 12.4 becomes 12 and 12.5 becomes 13. Sizes are also kept
    // from going below 0, while positions may be negative.
    const int whole = int(std::lround(value));
    switch (widgetPropertyNamed(name)) {
    case WidgetProperty::Opacity:
        setWidgetOpacity(widget, value);
        break;
    case WidgetProperty::X:
        widget->move(whole, widget->y());
        break;
    case WidgetProperty::Y:
        widget->move(widget->x(), whole);
        break;
    case WidgetProperty::Width:
        widget->resize(std::max(whole, 0), widget->height());
        break;
    case WidgetProperty::Height:
        widget->resize(widget->width(), std::max(whole, 0));
        break;
    case WidgetProperty::None:
        break;
    }
}

TFloatAnimation::TFloatAnimation(QObject *parent)
    : QObject(parent)
    , m_delayTimer(new QTimer(this))
    , m_driver(new QVariantAnimation(this))
{
    m_delayTimer->setSingleShot(true);
    connect(m_delayTimer, &QTimer::timeout, this, &TFloatAnimation::beginFrames);
    // The driver only measures progress, 0 to 1; the property follows in applyProgress.
    connect(m_driver, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &progress) { applyProgress(progress.toReal()); });
    connect(m_driver, &QVariantAnimation::finished, this, &TFloatAnimation::end);
}

TFloatAnimation::~TFloatAnimation()
{
    // No frame may reach a half-destroyed object.
    m_driver->disconnect(this);
    m_driver->stop();
}

bool TFloatAnimation::running() const
{
    return m_delayTimer->isActive() || m_driver->state() == QAbstractAnimation::Running;
}

void TFloatAnimation::start()
{
    // Both stages are stopped first, so a restart during the delay or in the middle of a run
    // leaves no second run behind.
    m_delayTimer->stop();
    m_driver->stop();
    if (parentWidgetHidden())
        return;
    if (m_delay > 0.0)
        m_delayTimer->start(int(std::lround(m_delay * 1000.0)));
    else
        beginFrames();
}

void TFloatAnimation::beginFrames()
{
    // Checked again because the widget may have been hidden during the delay.
    if (parentWidgetHidden())
        return;
    // Read here and not in start(), so changes made to the property during the delay are taken
    // into account.
    if (m_startFromCurrent)
        m_startValue = readProperty(parent(), m_propertyName);
    // Negative durations count as 0, and anything under half a millisecond rounds to 0. A looping
    // animation can't be finished at once, so it gets at least 1 ms per run.
    const int runMsec = int(std::lround(std::max(m_duration, 0.0) * 1000.0));
    if (runMsec == 0 && !m_loop) {
        // Nothing to animate: the run ends where it would have ended.
        applyProgress(m_autoReverse ? 0.0 : 1.0);
        end();
        return;
    }
    // A reversing run doubles the time and puts its peak in the middle. A duration of 0.12 gives
    // 240 ms: progress is 0.5 at 60 ms, 1 at 120 ms and 0.5 again at 180 ms.
    m_driver->setDuration(std::max(runMsec, 1) * (m_autoReverse ? 2 : 1));
    if (m_autoReverse)
        m_driver->setKeyValues({{0.0, 0.0}, {0.5, 1.0}, {1.0, 0.0}});
    else
        m_driver->setKeyValues({{0.0, 0.0}, {1.0, 1.0}});
    m_driver->setLoopCount(m_loop ? -1 : 1);
    // Puts the property at its start value before the driver is started.
    applyProgress(0.0);
    m_driver->start();
}

void TFloatAnimation::applyProgress(qreal progress)
{
    if (parentWidgetHidden() && m_driver->state() == QAbstractAnimation::Running) {
        // Deferred: stopping the driver from inside its own frame is not allowed to re-enter it.
        QMetaObject::invokeMethod(this, &TFloatAnimation::stopAtEnd, Qt::QueuedConnection);
        // Frames that arrive before the queued stop write nothing. Several stops may be queued,
        // but stopAtEnd() does nothing once the animation has ended.
        return;
    }
    // The curve bends the progress before blending. From 1.0 to 0.2 with a linear curve, progress
    // 0.5 gives 1.0 - 0.8 * 0.5 = 0.6.
    const qreal eased = m_interpolation.valueForProgress(progress);
    writeProperty(parent(), m_propertyName, m_startValue + (m_stopValue - m_startValue) * eased);
}

void TFloatAnimation::stopAtCurrent()
{
    if (!running())
        return;
    m_delayTimer->stop();
    m_driver->stop();
    end();
}

void TFloatAnimation::stopAtEnd()
{
    if (!running())
        return;
    m_delayTimer->stop();
    m_driver->stop();
    // This is stopValue even for a reversing animation, which would end at startValue if left to
    // run out.
    writeProperty(parent(), m_propertyName, m_stopValue);
    end();
}

void TFloatAnimation::end()
{
    // Listeners are told first, while the object is still whole. Deletion is deferred because this
    // can run inside a signal of the driver, which is a child of this object.
    emit finished();
    if (m_deleteWhenDone)
        deleteLater();
}

bool TFloatAnimation::parentWidgetHidden() const
{
    // isHidden() concerns the widget's own state: one that is out of sight only because an
    // ancestor was hidden still animates. A parent that is no widget never counts as hidden.
    const auto *widget = qobject_cast<const QWidget *>(parent());
    return widget && widget->isHidden();
}
