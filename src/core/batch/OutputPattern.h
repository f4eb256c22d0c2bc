#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Names the document of each row of a batch: "{row}" stands for the row's number (1 for the first
// row after the header), "{name}" for the row's field in the column of that name (letter case
// ignored; "{row}" is always the number); everything else is taken as written, "/" separating
// folders. A field's characters that cannot stand in a file name (path separators, control
// characters and : * ? " < > |) become "_", as do a field made only of dots and an empty field, so
// that a field never reaches another folder: an empty first field cannot make "{a}/{b}" start at
// the root.
//
// Every path stays inside the folder the pattern names before its first field ("out" for
// "out/{row}.txt", "/" for "/{a}.txt", the current folder for "{a}/x.txt"); a path that the
// pattern's own "..", however its fields fall, would take elsewhere is refused.
class OutputPattern
{
public:
    // Throws PelkoError for a "{" without "}" or a name that is no column.
    OutputPattern(const QString &pattern, const QStringList &columns);

    // Throws PelkoError when the row's path would leave the pattern's folder.
    QString pathFor(int row, const QStringList &fields) const;

    // The folder every path stays in, cleaned ("." for the current folder).
    const QString &folder() const { return m_folder; }

private:
    struct Piece {
        QString literal;
        int column = -1; // -1: the literal, -2: the row number
    };
    QList<Piece> m_pieces;
    QString m_folder;
};

// The field as it can stand in a file name; never empty.
QString fileNameSafe(const QString &field);
