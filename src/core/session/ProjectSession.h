#pragma once

#include "core/base/NameValueList.h"
#include "core/wizard/AnswerValidation.h"
#include "core/wizard/InvalidAnswers.h"
#include "core/wizard/QuestionFlow.h"
#include "core/wizard/QuestionLine.h"
#include "core/wizard/QuestionLogic.h"
#include "core/wizard/QuestionModel.h"
#include "core/wizard/QuestionQueue.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>

#include <optional>

// The working state of one session with the wizard: the edition's questions, the answers given
// so far, the answer being typed, which question is current, whether anything changed since the
// answers were last loaded or saved, and which project and document were loaded and saved last.
// The window shows it and changes it only through these operations; pelko-build loads its
// projects with it too.
//
// Answers are kept as the project file holds them: name=value lines, values escaped
// (core/base/AnswerEscaping.h), names compared without regard to letter case.
//
// The answer being typed is a draft: the view hands over what the answer box holds as it
// changes, and the session records it when the user moves on (every move, save and build commits
// it). A draft the question's check refuses stays with its question, so leaving a question never
// throws typing away; whether anything is unsaved follows from the answers and the drafts held.
class ProjectSession : public QObject
{
    Q_OBJECT

public:
    explicit ProjectSession(QObject *parent = nullptr);

    // ---- The question model ----

    // True from setQuestionModel until clear(): there are questions to show and answer.
    bool hasQuestionModel() const { return m_model.has_value(); }
    // Empty without a model.
    const QList<QStringList> &questions() const;
    const QStringList &sectionNames() const;
    int totalQuestions() const { return m_model ? m_model->totalQuestions : 0; }

    // Takes the questions of an edition: no answers yet, the first question current, nothing
    // unsaved.
    void setQuestionModel(QuestionModel model);
    // Forgets the questions and the answers: the first place current, nothing unsaved.
    void clear();

    // ---- Directives (edition_format=2; see core/wizard/QuestionLogic.h) ----

    // The directives of the model's questions and sections; none for a model without them (every
    // question plain, every section asked, no groups or computes).
    const QuestionLogic *questionLogic() const;
    // The directives of one question or section; the plain defaults where there are none.
    QuestionDirectives questionDirectives(int section, int question) const;
    SectionDirectives sectionDirectives(int section) const;
    // What the question file cannot be read with, with its lines: a model with problems is a
    // broken question file (the window shows it so at start-up, --check reports it).
    QList<QuestionFileProblem> questionFileProblems() const;

    // ---- What is asked (follows the answers as they change) ----

    // What the answers recorded ask now (QuestionFlow.h): the steps, the rows, the computed
    // values, what is missing. askedQuestionsChanged tells when the steps change.
    const QuestionFlow &flow() const { return m_flow; }
    bool isSectionAsked(int section) const { return m_flow.isSectionAsked(section); }
    bool isAsked(int section, int question) const { return m_flow.isAsked(section, question); }
    // How many steps the series has now: what "Question 5 of 13", the progress and the jump count
    // (every question for a model without directives; a group's table is one step).
    int askedQuestionCount() const { return int(m_flow.steps().size()); }
    // The group whose table the current place is (question 0 of a repeated section); -1 for a
    // question. A group's place enters no question line: its cells are answered with
    // setGroupCell.
    int currentGroup() const;

    // ---- Groups (repeated sections) ----

    // Rows count from 0 here; the answers record row r as field.(r + 1), and the count as
    // GROUP=N.
    int groupRowCount(int group) const { return m_flow.rowCount(group); }
    // A cell as recorded, unescaped; empty when there is none.
    QString groupCell(int group, int row, const QString &field) const;
    // What a cell's field demands (its question line's rule, in the edition's locale).
    AnswerRule groupCellRule(int group, const QString &field) const;
    // A row compute's value in a row, to show read-only.
    QString computedCell(int group, int row, const QString &name) const
    {
        return m_flow.computedCell(group, row, name);
    }
    // A compute's value outside groups, to show read-only.
    QString computedValue(const QString &name) const { return m_flow.computedValue(name); }

    // A cell's text checked by its field's rule: on refusal, the rule's message (the field's own,
    // or its kind's default; empty for a plain field without one) and nothing recorded.
    struct CellCheck {
        bool accepted = false;
        QString message;
    };
    // Records `text` (trimmed; blank clears the cell) in row `row` of the group, when its field's
    // rule (or, for a choice, its options) takes it. Refused for a row or field the group has not.
    CellCheck setGroupCell(int group, int row, const QString &field, const QString &text);
    // The table of the current place holds cells it refused (typed, shown, not recorded): Next
    // stays on the table, as it stays on a question whose answer is refused. Forgotten when the
    // place changes.
    void setRefusedCellsHeld(bool held) { m_refusedCellsHeld = held; }
    // A new empty row at `row` (0 to groupRowCount; -1 at the end); the rows after it move down.
    // False at the group's maximum or for a row out of range. The rows of a group whose section
    // is not asked are neither added, removed nor moved.
    bool addGroupRow(int group, int row = -1);
    // Removes row `row`; the rows after it move up. False at the group's minimum or for a row
    // out of range.
    bool removeGroupRow(int group, int row);
    // Moves row `from` to `to` (both from 0), the rows between shifting by one. False for a row
    // out of range.
    bool moveGroupRow(int group, int from, int to);

    // ---- The edition's locale ----

    // How date and number answers are checked (core/base/EditionLocale.h); the default until
    // set. The question entered keeps its place and takes the new rule.
    const EditionLocale &editionLocale() const { return m_locale; }
    void setEditionLocale(const EditionLocale &locale);

    // ---- The current question ----

    int currentSection() const { return m_place.section; }
    int currentQuestion() const { return m_place.question; }
    // The question at the current place. The session enters it whenever the place changes, and
    // when the model or the project is replaced: its variable, its rule, its draft. None when the
    // place names no question.
    const std::optional<QuestionLine> &currentQuestionLine() const { return m_enteredLine; }
    // The variable of the question entered last (at a group's table, the group's name); kept when
    // the place names no question.
    const QString &currentVar() const { return m_currentVar; }
    // What the entered question demands of its answer, in the edition's locale, with the form
    // the answer takes (AnswerRule::form); empty outside the model.
    const AnswerRule &answerRule() const { return m_rule; }

    // No step of the series comes before the current place (Previous has nowhere to go).
    bool isFirstPlace() const;
    // Commits the draft, then moves to the next step of the series (flow().steps(): questions not
    // asked are passed over). False, with nothing moved, when the draft is refused or on the last
    // step. On a group's table, Next needs the group's minimum of rows and every asked cell
    // answered; draftRefused (with an empty message) says when they are not.
    bool moveToNext();
    // Commits the draft (a refused one stays with its question) and moves to the step before;
    // stays on the first.
    void moveToPrevious();
    // The current place's step in the series, from 0 (users see position + 1 "of"
    // askedQuestionCount()); for a place not asked, the step after it.
    int queuePosition() const;
    // Commits the draft as moveToPrevious does, then makes step `position` current; false
    // (nothing moves) when there is none.
    bool setQueuePosition(int position);

    // ---- The answer being typed ----

    // How a refused draft is told: Silent for a move that goes on anyway (Previous, a jump, a
    // save), Announced for one that stops (Next, Build): draftRefused says why.
    enum class Refusal { Silent, Announced };

    // What the user typed for the current question since it was entered, or the edit its check
    // refused when the user left it before; none while the recorded answer stands untouched.
    const std::optional<QString> &draft() const { return m_draft; }
    // Takes what the answer box holds, as the user changes it. No answer changes until the draft
    // is committed. Nothing outside the model.
    void setDraft(const QString &text);
    // Records the draft, trimmed, under the current variable when the entered question's rule
    // takes it; without a draft, checks the answer recorded. True when the question's answer
    // stands (draftAccepted follows). False when it is refused: a draft refused stays the
    // question's (blank, it goes: the recorded answer comes back), and with `refusal` Announced
    // draftRefused says why. No answer changes on a refusal.
    bool commitDraft(Refusal refusal = Refusal::Silent);
    // The current question's answer was refused: a draft it refused when the user left it, or a
    // loaded answer its check refuses, until an answer is accepted.
    bool isCurrentAnswerRefused() const;
    // The answers with the draft recorded where its rule takes it: what Next would keep now.
    NameValueList answersWithDraft() const;

    // ---- Answers ----

    const NameValueList &answers() const { return m_answers; }
    // Replaces every answer (lines as a project file holds them). Drafts stay.
    void setAnswers(const NameValueList &answers);
    // The recorded answer to `variable`, unescaped; empty when there is none.
    QString answerText(const QString &variable) const;
    // How long the recorded answer to `variable` is as the answers list holds it (escaped), found
    // without copying it; 0 when there is none. A view weighs an answer with it before it takes
    // answerText, which copies the whole answer.
    qsizetype answerLength(const QString &variable) const;
    // How many characters the recorded answer to `variable` has as typed (each line break one),
    // counted without copying it.
    qsizetype answerCharacterCount(const QString &variable) const;
    // The beginning of the recorded answer, unescaped: at most `length` characters of the list's.
    QString answerBeginning(const QString &variable, qsizetype length) const;
    // Every question asked (and every asked cell of a group's rows) has a non-blank answer, and
    // every group has its minimum of rows. False without a model.
    bool isComplete() const;
    // isComplete() that the views hear of (completenessChecked): the commands for a complete
    // project follow the check, not each keystroke, so they hold still while an answer is edited.
    bool checkCompleteness();
    // What is asked and still without an answer, in question order (each once): variables, a
    // group's cells as field.R (from 1), a group's name while it lacks rows (QuestionFlow).
    QStringList unansweredVariables() const;
    // The answers a build reads from the answers recorded (QuestionFlow::buildAnswers): questions
    // not asked empty, computed values filled; answers() itself for a model without directives.
    // A build commits the draft first.
    NameValueList buildAnswers() const;
    // The answers their question's check refuses (core/wizard/findInvalidAnswers.h), in question
    // order: what a loaded project holds that the answer box would not take. Empty without a
    // model. With `answerLength` of 0 or more, each holds at most that much of its answer's
    // beginning (findInvalidAnswers), for a view that shows no more.
    QList<InvalidAnswer> invalidAnswers(qsizetype answerLength = -1) const;

    // ---- Unsaved changes ----

    // True when the answers or the drafts held differ from those loaded, saved or built from
    // last, and for answers restored from a recovery file until they are saved.
    bool hasUnsavedChanges() const { return m_unsaved; }

    // ---- Projects and documents ----

    // The project file loaded or saved last; empty for a new project.
    const QString &projectPath() const { return m_projectPath; }
    // Reads the whole project file first: when that fails it throws PelkoError and nothing
    // changes. Otherwise its lines become the answers, the drafts go, the first question is
    // current and nothing is unsaved. An empty path starts a new project without answers. A file
    // that is not a project (ProjectFile.h) is refused the same way.
    // Returns the lines of the file (counted from 1) where UTF-16 that was no text was read as
    // U+FFFD, for a warning.
    QList<int> loadProject(const QString &path);
    // What loadProject does once it has read the file: for a caller that read `answers` from the
    // project file at `path` itself (readProjectFile), on another thread, say.
    void setLoadedProject(const QString &path, const NameValueList &answers);
    // The project loaded last was an empty file: a project without answers, though not a new
    // one. False after a save, a new project or clear().
    bool projectFileWasEmpty() const { return m_projectFileWasEmpty; }
    // Answers kept elsewhere (a window that ended without saving them, a document built from
    // them): they replace the answers, the drafts go, the first question is current,
    // `projectPath` (empty for a project never saved) is the project's again, and the answers
    // count as unsaved until they are saved.
    void restoreUnsavedAnswers(const NameValueList &answers, const QString &projectPath);
    // Commits the draft, then writes the answers to `path`, replacing a file there only once the
    // new one is complete. Throws PelkoError (no answer is lost; they stay unsaved); afterwards
    // nothing is unsaved.
    void saveProject(const QString &path);

    // The document built and saved last in this session; empty before the first.
    const QString &lastSavedDocument() const { return m_lastSavedDocument; }
    // A built document was saved: it counts as saving the answers and the drafts held.
    void noteDocumentSaved(const QString &path);

signals:
    void questionModelChanged();
    // The session entered the question at the new place.
    void placeChanged();
    void answersChanged();
    void unsavedChangesChanged(bool unsaved);
    void projectPathChanged(const QString &path);
    // loadProject or restoreUnsavedAnswers replaced the answers and made the first question
    // current, also when the place and the path stay what they were.
    void projectLoaded();
    // saveProject wrote the answers to `path`.
    void projectSaved(const QString &path);
    void completenessChecked(bool complete);
    void lastSavedDocumentChanged(const QString &path);
    // setDraft took what the answer box holds.
    void draftChanged();
    // commitDraft found the current question's answer good: recorded, or standing as recorded.
    void draftAccepted();
    // commitDraft with Refusal::Announced refused the current question's answer. `message` is the
    // rule's (AnswerRule::errorMessage): the question's own or its kind's default, empty for a
    // plain question without one.
    void draftRefused(const QString &message);
    // The steps of the series changed: a question or section is asked now, or no longer, or a
    // group's table is one step more or less.
    void askedQuestionsChanged();
    // Rows of `group` were added, removed or moved (its cells' answers changed with them).
    void groupRowsChanged(int group);
    // Answers are about to be taken (a draft committed, a move to the next question): a control
    // holding text it has not handed over yet, such as a table's cell being typed in, hands it
    // over now.
    void inputWanted();

private:
    void setPlace(QuestionPlace place);
    // Makes the question at the current place the one answered: its variable, its rule and the
    // draft it was left with.
    void enterPlace();
    void setProjectPath(const QString &path);
    // Replaces the answers and forgets every draft, as a load does.
    void replaceAnswers(const NameValueList &answers);
    // Which answers the questions' checks refuse, after the answers came from elsewhere.
    void findRefusedAnswers();
    // The draft differs from what is recorded: committing it would change the answer.
    bool isDraftPending() const;
    // Every draft the user would lose now: the refused ones, and the current one if pending.
    QHash<QString, QString> heldDrafts() const;
    // What the session holds now is what unsaved changes are measured against.
    void takeSnapshot();
    // What the session holds now counts as saved.
    void markSaved();
    void updateUnsaved();
    QString currentKey() const { return m_currentVar.toLower(); }
    // Decides again what the answers ask; askedQuestionsChanged when the steps differ.
    void updateFlow();
    // The answers changed in a way the views must hear of.
    void answersReplacedBy(const NameValueList &answers);
    bool isGroupAsked(int group) const;
    // Rewrites a group's rows: row r takes the cells of row oldRowOf[r] (-1: a new empty row).
    bool rearrangeRows(int group, const QList<int> &oldRowOf);
    QuestionPlace firstPlace() const;
    // The current place is one of the steps (its question is asked).
    bool isCurrentPlaceAsked() const;
    QuestionDirectives currentDirectives() const;
    int questionOfField(int group, const QString &field) const;

    std::optional<QuestionModel> m_model;
    QuestionFlow m_flow;
    QuestionPlace m_place;
    QString m_currentVar;
    AnswerRule m_rule;
    std::optional<QuestionLine> m_enteredLine; // the line m_rule was made from
    EditionLocale m_locale;
    NameValueList m_answers;
    std::optional<QString> m_draft;
    // Drafts the checks refused, by variable in lower case.
    QHash<QString, QString> m_refusedDrafts;
    // Variables (in lower case) whose answer came from elsewhere and is refused by their check.
    QSet<QString> m_refusedAnswers;

    // What was loaded, saved or built from last; unsaved is what differs from it.
    NameValueList m_savedAnswers;
    QHash<QString, QString> m_savedDrafts;
    bool m_answersDiffer = false;
    bool m_refusedCellsHeld = false;
    bool m_unsavedUntilSaved = false;
    bool m_unsaved = false;

    QString m_projectPath;
    bool m_projectFileWasEmpty = false;
    QString m_lastSavedDocument;
};
