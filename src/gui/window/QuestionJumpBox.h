#pragma once

#include "gui/controls/AniCallout.h"
#include "gui/window/AnswerRecorder.h"

class ProjectSession;
class QAbstractButton;
class QLabel;
class TJumpTrackBox;

// The pop-up that goes straight to a question by its number. It offers the jump only once every
// question has an answer; until then it says so. Choosing a number records the answer in the box
// and makes that question the session's current one.
class QuestionJumpBox : public TAniCallout
{
    Q_OBJECT

public:
    // `window` is the panel's parent and `locked` what it dims while open.
    QuestionJumpBox(ProjectSession &session, QWidget *window, QWidget *locked);

    void setAnswerRecorder(AnswerRecorder recorder) { m_recordAnswer = std::move(recorder); }
    // Pops in, pointing at `anchor`.
    void open(const QWidget *anchor);
    // Keeps pointing at `anchor` after the window changed its size.
    void follow(const QWidget *anchor);

signals:
    // However the box closed: the user goes on typing in the answer box.
    void closed();

protected:
    void changeEvent(QEvent *event) override;

private:
    void jumpToChosenQuestion();

    ProjectSession &m_session;
    AnswerRecorder m_recordAnswer;
    QLabel *m_headerLabel = nullptr;
    QWidget *m_jumpControls = nullptr;
    QLabel *m_numberLabel = nullptr;
    TJumpTrackBox *m_trackBox = nullptr;
    QAbstractButton *m_closeButton = nullptr;
};
