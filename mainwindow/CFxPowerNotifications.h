#pragma once
// CFxPowerNotifications: tells the main window when the machine goes to sleep and when it has
// woken up again. On Linux the login manager announces both on the system bus
// (org.freedesktop.login1.Manager.PrepareForSleep: true before the sleep, false after the wake).
// Without a system bus (or without a login manager on it) nothing is ever announced.
#include <QObject>
#include <QString>

class QDBusConnection;

class CFxPowerNotifications : public QObject
{
    Q_OBJECT
public:
    explicit CFxPowerNotifications(QObject* parent = nullptr);

    // Listens to the login manager's announcements on the bus, heard only from the owner of
    // the service name (none: from anyone, as on a connection to a single peer); false when
    // the bus is not connected or refused the subscription.
    bool Listen(const QDBusConnection& bus, const QString& service = QStringLiteral("org.freedesktop.login1"));

Q_SIGNALS:
    void suspending();
    void resumed();

public Q_SLOTS:
    // The login manager's PrepareForSleep: true when the sleep begins, false after the wake.
    void OnPrepareForSleep(bool start);
};
