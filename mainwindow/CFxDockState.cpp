/*
 * Streams a dock's state to bytes and back; Encode and Decode must keep the same field order.
 */
#include "CFxDockState.h"

#include <QDataStream>
#include <QIODevice>

QByteArray CFxDockState::Encode() const
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << visible << floating << x << y << width << height << onTop;
    return bytes;
}

bool CFxDockState::Decode(const QByteArray& bytes)
{
    if (bytes.size() != kSize)
        return false;
    QDataStream in(bytes);
    // Fills a local copy first, so a failed read cannot leave this object half changed.
    CFxDockState read;
    in >> read.visible >> read.floating >> read.x >> read.y >> read.width >> read.height >> read.onTop;
    if (in.status() != QDataStream::Ok)
        return false;
    *this = read;
    return true;
}
