// Text-file decoding: any bytes, with any encoding asked for, give a text, and that text survives
// being written and read back as every text file is written (UTF-8 after a mark, LF line ends).
//
// Input: choice (the encoding asked for, in the low two bits), then the file's bytes.

#include "FuzzInput.h"
#include "core/base/NameValueList.h"
#include "core/base/StringFns.h"

namespace {

// What writing keeps of a text: every NUL dropped, every line ended by one LF.
QString AsWritten(const QString &text)
{
    const QStringList lines = NameValueList::splitLines(QString(text).remove(QChar(u'\0')));
    return lines.isEmpty() ? QString() : lines.join(u'\n') + u'\n';
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const auto encoding = TextEncoding(data[0] & 3);
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    const QString text = decodeText(bytes, encoding);
    for (const TextEncoding written : {TextEncoding::Utf8, TextEncoding::Utf16LE, TextEncoding::Utf16BE}) {
        const QByteArray encoded = encodeText(text, written);
        const QString readBack = decodeText(encoded);
        if (readBack != AsWritten(text))
            FuzzFailure("a text did not survive writing and reading:", text);
    }
    return 0;
}
