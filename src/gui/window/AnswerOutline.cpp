/*
 * Builds a snapshot of the session's answers by walking its sections in order and skipping those
 * not asked. A section tied to a group becomes a table of rows, and any other becomes a list of
 * its asked questions. Both kinds report gaps through one shared counter, which also keeps the
 * first gap's position. Values that belong to no group are added after the walk. The result holds
 * copies, so it has to be built again after an answer changes.
 */
#include "gui/window/AnswerOutline.h"

#include "core/base/TextUtil.h"
#include "core/session/ProjectSession.h"
#include "core/wizard/QuestionLine.h"
#include "core/wizard/QuestionLogic.h"
#include "gui/window/answer/ChoiceBox.h"
#include "gui/window/answer/GroupTable.h"

#include <QTextDocumentFragment>

QString plainQuestionText(const QString &html)
{
    // Line breaks from the markup end up as single spaces: "Name<br>of firm" gives "Name of firm".
    return QTextDocumentFragment::fromHtml(html).toPlainText().simplified();
}

AnswerOutline answerOutlineOf(const ProjectSession &session, AnswerTexts texts)
{
    AnswerOutline outline;
    if (!session.hasQuestionModel())
        return outline;
    const QuestionFlow &flow = session.flow();
    const QuestionLogic *logic = session.questionLogic();
    const QList<QStringList> &questions = session.questions();
    // Keeps the position from the first call only, so the order of the walk decides which gap
    // counts as first.
    const auto noteMissing = [&outline](int position) {
        ++outline.missingCount;
        if (outline.firstMissing < 0)
            outline.firstMissing = position;
    };
    for (int s = 0; s < questions.size(); ++s) {
        if (!session.isSectionAsked(s))
            continue;
        OutlineSection section;
        section.name = plainQuestionText(trimControl(session.sectionNames().at(s)));
        section.position = flow.stepOf({s, 0});
        // Without question logic the group is -1, and the section is treated as plain questions.
        const int group = logic ? logic->sections.value(s).group : -1;
        if (group >= 0) {
            section.isGroup = true;
            const GroupDefinition &definition = logic->groups.at(group);
            section.group.minimum = definition.minimum;
            QStringList computes;
            for (const ComputeDefinition &compute : logic->computes)
                if (compute.group == group)
                    computes.append(compute.name);
            // Each field's directives: a choice's cells show its options' labels.
            QList<QuestionDirectives> fieldDirectives;
            // A field that matches no question keeps its own name as heading and default
            // directives. Each field adds exactly one entry to both lists, so the row loop can
            // look up directives by field index.
            for (const QString &field : definition.fields) {
                QString heading = field;
                QuestionDirectives directives;
                for (int q = 0; q < questions.at(s).size(); ++q) {
                    const QString &line = questions.at(s).at(q);
                    if (questionVariableName(line).compare(field, Qt::CaseInsensitive) != 0)
                        continue;
                    heading = plainQuestionText(splitQuestionLine(line).questionText);
                    directives = session.questionDirectives(s, q);
                }
                section.group.columns.append(heading);
                fieldDirectives.append(directives);
            }
            for (const QString &name : computes)
                section.group.columns.append(GroupTable::computedHeading(name));
            section.group.computedColumns = int(computes.size());
            // Too few rows leave the group unanswered even when each cell is filled: with a
            // minimum of 2, one complete row is not enough. With a minimum of 0, no rows at all
            // count as answered.
            bool answered = session.groupRowCount(group) >= definition.minimum;
            for (int r = 0; r < session.groupRowCount(group); ++r) {
                QStringList row;
                for (int f = 0; f < definition.fields.size(); ++f) {
                    const QuestionDirectives &directives = fieldDirectives.at(f);
                    const QString value = session.groupCell(group, r, definition.fields.at(f));
                    // A cell that is not asked still adds an empty string, because skipping it
                    // would shift later values under the wrong headings.
                    row.append(!flow.isCellAsked(group, r, f) ? QString()
                               : value.isEmpty()
                                   ? value
                                   : ChoiceBox::shownAnswer(directives.choice, directives.options, value));
                    if (flow.isCellMissing(group, r, f))
                        answered = false;
                }
                for (const QString &name : computes)
                    row.append(session.computedCell(group, r, name));
                section.group.rows.append(row);
            }
            section.answered = answered;
            // A group counts as one gap however many cells are empty, so three empty cells raise
            // missingCount by 1.
            if (!answered)
                noteMissing(section.position);
        } else {
            section.answered = true;
            for (int q = 0; q < questions.at(s).size(); ++q) {
                if (!session.isAsked(s, q))
                    continue;
                const QuestionLine line = splitQuestionLine(questions.at(s).at(q));
                OutlineQuestion question;
                question.position = flow.stepOf({s, q});
                question.variable = line.variableName;
                question.text = plainQuestionText(line.questionText);
                // Only plain questions heed `texts`; a group's rows are filled either way.
                if (texts == AnswerTexts::Copied) {
                    const QuestionDirectives directives = session.questionDirectives(s, q);
                    question.answer = ChoiceBox::shownAnswer(directives.choice, directives.options,
                                                             session.answerText(line.variableName));
                }
                question.answered = !flow.isMissing(s, q);
                if (!question.answered) {
                    // Here each question counts by itself: two unanswered out of five raise
                    // missingCount by 2.
                    section.answered = false;
                    noteMissing(question.position);
                }
                section.questions.append(question);
            }
            // A section with no asked question is dropped, while a group without rows stays
            // listed.
            if (section.questions.isEmpty())
                continue;
        }
        outline.sections.append(section);
    }
    // Computes that belong to a group are already columns of its table.
    if (logic)
        for (const ComputeDefinition &compute : logic->computes)
            if (compute.group < 0)
                outline.computedValues.append(
                    {GroupTable::computedHeading(compute.name), session.computedValue(compute.name)});
    return outline;
}
