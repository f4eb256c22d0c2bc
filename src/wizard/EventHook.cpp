/*
 * Lets a function watch one type of event on an object without subclassing it; when the handler
 * returns true, the event goes no further.
 */
#include "wizard/EventHook.h"

namespace {

class EventHook : public QObject
{
public:
    EventHook(QObject *target, QEvent::Type type, std::function<bool(QEvent *)> handler)
        : QObject(target)
        , m_type(type)
        , m_handler(std::move(handler))
    {
        target->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        return event->type() == m_type && m_handler(event);
    }

private:
    QEvent::Type m_type;
    std::function<bool(QEvent *)> m_handler;
};

} // namespace

void OnEvent(QObject *target, QEvent::Type type, std::function<bool(QEvent *)> handler)
{
    // The target is the hook's parent and deletes it, so no pointer is kept.
    new EventHook(target, type, std::move(handler));
}
