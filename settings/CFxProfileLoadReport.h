#pragma once
// CFxProfileLoadReport: what loading the profiles changed on its own, for the user: values
// replaced (out of range, unreadable) and profile files that could not be read (defaults or
// another profile used instead), and what of the customisation did not load at start-up.
// Lines are held until the first drawing of the run is shown (what is written for no drawing is
// not seen once a drawing is), which prints and empties the report (PrintPending); after that a
// line goes to the command window at once when there is one.
#include <QStringList>

class CFxProfileLoadReport
{
public:
    // Prints the line on the command line once the report was first printed and while a command
    // window exists, else holds it (process-wide; safe from any thread).
    static void Report(const QString& line);
    // Prints the held lines on the command line and empties the report.
    static void PrintPending();
    // The lines held so far.
    static QStringList Pending();
    // Empties the report without printing (tests).
    static void Clear();
};
