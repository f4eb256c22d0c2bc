/*
 * Builds the window's icon buttons, and dresses and positions its pop-up panels. setUpCallout
 * fixes a panel's pointer size, lock and animation and takes its colours from colourCallout.
 * placeCalloutAt computes from the panel's current size, pointer side and pointer width, so those
 * must be set before it is called.
 */
#include "gui/window/WindowControls.h"

#include "gui/controls/AniCallout.h"
#include "gui/controls/Image.h"
#include "gui/controls/ImageButton.h"
#include "gui/controls/KitIcons.h"

#include <algorithm>

QColor accentColour()
{
    return QColor(0x2F, 0x80, 0xED);
}

TImageButton *makeImageButton(QWidget *parent, const QString &objectName, const QString &text,
                              const QString &icon, const QString &iconName, const QSize &size,
                              int imageMargin)
{
    auto *button = new TImageButton(parent);
    button->setObjectName(objectName);
    button->setText(text);
    button->setFixedSize(size);
    button->SetStyleLookup(QStringLiteral("toolbutton"));
    // The image is a child of the button, which therefore deletes it.
    auto *image = new TImage(button);
    image->setObjectName(iconName);
    image->SetPicture(KitIcon(icon));
    button->SetImageMargin(imageMargin);
    return button;
}

void setUpCallout(TAniCallout *callout, QWidget *locked)
{
    callout->setForegroundRole(QPalette::Text);
    colourCallout(callout);
    callout->SetCornerRadius(5);
    callout->SetCalloutWidth(23);
    callout->SetCalloutLength(11);
    callout->SetEnableLock(true);
    callout->SetEnableBgClickUnlock(true);
    callout->SetLockedControl(locked);
    callout->SetLockOpacity(0.5);
    callout->SetAnimationTime(0.2);
}

void colourCallout(TAniCallout *callout)
{
    const QPalette palette = callout->palette();
    callout->SetFillColor(palette.color(QPalette::Base));
    callout->SetStrokeColor(palette.color(QPalette::Mid));
}

void placeCalloutAt(TAniCallout *callout, const QWidget *anchor, int preferredTip)
{
    const QWidget *parent = callout->parentWidget();
    if (!parent || !anchor)
        return;
    // Both corners are mapped to the window first, so the anchor may sit in another branch of the
    // widget tree than the panel's parent.
    const QPoint anchorTopLeft =
        anchor->mapTo(parent->window(), QPoint(0, 0)) - parent->mapTo(parent->window(), QPoint(0, 0));
    const int tipX = anchorTopLeft.x() + anchor->width() / 2;
    constexpr int Margin = 4;
    // std::clamp needs a lower bound no greater than the upper one; a panel too wide for its
    // parent gets 4 for both.
    const int largestLeft = std::max(Margin, parent->width() - callout->width() - Margin);
    // In a parent 600 wide, a panel 225 wide with its tip wanted at 560 and a preferred tip of 112
    // would start at 448; it is held at 371, and the pointer offset below becomes 560 - 371 - 11 =
    // 178.
    const int left = std::clamp(tipX - preferredTip, Margin, largestLeft);
    const bool pointsUp = callout->CalloutPosition() == TCalloutPosition::Top;
    const int top =
        pointsUp ? anchorTopLeft.y() + anchor->height() + 2 : anchorTopLeft.y() - 6 - callout->height();
    callout->move(left, std::max(0, top));
    callout->SetCalloutOffset(tipX - left - callout->CalloutWidth() / 2);
}
