#pragma once

class QSplashScreen;
class QImage;

// Loads ":/images/splash.png", blends it onto the desktop behind it and shows it.
void ShowSplashScreen(QSplashScreen* splash);

// Blends the splash picture s over the desktop picture b of the same size, pixel by pixel,
// into an opaque picture (written back into s).
void BlendSplash(QImage& s, const QImage& b);
