/*
 * Holds messages in a mutex-guarded list until PrintPending first runs; from then on Report prints
 * a line at once when a command window exists, else keeps it for the next PrintPending.
 */
#include "CFxProfileLoadReport.h"

#include "CFxMainFrame.h"
#include "CFxSystemServices.h"

#include <QMutex>

namespace {
QMutex g_mutex;
QStringList g_lines;
// Lines are held until the first drawing is shown: output of no drawing is not seen once one is.
bool g_shown = false;

bool HasCommandWindow(CFxSystemServices* services)
{
    CFxMainFrame* frame = services ? services->GetMainFrame() : nullptr;
    return frame && frame->GetMainWindow() && frame->GetCommandWindow();
}
} // namespace

void CFxProfileLoadReport::Report(const QString& line)
{
    CFxSystemServices* services = GetFxSystemServices();
    {
        QMutexLocker lock(&g_mutex);
        if (!g_shown || !HasCommandWindow(services)) {
            g_lines << line;
            return;
        }
    }
    // Printed with the lock released: g_mutex is not recursive, so a PrintLine that led back to
    // Report would otherwise deadlock.
    services->PrintLine(CFxString(line));
}

void CFxProfileLoadReport::PrintPending()
{
    QStringList lines;
    {
        QMutexLocker lock(&g_mutex);
        // The swap empties the list under the lock, so two calls cannot print the same line.
        lines.swap(g_lines);
        g_shown = true;
    }
    CFxSystemServices* services = GetFxSystemServices();
    for (const QString& line : lines)
        if (services)
            services->PrintLine(CFxString(line));
}

QStringList CFxProfileLoadReport::Pending()
{
    QMutexLocker lock(&g_mutex);
    return g_lines;
}

void CFxProfileLoadReport::Clear()
{
    QMutexLocker lock(&g_mutex);
    g_lines.clear();
}
