#pragma once

#include "gui/window/AnswerRecorder.h"

#include <QWidget>

class ProjectSession;
class QAbstractButton;
class QLabel;
class QPropertyAnimation;
class TFloatProgressBar;
class TStrokeLine;

// The row below the question page: the edition's banner, and the way through the questions:
// Previous, the strip that opens the question jump, Next, and the progress bar. Next and
// Previous record the answer (through the recorder the window hands over) and move the session;
// the page follows the session by itself.
class NavigationBar : public QWidget
{
    Q_OBJECT

public:
    explicit NavigationBar(ProjectSession &session, QWidget *parent = nullptr);

    void setAnswerRecorder(AnswerRecorder recorder) { m_recordAnswer = std::move(recorder); }
    // The banner; a null picture leaves its frame empty.
    void setBanner(const QPixmap &banner);
    // Where the question jump points.
    QWidget *questionJumpStrip() const { return m_jumpStrip; }

signals:
    // Next on the last question found every answer given.
    void lastQuestionCompleted();
    void questionJumpRequested();

private:
    void goToNext();
    void goToPrevious();
    void followPlace();
    void followQuestionModel();
    void connectKeyboard();
    void swellJumpStrip(bool swell);

    ProjectSession &m_session;
    AnswerRecorder m_recordAnswer;
    QWidget *m_bannerFrame = nullptr;
    QLabel *m_bannerImage = nullptr;
    QAbstractButton *m_previousButton = nullptr;
    QWidget *m_jumpStrip = nullptr;
    TStrokeLine *m_jumpStripLine = nullptr;
    QPropertyAnimation *m_jumpStripLineAnimation = nullptr;
    QAbstractButton *m_nextButton = nullptr;
    TFloatProgressBar *m_progressBar = nullptr;
    QPropertyAnimation *m_progressAnimation = nullptr;
};
