#include "CFxPowerNotifications.h"

#include <QDBusConnection>
#include <QString>

CFxPowerNotifications::CFxPowerNotifications(QObject* parent) : QObject(parent) {}

bool CFxPowerNotifications::Listen(const QDBusConnection& bus, const QString& service)
{
    if (!bus.isConnected())
        return false;
    // On a bus only the login manager itself is heard: the service name restricts the signal
    // to the name's owner, so no other client of the bus can make the program believe it slept.
    QDBusConnection connection(bus);
    return connection.connect(service, QStringLiteral("/org/freedesktop/login1"),
                              QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"),
                              this, SLOT(OnPrepareForSleep(bool)));
}

void CFxPowerNotifications::OnPrepareForSleep(bool start)
{
    if (start)
        Q_EMIT suspending();
    else
        Q_EMIT resumed();
}
