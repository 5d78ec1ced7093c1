#pragma once
// CFxCommandChain: a command-string chain as the windows send it: cancels, strings, typed text,
// longs and points, closed by the end code 5000, sent through the service object as typed
// input of the active document with a default options record unless another is given.
#include "CFxSystemServices.h"
#include "OdResBuf.h"

#include <QString>

class OdGePoint3d;

class CFxCommandChain
{
public:
    static constexpr int kCancel = -5002;

    CFxCommandChain& Cancel();
    CFxCommandChain& String(const QString& text);   // 5005
    CFxCommandChain& Typed(const QString& text);    // 1000
    CFxCommandChain& Long(qint32 value);            // 5010
    CFxCommandChain& Point(const OdGePoint3d& p);   // 5009

    // The chain closed by 5000.
    OdResBufPtr Build() const;
    // Whether a command of that name is registered (entries whose command is not there are off).
    static bool CommandExists(const QString& name);

    // Sends the chain; the result chain is released. False without a service object.
    bool Send(const CFxSystemServices::CFxExpressionParserData* options = nullptr) const;
    // Sends a command the program runs for itself (switching or closing a drawing): its name,
    // the prompts it answers and the answers are not echoed on the command line.
    bool SendInternal() const;

private:
    void Append(const OdResBufPtr& item);

    OdResBufPtr m_first;
    OdResBufPtr m_last;
};
