#pragma once
// Command lines for Windows programs, written so that CommandLineToArgvW (and the C runtime,
// which splits by the same rules) gives back the very arguments they were made from.

#include <string>
#include <vector>

/// arg as it stands on a command line: unchanged when it holds no blank and no quote (and is not
/// empty), else in quotes, with the backslashes before a quote or the end doubled and each quote
/// of its own escaped.
inline std::wstring quotedArgument(const std::wstring& arg) {
    if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
        return arg;
    }
    std::wstring out = L"\"";
    for (std::size_t i = 0;; ++i) {
        std::size_t backslashes = 0;
        while (i < arg.size() && arg[i] == L'\\') {
            ++i;
            ++backslashes;
        }
        if (i == arg.size()) {
            out.append(backslashes * 2, L'\\');
            break;
        }
        if (arg[i] == L'"') {
            out.append(backslashes * 2 + 1, L'\\');
        } else {
            out.append(backslashes, L'\\');
        }
        out.push_back(arg[i]);
    }
    out.push_back(L'"');
    return out;
}

/// The command line for args: the first, the program's name, in quotes when it holds a blank
/// (there the rules take no backslash as an escape, and a name holds no quote), then the others
/// each quoted by quotedArgument, one blank between them.
inline std::wstring commandLineOf(const std::vector<std::wstring>& args) {
    std::wstring line;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i == 0) {
            const bool blank = args[0].empty() || args[0].find_first_of(L" \t") != std::wstring::npos;
            line = blank ? L"\"" + args[0] + L"\"" : args[0];
        } else {
            line += L" " + quotedArgument(args[i]);
        }
    }
    return line;
}
