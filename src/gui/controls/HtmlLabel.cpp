#include "gui/controls/HtmlLabel.h"

#include <QFocusEvent>

THtmlLabel::THtmlLabel(QWidget *parent)
    : QLabel(parent)
{
    setTextFormat(Qt::RichText);
    setWordWrap(true);
    setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    setOpenExternalLinks(false);
}

void THtmlLabel::focusInEvent(QFocusEvent *event)
{
    QLabel::focusInEvent(event);
    // A label takes the focus before any of its links; without this the first Tab would stop on
    // the label with nothing marked.
    if (event->reason() == Qt::TabFocusReason)
        focusNextPrevChild(true);
    else if (event->reason() == Qt::BacktabFocusReason)
        focusNextPrevChild(false);
}
