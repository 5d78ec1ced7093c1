#include "CFxProfileLoadReport.h"

#include "CFxMainFrame.h"
#include "CFxSystemServices.h"

#include <QMutex>

namespace {
QMutex g_mutex;
QStringList g_lines;

bool HasCommandWindow(CFxSystemServices* services)
{
    CFxMainFrame* frame = services ? services->GetMainFrame() : nullptr;
    return frame && frame->GetMainWindow() && frame->GetCommandWindow();
}
} // namespace

void CFxProfileLoadReport::Report(const QString& line)
{
    CFxSystemServices* services = GetFxSystemServices();
    if (HasCommandWindow(services)) {
        services->PrintLine(CFxString(line));
        return;
    }
    QMutexLocker lock(&g_mutex);
    g_lines << line;
}

void CFxProfileLoadReport::PrintPending()
{
    QStringList lines;
    {
        QMutexLocker lock(&g_mutex);
        lines.swap(g_lines);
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
