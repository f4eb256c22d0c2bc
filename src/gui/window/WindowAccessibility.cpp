/*
 * Registers a factory through which Qt gets a special accessible interface for each TAniCallout,
 * one whose answers about its children depend on whether the panel is visible at that moment.
 */
#include "gui/window/WindowAccessibility.h"

#include "gui/controls/AniCallout.h"

#include <QAccessibleWidget>

namespace {

// A pop-up panel is a pane; hidden, it has nothing inside it to offer.
class CalloutAccessible : public QAccessibleWidget
{
public:
    explicit CalloutAccessible(QWidget *widget)
        : QAccessibleWidget(widget, QAccessible::Pane)
    {
    }

    // This and the three overrides below test the same visibility, so count, lookup and index
    // agree: hidden, they give 0, null and -1.
    int childCount() const override { return widget()->isVisible() ? QAccessibleWidget::childCount() : 0; }
    QAccessibleInterface *child(int index) const override
    {
        return widget()->isVisible() ? QAccessibleWidget::child(index) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return widget()->isVisible() ? QAccessibleWidget::indexOfChild(child) : -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        return widget()->isVisible() ? QAccessibleWidget::childAt(x, y) : nullptr;
    }
};

QAccessibleInterface *windowAccessible(const QString &className, QObject *object)
{
    if (className == QLatin1String("TAniCallout"))
        return new CalloutAccessible(static_cast<QWidget *>(object));
    // Null leaves other classes to Qt's remaining factories.
    return nullptr;
}

} // namespace

void installWindowAccessibility()
{
    // A static local is initialised once, so later calls do not register the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(windowAccessible);
        return true;
    }();
    Q_UNUSED(installed);
}
