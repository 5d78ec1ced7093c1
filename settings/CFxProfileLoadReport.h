#pragma once
// CFxProfileLoadReport: what loading the profiles changed on its own, for the user: values
// replaced (out of range, unreadable) and profile files that could not be read (defaults or
// another profile used instead). Start-up loads the profiles before any window exists, so a
// line goes to the command window at once only when there is one; otherwise it is held until
// the main window's creation prints and empties the report (PrintPending).
#include <QStringList>

class CFxProfileLoadReport
{
public:
    // Prints the line on the command line when a command window exists, else holds it
    // (process-wide; safe from any thread).
    static void Report(const QString& line);
    // Prints the held lines on the command line and empties the report.
    static void PrintPending();
    // The lines held so far.
    static QStringList Pending();
    // Empties the report without printing (tests).
    static void Clear();
};
