/*
 * Derives colours from the palette and sets up the buttons and pop-up panels the window shares.
 * The frame colour comes from a search that measures each candidate with contrastRatio, which in
 * turn compares relative luminances. A panel goes through setUpCallout once, which also colours
 * it; placeCalloutAt then reads the panel's size and pointer side, so both must be settled before
 * it is called.
 */
#include "gui/window/WindowControls.h"

#include "gui/controls/AniCallout.h"
#include "gui/controls/Image.h"
#include "gui/controls/ImageButton.h"
#include "gui/controls/KitIcons.h"
#include "gui/window/EventHook.h"
#include "gui/window/WindowAccessibility.h"

#include <QAccessible>
#include <QPalette>

#include <algorithm>
#include <cmath>

QColor accentColour()
{
    return QColor(0x2F, 0x80, 0xED);
}

namespace {

// Undoes the sRGB curve for each channel and weighs the results by how bright the eye finds them:
// black gives 0, white 1.
double relativeLuminance(const QColor &colour)
{
    const auto channel = [](double value) {
        return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) +
           0.0722 * channel(colour.blueF());
}

} // namespace

double contrastRatio(const QColor &a, const QColor &b)
{
    const double first = relativeLuminance(a);
    const double second = relativeLuminance(b);
    // The larger luminance goes on top, so the order of the arguments does not matter. The 0.05
    // keeps black from dividing by zero: white on black gives 1.05 / 0.05 = 21.
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

QColor fieldFrameColour(const QPalette &palette)
{
    constexpr double needed = 3.0;
    const QColor base = palette.color(QPalette::Base);
    const QColor mid = palette.color(QPalette::Mid);
    if (contrastRatio(mid, base) >= needed)
        return mid;
    const QColor text = palette.color(QPalette::Text);
    // From the base towards the text, in small steps, to the first colour that stands out enough.
    for (int step = 1; step <= 20; ++step) {
        // Each step goes 5% further. With black text on white, step 8 gives grey 153 at about
        // 2.85:1, too little; step 9 gives grey 140 at about 3.36:1 and is taken.
        const double share = step / 20.0;
        const auto mix = [share](int from, int to) { return int(std::lround(from + (to - from) * share)); };
        const QColor frame(mix(base.red(), text.red()), mix(base.green(), text.green()),
                           mix(base.blue(), text.blue()));
        if (contrastRatio(frame, base) >= needed)
            return frame;
    }
    return text;
}

TImageButton *makeImageButton(QWidget *parent, const QString &objectName, const QString &text,
                              const QString &icon, const QString &iconName, const QSize &size,
                              int imageMargin)
{
    auto *button = new TImageButton(parent);
    button->setObjectName(objectName);
    button->setText(text);
    button->setFixedSize(size);
    button->setStyleLookup(QStringLiteral("toolbutton"));
    auto *image = new TImage(button);
    image->setObjectName(iconName);
    image->setPicture(kitIcon(icon));
    button->setImageMargin(imageMargin);
    return button;
}

void setUpCallout(TAniCallout *callout, QWidget *locked)
{
    installWindowAccessibility();
    // What the panel offers comes and goes with it.
    onEvent(callout, {QEvent::Show, QEvent::Hide}, [callout](QEvent *) {
        QAccessibleEvent reordered(callout, QAccessible::ObjectReorder);
        QAccessible::updateAccessibility(&reordered);
        return false;
    });
    callout->setForegroundRole(QPalette::Text);
    colourCallout(callout);
    callout->setCornerRadius(5);
    callout->setCalloutWidth(23);
    callout->setCalloutLength(11);
    callout->setEnableLock(true);
    callout->setEnableBgClickUnlock(true);
    callout->setLockedControl(locked);
    callout->setLockOpacity(0.5);
    callout->setAnimationTime(0.2);
}

void colourCallout(TAniCallout *callout)
{
    const QPalette palette = callout->palette();
    callout->setFillColor(palette.color(QPalette::Base));
    callout->setStrokeColor(palette.color(QPalette::Mid));
}

void placeCalloutAt(TAniCallout *callout, const QWidget *anchor, int preferredTip)
{
    const QWidget *parent = callout->parentWidget();
    if (!parent || !anchor)
        return;
    // Both points are taken in the window's coordinates, since the anchor need not be inside the
    // panel's parent; their difference is the anchor's place on the parent.
    const QPoint anchorTopLeft =
        anchor->mapTo(parent->window(), QPoint(0, 0)) - parent->mapTo(parent->window(), QPoint(0, 0));
    const int tipX = anchorTopLeft.x() + anchor->width() / 2;
    constexpr int margin = 4;
    // The outer max keeps the upper bound from falling below the lower, which std::clamp requires.
    // With a parent 400 wide and a panel of 300, the left edge stays between 4 and 96.
    const int largestLeft = std::max(margin, parent->width() - callout->width() - margin);
    const int left = std::clamp(tipX - preferredTip, margin, largestLeft);
    const bool pointsUp = callout->calloutPosition() == TCalloutPosition::Top;
    const int top =
        pointsUp ? anchorTopLeft.y() + anchor->height() + 2 : anchorTopLeft.y() - 6 - callout->height();
    callout->move(left, std::max(0, top));
    // Reckoned from the clamped left edge, so the pointer still meets the anchor's middle when the
    // panel had to shift.
    callout->setCalloutOffset(tipX - left - callout->calloutWidth() / 2);
}
