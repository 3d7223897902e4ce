#include "app/window/win32/ConsoleText.h"

#include "app/window/win32/WideText.h"
#include "base/Utilities.h"

#include <algorithm>
#include <streambuf>

namespace {
// WriteConsoleW takes at most this many characters at once on older systems.
constexpr DWORD CONSOLE_CHUNK = 8192;
// How much of standard error the message box keeps: the end, where the fatal line stands.
constexpr std::size_t KEPT_ERROR_BYTES = 8192;

// The length of the UTF-8 sequence that lead starts, or 0 for a byte that starts none.
std::size_t sequenceLength(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF) {
        return 2;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        return 4;
    }
    return 0;
}

// A stream buffer that hands whole characters to the console in wide characters.
class WideConsoleBuffer : public std::streambuf {
public:
    explicit WideConsoleBuffer(HANDLE handle) : console(handle) {}

protected:
    int overflow(int c) override {
        if (c == traits_type::eof()) {
            return traits_type::not_eof(c);
        }
        const char ch = traits_type::to_char_type(c);
        xsputn(&ch, 1);
        return c;
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        pending.append(s, static_cast<std::size_t>(n));
        writeWhole();
        return n;
    }

private:
    void writeWhole() {
        const std::size_t whole = wholeCharacters(pending);
        const std::wstring wide = wideText(pending.substr(0, whole));
        pending.erase(0, whole);
        const wchar_t* at = wide.data();
        std::size_t left = wide.size();
        while (left > 0) {
            DWORD written = 0;
            const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(left, CONSOLE_CHUNK));
            if (!WriteConsoleW(console, at, chunk, &written, nullptr) || written == 0) {
                return;
            }
            at += written;
            left -= written;
        }
    }

    HANDLE console;
    std::string pending;
};

// A standard error that leads nowhere, keeping the end of what is written to it.
class KeptErrors : public std::streambuf {
public:
    const std::string& text() const { return kept; }

protected:
    int overflow(int c) override {
        if (c != traits_type::eof()) {
            const char ch = traits_type::to_char_type(c);
            xsputn(&ch, 1);
        }
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        kept.append(s, static_cast<std::size_t>(n));
        if (kept.size() > 2 * KEPT_ERROR_BYTES) {
            // Cut where a character starts, not inside one.
            std::size_t cut = kept.size() - KEPT_ERROR_BYTES;
            while (cut < kept.size() && (static_cast<unsigned char>(kept[cut]) & 0xC0) == 0x80) {
                ++cut;
            }
            kept.erase(0, cut);
        }
        return n;
    }

private:
    std::string kept;
};

KeptErrors* keptErrors = nullptr;

void showKeptErrors() {
    std::string lines = keptErrors != nullptr ? keptErrors->text() : std::string();
    // The box shows the lines; a line end after the last would show as an empty line.
    while (!lines.empty() && (lines.back() == '\n' || lines.back() == '\r')) {
        lines.pop_back();
    }
    const std::wstring text = wideText(lines);
    MessageBoxW(nullptr, text.c_str(), FATAL_BOX_TITLE, MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}
} // namespace

std::size_t wholeCharacters(const std::string& text) {
    // Only the last three bytes can belong to a character that is not whole yet.
    const std::size_t size = text.size();
    for (std::size_t back = 1; back <= std::min<std::size_t>(3, size); ++back) {
        const unsigned char byte = static_cast<unsigned char>(text[size - back]);
        if ((byte & 0xC0) == 0x80) {
            continue; // a continuation byte: its lead stands further back
        }
        const std::size_t length = sequenceLength(byte);
        return length > back ? size - back : size;
    }
    return size;
}

void writeWideTo(std::ostream& stream, HANDLE console) {
    // Kept to the process's end: the streams are flushed and used until the very last moment.
    stream.rdbuf(new WideConsoleBuffer(console));
}

void showFatalErrorsInBox(std::ostream& stream) {
    keptErrors = new KeptErrors();
    stream.rdbuf(keptErrors);
    setFatalErrorHook(showKeptErrors);
}
