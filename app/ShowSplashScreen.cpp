/*
 * Blends the splash picture over a grab of the desktop at the screen's centre, so its transparent
 * parts show what lies behind though the result is opaque. Without a screen or a grab, the picture
 * is shown unblended.
 */
#include "ShowSplashScreen.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QSplashScreen>

void BlendSplash(QImage& s, const QImage& b)
{
    // ARGB32 holds colours not yet multiplied by alpha, as the blend needs.
    s = s.convertToFormat(QImage::Format_ARGB32);
    const QImage back = b.convertToFormat(QImage::Format_ARGB32);
    const int w = qMin(s.width(), back.width());
    const int h = qMin(s.height(), back.height());
    auto blend = [](int a, int sc, int dc) {
        // Rounded division by 255 using shifts: a 128, sc 255, dc 0 give t 32768 and the result
        // 128. The largest sum, 65153, still fits 16 bits.
        const quint16 t = quint16(a * sc + (255 - a) * dc + 128);
        return ((t + (t >> 8)) >> 8) & 255;
    };
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) {
            const QRgb sp = s.pixel(x, y);
            const QRgb dp = back.pixel(x, y);
            const int a = qAlpha(sp);
            s.setPixel(x, y, qRgba(blend(a, qRed(sp), qRed(dp)), blend(a, qGreen(sp), qGreen(dp)),
                                   blend(a, qBlue(sp), qBlue(dp)), 255));
        }
    }
}

void ShowSplashScreen(QSplashScreen* splash)
{
    QPixmap pixmap(QStringLiteral(":/images/splash.png"));
    splash->setPixmap(pixmap);
    QImage s = pixmap.toImage();
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect desktop = screen->geometry();
        const int x = (desktop.width() - pixmap.width()) / 2;
        const int y = (desktop.height() - pixmap.height()) / 2;
        const QImage b = screen->grabWindow(0, x, y, pixmap.width(), pixmap.height()).toImage();
        if (!b.isNull() && !s.isNull())
            BlendSplash(s, b.scaled(s.size()));
    }
    splash->setPixmap(QPixmap::fromImage(s));
    splash->show();
}
