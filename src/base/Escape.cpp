/*
 * Builds the escaped text byte by byte; doubling the backslash keeps a literal one distinct from
 * an escape.
 */
#include "base/Escape.h"

std::string escapeBytes(const std::string& bytes) {
    static const char* const HEX = "0123456789ABCDEF";
    std::string shown;
    shown.reserve(bytes.size());
    for (const char ch : bytes) {
        // Where char is signed, byte 0xFF would be -1 and index HEX out of range without this
        // cast.
        const unsigned char byte = static_cast<unsigned char>(ch);
        if (byte == '\\') {
            shown += "\\\\";
        } else if (byte == 0) {
            shown += "\\0";
        } else if (byte >= ' ' && byte <= '~') {
            shown += ch;
        } else {
            shown += "\\x";
            shown += HEX[byte >> 4];
            shown += HEX[byte & 0xF];
        }
    }
    return shown;
}
