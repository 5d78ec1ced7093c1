#pragma once
// CFxCustomEvent: an event of the program's own types (CFxCustomEventType) that names a
// document and carries one 32-bit value. Events whose payload is more than a number carry it
// as a member of their own class below, never as an address in the value.
#include "CFxCustomEventType.h"

#include <QEvent>
#include <QString>
#include <QStringList>

class CFxDocument;

class CFxCustomEvent : public QEvent
{
public:
    enum { kResumeInput = 1264 };

    CFxCustomEvent(CFxDocument* document, int type, int value)
        : QEvent(QEvent::Type(type)), m_document(document), m_value(value) {}
    CFxDocument* GetDocument() const { return m_document; }
    int GetValue() const { return m_value; }

private:
    CFxDocument* m_document;
    int m_value;
};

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
