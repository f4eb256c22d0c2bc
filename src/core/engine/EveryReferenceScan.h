#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <utility>

// The references of every variable, found in one walk over the text, for the case where
// replacing them all at once gives exactly what replacing them variable by variable gives.
//
// That holds when no reference can appear, vanish or change through another one's
// replacement: every reference stands at a bracket that no earlier "[" still holds open and
// that holds no other "[" before its "]", and no name holds a bracket. (The inserted values must
// hold no bracket either; only the caller knows them.) Where several variables match at one
// "[", the earliest in processing order wins, as it would replace the reference first.
// What ends a variable's name in a reference: a space, a tab or the closing "]".
inline bool isReferenceSeparator(QChar c)
{
    return c == u' ' || c == u'\t' || c == u']';
}

struct FoundReference {
    qsizetype start = 0; // the "["
    qsizetype end = 0;   // the closing "]"
    int variable = 0;    // index in processing order
    QStringList modifiers;
};

// The variables' names as a walk over a text looks them up at each "[". Made once for all the
// texts filled from the same answers.
class VariableNameIndex
{
public:
    // `loweredNames`: the trimmed names in processing order, each code unit lowered on its own;
    // an empty name never matches (blank names, and variables whose references are always left
    // alone). Nothing usable when a name holds a bracket.
    static std::optional<VariableNameIndex> make(const QStringList &loweredNames);

    // The earliest variable whose name stands between the "[" at `open` and a separator at or
    // before `close`, or -1. `scratch` lends its memory.
    int variableAt(QStringView text, qsizetype open, qsizetype close, QString &scratch) const;

    qsizetype nameSize(int variable) const { return m_sizes.at(variable); }
    // Whether a variable has the name (trimmed, lowered code unit by code unit).
    bool contains(const QString &loweredName) const { return m_firstWithName.contains(loweredName); }
    // The first variable of each name.
    const QHash<QString, int> &firstWithName() const { return m_firstWithName; }

private:
    // The first variable of a lowered name, or -1.
    int firstWith(const QString &loweredName) const;

    // Names of the form "field.N", N written without leading zeros, as the rows of a repeated
    // block name their fields: tens of thousands of names, where one lookup in a table that large
    // misses the processor's caches several times. They are found again by field and number.
    struct RowField {
        QString name;
        QList<std::pair<qint64, int>> rows; // while the index is made: number, variable
        QList<int> firstByRow;              // per number, the first variable or -1
        bool dense = false;                 // else its names are looked up in m_firstWithName
    };
    int rowFieldOf(QStringView name) const;
    void addRowField(QStringView name, qint64 row, int variable);
    void finishRowFields();

    QHash<QString, int> m_firstWithName;
    QList<qsizetype> m_sizes;
    qsizetype m_longest = 0;
    QList<RowField> m_rowFields;
    QList<int> m_rowFieldSlots; // open addressing by the field's hash: an index in m_rowFields or -1
};

// `loweredNames` as for VariableNameIndex::make. Nothing when the text or the names do not meet the
// conditions above.
std::optional<QList<FoundReference>> scanEveryReference(QStringView text, const QStringList &loweredNames);
std::optional<QList<FoundReference>> scanEveryReference(QStringView text, const VariableNameIndex &names);

// Every stretch of the text that a name could fill: after each "[", each run of characters up
// to a separator, lowered code unit by code unit, no longer than `longest`, holding no bracket.
// A variable whose name (without brackets) is not among them has no reference in the text.
QSet<QString> referenceCandidates(QStringView text, qsizetype longest);
