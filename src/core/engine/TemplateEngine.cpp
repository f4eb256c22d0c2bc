#include "core/engine/TemplateEngine.h"

#include "core/base/AnswerError.h"
#include "core/base/AnswerEscaping.h"
#include "core/base/TextUtil.h"
#include "core/engine/AnswerEncoding.h"
#include "core/engine/AnswerLists.h"
#include "core/engine/CaseModifiers.h"
#include "core/engine/DateModifiers.h"
#include "core/engine/EveryReferenceScan.h"
#include "core/engine/FinishedValues.h"
#include "core/engine/ListRendering.h"
#include "core/engine/NumberModifiers.h"
#include "core/engine/OfficeListRenderer.h"
#include "core/engine/PreparedAnswers.h"
#include "core/engine/ReferenceScanner.h"
#include "core/engine/SubstitutionBudget.h"
#include "core/engine/VariableKinds.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cstring>

// What one replaceVars call works with; discarded at its end.
struct SubstitutionCall {
    const PreparedAnswers &prepared;
    OutputKind kind;
    AnswerListPicks picks;
    QDate today;
};

namespace {

// The modifier text of a reference as written, from its items.
QString modifierText(const QStringList &modifiers)
{
    return modifiers.size() == 1 ? modifiers.first() : modifiers.join(u',');
}

// The references' indexes in the order the passes would meet them: variable by variable, each
// one's in the order of the text. A counting sort, linear in the references and the variables,
// since the references are found in the order of the text.
QList<qsizetype> inPassOrder(const QList<FoundReference> &references, const QList<int> &referencesOf)
{
    QList<qsizetype> firstOf(referencesOf.size() + 1, 0);
    for (qsizetype variable = 0; variable < referencesOf.size(); ++variable)
        firstOf[variable + 1] = firstOf.at(variable) + referencesOf.at(variable);
    QList<qsizetype> order(references.size());
    for (qsizetype index = 0; index < references.size(); ++index)
        order[firstOf[references.at(index).variable]++] = index;
    return order;
}

} // namespace

namespace {

// Restores the nesting depth however the call ends.
class DepthGuard
{
public:
    explicit DepthGuard(int &depth)
        : m_depth(depth)
    {
        ++m_depth;
    }
    ~DepthGuard() { --m_depth; }
    DepthGuard(const DepthGuard &) = delete;
    DepthGuard &operator=(const DepthGuard &) = delete;

private:
    int &m_depth;
};

// The budget a top-level call and the calls nested in it draw on: the open scope's, or one of
// its own.
class BudgetInUse
{
public:
    BudgetInUse(SubstitutionBudget *&inUse, bool topLevel)
        : m_inUse(inUse)
        , m_topLevel(topLevel)
    {
        if (!m_topLevel)
            return;
        m_inUse = SubstitutionBudget::current();
        if (!m_inUse) {
            m_own.emplace();
            m_inUse = &*m_own;
        }
    }
    ~BudgetInUse()
    {
        if (m_topLevel)
            m_inUse = nullptr;
    }
    BudgetInUse(const BudgetInUse &) = delete;
    BudgetInUse &operator=(const BudgetInUse &) = delete;

private:
    SubstitutionBudget *&m_inUse;
    bool m_topLevel;
    std::optional<SubstitutionBudget> m_own;
};

// Replaces in `text` each reference that has a value by it; the others stay. Done where the
// text lies, not into a second string: a part of hundreds of megabytes would otherwise be held
// twice. Each stretch between references moves by what the values before it added or took
// away; the stretches that move right are moved first, from the last, then those that move left
// or stay, from the first, each followed by its value, so that nothing is overwritten before it
// has been moved.
void fillWithValues(QString &text, const QList<FoundReference> &references,
                    const QList<std::optional<QString>> &values)
{
    if (std::none_of(values.cbegin(), values.cend(), [](const auto &value) { return value.has_value(); }))
        return;
    const qsizetype oldSize = text.size();
    qsizetype newSize = oldSize;
    for (qsizetype index = 0; index < references.size(); ++index) {
        if (values.at(index))
            newSize += values.at(index)->size() - (references.at(index).end - references.at(index).start + 1);
    }
    if (newSize > oldSize)
        text.resize(newSize);
    QChar *data = text.data();
    const auto move = [data](qsizetype from, qsizetype to, qsizetype length) {
        if (length > 0 && from != to)
            std::memmove(data + to, data + from, size_t(length) * sizeof(QChar));
    };
    // The stretches that move right, from the last: each goes where the ones after it were.
    qsizetype end = oldSize;
    qsizetype shift = newSize - oldSize;
    for (qsizetype index = references.size() - 1; index >= 0; --index) {
        if (!values.at(index))
            continue;
        const FoundReference &reference = references.at(index);
        if (shift > 0)
            move(reference.end + 1, reference.end + 1 + shift, end - reference.end - 1);
        shift -= values.at(index)->size() - (reference.end - reference.start + 1);
        end = reference.start;
    }
    // Then from the first those that move left or stay, each followed by its reference's value.
    qsizetype start = 0;
    shift = 0;
    for (qsizetype index = 0; index < references.size(); ++index) {
        if (!values.at(index))
            continue;
        const FoundReference &reference = references.at(index);
        if (shift <= 0)
            move(start, start + shift, reference.start - start);
        const QString &value = *values.at(index);
        if (!value.isEmpty())
            std::memcpy(data + reference.start + shift, value.constData(),
                        size_t(value.size()) * sizeof(QChar));
        shift += value.size() - (reference.end - reference.start + 1);
        start = reference.end + 1;
    }
    if (shift <= 0)
        move(start, start + shift, oldSize - start);
    if (newSize < oldSize)
        text.truncate(newSize);
}

bool isOfficeKind(OutputKind kind)
{
    return kind == okDOCX || kind == okPPTX;
}

// A failure of the number or date stage, told with the reference it came from, and with the
// answer when that is what it came from.
[[noreturn]] void throwStageFailureAt(const PelkoError &error, const QString &name, const QString &answer,
                                      QStringView reference)
{
    constexpr qsizetype longestReference = 80;
    const QString shown = reference.size() > longestReference
                              ? reference.left(longestReference).toString() + QStringLiteral("...")
                              : reference.toString();
    if (dynamic_cast<const AnswerError *>(&error))
        throw AnswerError(QStringLiteral("The answer %1 to %2 cannot fill %3: %4.")
                              .arg(AnswerError::quoted(answer), trimControl(name), shown, error.message()));
    throw PelkoError(QStringLiteral("%1 cannot be filled: %2.").arg(shown, error.message()));
}

} // namespace

TemplateEngine::TemplateEngine(const QString &listsFolder, quint32 seed, std::function<QDate()> today)
    : m_listsFolder(listsFolder)
    , m_random(seed)
    , m_today(std::move(today))
    , m_officeLists(std::make_unique<OfficeListRenderer>())
{
}

TemplateEngine::~TemplateEngine() = default;

PreparedAnswers TemplateEngine::prepare(const NameValueList &answers) const
{
    return PreparedAnswers(answers, readAnswerLists(m_listsFolder));
}

void TemplateEngine::replaceVars(const NameValueList &answers, OutputKind kind, QString &text)
{
    replaceVars(prepare(answers), kind, text);
}

void TemplateEngine::replaceVars(const PreparedAnswers &prepared, OutputKind kind, QString &text)
{
    const DepthGuard depth(m_varReplacementRecursionDepth);
    const BudgetInUse budget(m_budget, m_varReplacementRecursionDepth == 1);
    // Only the template counts: a nested call's text (a list entry) is what the call above
    // produced.
    if (m_varReplacementRecursionDepth == 1)
        m_budget->grantTemplate(text.size());
    const qsizetype sizeBefore = text.size();
    const QDate today = m_today();
    {
        SubstitutionCall call{prepared, kind, AnswerListPicks(m_random), today};
        if (replaceAllAtOnce(call, text))
            return;
    }
    SubstitutionCall call{prepared, kind, AnswerListPicks(m_random), today};
    const QStringList &lines = prepared.workingLines();
    // A nested call (a list entry) that takes the passes goes through every name: that, not the
    // entry, is its cost.
    if (m_varReplacementRecursionDepth > 1)
        m_budget->spend(SubstitutionBudget::PerLineCost * lines.size(), QStringView(text).left(80));
    // A pass finds nothing unless its name follows a "[" somewhere in the text: with many
    // answers, most passes are skipped without walking the text.
    QSet<QString> candidates = referenceCandidates(text, prepared.longestName());
    QString buffer;
    for (qsizetype index = 0; index < lines.size(); ++index) {
        const QString &loweredName = prepared.loweredNames().at(index);
        if (loweredName.isEmpty())
            continue;
        const bool mayHoldBracket = loweredName.contains(u'[') || loweredName.contains(u']');
        if (!mayHoldBracket && !candidates.contains(loweredName))
            continue;
        // Each pass walks what the ones before added: text grown without end would be walked
        // again for every variable that follows.
        if (const qsizetype grown = text.size() - sizeBefore; grown > 0)
            m_budget->spend(grown, u'[' + trimControl(NameValueList::nameOf(lines.at(index))) + u']');
        if (replaceVariable(int(index), loweredName, call, text, buffer))
            candidates = referenceCandidates(text, prepared.longestName());
    }
}

bool TemplateEngine::replaceAllAtOnce(SubstitutionCall &call, QString &text)
{
    const PreparedAnswers &prepared = call.prepared;
    if (!prepared.referenceNames())
        return false;
    const QStringList &lines = prepared.workingLines();
    const std::optional<QList<FoundReference>> references =
        scanEveryReference(text, *prepared.referenceNames());
    if (!references)
        return false;
    // The list renderers rewrite whole paragraphs of the text.
    for (const FoundReference &reference : *references) {
        if (listKindOf(reference.modifiers) != ListKind::None)
            return false;
    }
    // Only a variable referred to more than once can ask for the same text again.
    QList<int> referencesOf(lines.size(), 0);
    for (const FoundReference &reference : *references)
        ++referencesOf[reference.variable];
    // The values are made in the order the passes would make them, variable by variable and
    // each one's references from the start of the text, so list picks draw the same numbers.
    const QList<qsizetype> order = inPassOrder(*references, referencesOf);
    const QRandomGenerator randomBefore = m_random;
    QList<std::optional<QString>> values(references->size());
    try {
        for (const qsizetype index : order) {
            const FoundReference &reference = references->at(index);
            const QStringView referenceText =
                QStringView(text).mid(reference.start, reference.end - reference.start + 1);
            // The modifier text as written: what follows the name and its separator.
            const qsizetype afterSeparator =
                reference.start + 2 + prepared.referenceNames()->nameSize(reference.variable);
            const QStringView modifierText =
                reference.modifiers.isEmpty()
                    ? QStringView()
                    : QStringView(text).mid(afterSeparator, reference.end - afterSeparator);
            std::optional<QString> inserted =
                finishedValueFor(reference.variable, reference.modifiers, modifierText, referenceText,
                                 referencesOf.at(reference.variable) > 1, call);
            if (inserted)
                m_budget->spend(inserted->size(), referenceText);
            // A bracket in a value could make or complete a reference, and a pass goes on one
            // character after the start of what it inserted: past an empty value, that skips
            // the first character of what follows. Only the passes know what comes of that.
            const bool followedAtOnce =
                index + 1 < references->size() && references->at(index + 1).start == reference.end + 1;
            if (!inserted || inserted->contains(u'[') || inserted->contains(u']') ||
                (inserted->isEmpty() && followedAtOnce)) {
                m_random = randomBefore;
                return false;
            }
            values[index] = std::move(inserted);
        }
    } catch (...) {
        // The passes would have made the replacements before the error.
        fillWithValues(text, *references, values);
        throw;
    }
    fillWithValues(text, *references, values);
    return true;
}

bool TemplateEngine::replaceVariable(int variable, const QString &loweredName, SubstitutionCall &call,
                                     QString &text, QString &buffer)
{
    ReferenceScanner scanner(text, loweredName, std::move(buffer));
    try {
        replaceReferences(variable, call, scanner);
    } catch (...) {
        // The replacements made before the error stay, as in every earlier pass.
        scanner.finish(text, buffer);
        throw;
    }
    const bool changed = scanner.changed();
    scanner.finish(text, buffer);
    return changed;
}

void TemplateEngine::replaceReferences(int variable, SubstitutionCall &call, ReferenceScanner &scanner)
{
    const QString &line = call.prepared.workingLines().at(variable);
    // An office renderer rewrites every paragraph that holds its reference at once; a second
    // call for the same reference could only find its own output again.
    QSet<QString> renderedInOffice;
    while (const std::optional<ReferenceScanner::Reference> reference = scanner.next()) {
        const ListKind listKind = listKindOf(reference->modifiers);
        if (listKind == ListKind::None) {
            // A pass does not count its references ahead: a value is kept once a second one asks.
            const std::optional<QString> inserted =
                finishedValueFor(variable, reference->modifiers, modifierText(reference->modifiers),
                                 reference->text, false, call);
            if (!inserted) {
                scanner.skip(*reference);
                continue;
            }
            m_budget->spend(inserted->size(), reference->text);
            scanner.replace(*reference, *inserted);
            continue;
        }
        const std::optional<QString> value = valueFor(line, reference->modifiers, reference->text, call);
        if (!value) {
            scanner.skip(*reference);
            continue;
        }
        if (isOfficeKind(call.kind)) {
            const QString lowered = reference->text.toLower();
            if (renderedInOffice.contains(lowered)) {
                scanner.skip(*reference);
                continue;
            }
            renderedInOffice.insert(lowered);
        }
        QString text = scanner.currentText();
        const qsizetype position = scanner.positionInText(*reference);
        const qsizetype sizeBefore = text.size();
        const ListRendering rendering =
            addAnswerAsList(*m_officeLists, call.kind, reference->text, listText(call.kind, *value),
                            listKind == ListKind::Numbered, text);
        if (rendering.changed) {
            m_budget->spend(std::max<qsizetype>(0, text.size() - sizeBefore), reference->text);
            scanner.continueAfterRendering(text, position, rendering);
        } else {
            scanner.skip(*reference);
        }
    }
}

std::optional<QString> TemplateEngine::finishedValueFor(int variable, const QStringList &modifiers,
                                                        QStringView modifierText, QStringView reference,
                                                        bool repeated, SubstitutionCall &call)
{
    const PreparedAnswers &prepared = call.prepared;
    FinishedValues &finished = prepared.finishedValues();
    finished.useFor(this, m_settings, call.today, prepared.workingLines().size());
    const bool keepable = !prepared.drawsFromList().at(variable) && (repeated || finished.wasAsked(variable));
    finished.markAsked(variable);
    if (keepable) {
        if (std::optional<QString> made = finished.find(variable, modifierText, call.kind))
            return made;
    }
    const std::optional<QString> value =
        valueFor(prepared.workingLines().at(variable), modifiers, reference, call);
    if (!value)
        return std::nullopt;
    QString inserted = applyLineBreaks(call.kind, encodedValue(call.kind, *value));
    // A nested call (a list entry filled) may have made the preparation's values anew meanwhile.
    finished.useFor(this, m_settings, call.today, prepared.workingLines().size());
    if (keepable)
        finished.keep(variable, modifierText, call.kind, inserted);
    return inserted;
}

std::optional<QString> TemplateEngine::valueFor(const QString &line, const QStringList &modifiers,
                                                QStringView reference, SubstitutionCall &call)
{
    // The kind tests look at the name as written, letter case significant. Read where it lies:
    // every reference asks.
    const qsizetype equals = line.indexOf(u'=');
    const QStringView name = equals < 0 ? QStringView() : QStringView(line).left(equals);
    QString value = unescapeAnswer(NameValueList::valueOf(line));
    try {
        if (isNumberVariable(name))
            value = applyNumberModifiers(value, modifiers, m_locale);
        if (isDateVariable(name))
            value = applyDateModifiers(value, modifiers, call.today, m_locale);
    } catch (const PelkoError &error) {
        throwStageFailureAt(error, name.toString(), value, reference);
    }
    if (value == AnswerListMarker) {
        const std::optional<QString> entry = pickListEntry(name.toString(), modifiers, reference, call);
        if (!entry)
            return std::nullopt;
        value = *entry;
    }
    return applyCaseModifiers(value, modifiers);
}

std::optional<QString> TemplateEngine::pickListEntry(const QString &name, const QStringList &modifiers,
                                                     QStringView reference, SubstitutionCall &call)
{
    // A recorded answer may itself be the marker text without a list of its name.
    const auto list = call.prepared.lists().constFind(name);
    if (list == call.prepared.lists().cend())
        return std::nullopt;
    QString entry = call.picks.pick(name, *list, answerListGroupKey(modifiers));
    if (m_varReplacementRecursionDepth < EntrySubstitutionDepthLimit) {
        // A nested call costs more than the characters it inserts.
        m_budget->spend(SubstitutionBudget::FilledEntryCost, reference);
        replaceVars(call.prepared, okTXT, entry);
    }
    return entry;
}
