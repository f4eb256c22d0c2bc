#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// A table read from CSV (RFC 4180: fields in double quotes may hold commas, quotes written twice
// and line breaks): its header row and its data rows, fields as written. Blank lines hold no row.
struct CsvTable {
    QStringList header;
    QList<QStringList> rows; // row n of the data is rows[n - 1]
};

// Parses CSV text. The bytes are decoded as every text file is (a byte-order mark decides, UTF-8
// otherwise, Windows-1252 when they are not valid UTF-8). Throws PelkoError when the text is not
// valid CSV (a stray quote, a quoted field that never ends) or has no header row.
CsvTable parseCsv(const QByteArray &bytes);

// Reads and parses a CSV file. Throws PelkoError.
CsvTable readCsvFile(const QString &path);
