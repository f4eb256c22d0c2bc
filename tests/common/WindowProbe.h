#pragma once

#include "core/session/ProjectSession.h"
#include "gui/controls/AniRectangle.h"
#include "gui/controls/FloatProgressBar.h"
#include "gui/controls/Image.h"
#include "gui/controls/JumpTrackBox.h"
#include "gui/controls/StrokeLine.h"
#include "gui/window/BuildPanel.h"
#include "gui/window/DocumentBuilder.h"
#include "gui/window/FilePanels.h"
#include "gui/window/MainWindow.h"
#include "gui/window/QuestionJumpBox.h"
#include "gui/window/QuestionPage.h"

#include <QAbstractButton>
#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QtGlobal>

// The caption as the window system shows it: the unsaved-changes mark "*" in place of "[*]"
// while the window is modified.
inline QString shownTitle(const QWidget &window)
{
    QString title = window.windowTitle();
    return title.replace(QStringLiteral("[*]"), window.isWindowModified() ? QStringLiteral("*") : QString());
}

// The window's controls as a test finds them: by their object names, the way an accessibility
// tool or a style sheet finds them. A name that is missing ends the test program at once, with
// the name, rather than with a null pointer further on.
//
//   WindowProbe(window).answerBox()->toPlainText()
class WindowProbe
{
public:
    explicit WindowProbe(MainWindow &window)
        : m_window(window)
    {
    }

    template <typename T> T *control(const char *name) const
    {
        T *found = m_window.findChild<T *>(QString::fromLatin1(name));
        if (!found)
            qFatal("the window has no %s named %s", T::staticMetaObject.className(), name);
        return found;
    }

#define PELKO_CONTROL(Type, name)                                                                            \
    Type *name() const                                                                                       \
    {                                                                                                        \
        return control<Type>(#name);                                                                         \
    }

    // The tool bar.
    PELKO_CONTROL(QWidget, toolBar)
    PELKO_CONTROL(QAbstractButton, newProjectButton)
    PELKO_CONTROL(QAbstractButton, openProjectButton)
    PELKO_CONTROL(QAbstractButton, saveProjectButton)
    PELKO_CONTROL(QAbstractButton, buildButton)
    PELKO_CONTROL(QAbstractButton, supportButton)
    PELKO_CONTROL(QAbstractButton, faqButton)
    PELKO_CONTROL(QAbstractButton, tutorialsButton)
    PELKO_CONTROL(TImage, saveProjectIcon)
    PELKO_CONTROL(TImage, buildIcon)
    // The work area: the question page and the navigation bar.
    PELKO_CONTROL(QFrame, workArea)
    PELKO_CONTROL(QuestionPage, questionPage)
    PELKO_CONTROL(QScrollArea, questionTextArea)
    PELKO_CONTROL(QWidget, questionTexts)
    PELKO_CONTROL(QLabel, sectionLabel)
    PELKO_CONTROL(QLabel, questionLabel)
    PELKO_CONTROL(QPlainTextEdit, answerBox)
    PELKO_CONTROL(QWidget, missingAnswerMark)
    PELKO_CONTROL(QLabel, answerStatus)
    PELKO_CONTROL(QWidget, answerPartNote)
    PELKO_CONTROL(QAbstractButton, clearAnswerButton)
    PELKO_CONTROL(QWidget, navigationBar)
    PELKO_CONTROL(QFrame, bannerFrame)
    PELKO_CONTROL(QLabel, bannerImage)
    PELKO_CONTROL(QWidget, questionNavigation)
    PELKO_CONTROL(QAbstractButton, previousButton)
    PELKO_CONTROL(QWidget, questionJumpStrip)
    PELKO_CONTROL(TStrokeLine, questionJumpStripLine)
    PELKO_CONTROL(QPropertyAnimation, questionJumpStripLineAnimation)
    PELKO_CONTROL(QAbstractButton, nextButton)
    PELKO_CONTROL(TFloatProgressBar, progressBar)
    PELKO_CONTROL(QPropertyAnimation, progressAnimation)
    // The question jump.
    PELKO_CONTROL(QuestionJumpBox, questionJumpBox)
    PELKO_CONTROL(QLabel, jumpHeaderLabel)
    PELKO_CONTROL(QWidget, jumpControls)
    PELKO_CONTROL(QLabel, jumpNumberLabel)
    PELKO_CONTROL(TJumpTrackBox, jumpTrackBox)
    PELKO_CONTROL(QAbstractButton, closeJumpButton)
    // The build panel.
    PELKO_CONTROL(BuildPanel, buildPanel)
    PELKO_CONTROL(QListWidget, documentKindList)
    PELKO_CONTROL(QListWidget, templateList)
    PELKO_CONTROL(QAbstractButton, buildDocumentButton)
    PELKO_CONTROL(QAbstractButton, viewDocumentButton)
    PELKO_CONTROL(QAbstractButton, finishButton)
    PELKO_CONTROL(TImage, viewDocumentIcon)
    PELKO_CONTROL(TAniRectangle, attentionRectangle)
    // The objects that carry out the commands.
    PELKO_CONTROL(DocumentBuilder, documentBuilder)
    PELKO_CONTROL(QAction, newProjectAction)
    PELKO_CONTROL(QAction, openProjectAction)
    PELKO_CONTROL(QAction, saveProjectAction)
    PELKO_CONTROL(QAction, buildAction)
    PELKO_CONTROL(QAction, closeAction)
    PELKO_CONTROL(QAction, quitAction)
    PELKO_CONTROL(QAction, aboutAction)
#undef PELKO_CONTROL

    // Steps that have a control of their own only in part.
    bool openProjectByDialog(FileDialog &panel) const
    {
        return chooseFileToOpen(m_window.dialogs(), &m_window, panel);
    }
    bool saveProjectByDialog(FileDialog &panel) const
    {
        return chooseFileToSave(m_window.dialogs(), &m_window, panel);
    }
    bool isBuilding() const
    {
        return buildPanel()->isBuilding();
    }
    bool isCheckingTemplates() const
    {
        return buildPanel()->isCheckingTemplates();
    }

private:
    MainWindow &m_window;
};
