/*
 * Forwards calls from tests to the main form and hands out its controls, dialogs and a few of its
 * internal steps. The probe keeps nothing but a reference to the form, so several probes on one
 * form see the same state, and a temporary one is enough for a single call. What it returns by
 * pointer or reference belongs to the form and stays usable after the probe is gone, but not after
 * the form is.
 */
#pragma once

#include "gui/window/MainForm.h"

// Test access to the window's controls and to the wizard steps that have no control of their
// own; the working state is read through form.session().
//
//   MainFormProbe(form).moAnswer()->toPlainText()
class MainFormProbe
{
public:
    // The form is referenced, not owned, and must outlive the probe.
    explicit MainFormProbe(TPelkoMainForm &form)
        : m_form(form)
    {
    }

// Accessor and form member share one name, so renaming a control in the form means renaming its
// line here, or the build fails. Type may be a base class of the member's own type, as long as the
// pointer converts implicitly. The macro is undefined after the list to keep it out of files that
// include this header.
#define PELKO_CONTROL(Type, name)                                                                            \
    Type *name() const                                                                                       \
    {                                                                                                        \
        return m_form.name;                                                                                  \
    }

    PELKO_CONTROL(QWidget, rectFormBackground)
    PELKO_CONTROL(QFrame, rectWorkBackground)
    PELKO_CONTROL(QWidget, Layout_TopMenu)
    PELKO_CONTROL(QWidget, Layout_InnerMenu)
    PELKO_CONTROL(QAbstractButton, bbNewProject)
    PELKO_CONTROL(QAbstractButton, bbLoadProject)
    PELKO_CONTROL(QAbstractButton, bbSaveProject)
    PELKO_CONTROL(QAbstractButton, bbBuild)
    PELKO_CONTROL(QAbstractButton, bbSupport)
    PELKO_CONTROL(QAbstractButton, bbFAQ)
    PELKO_CONTROL(QAbstractButton, bbTutorials)
    PELKO_CONTROL(TImage, imgSaveButton)
    PELKO_CONTROL(TImage, imgBuildButton)
    PELKO_CONTROL(QScrollArea, QuestionScrollArea)
    PELKO_CONTROL(QWidget, QuestionPage)
    PELKO_CONTROL(QLabel, lbCaption)
    PELKO_CONTROL(QLabel, lbQuestion)
    PELKO_CONTROL(QPlainTextEdit, moAnswer)
    PELKO_CONTROL(QWidget, rectMissingAnswer)
    PELKO_CONTROL(QFrame, rectBanner)
    PELKO_CONTROL(QLabel, TopImage)
    PELKO_CONTROL(QWidget, Layout_Navi)
    PELKO_CONTROL(QAbstractButton, bbPrevious)
    PELKO_CONTROL(QWidget, QuestionJumpLayout)
    PELKO_CONTROL(QAbstractButton, bbNext)
    PELKO_CONTROL(TFloatProgressBar, ProgressBar)
    PELKO_CONTROL(TAniCallout, QuestionJumpCallout)
    PELKO_CONTROL(QLabel, lbQuestionJumpHeader)
    PELKO_CONTROL(QWidget, QuestionJumpControlsLayout)
    PELKO_CONTROL(QLabel, lbQuestionJumpNumber)
    PELKO_CONTROL(QAbstractButton, bbCloseQuestionJumpPopup)
    PELKO_CONTROL(TAniCallout, crBuild)
    PELKO_CONTROL(QListWidget, lbFileTypes)
    PELKO_CONTROL(QListWidget, lbTemplateFiles)
    PELKO_CONTROL(QAbstractButton, bbSave)
    PELKO_CONTROL(QAbstractButton, bbViewPresentation)
    PELKO_CONTROL(QAbstractButton, bbCancelBuild)
    PELKO_CONTROL(TImage, imgViewSavedPresentation)
    PELKO_CONTROL(TAniRectangle, AniRectangle)
    PELKO_CONTROL(TStrokeLine, QuestionJumpLine)
    PELKO_CONTROL(QPropertyAnimation, QuestionJumpLineAnimation)
    PELKO_CONTROL(QPropertyAnimation, aniProgress)
    PELKO_CONTROL(TJumpTrackBox, cbJumpToQuestion)
#undef PELKO_CONTROL

    const QString &appDocDir() const
    {
        // The form's own string, not a copy: a reference kept by a test shows later changes.
        return m_form.AppDocDir;
    }
    TFileDialog &projectOpenDialog() const
    {
        // Returned as a non-const reference so that a test can prepare the very dialog object the
        // form holds. The const on the method covers only the probe, not the form behind the
        // reference.
        return m_form.ProjectOpenDialog;
    }
    TFileDialog &projectSaveDialog() const
    {
        return m_form.ProjectSaveDialog;
    }
    TFileDialog &presentationSaveDialog() const
    {
        return m_form.PresentationSaveDialog;
    }
    bool openProjectByDialog(TFileDialog &dialog) const
    {
        // The caller chooses the dialog, so a test can pass projectOpenDialog() or one of its own;
        // the form's result comes back unchanged.
        return m_form.OpenProjectByDialog(dialog);
    }
    bool saveProjectByDialog(TFileDialog &dialog) const
    {
        return m_form.SaveProjectByDialog(dialog);
    }

    // A build runs from the panel's Build until its last outcome has been shown.
    bool isBuilding() const
    {
        // Asked afresh of the form on each call, so a test can poll it while events are processed.
        return m_form.IsBuilding();
    }
    // The build panel's template check is under way; its marks follow when it ends.
    bool isCheckingTemplates() const
    {
        return m_form.IsCheckingTemplates();
    }
    // Makes the window's following builds draw the answer-list picks pelko-build --seed draws.
    void seedTemplateEngine(quint32 seed) const
    {
        m_form.SeedTemplateEngine(seed);
    }

    bool checkAnswersComplete() const
    {
        return m_form.CheckAnswersComplete();
    }
    void loadCurrentQuestion() const
    {
        m_form.LoadCurrentQuestion();
    }
    bool recordAnswer(bool interactive) const
    {
        // Both the flag and the returned result pass straight through; the probe adds no check of
        // its own.
        return m_form.RecordAnswer(interactive);
    }
    int questionQueuePosition() const
    {
        return m_form.GetQuestionQueuePosition();
    }
    bool setQuestionQueuePosition(int position) const
    {
        // The position is not range-checked here; the form's answer tells whether the call
        // succeeded.
        return m_form.SetQuestionQueuePosition(position);
    }

private:
    // Being a reference, it ties a probe to one form for life: probes can be copied but not
    // assigned.
    TPelkoMainForm &m_form;
};
