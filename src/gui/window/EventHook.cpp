/*
 * Both overloads install an event filter whose parent is the target, which therefore owns and
 * deletes it; that is why the result of new is not kept.
 */
#include "gui/window/EventHook.h"

#include <QList>

namespace {

class EventHook : public QObject
{
public:
    EventHook(QObject *target, QList<QEvent::Type> types, std::function<bool(QEvent *)> handler)
        : QObject(target)
        , m_types(std::move(types))
        , m_handler(std::move(handler))
    {
        target->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // The type test comes first, so the handler never runs for an unlisted type: false is
        // returned and the event goes on.
        return m_types.contains(event->type()) && m_handler(event);
    }

private:
    QList<QEvent::Type> m_types;
    std::function<bool(QEvent *)> m_handler;
};

} // namespace

void onEvent(QObject *target, QEvent::Type type, std::function<bool(QEvent *)> handler)
{
    new EventHook(target, {type}, std::move(handler));
}

void onEvent(QObject *target, std::initializer_list<QEvent::Type> types,
             std::function<bool(QEvent *)> handler)
{
    new EventHook(target, QList<QEvent::Type>(types), std::move(handler));
}
