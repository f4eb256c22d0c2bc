#include "gui/window/QuestionJumpBox.h"

#include "core/session/ProjectSession.h"
#include "core/wizard/QuestionQueue.h"
#include "gui/controls/Announcer.h"
#include "gui/controls/CloseButton.h"
#include "gui/controls/JumpTrackBox.h"
#include "gui/window/WindowControls.h"
#include "gui/window/WindowShortcuts.h"

#include <QBoxLayout>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QLabel>
#include <QShortcut>
#include <QSignalBlocker>

namespace {

constexpr QSize BoxSize(225, 98);
// Where the pointer sits along the box when there is room for it.
constexpr int PreferredTip = 136;

} // namespace

QuestionJumpBox::QuestionJumpBox(ProjectSession &session, QWidget *window, QWidget *locked)
    : TAniCallout(window)
    , m_session(session)
{
    setObjectName(QStringLiteral("questionJumpBox"));
    setUpCallout(this, locked);
    setAccessibleName(tr("Go to a question"));
    setCalloutPosition(TCalloutPosition::Bottom);
    resize(BoxSize);
    m_headerLabel = new QLabel(this);
    m_headerLabel->setObjectName(QStringLiteral("jumpHeaderLabel"));
    m_headerLabel->setGeometry(14, 6, 178, 36);
    m_headerLabel->setWordWrap(true);
    m_jumpControls = new QWidget(this);
    m_jumpControls->setObjectName(QStringLiteral("jumpControls"));
    m_jumpControls->setGeometry(14, 46, 197, 28);
    auto *row = new QHBoxLayout(m_jumpControls);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    m_numberLabel = new QLabel(tr("Question #:"), m_jumpControls);
    m_numberLabel->setObjectName(QStringLiteral("jumpNumberLabel"));
    row->addWidget(m_numberLabel);
    m_trackBox = new TJumpTrackBox(m_jumpControls);
    m_trackBox->setObjectName(QStringLiteral("jumpTrackBox"));
    row->addWidget(m_trackBox, 1);
    m_trackBox->numberBox()->setAccessibleName(tr("Question number"));
    m_numberLabel->setBuddy(m_trackBox->numberBox());
    auto *close = new TCloseButton(this);
    close->setObjectName(QStringLiteral("closeJumpButton"));
    close->setText(tr("X"));
    close->setAccessibleName(tr("Close"));
    close->setToolTip(tooltipWithKeys(tr("Close"), {QKeySequence(Qt::Key_Escape)}));
    close->setGeometry(197, 6, 22, 22);
    m_closeButton = close;
    m_announcer = new Announcer(this);

    connect(m_trackBox, &TJumpTrackBox::valueChanged, this, &QuestionJumpBox::jumpToChosenQuestion);
    connect(m_closeButton, &QAbstractButton::clicked, this, [this] { popOut(true); });
    auto *closeShortcut = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    closeShortcut->setContext(Qt::WidgetWithChildrenShortcut);
    connect(closeShortcut, &QShortcut::activated, this, [this] { popOut(true); });
    onCalloutHide = [this](QObject *) { emit closed(); };
}

void QuestionJumpBox::follow(const QWidget *anchor)
{
    placeCalloutAt(this, anchor, PreferredTip);
}

void QuestionJumpBox::open(const QWidget *anchor)
{
    if (!m_session.hasQuestionModel())
        return;
    follow(anchor);
    {
        // Filling the box is no jump; the change handler would only show this question again.
        const QSignalBlocker blocker(m_trackBox);
        m_trackBox->setMinimum(1);
        m_trackBox->setMaximum(m_session.totalQuestions());
        m_trackBox->setValue(m_session.queuePosition() + 1);
    }
    // The answer in the box counts towards completeness although Next was not pressed.
    m_session.commitDraft();
    const bool complete = m_session.checkCompleteness();
    showHeader(complete ? tr("Choose a question to go to:") : tr("Please complete the project first"));
    m_jumpControls->setEnabled(complete);
    popIn(true);
    if (complete) {
        m_trackBox->setFocus(Qt::PopupFocusReason);
        // Typing replaces the number shown.
        m_trackBox->numberBox()->selectAll();
    } else {
        m_closeButton->setFocus(Qt::PopupFocusReason);
    }
}

void QuestionJumpBox::jumpToChosenQuestion()
{
    // The box is filled while the window is made; that is no jump.
    if (!window()->isVisible())
        return;
    const bool jumped = m_session.setQueuePosition(queuePositionForJumpNumber(m_trackBox->value()));
    // A number beyond the questions changes nothing, and the box says so.
    if (jumped) {
        showHeader(tr("Choose a question to go to:"));
    } else {
        showHeader(tr("There is no question %1; choose 1 to %2.")
                       .arg(m_trackBox->numberBox()->text())
                       .arg(m_session.totalQuestions()));
        m_announcer->announce(m_headerLabel->text());
    }
    // The user goes on choosing in the box; showing the question took the focus from it.
    if (isVisible()) {
        m_trackBox->setFocus(Qt::PopupFocusReason);
        m_trackBox->numberBox()->selectAll();
    }
}

void QuestionJumpBox::showHeader(const QString &text)
{
    m_headerLabel->setText(text);
    // The number box is where the keyboard is: it tells a screen reader what the box says.
    m_trackBox->numberBox()->setAccessibleDescription(text);
}

// Colours the callout anew when the palette changes while the program runs, for instance between
// light and dark.
void QuestionJumpBox::changeEvent(QEvent *event)
{
    TAniCallout::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        colourCallout(this);
}
