#include "CFxCommandLineOutput.h"

#include "CFxHtmlText.h"

#include <utility>

QString CFxCommandLineOutput::Escape(const QString& plain)
{
    return CFxHtmlText::Escaped(plain);
}

namespace {

// Appends plain text escaped, in place: text without characters to escape (nearly all) goes in
// as it is (a whole string shared when nothing precedes it).
void appendEscaped(QString& to, QStringView plain)
{
    CFxHtmlText::AppendEscaped(to, plain);
}

void appendEscaped(QString& to, const QString& plain)
{
    if (to.isNull() && !CFxHtmlText::NeedsEscaping(plain))
        to = plain;
    else
        CFxHtmlText::AppendEscaped(to, plain);
}

// Whether the text holds a line feed or a carriage return: one look at each character.
bool endsOrRestartsLine(const QString& text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u <= u'\r' && (u == u'\n' || u == u'\r'))
            return true;
    }
    return false;
}

} // namespace

QStringList CFxCommandLineOutput::Pass(CFxCommandLineState& state, const QString& text)
{
    QStringList lines;
    Pass(state, text, lines);
    return lines;
}

void CFxCommandLineOutput::Pass(CFxCommandLineState& state, const QString& text, QStringList& lines)
{
    // Text that ends no line and starts none afresh (an answer, a command's name) only grows
    // the command line: nothing to cut.
    if (!state.carriageReturnPending && !endsOrRestartsLine(text)) {
        appendEscaped(state.input.isEmpty() ? state.prompt : state.suffix, text);
        return;
    }
    QString pending;   // escaped
    qsizetype runStart = 0;
    qsizetype runLength = 0;   // characters of text after pending, not escaped yet
    // Runs of ordinary characters are escaped whole, read in place.
    const auto settle = [&] {
        if (runLength > 0)
            appendEscaped(pending, QStringView(text).mid(runStart, runLength));
        runLength = 0;
    };
    const QChar* const data = text.constData();
    const qsizetype size = text.size();
    bool afterLineFeed = false;
    for (qsizetype i = 0; i < size;) {
        const char16_t c = data[i].unicode();
        if (c == u'\n') {
            ++i;
            settle();
            if (afterLineFeed)
                continue;
            afterLineFeed = true;
            QString line;
            // The line is the prompt alone nearly always (the answer was printed into it).
            const bool promptAlone = state.input.isEmpty() && state.suffix.isEmpty() && pending.isEmpty();
            if (promptAlone) {
                line = std::exchange(state.prompt, QString());
            } else {
                line.reserve(state.prompt.size() + state.input.size() + state.suffix.size() + pending.size());
                line += state.prompt;
                appendEscaped(line, state.input);
                line += state.suffix;
                line += pending;
            }
            qsizetype kept = line.size();
            while (kept > 0 && line.at(kept - 1) == QLatin1Char(' '))
                --kept;
            if (kept > 0) {
                line.truncate(kept);
                lines << line;
                pending.clear();
                state.prompt.clear();
                state.input.clear();
                state.suffix.clear();
            } else if (promptAlone) {
                // Only blanks: they stay where they were.
                state.prompt = std::move(line);
            }
            state.carriageReturnPending = false;
            continue;
        }
        afterLineFeed = false;
        if (c == u'\r') {
            ++i;
            settle();
            state.carriageReturnPending = true;
            continue;
        }
        if (state.carriageReturnPending) {
            pending.clear();
            state.prompt.clear();
            state.input.clear();
            state.suffix.clear();
            state.carriageReturnPending = false;
        }
        // The run of ordinary characters from here, to the next line feed or carriage return.
        qsizetype end = i + 1;
        while (end < size && (data[end].unicode() > u'\r' || (data[end].unicode() != u'\n' && data[end].unicode() != u'\r')))
            ++end;
        if (runLength == 0)
            runStart = i;
        runLength += end - i;
        i = end;
    }
    settle();
    if (state.input.isEmpty())
        state.prompt += pending;
    else
        state.suffix += pending;
}

QStringList CFxCommandLineOutput::Write(CFxCommandLineState& state, const QString& text,
                                        bool idle, const QString& cmdlnText)
{
    QStringList lines;
    WriteAsking(state, text, idle, [&] { return DefaultPrompt(cmdlnText); }, lines);
    return lines;
}
