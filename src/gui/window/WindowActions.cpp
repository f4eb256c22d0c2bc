/*
 * Creates the window's commands as actions with their texts, keys and menu roles, and keeps those
 * that depend on the questions in step with the session. followQuestionModel runs once at
 * construction and again whenever the question model changes, and sets which commands can be used.
 */
#include "gui/window/WindowActions.h"

#include "core/session/ProjectSession.h"

#include <QAction>
#include <QKeySequence>
#include <QWidget>

namespace {

QAction *makeAction(QWidget *window, const char *name, const QString &text, const QString &description,
                    QList<QKeySequence> keys)
{
    auto *action = new QAction(text, window);
    action->setObjectName(QString::fromLatin1(name));
    action->setToolTip(description);
    action->setStatusTip(description);
    // An empty sequence is no key, and in first place it would be the one the tool bar names in a
    // tooltip.
    keys.removeAll(QKeySequence());
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    // A window shortcut works through a widget the action belongs to, so the keys need this even
    // where no menu or button shows the action.
    window->addAction(action);
    return action;
}

// The platform's keys for `key`, with `also` where the platform has it not.
QList<QKeySequence> keysOf(QKeySequence::StandardKey key, const QKeySequence &also = QKeySequence())
{
    QList<QKeySequence> keys = QKeySequence::keyBindings(key);
    // The extra key goes last, so the platform's own key stays the first. Where the platform
    // already has Ctrl+Q for Quit, the list is left as it is.
    if (!also.isEmpty() && !keys.contains(also))
        keys.append(also);
    return keys;
}

} // namespace

WindowActions::WindowActions(ProjectSession &session, QWidget *window)
    : QObject(window)
    , m_session(session)
{
    setObjectName(QStringLiteral("windowActions"));
    m_newProject =
        makeAction(window, "newProjectAction", tr("&New"), tr("New project"), keysOf(QKeySequence::New));
    m_openProject = makeAction(window, "openProjectAction", tr("&Open…"), tr("Open a project"),
                               keysOf(QKeySequence::Open));
    m_saveProject = makeAction(window, "saveProjectAction", tr("&Save…"), tr("Save the answers as a project"),
                               keysOf(QKeySequence::Save));
    m_build = makeAction(window, "buildAction", tr("&Build…"), tr("Build a document"),
                         {QKeySequence(Qt::CTRL | Qt::Key_B)});
    m_close = makeAction(window, "closeAction", tr("&Close"), tr("Close the window"),
                         keysOf(QKeySequence::Close, QKeySequence(Qt::CTRL | Qt::Key_W)));
    m_quit = makeAction(window, "quitAction", tr("&Quit"), tr("Quit Pelko"),
                        keysOf(QKeySequence::Quit, QKeySequence(Qt::CTRL | Qt::Key_Q)));
    m_about = makeAction(window, "aboutAction", tr("&About Pelko"), tr("About Pelko"), {});
    m_outline = makeAction(window, "outlineAction", tr("Show the &Outline"),
                           tr("Show or hide the outline of the questions"), {QKeySequence(Qt::Key_F9)});
    // Triggering the action flips its check mark, which stands for an outline shown or hidden.
    m_outline->setCheckable(true);
    m_review = makeAction(window, "reviewAction", tr("&Review the Answers"),
                          tr("Review every answer before building"), {QKeySequence(Qt::CTRL | Qt::Key_R)});
    // On macOS the role moves About and Quit to the application menu, whatever their translated
    // texts are.
    m_about->setMenuRole(QAction::AboutRole);
    m_quit->setMenuRole(QAction::QuitRole);
    connect(&m_session, &ProjectSession::questionModelChanged, this, &WindowActions::followQuestionModel);
    // The signal reports later changes; the state at the start has to be set here.
    followQuestionModel();
}

void WindowActions::followQuestionModel()
{
    // Without questions there is nothing to start, open or save answers for, nor to build from.
    const bool hasModel = m_session.hasQuestionModel();
    // Close, Quit and About are left out of this list, so they stay usable without questions.
    for (QAction *action : {m_newProject, m_openProject, m_saveProject, m_build})
        action->setEnabled(hasModel);
    // The outline and the review belong to questions with logic: other editions' windows stay as
    // they were.
    const bool hasLogic = hasModel && m_session.questionLogic();
    // Hidden as well as disabled, so a menu shows no greyed entry for them. Without a model
    // hasLogic is false and the session is not asked about logic at all.
    for (QAction *action : {m_outline, m_review}) {
        action->setEnabled(hasLogic);
        action->setVisible(hasLogic);
    }
}
