#pragma once

#include <QList>
#include <QString>

// Something in a template's blocks that a build cannot resolve, where it stands.
struct LogicProblem {
    enum class Kind {
        Tag,        // a tag that cannot be read, or that stands where its kind may not
        Unbalanced, // a block never closed, an [#end] that closes none or the wrong kind
        Placement,  // blocks whose tags stand where no branch can be cut out of the document
        Unreadable, // a part whose XML cannot be read
    };
    Kind kind = Kind::Tag;
    int place = 0;       // the line or paragraph, counted from 1; 0 where there is none
    QString placeText;   // that line's or paragraph's text, as the author sees it
    qsizetype start = 0; // the tag in placeText
    qsizetype stop = 0;
    QString tag; // as written
    QString message;
};

// "line 3: ..." or "paragraph 3: ...", for the error that stops a build.
QString describeLogicProblem(const LogicProblem &problem, bool paragraphs);

// Throws PelkoError describing the first problem, when there is one.
void throwFirstLogicProblem(const QList<LogicProblem> &problems, bool paragraphs);
