/*
 * Scans the text once, character by character, collecting finished tokens, then copies them into a
 * null-terminated argument vector behind the program path.
 */
#include "SplitCommandLine.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

char* copyOf(const std::string& s)
{
    char* p = new char[s.size() + 1];
    std::memcpy(p, s.c_str(), s.size() + 1);
    return p;
}

} // namespace

void SplitCommandLine(const char* text, const char* firstArg, int& argc, char**& argv)
{
    std::vector<std::string> tokens;
    std::string token;
    bool inQuotes = false;
    bool escapePending = false;
    const char* p = text ? text : "";
    for (;; ++p) {
        const char c = *p;
        // Read before escapePending is renewed, so a backslash covers just one character; of two
        // in a row, the second is kept.
        const bool escaped = escapePending;
        const bool quote = c == '"' && !escaped;
        if (quote)
            inQuotes = !inQuotes;
        const bool openingQuote = quote && inQuotes;
        const bool closingQuote = quote && !inQuotes;
        const bool separator = c == ' ' && !escaped;
        escapePending = c == '\\' && !escaped;

        if ((separator && !inQuotes && !token.empty()) || closingQuote || c == '\0') {
            tokens.push_back(token);
            token.clear();
            if (c == '\0')
                break;
            continue;
        }
        const bool dropSeparator = separator && !inQuotes && token.empty();
        const bool escapeStart = c == '\\' && escapePending;
        if (openingQuote || dropSeparator || escapeStart)
            continue;
        token.push_back(c);
    }

    argc = static_cast<int>(tokens.size()) + 1;
    // Two extra slots: firstArg and the closing null, which argc leaves out.
    argv = new char*[tokens.size() + 2];
    argv[0] = copyOf(firstArg ? firstArg : "");
    for (size_t i = 0; i < tokens.size(); ++i)
        argv[i + 1] = copyOf(tokens[i]);
    argv[tokens.size() + 1] = nullptr;
}
