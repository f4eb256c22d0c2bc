/*
 * Turns findings into text: a fixed name for each kind, the place, the full description and the
 * excerpt shown with it. describeFinding() puts the place before the message and the excerpt
 * below; excerptAround() cuts that excerpt from the paragraph around a reference.
 */
#include "core/checker/TemplateFinding.h"

namespace {

// Counted in UTF-16 code units on each side of the reference.
constexpr qsizetype ExcerptContext = 30;
// How far beyond the context a cut may move to fall on a blank.
constexpr qsizetype ExcerptSlack = 12;

// Counts every control character as a blank too, so tabs and line breaks are places to cut.
bool isBlank(QChar c)
{
    return c.unicode() <= 32;
}

} // namespace

QString findingKindName(FindingKind kind)
{
    // Has no default case, so a compiler can warn when a new kind lacks its name. A value outside
    // the enumeration gives an empty string.
    switch (kind) {
    case FindingKind::UnknownName:
        return QStringLiteral("unknown-name");
    case FindingKind::SplitReference:
        return QStringLiteral("split-reference");
    case FindingKind::UnknownModifier:
        return QStringLiteral("unknown-modifier");
    case FindingKind::ListNotRendered:
        return QStringLiteral("list-not-rendered");
    case FindingKind::UnclosedReference:
        return QStringLiteral("unclosed-reference");
    case FindingKind::NotFilled:
        return QStringLiteral("not-filled");
    case FindingKind::UnreadableTemplate:
        return QStringLiteral("unreadable-template");
    case FindingKind::UnusableLists:
        return QStringLiteral("unusable-lists");
    case FindingKind::UnreadableDate:
        return QStringLiteral("unreadable-date");
    case FindingKind::UnreadableNumber:
        return QStringLiteral("unreadable-number");
    case FindingKind::LeftInDocument:
        return QStringLiteral("left-in-document");
    case FindingKind::OutOfRange:
        return QStringLiteral("out-of-range");
    case FindingKind::BlockTag:
        return QStringLiteral("block-tag");
    case FindingKind::UnbalancedBlock:
        return QStringLiteral("unbalanced-block");
    case FindingKind::BlockPlacement:
        return QStringLiteral("block-placement");
    case FindingKind::NoGroup:
        return QStringLiteral("no-group");
    case FindingKind::NeedsBlocks:
        return QStringLiteral("needs-edition-format-2");
    }
    return QString();
}

// Without a part the number is a line of a text template, with one a paragraph of that part. A
// line of 0 means the whole part or template.
QString findingPlace(const TemplateFinding &finding)
{
    if (finding.part.isEmpty())
        return finding.line > 0 ? QStringLiteral("line %1").arg(finding.line) : QString();
    if (finding.line > 0)
        return QStringLiteral("%1, paragraph %2").arg(finding.part).arg(finding.line);
    return finding.part;
}

QString describeFinding(const TemplateFinding &finding)
{
    const QString place = findingPlace(finding);
    QString text = place.isEmpty() ? finding.message : place + QStringLiteral(": ") + finding.message;
    if (!finding.excerpt.isEmpty())
        text += QStringLiteral("\n    ") + finding.excerpt;
    return text;
}

// `start` and `stop` enclose the reference, `stop` being just after it. In a paragraph of 200 with
// a reference from 50 to 60, the first cut is 20 to 90.
QString excerptAround(QStringView paragraph, qsizetype start, qsizetype stop)
{
    qsizetype from = std::max<qsizetype>(0, start - ExcerptContext);
    qsizetype to = std::min(paragraph.size(), stop + ExcerptContext);
    // A word cut in half reads badly: move the cut out to a blank if one is close.
    if (from > 0) {
        // Looks at up to 12 characters before the cut and starts just after the nearest blank:
        // from 20, a blank at 16 moves the cut to 17. With none in reach the word stays cut.
        for (qsizetype i = from; i > std::max<qsizetype>(0, from - ExcerptSlack); --i) {
            if (isBlank(paragraph.at(i - 1))) {
                from = i;
                break;
            }
        }
    }
    if (to < paragraph.size()) {
        // The same to the right, but ending before the blank: from 90, a blank at 93 moves the end
        // to 93.
        for (qsizetype i = to; i < std::min(paragraph.size(), to + ExcerptSlack); ++i) {
            if (isBlank(paragraph.at(i))) {
                to = i;
                break;
            }
        }
    }
    QString excerpt = paragraph.mid(from, to - from).toString();
    // Keeps the excerpt on one line, as describeFinding() indents only its start.
    for (QChar &c : excerpt) {
        if (isBlank(c))
            c = u' ';
    }
    excerpt = excerpt.trimmed();
    // Added after the trimming and only on a side where text was left out.
    if (from > 0)
        excerpt.prepend(u'…');
    if (to < paragraph.size())
        excerpt.append(u'…');
    return excerpt;
}
