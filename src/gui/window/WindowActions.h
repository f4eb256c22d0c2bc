#pragma once

#include <QObject>

class ProjectSession;
class QAction;
class QWidget;

// The window's commands as actions, which the tool bar's buttons and the keys trigger alike: New,
// Open, Save and Build, Close (Ctrl+W) and Quit (Ctrl+Q), and About; for an edition whose
// questions have logic (edition_format=2) also the outline (F9, shown or hidden) and the review of
// the answers (Ctrl+R). Each has an object name (newProjectAction, ..., aboutAction,
// outlineAction, reviewAction) and works anywhere in the window it is given. The session decides
// which can be used: the project commands and Build while there are questions.
class WindowActions : public QObject
{
    Q_OBJECT

public:
    WindowActions(ProjectSession &session, QWidget *window);

    QAction *newProject() const { return m_newProject; }
    QAction *openProject() const { return m_openProject; }
    QAction *saveProject() const { return m_saveProject; }
    QAction *build() const { return m_build; }
    QAction *close() const { return m_close; }
    QAction *quit() const { return m_quit; }
    QAction *about() const { return m_about; }
    QAction *outline() const { return m_outline; }
    QAction *review() const { return m_review; }

private:
    void followQuestionModel();

    ProjectSession &m_session;
    QAction *m_newProject = nullptr;
    QAction *m_openProject = nullptr;
    QAction *m_saveProject = nullptr;
    QAction *m_build = nullptr;
    QAction *m_close = nullptr;
    QAction *m_quit = nullptr;
    QAction *m_about = nullptr;
    QAction *m_outline = nullptr;
    QAction *m_review = nullptr;
};
