#pragma once
// Text files in UTF-16 (as Windows' Notepad and PowerShell 5 write them) read as UTF-8.

#include <istream>
#include <streambuf>
#include <string>

/// Which UTF-16 a text starts with, by its byte-order mark: little endian (FF FE) has the low byte
/// of each unit first, big endian (FE FF) the high byte.
enum class Utf16Order { NONE, LOW_BYTE_FIRST, HIGH_BYTE_FIRST };

/// Takes a UTF-16 byte-order mark (FF FE or FE FF) off the start of source and says which it
/// was; without one, nothing is taken and the answer is NONE (source must be able to step back
/// over one byte read, as a file's buffer can).
Utf16Order takeUtf16Mark(std::streambuf& source);

/// Reads the UTF-16 of source (its mark already taken) as UTF-8, one unit at a time, so that a
/// file of any length costs a few bytes. A surrogate without its other half, and a last odd byte,
/// come out as U+FFFD, the replacement character, which no token of a text file accepts.
class Utf16Reader : public std::streambuf {
public:
    Utf16Reader(std::streambuf& source, Utf16Order order);

protected:
    int_type underflow() override;

private:
    /// The next code unit into unit; false at the end, or at a last odd byte (oddByte then set).
    bool nextUnit(unsigned& unit);
    void putUtf8(unsigned codePoint);

    std::streambuf& from;
    bool bigEndian;
    bool oddByte = false;
    bool held = false; // a unit read ahead that starts the next character
    unsigned heldUnit = 0;
    char bytes[4] = {};
};
