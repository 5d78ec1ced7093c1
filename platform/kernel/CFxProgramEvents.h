#pragma once
// The program's posted events whose payload is more than a number: the payload is a member of
// the event, owned by it, never an address in the event's value.
#include "CFxCustomEvent.h"

#include <QString>
#include <QStringList>

// Event 1278: the drawing a later instance of the program asked to open.
class CFxOpenFromInstanceEvent : public CFxCustomEvent
{
public:
    CFxOpenFromInstanceEvent(CFxDocument* active, const QString& path)
        : CFxCustomEvent(active, EVENT_OPEN_FROM_INSTANCE, 0), m_path(path) {}
    explicit CFxOpenFromInstanceEvent(const QString& path) : CFxOpenFromInstanceEvent(nullptr, path) {}
    QString Path() const { return m_path; }

private:
    QString m_path;
};

// Event 1280: files to open, in ascending order without duplicates, with the open options.
class CFxOpenFilesEvent : public CFxCustomEvent
{
public:
    CFxOpenFilesEvent(int openOptions, QStringList paths)
        : CFxCustomEvent(nullptr, EVENT_OPEN_FILES, 0), m_options(openOptions)
    {
        paths.sort();
        paths.removeDuplicates();
        m_paths = paths;
    }
    int OpenOptions() const { return m_options; }
    const QStringList& Paths() const { return m_paths; }

private:
    int m_options;
    QStringList m_paths;
};
