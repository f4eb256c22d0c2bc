/*
 * Reads the text of a computation into a flat list of nodes and works out its result from them.
 * Parser cuts the whole text into tokens, then reads them by recursive descent, sum over product
 * over unary over primary, so precedence follows from which method calls which. The nodes land in
 * the Expression's own lists, children before parents, and evaluate relies on this: the last node
 * is the root. A failure is thrown inside the parser and caught in run, so parse hands back a
 * whole expression or none. writeComputedNumber turns a result into answer text.
 */
#include "core/logic/Expression.h"

#include "core/base/DecimalNumber.h"

#include <cmath>

namespace {

using Node = Expression::Node;
using Reference = Expression::Reference;

// The column is where the token starts in the text, so that a failure can point at it. The list of
// tokens closes with one of kind End, which lets peek look ahead without a bounds check.
struct Token {
    enum class Kind { Number, Name, Operator, Open, Close, End };
    Kind kind = Kind::End;
    QString text;
    qsizetype column = 0;
};

bool startsName(QChar c)
{
    return c.isLetter() || c == u'_';
}

bool goesOnName(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'.';
}

// Full stop and comma both count here, whatever the edition. Whether the characters taken together
// make a number is settled later, in primary.
bool isNumberCharacter(QChar c)
{
    return (c >= u'0' && c <= u'9') || c == u'.' || c == u',';
}

class Parser
{
public:
    Parser(QStringView text, const EditionLocale &locale, QList<Node> &nodes, QList<Reference> &references)
        : m_text(text)
        , m_locale(locale)
        , m_nodes(nodes)
        , m_references(references)
    {
    }

    std::optional<ExpressionError> run()
    {
        try {
            tokenize();
            // The End token is appended even for blank text, so a single token means that nothing
            // was written.
            if (m_tokens.size() == 1)
                fail(0, QStringLiteral("the expression is empty"));
            sum();
            // sum stops at the first token it cannot use. In "2 3" it returns after the 2, and the
            // 3 left over is refused here at column 2.
            if (peek().kind != Token::Kind::End)
                fail(peek().column, QStringLiteral("\"%1\" cannot follow here").arg(peek().text));
        } catch (const ExpressionError &error) {
            return error;
        }
        return std::nullopt;
    }

private:
    [[noreturn]] void fail(qsizetype column, const QString &message)
    {
        throw ExpressionError{column, message};
    }

    void tokenize()
    {
        qsizetype at = 0;
        while (at < m_text.size()) {
            const QChar c = m_text.at(at);
            if (c.unicode() <= 32) {
                ++at;
                continue;
            }
            Token token;
            token.column = at;
            token.text = c;
            if (c == u'(') {
                token.kind = Token::Kind::Open;
                ++at;
            } else if (c == u')') {
                token.kind = Token::Kind::Close;
                ++at;
            } else if (c == u'+' || c == u'-' || c == u'*' || c == u'/') {
                token.kind = Token::Kind::Operator;
                ++at;
            } else if (isNumberCharacter(c)) {
                // The token takes in as many characters as it can, so "1,2,3" reaches primary as
                // one token and is accepted or refused as a whole.
                token.kind = Token::Kind::Number;
                qsizetype end = at;
                while (end < m_text.size() && isNumberCharacter(m_text.at(end)))
                    ++end;
                // "2x" is neither a number nor a name.
                while (end < m_text.size() && goesOnName(m_text.at(end)))
                    ++end;
                token.text = m_text.mid(at, end - at).toString();
                at = end;
            } else if (startsName(c)) {
                token.kind = Token::Kind::Name;
                qsizetype end = at;
                while (end < m_text.size() && goesOnName(m_text.at(end)))
                    ++end;
                token.text = m_text.mid(at, end - at).toString();
                at = end;
            } else {
                fail(at, QStringLiteral("\"%1\" has no meaning in a computation").arg(c));
            }
            m_tokens.append(token);
        }
        Token end;
        // A failure at the end, as in "2 +", then points just behind the last character.
        end.column = m_text.size();
        m_tokens.append(end);
    }

    const Token &peek() const { return m_tokens.at(m_next); }
    Token take() { return m_tokens.at(m_next++); }

    bool isOperator(const Token &token, QChar op) const
    {
        return token.kind == Token::Kind::Operator && token.text == op;
    }

    static bool isKeyword(const Token &token, QStringView keyword)
    {
        return token.kind == Token::Kind::Name && token.text.compare(keyword, Qt::CaseInsensitive) == 0;
    }

    // Nodes refer to one another by index, not by pointer, because the list may move its nodes as
    // it grows. Children are added before their parent, which leaves the root last.
    int add(Node node)
    {
        m_nodes.append(node);
        return int(m_nodes.size() - 1);
    }

    // Every operator of a sum or a product adds one to the chain on its left, which is worked out
    // by recursion: bounded like the nesting.
    static constexpr int mostOperations = 1000;

    // The count runs over the whole expression, not over one chain, so the depth that operators
    // add to the tree stays within the limit however they are spread over parentheses.
    void countOperation(const Token &token)
    {
        if (++m_operations > mostOperations)
            fail(token.column,
                 QStringLiteral("the expression has more than %1 operations").arg(mostOperations));
    }

    int binary(Node::Kind kind, int left, int right)
    {
        Node node;
        node.kind = kind;
        node.left = left;
        node.right = right;
        return add(node);
    }

    // The loop makes operators of one rank group from the left: for 10 - 4 - 3 it builds 10 - 4
    // first and puts that on the left of the next node, which gives 3 and not 9.
    int sum()
    {
        int left = product();
        while (isOperator(peek(), u'+') || isOperator(peek(), u'-')) {
            const Token sign = take();
            countOperation(sign);
            const bool plus = sign.text == u"+";
            left = binary(plus ? Node::Kind::Add : Node::Kind::Subtract, left, product());
        }
        return left;
    }

    int product()
    {
        int left = unary();
        while (isOperator(peek(), u'*') || isOperator(peek(), u'/')) {
            const Token sign = take();
            countOperation(sign);
            const bool times = sign.text == u"*";
            left = binary(times ? Node::Kind::Multiply : Node::Kind::Divide, left, unary());
        }
        return left;
    }

    int unary()
    {
        // Parentheses and signs nest by recursion, here and when the tree is worked out: bounded,
        // so that no expression runs the stack out.
        constexpr int mostNesting = 100;
        struct Nesting {
            int &depth;
            explicit Nesting(int &d)
                : depth(++d)
            {
            }
            // Leaving by return or by exception takes the level back, so the depth counts the
            // levels open now: "(1) + (2)" goes two deep, not three.
            ~Nesting() { --depth; }
        } nesting(m_depth);
        if (m_depth > mostNesting)
            fail(peek().column, QStringLiteral("the expression nests more than %1 deep").arg(mostNesting));
        // The sign takes in just the next unary, so "-2 * 3" is the product of -2 and 3. A plus
        // sign adds no node but does use up a level of nesting.
        if (isOperator(peek(), u'-')) {
            take();
            Node node;
            node.kind = Node::Kind::Negate;
            node.left = unary();
            return add(node);
        }
        if (isOperator(peek(), u'+')) {
            take();
            return unary();
        }
        return primary();
    }

    // Finds or adds the entry for a name, letter case ignored, so "Price + price" makes two nodes
    // that share one entry under the spelling met first. The kind is part of the match: the sum of
    // a field and the field itself are separate entries.
    int reference(Reference::Kind kind, const QString &name)
    {
        Reference wanted{kind, name};
        qsizetype index = -1;
        for (qsizetype i = 0; i < m_references.size(); ++i) {
            if (m_references.at(i).kind == kind &&
                m_references.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
                index = i;
        }
        if (index < 0) {
            m_references.append(wanted);
            index = m_references.size() - 1;
        }
        Node node;
        node.kind = Node::Kind::Reference;
        node.reference = int(index);
        return add(node);
    }

    int primary()
    {
        const Token token = take();
        switch (token.kind) {
        case Token::Kind::End:
            fail(token.column, QStringLiteral("a number or a name is missing at the end"));
        case Token::Kind::Open: {
            // Parentheses leave no node of their own. The inner sum's root stands in their place,
            // and the grouping survives in the shape of the tree.
            const int inner = sum();
            if (peek().kind != Token::Kind::Close)
                fail(peek().column,
                     QStringLiteral("the \"(\" at column %1 is not closed").arg(token.column + 1));
            take();
            return inner;
        }
        case Token::Kind::Number: {
            // The reading that is the same in every edition comes first; the edition's own is
            // asked just when that one fails. A token such as "2x" must fail both to be reported.
            std::optional<double> number = readDecimalNumber(token.text);
            if (!number)
                number = m_locale.readNumber(token.text);
            if (!number)
                fail(token.column, QStringLiteral("\"%1\" is no number").arg(token.text));
            Node node;
            node.kind = Node::Kind::Number;
            node.number = *number;
            return add(node);
        }
        case Token::Kind::Name:
            break;
        default:
            fail(token.column, QStringLiteral("a number or a name is missing before \"%1\"").arg(token.text));
        }
        // These two words are taken as keywords wherever a value may start, so a field named "sum"
        // or "count" cannot be read by its bare name, nor stand behind either keyword.
        const bool isSum = isKeyword(token, u"sum");
        if (isSum || isKeyword(token, u"count")) {
            const Token name = take();
            if (name.kind != Token::Kind::Name || isKeyword(name, u"sum") || isKeyword(name, u"count"))
                fail(name.column, QStringLiteral("\"%1\" is followed by the name of %2")
                                      .arg(token.text, isSum ? QStringLiteral("a field of a group")
                                                             : QStringLiteral("a group")));
            return reference(isSum ? Reference::Kind::Sum : Reference::Kind::Count, name.text);
        }
        return reference(Reference::Kind::Name, token.text);
    }

    QStringView m_text;
    const EditionLocale &m_locale;
    QList<Node> &m_nodes;
    QList<Reference> &m_references;
    QList<Token> m_tokens;
    qsizetype m_next = 0;
    int m_depth = 0;
    int m_operations = 0;
};

} // namespace

// `error` may be null and is written to on failure alone. The half-filled expression of a failed
// run is let go here, so callers do not see its nodes.
std::shared_ptr<const Expression> Expression::parse(QStringView text, const EditionLocale &locale,
                                                    ExpressionError *error)
{
    auto expression = std::make_shared<Expression>();
    Parser parser(text, locale, expression->m_nodes, expression->m_references);
    if (const std::optional<ExpressionError> failure = parser.run()) {
        if (error)
            *error = *failure;
        return nullptr;
    }
    return expression;
}

std::optional<double> Expression::evaluate(const ValueOf &valueOf, QString *problem) const
{
    // Starts at the root. A successful parse leaves at least one node, so the index is valid.
    // Overflow is looked for in the final result, not at each step.
    std::optional<double> result = evaluate(int(m_nodes.size() - 1), valueOf, problem);
    if (result && !std::isfinite(*result)) {
        if (problem)
            *problem = QStringLiteral("the result is too large");
        return std::nullopt;
    }
    return result;
}

std::optional<double> Expression::evaluate(int index, const ValueOf &valueOf, QString *problem) const
{
    const Node &node = m_nodes.at(index);
    switch (node.kind) {
    case Node::Kind::Number:
        return node.number;
    case Node::Kind::Reference:
        // The callback runs once for each node that is met, so "a + a" asks for the value twice in
        // one evaluation.
        return valueOf(m_references.at(node.reference));
    case Node::Kind::Negate: {
        const std::optional<double> value = evaluate(node.left, valueOf, problem);
        if (!value)
            return std::nullopt;
        return -*value;
    }
    default:
        break;
    }
    // The left side comes first and a missing value ends the work at once, so `problem` tells of
    // the leftmost division by zero.
    const std::optional<double> left = evaluate(node.left, valueOf, problem);
    if (!left)
        return std::nullopt;
    const std::optional<double> right = evaluate(node.right, valueOf, problem);
    if (!right)
        return std::nullopt;
    switch (node.kind) {
    case Node::Kind::Add:
        return *left + *right;
    case Node::Kind::Subtract:
        return *left - *right;
    case Node::Kind::Multiply:
        return *left * *right;
    case Node::Kind::Divide:
        if (*right == 0) {
            if (problem)
                *problem = QStringLiteral("it divides by zero");
            return std::nullopt;
        }
        return *left / *right;
    default:
        return std::nullopt;
    }
}

QString writeComputedNumber(double value, const EditionLocale &locale)
{
    if (!std::isfinite(value))
        return {};
    // As many decimals as leave MostSignificantDigits in all: every digit written is one the
    // number stage keeps, and binary fractions (0.1 + 0.2) come out as they were meant.
    // Below 1 the zeros after the separator are no significant digits; what lies below the 30th
    // decimal is written as 0.
    constexpr int mostDecimals = 2 * MostSignificantDigits;
    // For 1234.5 the logarithm is about 3.09, which gives 4 whole digits and leaves 11 decimals.
    // For 0.00123 it is about -2.9, which gives -2 and so 17 decimals. Zero has no logarithm and
    // is counted as one digit.
    const double magnitude = std::fabs(value);
    const int wholeDigits = magnitude == 0 ? 1 : int(std::floor(std::log10(magnitude))) + 1;
    const int decimals = std::clamp(MostSignificantDigits - wholeDigits, 0, mostDecimals);
    QString written = QString::number(value, 'f', decimals);
    // The check for a full stop protects whole numbers: 1e15 is written with no decimals, and its
    // zeros must stay.
    if (written.contains(u'.')) {
        while (written.endsWith(u'0'))
            written.chop(1);
        if (written.endsWith(u'.'))
            written.chop(1);
    }
    // A tiny negative value such as -1e-40 is written as zeros behind a minus sign and is cut down
    // to "-0" by the steps above.
    if (written == u"-0")
        written = QStringLiteral("0");
    return locale.localizedNumber(written);
}
