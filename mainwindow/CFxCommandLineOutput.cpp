#include "CFxCommandLineOutput.h"

#include "CFxHtmlText.h"

QString CFxCommandLineOutput::Escape(const QString& plain)
{
    return CFxHtmlText::Escaped(plain);
}

QStringList CFxCommandLineOutput::Pass(CFxCommandLineState& state, const QString& text)
{
    QStringList lines;
    QString pending;   // escaped
    qsizetype runStart = 0;
    qsizetype runLength = 0;   // characters of text after pending, not escaped yet
    // Runs of ordinary characters are escaped whole (escaping goes character by character).
    const auto settle = [&] {
        if (runLength > 0)
            pending += Escape(text.mid(runStart, runLength));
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
            QString line = state.prompt + Escape(state.input) + state.suffix + pending;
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
