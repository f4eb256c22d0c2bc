/*
 * Finds where a Deflate stream ends by walking its blocks, turns a finished stream into one that
 * another can follow, and combines the CRCs of the joined pieces. A bit reader feeds canonical
 * Huffman tables, either the fixed pair or a pair read from the block itself, and their codes are
 * stepped over without output being produced. The rewriting relies on the two bit positions that
 * this walk returns, so it changes nothing until the whole stream has been checked. The CRC
 * arithmetic stands apart and needs only the checksums and the second length.
 */
#include "core/builders/DeflateJoin.h"

#include <QtEndian>

#include <array>
#include <cstring>
#include <vector>

namespace {

constexpr int LongestCode = 15;
constexpr int EndOfBlock = 256;

// Bits of the stream from its first byte's lowest bit on, as Deflate packs them.
class BitReader
{
public:
    explicit BitReader(QByteArrayView bytes)
        : m_data(reinterpret_cast<const uchar *>(bytes.data()))
        , m_size(bytes.size())
    {
    }

    qint64 position() const { return m_bit; }
    // The reading methods do not check the end themselves, so callers ask here first. The
    // fixed-size header fields are checked as a group.
    bool has(qint64 bits) const { return m_bit + bits <= 8 * m_size; }

    // The next `count` bits (at most 25) without taking them; bits past the end read as 0.
    quint32 peek(int count) const
    {
        // The word starts at the byte holding the current bit, so up to 7 of its 32 bits are
        // already used. That leaves the 25 that a caller may ask for.
        const qint64 byte = m_bit >> 3;
        quint32 word = 0;
        if (byte + 4 <= m_size) {
            std::memcpy(&word, m_data + byte, 4);
            word = qFromLittleEndian(word);
        } else {
            // Fewer than four bytes are left, so they are gathered one by one to keep the read
            // inside the data.
            for (qint64 at = byte; at < m_size; ++at)
                word |= quint32(m_data[at]) << (8 * (at - byte));
        }
        return (word >> (m_bit & 7)) & ((quint32(1) << count) - 1);
    }
    void skip(int count) { m_bit += count; }
    quint32 take(int count)
    {
        const quint32 value = peek(count);
        m_bit += count;
        return value;
    }
    // Rounds up to a multiple of 8: bit 11 becomes 16, while bit 16 stays where it is.
    void alignToByte() { m_bit = (m_bit + 7) & ~qint64(7); }
    qint64 bytePosition() const { return m_bit >> 3; }
    uchar byteAt(qint64 index) const { return m_data[index]; }
    void skipBytes(qint64 count) { m_bit += 8 * count; }

private:
    const uchar *m_data;
    qint64 m_size;
    qint64 m_bit = 0;
};

// A canonical Huffman code as a table indexed by the next bits of the stream: each entry holds
// the symbol and its code's length (0 where no code begins so).
class HuffmanTable
{
public:
    // Gives codes out by length and then by symbol. The lengths 2, 1, 3, 3 give symbol 1 the code
    // 0, symbol 0 the code 10, and symbols 2 and 3 the codes 110 and 111. No length may exceed
    // LongestCode, since lengths index the count array. The object can be built again for a later
    // block.
    bool build(const uchar *lengths, int symbols)
    {
        std::array<int, LongestCode + 1> count{};
        m_longest = 0;
        for (int symbol = 0; symbol < symbols; ++symbol) {
            ++count[lengths[symbol]];
            m_longest = std::max(m_longest, int(lengths[symbol]));
        }
        if (m_longest == 0)
            return true; // no code at all: a block that uses none (distances) is valid
        // Over-subscribed codes cannot be decoded; incomplete ones are allowed (a single distance).
        int left = 1;
        // `left` is the number of codes still free at this length. Two codes of length 1 bring it
        // to 0, a full set; a third would make it -1.
        for (int length = 1; length <= LongestCode; ++length) {
            left = 2 * left - count[length];
            if (left < 0)
                return false;
        }
        std::array<int, LongestCode + 2> next{};
        // Symbols of length 0 have no code, so they must not shift the first code of length 1.
        count[0] = 0;
        // The first code of a length follows the last one of the length before, with a zero bit
        // added. In the example above, next[2] is (0 + 1) << 1 = 2 and next[3] is (2 + 1) << 1 =
        // 6. The last round writes next[16], hence the array's extra place.
        for (int length = 1; length <= LongestCode; ++length)
            next[length + 1] = (next[length] + count[length]) << 1;
        m_entries.assign(size_t(1) << m_longest, 0);
        for (int symbol = 0; symbol < symbols; ++symbol) {
            const int length = lengths[symbol];
            if (length == 0)
                continue;
            const int code = next[length]++;
            // Codes are packed from their highest bit on: the table is indexed reversed.
            int reversed = 0;
            for (int bit = 0; bit < length; ++bit)
                reversed |= ((code >> bit) & 1) << (length - 1 - bit);
            // A code shorter than the longest fills every entry whose low bits match it, whatever
            // bits follow. With a longest code of 3, the code 10 reverses to 1 and fills entries 1
            // and 5.
            for (size_t at = size_t(reversed); at < m_entries.size(); at += size_t(1) << length)
                m_entries[at] = quint16(symbol << 4 | length);
        }
        return true;
    }

    // The next symbol, or -1 where no code begins with the next bits.
    int decode(BitReader &bits) const
    {
        // An empty code leaves m_entries as it was, perhaps from an earlier block, so it must not
        // be looked up.
        if (m_longest == 0)
            return -1;
        const quint16 entry = m_entries[bits.peek(m_longest)];
        const int length = entry & 0xF;
        // Bits past the end are peeked as 0 and could complete a code by chance, so the code's own
        // length is checked against what is left.
        if (length == 0 || !bits.has(length))
            return -1;
        bits.skip(length);
        return entry >> 4;
    }

private:
    std::vector<quint16> m_entries;
    int m_longest = 0;
};

int lengthExtraBits(int symbol)
{
    // Symbols come in groups of four with the same number of extra bits: 265 to 268 have 1 and 281
    // to 284 have 5. Symbol 285 falls outside that pattern and has none.
    if (symbol < 265 || symbol == 285)
        return 0;
    return (symbol - 261) / 4;
}

int distanceExtraBits(int symbol)
{
    // Here the groups are pairs: symbols 4 and 5 have 1 extra bit, 28 and 29 have 13.
    return symbol < 4 ? 0 : symbol / 2 - 1;
}

// The codes of one Huffman block up to its end code.
bool skipCodes(BitReader &bits, const HuffmanTable &literals, const HuffmanTable &distances)
{
    for (;;) {
        const int symbol = literals.decode(bits);
        // The fixed table also holds codes for 286 and 287, which stand for no length.
        if (symbol < 0 || symbol > 285)
            return false;
        if (symbol == EndOfBlock)
            return true;
        if (symbol < EndOfBlock)
            continue;
        const int lengthExtra = lengthExtraBits(symbol);
        if (!bits.has(lengthExtra))
            return false;
        bits.skip(lengthExtra);
        // A length is followed by its distance, so both must be stepped over before the next
        // literal or length code. Only the number of extra bits matters here, not their value.
        const int distance = distances.decode(bits);
        if (distance < 0 || distance > 29)
            return false;
        const int distanceExtra = distanceExtraBits(distance);
        if (!bits.has(distanceExtra))
            return false;
        bits.skip(distanceExtra);
    }
}

bool readDynamicTables(BitReader &bits, HuffmanTable &literals, HuffmanTable &distances)
{
    // The three counts take 5 + 5 + 4 bits.
    if (!bits.has(14))
        return false;
    const int literalCount = int(bits.take(5)) + 257;
    const int distanceCount = int(bits.take(5)) + 1;
    const int lengthCodeCount = int(bits.take(4)) + 4;
    if (literalCount > 286 || distanceCount > 30 || !bits.has(3 * lengthCodeCount))
        return false;
    static constexpr std::array<int, 19> order{16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                               11, 4,  12, 3, 13, 2, 14, 1, 15};
    std::array<uchar, 19> lengthCodeLengths{};
    // Lengths are sent in the sequence of `order`, not by symbol. Those beyond lengthCodeCount are
    // not sent and stay 0, meaning no code.
    for (int index = 0; index < lengthCodeCount; ++index)
        lengthCodeLengths[size_t(order[size_t(index)])] = uchar(bits.take(3));
    HuffmanTable lengthCodes;
    if (!lengthCodes.build(lengthCodeLengths.data(), 19))
        return false;
    // Both sets of lengths are read as one run, because a repeat may begin among the literals and
    // end among the distances. The limits checked above keep the total within the array.
    std::array<uchar, 286 + 30> lengths{};
    const int total = literalCount + distanceCount;
    for (int index = 0; index < total;) {
        const int symbol = lengthCodes.decode(bits);
        if (symbol < 0)
            return false;
        if (symbol < 16) {
            lengths[size_t(index++)] = uchar(symbol);
            continue;
        }
        int repeat = 0;
        uchar value = 0;
        if (symbol == 16) {
            // Symbol 16 repeats the length before it, so it cannot come first.
            if (index == 0 || !bits.has(2))
                return false;
            value = lengths[size_t(index - 1)];
            repeat = 3 + int(bits.take(2));
        } else if (symbol == 17) {
            if (!bits.has(3))
                return false;
            repeat = 3 + int(bits.take(3));
        } else {
            if (!bits.has(7))
                return false;
            repeat = 11 + int(bits.take(7));
        }
        // A repeat can reach 11 + 127 = 138 entries, so it is checked before anything is written.
        if (index + repeat > total)
            return false;
        while (repeat-- > 0)
            lengths[size_t(index++)] = value;
    }
    // Without a code for the end of the block, skipCodes could not finish it properly.
    if (lengths[EndOfBlock] == 0)
        return false;
    return literals.build(lengths.data(), literalCount) &&
           distances.build(lengths.data() + literalCount, distanceCount);
}

const HuffmanTable &fixedLiterals()
{
    static const HuffmanTable table = [] {
        // All 288 symbols are needed although two are refused later: they take part in numbering
        // the codes. The 9-bit codes start at (48 + 152) << 1 = 400; without 286 and 287 they
        // would start at 396.
        std::array<uchar, 288> lengths{};
        for (int symbol = 0; symbol < 288; ++symbol)
            lengths[size_t(symbol)] = symbol < 144 ? 8 : symbol < 256 ? 9 : symbol < 280 ? 7 : 8;
        HuffmanTable made;
        made.build(lengths.data(), 288);
        return made;
    }();
    return table;
}

const HuffmanTable &fixedDistances()
{
    static const HuffmanTable table = [] {
        std::array<uchar, 30> lengths{};
        lengths.fill(5);
        HuffmanTable made;
        made.build(lengths.data(), 30);
        return made;
    }();
    return table;
}

// a times b modulo the CRC-32 polynomial, both reflected as the checksum computes them.
quint32 multiplyModulo(quint32 a, quint32 b)
{
    quint32 product = 0;
    // The highest bit stands for x^0, so going down through the bits of a goes up through the
    // powers. Each round multiplies b by x with a right shift, and a bit that falls out at the
    // bottom is reduced by the polynomial.
    for (quint32 bit = quint32(1) << 31; bit != 0; bit >>= 1) {
        if (a & bit)
            product ^= b;
        b = (b & 1) ? (b >> 1) ^ 0xEDB88320u : b >> 1;
    }
    return product;
}

} // namespace

// Each round handles one block, from its 3-bit header to its end. The reserved type 3 matches no
// branch, so `complete` stays false and the stream is refused.
std::optional<DeflateStreamEnd> findDeflateStreamEnd(QByteArrayView stream)
{
    BitReader bits(stream);
    HuffmanTable literals;
    HuffmanTable distances;
    for (;;) {
        if (!bits.has(3))
            return std::nullopt;
        const qint64 markBit = bits.position();
        const bool final = bits.take(1) != 0;
        const quint32 type = bits.take(2);
        bool complete = false;
        if (type == 0) {
            bits.alignToByte();
            if (!bits.has(32))
                return std::nullopt;
            const qint64 at = bits.bytePosition();
            const int length = bits.byteAt(at) | bits.byteAt(at + 1) << 8;
            const int inverse = bits.byteAt(at + 2) | bits.byteAt(at + 3) << 8;
            // The length is sent twice, the second time inverted: the bytes 05 00 FA FF give 5 and
            // 0xFFFA, which agree.
            if ((length ^ 0xFFFF) != inverse)
                return std::nullopt;
            bits.skipBytes(4);
            complete = bits.has(8 * qint64(length));
            bits.skipBytes(length);
        } else if (type == 1) {
            complete = skipCodes(bits, fixedLiterals(), fixedDistances());
        } else if (type == 2) {
            complete = readDynamicTables(bits, literals, distances) && skipCodes(bits, literals, distances);
        }
        if (!complete)
            return std::nullopt;
        if (final) {
            // Exactly one stream: nothing but the last byte's padding after it.
            if ((bits.position() + 7) / 8 != stream.size())
                return std::nullopt;
            return DeflateStreamEnd{markBit, bits.position()};
        }
    }
}

bool continueDeflateStream(QByteArray &stream)
{
    const std::optional<DeflateStreamEnd> end = findDeflateStreamEnd(stream);
    if (!end)
        return false;
    // data() detaches the array, so copies that share its bytes keep the old stream.
    char *data = stream.data();
    data[end->finalMarkBit >> 3] =
        char(uchar(data[end->finalMarkBit >> 3]) & ~(1u << (end->finalMarkBit & 7)));
    // An empty stored block, not final: three zero bits, the rest of the byte, then the length 0
    // and its complement.
    const qint64 lastByte = end->endBit >> 3;
    const int kept = int(end->endBit & 7);
    // The size grows by one byte only when the three header bits do not fit in the last one. An
    // end at bit 13 keeps 2 bytes, an end at bit 14 needs 3.
    stream.resize(qsizetype((end->endBit + 3 + 7) / 8), '\0');
    // Resizing may have moved the bytes.
    data = stream.data();
    // Clears the padding, which need not have been zero and now holds the new block's header. An
    // end at bit 13 keeps the low 5 bits of byte 1.
    data[lastByte] = char(uchar(data[lastByte]) & ((1u << kept) - 1));
    // The size is given because the text starts with zero bytes, where a plain C string would end.
    stream.append(QByteArrayView("\x00\x00\xFF\xFF", 4));
    return true;
}

quint32 combineCrc32(quint32 first, quint32 second, quint64 secondLength)
{
    // first * x^(8 * secondLength), by squaring: power[n] is x^(2^n).
    static const std::array<quint32, 32> power = [] {
        std::array<quint32, 32> made{};
        quint32 p = quint32(1) << 30; // x^1
        for (quint32 &entry : made) {
            entry = p;
            p = multiplyModulo(p, p);
        }
        return made;
    }();
    quint32 shift = quint32(1) << 31; // x^0
    quint64 bits = secondLength;
    // Starting at 3 multiplies the length by 8. A second length of 5 uses power[3] and power[5],
    // that is x^8 times x^32, or x^40. Length 0 leaves the factor at x^0.
    for (int n = 3; bits != 0; bits >>= 1, ++n) {
        // The powers repeat after 32 squarings, so the index wraps round for very long lengths.
        if (bits & 1)
            shift = multiplyModulo(power[size_t(n) % 32], shift);
    }
    return multiplyModulo(shift, first) ^ second;
}
