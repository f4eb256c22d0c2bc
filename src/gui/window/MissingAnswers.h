#pragma once

#include <QCoreApplication>
#include <QList>
#include <QString>

class ProjectSession;

// The questions the answers leave without an answer, as the window names them to the user: by
// number and question text, in question order.
class MissingAnswers
{
    Q_DECLARE_TR_FUNCTIONS(MissingAnswers)

public:
    explicit MissingAnswers(const ProjectSession &session);

    bool isEmpty() const { return m_positions.isEmpty(); }
    // The place of the first question without an answer (ProjectSession::setQueuePosition).
    int firstPosition() const { return m_positions.value(0, -1); }
    // The first few questions, one a line ("4. What is your name?"), then "and N more".
    QString described() const;

private:
    QList<int> m_positions;
    QStringList m_lines;
};
