#pragma once

#include <QWidget>

class ProjectSession;
class QAbstractButton;
class QAction;
class QMenu;
class QTimer;
class QToolButton;
class TImage;
class WindowActions;

// The row of commands along the top of the window: New, Open and Save for projects, Build for
// documents, and the web pages (support, frequently asked questions, tutorials). Its buttons
// trigger the window's actions and follow them (the session decides which can be used: the
// project commands while there are questions), except Build, which is on once the answers were
// found complete. Its context menu offers every window action, About and Quit among them.
class ToolBar : public QWidget
{
    Q_OBJECT

public:
    ToolBar(ProjectSession &session, const WindowActions &actions, QWidget *parent = nullptr);

    // Where the flight of a new project starts.
    QAbstractButton *newProjectButton() const { return m_newProjectButton; }
    // The projects opened or saved last, offered beside Open; the window fills it as it opens.
    QMenu *recentProjectsMenu() const { return m_recentProjectsMenu; }
    // Where the build panel points.
    QAbstractButton *buildButton() const { return m_buildButton; }
    // Shown for questions with logic only.
    QAbstractButton *reviewButton() const { return m_reviewButton; }
    QAbstractButton *outlineButton() const { return m_outlineButton; }

    // Shakes the pictures of Save and Build: the project is complete and ready for either.
    void pointAtSaveAndBuild();
    // Shakes Build's picture half a second from now, once the page has settled.
    void pointAtBuildSoon();

    // Room for the command buttons; with the buttons of questions with logic, the help buttons
    // (Support, FAQ, Tutorials) show only where the bar is wide enough for them too, so that the
    // window fits a small or magnified screen.
    QSize minimumSizeHint() const override;

signals:
    void supportPageRequested();
    void faqPageRequested();
    void tutorialsPageRequested();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // The width the bar needs with the help buttons, and without them.
    int widthWith(bool helpButtons) const;
    void fitHelpButtons();

    void followQuestionModel();
    void describeBuild();
    // The button triggers `action`, is usable while it is, and names its keys.
    void followAction(QAbstractButton *button, QAction *action);

    ProjectSession &m_session;
    QAction *m_buildAction = nullptr;
    QAbstractButton *m_newProjectButton = nullptr;
    QAbstractButton *m_openProjectButton = nullptr;
    QToolButton *m_recentProjectsButton = nullptr;
    QMenu *m_recentProjectsMenu = nullptr;
    QAbstractButton *m_saveProjectButton = nullptr;
    QAbstractButton *m_buildButton = nullptr;
    QAbstractButton *m_reviewButton = nullptr;
    QAbstractButton *m_outlineButton = nullptr;
    QAbstractButton *m_supportButton = nullptr;
    QAbstractButton *m_faqButton = nullptr;
    QAbstractButton *m_tutorialsButton = nullptr;
    QWidget *m_helpDivider = nullptr;
    TImage *m_saveProjectIcon = nullptr;
    TImage *m_buildIcon = nullptr;
    QTimer *m_pointAtBuildTimer = nullptr;
};
