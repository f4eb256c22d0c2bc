/*
 * Sets up a tool button whose icon, accessible name and style sheet are all fixed in the
 * constructor. The transparent border keeps its pixel of room at all times, so gaining the focus
 * only colours it and moves nothing.
 */
#include "gui/controls/CloseButton.h"

#include "gui/controls/KitIcons.h"

TCloseButton::TCloseButton(QWidget *parent)
    : QToolButton(parent)
{
    setIcon(kitIcon(QStringLiteral("close")));
    setIconSize(QSize(16, 16));
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    // Reached by Tab only, so a click leaves the focus where it was.
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(tr("Close"));
    // Its own sheet wins over whatever the window's says about tool buttons.
    setStyleSheet(
        QStringLiteral("TCloseButton { border: 1px solid transparent; border-radius: 4px; padding: 0; "
                       "margin: 0; background: transparent; }"
                       "TCloseButton:hover { background: rgba(0, 0, 0, 0.06); }"
                       "TCloseButton:pressed { background: rgba(0, 0, 0, 0.12); }"
                       "TCloseButton:focus { border-color: rgba(47, 128, 237, 0.75); }"));
}
