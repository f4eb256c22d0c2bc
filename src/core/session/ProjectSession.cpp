/*
 * Keeps the state of one wizard session and emits a signal when a part of it changes. Moving only
 * sets the place: enterCurrentQuestion has to follow, since it sets the variable and the rule that
 * recordAnswer works with. Loading, restoring and resetting go through the same small setters,
 * which compare first and stay silent when nothing differs. Handlers connected directly therefore
 * run in the middle of these operations, and projectLoaded or questionModelChanged comes last,
 * when the whole state is in place.
 */
#include "core/session/ProjectSession.h"

#include "core/base/AnswerEscaping.h"
#include "core/base/TextUtil.h"
#include "core/session/ProjectFile.h"
#include "core/wizard/AnswersComplete.h"

ProjectSession::ProjectSession(QObject *parent)
    : QObject(parent)
{
}

const QList<QStringList> &ProjectSession::questions() const
{
    // Static because a reference is returned: the empty list has to outlive the call.
    static const QList<QStringList> none;
    return m_model ? m_model->Questions : none;
}

const QStringList &ProjectSession::sectionNames() const
{
    static const QStringList none;
    return m_model ? m_model->SectionNames : none;
}

void ProjectSession::setQuestionModel(QuestionModel model)
{
    // The model is replaced before the setters below emit, so their handlers already see the new
    // questions. The project path and the last saved document stay as they are.
    m_model = std::move(model);
    m_projectFileWasEmpty = false;
    m_currentVar.clear();
    m_rule = {};
    m_enteredLine.reset();
    setAnswers({});
    setPlace({});
    setUnsavedChanges(false);
    emit questionModelChanged();
}

void ProjectSession::clear()
{
    const bool hadModel = m_model.has_value();
    m_model.reset();
    m_projectFileWasEmpty = false;
    m_currentVar.clear();
    m_rule = {};
    m_enteredLine.reset();
    setAnswers({});
    setPlace({});
    setUnsavedChanges(false);
    if (hadModel)
        emit questionModelChanged();
}

void ProjectSession::setEditionLocale(const EditionLocale &locale)
{
    m_locale = locale;
    // The rule depends on the locale, so it is made again from the kept line. With no question
    // entered it stays empty.
    if (m_enteredLine)
        m_rule = AnswerRuleFor(*m_enteredLine, m_locale);
}

std::optional<QuestionLine> ProjectSession::enterCurrentQuestion()
{
    // Cleared before the range check, so a place outside the model leaves no rule of an earlier
    // question behind.
    m_rule = {};
    m_enteredLine.reset();
    const QList<QStringList> &model = questions();
    if (m_place.Section < 0 || m_place.Section >= model.size() || m_place.Question < 0 ||
        m_place.Question >= model.at(m_place.Section).size())
        return std::nullopt;
    QuestionLine line = SplitQuestionLine(model.at(m_place.Section).at(m_place.Question));
    m_currentVar = line.VariableName;
    m_rule = AnswerRuleFor(line, m_locale);
    m_enteredLine = line;
    return line;
}

bool ProjectSession::moveToNext()
{
    const QList<QStringList> &model = questions();
    if (m_place.Section >= model.size())
        return false;
    // The size is signed, so an empty section gives -1 here and the move goes on to the next
    // section. With sections of 2 and 3 questions, {0, 1} is followed by {1, 0}.
    if (m_place.Question < model.at(m_place.Section).size() - 1) {
        setPlace({m_place.Section, m_place.Question + 1});
        return true;
    }
    if (m_place.Section < model.size() - 1) {
        setPlace({m_place.Section + 1, 0});
        return true;
    }
    return false;
}

void ProjectSession::moveToPrevious()
{
    if (m_place.Question > 0)
        setPlace({m_place.Section, m_place.Question - 1});
    else if (m_place.Section > 0 && m_place.Section <= questions().size())
        setPlace({m_place.Section - 1, int(questions().at(m_place.Section - 1).size()) - 1});
}

int ProjectSession::queuePosition() const
{
    return QueuePositionOf(questions(), m_place);
}

bool ProjectSession::setQueuePosition(int position)
{
    const std::optional<QuestionPlace> place = PlaceAtQueuePosition(questions(), position);
    if (!place)
        return false;
    setPlace(*place);
    return true;
}

void ProjectSession::setAnswers(const NameValueList &answers)
{
    if (answers == m_answers)
        return;
    m_answers = answers;
    emit answersChanged();
}

QString ProjectSession::answerText(const QString &variable) const
{
    return UnescapeAnswer(m_answers.value(variable));
}

qsizetype ProjectSession::answerLength(const QString &variable) const
{
    const int index = m_answers.indexOfName(variable);
    if (index < 0)
        return 0;
    const QString &line = m_answers.line(index);
    // For "a=xyz" this is 5 - 1 - 1 = 3.
    return line.size() - line.indexOf(u'=') - 1;
}

QString ProjectSession::answerBeginning(const QString &variable, qsizetype length) const
{
    const int index = m_answers.indexOfName(variable);
    if (index < 0)
        return {};
    const QString &line = m_answers.line(index);
    QStringView beginning = QStringView(line).sliced(line.indexOf(u'=') + 1);
    if (beginning.size() > length) {
        beginning.truncate(length);
        // A cut inside an escape would show half of it.
        while (beginning.endsWith(u'\\'))
            beginning.chop(1);
    }
    return UnescapeAnswer(beginning.toString());
}

bool ProjectSession::recordAnswer(const QString &text)
{
    const QString answer = TrimControl(text);
    // Trimmed before the check, so the rule judges exactly the text that is recorded.
    if (!IsAcceptableAnswer(answer, m_rule))
        return false;
    const QString escaped = EscapeAnswer(answer);
    const int index = m_answers.indexOfName(m_currentVar);
    if (index >= 0) {
        // Compared in place: an answer may run to megabytes, and Next records it every time.
        const QStringView line(m_answers.line(index));
        const qsizetype eq = m_currentVar.size();
        // The size test comes first: it is cheap and guarantees that sliced() stays in range. The
        // name is compared exactly although the lookup ignores letter case, so a line whose name
        // is written differently goes on to setValue. An unchanged answer returns true without a
        // signal.
        if (line.size() == eq + 1 + escaped.size() && line.left(eq) == m_currentVar &&
            line.sliced(eq + 1) == escaped)
            return true;
    }
    m_answers.setValue(m_currentVar, escaped);
    // The unsaved flag is not set here; that is left to the caller or to a handler of this signal.
    emit answersChanged();
    return true;
}

bool ProjectSession::isComplete() const
{
    return m_model && AllQuestionsAnswered(m_model->Questions, m_answers);
}

bool ProjectSession::checkCompleteness()
{
    const bool complete = isComplete();
    emit completenessChecked(complete);
    return complete;
}

QStringList ProjectSession::unansweredVariables() const
{
    return UnansweredVariables(questions(), m_answers);
}

QList<InvalidAnswer> ProjectSession::invalidAnswers() const
{
    return InvalidAnswers(questions(), m_answers, m_locale);
}

void ProjectSession::setUnsavedChanges(bool unsaved)
{
    if (unsaved == m_unsaved)
        return;
    m_unsaved = unsaved;
    emit unsavedChangesChanged(unsaved);
}

QList<int> ProjectSession::loadProject(const QString &path)
{
    // Read before anything changes: a file that cannot be read costs no answers.
    QList<int> mendedLines;
    setLoadedProject(path, path.isEmpty() ? NameValueList() : ReadProjectFile(path, &mendedLines));
    return mendedLines;
}

void ProjectSession::setLoadedProject(const QString &path, const NameValueList &answers)
{
    // Only an empty file reads as an empty list (ProjectFile.h).
    m_projectFileWasEmpty = !path.isEmpty() && answers.isEmpty();
    // The answers come before the flag is cleared, so a directly connected answersChanged handler
    // that marks changes cannot leave a freshly loaded project unsaved.
    setAnswers(answers);
    setPlace({});
    setUnsavedChanges(false);
    setProjectPath(path);
    emit projectLoaded();
}

void ProjectSession::restoreUnsavedAnswers(const NameValueList &answers, const QString &projectPath)
{
    m_projectFileWasEmpty = false;
    setAnswers(answers);
    setPlace({});
    setProjectPath(projectPath);
    setUnsavedChanges(true);
    emit projectLoaded();
}

void ProjectSession::saveProject(const QString &path)
{
    // Written first because it can throw: the flag and the path then still describe the earlier
    // state.
    WriteProjectFile(path, m_answers);
    m_projectFileWasEmpty = false;
    setUnsavedChanges(false);
    setProjectPath(path);
}

void ProjectSession::noteDocumentSaved(const QString &path)
{
    // Only the flag is cleared; no project file is written and the project path stays.
    setUnsavedChanges(false);
    if (path != m_lastSavedDocument) {
        m_lastSavedDocument = path;
        emit lastSavedDocumentChanged(path);
    }
}

void ProjectSession::setPlace(QuestionPlace place)
{
    // Only equality is tested, not the range: callers pass places they have checked, or {} for the
    // start.
    if (place.Section == m_place.Section && place.Question == m_place.Question)
        return;
    m_place = place;
    emit placeChanged();
}

void ProjectSession::setProjectPath(const QString &path)
{
    if (path == m_projectPath)
        return;
    m_projectPath = path;
    emit projectPathChanged(path);
}
