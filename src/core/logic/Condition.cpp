/*
 * Parses the text of a condition into a flat list of nodes and evaluates that list against a set
 * of answers. Condition::parse() runs a Parser, which cuts the text into tokens and then descends
 * through one method per level of precedence, from "or" down to a single test; the first fault
 * ends the parse and comes back as a ConditionError. Nodes refer to their children by index and
 * are appended after them, so the root comes last. isTrue() starts at that root and, for a
 * comparison, first settles whether numbers, dates or texts are compared, which can depend on the
 * answers.
 */
#include "core/logic/Condition.h"

#include "core/base/DecimalNumber.h"
#include "core/base/TextUtil.h"
#include "core/base/VariableKinds.h"

#include <QSet>

namespace {

using Operand = Condition::Operand;
using Node = Condition::Node;

struct Token {
    enum class Kind { Word, Quoted, Operator, Open, Close, End };
    Kind kind = Kind::End;
    // For Quoted this leaves out the quotation marks; for End it is empty.
    QString text;
    // Offset from 0 in the condition's text; for Quoted, that of the opening mark.
    qsizetype column = 0;
};

bool isOpeningQuote(QChar c)
{
    return c == u'"' || c == u'\'' || c == u'\u201C' || c == u'\u201D' || c == u'\u201E' || c == u'\u2018' ||
           c == u'\u2019' || c == u'\u201A';
}

bool isDoubleQuote(QChar c)
{
    return c == u'"' || c == u'\u201C' || c == u'\u201D' || c == u'\u201E';
}

bool closesQuote(QChar opening, QChar c)
{
    // Double marks may be mixed: „Bonn“ and "Bonn” both end properly, and an apostrophe between
    // them is plain text. The low marks „ and ‚ open a quotation but do not close one.
    if (isDoubleQuote(opening))
        return c == u'"' || c == u'\u201C' || c == u'\u201D';
    return c == u'\'' || c == u'\u2018' || c == u'\u2019';
}

bool isOperatorCharacter(QChar c)
{
    return c == u'=' || c == u'!' || c == u'<' || c == u'>';
}

bool endsWord(QChar c)
{
    // A quotation mark ends a word as well, so an unquoted name cannot hold an apostrophe.
    return c.unicode() <= 32 || isOperatorCharacter(c) || c == u'(' || c == u')' || isOpeningQuote(c);
}

class Parser
{
public:
    // Keeps references to the locale and to the two lists it fills, so these must outlive the
    // parser.
    Parser(QStringView text, const EditionLocale &locale, QList<Node> &nodes, QStringList &names)
        : m_text(text)
        , m_locale(locale)
        , m_nodes(nodes)
        , m_names(names)
    {
    }

    // fail() throws from any depth and the exception is caught here, so callers see just a return
    // value. After a failure the two lists may hold a partial result, which must not be used.
    std::optional<ConditionError> run()
    {
        try {
            tokenize();
            // tokenize() ends the list with an End token, so a single token means that the text
            // was empty or blank.
            if (m_tokens.size() == 1)
                fail(0, QStringLiteral("the condition is empty"));
            disjunction();
            // disjunction() stops at the first token it cannot use. Anything but End is left over,
            // such as the "b" in "a b" or a ")" without its "(".
            if (peek().kind != Token::Kind::End)
                fail(peek().column, QStringLiteral("\"%1\" cannot follow here").arg(peek().text));
        } catch (const ConditionError &error) {
            return error;
        }
        return std::nullopt;
    }

private:
    // [[noreturn]] lets operand() finish a case, and its body, with fail() instead of a return
    // value.
    [[noreturn]] void fail(qsizetype column, const QString &message)
    {
        throw ConditionError{column, message};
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
            if (c == u'(' || c == u')') {
                token.kind = c == u'(' ? Token::Kind::Open : Token::Kind::Close;
                token.text = c;
                ++at;
            } else if (isOperatorCharacter(c)) {
                token.kind = Token::Kind::Operator;
                // "=" takes no second character, so "<=" is one token but "==" is two, and
                // operand() then reports the second "=" as standing where a value is missing.
                const bool twoCharacters = at + 1 < m_text.size() && m_text.at(at + 1) == u'=' && c != u'=';
                token.text = m_text.mid(at, twoCharacters ? 2 : 1).toString();
                if (token.text == u"!")
                    fail(at, QStringLiteral("\"!\" stands alone: write \"!=\" or \"not\""));
                at += token.text.size();
            } else if (isOpeningQuote(c)) {
                token.kind = Token::Kind::Quoted;
                qsizetype close = at + 1;
                // There is no escape sign: the first matching mark ends the text, so a quoted text
                // cannot contain a mark that closes it.
                while (close < m_text.size() && !closesQuote(c, m_text.at(close)))
                    ++close;
                if (close == m_text.size())
                    fail(at, QStringLiteral("the quotation mark is not closed"));
                token.text = m_text.mid(at + 1, close - at - 1).toString();
                at = close + 1;
            } else {
                token.kind = Token::Kind::Word;
                // The tests above have ruled out each character that ends a word, so the word is
                // not empty. That keeps this loop moving and lets operand() read the first
                // character without a check.
                qsizetype end = at;
                while (end < m_text.size() && !endsWord(m_text.at(end)))
                    ++end;
                token.text = m_text.mid(at, end - at).toString();
                at = end;
            }
            m_tokens.append(token);
        }
        // Gives faults at the end of the text a column and lets peek() do without a bound check.
        // Only operand() ever takes this token, and it throws at once, so `m_next` is not used
        // past the end.
        Token end;
        end.column = m_text.size();
        m_tokens.append(end);
    }

    const Token &peek() const { return m_tokens.at(m_next); }
    Token take() { return m_tokens.at(m_next++); }

    bool isKeyword(const Token &token, QStringView keyword) const
    {
        return token.kind == Token::Kind::Word && token.text.compare(keyword, Qt::CaseInsensitive) == 0;
    }

    // A parent refers to its child by the index returned, so children must be added first and
    // nodes must keep their places.
    int add(Node node)
    {
        m_nodes.append(std::move(node));
        return int(m_nodes.size() - 1);
    }

    int disjunction()
    {
        // Each further "or" takes the tree so far as its left side. For "a or b and c" the nodes
        // are a 0, b 1, c 2, And(1, 2) 3 and Or(0, 3) 4.
        int left = conjunction();
        while (isKeyword(peek(), u"or")) {
            take();
            Node node;
            node.kind = Node::Kind::Or;
            node.left = left;
            node.right = conjunction();
            left = add(node);
        }
        return left;
    }

    int conjunction()
    {
        int left = negation();
        while (isKeyword(peek(), u"and")) {
            take();
            Node node;
            node.kind = Node::Kind::And;
            node.left = left;
            // Going through negation() makes "not" bind tighter than "and": "not a and b" means
            // (not a) and b.
            node.right = negation();
            left = add(node);
        }
        return left;
    }

    int negation()
    {
        // The call to itself accepts "not not a". The negation covers the whole test that follows:
        // "not a = b" means not (a = b).
        if (isKeyword(peek(), u"not")) {
            take();
            Node node;
            node.kind = Node::Kind::Not;
            node.left = negation();
            return add(node);
        }
        if (peek().kind == Token::Kind::Open) {
            const Token open = take();
            const int inner = disjunction();
            if (peek().kind != Token::Kind::Close)
                fail(peek().column,
                     QStringLiteral("the \"(\" at column %1 is not closed").arg(open.column + 1));
            take();
            // Parentheses get no node of their own; they show in the shape of the tree alone.
            return inner;
        }
        return test();
    }

    // Such a word can still be used as a text in quotation marks, because its token is then Quoted
    // and not Word.
    bool isReserved(const Token &token) const
    {
        return isKeyword(token, u"and") || isKeyword(token, u"or") || isKeyword(token, u"not") ||
               isKeyword(token, u"is") || isKeyword(token, u"has") || isKeyword(token, u"empty");
    }

    Operand operand()
    {
        const Token token = take();
        Operand result;
        switch (token.kind) {
        case Token::Kind::End:
            fail(token.column, QStringLiteral("a name or a value is missing at the end"));
        case Token::Kind::Quoted:
            result.kind = Operand::Kind::Text;
            result.text = token.text;
            return result;
        case Token::Kind::Word:
            break;
        default:
            fail(token.column, QStringLiteral("a name or a value is missing before \"%1\"").arg(token.text));
        }
        if (isReserved(token))
            fail(token.column, QStringLiteral("a name or a value is missing before \"%1\"").arg(token.text));
        result.text = token.text;
        const QChar first = token.text.at(0);
        // A sign or a point needs a digit after it: "-5" and ".5" are literals, "-x" is a name. A
        // word that begins with a digit has to read as a number or a date, so no unquoted name can
        // begin with one.
        const bool literal = first.isDigit() || ((first == u'-' || first == u'+' || first == u'.') &&
                                                 token.text.size() > 1 && token.text.at(1).isDigit());
        if (!literal) {
            result.kind = Operand::Kind::Name;
            // Any other unquoted word is a name, so "a = yes" compares the answers of two names; a
            // text needs quotation marks. `m_names` receives each name once, in its first
            // spelling, whatever its letter case later.
            if (!m_seen.contains(token.text.toLower())) {
                m_seen.insert(token.text.toLower());
                m_names.append(token.text);
            }
            return result;
        }
        // The number is tried first, so a literal that could be read both ways is a number. `text`
        // keeps the spelling, which textOf() needs when the comparison turns out to be one of
        // texts.
        if (const std::optional<double> number = readConditionNumber(token.text)) {
            result.kind = Operand::Kind::Number;
            result.number = *number;
            return result;
        }
        if (const std::optional<QDate> date = readConditionDate(token.text)) {
            result.kind = Operand::Kind::Date;
            result.date = *date;
            return result;
        }
        fail(token.column, QStringLiteral("\"%1\" is no number, no date and no name").arg(token.text));
    }

    std::optional<double> readConditionNumber(const QString &text) const
    {
        // Where both readers accept a text, the plain decimal reading wins over the locale's.
        if (const std::optional<double> number = readDecimalNumber(text))
            return number;
        return m_locale.readNumber(text);
    }

    std::optional<QDate> readConditionDate(const QString &text) const
    {
        const QDate iso = QDate::fromString(text, Qt::ISODate);
        // The length check keeps a longer text, such as a date followed by a time, from passing as
        // an ISO date; it goes on to the locale's reader.
        if (iso.isValid() && text.size() == 10)
            return iso;
        return m_locale.readDate(text);
    }

    int test()
    {
        // Copied before operand() moves on, because needName() reports its fault at this token,
        // not at the keyword after it.
        const Token firstToken = peek();
        Node node;
        node.first = operand();
        const bool firstIsName = node.first.kind == Operand::Kind::Name;
        const auto needName = [&](const QString &what) {
            if (!firstIsName)
                fail(firstToken.column,
                     QStringLiteral("%1 tests a name, not \"%2\"").arg(what, firstToken.text));
        };
        const Token next = peek();
        if (isKeyword(next, u"is")) {
            take();
            needName(QStringLiteral("\"is empty\""));
            bool negated = false;
            if (isKeyword(peek(), u"not")) {
                take();
                negated = true;
            }
            if (!isKeyword(peek(), u"empty"))
                fail(peek().column, QStringLiteral("\"is\" is followed by \"empty\" or \"not empty\""));
            take();
            node.kind = negated ? Node::Kind::NotEmpty : Node::Kind::Empty;
            return add(node);
        }
        if (isKeyword(next, u"has")) {
            take();
            needName(QStringLiteral("\"has\""));
            node.kind = Node::Kind::Has;
            node.second = operand();
            return add(node);
        }
        if (next.kind == Token::Kind::Operator) {
            take();
            static const QHash<QString, Node::Comparison> comparisons{
                {QStringLiteral("="), Node::Comparison::Equal},
                {QStringLiteral("!="), Node::Comparison::NotEqual},
                {QStringLiteral("<"), Node::Comparison::Less},
                {QStringLiteral("<="), Node::Comparison::LessOrEqual},
                {QStringLiteral(">"), Node::Comparison::Greater},
                {QStringLiteral(">="), Node::Comparison::GreaterOrEqual},
            };
            // tokenize() produces no operator outside this table, so a miss can occur only if one
            // of the two is changed without the other.
            const auto comparison = comparisons.constFind(next.text);
            if (comparison == comparisons.cend())
                fail(next.column, QStringLiteral("\"%1\" is no comparison").arg(next.text));
            node.kind = Node::Kind::Compare;
            node.comparison = *comparison;
            node.second = operand();
            checkComparable(node, next.column);
            return add(node);
        }
        // With no keyword or operator after it, the operand must be a bare name; a lone "5" is
        // refused. `next` is not taken, so the callers can still see an "and", an "or" or a ")".
        needName(QStringLiteral("a condition"));
        node.kind = Node::Kind::Answered;
        return add(node);
    }

    // A number name against a date written out, or a date name against a number, cannot compare.
    void checkComparable(const Node &node, qsizetype column)
    {
        const auto isNumberName = [](const Operand &operand) {
            return operand.kind == Operand::Kind::Name && isNumberVariable(operand.text);
        };
        const auto isDateName = [](const Operand &operand) {
            return operand.kind == Operand::Kind::Name && !isNumberVariable(operand.text) &&
                   isDateVariable(operand.text);
        };
        // Number names go before date names, as in modeOf(). A number name against a date name
        // passes both tests below and is later compared as numbers.
        const bool numbers = isNumberName(node.first) || isNumberName(node.second);
        const bool dates = !numbers && (isDateName(node.first) || isDateName(node.second));
        if (numbers && (node.first.kind == Operand::Kind::Date || node.second.kind == Operand::Kind::Date))
            fail(column, QStringLiteral("a number cannot be compared with a date"));
        if (dates && (node.first.kind == Operand::Kind::Number || node.second.kind == Operand::Kind::Number))
            fail(column, QStringLiteral("a date cannot be compared with a number"));
    }

    QStringView m_text;
    const EditionLocale &m_locale;
    QList<Node> &m_nodes;
    QStringList &m_names;
    // The names already in `m_names`, in lower case.
    QSet<QString> m_seen;
    QList<Token> m_tokens;
    qsizetype m_next = 0;
};

// How the two sides of a comparison are read; chosen anew by modeOf() at each evaluation.
enum class Mode { Text, Number, Date };

std::optional<QString> answerOf(const Operand &operand, const BlockAnswers &answers, const RowScope *rows)
{
    return answers.answer(nameInRows(answers, operand.text, rows));
}

// The operand as text: a name's answer (empty without one), the text or the literal as written.
QString textOf(const Operand &operand, const BlockAnswers &answers, const RowScope *rows)
{
    if (operand.kind == Operand::Kind::Name)
        return answerOf(operand, answers, rows).value_or(QString());
    return operand.text;
}

std::optional<double> numberOf(const Operand &operand, const BlockAnswers &answers, const RowScope *rows)
{
    if (operand.kind == Operand::Kind::Number)
        return operand.number;
    // Names and quoted texts are read with the locale of the answers, while a number literal keeps
    // the value it got from the parser.
    return answers.locale().readNumber(textOf(operand, answers, rows));
}

std::optional<QDate> dateOf(const Operand &operand, const BlockAnswers &answers, const RowScope *rows)
{
    if (operand.kind == Operand::Kind::Date)
        return operand.date;
    const QString text = trimControl(textOf(operand, answers, rows));
    const QDate iso = QDate::fromString(text, Qt::ISODate);
    if (iso.isValid() && text.size() == 10)
        return iso;
    return answers.locale().readDate(text);
}

bool isNameOf(const Operand &operand, bool (*test)(QStringView))
{
    return operand.kind == Operand::Kind::Name && test(operand.text);
}

// The kind of a name decides first, whatever its answer. A literal decides only if the other side
// can be read the same way: for "a > 9", with `a` of neither kind, the answer "10" gives a
// comparison of numbers, which is true, where the text "10" would sort before "9". The answer
// "large" gives a comparison of texts.
Mode modeOf(const Node &node, const BlockAnswers &answers, const RowScope *rows)
{
    if (isNameOf(node.first, isNumberVariable) || isNameOf(node.second, isNumberVariable))
        return Mode::Number;
    if (isNameOf(node.first, isDateVariable) || isNameOf(node.second, isDateVariable))
        return Mode::Date;
    const auto literalAgainst = [&](const Operand &literal, const Operand &other, Operand::Kind kind) {
        if (literal.kind != kind)
            return false;
        return kind == Operand::Kind::Number ? numberOf(other, answers, rows).has_value()
                                             : dateOf(other, answers, rows).has_value();
    };
    if (literalAgainst(node.first, node.second, Operand::Kind::Number) ||
        literalAgainst(node.second, node.first, Operand::Kind::Number))
        return Mode::Number;
    if (literalAgainst(node.first, node.second, Operand::Kind::Date) ||
        literalAgainst(node.second, node.first, Operand::Kind::Date))
        return Mode::Date;
    return Mode::Text;
}

// Uses nothing but == and < of T, which is all that a further type has to offer. Doubles are
// compared exactly, without a tolerance.
template <typename T> bool compare(Node::Comparison comparison, const T &left, const T &right)
{
    switch (comparison) {
    case Node::Comparison::Equal:
        return left == right;
    case Node::Comparison::NotEqual:
        return !(left == right);
    case Node::Comparison::Less:
        return left < right;
    case Node::Comparison::LessOrEqual:
        return left < right || left == right;
    case Node::Comparison::Greater:
        return right < left;
    case Node::Comparison::GreaterOrEqual:
        return right < left || left == right;
    }
    return false;
}

bool compareTexts(Node::Comparison comparison, const QString &left, const QString &right)
{
    // The sign of `order` against 0 carries the result: for "Apple" and "banana" it is negative,
    // so Less holds. Letter case does not count.
    const int order = trimControl(left).compare(trimControl(right), Qt::CaseInsensitive);
    return compare(comparison, order, 0);
}

} // namespace

std::shared_ptr<const Condition> Condition::parse(QStringView text, const EditionLocale &locale,
                                                  ConditionError *error)
{
    auto condition = std::make_shared<Condition>();
    Parser parser(text, locale, condition->m_nodes, condition->m_names);
    // `error` may be null and is written on failure alone. The partly filled condition is dropped
    // on return.
    if (const std::optional<ConditionError> failure = parser.run()) {
        if (error)
            *error = *failure;
        return nullptr;
    }
    return condition;
}

bool Condition::isTrue(const BlockAnswers &answers, const RowScope *rows) const
{
    // The root is the last node. A successful parse leaves at least one, so the index is valid for
    // what parse() returns.
    return isTrue(int(m_nodes.size() - 1), answers, rows);
}

bool Condition::isTrue(int index, const BlockAnswers &answers, const RowScope *rows) const
{
    const Node &node = m_nodes.at(index);
    switch (node.kind) {
    case Node::Kind::Or:
        // The right side is evaluated only when the left one has not settled the result.
        return isTrue(node.left, answers, rows) || isTrue(node.right, answers, rows);
    case Node::Kind::And:
        return isTrue(node.left, answers, rows) && isTrue(node.right, answers, rows);
    case Node::Kind::Not:
        return !isTrue(node.left, answers, rows);
    case Node::Kind::Answered: {
        // The answer "no", in any letter case, counts as not answered, while "0" counts as
        // answered. With "No", a bare name is therefore false although "is not empty" is true.
        const QString answer = trimControl(textOf(node.first, answers, rows));
        return !answer.isEmpty() && answer.compare(u"no", Qt::CaseInsensitive) != 0;
    }
    case Node::Kind::Empty:
        return trimControl(textOf(node.first, answers, rows)).isEmpty();
    case Node::Kind::NotEmpty:
        return !trimControl(textOf(node.first, answers, rows)).isEmpty();
    case Node::Kind::Has: {
        // Whole lines are compared, not parts of them: among the lines Red and Green, "green" is
        // found and "re" is not.
        const QString wanted = textOf(node.second, answers, rows);
        for (const QString &line : NameValueList::splitLines(textOf(node.first, answers, rows))) {
            if (compareTexts(Node::Comparison::Equal, line, wanted))
                return true;
        }
        return false;
    }
    case Node::Kind::Compare:
        break;
    }
    switch (modeOf(node, answers, rows)) {
    case Mode::Number:
        // A number name selects this mode even when its answer cannot be read. Such an answer
        // counts as 0, so "< 1" is true for it.
        return compare(node.comparison, numberOf(node.first, answers, rows).value_or(0),
                       numberOf(node.second, answers, rows).value_or(0));
    case Mode::Date:
        // A date that cannot be read counts as today, so the result for the same answers can
        // change from day to day.
        return compare(node.comparison, dateOf(node.first, answers, rows).value_or(answers.today()),
                       dateOf(node.second, answers, rows).value_or(answers.today()));
    case Mode::Text:
        break;
    }
    return compareTexts(node.comparison, textOf(node.first, answers, rows),
                        textOf(node.second, answers, rows));
}
