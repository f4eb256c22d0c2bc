#include "gui/window/ToolBar.h"

#include "core/session/ProjectSession.h"
#include "gui/controls/ControlHelper.h"
#include "gui/controls/Image.h"
#include "gui/controls/ImageButton.h"
#include "gui/window/EventHook.h"
#include "gui/window/MissingAnswers.h"
#include "gui/window/WindowActions.h"
#include "gui/window/WindowControls.h"
#include "gui/window/WindowShortcuts.h"

#include <QAction>
#include <QBoxLayout>
#include <QFrame>
#include <QMenu>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>

namespace {

constexpr QSize ButtonSize(78, 81);
constexpr int ImageMargin = 14;
// The drop-down beside Open: wide enough to hit at once.
constexpr QSize RecentButtonSize(24, 36);

// A thin vertical line centred in a 14-pixel strip, in the palette's colour for lines. The
// strips are narrow enough for the row to fit the window's default width with the drop-down.
void addDivider(QBoxLayout *row, QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setObjectName(QStringLiteral("divider"));
    line->setFixedSize(1, ButtonSize.height() - 32);
    line->setBackgroundRole(QPalette::Mid);
    line->setAutoFillBackground(true);
    row->addSpacing(6);
    row->addWidget(line, 0, Qt::AlignVCenter);
    row->addSpacing(7);
}

void shake(TImage *icon)
{
    uxAni(icon)->shakeBriefly(0);
}

} // namespace

ToolBar::ToolBar(ProjectSession &session, const WindowActions &actions, QWidget *parent)
    : QWidget(parent)
    , m_session(session)
    , m_buildAction(actions.build())
{
    setObjectName(QStringLiteral("toolBar"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 0, 8, 0);
    row->setSpacing(0);
    const auto addButton = [this, row](const QString &name, const QString &text, const QString &icon) {
        TImageButton *button = makeImageButton(this, name + QStringLiteral("Button"), text, icon,
                                               name + QStringLiteral("Icon"), ButtonSize, ImageMargin);
        row->addWidget(button);
        return button;
    };
    m_newProjectButton = addButton(QStringLiteral("newProject"), tr("New"), QStringLiteral("new"));
    m_openProjectButton = addButton(QStringLiteral("openProject"), tr("Open"), QStringLiteral("open"));
    // A narrow drop-down beside Open: the recent projects, by mouse or by Tab and Space.
    m_recentProjectsButton = new QToolButton(this);
    m_recentProjectsButton->setObjectName(QStringLiteral("recentProjectsButton"));
    m_recentProjectsButton->setArrowType(Qt::DownArrow);
    m_recentProjectsButton->setAutoRaise(true);
    m_recentProjectsButton->setFocusPolicy(Qt::StrongFocus);
    m_recentProjectsButton->setFixedSize(RecentButtonSize);
    m_recentProjectsButton->setPopupMode(QToolButton::InstantPopup);
    m_recentProjectsMenu = new QMenu(m_recentProjectsButton);
    m_recentProjectsMenu->setObjectName(QStringLiteral("recentProjectsMenu"));
    m_recentProjectsButton->setMenu(m_recentProjectsMenu);
    m_recentProjectsButton->setAccessibleName(tr("Recent projects"));
    m_recentProjectsButton->setToolTip(tr("Open a recent project"));
    row->addWidget(m_recentProjectsButton, 0, Qt::AlignVCenter);
    TImageButton *save = addButton(QStringLiteral("saveProject"), tr("Save"), QStringLiteral("save"));
    m_saveProjectButton = save;
    m_saveProjectIcon = save->firstImage();
    addDivider(row, this);
    TImageButton *build = addButton(QStringLiteral("build"), tr("Build"), QStringLiteral("build"));
    m_buildButton = build;
    m_buildIcon = build->firstImage();
    addDivider(row, this);
    m_supportButton = addButton(QStringLiteral("support"), tr("Support"), QStringLiteral("support"));
    m_faqButton = addButton(QStringLiteral("faq"), tr("FAQ"), QStringLiteral("faq"));
    m_tutorialsButton = addButton(QStringLiteral("tutorials"), tr("Tutorials"), QStringLiteral("tutorials"));
    row->addStretch(1);

    m_newProjectButton->setAccessibleName(tr("New project"));
    m_openProjectButton->setAccessibleName(tr("Open a project"));
    m_saveProjectButton->setAccessibleName(tr("Save the answers"));
    m_buildButton->setAccessibleName(tr("Build a document"));
    m_supportButton->setAccessibleName(tr("Support"));
    m_faqButton->setAccessibleName(tr("Frequently asked questions"));
    m_tutorialsButton->setAccessibleName(tr("Tutorials"));
    m_supportButton->setToolTip(tr("Open the support page in your browser"));
    m_faqButton->setToolTip(tr("Open the frequently asked questions in your browser"));

    followAction(m_newProjectButton, actions.newProject());
    followAction(m_openProjectButton, actions.openProject());
    followAction(m_saveProjectButton, actions.saveProject());
    // Build triggers its action too (Ctrl+B also while the button is off: the window then says
    // which answers are missing), but it is on only for a complete project.
    connect(m_buildButton, &QAbstractButton::clicked, m_buildAction, &QAction::trigger);
    connect(m_supportButton, &QAbstractButton::clicked, this, &ToolBar::supportPageRequested);
    connect(m_faqButton, &QAbstractButton::clicked, this, &ToolBar::faqPageRequested);
    connect(m_tutorialsButton, &QAbstractButton::clicked, this, &ToolBar::tutorialsPageRequested);
    connectButtonShortcut(this, m_tutorialsButton, QKeySequence::keyBindings(QKeySequence::HelpContents),
                          tr("Open the tutorials in your browser"));
    // The window's every command, also those without a button, from the bar's context menu
    // (a right click, or the menu key on a button of the bar).
    setContextMenuPolicy(Qt::ActionsContextMenu);
    for (QAction *action : {actions.newProject(), actions.openProject(), actions.saveProject(),
                            actions.build(), actions.about(), actions.close(), actions.quit()})
        addAction(action);
    // The pointer on Build is attention enough: the shake stops.
    onEvent(m_buildButton, QEvent::Enter, [this](QEvent *) {
        uxAni(m_buildIcon)->stopAllAnimation();
        return false;
    });

    connect(&m_session, &ProjectSession::questionModelChanged, this, &ToolBar::followQuestionModel);
    connect(&m_session, &ProjectSession::answersChanged, this, &ToolBar::describeBuild);
    connect(&m_session, &ProjectSession::completenessChecked, this, [this](bool complete) {
        m_buildButton->setEnabled(complete);
        describeBuild();
    });
    followQuestionModel();
}

void ToolBar::followAction(QAbstractButton *button, QAction *action)
{
    connect(button, &QAbstractButton::clicked, action, &QAction::trigger);
    const auto follow = [button, action] {
        button->setEnabled(action->isEnabled());
        button->setToolTip(tooltipWithKeys(action->toolTip(), action->shortcuts().mid(0, 1)));
    };
    connect(action, &QAction::changed, button, follow);
    follow();
}

void ToolBar::followQuestionModel()
{
    // The recent projects are opened as Open opens a project.
    m_recentProjectsButton->setEnabled(m_session.hasQuestionModel());
    if (!m_session.hasQuestionModel() || !m_session.isComplete())
        m_buildButton->setEnabled(false);
    describeBuild();
}

void ToolBar::describeBuild()
{
    // Greyed out, Build says what it waits for.
    QString tooltip = tooltipWithKeys(tr("Build a document"), {QKeySequence(Qt::CTRL | Qt::Key_B)});
    if (m_session.hasQuestionModel() && !m_buildButton->isEnabled()) {
        const MissingAnswers missing(m_session);
        if (!missing.isEmpty())
            tooltip += u'\n' + tr("These questions have no answer yet:") + u'\n' + missing.described();
    }
    m_buildButton->setToolTip(tooltip);
}

void ToolBar::pointAtSaveAndBuild()
{
    shake(m_saveProjectIcon);
    shake(m_buildIcon);
}

void ToolBar::pointAtBuildSoon()
{
    // The tool bar's own timer: it never outlives the tool bar.
    if (!m_pointAtBuildTimer) {
        // Timer and connection are made once, on the first call; connecting on each call would add
        // a further shake every time.
        m_pointAtBuildTimer = new QTimer(this);
        m_pointAtBuildTimer->setSingleShot(true);
        m_pointAtBuildTimer->setInterval(500);
        // Never early: a coarse timer may wake a twentieth before its time.
        m_pointAtBuildTimer->setTimerType(Qt::PreciseTimer);
        connect(m_pointAtBuildTimer, &QTimer::timeout, this, [this] { shake(m_buildIcon); });
    }
    // Starting a running timer begins its interval again: calls at 0 and 300 ms give a single
    // shake, at 800 ms.
    m_pointAtBuildTimer->start();
}
