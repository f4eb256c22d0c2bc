#pragma once

#include "gui/controls/AniCallout.h"

class Announcer;
class ProjectSession;
class QAbstractButton;
class QLabel;
class TJumpTrackBox;

// The pop-up that goes straight to a question by its number. It offers the jump only once every
// question has an answer; until then it says so. It opens with the current number chosen, so
// that a number typed replaces it; a number beyond the questions is said to be so. Choosing a
// number makes that question the session's current one, which records the answer being typed.
class QuestionJumpBox : public TAniCallout
{
    Q_OBJECT

public:
    // `window` is the panel's parent and `locked` what it dims while open.
    QuestionJumpBox(ProjectSession &session, QWidget *window, QWidget *locked);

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
    void showHeader(const QString &text);

    ProjectSession &m_session;
    Announcer *m_announcer = nullptr;
    QLabel *m_headerLabel = nullptr;
    QWidget *m_jumpControls = nullptr;
    QLabel *m_numberLabel = nullptr;
    TJumpTrackBox *m_trackBox = nullptr;
    QAbstractButton *m_closeButton = nullptr;
};
