/*
 * Turns the block tags of a text into findings, and works out which places lie inside row blocks.
 * tagsOf picks the office or the plain text parser by output kind and yields both the tags and the
 * parser's problems. blockFindings reports those problems first, then walks the tags in order and
 * asks BlockNames about condition names and groups. That walk and placesInsideRows each keep a
 * stack of open blocks, because an End tag does not say what it closes. tagsNeedingBlocks uses no
 * parser: it searches the raw paragraph for tag beginnings.
 */
#include "core/checker/BlockFindings.h"

#include "core/base/AnswerEscaping.h"
#include "core/base/TextUtil.h"
#include "core/logic/BlockResolution.h"
#include "core/logic/BlockTags.h"
#include "core/logic/OfficeBlocks.h"
#include "core/logic/TextBlocks.h"

namespace {

// The name of a row field without its row: "itemdescription" for "itemdescription.2".
QString fieldOf(const QString &name)
{
    // Counts the digits at the end, which must follow a dot and leave something before them.
    // "itemdescription.2" has 17 characters and one such digit, so the first 17 - 1 - 1 = 15 are
    // returned; "item2" and "12" give an empty string.
    qsizetype digits = 0;
    while (digits < name.size() && name.at(name.size() - 1 - digits).isDigit())
        ++digits;
    if (digits == 0 || digits == name.size() || name.at(name.size() - 1 - digits) != u'.')
        return QString();
    return name.left(name.size() - 1 - digits);
}

FindingKind kindOf(LogicProblem::Kind kind)
{
    switch (kind) {
    case LogicProblem::Kind::Tag:
        return FindingKind::BlockTag;
    case LogicProblem::Kind::Unbalanced:
        return FindingKind::UnbalancedBlock;
    case LogicProblem::Kind::Placement:
        return FindingKind::BlockPlacement;
    // Leaves the switch for the return below it, which also covers a value outside the
    // enumeration.
    case LogicProblem::Kind::Unreadable:
        break;
    }
    return FindingKind::UnreadableTemplate;
}

TemplateFinding findingOf(const LogicProblem &problem, const QString &part)
{
    TemplateFinding finding;
    finding.kind = kindOf(problem.kind);
    finding.part = part;
    finding.line = problem.place;
    finding.reference = problem.tag;
    if (!problem.placeText.isEmpty())
        finding.excerpt = excerptAround(problem.placeText, problem.start, problem.stop);
    finding.message = problem.message;
    return finding;
}

TemplateFinding tagFinding(const BlockTag &tag, FindingKind kind, const QString &part, const QString &message)
{
    TemplateFinding finding;
    finding.kind = kind;
    finding.part = part;
    finding.line = tag.place;
    finding.reference = tag.text;
    finding.excerpt = tag.text;
    finding.message = message;
    return finding;
}

QList<BlockTag> tagsOf(const QString &text, OutputKind kind, const EditionLocale &locale,
                       QList<LogicProblem> *problems)
{
    QList<BlockTag> tags;
    // The tags are filled in through the pointer while the problems are returned; a caller that
    // wants the tags alone passes null for `problems`.
    QList<LogicProblem> found = kind == okDOCX || kind == okPPTX ? checkOfficeBlocks(text, locale, &tags)
                                                                 : checkTextBlocks(text, locale, &tags);
    if (problems)
        *problems = std::move(found);
    return tags;
}

} // namespace

BlockNames::BlockNames(const KnownNames &names, const NameValueList *answers, const EditionLocale &locale)
    : m_locale(locale)
{
    // Stored trimmed and lowered in the same way as knows() prepares its argument; the two must
    // stay alike or lookups miss.
    for (const QString &name : names.variables + names.answerLists)
        m_known.insert(lowerEachCodeUnit(trimControl(name)));
    // m_answers stays unset here, which is what hasAnswers() and groupProblem() go by.
    if (!answers)
        return;
    m_answers = *answers;
    for (const QString &line : answers->lines()) {
        const QString name = trimControl(NameValueList::nameOf(line));
        if (name.isEmpty())
            continue;
        // A row field is entered twice: "itemdescription.2" makes both itself and
        // "itemdescription" known, so a condition may use either.
        m_known.insert(lowerEachCodeUnit(name));
        const QString field = fieldOf(name);
        if (!field.isEmpty())
            m_known.insert(lowerEachCodeUnit(field));
    }
}

bool BlockNames::knows(const QString &name) const
{
    return m_known.contains(lowerEachCodeUnit(trimControl(name)));
}

std::optional<QString> BlockNames::groupProblem(const QString &group) const
{
    if (!m_answers)
        return std::nullopt;
    const int line = m_answers->indexOfName(group);
    if (line < 0)
        return QStringLiteral(
                   "the answers have no \"%1\", so the block gives no rows. A group is answered "
                   "with its number of rows (%1=3) and its fields row by row (field.1, field.2, ...).")
            .arg(group);
    const QString answer = unescapeAnswer(NameValueList::valueOf(m_answers->line(line)));
    // A blank answer is not reported, just like a valid row count.
    if (trimControl(answer).isEmpty() || isRowCount(answer, m_locale))
        return std::nullopt;
    // Both texts are filled in by one arg() call, so a "%1" inside the answer is not taken for a
    // placeholder. The answer is cut to 40 characters to keep the message short.
    return QStringLiteral(
               "the answer of \"%1\" is \"%2\", which is no number of rows, so the block gives none.")
        .arg(group, trimControl(answer).left(40));
}

QList<TemplateFinding> blockFindings(const QString &text, OutputKind kind, const QString &part,
                                     const BlockNames &names, const EditionLocale &locale)
{
    QList<LogicProblem> problems;
    const QList<BlockTag> tags = tagsOf(text, kind, locale, &problems);
    QList<TemplateFinding> findings;
    for (const LogicProblem &problem : problems)
        findings.append(findingOf(problem, part));
    int eachDepth = 0;
    // The kinds of the blocks still open, innermost last. For an Each holding an If, the first End
    // takes the If and leaves eachDepth at 1; the second takes the Each and brings it to 0.
    QList<TagKind> open;
    for (const BlockTag &tag : tags) {
        switch (tag.kind) {
        case TagKind::If:
        case TagKind::Elif:
            // An Elif continues the block its If opened and shares its End, so it adds no level.
            if (tag.kind == TagKind::If)
                open.append(TagKind::If);
            // Without answers, a row field cannot be told from an unknown name. The If has already
            // been put on the stack, so leaving here does not upset the nesting.
            if (eachDepth > 0 && !names.hasAnswers())
                break;
            // Relies on If and Elif tags carrying a condition, as it is dereferenced without a
            // test.
            for (const QString &name : tag.condition->names()) {
                if (!names.knows(name))
                    findings.append(tagFinding(
                        tag, FindingKind::UnknownName, part,
                        QStringLiteral(
                            "No question, answer or group is called \"%1\", so %2 reads it as empty.")
                            .arg(name, quotedTag(tag))));
            }
            break;
        case TagKind::Each:
            open.append(TagKind::Each);
            ++eachDepth;
            // Yields nothing when there are no answers, so no separate test is needed.
            if (const std::optional<QString> problem = names.groupProblem(tag.argument))
                findings.append(tagFinding(tag, FindingKind::NoGroup, part,
                                           QStringLiteral("In %1, %2").arg(quotedTag(tag), *problem)));
            break;
        case TagKind::End:
            // The emptiness test must come first, as takeLast() needs an element. An End with
            // nothing open is ignored here, and eachDepth cannot fall below 0.
            if (!open.isEmpty() && open.takeLast() == TagKind::Each)
                --eachDepth;
            break;
        case TagKind::Else:
        case TagKind::Index:
            break;
        }
    }
    return findings;
}

QList<TemplateFinding> tagsNeedingBlocks(QStringView paragraph, const QString &part, int line)
{
    QList<TemplateFinding> findings;
    // The search goes on one character after the last hit, not after its closing bracket, so a tag
    // begun inside an unfinished one is found too: "[#if [#if x]" gives two findings.
    for (qsizetype open = paragraph.indexOf(u"[#"); open >= 0; open = paragraph.indexOf(u"[#", open + 1)) {
        const QStringView rest = paragraph.mid(open + 2);
        // Only the beginning of the word is compared, in either case. "[#else]" and "[#elif x]"
        // match none of the three and are passed over.
        if (!rest.startsWith(u"if", Qt::CaseInsensitive) && !rest.startsWith(u"each", Qt::CaseInsensitive) &&
            !rest.startsWith(u"end", Qt::CaseInsensitive))
            continue;
        const qsizetype close = paragraph.indexOf(u']', open);
        // With a closing bracket the reference includes it. Without one it takes 20 characters
        // from the "[", or fewer where the paragraph ends: a tag opened at 10 in a paragraph of
        // 100 stops at 30.
        const qsizetype stop = close < 0 ? std::min(paragraph.size(), open + 20) : close + 1;
        TemplateFinding finding;
        finding.kind = FindingKind::NeedsBlocks;
        finding.part = part;
        finding.line = line;
        finding.reference = paragraph.mid(open, stop - open).toString();
        finding.excerpt = excerptAround(paragraph, open, stop);
        finding.message =
            QStringLiteral(
                "\"%1\" is a block tag, which needs edition_format=2 in config.txt; in this edition it "
                "stays in the document as written.")
                .arg(finding.reference);
        findings.append(finding);
    }
    return findings;
}

QSet<int> placesInsideRows(const QString &text, OutputKind kind, const EditionLocale &locale)
{
    QSet<int> places;
    QList<TagKind> open;
    int eachDepth = 0;
    int lastPlace = 0;
    for (const BlockTag &tag : tagsOf(text, kind, locale, nullptr)) {
        // eachDepth still describes the text before this tag, so the whole stretch since the
        // previous tag is added, both ends included. With an Each at place 3 and its End at 7, the
        // End adds 3 to 7 before the depth drops.
        if (eachDepth > 0) {
            for (int place = lastPlace; place <= tag.place; ++place)
                places.insert(place);
        }
        if (tag.kind == TagKind::Each) {
            open.append(TagKind::Each);
            ++eachDepth;
            // Marked at once, because the stretch after it is added only when another tag is
            // reached.
            places.insert(tag.place);
        } else if (tag.kind == TagKind::If) {
            open.append(TagKind::If);
        } else if (tag.kind == TagKind::End && !open.isEmpty() && open.takeLast() == TagKind::Each) {
            --eachDepth;
        }
        lastPlace = tag.place;
    }
    return places;
}
