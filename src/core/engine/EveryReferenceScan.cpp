#include "core/engine/EveryReferenceScan.h"

#include <QHash>

namespace {

// Which variable, if any, a reference starting at a "[" belongs to.
class NameMatcher
{
public:
    // Nothing usable when a name holds a bracket.
    static std::optional<NameMatcher> make(const QStringList &loweredNames)
    {
        NameMatcher matcher;
        for (int index = 0; index < loweredNames.size(); ++index) {
            const QString &name = loweredNames.at(index);
            if (name.isEmpty())
                continue;
            if (name.contains(u'[') || name.contains(u']'))
                return std::nullopt;
            // The first of several variables with one name replaces every reference to it.
            if (!matcher.m_firstWithName.contains(name))
                matcher.m_firstWithName.insert(name, index);
            matcher.m_longest = std::max(matcher.m_longest, name.size());
        }
        return matcher;
    }

    // The earliest variable whose name stands between the "[" at `open` and a separator at or
    // before `close`, or -1.
    int variableAt(QStringView text, qsizetype open, qsizetype close)
    {
        int earliest = -1;
        m_lowered.resize(0);
        const qsizetype last = std::min(close, open + 1 + m_longest);
        for (qsizetype at = open + 1; at <= last; ++at) {
            const QChar c = text.at(at);
            if (IsReferenceSeparator(c) && !m_lowered.isEmpty()) {
                const auto found = m_firstWithName.constFind(m_lowered);
                if (found != m_firstWithName.cend() && (earliest < 0 || *found < earliest))
                    earliest = *found;
            }
            m_lowered += c.toLower();
        }
        return earliest;
    }

private:
    QHash<QString, int> m_firstWithName;
    qsizetype m_longest = 0;
    QString m_lowered;
};

} // namespace

std::optional<QList<FoundReference>> ScanEveryReference(QStringView text, const QStringList &loweredNames)
{
    std::optional<NameMatcher> matcher = NameMatcher::make(loweredNames);
    if (!matcher)
        return std::nullopt;
    QList<FoundReference> references;
    qsizetype open = text.indexOf(u'[');
    qsizetype previousClose = -1;
    while (open >= 0) {
        // An earlier "[" still open shares its "]": no "]" lies between the two.
        const bool insideOpenBracket = previousClose > open;
        const qsizetype close = insideOpenBracket ? previousClose : text.indexOf(u']', open + 1);
        // Without a "]" no reference can end, here or later.
        if (close < 0)
            break;
        const qsizetype nextOpen = text.indexOf(u'[', open + 1);
        const int variable = matcher->variableAt(text, open, close);
        if (variable >= 0) {
            // Replacing the inner reference first or the outer one would give different texts.
            if (insideOpenBracket || (nextOpen >= 0 && nextOpen < close))
                return std::nullopt;
            FoundReference reference;
            reference.start = open;
            reference.end = close;
            reference.variable = variable;
            const qsizetype separator = open + 1 + loweredNames.at(variable).size();
            if (close > separator + 1)
                reference.modifiers = text.mid(separator + 1, close - separator - 1).toString().split(u',');
            references.append(std::move(reference));
        }
        previousClose = close;
        open = nextOpen;
    }
    return references;
}
