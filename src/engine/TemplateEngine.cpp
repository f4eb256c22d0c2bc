#include "engine/TemplateEngine.h"

#include "engine/AnswerEncoding.h"
#include "engine/AnswerLists.h"
#include "engine/CaseModifiers.h"
#include "engine/DateModifiers.h"
#include "engine/ListRendering.h"
#include "engine/NumberModifiers.h"
#include "engine/OfficeListRendering.h"
#include "engine/ReferenceScanner.h"
#include "shell/TextUtil.h"
#include "wizard/AnswerEscaping.h"

#include <QSet>

// What one ReplaceVars call works with; discarded at its end.
struct SubstitutionCall {
    const NameValueList &answers;
    TOutputKind kind;
    AnswerListTable lists;
    AnswerListPicks picks;
    QDate today;
};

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

// Each UTF-16 code unit lowered on its own, so that lengths and positions stay the same.
QString LowerEachCodeUnit(const QString &text)
{
    QString lowered = text;
    for (QChar &c : lowered)
        c = c.toLower();
    return lowered;
}

enum class ListKind { None, Bulleted, Numbered };

// Only the first list item of the modifiers counts.
ListKind ListKindOf(const QStringList &modifiers)
{
    for (const QString &item : modifiers) {
        const QString trimmed = TrimControl(item);
        if (trimmed.compare(u"bullet-list", Qt::CaseInsensitive) == 0 ||
            trimmed.compare(u"list", Qt::CaseInsensitive) == 0)
            return ListKind::Bulleted;
        if (trimmed.compare(u"number-list", Qt::CaseInsensitive) == 0)
            return ListKind::Numbered;
    }
    return ListKind::None;
}

bool IsOfficeKind(TOutputKind kind)
{
    return kind == okDOCX || kind == okPPTX;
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

void TemplateEngine::ReplaceVars(const NameValueList &answers, TOutputKind kind, QString &text)
{
    const DepthGuard depth(VarReplacementRecursionDepth);
    SubstitutionCall call{answers, kind, {}, AnswerListPicks(m_random), m_today()};
    LoadAnswerLists(m_listsFolder, call.lists);
    // An answer list takes the place of an answer of the same name.
    NameValueList working = answers;
    for (auto list = call.lists.cbegin(); list != call.lists.cend(); ++list)
        working.setValue(list.key(), AnswerListMarker.toString());
    QString buffer;
    for (const QString &line : working.lines())
        ReplaceVariable(line, call, text, buffer);
}

void TemplateEngine::ReplaceVariable(const QString &line, SubstitutionCall &call, QString &text,
                                     QString &buffer)
{
    const QString name = TrimControl(NameValueList::nameOf(line));
    if (name.isEmpty())
        return;
    ReferenceScanner scanner(text, LowerEachCodeUnit(name), std::move(buffer));
    try {
        ReplaceReferences(line, call, scanner);
    } catch (...) {
        // The replacements made before the error stay, as in every earlier pass.
        scanner.finish(text, buffer);
        throw;
    }
    scanner.finish(text, buffer);
}

void TemplateEngine::ReplaceReferences(const QString &line, SubstitutionCall &call, ReferenceScanner &scanner)
{
    // An office renderer rewrites every paragraph that holds its reference at once; a second
    // call for the same reference could only find its own output again.
    QSet<QString> renderedInOffice;
    while (const std::optional<ReferenceScanner::Reference> reference = scanner.next()) {
        const std::optional<QString> value = ValueFor(line, reference->modifiers, call);
        if (!value) {
            scanner.skip(*reference);
            continue;
        }
        const EncodedAnswer encoded = EncodeAnswer(call.kind, *value);
        const ListKind listKind = ListKindOf(reference->modifiers);
        if (listKind == ListKind::None) {
            scanner.replace(*reference, ApplyLineBreaks(call.kind, encoded.encoded));
            continue;
        }
        if (IsOfficeKind(call.kind)) {
            const QString lowered = reference->text.toLower();
            if (renderedInOffice.contains(lowered)) {
                scanner.skip(*reference);
                continue;
            }
            renderedInOffice.insert(lowered);
        }
        QString text = scanner.currentText();
        const qsizetype position = scanner.positionInText(*reference);
        const ListRendering rendering =
            AddAnswerAsList(*m_officeLists, call.kind, reference->text, encoded.listText,
                            listKind == ListKind::Numbered, text);
        if (rendering.changed)
            scanner.continueAfterRendering(text, position, rendering);
        else
            scanner.skip(*reference);
    }
}

std::optional<QString> TemplateEngine::ValueFor(const QString &line, const QStringList &modifiers,
                                                SubstitutionCall &call)
{
    // The kind tests look at the name as written, letter case significant.
    const QString name = NameValueList::nameOf(line);
    QString value = UnescapeAnswer(NameValueList::valueOf(line));
    if (name.startsWith(u"numberof"))
        value = ApplyNumberModifiers(value, modifiers);
    if (name.startsWith(u"date"))
        value = ApplyDateModifiers(value, modifiers, call.today);
    if (value == AnswerListMarker) {
        const std::optional<QString> entry = PickListEntry(name, modifiers, call);
        if (!entry)
            return std::nullopt;
        value = *entry;
    }
    return ApplyCaseModifiers(value, modifiers);
}

std::optional<QString> TemplateEngine::PickListEntry(const QString &name, const QStringList &modifiers,
                                                     SubstitutionCall &call)
{
    // A recorded answer may itself be the marker text without a list of its name.
    const auto list = call.lists.constFind(name);
    if (list == call.lists.cend())
        return std::nullopt;
    QString entry = call.picks.pick(name, *list, AnswerListGroupKey(modifiers));
    if (VarReplacementRecursionDepth < EntrySubstitutionDepthLimit)
        ReplaceVars(call.answers, okTXT, entry);
    return entry;
}
