// Writes freeglut's bitmap fonts as C++ source for the program (src/render/BitmapFontData.cpp):
// reads the glyph tables that the installed freeglut library exports and writes each font's
// name, height, origin and glyphs, byte for byte, as the BitmapFont constants of
// render/BitmapFont.h. The program then draws freeglut's text with no freeglut at all. The glyph
// tables are freeglut's, under its licence, whose notice heads the written file.
//
//   glut_font_tables OUTPUT.cpp

#include "GlutFontTables.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace {

/// The notice of freeglut's font file, which the glyph tables keep.
constexpr const char* NOTICE =
    R"(// freeglut's bitmap fonts, written by tools/glut_font_tables from the installed freeglut 3.4's
// own tables. Do not edit: run the tool again (the test render.font_data_file_is_generated checks it).
//
// The notice of freeglut's font data (fg_font_data.c), which these tables are:
//
// The font glyphs themselves come from XFree86 v4.3.0, and as part of the X server may be subject
// to the XFree86 copyrights. The font data is licensed under the XFree86 license (which is
// variously termed "XFree" and "MIT" by the freeglut project).
//
// Portions copyright (c) 2004, the OpenGLUT project contributors.
// OpenGLUT branched from freeglut in February, 2004.
//
// Copyright (c) 1999-2000 by Pawel W. Olszta
// Written by Pawel W. Olszta, <olszta@sourceforge.net>
//
// Permission is hereby granted, free of charge, to any person obtaining a copy of this software and
// associated documentation files (the "Software"), to deal in the Software without restriction,
// including without limitation the rights to use, copy, modify, merge, publish, distribute,
// sublicense, and/or sell copies of the Software, and to permit persons to whom the Software is
// furnished to do so, subject to the following conditions:
//
// The above copyright notice and this permission notice shall be included in all copies or
// substantial portions of the Sotware.
//
// THE SOFTWARE IS PROVIDED "AS IS", WITHOUT WARRANTY OF ANY KIND, EXPRESS OR IMPLIED, INCLUDING BUT
// NOT LIMITED TO THE WARRANTIES OF MERCHANTABILITY, FITNESS FOR A PARTICULAR PURPOSE AND
// NONINFRINGEMENT. IN NO EVENT SHALL PAWEL W. OLSZTA BE LIABLE FOR ANY CLAIM, DAMAGES OR OTHER
// LIABILITY, WHETHER IN AN ACTION OF CONTRACT, TORT OR OTHERWISE, ARISING FROM, OUT OF OR IN
// CONNECTION WITH THE SOFTWARE OR THE USE OR OTHER DEALINGS IN THE SOFTWARE.

// clang-format off
#include "render/BitmapFont.h"

namespace {
)";

/// Columns of the written lines at most.
constexpr size_t LINE_LIMIT = 110;

/// A float as a C++ literal that reads back as the same float.
std::string floatLiteral(float value) {
    char text[48];
    if (value == std::floor(value) && std::fabs(value) < 1e6f) {
        std::snprintf(text, sizeof text, "%.1ff", static_cast<double>(value));
    } else {
        std::snprintf(text, sizeof text, "%.9ef", static_cast<double>(value));
    }
    return text;
}

/// A C++ string literal of text, escaping what a literal cannot hold as it is.
std::string stringLiteral(const char* text) {
    std::string out = "\"";
    for (const char* p = text; *p != '\0'; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 32 || c > 126) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\%03o", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

/// One glyph's array: its width byte and rows, wrapped within the line limit.
void writeGlyph(std::ostream& out, const GlutBitmapFontTable& font, const char* prefix, int c) {
    char name[64];
    std::snprintf(name, sizeof name, "%s_%03d", prefix, c);
    std::string line = std::string("const std::uint8_t ") + name + "[] = {";
    const unsigned char* glyph = font.Characters[c];
    const int bytes = glutGlyphBytes(font, c);
    for (int i = 0; i < bytes; ++i) {
        const std::string item = std::to_string(glyph[i]) + (i + 1 < bytes ? "," : "};");
        if (line.size() + 1 + item.size() > LINE_LIMIT) {
            out << line << '\n';
            line = "   ";
        }
        line += ' ' + item;
    }
    out << line << '\n';
}

/// One font: its glyphs, its table of them by character, and its BitmapFont.
void writeFont(std::ostream& out, const GlutFontEntry& entry) {
    const GlutBitmapFontTable& font = *entry.table;
    out << "\n// " << font.Name << "\n";
    for (int c = 0; c < font.Quantity; ++c) {
        writeGlyph(out, font, entry.prefix, c);
    }
    out << "const std::uint8_t* const " << entry.prefix << "_CHARACTERS[" << font.Quantity << "] = {\n";
    std::string line = "   ";
    for (int c = 0; c < font.Quantity; ++c) {
        char item[64];
        std::snprintf(item, sizeof item, " %s_%03d,", entry.prefix, c);
        if (line.size() + std::string(item).size() > LINE_LIMIT) {
            out << line << '\n';
            line = "   ";
        }
        line += item;
    }
    out << line << "\n};\n";
}

/// The written source, whole.
std::string source() {
    std::ostringstream out;
    out << NOTICE;
    for (const GlutFontEntry& entry : GLUT_FONTS) {
        writeFont(out, entry);
    }
    out << "\n} // namespace\n\n";
    for (const GlutFontEntry& entry : GLUT_FONTS) {
        const GlutBitmapFontTable& font = *entry.table;
        out << "const BitmapFont " << entry.constant << " = {\n    " << stringLiteral(font.Name) << ",\n    "
            << font.Height << ", " << floatLiteral(font.xorig) << ", " << floatLiteral(font.yorig) << ", "
            << entry.prefix << "_CHARACTERS};\n";
    }
    out << "// clang-format on\n";
    return out.str();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "Usage: glut_font_tables OUTPUT.cpp" << std::endl;
        return 2;
    }
    for (const GlutFontEntry& entry : GLUT_FONTS) {
        if (entry.table->Quantity != 256) {
            std::cerr << "Cannot write " << entry.table->Name << ": it has " << entry.table->Quantity
                      << " characters, the program's fonts 256" << std::endl;
            return 1;
        }
    }
    std::ofstream file(argv[1], std::ios::binary);
    file << source();
    file.close();
    if (!file) {
        std::cerr << "Cannot write " << argv[1] << std::endl;
        return 1;
    }
    return 0;
}
