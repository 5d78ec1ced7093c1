/*
 * Turns a command line into its arguments and back, with the backslash and quote rules of Windows
 * command lines. Split walks the text once, gathering one argument at a time, and blanks outside
 * quotes end it. Join passes each argument through Quote and puts single spaces between, so that
 * Split gives the same list back.
 */
#include "CFxArgumentLine.h"

namespace {

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

} // namespace

QStringList CFxArgumentLine::Split(const QString& text)
{
    QStringList result;
    QString current;
    bool inArgument = false;
    bool quoted = false;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\\')) {
            qsizetype slashes = 0;
            while (i < n && text.at(i) == QLatin1Char('\\')) {
                ++slashes;
                ++i;
            }
            inArgument = true;
            if (i < n && text.at(i) == QLatin1Char('"')) {
                // Before a quote, each pair of backslashes gives one, and an odd one left over
                // makes the quote literal: three and a quote give \" in the argument.
                current += QString(slashes / 2, QLatin1Char('\\'));
                if (slashes % 2) {
                    current += QLatin1Char('"');
                    ++i;
                }
                // With an even count the quote is handled on the next round.
            } else {
                current += QString(slashes, QLatin1Char('\\'));
            }
            continue;
        }
        if (c == QLatin1Char('"')) {
            // Set even if nothing follows inside the quotes, so "" gives an empty argument instead
            // of none.
            inArgument = true;
            // A doubled quote inside quoting stands for one literal quote.
            if (quoted && i + 1 < n && text.at(i + 1) == QLatin1Char('"')) {
                current += QLatin1Char('"');
                i += 2;
                continue;
            }
            quoted = !quoted;
            ++i;
            continue;
        }
        if (isBlank(c) && !quoted) {
            if (inArgument) {
                result << current;
                current.clear();
                inArgument = false;
            }
            ++i;
            continue;
        }
        current += c;
        inArgument = true;
        ++i;
    }
    // An unclosed quote is no error: the rest of the text, blanks included, ends up in this last
    // argument.
    if (inArgument)
        result << current;
    return result;
}

QString CFxArgumentLine::Quote(const QString& argument)
{
    // Backslashes alone need no quotes, as Split takes them literally unless a quote follows.
    const bool needsQuotes = argument.isEmpty() || argument.contains(QLatin1Char(' '))
                             || argument.contains(QLatin1Char('\t'))
                             || argument.contains(QLatin1Char('"'));
    if (!needsQuotes)
        return argument;
    QString out = QStringLiteral("\"");
    qsizetype slashes = 0;
    for (const QChar c : argument) {
        if (c == QLatin1Char('\\')) {
            ++slashes;
            continue;
        }
        if (c == QLatin1Char('"')) {
            // Doubled so that Split halves them again, plus one to escape the quote: two become
            // five.
            out += QString(slashes * 2 + 1, QLatin1Char('\\'));
            out += c;
        } else {
            out += QString(slashes, QLatin1Char('\\'));
            out += c;
        }
        slashes = 0;
    }
    // Trailing backslashes stand before the closing quote; undoubled, an odd count would escape
    // it.
    out += QString(slashes * 2, QLatin1Char('\\'));
    out += QLatin1Char('"');
    return out;
}

QString CFxArgumentLine::Join(const QStringList& arguments)
{
    QStringList quoted;
    quoted.reserve(arguments.size());
    for (const QString& a : arguments)
        quoted << Quote(a);
    return quoted.join(QLatin1Char(' '));
}
