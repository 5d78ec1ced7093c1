#pragma once
// CFxCommandLineOutput: how printed text changes a document's command line. Line feeds end
// lines (runs of them count once), a carriage return makes the next character start the line
// afresh, and text that does not end a line stays on the command line: in the prompt while
// nothing is typed, after the typed input otherwise. Printed text is plain text: it is
// escaped before it joins the rich text of prompt and history, so "<" and "&" show as typed.
#include "CFxCommandLineState.h"

#include <QStringList>

class CFxCommandLineOutput
{
public:
    // One pass over the text; returns the finished lines (rich text) in order.
    static QStringList Pass(CFxCommandLineState& state, const QString& text);
    // The same, appending the finished lines to lines.
    static void Pass(CFxCommandLineState& state, const QString& text, QStringList& lines);
    // The whole output step: the pass, then, while no command runs, the default prompt
    // ("\n" + cmdlnText + ": ") when the prompt is empty or the text was not empty and nothing
    // is typed. Returns every finished line.
    static QStringList Write(CFxCommandLineState& state, const QString& text, bool idle,
                             const QString& cmdlnText);
    // The same, asking promptOf() for the default prompt as printed text ("\n" + cmdlnText +
    // ": ") only when it is written, and appending the finished lines to lines.
    template <typename PromptOf>
    static void WriteAsking(CFxCommandLineState& state, const QString& text, bool idle, PromptOf&& promptOf,
                            QStringList& lines)
    {
        Pass(state, text, lines);
        if (idle && (state.prompt.isEmpty() || (!text.isEmpty() && state.input.isEmpty())))
            Pass(state, promptOf(), lines);
    }
    // The default prompt as printed text for the prompt's text.
    static QString DefaultPrompt(const QString& cmdlnText)
    {
        return QStringLiteral("\n") + cmdlnText + QStringLiteral(": ");
    }
    // The rich-text line for plain text.
    static QString Escape(const QString& plain);
};
