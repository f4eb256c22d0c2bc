#pragma once

#include "core/base/EditionLocale.h"
#include "core/logic/BlockAnswers.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <memory>
#include <optional>

// What a condition cannot be read as: where (counted from 0 in the condition's text) and why.
struct ConditionError {
    qsizetype column = 0;
    QString message;
};

// A condition of [#if] and [#elif], read once into a small tree and then asked of the answers as
// often as needed (once per row of a repeated block):
//
//   name                    answered: the answer is neither empty nor "no" (trimmed, any case)
//   name is empty           name is not empty
//   a = b   a != b   a < b   a <= b   a > b   a >= b
//   name has value          one line of the answer equals the value
//   not C   C and C   C or C   ( C )          "not" binds closest, then "and", then "or"
//
// Keywords in any letter case. A value is quoted text (straight or typographic quotes), a number,
// a date, or another name. A name with no answer counts as empty. A "numberof..." name compares as
// a number and a "date..." name as a date, each read as the number and date stages read answers
// (an answer that is no number counts as 0, one that names no day as today); a date written in a
// condition may also take the form 2027-01-01. An unquoted number or date compares as one with an
// answer that reads as one. Anything else compares as trimmed text, letter case ignored.
class Condition
{
public:
    // Reads `text`, with `locale` for the numbers and dates written in it.
    static std::shared_ptr<const Condition> parse(QStringView text, const EditionLocale &locale,
                                                  ConditionError *error);

    bool isTrue(const BlockAnswers &answers, const RowScope *rows = nullptr) const;

    // Every name the condition reads, as written, in order, each once.
    const QStringList &names() const { return m_names; }

    struct Operand {
        enum class Kind { Name, Text, Number, Date };
        Kind kind = Kind::Text;
        QString text; // the name or text as written
        double number = 0;
        QDate date;
    };
    struct Node {
        enum class Kind { Or, And, Not, Answered, Empty, NotEmpty, Compare, Has };
        enum class Comparison { Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual };
        Kind kind = Kind::Answered;
        Comparison comparison = Comparison::Equal;
        int left = -1; // child nodes of Or, And and Not
        int right = -1;
        Operand first;
        Operand second;
    };

private:
    bool isTrue(int node, const BlockAnswers &answers, const RowScope *rows) const;

    QList<Node> m_nodes; // the root last
    QStringList m_names;
};
