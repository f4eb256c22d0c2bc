#include "core/session/ProjectSession.h"

#include "core/base/AnswerEscaping.h"
#include "core/base/TextUtil.h"
#include "core/session/ProjectFile.h"
#include "core/wizard/AnswersComplete.h"

namespace {

// The value of an answers-list line, as the list holds it (escaped).
QStringView valueOfLine(const QString &line)
{
    return QStringView(line).sliced(line.indexOf(u'=') + 1);
}

// The end of the run of backslashes that starts at `start`.
qsizetype endOfBackslashes(QStringView text, qsizetype start)
{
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
            length += run / 2 + 1;
            i = end + 1;
        } else {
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
    static const QList<QStringList> none;
    return m_model ? m_model->questions : none;
}

const QStringList &ProjectSession::sectionNames() const
{
    static const QStringList none;
    return m_model ? m_model->sectionNames : none;
}

void ProjectSession::setQuestionModel(QuestionModel model)
{
    m_model = std::move(model);
    m_projectFileWasEmpty = false;
    m_currentVar.clear();
    replaceAnswers({});
    setPlace({});
    enterPlace();
    markSaved();
    emit questionModelChanged();
}

void ProjectSession::clear()
{
    const bool hadModel = m_model.has_value();
    m_model.reset();
    m_projectFileWasEmpty = false;
    m_currentVar.clear();
    replaceAnswers({});
    setPlace({});
    enterPlace();
    markSaved();
    if (hadModel)
        emit questionModelChanged();
}

void ProjectSession::setEditionLocale(const EditionLocale &locale)
{
    m_locale = locale;
    if (m_enteredLine)
        m_rule = answerRuleFor(*m_enteredLine, m_locale);
    findRefusedAnswers();
}

void ProjectSession::enterPlace()
{
    m_rule = {};
    m_enteredLine.reset();
    m_draft.reset();
    const QList<QStringList> &model = questions();
    if (m_place.section < 0 || m_place.section >= model.size() || m_place.question < 0 ||
        m_place.question >= model.at(m_place.section).size())
        return;
    QuestionLine line = splitQuestionLine(model.at(m_place.section).at(m_place.question));
    m_currentVar = line.variableName;
    m_rule = answerRuleFor(line, m_locale);
    m_enteredLine = std::move(line);
    // An edit refused when the user left the question comes back with it.
    if (const auto refused = m_refusedDrafts.constFind(currentKey()); refused != m_refusedDrafts.cend())
        m_draft = *refused;
}

bool ProjectSession::moveToNext()
{
    if (!commitDraft())
        return false;
    const QList<QStringList> &model = questions();
    if (m_place.section >= model.size())
        return false;
    if (m_place.question < model.at(m_place.section).size() - 1) {
        setPlace({m_place.section, m_place.question + 1});
        return true;
    }
    if (m_place.section < model.size() - 1) {
        setPlace({m_place.section + 1, 0});
        return true;
    }
    return false;
}

void ProjectSession::moveToPrevious()
{
    commitDraft();
    if (m_place.question > 0)
        setPlace({m_place.section, m_place.question - 1});
    else if (m_place.section > 0 && m_place.section <= questions().size())
        setPlace({m_place.section - 1, int(questions().at(m_place.section - 1).size()) - 1});
}

int ProjectSession::queuePosition() const
{
    return queuePositionOf(questions(), m_place);
}

bool ProjectSession::setQueuePosition(int position)
{
    commitDraft();
    const std::optional<QuestionPlace> place = placeAtQueuePosition(questions(), position);
    if (!place)
        return false;
    setPlace(*place);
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

bool ProjectSession::commitDraft(Refusal refusal)
{
    if (!m_enteredLine)
        return false;
    const QString key = currentKey();
    bool accepted = false;
    if (m_draft) {
        const QString answer = trimControl(*m_draft);
        accepted = isAcceptableAnswer(answer, m_rule);
        if (accepted) {
            m_draft.reset();
            m_refusedDrafts.remove(key);
            m_refusedAnswers.remove(key);
            const QString escaped = escapeAnswer(answer);
            const int index = m_answers.indexOfName(m_currentVar);
            // Compared in place: an answer may run to megabytes.
            if (index < 0 || valueOfLine(m_answers.line(index)) != escaped ||
                NameValueList::nameOf(m_answers.line(index)) != m_currentVar) {
                m_answers.setValue(m_currentVar, escaped);
                m_answersDiffer = !sameLines(m_answers.lines(), m_savedAnswers.lines());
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

NameValueList ProjectSession::answersWithDraft() const
{
    NameValueList answers = m_answers;
    if (m_draft && m_enteredLine) {
        const QString answer = trimControl(*m_draft);
        if (isAcceptableAnswer(answer, m_rule))
            answers.setValue(m_currentVar, escapeAnswer(answer));
    }
    return answers;
}

void ProjectSession::setAnswers(const NameValueList &answers)
{
    if (answers == m_answers)
        return;
    m_answers = answers;
    findRefusedAnswers();
    m_answersDiffer = !sameLines(m_answers.lines(), m_savedAnswers.lines());
    emit answersChanged();
    updateUnsaved();
}

void ProjectSession::replaceAnswers(const NameValueList &answers)
{
    m_draft.reset();
    m_refusedDrafts.clear();
    const bool changed = answers != m_answers;
    m_answers = answers;
    findRefusedAnswers();
    if (changed)
        emit answersChanged();
}

void ProjectSession::findRefusedAnswers()
{
    m_refusedAnswers.clear();
    for (const InvalidAnswer &invalid : findInvalidAnswers(questions(), m_answers, m_locale, 0))
        m_refusedAnswers.insert(invalid.variableName.toLower());
}

QString ProjectSession::answerText(const QString &variable) const
{
    return unescapeAnswer(m_answers.value(variable));
}

qsizetype ProjectSession::answerLength(const QString &variable) const
{
    const int index = m_answers.indexOfName(variable);
    return index < 0 ? 0 : valueOfLine(m_answers.line(index)).size();
}

qsizetype ProjectSession::answerCharacterCount(const QString &variable) const
{
    const int index = m_answers.indexOfName(variable);
    return index < 0 ? 0 : unescapedLength(valueOfLine(m_answers.line(index)));
}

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
    return m_model && allQuestionsAnswered(m_model->questions, m_answers);
}

bool ProjectSession::checkCompleteness()
{
    const bool complete = isComplete();
    emit completenessChecked(complete);
    return complete;
}

QStringList ProjectSession::unansweredVariables() const
{
    return findUnansweredVariables(questions(), m_answers);
}

QList<InvalidAnswer> ProjectSession::invalidAnswers(qsizetype answerLength) const
{
    return findInvalidAnswers(questions(), m_answers, m_locale, answerLength);
}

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

QHash<QString, QString> ProjectSession::heldDrafts() const
{
    QHash<QString, QString> held = m_refusedDrafts;
    // The current question's entry is the draft as it stands now.
    held.remove(currentKey());
    if (isDraftPending())
        held.insert(currentKey(), *m_draft);
    return held;
}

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
    setLoadedProject(path, path.isEmpty() ? NameValueList() : readProjectFile(path, &mendedLines));
    return mendedLines;
}

void ProjectSession::setLoadedProject(const QString &path, const NameValueList &answers)
{
    // Only an empty file reads as an empty list (ProjectFile.h).
    m_projectFileWasEmpty = !path.isEmpty() && answers.isEmpty();
    replaceAnswers(answers);
    setPlace({});
    // The question shown before is entered afresh: its draft went with the answers.
    enterPlace();
    markSaved();
    setProjectPath(path);
    emit projectLoaded();
}

void ProjectSession::restoreUnsavedAnswers(const NameValueList &answers, const QString &projectPath)
{
    m_projectFileWasEmpty = false;
    replaceAnswers(answers);
    setPlace({});
    enterPlace();
    setProjectPath(projectPath);
    takeSnapshot();
    m_unsavedUntilSaved = true;
    updateUnsaved();
    emit projectLoaded();
}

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
    markSaved();
    if (path != m_lastSavedDocument) {
        m_lastSavedDocument = path;
        emit lastSavedDocumentChanged(path);
    }
}

void ProjectSession::setPlace(QuestionPlace place)
{
    if (place.section == m_place.section && place.question == m_place.question)
        return;
    m_place = place;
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
