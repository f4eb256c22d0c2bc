#pragma once

#include "core/base/NameValueList.h"
#include "core/wizard/AnswerValidation.h"
#include "core/wizard/InvalidAnswers.h"
#include "core/wizard/QuestionLine.h"
#include "core/wizard/QuestionQueue.h"
#include "core/wizard/VariableFile.h"

#include <QObject>
#include <QString>

#include <optional>

// The working state of one session with the wizard: the edition's questions, the answers given
// so far, which question is current, whether the answers changed since they were last loaded or
// saved, and which project and document were loaded and saved last. The window shows it and
// changes it only through these operations; pelko-build loads its projects with it too.
//
// Answers are kept as the project file holds them: name=value lines, values escaped
// (core/base/AnswerEscaping.h), names compared without regard to letter case.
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
    int totalQuestions() const { return m_model ? m_model->TotalQuestions : 0; }

    // Takes the questions of an edition: no answers yet, the first question current, nothing
    // unsaved.
    void setQuestionModel(QuestionModel model);
    // Forgets the questions and the answers: the first place current, nothing unsaved.
    void clear();

    // ---- The edition's locale ----

    // How date and number answers are checked (core/base/EditionLocale.h); the default until
    // set. The question entered keeps its place and takes the new rule.
    const EditionLocale &editionLocale() const { return m_locale; }
    void setEditionLocale(const EditionLocale &locale);

    // ---- The current question ----

    int currentSection() const { return m_place.Section; }
    int currentQuestion() const { return m_place.Question; }
    // The variable of the question entered last; kept when the place names no question.
    const QString &currentVar() const { return m_currentVar; }
    // What the entered question demands of its answer, in the edition's locale, with the form
    // the answer takes (AnswerRule::Form); empty outside the model.
    const AnswerRule &answerRule() const { return m_rule; }

    // Makes the question at the current place the one answered: its variable and its answer
    // rule. Nothing (and an empty rule) when the place names no question.
    std::optional<QuestionLine> enterCurrentQuestion();

    bool isFirstPlace() const { return m_place.Section == 0 && m_place.Question == 0; }
    // Moves to the following question, into the next section after a section's last; false
    // (nothing moves) on the last question of all.
    bool moveToNext();
    // Moves to the question before, back into the previous section; stays on the first.
    void moveToPrevious();
    // The current question's place in the whole series (QuestionQueue.h).
    int queuePosition() const;
    // Makes the question at `position` current; false (nothing moves) when there is none.
    bool setQueuePosition(int position);

    // ---- Answers ----

    const NameValueList &answers() const { return m_answers; }
    // Replaces every answer (lines as a project file holds them).
    void setAnswers(const NameValueList &answers);
    // The recorded answer to `variable`, unescaped; empty when there is none.
    QString answerText(const QString &variable) const;
    // How long the recorded answer to `variable` is as the answers list holds it (escaped), found
    // without copying it; 0 when there is none. A view weighs an answer with it before it takes
    // answerText, which copies the whole answer.
    qsizetype answerLength(const QString &variable) const;
    // The beginning of the recorded answer, unescaped: at most `length` characters of the list's.
    QString answerBeginning(const QString &variable, qsizetype length) const;
    // Checks `text` (the answer box's content) against the entered question's rule and, when
    // it passes, records it trimmed under the current variable. False leaves every answer as it was.
    bool recordAnswer(const QString &text);
    // Every question has a non-blank answer. False without a model.
    bool isComplete() const;
    // isComplete() that the views hear of (completenessChecked): the commands for a complete
    // project follow the check, not each keystroke, so they hold still while an answer is edited.
    bool checkCompleteness();
    // The variables still without an answer, in question order (each once).
    QStringList unansweredVariables() const;
    // The answers their question's check refuses (core/wizard/InvalidAnswers.h), in question
    // order: what a loaded project holds that the answer box would not take. Empty without a
    // model.
    QList<InvalidAnswer> invalidAnswers() const;

    // ---- Unsaved changes ----

    bool hasUnsavedChanges() const { return m_unsaved; }
    void setUnsavedChanges(bool unsaved);

    // ---- Projects and documents ----

    // The project file loaded or saved last; empty for a new project.
    const QString &projectPath() const { return m_projectPath; }
    // Reads the whole project file first: when that fails it throws PelkoError and nothing
    // changes. Otherwise its lines become the answers, the first question is current and nothing
    // is unsaved. An empty path starts a new project without answers. A file that is not a
    // project (ProjectFile.h) is refused the same way.
    // Returns the lines of the file (counted from 1) where UTF-16 that was no text was read as
    // U+FFFD, for a warning.
    QList<int> loadProject(const QString &path);
    // What loadProject does once it has read the file: for a caller that read `answers` from the
    // project file at `path` itself (ReadProjectFile), on another thread, say.
    void setLoadedProject(const QString &path, const NameValueList &answers);
    // The project loaded last was an empty file: a project without answers, though not a new
    // one. False after a save, a new project or clear().
    bool projectFileWasEmpty() const { return m_projectFileWasEmpty; }
    // Answers kept from a window that ended without saving them: they replace the answers, the
    // first question is current, `projectPath` (empty for a project never saved) is the project's
    // again, and the answers count as unsaved until they are saved.
    void restoreUnsavedAnswers(const NameValueList &answers, const QString &projectPath);
    // Writes the answers to `path`, replacing a file there only once the new one is complete.
    // Throws PelkoError (nothing changes); afterwards nothing is unsaved.
    void saveProject(const QString &path);

    // The document built and saved last in this session; empty before the first.
    const QString &lastSavedDocument() const { return m_lastSavedDocument; }
    // A built document was saved: it counts as saving the answers.
    void noteDocumentSaved(const QString &path);

signals:
    void questionModelChanged();
    void placeChanged();
    void answersChanged();
    void unsavedChangesChanged(bool unsaved);
    void projectPathChanged(const QString &path);
    // loadProject replaced the answers and made the first question current, also when the
    // place and the path stay what they were.
    void projectLoaded();
    void completenessChecked(bool complete);
    void lastSavedDocumentChanged(const QString &path);

private:
    void setPlace(QuestionPlace place);
    void setProjectPath(const QString &path);

    std::optional<QuestionModel> m_model;
    QuestionPlace m_place;
    QString m_currentVar;
    AnswerRule m_rule;
    std::optional<QuestionLine> m_enteredLine; // the line m_rule was made from
    EditionLocale m_locale;
    NameValueList m_answers;
    bool m_unsaved = false;
    QString m_projectPath;
    bool m_projectFileWasEmpty = false;
    QString m_lastSavedDocument;
};
