/*
 * Reads question text with directives into a QuestionModel and its QuestionLogic, gathering
 * whatever is wrong as problems with line numbers instead of stopping at the first.
 * parseQuestionModel hands the text to LogicReader, which walks the lines once, keeping in
 * m_target what the next directive applies to, and then drops empty sections, checks names and
 * orders the computes. The name check has to follow the dropping, because it looks sections up by
 * their final numbers. takeListChoices is a later step that fills in options taken from answer
 * lists, through a look-up its caller supplies. The remaining functions search the finished logic
 * by name or match an answer to a question's options, without regard to case.
 */
#include "core/wizard/QuestionLogic.h"

#include "core/base/NameValueList.h"
#include "core/base/TextUtil.h"
#include "core/wizard/QuestionLine.h"
#include "core/wizard/QuestionModel.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace {

// The most rows a group may ask for: a table the window shows whole.
constexpr int MostRows = 1000;

bool isPlainName(QStringView name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return plain.match(name).hasMatch();
}

QString quoted(const QString &text)
{
    return u'"' + text + u'"';
}

// What a directive stands under.
struct Target {
    // None holds until the first section heading. Compute is a kind of its own so that an @ask if,
    // @choice or @repeat after a compute is refused instead of reaching back to the question or
    // heading above it.
    enum class Kind { None, section, question, Compute };
    Kind kind = Kind::None;
    int section = -1;
    int question = -1;
};

// Serves for one text. Sections and questions are appended to the model and the logic in step, so
// section s and question q mean the same question in m_model.questions and m_logic.questions; a
// change to one list has to be made in the other. The model, the logic and the locale are held by
// reference and must outlive the reader.
class LogicReader
{
public:
    LogicReader(QuestionModel &model, QuestionLogic &logic, const EditionLocale &locale)
        : m_model(model)
        , m_logic(logic)
        , m_locale(locale)
    {
    }

    void read(const QString &text)
    {
        const QStringList lines = NameValueList::splitLines(text);
        for (qsizetype index = 0; index < lines.size(); ++index) {
            // Blank lines and comments are counted too, so the number is the line's place in the
            // text, from 1. It is stored with sections, questions and computes, and stays right
            // when sections are removed later.
            const int number = int(index) + 1;
            const QString line = trimControl(lines.at(index));
            if (line.isEmpty() || line.startsWith(u'#') || line.startsWith(u';'))
                continue;
            // The section is opened in all four lists at once, even though it may turn out to have
            // no questions; dropEmptySections takes such a section out again. The name is the line
            // without its first and last character, so "(Client)" gives "Client".
            if (line.startsWith(u'(')) {
                m_model.sectionNames.append(line.mid(1, line.size() - 2));
                m_model.questions.append(QStringList());
                m_logic.sections.append(SectionDirectives{nullptr, -1, number});
                m_logic.questions.append(QList<QuestionDirectives>());
                m_target = {Target::Kind::section, int(m_model.questions.size() - 1), -1};
            } else if (m_model.questions.isEmpty()) {
                // Ordinary text before the first heading is passed over in silence, while a
                // directive there is reported, since it has no section or question to act on. This
                // check also guarantees that directive() runs with a valid m_target.section.
                if (line.startsWith(u'@'))
                    problem(number, QStringLiteral("%1 stands before the first section heading.").arg(line));
            } else if (line.startsWith(u'@')) {
                directive(line, number);
            } else {
                m_model.questions.last().append(line);
                // Every question gets an entry, with or without directives, to keep the two lists
                // parallel.
                QuestionDirectives directives;
                directives.line = number;
                m_logic.questions.last().append(directives);
                m_target = {Target::Kind::question, int(m_model.questions.size() - 1),
                            int(m_model.questions.last().size() - 1)};
            }
        }
        // These passes wait for the last line, since conditions and computes may name questions,
        // groups and computes that come further down. Sections are renumbered first, because
        // checkNames reads them through the new indexes.
        dropEmptySections();
        checkNames();
        orderComputes();
        // The passes add problems out of line order. A stable sort puts them in the order of the
        // text and leaves several problems of one line in the order they were found.
        std::stable_sort(
            m_logic.problems.begin(), m_logic.problems.end(),
            [](const QuestionFileProblem &a, const QuestionFileProblem &b) { return a.line < b.line; });
    }

private:
    // A message quotes what the line says; a line of thousands of characters is shortened in its
    // middle, so that the window and pelko-build show the start and the end of what is wrong.
    void problem(int line, const QString &message)
    {
        // The limit and the cut agree: 280 characters from the start, one ellipsis and 119 from
        // the end make exactly 400, so a message of 401 characters comes out one shorter.
        constexpr qsizetype longestMessage = 400;
        if (message.size() <= longestMessage)
            m_logic.problems.append({line, message});
        else
            m_logic.problems.append({line, message.left(280) + u'…' + message.right(119)});
    }

    void directive(const QString &line, int number)
    {
        // The keyword is the run of letters after "@", so it needs no space after it: "@choice: a"
        // gives the keyword "choice" and the rest ": a". Case does not matter for the keyword, but
        // the rest is passed on as written.
        qsizetype end = 1;
        while (end < line.size() && line.at(end).isLetter())
            ++end;
        const QString keyword = line.mid(1, end - 1).toLower();
        const QString rest = trimControl(line.mid(end));
        if (keyword == u"ask")
            ask(rest, number);
        else if (keyword == u"choice")
            choice(rest, number);
        else if (keyword == u"yesno")
            yesNo(rest, number);
        else if (keyword == u"repeat")
            repeat(rest, number);
        else if (keyword == u"compute")
            compute(rest, number);
        else
            problem(number,
                    QStringLiteral("%1 is no directive: a line starting with \"@\" is one of @ask if, "
                                   "@choice, @yesno, @repeat and @compute.")
                        .arg(quoted(line.left(std::max<qsizetype>(end, 2)))));
    }

    // Null unless the last thing read was a question. The pointer leads into m_logic.questions and
    // holds until that list next changes, so it is fetched anew for each directive and not kept.
    QuestionDirectives *targetQuestion()
    {
        if (m_target.kind != Target::Kind::question)
            return nullptr;
        return &m_logic.questions[m_target.section][m_target.question];
    }

    void ask(const QString &rest, int number)
    {
        // The word must end after "if", so "iffy" is not accepted. "if" on its own is accepted
        // here and leaves an empty condition for Condition::parse to judge.
        static const QRegularExpression ifWord(QStringLiteral("^if(\\s|$)"),
                                               QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch match = ifWord.match(rest);
        if (!match.hasMatch()) {
            problem(number, QStringLiteral("@ask is followed by \"if\" and a condition: @ask if clienttype = "
                                           "\"company\"."));
            return;
        }
        // One pointer to the place where the condition is stored lets the checks and the parsing
        // below serve questions and whole sections alike. It stays null after a compute or before
        // anything can take a condition.
        std::shared_ptr<const Condition> *slot = nullptr;
        if (QuestionDirectives *question = targetQuestion())
            slot = &question->askIf;
        else if (m_target.kind == Target::Kind::section)
            slot = &m_logic.sections[m_target.section].askIf;
        if (!slot) {
            problem(number,
                    QStringLiteral("@ask if stands right after the question it is for, or right after a "
                                   "section heading for the whole section."));
            return;
        }
        // A condition that failed to parse leaves the slot null, so a further @ask if for the same
        // target is then read as the first one and not reported as a second.
        if (*slot) {
            problem(number, QStringLiteral("a second @ask if for the same question: join the conditions with "
                                           "\"and\" or \"or\" in one."));
            return;
        }
        const qsizetype start = match.capturedLength();
        const QString condition = rest.mid(start);
        ConditionError error;
        *slot = Condition::parse(condition, m_locale, &error);
        // The column is counted from 0 by the parser and shown from 1. The number is filled in
        // before the texts, and the two texts together, so that a "%3" written in the condition is
        // not taken for a place to fill.
        if (!*slot)
            problem(number, QStringLiteral("the condition cannot be read at column %1 of \"%2\": %3.")
                                .arg(error.column + 1)
                                .arg(trimControl(condition), error.message));
        else
            m_conditionLines.append(
                {*slot, number, m_target.section, m_target.kind == Target::Kind::section});
    }

    void choice(const QString &rest, int number)
    {
        QuestionDirectives *question = targetQuestion();
        if (!question) {
            problem(number, QStringLiteral("@choice stands right after the question it offers choices for."));
            return;
        }
        // The kind tells whether choices were given, not the options, which may still be empty
        // when they come from an answer list. @yesno sets the same field, so either directive
        // rules out a second of both.
        if (question->choice != ChoiceKind::None) {
            problem(number, QStringLiteral("the question has its choices already."));
            return;
        }
        // "radio from towns" splits into "radio", "from" and "towns". The word boundaries around
        // "from" keep "radio fromage" from being read as a list called "age"; its second part is
        // empty and the line is refused.
        static const QRegularExpression form(QStringLiteral("^(\\w+)\\s*(:|\\bfrom\\b)?\\s*(.*)$"),
                                             QRegularExpression::CaseInsensitiveOption |
                                                 QRegularExpression::UseUnicodePropertiesOption);
        const QRegularExpressionMatch match = form.match(rest);
        const QString kindWord = match.hasMatch() ? match.captured(1).toLower() : QString();
        ChoiceKind kind = ChoiceKind::None;
        if (kindWord == u"radio")
            kind = ChoiceKind::Radio;
        else if (kindWord == u"list")
            kind = ChoiceKind::List;
        else if (kindWord == u"checkboxes")
            kind = ChoiceKind::Checkboxes;
        if (kind == ChoiceKind::None || match.captured(2).isEmpty()) {
            problem(number,
                    QStringLiteral("@choice is followed by radio, list or checkboxes, then \":\" and the "
                                   "options (@choice radio: private=Private client | company=Company) "
                                   "or \"from\" and an answer list."));
            return;
        }
        // Set before the options are read, so the question counts as a choice even if its options
        // turn out faulty, and a further @choice is reported as a second one.
        question->choice = kind;
        question->choiceLine = number;
        const QString options = trimControl(match.captured(3));
        if (match.captured(2).compare(u"from", Qt::CaseInsensitive) == 0) {
            if (options.isEmpty())
                problem(number,
                        QStringLiteral("@choice %1 from names the answer list it takes its options from.")
                            .arg(kindWord));
            // Just the list's name is kept here; takeListChoices turns it into options. An empty
            // name, reported above, is skipped there, so it gives no second problem.
            question->optionsList = options;
            return;
        }
        // Holds lowered values, so "Yes | yes" offers one option and reports the other. The first
        // spelling is the one kept, and choiceAnswerOf gives it back as the answer.
        QSet<QString> values;
        for (const QString &item : options.split(u'|')) {
            const QString option = trimControl(item);
            if (option.isEmpty())
                continue;
            // Only the first "=" divides, so a label may contain more of them: "a=b=c" has the
            // value "a" and the label "b=c". "company" alone, or "company=", is its own label.
            const qsizetype equals = option.indexOf(u'=');
            ChoiceOption choice;
            choice.value = trimControl(equals < 0 ? option : option.left(equals));
            choice.label = equals < 0 ? choice.value : trimControl(option.mid(equals + 1));
            // A faulty option is reported and left out, and the ones after it are still read, so
            // that one pass shows all the mistakes of the line.
            if (choice.value.isEmpty()) {
                problem(number,
                        QStringLiteral("the option %1 has no value before its \"=\".").arg(quoted(option)));
                continue;
            }
            if (choice.label.isEmpty())
                choice.label = choice.value;
            if (values.contains(choice.value.toLower())) {
                problem(number, QStringLiteral("the value %1 is offered twice.").arg(quoted(choice.value)));
                continue;
            }
            values.insert(choice.value.toLower());
            question->options.append(choice);
        }
        if (question->options.isEmpty())
            problem(number,
                    QStringLiteral("the choice has no options: list them after \":\", separated by \"|\"."));
    }

    void yesNo(const QString &rest, int number)
    {
        QuestionDirectives *question = targetQuestion();
        if (!question) {
            problem(number, QStringLiteral("@yesno stands right after the question it is for."));
            return;
        }
        if (question->choice != ChoiceKind::None) {
            problem(number, QStringLiteral("the question has its choices already."));
            return;
        }
        // Text after @yesno is reported but does not stop the directive: the question still gets
        // its two options.
        if (!rest.isEmpty())
            problem(number,
                    QStringLiteral("@yesno takes nothing after it; its answers are always yes and no."));
        question->choice = ChoiceKind::YesNo;
        question->choiceLine = number;
        // The labels are left empty, unlike those of @choice, which fall back to the value. Code
        // that shows these options has to handle an empty label.
        question->options = {{QStringLiteral("yes"), QString()}, {QStringLiteral("no"), QString()}};
    }

    void repeat(const QString &rest, int number)
    {
        // m_target stops being a section at the first question or compute, so @repeat has to come
        // before both. An @ask if for the section does not move the target and may stand on either
        // side of it. This order also means that a section's group is known before any compute in
        // it is read.
        if (m_target.kind != Target::Kind::section || m_logic.sections.at(m_target.section).group >= 0) {
            problem(number,
                    QStringLiteral("@repeat stands right after a section heading: that section's questions "
                                   "are the fields of each row."));
            return;
        }
        // "items 1..20 : Item" gives the name "items", the bounds 1 and 20 and the label "Item".
        // The bounds and the label are each optional; without bounds the maximum is MostRows.
        static const QRegularExpression form(
            QStringLiteral("^(\\S+)(?:\\s+(\\d+)\\s*\\.\\.\\s*(\\d+))?\\s*(?::\\s*(.*))?$"));
        const QRegularExpressionMatch match = form.match(rest);
        if (!match.hasMatch() || !isPlainName(match.captured(1))) {
            problem(number,
                    QStringLiteral("@repeat is followed by the group's name (letters, digits and \"_\"), "
                                   "then optionally the rows it takes and \":\" with what a row is "
                                   "called: @repeat items 1..20 : Item."));
            return;
        }
        GroupDefinition group;
        group.name = match.captured(1);
        group.section = m_target.section;
        group.maximum = MostRows;
        if (match.hasCaptured(2)) {
            bool minimumRead = false;
            bool maximumRead = false;
            group.minimum = match.captured(2).toInt(&minimumRead);
            group.maximum = match.captured(3).toInt(&maximumRead);
            // A number too large for an int fails to convert and is refused like a bad range. 0..5
            // and 3..3 are taken; 5..2, 0..0 and 1..1001 are not. A refused group is not added, so
            // the section's questions remain ordinary questions.
            if (!minimumRead || !maximumRead || group.maximum < 1 || group.minimum > group.maximum ||
                group.maximum > MostRows) {
                problem(number,
                        QStringLiteral("the rows of a group run from a smallest to a largest number, at "
                                       "most %1 (1..20).")
                            .arg(MostRows));
                return;
            }
        }
        group.itemLabel = trimControl(match.captured(4));
        // The index is taken before the group is appended and so is the one it will have. Groups
        // are not removed or reordered afterwards, which keeps this index, and those in computes
        // and m_known, valid.
        m_logic.sections[m_target.section].group = int(m_logic.groups.size());
        m_groupLines.append(number);
        m_logic.groups.append(group);
    }

    void compute(const QString &rest, int number)
    {
        // Without "=" the index is -1 and left(-1) returns the whole text, which does no harm
        // because the test below refuses the line for its negative index.
        const qsizetype equals = rest.indexOf(u'=');
        const QString name = trimControl(rest.left(equals));
        if (equals < 0 || name.isEmpty() || !isPlainName(name)) {
            problem(number, QStringLiteral("@compute is followed by a name, \"=\" and what it computes: "
                                           "@compute numberoftotal = sum numberofamount."));
            return;
        }
        ComputeDefinition compute;
        compute.name = name;
        compute.text = trimControl(rest.mid(equals + 1));
        compute.line = number;
        compute.section = m_target.section;
        // Inside a repeated section this makes the compute a row compute, worked out for each row;
        // elsewhere the group is -1.
        compute.group = m_logic.sections.at(m_target.section).group;
        ExpressionError error;
        compute.expression = Expression::parse(compute.text, m_locale, &error);
        if (!compute.expression) {
            problem(number, QStringLiteral("%1 cannot be computed from \"%2\": at column %3, %4.")
                                .arg(name, compute.text)
                                .arg(error.column + 1)
                                .arg(error.message));
            return;
        }
        m_logic.computes.append(compute);
        // The section is kept, so several computes can follow one another, and each finds its
        // section and group.
        m_target = {Target::Kind::Compute, m_target.section, -1};
    }

    // Removes sections without questions and moves every stored section number to match. With
    // question counts of 2, 0 and 3, newIndex becomes 0, -1, 1: the third section is now number 1,
    // and -1 marks one that goes.
    void dropEmptySections()
    {
        QList<int> newIndex(m_model.questions.size(), -1);
        int kept = 0;
        for (qsizetype i = 0; i < m_model.questions.size(); ++i) {
            if (!m_model.questions.at(i).isEmpty())
                newIndex[i] = kept++;
        }
        // A group whose section goes is reported but stays in the list with section -1, because
        // sections and computes refer to groups by position. Its field names are gathered here,
        // when all questions of the section are known; a name asked twice is listed once.
        for (qsizetype g = 0; g < m_logic.groups.size(); ++g) {
            GroupDefinition &group = m_logic.groups[g];
            if (newIndex.at(group.section) < 0)
                problem(m_groupLines.at(g),
                        QStringLiteral("the group %1 has no questions: its section asks for none.")
                            .arg(quoted(group.name)));
            else
                for (const QString &line : m_model.questions.at(group.section)) {
                    const QString field = questionVariableName(line);
                    if (!group.fields.contains(field, Qt::CaseInsensitive))
                        group.fields.append(field);
                }
            group.section = newIndex.at(group.section);
        }
        // A compute that stood in a section left out belongs to the section before it.
        for (ComputeDefinition &compute : m_logic.computes) {
            // Walks back to the nearest section that stays. In the example of counts 2, 0 and 3, a
            // compute from the middle section moves to section 0. With none before it, it is also
            // given section 0.
            int section = compute.section;
            while (section >= 0 && newIndex.at(section) < 0)
                --section;
            compute.section = section < 0 ? 0 : newIndex.at(section);
        }
        // A condition from a dropped section gets -1 here. It is still checked for unknown names,
        // and checkNames tests for the -1 before looking the section up.
        for (ConditionLine &condition : m_conditionLines)
            condition.section = newIndex.at(condition.section);
        // Goes from the end so that a removal does not shift the indexes still to be visited. All
        // four lists lose the same entry, or names, questions and directives would no longer
        // match.
        for (qsizetype i = m_model.questions.size() - 1; i >= 0; --i) {
            if (m_model.questions.at(i).isEmpty()) {
                m_model.questions.removeAt(i);
                m_model.sectionNames.removeAt(i);
                m_logic.sections.removeAt(i);
                m_logic.questions.removeAt(i);
            }
        }
    }

    // What a name a condition or an expression reads stands for.
    enum class NameKind { Unknown, variable, Group, Field, Compute, RowCompute };
    struct KnownName {
        NameKind kind = NameKind::Unknown;
        int group = -1; // of a field or a row compute
    };

    // A name that was not registered gives a default KnownName, whose kind is Unknown and whose
    // group is -1, so callers need no separate test for absence.
    KnownName known(const QString &name) const { return m_known.value(name.toLower()); }

    // Works in two stages: first questions, groups and computes are registered in m_known, then
    // the conditions and expressions are checked against it. The stages cannot be merged, since a
    // condition may read a name defined below it. The first holder of a name keeps it, and the
    // problem goes to the later one in the order questions, groups, computes.
    void checkNames()
    {
        for (qsizetype s = 0; s < m_model.questions.size(); ++s) {
            const int group = m_logic.sections.at(s).group;
            for (qsizetype q = 0; q < m_model.questions.at(s).size(); ++q) {
                const QString name = questionVariableName(m_model.questions.at(s).at(q)).toLower();
                if (name.isEmpty())
                    continue;
                const int line = m_logic.questions.at(s).at(q).line;
                // Taken before the insert below, so it shows an earlier holder of the name and not
                // this question. Two questions outside groups may share a variable without a
                // problem; a clash is reported when one is a field and the other is not.
                const KnownName existing = m_known.value(name);
                if (group >= 0 && existing.kind == NameKind::variable)
                    problem(line, QStringLiteral("%1 is a field of the group %2 and a question outside it.")
                                      .arg(quoted(name), quoted(m_logic.groups.at(group).name)));
                if (group < 0 && existing.kind == NameKind::Field)
                    problem(line, QStringLiteral("%1 is a question outside the group %2 and a field of it.")
                                      .arg(quoted(name), quoted(m_logic.groups.at(existing.group).name)));
                if (existing.kind == NameKind::Unknown)
                    m_known.insert(name, {group >= 0 ? NameKind::Field : NameKind::variable, group});
                if (group >= 0 && m_logic.questions.at(s).at(q).choice == ChoiceKind::Checkboxes)
                    problem(line,
                            QStringLiteral("check boxes cannot stand in a group's table: make it @choice "
                                           "list, or ask it outside the group."));
            }
        }
        for (qsizetype g = 0; g < m_logic.groups.size(); ++g) {
            const QString name = m_logic.groups.at(g).name.toLower();
            if (m_known.contains(name))
                problem(m_groupLines.at(g),
                        QStringLiteral("the group %1 has the name of a question or another "
                                       "group.")
                            .arg(quoted(m_logic.groups.at(g).name)));
            else
                m_known.insert(name, {NameKind::Group, int(g)});
        }
        for (const ComputeDefinition &compute : std::as_const(m_logic.computes)) {
            const QString name = compute.name.toLower();
            if (m_known.contains(name))
                problem(compute.line,
                        QStringLiteral("%1 is computed, and also the name of a question, a group "
                                       "or another computed value.")
                            .arg(quoted(compute.name)));
            else
                m_known.insert(
                    name, {compute.group >= 0 ? NameKind::RowCompute : NameKind::Compute, compute.group});
        }
        for (const ConditionLine &condition : std::as_const(m_conditionLines)) {
            // A section's own condition gets -1 even if the section repeats: it decides whether
            // the table is asked at all, so there is no row whose fields it could read. A
            // question's condition may read the fields and row computes of its own group.
            const int group = condition.section >= 0 && !condition.ofSection
                                  ? m_logic.sections.at(condition.section).group
                                  : -1;
            for (const QString &name : condition.condition->names()) {
                const KnownName found = known(name);
                if (found.kind == NameKind::Unknown)
                    problem(
                        condition.line,
                        QStringLiteral("the condition reads %1, which no question, group or computed value "
                                       "defines.")
                            .arg(quoted(name)));
                else if ((found.kind == NameKind::Field || found.kind == NameKind::RowCompute) &&
                         found.group != group)
                    problem(condition.line,
                            QStringLiteral("the condition reads %1, a field of the group %2, which only the "
                                           "group's own questions can read row by row.")
                                .arg(quoted(name), quoted(m_logic.groups.at(found.group).name)));
            }
        }
        for (const ComputeDefinition &compute : std::as_const(m_logic.computes)) {
            for (const Expression::Reference &reference : compute.expression->references()) {
                const KnownName found = known(reference.name);
                const QString name = quoted(reference.name);
                const QString own = quoted(compute.name);
                // What a name may be depends on how it is read. By name, a field or row compute
                // must belong to the compute's own group, where the row is known; a sum takes a
                // field or row compute of any group; a count takes a group.
                switch (reference.kind) {
                case Expression::Reference::Kind::Name:
                    if (found.kind == NameKind::Unknown)
                        problem(compute.line,
                                QStringLiteral("%1 reads %2, which no question or computed value "
                                               "defines.")
                                    .arg(own, name));
                    else if (found.kind == NameKind::Group)
                        problem(compute.line,
                                QStringLiteral("%1 reads the group %2: write count %3 for its rows.")
                                    .arg(own, name, reference.name));
                    else if ((found.kind == NameKind::Field || found.kind == NameKind::RowCompute) &&
                             found.group != compute.group)
                        problem(
                            compute.line,
                            QStringLiteral("%1 reads %2, a field of the group %3: write sum "
                                           "%4 for its rows added up.")
                                .arg(own, name, quoted(m_logic.groups.at(found.group).name), reference.name));
                    break;
                case Expression::Reference::Kind::Sum:
                    if (found.kind != NameKind::Field && found.kind != NameKind::RowCompute)
                        problem(
                            compute.line,
                            QStringLiteral("%1 adds up %2, which is no field of a group.").arg(own, name));
                    break;
                case Expression::Reference::Kind::Count:
                    if (found.kind != NameKind::Group)
                        problem(
                            compute.line,
                            QStringLiteral("%1 counts the rows of %2, which is no group.").arg(own, name));
                    break;
                }
            }
        }
    }

    // The computes each compute reads: by name, and through the sums of row computes.
    QList<int> computesReadBy(const ComputeDefinition &compute) const
    {
        // Positions in m_logic.computes, each once however often it is read. Names of questions
        // give -1 and drop out. Counts are skipped because they name groups, and the number of
        // rows does not wait for a compute.
        QList<int> read;
        for (const Expression::Reference &reference : compute.expression->references()) {
            if (reference.kind == Expression::Reference::Kind::Count)
                continue;
            const int index = m_logic.computeNamed(reference.name);
            if (index >= 0 && !read.contains(index))
                read.append(index);
        }
        return read;
    }

    // Reorders the computes so that each stands after those it reads, which lets them be worked
    // out in one pass from front to back. If total reads net and net stands below it, the result
    // is net, total. Computes that read each other have no such order; they are reported and still
    // kept in the list.
    void orderComputes()
    {
        const qsizetype count = m_logic.computes.size();
        enum class Mark { None, Visiting, Done };
        QList<Mark> marks(count, Mark::None);
        QList<int> order;
        QSet<int> reported;
        // Depth first from each compute in file order: what it reads comes before it.
        std::function<bool(int, QList<int> &)> visit = [&](int index, QList<int> &path) {
            if (marks.at(index) == Mark::Done)
                return true;
            // Visiting means the compute is still open on the current path, so reaching it again
            // closes a circle. With a reading b and b reading a, the path is a, b when a comes up
            // again: start is 0, and the message names b as what a refers to itself through.
            if (marks.at(index) == Mark::Visiting) {
                const qsizetype start = path.indexOf(index);
                const ComputeDefinition &compute = m_logic.computes.at(index);
                // Several circles can lead back to the same compute, for instance when a reads b
                // and c and both read a. It is reported for the first of them.
                if (!reported.contains(index)) {
                    reported.insert(index);
                    QStringList through;
                    for (qsizetype i = start + 1; i < path.size(); ++i)
                        through.append(quoted(m_logic.computes.at(path.at(i)).name));
                    problem(compute.line,
                            through.isEmpty()
                                ? QStringLiteral("%1 refers to itself.").arg(quoted(compute.name))
                                : QStringLiteral("%1 refers to itself through %2.")
                                      .arg(quoted(compute.name), through.join(QStringLiteral(", "))));
                }
                return false;
            }
            marks[index] = Mark::Visiting;
            path.append(index);
            bool sound = true;
            // The call stands before the "&&", so each compute read is visited even after one has
            // failed. Turned round, the rest would be skipped and could end up behind the compute
            // that reads them.
            for (int read : computesReadBy(m_logic.computes.at(index)))
                sound = visit(read, path) && sound;
            path.removeLast();
            marks[index] = Mark::Done;
            // Appended after everything it reads, which is what yields the order. The Done mark
            // keeps a compute that several others read from being appended twice.
            order.append(index);
            return sound;
        };
        for (int index = 0; index < count; ++index) {
            QList<int> path;
            visit(index, path);
        }
        QList<ComputeDefinition> ordered;
        for (int index : std::as_const(order))
            ordered.append(m_logic.computes.at(index));
        // Positions change here, so an index from computeNamed taken before this line no longer
        // fits afterwards.
        m_logic.computes = ordered;
    }

    struct ConditionLine {
        // Shared with the directive: a section dropped for want of questions takes its own with it.
        std::shared_ptr<const Condition> condition;
        int line = 0;
        int section = -1;
        bool ofSection = false;
    };

    QuestionModel &m_model;
    QuestionLogic &m_logic;
    const EditionLocale &m_locale;
    // Moves on with each heading, question and accepted compute; a refused directive leaves it
    // alone, so the next one still applies to the same place.
    Target m_target;
    // A group's line is kept here for the problems found after reading.
    QList<int> m_groupLines; // parallel to groups
    QList<ConditionLine> m_conditionLines;
    QHash<QString, KnownName> m_known; // lowered name
};

} // namespace

// Position of the group in groups, or -1 when none has the name. Case is ignored, as it is for
// every name in the logic.
int QuestionLogic::groupNamed(QStringView name) const
{
    for (qsizetype i = 0; i < groups.size(); ++i) {
        if (groups.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

// Used while ordering as well as on the finished logic. The first match counts when a name is
// computed twice, a case checkNames reports.
int QuestionLogic::computeNamed(QStringView name) const
{
    for (qsizetype i = 0; i < computes.size(); ++i) {
        if (computes.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

// Row computes count as fields of their group, since they too have a value for each row. The
// questions' own fields are searched first, and -1 means that the name belongs to no group.
int QuestionLogic::groupOfField(QStringView field) const
{
    for (qsizetype i = 0; i < groups.size(); ++i) {
        if (groups.at(i).fields.contains(field.toString(), Qt::CaseInsensitive))
            return int(i);
    }
    for (const ComputeDefinition &compute : computes) {
        if (compute.group >= 0 && compute.name.compare(field, Qt::CaseInsensitive) == 0)
            return compute.group;
    }
    return -1;
}

// Returns the answer in the spelling of the options, or nothing when it does not fit them. "YES"
// becomes "yes" for a yes/no question. A blank answer is accepted as empty, so this does not tell
// whether a question is still unanswered.
std::optional<QString> choiceAnswerOf(const QuestionDirectives &question, const QString &answer)
{
    // Without options there is nothing to hold the answer against. This covers plain questions,
    // and also a choice whose answer list has not been filled in, or had no entries.
    if (question.options.isEmpty())
        return answer;
    auto optionOf = [&](const QString &value) -> std::optional<QString> {
        for (const ChoiceOption &option : question.options) {
            if (option.value.compare(value, Qt::CaseInsensitive) == 0)
                return option.value;
        }
        return std::nullopt;
    };
    if (question.choice != ChoiceKind::Checkboxes) {
        const QString value = trimControl(answer);
        if (value.isEmpty())
            return value;
        return optionOf(value);
    }
    // Check boxes hold one value on each line. With options a and b, the lines "B", "", "a", "b"
    // give "b" and "a": the answer's order stays, blank lines and repeats go. A single unknown
    // line rejects the whole answer.
    QStringList values;
    for (const QString &line : NameValueList::splitLines(answer)) {
        const QString value = trimControl(line);
        if (value.isEmpty())
            continue;
        const std::optional<QString> option = optionOf(value);
        if (!option)
            return std::nullopt;
        if (!values.contains(*option))
            values.append(*option);
    }
    return values.join(u'\n');
}

QString describeQuestionFileProblem(const QuestionFileProblem &problem)
{
    return QStringLiteral("line %1: %2").arg(problem.line).arg(problem.message);
}

QuestionModel parseQuestionModel(const QString &text, EditionFormat format, const EditionLocale &locale)
{
    // Other formats go to the overload that takes the text alone, which does not see the locale.
    if (format != EditionFormat::logic)
        return parseQuestionModel(text);
    QuestionModel model;
    auto logic = std::make_shared<QuestionLogic>();
    logic->locale = locale;
    LogicReader(model, *logic, locale).read(text);
    // Counted after reading, from the questions that were kept; directive lines are not among
    // them.
    for (const QStringList &section : model.questions)
        model.totalQuestions += int(section.size());
    model.logic = std::move(logic);
    return model;
}

// Fills in the options of questions whose @choice names an answer list. Those that already have
// options are passed over. entriesOf returns nothing for a list that does not exist and an empty
// list for one without entries, and the two are reported differently.
void takeListChoices(QuestionModel &model,
                     const std::function<std::optional<QStringList>(const QString &name)> &entriesOf)
{
    if (!model.logic)
        return;
    // The work is done on a copy that replaces model.logic at the end, so whoever shares the
    // former logic does not see it change midway.
    auto logic = std::make_shared<QuestionLogic>(*model.logic);
    for (QList<QuestionDirectives> &section : logic->questions) {
        for (QuestionDirectives &question : section) {
            if (question.optionsList.isEmpty() || !question.options.isEmpty())
                continue;
            const std::optional<QStringList> entries = entriesOf(question.optionsList);
            QSet<QString> values;
            for (const QString &entry : entries.value_or(QStringList())) {
                const QString value = trimControl(entry);
                // Blank and repeated entries are left out without a problem, unlike repeated
                // options written in @choice itself. The first spelling of an entry is kept as
                // both value and label.
                if (value.isEmpty() || values.contains(value.toLower()))
                    continue;
                values.insert(value.toLower());
                question.options.append({value, value});
            }
            if (!entries)
                logic->problems.append(
                    {question.choiceLine, QStringLiteral("the choice takes its options from the "
                                                         "answer list %1, which the edition has not.")
                                              .arg(quoted(question.optionsList))});
            else if (question.options.isEmpty())
                logic->problems.append(
                    {question.choiceLine, QStringLiteral("the answer list %1 has no entries to choose from.")
                                              .arg(quoted(question.optionsList))});
        }
    }
    // Problems added here belong to lines anywhere in the text, so the list is sorted again to
    // restore the order that reading left it in.
    std::stable_sort(
        logic->problems.begin(), logic->problems.end(),
        [](const QuestionFileProblem &a, const QuestionFileProblem &b) { return a.line < b.line; });
    model.logic = std::move(logic);
}
