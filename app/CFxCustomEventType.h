#pragma once

#include <QEvent>
#include <QString>

// The program's own event types, posted to the main window.
enum CFxCustomEventType {
    EVENT_RUN_POSTED_COMMAND = 1267,
    EVENT_OPEN_FROM_INSTANCE = 1278,
    EVENT_STARTUP_DOCUMENT = 1279,
};

// Event 1278: carries the path of a drawing handed over by a later instance.
class CFxOpenFromInstanceEvent : public QEvent
{
public:
    explicit CFxOpenFromInstanceEvent(const QString& path)
        : QEvent(QEvent::Type(EVENT_OPEN_FROM_INSTANCE)), m_path(path) {}
    QString Path() const { return m_path; }

private:
    QString m_path;
};
