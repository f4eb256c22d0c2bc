#include "core/wizard/InvalidAnswers.h"

#include "core/base/AnswerEscaping.h"
#include "core/base/NameValueList.h"
#include "core/base/TextUtil.h"
#include "core/wizard/AnswerIndex.h"
#include "core/wizard/AnswerValidation.h"
#include "core/wizard/QuestionLine.h"
#include "core/wizard/QuestionLogic.h"
#include "core/wizard/VariableFile.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <utility>

QList<InvalidAnswer> InvalidAnswers(const QList<QStringList> &questions, const NameValueList &answers,
                                    const EditionLocale &locale)
{
    QList<InvalidAnswer> invalid;
    QSet<QString> reported;
    int position = 0;
    for (const QStringList &section : questions) {
        for (const QString &questionLine : section) {
            const int here = position++;
            const QuestionLine line = SplitQuestionLine(questionLine);
            const AnswerRule rule = AnswerRuleFor(line, locale);
            // A rule without an expression refuses only a blank answer, which is an unanswered
            // question rather than a wrong one.
            if (rule.RegExp.isEmpty())
                continue;
            const int index = answers.indexOfName(line.VariableName);
            if (index < 0)
                continue;
            const QString answer = TrimControl(UnescapeAnswer(NameValueList::valueOf(answers.line(index))));
            if (answer.isEmpty() || IsAcceptableAnswer(answer, rule))
                continue;
            const QString key = line.VariableName.toLower();
            if (reported.contains(key))
                continue;
            reported.insert(key);
            invalid.append({here, line.VariableName, answer, rule.ErrorMessage});
        }
    }
    return invalid;
}

QList<InvalidAnswer> InvalidAnswers(const QuestionModel &model, const NameValueList &answers,
                                    const EditionLocale &locale)
{
    if (!model.Logic)
        return InvalidAnswers(model.Questions, answers, locale);
    const QuestionLogic &logic = *model.Logic;
    const AnswerIndex indexed(answers);
    QList<InvalidAnswer> invalid;
    QSet<QString> reported;
    // One answer under its name: refused by the question's rule or, for a choice, its options.
    // The rule of each question line, its expression compiled once for all the rows of a group.
    QHash<QString, std::pair<AnswerRule, QRegularExpression>> rules;
    auto check = [&](int position, const QString &name, const QString &questionLine,
                     const QuestionDirectives &directives) {
        const int index = indexed.indexOf(name);
        if (index < 0 || reported.contains(name.toLower()))
            return;
        const QString answer = TrimControl(UnescapeAnswer(NameValueList::valueOf(indexed.lines().at(index))));
        if (answer.isEmpty())
            return;
        auto rule = rules.find(questionLine);
        if (rule == rules.end()) {
            AnswerRule made = AnswerRuleFor(SplitQuestionLine(questionLine), locale);
            QRegularExpression expression(made.RegExp);
            rule = rules.insert(questionLine, {std::move(made), std::move(expression)});
        }
        if (IsAcceptableAnswer(answer, rule->first, rule->second) && ChoiceAnswerOf(directives, answer))
            return;
        reported.insert(name.toLower());
        invalid.append({position, name, answer, rule->first.ErrorMessage});
    };
    int position = 0;
    for (qsizetype s = 0; s < model.Questions.size(); ++s) {
        const QStringList &section = model.Questions.at(s);
        const int group = logic.sections.value(s).group;
        if (group < 0) {
            for (qsizetype q = 0; q < section.size(); ++q)
                check(position++, QuestionVariableName(section.at(q)), section.at(q),
                      logic.questions.at(s).at(q));
            continue;
        }
        bool counted = false;
        const qint64 rows = std::min<qint64>(
            TrimControl(UnescapeAnswer(indexed.value(logic.groups.at(group).name))).toLongLong(&counted),
            logic.groups.at(group).maximum);
        for (qint64 row = 1; counted && row <= rows; ++row) {
            for (qsizetype q = 0; q < section.size(); ++q)
                check(position, QuestionVariableName(section.at(q)) + u'.' + QString::number(row),
                      section.at(q), logic.questions.at(s).at(q));
        }
        position += int(section.size());
    }
    return invalid;
}
