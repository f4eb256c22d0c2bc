#pragma once

#include <QWidget>

class Announcer;
class ChoiceBox;
class Dialogs;
class GroupTable;
class ProjectSession;
class QAbstractButton;
class QLabel;
class QPlainTextEdit;
class QScrollArea;

// The page of the current question: its section name and question text (which wrap, take room
// from the answer box for a long text and scroll beyond that), the answer box, tinted while the
// answer it holds is refused, and a line under it that says why, or that every question is
// answered. It shows the question the session entered and hands what the user types to the
// session as its draft; the session records it.
class QuestionPage : public QWidget
{
    Q_OBJECT

public:
    QuestionPage(ProjectSession &session, Dialogs &dialogs, QWidget *parent = nullptr);

    QPlainTextEdit *answerBox() const { return m_answerBox; }
    ChoiceBox *choiceBox() const { return m_choiceBox; }
    GroupTable *groupTable() const { return m_groupTable; }
    bool isAnswerShownInPart() const { return m_answerShownInPart; }

    void focusAnswerBox();
    // Says under the answer box, and to screen readers, that every question has an answer and
    // Build makes a document from them; the next question shown takes it away.
    void showAllAnswered();

    // Says on the page why the variables file at `path` gives no questions, and where the
    // edition's data folder is.
    void showVariableFileProblem(const QString &path, const QString &problem);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // Shows the question the session entered; a new place is said to screen readers too.
    void showCurrentQuestion(bool announced);
    void followQuestionModel();
    void followAnswers();
    void followRefusal(const QString &message);
    void followAcceptance();
    void fillAnswerBox();
    // Which control takes the answer: the answer box, the choice box for a choice question, or
    // the group's table for a repeated section's place.
    QWidget *answerControl() const;
    // Shows the control the current place answers with, and the computed values of its section.
    void showAnswerControl();
    void fillChoice();
    void showComputedValues();
    // Shows the beginning of the current question's long answer, read-only, and says why.
    void showAnswerInPart();
    // Empties the box of an answer shown in part, for the user to type another.
    void clearAnswerShownInPart();
    void answerEdited();
    void openLink(const QString &url);
    void tintMissingAnswerMark();
    // The line under the answer box: `text`, or nothing.
    void showStatus(const QString &text);
    // What the page says of the form a date or number answer takes ("Enter the date as
    // DD.MM.YYYY"); empty for a plain question and for an edition without a locale.
    QString answerFormHint() const;
    // The words for a refused answer: the question's own message (`message`, from the session), or
    // its kind's in the window's language.
    QString refusalMessage(const QString &message) const;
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
    ChoiceBox *m_choiceBox = nullptr;
    GroupTable *m_groupTable = nullptr;
    // Under the answer: the values the section's answers work out, read-only.
    QLabel *m_computedValues = nullptr;
    QWidget *m_missingAnswerMark = nullptr;
    // Under the box: why an answer was refused, or that every question is answered.
    QLabel *m_answerStatus = nullptr;
    // Under the box while it shows an answer in part: what the box shows, and Clear.
    QWidget *m_partNote = nullptr;
    QLabel *m_partNoteText = nullptr;
    QAbstractButton *m_clearAnswerButton = nullptr;
    Announcer *m_announcer = nullptr;
    bool m_answerShownInPart = false;
    // True while the page itself fills the answer box: that is no edit of the user's.
    bool m_filling = false;
    // The question being shown gets the missing-answer mark once the box has the focus.
    bool m_markWhenShown = false;
};
