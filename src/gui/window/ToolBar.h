#pragma once

#include <QWidget>

class ProjectSession;
class QAbstractButton;
class QMenu;
class QTimer;
class QToolButton;
class TImage;

// The row of commands along the top of the window: New, Open and Save for projects, Build for
// documents, and the web pages (support, frequently asked questions, tutorials). It asks for the
// commands through its signals; the session decides which of them can be used: the project
// commands while there are questions, Build once the answers were found complete.
class ToolBar : public QWidget
{
    Q_OBJECT

public:
    explicit ToolBar(ProjectSession &session, QWidget *parent = nullptr);

    // Where the flight of a new project starts.
    QAbstractButton *newProjectButton() const { return m_newProjectButton; }
    // The projects opened or saved last, offered beside Open; the window fills it as it opens.
    QMenu *recentProjectsMenu() const { return m_recentProjectsMenu; }
    // Where the build panel points.
    QAbstractButton *buildButton() const { return m_buildButton; }

    // Shakes the pictures of Save and Build: the project is complete and ready for either.
    void pointAtSaveAndBuild();
    // Shakes Build's picture half a second from now, once the page has settled.
    void pointAtBuildSoon();

signals:
    void newProjectRequested();
    void openProjectRequested();
    void saveProjectRequested();
    void buildRequested();
    // Ctrl+B while answers are missing.
    void incompleteBuildRequested();
    void supportPageRequested();
    void faqPageRequested();
    void tutorialsPageRequested();

private:
    void followQuestionModel();
    void describeBuild();
    void connectShortcut(QAbstractButton *button, const QList<QKeySequence> &keys, const QString &action);

    ProjectSession &m_session;
    QAbstractButton *m_newProjectButton = nullptr;
    QAbstractButton *m_openProjectButton = nullptr;
    QToolButton *m_recentProjectsButton = nullptr;
    QMenu *m_recentProjectsMenu = nullptr;
    QAbstractButton *m_saveProjectButton = nullptr;
    QAbstractButton *m_buildButton = nullptr;
    QAbstractButton *m_supportButton = nullptr;
    QAbstractButton *m_faqButton = nullptr;
    QAbstractButton *m_tutorialsButton = nullptr;
    TImage *m_saveProjectIcon = nullptr;
    TImage *m_buildIcon = nullptr;
    QTimer *m_pointAtBuildTimer = nullptr;
};
