#include "core/engine/EveryReferenceScan.h"

#include "core/base/TextUtil.h"

#include <QSet>

#include <array>

std::optional<VariableNameIndex> VariableNameIndex::make(const QStringList &loweredNames)
{
    VariableNameIndex names;
    names.m_sizes.resize(loweredNames.size());
    names.m_firstWithName.reserve(loweredNames.size());
    // From the last to the first: the first of several variables with one name, inserted last,
    // replaces every reference to it.
    for (int index = int(loweredNames.size()) - 1; index >= 0; --index) {
        const QString &name = loweredNames.at(index);
        names.m_sizes[index] = name.size();
        if (name.isEmpty())
            continue;
        if (name.contains(u'[') || name.contains(u']'))
            return std::nullopt;
        names.m_firstWithName.insert(name, index);
        names.m_longest = std::max(names.m_longest, name.size());
    }
    return names;
}

int VariableNameIndex::variableAt(QStringView text, qsizetype open, qsizetype close, QString &scratch) const
{
    int earliest = -1;
    scratch.resize(0);
    const qsizetype last = std::min(close, open + 1 + m_longest);
    for (qsizetype at = open + 1; at <= last; ++at) {
        const QChar c = text.at(at);
        if (isReferenceSeparator(c) && !scratch.isEmpty()) {
            const auto found = m_firstWithName.constFind(scratch);
            if (found != m_firstWithName.cend() && (earliest < 0 || *found < earliest))
                earliest = *found;
        }
        scratch += lowerCodeUnit(c);
    }
    return earliest;
}

std::optional<QList<FoundReference>> scanEveryReference(QStringView text, const QStringList &loweredNames)
{
    const std::optional<VariableNameIndex> names = VariableNameIndex::make(loweredNames);
    if (!names)
        return std::nullopt;
    return scanEveryReference(text, *names);
}

std::optional<QList<FoundReference>> scanEveryReference(QStringView text, const VariableNameIndex &names)
{
    QList<FoundReference> references;
    QString scratch;
    // The modifier texts met last, split: the references of a table's rows ask for the same few
    // over and over, and share the lists.
    struct SplitModifiers {
        QString text;
        QStringList items;
    };
    std::array<SplitModifiers, 8> recent;
    qsizetype nextRecent = 0;
    const auto modifiersOf = [&](QStringView modifierText) {
        for (const SplitModifiers &known : recent) {
            if (!known.text.isNull() && known.text == modifierText)
                return known.items;
        }
        SplitModifiers &made = recent[size_t(nextRecent++ % qsizetype(recent.size()))];
        made.text = modifierText.toString();
        made.items = made.text.split(u',');
        return made.items;
    };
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
        const int variable = names.variableAt(text, open, close, scratch);
        if (variable >= 0) {
            // Replacing the inner reference first or the outer one would give different texts.
            if (insideOpenBracket || (nextOpen >= 0 && nextOpen < close))
                return std::nullopt;
            FoundReference reference;
            reference.start = open;
            reference.end = close;
            reference.variable = variable;
            const qsizetype separator = open + 1 + names.nameSize(variable);
            if (close > separator + 1)
                reference.modifiers = modifiersOf(text.mid(separator + 1, close - separator - 1));
            references.append(std::move(reference));
        }
        previousClose = close;
        open = nextOpen;
    }
    return references;
}

QSet<QString> referenceCandidates(QStringView text, qsizetype longest)
{
    QSet<QString> candidates;
    QString lowered;
    for (qsizetype open = text.indexOf(u'['); open >= 0; open = text.indexOf(u'[', open + 1)) {
        lowered.resize(0);
        const qsizetype last = std::min(text.size() - 1, open + 1 + longest);
        for (qsizetype at = open + 1; at <= last; ++at) {
            const QChar c = text.at(at);
            if (isReferenceSeparator(c) && !lowered.isEmpty())
                candidates.insert(lowered);
            if (c == u'[' || c == u']')
                break;
            lowered += lowerCodeUnit(c);
        }
    }
    return candidates;
}
