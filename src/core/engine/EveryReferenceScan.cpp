#include "core/engine/EveryReferenceScan.h"

#include "core/base/TextUtil.h"

#include <QSet>

#include <algorithm>
#include <array>

namespace {

// "field.N": the field and N, where N is written in decimal digits without leading zeros (so
// that a number stands for one name only) and is small enough for a table of rows.
bool splitRowName(QStringView name, QStringView &field, qint64 &row)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    const qsizetype digits = name.size() - dot - 1;
    if (dot <= 0 || digits < 1 || digits > 9 || (digits > 1 && name.at(dot + 1) == u'0'))
        return false;
    qint64 number = 0;
    for (qsizetype at = dot + 1; at < name.size(); ++at) {
        const char16_t c = name.at(at).unicode();
        if (c < u'0' || c > u'9')
            return false;
        number = number * 10 + (c - u'0');
    }
    field = name.left(dot);
    row = number;
    return true;
}

} // namespace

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
    for (int index = 0; index < int(loweredNames.size()); ++index) {
        QStringView field;
        qint64 row = 0;
        if (splitRowName(loweredNames.at(index), field, row))
            names.addRowField(field, row, index);
    }
    names.finishRowFields();
    return names;
}

int VariableNameIndex::rowFieldOf(QStringView name) const
{
    if (m_rowFieldSlots.isEmpty())
        return -1;
    const qsizetype mask = m_rowFieldSlots.size() - 1;
    for (qsizetype slot = qsizetype(qHash(name)) & mask;; slot = (slot + 1) & mask) {
        const int field = m_rowFieldSlots.at(slot);
        if (field < 0 || m_rowFields.at(field).name == name)
            return field;
    }
}

void VariableNameIndex::addRowField(QStringView name, qint64 row, int variable)
{
    int field = rowFieldOf(name);
    if (field < 0) {
        field = int(m_rowFields.size());
        m_rowFields.append({name.toString(), {}, {}, false});
        // At most half the slots taken, so that a search ends soon at an empty one.
        if (m_rowFields.size() * 2 > m_rowFieldSlots.size()) {
            m_rowFieldSlots.fill(-1, std::max<qsizetype>(16, m_rowFieldSlots.size() * 2));
            for (int known = 0; known < field; ++known) {
                const qsizetype mask = m_rowFieldSlots.size() - 1;
                qsizetype slot = qsizetype(qHash(QStringView(m_rowFields.at(known).name))) & mask;
                while (m_rowFieldSlots.at(slot) >= 0)
                    slot = (slot + 1) & mask;
                m_rowFieldSlots[slot] = known;
            }
        }
        const qsizetype mask = m_rowFieldSlots.size() - 1;
        qsizetype slot = qsizetype(qHash(name)) & mask;
        while (m_rowFieldSlots.at(slot) >= 0)
            slot = (slot + 1) & mask;
        m_rowFieldSlots[slot] = field;
    }
    m_rowFields[field].rows.append({row, variable});
}

void VariableNameIndex::finishRowFields()
{
    for (RowField &field : m_rowFields) {
        qint64 highest = 0;
        for (const auto &[row, variable] : field.rows)
            highest = std::max(highest, row);
        // A table by number only where it is not mostly empty ("year.2027" alone is looked up
        // by its name).
        field.dense = highest < 2 * field.rows.size() + 64;
        if (field.dense) {
            field.firstByRow.fill(-1, highest + 1);
            // In processing order: the first of several variables with one name takes it.
            for (const auto &[row, variable] : field.rows) {
                if (field.firstByRow.at(row) < 0)
                    field.firstByRow[row] = variable;
            }
        }
        field.rows = {};
    }
}

int VariableNameIndex::firstWith(const QString &loweredName) const
{
    QStringView field;
    qint64 row = 0;
    if (!m_rowFields.isEmpty() && splitRowName(loweredName, field, row)) {
        // Every name of this form has its field here: a field not found has no such name.
        const int known = rowFieldOf(field);
        if (known < 0)
            return -1;
        const RowField &rows = m_rowFields.at(known);
        if (rows.dense)
            return row < rows.firstByRow.size() ? rows.firstByRow.at(row) : -1;
    }
    const auto found = m_firstWithName.constFind(loweredName);
    return found == m_firstWithName.cend() ? -1 : *found;
}

int VariableNameIndex::variableAt(QStringView text, qsizetype open, qsizetype close, QString &scratch) const
{
    int earliest = -1;
    scratch.resize(0);
    const qsizetype last = std::min(close, open + 1 + m_longest);
    for (qsizetype at = open + 1; at <= last; ++at) {
        const QChar c = text.at(at);
        if (isReferenceSeparator(c) && !scratch.isEmpty()) {
            const int found = firstWith(scratch);
            if (found >= 0 && (earliest < 0 || found < earliest))
                earliest = found;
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
    // One buffer for every stretch, never shared with the set (which gets copies of the new
    // ones only), so that looking at a stretch allocates nothing.
    QString lowered;
    lowered.reserve(std::min(longest, text.size()) + 1);
    for (qsizetype open = text.indexOf(u'['); open >= 0; open = text.indexOf(u'[', open + 1)) {
        lowered.resize(0);
        const qsizetype last = std::min(text.size() - 1, open + 1 + longest);
        for (qsizetype at = open + 1; at <= last; ++at) {
            const QChar c = text.at(at);
            if (isReferenceSeparator(c) && !lowered.isEmpty() && !candidates.contains(lowered))
                candidates.insert(QString(lowered.constData(), lowered.size()));
            if (c == u'[' || c == u']')
                break;
            lowered += lowerCodeUnit(c);
        }
    }
    return candidates;
}
