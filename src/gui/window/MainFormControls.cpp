// Creates the controls of the main window at their places in the fixed 615 x 545 client area.
#include "gui/window/MainForm.h"

#include "gui/controls/AniCallout.h"
#include "gui/controls/AniRectangle.h"
#include "gui/controls/CloseButton.h"
#include "gui/controls/FloatProgressBar.h"
#include "gui/controls/HtmlLabel.h"
#include "gui/controls/Image.h"
#include "gui/controls/ImageButton.h"
#include "gui/controls/KitIcons.h"
#include "gui/window/WindowShortcuts.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollArea>

namespace {

// A tool-bar style button with its 32 x 32 icon at the top, `imageMargin` from the top edge.
TImageButton *makeImageButton(QWidget *parent, const QString &objectName, const QString &text,
                              const QString &icon, const QRect &geometry, int imageMargin)
{
    auto *button = new TImageButton(parent);
    button->setObjectName(objectName);
    button->setText(text);
    button->setGeometry(geometry);
    button->SetStyleLookup(QStringLiteral("toolbutton"));
    auto *image = new TImage(button);
    // The image's name is the button's name with its first two letters exchanged for "img":
    // "bbBuild" gives "imgBuild". A name passed in therefore needs a two-letter prefix, or part of
    // its real name is lost.
    image->setObjectName(QStringLiteral("img") + objectName.mid(2));
    image->SetPicture(KitIcon(icon));
    button->SetImageMargin(imageMargin);
    return button;
}

QFrame *makeDivider(QWidget *parent, int x, int height)
{
    // A thin vertical line centred in a 20-pixel strip.
    auto *line = new QFrame(parent);
    line->setObjectName(QStringLiteral("divider"));
    // For a height of 81 the line is 49 pixels tall, with 16 free above and below. The strip's
    // other pixels are 9 to the left and 10 to the right; moving x on by 20 is left to the caller.
    line->setGeometry(x + 9, 16, 1, height - 32);
    return line;
}

// A pop-up panel with the look and lock every pop-up of the window shares.
TAniCallout *makeCallout(QWidget *parent, const QString &objectName, const QRect &geometry, QWidget *locked)
{
    auto *callout = new TAniCallout(parent);
    callout->setObjectName(objectName);
    callout->setGeometry(geometry);
    callout->SetFillColor(Qt::white);
    callout->SetStrokeColor(QColor(0xC3, 0xC3, 0xC3));
    callout->SetCornerRadius(5);
    callout->SetCalloutWidth(23);
    callout->SetCalloutLength(11);
    callout->SetEnableLock(true);
    callout->SetEnableBgClickUnlock(true);
    // The pop-ups are children of the window while the locked control is rectFormBackground, so a
    // panel is a sibling of what it locks and not a part of it.
    callout->SetLockedControl(locked);
    callout->SetLockOpacity(0.5);
    callout->SetAnimationTime(0.2);
    return callout;
}

THtmlLabel *makeHtmlLabel(QWidget *parent, const QString &objectName, const QRect &geometry)
{
    auto *label = new THtmlLabel(parent);
    label->setObjectName(objectName);
    label->setGeometry(geometry);
    // font() hands out a copy, so the changed font has to be set again. The size is in pixels
    // because the labels stand in pixel rectangles.
    QFont font = label->font();
    font.setPixelSize(14);
    label->setFont(font);
    return label;
}

} // namespace

// Builds the widget tree from back to front: a later sibling lies over an earlier one, and each
// rectangle is relative to its parent. It has to run before FormCreate, ConnectProjectCommands and
// ConnectOutsideWorld, which use these pointers unchecked; ConnectOutsideWorld also hooks just the
// children that exist when it runs.
void TPelkoMainForm::CreateControls()
{
    setObjectName(QStringLiteral("TPelkoMainForm"));
    setFixedSize(615, 545);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    // Parent of the tool bar, question page, answer box, banner and navigation. The pop-ups lock
    // this widget, so a new control that should be locked with the rest belongs in here.
    rectFormBackground = new QWidget(this);
    rectFormBackground->setObjectName(QStringLiteral("rectFormBackground"));
    rectFormBackground->setGeometry(0, 0, 615, 545);

    rectWorkBackground = new QFrame(rectFormBackground);
    rectWorkBackground->setObjectName(QStringLiteral("rectWorkBackground"));
    // Begins where the tool bar ends and reaches the lower edge: 81 + 464 = 545. It is a sibling
    // of the page's controls, not their parent, and lies behind them because it is created first.
    rectWorkBackground->setGeometry(0, 81, 615, 464);

    // Tool bar.
    Layout_TopMenu = new QWidget(rectFormBackground);
    Layout_TopMenu->setObjectName(QStringLiteral("Layout_TopMenu"));
    Layout_TopMenu->setGeometry(0, 0, 615, 81);
    Layout_InnerMenu = new QWidget(Layout_TopMenu);
    Layout_InnerMenu->setObjectName(QStringLiteral("Layout_InnerMenu"));
    // Room for seven buttons of 78 and two divider strips of 20, 586 pixels in all. Another button
    // or divider needs this sum changed, or the end of the row is cut off.
    Layout_InnerMenu->setGeometry(8, 0, 7 * 78 + 2 * 20, 81);

    int x = 0;
    // Captures x by reference, so the order of the calls is the order on screen. Three buttons
    // bring x to 234, the divider to 254, where Build starts; after the last button x is 586, the
    // full width of the row.
    auto nextButton = [&](const QString &name, const QString &text, const QString &icon) {
        TImageButton *button = makeImageButton(Layout_InnerMenu, name, text, icon, QRect(x, 0, 78, 81), 14);
        x += 78;
        return button;
    };
    bbNewProject = nextButton(QStringLiteral("bbNewProject"), QStringLiteral("New"), QStringLiteral("new"));
    bbLoadProject =
        nextButton(QStringLiteral("bbLoadProject"), QStringLiteral("Open"), QStringLiteral("open"));
    TImageButton *saveButton =
        nextButton(QStringLiteral("bbSaveProject"), QStringLiteral("Save"), QStringLiteral("save"));
    bbSaveProject = saveButton;
    // The icon is kept apart from its button because bbNextClick shakes the icon alone.
    imgSaveButton = saveButton->FirstImage();
    makeDivider(Layout_InnerMenu, x, 81);
    x += 20;
    TImageButton *buildButton =
        nextButton(QStringLiteral("bbBuild"), QStringLiteral("Build"), QStringLiteral("build"));
    bbBuild = buildButton;
    imgBuildButton = buildButton->FirstImage();
    makeDivider(Layout_InnerMenu, x, 81);
    x += 20;
    bbSupport = nextButton(QStringLiteral("bbSupport"), QStringLiteral("Support"), QStringLiteral("support"));
    bbFAQ = nextButton(QStringLiteral("bbFAQ"), QStringLiteral("FAQ"), QStringLiteral("faq"));
    bbTutorials =
        nextButton(QStringLiteral("bbTutorials"), QStringLiteral("Tutorials"), QStringLiteral("tutorials"));

    // Question page. Section name and question text wrap; the area they share grows into the
    // answer box's room for a long text, and scrolls beyond that (LayOutQuestionPage).
    QuestionScrollArea = new QScrollArea(rectFormBackground);
    QuestionScrollArea->setObjectName(QStringLiteral("QuestionScrollArea"));
    QuestionScrollArea->setGeometry(14, 95, 580, 124);
    QuestionScrollArea->setFrameShape(QFrame::NoFrame);
    QuestionScrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll area leaves the page at the size it is given, so whoever changes the texts'
    // heights must resize QuestionPage as well.
    QuestionScrollArea->setWidgetResizable(false);
    QuestionScrollArea->setFocusPolicy(Qt::NoFocus);
    // Created without a parent; setWidget below makes it a child of the viewport, and the scroll
    // area owns it from then on.
    QuestionPage = new QWidget;
    QuestionPage->setObjectName(QStringLiteral("QuestionPage"));
    QuestionPage->resize(578, 122);
    QuestionScrollArea->setWidget(QuestionPage);
    QuestionScrollArea->viewport()->setAutoFillBackground(false);
    // Has to follow setWidget, which switches the page's background filling on. Set earlier, it
    // would be undone and the page would cover what lies behind it.
    QuestionPage->setAutoFillBackground(false);
    lbCaption = makeHtmlLabel(QuestionPage, QStringLiteral("lbCaption"), QRect(0, 0, 578, 25));
    lbCaption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Starts 7 pixels below the section name and ends at 32 + 90 = 122, the starting height of the
    // page.
    lbQuestion = makeHtmlLabel(QuestionPage, QStringLiteral("lbQuestion"), QRect(0, 32, 578, 90));
    lbQuestion->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    moAnswer = new QPlainTextEdit(rectFormBackground);
    moAnswer->setObjectName(QStringLiteral("moAnswer"));
    moAnswer->setGeometry(15, 221, 578, 204);
    moAnswer->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Tab moves on to the next control instead of typing a tab character into the answer.
    moAnswer->setTabChangesFocus(true);
    QFont answerFont = moAnswer->font();
    answerFont.setPixelSize(14);
    moAnswer->setFont(answerFont);
    // The highlight lies under the transparent viewport, so the text stays readable over it.
    moAnswer->viewport()->setAutoFillBackground(false);
    // A child of the box itself, not of its viewport. No layout ties the two together, so a change
    // to the box's size has to be repeated here.
    rectMissingAnswer = new QWidget(moAnswer);
    rectMissingAnswer->setObjectName(QStringLiteral("rectMissingAnswer"));
    // Inside the box's 1-pixel frame, so the tint never hides the frame.
    rectMissingAnswer->setGeometry(1, 1, 576, 202);
    rectMissingAnswer->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Lets a plain QWidget paint the background that a style sheet gives it.
    rectMissingAnswer->setAttribute(Qt::WA_StyledBackground);
    // A new child starts on top of its siblings; without this the tint would cover the viewport
    // and the text in it.
    rectMissingAnswer->lower();
    rectMissingAnswer->hide();

    // Banner.
    rectBanner = new QFrame(rectFormBackground);
    rectBanner->setObjectName(QStringLiteral("rectBanner"));
    rectBanner->setGeometry(16, 440, 385, 89);
    TopImage = new QLabel(rectBanner);
    TopImage->setObjectName(QStringLiteral("TopImage"));
    TopImage->setGeometry(1, 1, 383, 87);
    // The banner picture is stretched to 383 x 87 whatever its own size, without keeping its
    // proportions.
    TopImage->setScaledContents(true);

    // Navigation.
    Layout_Navi = new QWidget(rectFormBackground);
    Layout_Navi->setObjectName(QStringLiteral("Layout_Navi"));
    // The right edge, 416 + 177 = 593, is also that of the answer box, 15 + 578.
    Layout_Navi->setGeometry(416, 440, 177, 89);
    bbPrevious = makeImageButton(Layout_Navi, QStringLiteral("bbPrevious"), QStringLiteral("Previous"),
                                 QStringLiteral("previous"), QRect(0, 0, 78, 73), 10);
    QuestionJumpLayout = new QWidget(Layout_Navi);
    QuestionJumpLayout->setObjectName(QStringLiteral("QuestionJumpLayout"));
    // Fills the 20 pixels between Previous, which ends at 78, and Next, which starts at 98.
    QuestionJumpLayout->setGeometry(78, 0, 20, 73);
    QuestionJumpLayout->setCursor(Qt::PointingHandCursor);
    bbNext = makeImageButton(Layout_Navi, QStringLiteral("bbNext"), QStringLiteral("Next"),
                             QStringLiteral("next"), QRect(98, 0, 78, 73), 10);
    ProgressBar = new TFloatProgressBar(Layout_Navi);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setGeometry(0, 81, 177, 8);
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(0);
    ProgressBar->setTextVisible(false);

    // Pop-ups, hidden until asked for; they dim the whole window while open.
    QuestionJumpCallout = makeCallout(this, QStringLiteral("QuestionJumpCallout"), QRect(368, 336, 225, 98),
                                      rectFormBackground);
    QuestionJumpCallout->SetCalloutPosition(TCalloutPosition::Bottom);
    // Puts the pointer over the middle of QuestionJumpLayout: that is at 416 + 78 + 10 = 504 on
    // the window, less the panel's 368 and about half the pointer's width of 23. Moving either one
    // calls for a new number.
    QuestionJumpCallout->SetCalloutOffset(124);
    lbQuestionJumpHeader = new QLabel(QuestionJumpCallout);
    lbQuestionJumpHeader->setObjectName(QStringLiteral("lbQuestionJumpHeader"));
    lbQuestionJumpHeader->setGeometry(14, 6, 178, 36);
    lbQuestionJumpHeader->setWordWrap(true);
    QuestionJumpControlsLayout = new QWidget(QuestionJumpCallout);
    QuestionJumpControlsLayout->setObjectName(QStringLiteral("QuestionJumpControlsLayout"));
    QuestionJumpControlsLayout->setGeometry(14, 46, 197, 28);
    auto *jumpRow = new QHBoxLayout(QuestionJumpControlsLayout);
    // Without the default margins the row keeps its full 28 pixels and the label lines up with the
    // header above, both at 14.
    jumpRow->setContentsMargins(0, 0, 0, 0);
    jumpRow->setSpacing(8);
    lbQuestionJumpNumber = new QLabel(QStringLiteral("Question #:"), QuestionJumpControlsLayout);
    lbQuestionJumpNumber->setObjectName(QStringLiteral("lbQuestionJumpNumber"));
    jumpRow->addWidget(lbQuestionJumpNumber);
    auto *closeJump = new TCloseButton(QuestionJumpCallout);
    closeJump->setObjectName(QStringLiteral("bbCloseQuestionJumpPopup"));
    closeJump->setText(QStringLiteral("X"));
    closeJump->setToolTip(TooltipWithKeys(QStringLiteral("Close"), {QKeySequence(Qt::Key_Escape)}));
    closeJump->setGeometry(197, 6, 22, 22);
    bbCloseQuestionJumpPopup = closeJump;

    // The pointer's offset is computed from where Build stands, so the tool bar must be in place
    // first. Build's middle is at 8 + 254 + 39 = 301 on the window, 224 from this panel's left
    // edge; half the pointer's width is then taken off.
    crBuild = makeCallout(this, QStringLiteral("crBuild"), QRect(77, 83, 504, 374), rectFormBackground);
    // The pointer shows which tool-bar button the panel belongs to: its tip is over Build.
    crBuild->SetCalloutOffset(bbBuild->mapTo(this, QPoint(bbBuild->width() / 2, 0)).x() - crBuild->x() -
                              crBuild->CalloutWidth() / 2);
    lbFileTypes = new QListWidget(crBuild);
    lbFileTypes->setObjectName(QStringLiteral("lbFileTypes"));
    lbFileTypes->setGeometry(24, 32, 224, 73);
    lbFileTypes->setFlow(QListView::LeftToRight);
    // Tab reaches the list, but a click in it does not take the keyboard focus.
    lbFileTypes->setFocusPolicy(Qt::TabFocus);
    lbTemplateFiles = new QListWidget(crBuild);
    lbTemplateFiles->setObjectName(QStringLiteral("lbTemplateFiles"));
    lbTemplateFiles->setGeometry(24, 120, 456, 233);
    // Labelled "Build" despite its name; the tool bar's Save is bbSaveProject, and the tool bar's
    // Build is bbBuild.
    bbSave = makeImageButton(crBuild, QStringLiteral("bbSave"), QStringLiteral("Build"),
                             QStringLiteral("build"), QRect(287, 32, 61, 73), 12);
    TImageButton *viewButton =
        makeImageButton(crBuild, QStringLiteral("bbViewPresentation"), QStringLiteral("View"),
                        QStringLiteral("view"), QRect(351, 32, 61, 73), 12);
    imgViewSavedPresentation = viewButton->FirstImage();
    // Replaces the name "imgViewPresentation" that makeImageButton derived from the button's name.
    imgViewSavedPresentation->setObjectName(QStringLiteral("imgViewSavedPresentation"));
    viewButton->setEnabled(false);
    bbViewPresentation = viewButton;
    bbCancelBuild = makeImageButton(crBuild, QStringLiteral("bbCancelBuild"), QStringLiteral("Finish"),
                                    QStringLiteral("finish"), QRect(415, 32, 61, 73), 12);

    // On the window itself, so that every control's place on the window is its own coordinate.
    AniRectangle = new TAniRectangle(this);
    AniRectangle->setObjectName(QStringLiteral("AniRectangle"));
    // Just a starting size; as a later child of the window it lies above the background and both
    // pop-ups.
    AniRectangle->setGeometry(0, 0, 50, 50);
    AniRectangle->SetFillColor(QColor(0xFF, 0xFF, 0xFF));
    AniRectangle->SetStrokeColor(QColor(0xD3, 0xD3, 0xD3));
    AniRectangle->SetStartOpacity(0.43);
    AniRectangle->SetMidOpacity(0.8);
    AniRectangle->SetFadeInTime(0.38);
    AniRectangle->SetFadeOutDelay(0.05);
    AniRectangle->SetFadeOutTime(0.2);
    AniRectangle->SetShapeshiftTime(0.3);

    // These come last because the controls above exist by now, and NameControls follows the other
    // two so that what they create is there as well.
    CreateWizardControls();
    CreateBuildPanelControls();
    NameControls();
}
