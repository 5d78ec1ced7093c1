#include "CFxCommandLineOutput.h"

QString CFxCommandLineOutput::Escape(const QString& plain)
{
    return plain.toHtmlEscaped();
}

QStringList CFxCommandLineOutput::Pass(CFxCommandLineState& state, const QString& text)
{
    QStringList lines;
    QString pending;
    bool afterLineFeed = false;
    for (const QChar c : text) {
        if (c == QLatin1Char('\n')) {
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
            state.carriageReturnPending = true;
            continue;
        }
        if (state.carriageReturnPending) {
            pending.clear();
            state.prompt.clear();
            state.input.clear();
            state.suffix.clear();
        }
        pending += Escape(QString(c));
        state.carriageReturnPending = false;
    }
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
