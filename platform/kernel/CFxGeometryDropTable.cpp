/*
 * Maps random tokens to the drag data of drops in progress. The table holds guarded pointers and
 * does not own the data.
 */
#include "CFxGeometryDropTable.h"

#include <QHash>
#include <QMimeData>
#include <QRandomGenerator>

namespace {

QHash<QString, QPointer<const QMimeData>>& table()
{
    static QHash<QString, QPointer<const QMimeData>> drops;
    return drops;
}

} // namespace

QString CFxGeometryDropTable::Add(const QMimeData* data)
{
    QString token;
    do {
        // Padded to 16 hexadecimal digits, so tokens have one length: 255 would give
        // DROP-00000000000000ff.
        token = QStringLiteral("DROP-%1").arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'));
    } while (table().contains(token));
    table().insert(token, QPointer<const QMimeData>(data));
    return token;
}

void CFxGeometryDropTable::Remove(const QString& token)
{
    table().remove(token);
}

const QMimeData* CFxGeometryDropTable::Find(const QString& token)
{
    const auto it = table().constFind(token);
    // Null also when the data object was deleted before Remove, since QPointer clears itself.
    return it == table().constEnd() ? nullptr : it->data();
}
