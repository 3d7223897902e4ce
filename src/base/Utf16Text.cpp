/*
 * Turns UTF-16 bytes into UTF-8 on demand. The mark is taken first, and the order it gives tells
 * the reader how to join each pair of bytes. Each refill then builds one code point from one or
 * two units and exposes its UTF-8 bytes as the get area, so the next refill comes once they are
 * consumed. A unit read while looking for a low surrogate is carried over to the next refill.
 */
#include "base/Utf16Text.h"

namespace {
constexpr unsigned REPLACEMENT = 0xFFFD;

bool isHighSurrogate(unsigned unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(unsigned unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }
} // namespace

Utf16Order takeUtf16Mark(std::streambuf& source) {
    const int first = source.sgetc();
    if (first != 0xFF && first != 0xFE) {
        return Utf16Order::NONE;
    }
    source.sbumpc();
    const int second = source.sgetc();
    if ((first == 0xFF && second == 0xFE) || (first == 0xFE && second == 0xFF)) {
        source.sbumpc();
        return first == 0xFF ? Utf16Order::LOW_BYTE_FIRST : Utf16Order::HIGH_BYTE_FIRST;
    }
    // The first byte was no mark after all, so it goes back and the caller reads the source from
    // its start.
    source.sungetc();
    return Utf16Order::NONE;
}

Utf16Reader::Utf16Reader(std::streambuf& source, Utf16Order order)
    : from(source), bigEndian(order == Utf16Order::HIGH_BYTE_FIRST) {}

bool Utf16Reader::nextUnit(unsigned& unit) {
    using Traits = std::streambuf::traits_type;
    const int first = from.sbumpc();
    if (first == Traits::eof()) {
        return false;
    }
    const int second = from.sbumpc();
    if (second == Traits::eof()) {
        oddByte = true;
        return false;
    }
    unit = bigEndian ? static_cast<unsigned>(first) << 8 | static_cast<unsigned>(second)
                     : static_cast<unsigned>(second) << 8 | static_cast<unsigned>(first);
    return true;
}

// Overwrites the whole get area, so it must run only when the previous bytes are used up. U+20AC,
// for example, takes the three-byte form E2 82 AC.
void Utf16Reader::putUtf8(unsigned codePoint) {
    int length = 0;
    if (codePoint < 0x80) {
        bytes[length++] = static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        bytes[length++] = static_cast<char>(0xC0 | codePoint >> 6);
        bytes[length++] = static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        bytes[length++] = static_cast<char>(0xE0 | codePoint >> 12);
        bytes[length++] = static_cast<char>(0x80 | (codePoint >> 6 & 0x3F));
        bytes[length++] = static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        bytes[length++] = static_cast<char>(0xF0 | codePoint >> 18);
        bytes[length++] = static_cast<char>(0x80 | (codePoint >> 12 & 0x3F));
        bytes[length++] = static_cast<char>(0x80 | (codePoint >> 6 & 0x3F));
        bytes[length++] = static_cast<char>(0x80 | (codePoint & 0x3F));
    }
    setg(bytes, bytes, bytes + length);
}

Utf16Reader::int_type Utf16Reader::underflow() {
    unsigned unit = 0;
    if (held) {
        held = false;
        unit = heldUnit;
    } else if (!nextUnit(unit)) {
        if (!oddByte) {
            return traits_type::eof();
        }
        oddByte = false; // the odd byte is shown once, then the text ends
        putUtf8(REPLACEMENT);
        return traits_type::to_int_type(*gptr());
    }
    unsigned codePoint = unit;
    if (isHighSurrogate(unit)) {
        unsigned low = 0;
        const bool more = nextUnit(low);
        if (more && isLowSurrogate(low)) {
            // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
            codePoint = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
        } else {
            // The unit after a lone high surrogate is a character of its own.
            held = more;
            // The next refill examines it afresh, so D800 D83D DE00 gives U+FFFD and then U+1F600.
            // At the end of the input held stays false and this value is not used.
            heldUnit = low;
            codePoint = REPLACEMENT;
        }
    } else if (isLowSurrogate(unit)) {
        codePoint = REPLACEMENT;
    }
    putUtf8(codePoint);
    return traits_type::to_int_type(*gptr());
}
