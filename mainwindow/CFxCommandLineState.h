#pragma once
// CFxCommandLineState: what the command window keeps for one document: the typed input, the
// prompt and the suffix around it (both rich text), whether a carriage return is pending, and
// the lines held back while the document's output is held.
#include <QString>
#include <QStringList>

struct CFxCommandLineState
{
    QString input;       // plain text typed after the prompt
    QString prompt;      // rich text
    QString suffix;      // rich text shown after the typed input
    bool carriageReturnPending = false;
    bool outputHeld = false;
    QStringList heldLines;
};
