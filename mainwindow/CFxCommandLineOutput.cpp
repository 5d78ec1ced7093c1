#include "CFxCommandLineOutput.h"

#include "CFxHtmlText.h"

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

} // namespace

QStringList CFxCommandLineOutput::Pass(CFxCommandLineState& state, const QString& text)
{
    QStringList lines;
    // Text that ends no line and starts none afresh (an answer, a command's name) only grows
    // the command line: nothing to cut.
    if (!state.carriageReturnPending && !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r'))) {
        appendEscaped(state.input.isEmpty() ? state.prompt : state.suffix, text);
        return lines;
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
    bool afterLineFeed = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\n')) {
            settle();
            if (afterLineFeed)
                continue;
            afterLineFeed = true;
            QString line;
            line.reserve(state.prompt.size() + state.input.size() + state.suffix.size() + pending.size());
            line += state.prompt;
            appendEscaped(line, state.input);
            line += state.suffix;
            line += pending;
            while (line.endsWith(QLatin1Char(' ')))
                line.chop(1);
            if (!line.isEmpty()) {
                lines << line;
                pending.clear();
                state.prompt.clear();
                state.input.clear();
                state.suffix.clear();
            }
            state.carriageReturnPending = false;
            continue;
        }
        afterLineFeed = false;
        if (c == QLatin1Char('\r')) {
            settle();
            state.carriageReturnPending = true;
            continue;
        }
        if (state.carriageReturnPending) {
            pending.clear();
            state.prompt.clear();
            state.input.clear();
            state.suffix.clear();
        }
        if (runLength == 0)
            runStart = i;
        ++runLength;
        state.carriageReturnPending = false;
    }
    settle();
    if (state.input.isEmpty())
        state.prompt += pending;
    else
        state.suffix += pending;
    return lines;
}

QStringList CFxCommandLineOutput::Write(CFxCommandLineState& state, const QString& text,
                                        bool idle, const QString& cmdlnText)
{
    QStringList lines = Pass(state, text);
    if (idle && (state.prompt.isEmpty() || (!text.isEmpty() && state.input.isEmpty())))
        lines += Pass(state, QStringLiteral("\n") + cmdlnText + QStringLiteral(": "));
    return lines;
}
