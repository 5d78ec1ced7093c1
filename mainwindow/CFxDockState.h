#pragma once
// CFxDockState: the saved state of one dock widget, 19 bytes in Qt's data stream (big-endian):
// visible, floating (one byte each), x, y, width, height (signed 32-bit each), on top (one
// byte). The customisation's window layouts store it per dock object name.
#include <QByteArray>

struct CFxDockState
{
    static constexpr int kSize = 19;

    bool visible = false;
    bool floating = false;
    qint32 x = 0;
    qint32 y = 0;
    qint32 width = 0;
    qint32 height = 0;
    bool onTop = false;

    QByteArray Encode() const;
    // Reads exactly 19 bytes; false (and the state untouched) for any other length or a
    // stream that fails.
    bool Decode(const QByteArray& bytes);
};
