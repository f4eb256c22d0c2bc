#pragma once

#include <QWidget>

class ProjectSession;
class QAbstractButton;
class QLabel;
class QPropertyAnimation;
class QuestionJumpStrip;
class TFloatProgressBar;
class TStrokeLine;

// The row below the question page: the edition's banner, and the way through the questions:
// Previous, the strip that opens the question jump, Next, and the progress bar. Next and
// Previous move the session, which records the answer being typed first; the page follows the
// session by itself. Next stops at an answer its question refuses, and the session says why.
class NavigationBar : public QWidget
{
    Q_OBJECT

public:
    explicit NavigationBar(ProjectSession &session, QWidget *parent = nullptr);

    // The banner; a null picture leaves its frame empty.
    void setBanner(const QPixmap &banner);
    // Where the question jump points.
    QWidget *questionJumpStrip() const;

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
    QWidget *m_bannerFrame = nullptr;
    QLabel *m_bannerImage = nullptr;
    QAbstractButton *m_previousButton = nullptr;
    QuestionJumpStrip *m_jumpStrip = nullptr;
    TStrokeLine *m_jumpStripLine = nullptr;
    QPropertyAnimation *m_jumpStripLineAnimation = nullptr;
    QAbstractButton *m_nextButton = nullptr;
    TFloatProgressBar *m_progressBar = nullptr;
    QPropertyAnimation *m_progressAnimation = nullptr;
};
