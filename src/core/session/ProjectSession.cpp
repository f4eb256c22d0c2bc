/*
 * Holds a loaded question model, the answers given to it and the place the user has reached, and
 * tells listeners by signals what changed. Text typed for a question is a draft until commitDraft
 * checks it against the question's rule and records it, escaped, in the answers list; each change
 * of that list recomputes the refused answers or the flow of asked questions, from which the next
 * and previous places are taken. Cells of a group's table bypass the draft and go into the same
 * list as numbered names. Unsaved changes are found by comparing answers and held drafts with a
 * snapshot taken at the last load or save. Model and answers must be in place before the flow is
 * computed, and the flow before a place is chosen.
 */
#include "core/session/ProjectSession.h"

#include "core/base/AnswerEscaping.h"
#include "core/base/TextUtil.h"
#include "core/session/ProjectFile.h"
#include "core/wizard/AnswerIndex.h"
#include "core/wizard/AnswersComplete.h"

#include <QSet>

#include <algorithm>

namespace {

// The value of an answers-list line, as the list holds it (escaped).
QStringView valueOfLine(const QString &line)
{
    // The first equals sign divides the line, so later ones belong to the value; a line without
    // one gives -1 + 1 = 0 and is taken whole. The view borrows the line's characters, so the line
    // must outlive it.
    return QStringView(line).sliced(line.indexOf(u'=') + 1);
}

// The end of the run of backslashes that starts at `start`.
qsizetype endOfBackslashes(QStringView text, qsizetype start)
{
    // Gives `start` itself when no backslash stands there, and may give the text's size, so
    // callers compare with the size before they read the character at the end.
    qsizetype end = start;
    while (end < text.size() && text.at(end) == u'\\')
        ++end;
    return end;
}

// An escaped answer is blank once unescaped (nothing but characters up to 32): only a lone
// backslash before r or n, a line break, is. Reads no further than the first other character,
// so a long answer is weighed at once.
bool isBlankEscaped(QStringView escaped)
{
    qsizetype i = 0;
    while (i < escaped.size()) {
        const QChar c = escaped.at(i);
        if (c != u'\\') {
            if (c.unicode() > 32)
                return false;
            ++i;
            continue;
        }
        // One backslash before n is a line break and is skipped. Two before n stand for a
        // backslash and a letter, and a backslash before anything else stands for itself; both are
        // visible, so the answer is not blank.
        const qsizetype end = endOfBackslashes(escaped, i);
        const bool lineBreak =
            end - i == 1 && end < escaped.size() && (escaped.at(end) == u'r' || escaped.at(end) == u'n');
        if (!lineBreak)
            return false;
        i = end + 1;
    }
    return true;
}

// How many characters an escaped answer has once unescaped (AnswerEscaping.h): a run of
// backslashes before r or n reads in pairs, one left over joining the letter into a CR or LF.
qsizetype unescapedLength(QStringView escaped)
{
    qsizetype length = 0;
    qsizetype i = 0;
    while (i < escaped.size()) {
        if (escaped.at(i) != u'\\') {
            ++length;
            ++i;
            continue;
        }
        const qsizetype end = endOfBackslashes(escaped, i);
        const qsizetype run = end - i;
        if (end < escaped.size() && (escaped.at(end) == u'r' || escaped.at(end) == u'n')) {
            // One backslash and n give 0 + 1 = 1 character (LF); two give 1 + 1 = 2 (backslash,
            // n); three also give 1 + 1 = 2 (backslash, LF).
            length += run / 2 + 1;
            i = end + 1;
        } else {
            // Before any other character, or at the end, backslashes are not paired: each counts
            // as one.
            length += run;
            i = end;
        }
    }
    return length;
}

// Two answers lists hold the same lines. A line both share (the common case: only the answer
// just given differs) is known equal without reading it, which matters for answers of megabytes.
bool sameLines(const QStringList &a, const QStringList &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const QString &x = a.at(i);
        const QString &y = b.at(i);
        // The sizes are compared first because that costs nothing; equal data pointers then settle
        // the strings that still share their storage, and only the rest are read.
        if (x.size() != y.size() || (x.constData() != y.constData() && x != y))
            return false;
    }
    return true;
}

} // namespace

ProjectSession::ProjectSession(QObject *parent)
    : QObject(parent)
{
}

const QList<QStringList> &ProjectSession::questions() const
{
    // The method returns a reference, so without a model it needs an empty list that outlives the
    // call.
    static const QList<QStringList> none;
    return m_model ? m_model->questions : none;
}

const QStringList &ProjectSession::sectionNames() const
{
    static const QStringList none;
    return m_model ? m_model->sectionNames : none;
}

// The order matters: replaceAnswers checks the answers and computes the flow from the model just
// set, and firstPlace reads that flow. The snapshot comes last, so a new model starts without
// answers and without unsaved changes.
void ProjectSession::setQuestionModel(QuestionModel model)
{
    m_model = std::move(model);
    m_projectFileWasEmpty = false;
    m_currentVar.clear();
    replaceAnswers({});
    setPlace(firstPlace());
    // setPlace returns early when the first place has the same indexes as the old one, though the
    // question there is now another; entering it explicitly loads the new line and rule.
    enterPlace();
    markSaved();
    emit questionModelChanged();
}

void ProjectSession::clear()
{
    const bool hadModel = m_model.has_value();
    m_model.reset();
    m_projectFileWasEmpty = false;
    // enterPlace leaves the variable name alone when the place holds no question, so the old name
    // has to be cleared here.
    m_currentVar.clear();
    replaceAnswers({});
    setPlace({});
    enterPlace();
    markSaved();
    if (hadModel)
        emit questionModelChanged();
}

// The rule of the current question and the verdicts on recorded answers both depend on the locale,
// so both are worked out again. Place and draft stay, and neither the answers nor the flow change.
void ProjectSession::setEditionLocale(const EditionLocale &locale)
{
    m_locale = locale;
    if (m_enteredLine)
        m_rule = answerRuleFor(*m_enteredLine, m_locale);
    findRefusedAnswers();
}

// Loads what the current place needs: its variable name, rule, question line and any draft refused
// earlier. The old draft is dropped first, so whoever changes the place must commit it before. At
// a group or outside the model m_enteredLine stays empty, which makes setDraft and commitDraft do
// nothing to the answers there.
void ProjectSession::enterPlace()
{
    m_rule = {};
    m_enteredLine.reset();
    m_draft.reset();
    const QList<QStringList> &model = questions();
    if (m_place.section < 0 || m_place.section >= model.size() || m_place.question < 0 ||
        m_place.question >= model.at(m_place.section).size())
        return;
    // A group's table has no question line of its own; the group's name stands for it.
    if (const int group = currentGroup(); group >= 0) {
        m_currentVar = m_model->logic->groups.at(group).name;
        return;
    }
    QuestionLine line = splitQuestionLine(model.at(m_place.section).at(m_place.question));
    m_currentVar = line.variableName;
    m_rule = answerRuleFor(line, m_locale);
    m_enteredLine = std::move(line);
    // An edit refused when the user left the question comes back with it.
    if (const auto refused = m_refusedDrafts.constFind(currentKey()); refused != m_refusedDrafts.cend())
        m_draft = *refused;
}

bool ProjectSession::isFirstPlace() const
{
    return m_flow.stepOf(m_place) == 0;
}

QuestionPlace ProjectSession::firstPlace() const
{
    return m_flow.steps().value(0, QuestionPlace{});
}

bool ProjectSession::isCurrentPlaceAsked() const
{
    // The step given by stepOf need not be the current place, since an answer may have taken that
    // place out of the flow; hence the comparison of both indexes.
    const int step = m_flow.stepOf(m_place);
    return step < m_flow.steps().size() && m_flow.steps().at(step).section == m_place.section &&
           m_flow.steps().at(step).question == m_place.question;
}

// Leaves the current place only when it is in order: a table needs its rows and cells, an asked
// question an accepted answer. A question no longer asked does not hold the user back. Returns
// false when the place is held or there is no later step.
bool ProjectSession::moveToNext()
{
    // Sent before any state is read, so that a directly connected listener can still change the
    // draft or the cells.
    emit inputWanted();
    const int group = currentGroup();
    if (group >= 0) {
        if (m_refusedCellsHeld) {
            emit draftRefused(QString());
            return false;
        }
        // A table is left once every row it needs is there and every asked cell answered.
        const int rows = m_flow.rowCount(group);
        bool complete = rows >= m_model->logic->groups.at(group).minimum;
        for (int row = 0; complete && row < rows; ++row)
            for (int field = 0; complete && field < questions().at(m_place.section).size(); ++field)
                complete = !m_flow.isCellMissing(group, row, field);
        if (!complete) {
            emit draftRefused(QString());
            return false;
        }
    } else if (!commitDraft() && isCurrentPlaceAsked()) {
        return false;
    }
    // Looked up only now, because commitDraft may have rebuilt the flow. From an asked place at
    // step 2 the next is 3; from a place no longer asked, the step stepOf gives is itself the
    // next.
    int next = m_flow.stepOf(m_place);
    if (isCurrentPlaceAsked())
        ++next;
    if (next >= m_flow.steps().size())
        return false;
    setPlace(m_flow.steps().at(next));
    return true;
}

// Going back is not held up by a refused draft: commitDraft keeps the text in m_refusedDrafts, and
// enterPlace brings it back when the user returns. The step is looked up after the commit, as the
// flow may have changed.
void ProjectSession::moveToPrevious()
{
    commitDraft();
    const int step = m_flow.stepOf(m_place);
    if (step > 0)
        setPlace(m_flow.steps().at(step - 1));
}

int ProjectSession::queuePosition() const
{
    const int steps = int(m_flow.steps().size());
    // Clamped to the last step for a place beyond the flow: step 5 of 5 steps gives 4. Without
    // steps the result is 0.
    return std::min(m_flow.stepOf(m_place), std::max(steps - 1, 0));
}

bool ProjectSession::setQueuePosition(int position)
{
    // Committed first, so `position` is judged against the flow that the new answer leads to. The
    // commit stands even when the position is then refused.
    commitDraft();
    if (position < 0 || position >= m_flow.steps().size())
        return false;
    setPlace(m_flow.steps().at(position));
    return true;
}

void ProjectSession::setDraft(const QString &text)
{
    if (!m_enteredLine)
        return;
    m_draft = text;
    updateUnsaved();
    emit draftChanged();
}

// Settles the current draft and returns whether the question now has an accepted answer. An
// accepted draft is recorded and dropped; one that is refused and not empty is kept under its
// question's key and leaves the recorded answer as it was. Without a draft the recorded answer
// itself is judged. draftAccepted is sent even if the answers list did not change, while a refusal
// is sent only when `refusal` asks for it.
bool ProjectSession::commitDraft(Refusal refusal)
{
    emit inputWanted();
    if (!m_enteredLine)
        return false;
    const QString key = currentKey();
    bool accepted = false;
    if (m_draft) {
        QString answer = trimControl(*m_draft);
        accepted = isAcceptableAnswer(answer, m_rule);
        // An empty answer the rule allows skips the lookup among the choices. Otherwise the choice
        // found replaces the typed text, and no match means refusal.
        if (accepted && !answer.isEmpty()) {
            const std::optional<QString> chosen = choiceAnswerOf(currentDirectives(), answer);
            accepted = chosen.has_value();
            answer = chosen.value_or(answer);
        }
        if (accepted) {
            m_draft.reset();
            m_refusedDrafts.remove(key);
            m_refusedAnswers.remove(key);
            const QString escaped = escapeAnswer(answer);
            // The name is compared too: a line found under another spelling of the name is
            // rewritten with the question's own, even if its value is the same.
            const int index = m_answers.indexOfName(m_currentVar);
            // Compared in place: an answer may run to megabytes.
            if (index < 0 || valueOfLine(m_answers.line(index)) != escaped ||
                NameValueList::nameOf(m_answers.line(index)) != m_currentVar) {
                m_answers.setValue(m_currentVar, escaped);
                m_answersDiffer = !sameLines(m_answers.lines(), m_savedAnswers.lines());
                updateFlow();
                emit answersChanged();
            }
        } else if (answer.isEmpty()) {
            // A box emptied is nothing typed: the answer recorded before comes back.
            m_refusedDrafts.remove(key);
        } else {
            m_refusedDrafts.insert(key, *m_draft);
        }
    } else {
        // Untouched, the recorded answer stands, unless it is blank or came from elsewhere in a
        // form its check refuses.
        const int index = m_answers.indexOfName(m_currentVar);
        accepted = index >= 0 && !isBlankEscaped(valueOfLine(m_answers.line(index))) &&
                   !m_refusedAnswers.contains(key);
    }
    // Run on every path, because held drafts count as unsaved changes even when no answer was
    // recorded.
    updateUnsaved();
    if (accepted)
        emit draftAccepted();
    else if (refusal == Refusal::Announced)
        emit draftRefused(m_rule.errorMessage);
    return accepted;
}

bool ProjectSession::isCurrentAnswerRefused() const
{
    return m_enteredLine &&
           (m_refusedDrafts.contains(currentKey()) || m_refusedAnswers.contains(currentKey()));
}

// Gives the answers as commitDraft would leave them, but on a copy: no state changes and no signal
// is sent. A draft that would be refused is left out, so the recorded answer shows.
NameValueList ProjectSession::answersWithDraft() const
{
    NameValueList answers = m_answers;
    if (m_draft && m_enteredLine) {
        const QString answer = trimControl(*m_draft);
        if (isAcceptableAnswer(answer, m_rule)) {
            const std::optional<QString> chosen =
                answer.isEmpty() ? answer : choiceAnswerOf(currentDirectives(), answer);
            if (chosen)
                answers.setValue(m_currentVar, escapeAnswer(*chosen));
        }
    }
    return answers;
}

// With directives in the model the flow decides which answers a build gets; without them the list
// goes as it stands.
NameValueList ProjectSession::buildAnswers() const
{
    return m_model && m_model->logic ? m_flow.buildAnswers() : m_answers;
}

// Takes new answers while the user stays at the place, keeping the draft and the refused drafts,
// unlike replaceAnswers. Refused answers and flow are brought up to date before answersChanged, so
// listeners see them in step with the list.
void ProjectSession::setAnswers(const NameValueList &answers)
{
    if (answers == m_answers)
        return;
    m_answers = answers;
    findRefusedAnswers();
    m_answersDiffer = !sameLines(m_answers.lines(), m_savedAnswers.lines());
    updateFlow();
    emit answersChanged();
    updateUnsaved();
}

// Starts over with other answers: drafts and refused cells belong to the old ones and go. It does
// not update m_answersDiffer or the unsaved state, so callers must go on to markSaved or
// takeSnapshot.
void ProjectSession::replaceAnswers(const NameValueList &answers)
{
    m_draft.reset();
    m_refusedDrafts.clear();
    m_refusedCellsHeld = false;
    const bool changed = answers != m_answers;
    m_answers = answers;
    findRefusedAnswers();
    // Run even when the answers are equal, since the model may have been exchanged just before.
    updateFlow();
    if (changed)
        emit answersChanged();
}

void ProjectSession::findRefusedAnswers()
{
    m_refusedAnswers.clear();
    if (!m_model)
        return;
    // Only the names are used here. They are stored in lower case, so lookups need a key in lower
    // case.
    for (const InvalidAnswer &invalid : findInvalidAnswers(*m_model, m_answers, m_locale, 0))
        m_refusedAnswers.insert(invalid.variableName.toLower());
}

QString ProjectSession::answerText(const QString &variable) const
{
    return unescapeAnswer(m_answers.value(variable));
}

qsizetype ProjectSession::answerLength(const QString &variable) const
{
    const int index = m_answers.indexOfName(variable);
    // Counts the answer as held, without scanning it: a line break counts as two characters here
    // and as one in answerCharacterCount.
    return index < 0 ? 0 : valueOfLine(m_answers.line(index)).size();
}

qsizetype ProjectSession::answerCharacterCount(const QString &variable) const
{
    const int index = m_answers.indexOfName(variable);
    return index < 0 ? 0 : unescapedLength(valueOfLine(m_answers.line(index)));
}

// Unescapes only the start of an answer, so a long one need not be converted whole. `length`
// counts escaped characters: cut to 3, a value of a, b, backslash, n, c first gives a, b,
// backslash, and then a, b. The result can therefore be shorter than `length`.
QString ProjectSession::answerBeginning(const QString &variable, qsizetype length) const
{
    const int index = m_answers.indexOfName(variable);
    if (index < 0)
        return {};
    QStringView beginning = valueOfLine(m_answers.line(index));
    if (beginning.size() > length) {
        beginning.truncate(length);
        // A cut inside an escape would show half of it.
        while (beginning.endsWith(u'\\'))
            beginning.chop(1);
    }
    return unescapeAnswer(beginning.toString());
}

bool ProjectSession::isComplete() const
{
    // Without a model nothing counts as complete, although the empty flow has nothing missing.
    return m_model && m_flow.missing().isEmpty();
}

bool ProjectSession::checkCompleteness()
{
    const bool complete = isComplete();
    emit completenessChecked(complete);
    return complete;
}

QStringList ProjectSession::unansweredVariables() const
{
    return m_flow.missing();
}

QList<InvalidAnswer> ProjectSession::invalidAnswers(qsizetype answerLength) const
{
    return m_model ? findInvalidAnswers(*m_model, m_answers, m_locale, answerLength) : QList<InvalidAnswer>();
}

// A draft is pending only if committing its trimmed text would change something: typing the
// recorded answer again is no change, and neither is an empty draft where no answer is recorded.
// Both sides are compared in escaped form.
bool ProjectSession::isDraftPending() const
{
    if (!m_draft)
        return false;
    const QString answer = trimControl(*m_draft);
    const int index = m_answers.indexOfName(m_currentVar);
    if (index < 0)
        return !answer.isEmpty();
    return valueOfLine(m_answers.line(index)) != escapeAnswer(answer);
}

// Collects text the user typed that is not in the answers: refused drafts of other questions and
// the pending one here. An older refused text of the current question is removed first, so it does
// not linger once the draft matches the recorded answer.
QHash<QString, QString> ProjectSession::heldDrafts() const
{
    QHash<QString, QString> held = m_refusedDrafts;
    // The current question's entry is the draft as it stands now.
    held.remove(currentKey());
    if (isDraftPending())
        held.insert(currentKey(), *m_draft);
    return held;
}

// The drafts belong to the snapshot, so a refused draft already there at a save does not count as
// unsaved until it changes.
void ProjectSession::takeSnapshot()
{
    m_savedAnswers = m_answers;
    m_savedDrafts = heldDrafts();
    m_answersDiffer = false;
}

void ProjectSession::markSaved()
{
    takeSnapshot();
    m_unsavedUntilSaved = false;
    updateUnsaved();
}

void ProjectSession::updateUnsaved()
{
    // m_answersDiffer is kept up to date by the methods that change answers, so typing a draft
    // does not compare the whole lists again.
    const bool unsaved = m_unsavedUntilSaved || m_answersDiffer || heldDrafts() != m_savedDrafts;
    if (unsaved == m_unsaved)
        return;
    m_unsaved = unsaved;
    emit unsavedChangesChanged(unsaved);
}

QList<int> ProjectSession::loadProject(const QString &path)
{
    // Read before anything changes: a file that cannot be read costs no answers.
    QList<int> mendedLines;
    // An empty path reads no file and gives a project without answers. The argument is evaluated
    // before the call, so an exception from readProjectFile leaves the session as it was.
    setLoadedProject(path, path.isEmpty() ? NameValueList() : readProjectFile(path, &mendedLines));
    return mendedLines;
}

void ProjectSession::setLoadedProject(const QString &path, const NameValueList &answers)
{
    // Only an empty file reads as an empty list (ProjectFile.h).
    m_projectFileWasEmpty = !path.isEmpty() && answers.isEmpty();
    replaceAnswers(answers);
    setPlace(firstPlace());
    // The question shown before is entered afresh: its draft went with the answers.
    enterPlace();
    // The snapshot precedes the signals, so listeners of projectLoaded already find the session
    // without unsaved changes.
    markSaved();
    setProjectPath(path);
    emit projectLoaded();
}

// Loads answers that are in no file yet. The snapshot equals them, so comparison alone would call
// them saved; m_unsavedUntilSaved keeps the session unsaved until markSaved, even if later edits
// are undone.
void ProjectSession::restoreUnsavedAnswers(const NameValueList &answers, const QString &projectPath)
{
    m_projectFileWasEmpty = false;
    replaceAnswers(answers);
    setPlace(firstPlace());
    enterPlace();
    setProjectPath(projectPath);
    takeSnapshot();
    m_unsavedUntilSaved = true;
    updateUnsaved();
    emit projectLoaded();
}

// The draft is committed first so that the file holds what was just typed; a refused draft does
// not stop the save and is not written. If writing throws, the lines below do not run and the
// session keeps its path and unsaved state.
void ProjectSession::saveProject(const QString &path)
{
    commitDraft();
    writeProjectFile(path, m_answers);
    m_projectFileWasEmpty = false;
    markSaved();
    setProjectPath(path);
    emit projectSaved(path);
}

void ProjectSession::noteDocumentSaved(const QString &path)
{
    // A saved document counts as a save of the answers, although no project file is written.
    markSaved();
    if (path != m_lastSavedDocument) {
        m_lastSavedDocument = path;
        emit lastSavedDocumentChanged(path);
    }
}

// Does nothing at the same place. Otherwise entering drops the draft, and the unsaved state is
// worked out again because heldDrafts depends on the current question.
void ProjectSession::setPlace(QuestionPlace place)
{
    if (place.section == m_place.section && place.question == m_place.question)
        return;
    m_place = place;
    m_refusedCellsHeld = false;
    enterPlace();
    updateUnsaved();
    emit placeChanged();
}

void ProjectSession::setProjectPath(const QString &path)
{
    if (path == m_projectPath)
        return;
    m_projectPath = path;
    emit projectPathChanged(path);
}

// ---- Directives, the flow and groups ----

const QuestionLogic *ProjectSession::questionLogic() const
{
    return m_model ? m_model->logic.get() : nullptr;
}

QuestionDirectives ProjectSession::questionDirectives(int section, int question) const
{
    const QuestionLogic *logic = questionLogic();
    if (!logic)
        return {};
    // value() gives empty lists and default directives for indexes out of range, so callers need
    // not check them.
    return logic->questions.value(section).value(question);
}

SectionDirectives ProjectSession::sectionDirectives(int section) const
{
    const QuestionLogic *logic = questionLogic();
    if (!logic)
        return {};
    return logic->sections.value(section);
}

QList<QuestionFileProblem> ProjectSession::questionFileProblems() const
{
    const QuestionLogic *logic = questionLogic();
    return logic ? logic->problems : QList<QuestionFileProblem>();
}

QuestionDirectives ProjectSession::currentDirectives() const
{
    return questionDirectives(m_place.section, m_place.question);
}

// Gives -1 without directives or outside the sections; callers take any number from 0 up as a
// group.
int ProjectSession::currentGroup() const
{
    const QuestionLogic *logic = questionLogic();
    if (!logic || m_place.section < 0 || m_place.section >= logic->sections.size())
        return -1;
    return logic->sections.at(m_place.section).group;
}

void ProjectSession::updateFlow()
{
    // A copy, because the flow is replaced on the next line. The signal is sent only if the
    // sequence of places differs; std::equal with both ends also notices a change in length.
    const QList<QuestionPlace> before = m_flow.steps();
    m_flow = m_model ? QuestionFlow(*m_model, m_answers) : QuestionFlow();
    const QList<QuestionPlace> &after = m_flow.steps();
    const bool same = std::equal(
        before.cbegin(), before.cend(), after.cbegin(), after.cend(),
        [](QuestionPlace a, QuestionPlace b) { return a.section == b.section && a.question == b.question; });
    if (!same)
        emit askedQuestionsChanged();
}

// Finds a field's question within its group's section, ignoring case. A result from 0 up also
// proves that the logic exists and the group is in range, which groupCellRule and setGroupCell
// rely on.
int ProjectSession::questionOfField(int group, const QString &field) const
{
    const QuestionLogic *logic = questionLogic();
    if (!logic || group < 0 || group >= logic->groups.size())
        return -1;
    const QStringList &lines = questions().value(logic->groups.at(group).section);
    for (qsizetype q = 0; q < lines.size(); ++q) {
        if (questionVariableName(lines.at(q)).compare(field, Qt::CaseInsensitive) == 0)
            return int(q);
    }
    return -1;
}

QString ProjectSession::groupCell(int group, int row, const QString &field) const
{
    if (questionOfField(group, field) < 0 || row < 0)
        return {};
    // Rows count from 0 in calls and from 1 in names: field Name in row 0 is the answer Name.1.
    return answerText(field + u'.' + QString::number(row + 1));
}

AnswerRule ProjectSession::groupCellRule(int group, const QString &field) const
{
    const int question = questionOfField(group, field);
    if (question < 0)
        return {};
    const int section = questionLogic()->groups.at(group).section;
    return answerRuleFor(splitQuestionLine(questions().at(section).at(question)), m_locale);
}

// Checks and records one cell at once, by the same steps as commitDraft: trim, rule, choice.
// Refused text leaves the answers untouched and returns the rule's message; a field or row that
// does not exist returns a default result.
ProjectSession::CellCheck ProjectSession::setGroupCell(int group, int row, const QString &field,
                                                       const QString &text)
{
    const int question = questionOfField(group, field);
    if (question < 0 || row < 0 || row >= m_flow.rowCount(group))
        return {};
    const AnswerRule rule = groupCellRule(group, field);
    QString answer = trimControl(text);
    if (!answer.isEmpty()) {
        std::optional<QString> chosen;
        if (isAcceptableAnswer(answer, rule))
            chosen = choiceAnswerOf(questionDirectives(questionLogic()->groups.at(group).section, question),
                                    answer);
        if (!chosen)
            return {false, rule.errorMessage};
        answer = *chosen;
    }
    const QString name =
        questions().at(questionLogic()->groups.at(group).section).at(question).isEmpty()
            ? field
            : questionVariableName(questions().at(questionLogic()->groups.at(group).section).at(question));
    const QString cell = name + u'.' + QString::number(row + 1);
    NameValueList answers = m_answers;
    // An emptied cell loses its line instead of keeping one with an empty value, as rearrangeRows
    // does for cells without a value.
    if (answer.isEmpty()) {
        QStringList lines;
        for (const QString &line : m_answers.lines()) {
            if (NameValueList::nameOf(line).compare(cell, Qt::CaseInsensitive) != 0)
                lines.append(line);
        }
        answers = NameValueList(lines);
    } else {
        answers.setValue(cell, escapeAnswer(answer));
    }
    answersReplacedBy(answers);
    return {true, QString()};
}

// Also the guard of the row methods: once it returns true, they use the logic and the group's
// definition without testing them again.
bool ProjectSession::isGroupAsked(int group) const
{
    // A group whose section is not asked shows no rows; its recorded rows are left as they are.
    const QuestionLogic *logic = questionLogic();
    return logic && group >= 0 && group < logic->groups.size() && logic->groups.at(group).section >= 0 &&
           m_flow.isSectionAsked(logic->groups.at(group).section);
}

// Rewrites a group's numbered cells and its row count for a new order of rows. The group must
// exist, and each entry must be -1 or below the present row count, as it indexes the values read.
bool ProjectSession::rearrangeRows(int group, const QList<int> &oldRowOf)
{
    // oldRowOf[r] is the row (from 0) whose cells row r takes; -1 for a new empty row.
    const QuestionLogic *logic = questionLogic();
    const GroupDefinition &definition = logic->groups.at(group);
    const int before = m_flow.rowCount(group);
    QStringList fields;
    for (const QString &line : questions().at(definition.section))
        fields.append(questionVariableName(line));
    AnswerIndex answers(m_answers);
    // All values are read before one is written, since a row may take cells from a row that is
    // overwritten earlier.
    QList<QList<std::optional<QString>>> cells; // per field, per old row: the escaped value
    for (const QString &field : std::as_const(fields)) {
        QList<std::optional<QString>> values;
        for (int row = 0; row < before; ++row) {
            const int index = answers.indexOf(field + u'.' + QString::number(row + 1));
            values.append(index < 0
                              ? std::nullopt
                              : std::optional<QString>(NameValueList::valueOf(answers.lines().at(index))));
        }
        cells.append(values);
    }
    QSet<QString> dropped;
    for (qsizetype f = 0; f < fields.size(); ++f) {
        // Runs over the longer of the old and new tables, so leftover rows are cleared: removing
        // row 1 of 3 gives 0, 2; row 1 takes old row 2, and row 2, beyond the new end, is dropped.
        for (int row = 0; row < std::max<int>(before, int(oldRowOf.size())); ++row) {
            const QString cell = fields.at(f) + u'.' + QString::number(row + 1);
            const int old = row < oldRowOf.size() ? oldRowOf.at(row) : -1;
            const std::optional<QString> value = old >= 0 ? cells.at(f).at(old) : std::nullopt;
            if (value)
                answers.setValue(cell, *value);
            else
                dropped.insert(cell.toLower());
        }
    }
    // The group's own name holds the number of rows.
    answers.setValue(definition.name, QString::number(oldRowOf.size()));
    NameValueList rearranged = answers.list();
    if (!dropped.isEmpty()) {
        QStringList lines;
        for (const QString &line : rearranged.lines()) {
            if (!dropped.contains(NameValueList::nameOf(line).trimmed().toLower()))
                lines.append(line);
        }
        rearranged = NameValueList(lines);
    }
    answersReplacedBy(rearranged);
    // Sent after the answers have changed, and also when they turn out equal, as when two empty
    // rows trade places.
    emit groupRowsChanged(group);
    return true;
}

bool ProjectSession::addGroupRow(int group, int row)
{
    if (!isGroupAsked(group))
        return false;
    const QuestionLogic *logic = questionLogic();
    const int rows = m_flow.rowCount(group);
    // A negative row means the end. A row equal to the count is allowed and also appends.
    if (row < 0)
        row = rows;
    if (row > rows || rows >= logic->groups.at(group).maximum)
        return false;
    QList<int> oldRowOf;
    for (int r = 0; r < rows; ++r)
        oldRowOf.append(r);
    // With 2 rows and `row` 1 the list becomes 0, -1, 1: the old second row moves down and an
    // empty one takes its place.
    oldRowOf.insert(row, -1);
    return rearrangeRows(group, oldRowOf);
}

bool ProjectSession::removeGroupRow(int group, int row)
{
    if (!isGroupAsked(group))
        return false;
    const QuestionLogic *logic = questionLogic();
    const int rows = m_flow.rowCount(group);
    // A table already at its minimum keeps its rows.
    if (row < 0 || row >= rows || rows <= logic->groups.at(group).minimum)
        return false;
    QList<int> oldRowOf;
    for (int r = 0; r < rows; ++r)
        oldRowOf.append(r);
    oldRowOf.removeAt(row);
    return rearrangeRows(group, oldRowOf);
}

bool ProjectSession::moveGroupRow(int group, int from, int to)
{
    if (!isGroupAsked(group))
        return false;
    const int rows = m_flow.rowCount(group);
    if (from < 0 || from >= rows || to < 0 || to >= rows)
        return false;
    if (from == to)
        return true;
    QList<int> oldRowOf;
    for (int r = 0; r < rows; ++r)
        oldRowOf.append(r);
    // `to` is the row's index after the move: with 3 rows, from 0 to 2 gives 1, 2, 0.
    oldRowOf.move(from, to);
    return rearrangeRows(group, oldRowOf);
}

// The common end of cell and row edits. It returns without a signal when nothing changed, and
// leaves place and drafts alone; the refused answers and the flow are renewed before listeners
// hear of the change.
void ProjectSession::answersReplacedBy(const NameValueList &answers)
{
    if (answers == m_answers)
        return;
    m_answers = answers;
    findRefusedAnswers();
    m_answersDiffer = !sameLines(m_answers.lines(), m_savedAnswers.lines());
    updateFlow();
    emit answersChanged();
    updateUnsaved();
}
