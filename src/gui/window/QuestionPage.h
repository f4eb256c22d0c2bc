#pragma once

#include "gui/window/AnswerRecorder.h"

#include <QHash>
#include <QSet>
#include <QWidget>

#include <optional>

class Dialogs;
class ProjectSession;
class QAbstractButton;
class QLabel;
class QPlainTextEdit;
class QScrollArea;

// The page of the current question: its section name and question text (which wrap, take room
// from the answer box for a long text and scroll beyond that) and the answer box, tinted while
// an answer it holds was refused. It shows whatever question the session makes current and
// records the box's answer into the session when asked to.
class QuestionPage : public QWidget
{
    Q_OBJECT

public:
    QuestionPage(ProjectSession &session, Dialogs &dialogs, QWidget *parent = nullptr);

    QPlainTextEdit *answerBox() const { return m_answerBox; }
    // The answer the box holds for recording; none while the box shows a long recorded answer
    // in part, read-only: that answer stands as it was recorded.
    std::optional<QString> answerInBox() const;
    bool isAnswerShownInPart() const { return m_answerShownInPart; }

    // Records the answer in the box under the current question's variable. A refused answer
    // with `feedback` Shown marks the box and shows the rule's message. While answers are held
    // (a build panel is open) nothing is recorded and the answer counts as given.
    bool recordAnswer(RefusalFeedback feedback);
    AnswerRecorder recorder();
    void setAnswersHeld(bool held) { m_answersHeld = held; }

    void focusAnswerBox();

    // Says on the page why the variables file at `path` gives no questions, and where the
    // edition's data folder is.
    void showVariableFileProblem(const QString &path, const QString &problem);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void showCurrentQuestion();
    void followQuestionModel();
    void followAnswers();
    void fillAnswerBox();
    // Shows the beginning of the current question's long answer, read-only, and says why.
    void showAnswerInPart(qsizetype length);
    // Empties the box of an answer shown in part, for the user to type another.
    void clearAnswerShownInPart();
    void answerEdited();
    void openLink(const QString &url);
    void tintMissingAnswerMark();
    // What the page says of the form a date or number answer takes ("Enter the date as
    // DD.MM.YYYY"); empty for a plain question and for an edition without a locale.
    QString answerFormHint() const;
    // The message for a refused answer: the question's own, or its kind's in the window's language.
    QString refusalMessage() const;
    // A date form such as "DD.MM.YYYY" in the letters of the window's language.
    static QString shownDateForm(const QString &form);
    // Places the texts and the answer box for the page's size and the texts shown: the texts take
    // the height they need, the answer box the rest down to a smallest height; beyond that the
    // texts scroll. Nothing is clipped.
    void layOutPage();
    static void showPageText(QLabel *label, const QString &html);

    ProjectSession &m_session;
    Dialogs &m_dialogs;
    QScrollArea *m_textArea = nullptr;
    QWidget *m_texts = nullptr;
    QLabel *m_sectionLabel = nullptr;
    QLabel *m_questionLabel = nullptr;
    QPlainTextEdit *m_answerBox = nullptr;
    QWidget *m_missingAnswerMark = nullptr;
    // Under the box while it shows an answer in part: what the box shows, and Clear.
    QWidget *m_partNote = nullptr;
    QLabel *m_partNoteText = nullptr;
    QAbstractButton *m_clearAnswerButton = nullptr;
    bool m_answerShownInPart = false;
    // True while the page itself fills the answer box: that is no edit of the user's.
    bool m_filling = false;
    bool m_answersHeld = false;
    // What the box held when the check refused it and the user left the question, by variable;
    // an answer recorded for the variable replaces it.
    QHash<QString, QString> m_refusedEdits;
    // Variables (in lower case) whose loaded answer the check refuses, until one is recorded.
    QSet<QString> m_invalidLoaded;
    // The question being shown gets the missing-answer mark once the box has the focus.
    bool m_markWhenShown = false;
};
