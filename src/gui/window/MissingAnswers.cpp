#include "gui/window/MissingAnswers.h"

#include "core/session/ProjectSession.h"
#include "core/wizard/QuestionLine.h"

#include <QTextDocumentFragment>

namespace {

// More would make the tooltip and the box taller than they are useful.
constexpr int NamedQuestions = 3;

} // namespace

MissingAnswers::MissingAnswers(const ProjectSession &session)
{
    const QStringList missing = session.unansweredVariables();
    if (missing.isEmpty())
        return;
    QStringList named; // each variable once, at its first question
    int position = 0;
    for (const QStringList &section : session.questions()) {
        for (const QString &line : section) {
            const QuestionLine question = splitQuestionLine(line);
            if (missing.contains(question.variableName, Qt::CaseInsensitive) &&
                !named.contains(question.variableName, Qt::CaseInsensitive)) {
                named.append(question.variableName);
                m_positions.append(position);
                // Question texts may carry markup and links: the user is told their words.
                m_lines.append(tr("%1. %2")
                                   .arg(position + 1)
                                   .arg(QTextDocumentFragment::fromHtml(question.questionText)
                                            .toPlainText()
                                            .simplified()));
            }
            ++position;
        }
    }
}

QString MissingAnswers::described() const
{
    QString text = m_lines.mid(0, NamedQuestions).join(u'\n');
    if (m_lines.size() > NamedQuestions)
        text += u'\n' + tr("and %n more", nullptr, int(m_lines.size() - NamedQuestions));
    return text;
}
