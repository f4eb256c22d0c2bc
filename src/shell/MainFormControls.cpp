// Creates the controls of the main window at their places in the fixed 615 x 545 client area.
#include "shell/MainForm.h"

#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QToolButton>

namespace {

// The button belongs to `parent`, which deletes it. The icon size is settled here although the
// icon itself is not set.
QToolButton *makeToolButton(QWidget *parent, const QString &objectName, const QString &text,
                            const QRect &geometry)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setText(text);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setIconSize(QSize(32, 32));
    button->setGeometry(geometry);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QFrame *makeDivider(QWidget *parent, int x, int height)
{
    // A thin vertical line centred in a 20-pixel strip.
    auto *line = new QFrame(parent);
    line->setObjectName(QStringLiteral("divider"));
    line->setGeometry(x + 9, 16, 1, height - 32);
    return line;
}

QLabel *makeHtmlLabel(QWidget *parent, const QString &objectName, const QRect &geometry)
{
    auto *label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setGeometry(geometry);
    label->setTextFormat(Qt::RichText);
    label->setWordWrap(true);
    // Links react to mouse and keyboard, but the text itself cannot be selected.
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // A clicked link is reported through linkActivated instead of being opened by the label.
    label->setOpenExternalLinks(false);
    QFont font = label->font();
    // A size in pixels, not points, keeps the text in proportion to the fixed pixel geometry.
    font.setPixelSize(14);
    label->setFont(font);
    return label;
}

} // namespace

// The controls are children of the form, directly or through a container, so Qt deletes them with
// it. Among siblings, a later one is stacked above an earlier one, so the order of creation
// decides what covers what.
void TPelkoMainForm::CreateControls()
{
    setObjectName(QStringLiteral("TPelkoMainForm"));
    setFixedSize(615, 545);
    // Listing the hints one by one leaves out the maximise button, which has no use in a window of
    // fixed size.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    rectFormBackground = new QWidget(this);
    rectFormBackground->setObjectName(QStringLiteral("rectFormBackground"));
    rectFormBackground->setGeometry(0, 0, 615, 545);

    rectWorkBackground = new QFrame(rectFormBackground);
    rectWorkBackground->setObjectName(QStringLiteral("rectWorkBackground"));
    // Starts where the tool bar ends and fills the rest: 81 + 464 = 545.
    rectWorkBackground->setGeometry(0, 81, 615, 464);

    // Tool bar.
    Layout_TopMenu = new QWidget(rectFormBackground);
    Layout_TopMenu->setObjectName(QStringLiteral("Layout_TopMenu"));
    Layout_TopMenu->setGeometry(0, 0, 615, 81);
    Layout_InnerMenu = new QWidget(Layout_TopMenu);
    Layout_InnerMenu->setObjectName(QStringLiteral("Layout_InnerMenu"));
    // Room for seven buttons of 78 pixels and two divider strips of 20, together 586. A further
    // button or divider needs this width changed as well.
    Layout_InnerMenu->setGeometry(8, 0, 7 * 78 + 2 * 20, 81);

    // The left edge of the next item inside Layout_InnerMenu. Buttons land at 0, 78 and 156, a
    // strip at 234, Build at 254, a strip at 332, and the last three at 352, 430 and 508, ending
    // at 586.
    int x = 0;
    // Captures `x` by reference, so each call places a button and moves the edge on; the order of
    // the calls is the order on screen. Dividers do not move it, hence the separate steps of 20.
    auto nextButton = [&](const QString &name, const QString &text) {
        QToolButton *button = makeToolButton(Layout_InnerMenu, name, text, QRect(x, 0, 78, 81));
        x += 78;
        return button;
    };
    bbNewProject = nextButton(QStringLiteral("bbNewProject"), QStringLiteral("New"));
    bbLoadProject = nextButton(QStringLiteral("bbLoadProject"), QStringLiteral("Open"));
    bbSaveProject = nextButton(QStringLiteral("bbSaveProject"), QStringLiteral("Save"));
    makeDivider(Layout_InnerMenu, x, 81);
    x += 20;
    bbBuild = nextButton(QStringLiteral("bbBuild"), QStringLiteral("Build"));
    makeDivider(Layout_InnerMenu, x, 81);
    x += 20;
    bbSupport = nextButton(QStringLiteral("bbSupport"), QStringLiteral("Support"));
    bbFAQ = nextButton(QStringLiteral("bbFAQ"), QStringLiteral("FAQ"));
    bbTutorials = nextButton(QStringLiteral("bbTutorials"), QStringLiteral("Tutorials"));

    // Question page.
    lbCaption = makeHtmlLabel(rectFormBackground, QStringLiteral("lbCaption"), QRect(15, 96, 578, 25));
    lbCaption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    lbQuestion = makeHtmlLabel(rectFormBackground, QStringLiteral("lbQuestion"), QRect(15, 128, 578, 90));
    lbQuestion->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    moAnswer = new QPlainTextEdit(rectFormBackground);
    moAnswer->setObjectName(QStringLiteral("moAnswer"));
    moAnswer->setGeometry(15, 221, 578, 204);
    // Long lines wrap at the box's width, so they need no sideways scrolling.
    moAnswer->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Tab moves on to the next control instead of being typed into the answer.
    moAnswer->setTabChangesFocus(true);
    QFont answerFont = moAnswer->font();
    answerFont.setPixelSize(14);
    moAnswer->setFont(answerFont);
    // The highlight lies under the transparent viewport, so the text stays readable over it.
    moAnswer->viewport()->setAutoFillBackground(false);
    // A child of the answer box with the same size as it, so the two geometries must be changed
    // together.
    rectMissingAnswer = new QWidget(moAnswer);
    rectMissingAnswer->setObjectName(QStringLiteral("rectMissingAnswer"));
    rectMissingAnswer->setGeometry(0, 0, 578, 204);
    // Clicks on the highlight go to what lies beneath it.
    rectMissingAnswer->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Lets a plain QWidget show a background given by a style sheet.
    rectMissingAnswer->setAttribute(Qt::WA_StyledBackground);
    // It was created after the viewport and would otherwise be stacked above it, covering the
    // text.
    rectMissingAnswer->lower();
    rectMissingAnswer->hide();

    // Banner.
    rectBanner = new QFrame(rectFormBackground);
    rectBanner->setObjectName(QStringLiteral("rectBanner"));
    rectBanner->setGeometry(16, 440, 385, 89);
    TopImage = new QLabel(rectBanner);
    TopImage->setObjectName(QStringLiteral("TopImage"));
    // One pixel inside the banner on each side, which leaves the frame's edge visible: 385 - 2 =
    // 383 and 89 - 2 = 87.
    TopImage->setGeometry(1, 1, 383, 87);
    // The picture is stretched to the label's size, whatever its own proportions.
    TopImage->setScaledContents(true);

    // Navigation.
    Layout_Navi = new QWidget(rectFormBackground);
    Layout_Navi->setObjectName(QStringLiteral("Layout_Navi"));
    // The right edge, 416 + 177 = 593, lines up with that of the answer box, 15 + 578.
    Layout_Navi->setGeometry(416, 440, 177, 89);
    bbPrevious = makeToolButton(Layout_Navi, QStringLiteral("bbPrevious"), QStringLiteral("Previous"),
                                QRect(0, 0, 78, 73));
    QuestionJumpLayout = new QWidget(Layout_Navi);
    QuestionJumpLayout->setObjectName(QStringLiteral("QuestionJumpLayout"));
    // Fills the gap between the two buttons: Previous ends at 78, and Next starts at 78 + 20 = 98.
    QuestionJumpLayout->setGeometry(78, 0, 20, 73);
    QuestionJumpLayout->setCursor(Qt::PointingHandCursor);
    bbNext = makeToolButton(Layout_Navi, QStringLiteral("bbNext"), QStringLiteral("Next"),
                            QRect(98, 0, 78, 73));
    ProgressBar = new QProgressBar(Layout_Navi);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setGeometry(0, 81, 177, 8);
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(0);
    ProgressBar->setTextVisible(false);

    // Pop-ups, hidden until asked for.
    QuestionJumpCallout = new QWidget(rectFormBackground);
    QuestionJumpCallout->setObjectName(QStringLiteral("QuestionJumpCallout"));
    // Ends at 336 + 98 = 434, just above the navigation at 440, with the same right edge of 593.
    QuestionJumpCallout->setGeometry(368, 336, 225, 98);
    QuestionJumpCallout->hide();

    AniRectangle = new QWidget(rectFormBackground);
    AniRectangle->setObjectName(QStringLiteral("AniRectangle"));
    AniRectangle->setGeometry(0, 0, 50, 50);
    // As the last child created it lies above its siblings, so it must let clicks through to
    // whatever it covers while shown.
    AniRectangle->setAttribute(Qt::WA_TransparentForMouseEvents);
    AniRectangle->setAttribute(Qt::WA_StyledBackground);
    AniRectangle->hide();
}
