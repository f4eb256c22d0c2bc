#pragma once

// How the fuzz targets read their input: the first byte chooses among the target's variants,
// the rest is text split into fields at the byte 0x01 (the seed maker writes the same form).

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstddef>
#include <cstdint>

struct FuzzInput {
    std::uint8_t choice = 0;
    QList<QByteArray> fields;

    FuzzInput(const std::uint8_t *data, std::size_t size)
    {
        if (size == 0)
            return;
        choice = data[0];
        fields = QByteArray(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1)).split('\x01');
    }

    QByteArray field(qsizetype index) const
    {
        return index < fields.size() ? fields.at(index) : QByteArray();
    }
    QString text(qsizetype index) const { return QString::fromUtf8(field(index)); }
};

// Writes the form FuzzInput reads.
inline QByteArray MakeFuzzInput(std::uint8_t choice, const QList<QByteArray> &fields)
{
    return QByteArray(1, char(choice)) + fields.join('\x01');
}

// Ends the run so that libFuzzer keeps the input: a broken promise of the code under test.
[[noreturn]] inline void FuzzFailure(const char *what, const QString &detail = {})
{
    fprintf(stderr, "fuzz target finding: %s %s\n", what, qPrintable(detail.left(2000)));
    abort();
}
