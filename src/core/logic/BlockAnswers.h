#pragma once

#include "core/base/EditionLocale.h"
#include "core/base/NameValueList.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringView>

#include <functional>
#include <optional>

// The answers as template blocks read them: a name is looked up as the engine matches it (the
// answer's name trimmed, letter case ignored code unit by code unit, the first line of a name
// wins) and its answer unescaped. Dates and numbers are read with the edition's locale; `today`
// stands for a date answer that names no day, as in the date stage.
//
// Inside a repeated row, a name that has an answer "name.R" reads that row's answer (RowScope).
//
// Read-only once made.
class BlockAnswers
{
public:
    BlockAnswers(const NameValueList &answers, const EditionLocale &locale, QDate today);
    // The same, looking names up in `index` (one made already for these answers, such as the
    // engine's, which must outlive this): from a name, trimmed and lowered, to its line of `lines`.
    // A line that is no answer (an answer list's) is looked for in the answers.
    BlockAnswers(const NameValueList &answers, const EditionLocale &locale, QDate today,
                 const QHash<QString, int> *index, QStringList lines);

    // The unescaped answer of `name`; nothing when no answer has the name.
    std::optional<QString> answer(QStringView name) const;
    bool has(QStringView name) const;
    // The same for a name already trimmed and lowered code unit by code unit.
    bool hasLowered(const QString &loweredName) const { return lineOf(loweredName) >= 0; }
    // Whether row `row` has an answer of its own for the field (trimmed and lowered): "field.row".
    // Every row of a field is found in one walk over the answers, the first time it is asked for.
    bool hasRowField(const QString &loweredField, qint64 row) const;

    const EditionLocale &locale() const { return m_locale; }
    QDate today() const { return m_today; }

    // The characters of the answers that belong to rows (names ending in a dot and digits): what a
    // build's repeated rows are made from.
    qsizetype rowAnswersSize() const { return m_rowAnswersSize; }

private:
    // The line of m_lines (or of the answers) with the name; -1 for none.
    int lineOf(const QString &loweredName) const;
    const QString &line(int index) const { return m_index ? m_lines.at(index) : m_answers.line(index); }

    NameValueList m_answers;
    const QHash<QString, int> *m_index = nullptr;
    QStringList m_lines;
    EditionLocale m_locale;
    QDate m_today;
    QHash<QString, int> m_lineOfName;                    // lowered trimmed name -> first line
    mutable QHash<QString, QList<qint64>> m_rowsOfField; // sorted
    qsizetype m_rowAnswersSize = 0;
};

// The rows a text stands in, innermost first: the row numbers of the [#each] blocks around it.
struct RowScope {
    const RowScope *outer = nullptr;
    qint64 row = 0;
};

// The name a row gives a field: "itemdescription.3".
QString rowFieldName(QStringView name, qint64 row);

// The name `name` reads in `rows`: the innermost row whose field "name.R" has an answer, else the
// name itself.
QString nameInRows(const BlockAnswers &answers, QStringView name, const RowScope *rows);

// Appends `stretch` to `out` with every reference "[name" whose name has an answer "name.R" in one
// of `rows` (the innermost first) written "[name.R": what a row's copy of a template refers to.
void appendRowReferences(QString &out, QStringView stretch, const BlockAnswers &answers,
                         const RowScope *rows);
