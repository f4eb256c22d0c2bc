/*
 * Combines a tool button with a child TImage, placing the picture at a side, in the middle or over
 * the whole area and keeping the caption clear of a picture at a side. realignContents() derives
 * the margins of both from the alignment, and placeImage() turns the picture's margins into a
 * geometry. Polishing, style changes and setters redo the margins, while a resize only places the
 * picture again. sizeHint() and paintEvent() then rely on the stored margins.
 */
#include "gui/controls/ImageButton.h"

#include "gui/controls/Image.h"
#include "gui/controls/WidgetOpacity.h"

#include <QChildEvent>
#include <QKeyEvent>
#include <QStyle>
#include <QStyleOptionToolButton>
#include <QStylePainter>

namespace {

constexpr qreal DisabledImageOpacity = 0.5;

} // namespace

TImageButton::TImageButton(QWidget *parent)
    : QToolButton(parent)
{
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    setFocusPolicy(Qt::TabFocus);
    setImageMargin(5);
}

QString TImageButton::getDefaultStyleLookupName()
{
    return QStringLiteral("Buttonstyle");
}

void TImageButton::setImageMargin(int margin)
{
    m_imageMargin = margin;
    realignContents();
}

void TImageButton::setImageAlign(TImageAlign align)
{
    m_imageAlign = align;
    realignContents();
}

void TImageButton::setStyleLookup(const QString &name)
{
    m_styleLookup = name;
    // Property selectors of the style sheet are matched when the widget is polished.
    style()->unpolish(this);
    style()->polish(this);
    realignContents();
    update();
}

TImage *TImageButton::firstImage() const
{
    // Only direct children count, and the first one alone is laid out; dimming covers them all.
    return findChild<TImage *>(QString(), Qt::FindDirectChildrenOnly);
}

void TImageButton::realignContents()
{
    TImage *image = firstImage();
    if (!image)
        return;
    // Clicks on the picture belong to the button.
    image->setAttribute(Qt::WA_TransparentForMouseEvents);

    const int m = m_imageMargin;
    // Half the margin, rounded down, separates the caption. With margin 5 and a picture 32 wide on
    // the left, the caption's left margin is 32 + 2 = 34 and the picture's is 5.
    const int h = m / 2;
    // The picture's own size; the image control is fitted to it on the picture's side.
    const QSize picture = image->sizeHint();
    // Cleared on every pass, so changing from one side to another leaves no inset behind on the
    // old side.
    m_imageMargins = QMargins();
    // A picture on one side gives the caption a fresh set of margins; one that fills or sits in
    // the middle leaves the caption where it was.
    if (m_imageAlign != TImageAlign::Client && m_imageAlign != TImageAlign::Center)
        m_textMargins = QMargins();
    switch (m_imageAlign) {
    case TImageAlign::Top:
        m_textMargins.setTop(picture.height() + h);
        m_imageMargins.setTop(m);
        break;
    case TImageAlign::Left:
        m_textMargins.setLeft(picture.width() + h);
        m_imageMargins.setLeft(m);
        break;
    case TImageAlign::Right:
        m_textMargins.setRight(picture.width() + h);
        m_imageMargins.setRight(m);
        break;
    case TImageAlign::Bottom:
        m_textMargins.setBottom(picture.height() + h);
        m_imageMargins.setBottom(m);
        break;
    case TImageAlign::Client:
    case TImageAlign::Center:
        break;
    }
    placeImage(image);
    update();
}

void TImageButton::placeImage(TImage *image) const
{
    const QRect area = rect().marginsRemoved(m_imageMargins);
    const QSize picture = image->sizeHint();
    switch (m_imageAlign) {
    case TImageAlign::Top:
        image->setGeometry(area.left(), area.top(), area.width(), picture.height());
        break;
    case TImageAlign::Left:
        image->setGeometry(area.left(), area.top(), picture.width(), area.height());
        break;
    case TImageAlign::Right:
        // QRect::right() is the last column inside the area, hence the + 1. In a button 100 wide
        // with margin 5 the area ends at column 94, so a picture 32 wide starts at 63 and fills
        // columns 63 to 94.
        image->setGeometry(area.right() + 1 - picture.width(), area.top(), picture.width(), area.height());
        break;
    case TImageAlign::Bottom:
        image->setGeometry(area.left(), area.bottom() + 1 - picture.height(), area.width(), picture.height());
        break;
    case TImageAlign::Client:
        // The control takes the whole area; the TImage itself keeps the picture's proportions
        // inside it.
        image->setGeometry(area);
        break;
    case TImageAlign::Center: {
        // Keeps the size the image control has now, unlike the side alignments, which take theirs
        // from the size hint.
        QRect centred(QPoint(), image->size());
        centred.moveCenter(area.center());
        image->setGeometry(centred);
        break;
    }
    }
}

void TImageButton::dimImagesToEnabledState()
{
    // Dimming sets an absolute opacity, so an image given another opacity before loses it when the
    // enabled state changes.
    const qreal opacity = isEnabled() ? 1.0 : DisabledImageOpacity;
    for (TImage *image : findChildren<TImage *>(QString(), Qt::FindDirectChildrenOnly))
        setWidgetOpacity(image, opacity);
}

bool TImageButton::event(QEvent *event)
{
    // The base class goes first, so the layout is done after the button has handled its own
    // polishing.
    const bool handled = QToolButton::event(event);
    if (event->type() == QEvent::Polish)
        realignContents();
    return handled;
}

void TImageButton::changeEvent(QEvent *event)
{
    QToolButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        dimImagesToEnabledState();
    else if (event->type() == QEvent::StyleChange)
        realignContents();
}

void TImageButton::childEvent(QChildEvent *event)
{
    QToolButton::childEvent(event);
    // A picture added after the button was built is laid out once it is fully made.
    if (event->type() == QEvent::ChildPolished && qobject_cast<TImage *>(event->child()))
        realignContents();
}

void TImageButton::resizeEvent(QResizeEvent *event)
{
    QToolButton::resizeEvent(event);
    // The margins do not depend on the button's size, so they need no new calculation here.
    if (TImage *image = firstImage())
        placeImage(image);
}

void TImageButton::keyPressEvent(QKeyEvent *event)
{
    // A focused button answers Return and Enter as well as Space.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        event->modifiers() == Qt::NoModifier) {
        // Shows the button pressed for a moment before the click, as a mouse click would, where
        // click() would give no visible sign.
        animateClick();
        return;
    }
    QToolButton::keyPressEvent(event);
}

QSize TImageButton::sizeHint() const
{
    // Polishing applies the style sheet's font and, through event(), fills in the margins; both
    // must be settled before anything is measured.
    ensurePolished();
    const QSize text = fontMetrics().size(Qt::TextShowMnemonic, QToolButton::text());
    QSize size(text.width() + m_textMargins.left() + m_textMargins.right() + 16,
               text.height() + m_textMargins.top() + m_textMargins.bottom() + 12);
    // The larger need wins in each direction. With a 32 by 32 picture at the left, margin 5 and a
    // caption of 50 by 14, the text asks for 100 by 26 and the picture for 53 by 48, giving 100 by
    // 48.
    if (TImage *image = firstImage())
        size = size.expandedTo(image->sizeHint().grownBy(m_imageMargins) + QSize(16, 16));
    return size;
}

void TImageButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    // Only this copy of the options loses its text and icon; the button keeps its own, and text()
    // still supplies the caption below.
    initStyleOption(&option);
    // The style draws the panel (hover, pressed, focus); the caption is placed clear of the picture.
    option.text.clear();
    option.icon = QIcon();
    painter.drawComplexControl(QStyle::CC_ToolButton, option);
    // The caption is centred in what the margins leave, so a picture at the left shifts it to the
    // right by half of the reserved width.
    const QRect captionArea = rect().marginsRemoved(m_textMargins);
    painter.drawItemText(captionArea, Qt::AlignCenter | Qt::TextShowMnemonic, option.palette, isEnabled(),
                         text(), QPalette::ButtonText);
}
