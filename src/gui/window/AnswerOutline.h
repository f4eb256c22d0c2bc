#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class ProjectSession;

// What the outline, the review and the window's note of missing answers show of the session: the
// sections asked and, in each, the questions asked with their answers, at their places among the
// questions asked (ProjectSession::setQueuePosition). A repeated section is one entry: its group's
// table, one row an item.
struct OutlineQuestion {
    int position = 0;
    QString variable;
    QString text;   // the question's words, without markup
    QString answer; // as recorded, unescaped (a choice's labels); empty unless copied
    bool answered = false;
};

struct OutlineGroup {
    QStringList columns;     // the fields' question words, then the computed columns' names
    QList<QStringList> rows; // a value a column; computed values as worked out
    int computedColumns = 0; // the last columns are computed
    int minimum = 0;
};

struct OutlineSection {
    QString name;     // without markup
    int position = 0; // of the section's first question asked
    bool isGroup = false;
    OutlineGroup group;
    QList<OutlineQuestion> questions; // none for a group
    bool answered = false;            // every question asked (a group's every cell) has an answer
};

// The computed values a section shows read-only beneath its questions.
struct OutlineValue {
    QString name;
    QString value;
};

struct AnswerOutline {
    QList<OutlineSection> sections;
    QList<OutlineValue> computedValues;
    // How many questions asked are without an answer, and where the first is (-1: none).
    int missingCount = 0;
    int firstMissing = -1;
};

// Whether the answers' texts are copied in (OutlineQuestion::answer): the review shows them, the
// outline and the note of missing answers need only whether each is given.
enum class AnswerTexts { Copied, Left };

AnswerOutline answerOutlineOf(const ProjectSession &session, AnswerTexts texts = AnswerTexts::Copied);

// Question words as a user reads them: markup and links gone, blanks folded.
QString plainQuestionText(const QString &html);
