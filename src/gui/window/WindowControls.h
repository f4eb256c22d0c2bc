#pragma once

#include <QColor>
#include <QSize>
#include <QString>

class QPalette;
class QWidget;
class TAniCallout;
class TImageButton;

// Pieces the window's widgets share, so that their buttons and pop-ups look alike.

// The window's accent: links, selections and focus marks. Its contrast against both a light and
// a dark surface is at least 3:1, so a focus mark drawn in it is seen on either.
QColor accentColour();

// The contrast ratio of two colours as WCAG 2.1 reckons it, from 1 (none) to 21.
double contrastRatio(const QColor &a, const QColor &b);

// The frame of a field (the answer box) on the palette's base: the palette's hairline where it
// stands out from the base by at least 3:1, and otherwise a colour between base and text that
// does, so that the field is seen in light and dark palettes alike.
QColor fieldFrameColour(const QPalette &palette);

// The red that marks a missing answer in text on the palette's base: readable on it (4.5:1 at
// least) in light and dark palettes alike.
QColor missingAnswerColour(const QPalette &palette);

// A tool-bar style button with its 32 x 32 kit icon at the top, `imageMargin` from the top edge.
// The icon's object name is `iconName`.
TImageButton *makeImageButton(QWidget *parent, const QString &objectName, const QString &text,
                              const QString &icon, const QString &iconName, const QSize &size,
                              int imageMargin);

// Gives a pop-up panel the look and lock every pop-up of the window shares; `locked` is what
// it dims while open. Assistive tools meet it as a pane, with nothing inside it while hidden.
void setUpCallout(TAniCallout *callout, QWidget *locked);

// Draws a pop-up panel in its palette's colours: the base's surface with a hairline round it.
// Called again when the palette changes.
void colourCallout(TAniCallout *callout);

// Places a pop-up panel on its parent so that its pointer points at `anchor`: below the anchor
// for a pointer at the top, above it for a pointer at the bottom. `preferredTip` is where along
// the panel the pointer sits when the parent leaves room for that; the panel never leaves its
// parent.
void placeCalloutAt(TAniCallout *callout, const QWidget *anchor, int preferredTip);
