#include "core/batch/CsvTable.h"

#include "core/base/PelkoError.h"
#include "core/base/StringFns.h"

#include <csv.h>

namespace {

struct Collected {
    // Starts with one empty row because OnField appends to last(), which needs a row to exist.
    QList<QStringList> rows{QStringList()};
};

void onField(void *field, size_t size, void *data)
{
    auto *collected = static_cast<Collected *>(data);
    collected->rows.last().append(QString::fromUtf8(static_cast<const char *>(field), qsizetype(size)));
}

void onRowEnd(int, void *data)
{
    auto &rows = static_cast<Collected *>(data)->rows;
    // Rows are as wide as the one before, as a rule: each gets its room at once.
    const qsizetype width = rows.last().size();
    rows.append(QStringList());
    rows.last().reserve(width);
}

// The bytes the parser reads: UTF-8 as they are, without a byte-order mark. Text in any other
// encoding (or with a mark) is decoded as every text file is and encoded again.
QByteArray utf8TextOf(const QByteArray &bytes)
{
    // (A UTF-16 mark is never valid UTF-8.)
    const QByteArrayView view(bytes);
    if (!view.startsWith("\xEF\xBB\xBF") && view.isValidUtf8())
        return bytes;
    return decodeText(bytes).toUtf8();
}

// Spaces around a field are part of it.
int noSpace(unsigned char)
{
    return 0;
}

// Frees the parser however parsing ends.
class Parser
{
public:
    Parser()
    {
        if (csv_init(&m_parser, CSV_STRICT | CSV_STRICT_FINI) != 0)
            throw PelkoError(QStringLiteral("Cannot start reading the table."));
        csv_set_space_func(&m_parser, noSpace);
    }
    ~Parser() { csv_free(&m_parser); }
    Parser(const Parser &) = delete;
    Parser &operator=(const Parser &) = delete;

    csv_parser *get() { return &m_parser; }

private:
    csv_parser m_parser{};
};

[[noreturn]] void throwParseError(csv_parser *parser)
{
    throw PelkoError(QStringLiteral("The table is not valid CSV: %1 (a field with a quote must be written "
                                    "in double quotes, with each quote in it doubled).")
                         .arg(QString::fromUtf8(csv_strerror(csv_error(parser)))));
}

} // namespace

CsvTable parseCsv(const QByteArray &bytes)
{
    const QByteArray text = utf8TextOf(bytes);
    Collected collected;
    Parser parser;
    if (csv_parse(parser.get(), text.constData(), size_t(text.size()), onField, onRowEnd, &collected) !=
        size_t(text.size()))
        throwParseError(parser.get());
    if (csv_fini(parser.get(), onField, onRowEnd, &collected) != 0)
        throwParseError(parser.get());
    collected.rows.removeLast(); // begun after the last row ended
    if (collected.rows.isEmpty())
        throw PelkoError(QStringLiteral("The table is empty: its first row must name the variables."));
    CsvTable table;
    table.header = collected.rows.takeFirst();
    table.rows = std::move(collected.rows);
    return table;
}

CsvTable readCsvFile(const QString &path)
{
    try {
        return parseCsv(readRegularFile(path));
    } catch (const PelkoError &error) {
        throw PelkoError(QStringLiteral("Cannot read the table \"%1\". %2").arg(path, error.message()));
    }
}
