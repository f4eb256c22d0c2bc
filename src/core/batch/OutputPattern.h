#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Names the document of each row of a batch: "{row}" stands for the row's number (1 for the first
// row after the header), "{name}" for the row's field in the column of that name (letter case
// ignored; "{row}" is always the number); everything else is taken as written, "/" separating folders. A
// field's characters that cannot stand in a file name (path separators, control characters and : * ? " < > |)
// become
// "_", as does a field made only of dots, so that a field never reaches another folder.
class OutputPattern
{
public:
    // Throws PelkoError for a "{" without "}" or a name that is no column.
    OutputPattern(const QString &pattern, const QStringList &columns);

    QString pathFor(int row, const QStringList &fields) const;

private:
    struct Piece {
        QString literal;
        int column = -1; // -1: the literal, -2: the row number
    };
    QList<Piece> m_pieces;
};

// The field as it can stand in a file name.
QString FileNameSafe(const QString &field);
