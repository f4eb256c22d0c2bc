#pragma once

#include "core/base/EditionLocale.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <functional>
#include <memory>
#include <optional>

// What an expression cannot be read as: where (counted from 0 in its text) and why.
struct ExpressionError {
    qsizetype column = 0;
    QString message;
};

// The arithmetic of a computed value, read once into a small tree and then worked out as often as
// needed (once per row of a group):
//
//   12   2.5   numberofprice          a number, or a name whose answer is read as one
//   a + b   a - b   a * b   a / b      "*" and "/" bind closer than "+" and "-"
//   -a   ( a )
//   sum numberofamount                 the field's answers over every row of its group, added up
//   count items                        the number of rows of a group
//
// Keywords in any letter case. A name is a letter or "_", then letters, digits, "_" or "."; a
// "-" is always a minus. A number is written as a number answer is typed in the edition (95.50,
// or 95,50 with locale=de-DE), or with a full stop in any edition. A name whose answer is no
// number counts as 0, as the number stage reads it.
class Expression
{
public:
    static std::shared_ptr<const Expression> parse(QStringView text, const EditionLocale &locale,
                                                   ExpressionError *error);

    // What the expression reads, each once in order of first appearance.
    struct Reference {
        enum class Kind { Name, Sum, Count };
        Kind kind = Kind::Name;
        QString name; // as written
        bool operator==(const Reference &other) const = default;
    };
    const QList<Reference> &references() const { return m_references; }

    // The values the references stand for, asked as they are met.
    using ValueOf = std::function<double(const Reference &)>;

    // The result; nothing, with `problem` saying why, for a division by zero or a result beyond
    // the floating-point range.
    std::optional<double> evaluate(const ValueOf &valueOf, QString *problem = nullptr) const;

    struct Node {
        enum class Kind { Number, Reference, Negate, Add, Subtract, Multiply, Divide };
        Kind kind = Kind::Number;
        double number = 0;
        int reference = -1; // into references()
        int left = -1;
        int right = -1;
    };

private:
    std::optional<double> evaluate(int node, const ValueOf &valueOf, QString *problem) const;

    QList<Node> m_nodes; // the root last
    QList<Reference> m_references;
};

// A computed value as answers hold it, in a form the number stage reads again: at most 15
// significant digits, no exponent and no thousands separators, trailing zeros of a fraction
// left out, in the edition's symbols ("-1234.5", or "-1234,5" with locale=de-DE).
QString writeComputedNumber(double value, const EditionLocale &locale);
