#pragma once
// CFxDeferredIcon: an icon of a picture file whose file is read when the icon is first drawn or
// measured, not when it is made. A QIcon made from a file reads the file at once (and the first
// one loads Qt's image format plugins); the program's tool bars, palettes and window make many
// icons before their window is shown, most of them drawn only later or never (hidden palettes,
// buttons of closed tool bars). The icon behaves as QIcon(file) from its first drawing, size or
// list of sizes on: the same pixmaps, sizes and engine (an SVG file's own engine). Before that,
// it is null when the file is missing or empty, as QIcon(file) would be; a file that is there but
// holds no picture answers as QIcon(file) does once it is read.
#include <QIcon>
#include <QProxyStyle>
#include <QString>

#include <functional>

namespace CFxDeferredIcon {

// The icon of FILE (a path or a resource path), read at its first use. An empty name gives a
// null icon, as QIcon(QString()).
QIcon FromFile(const QString& file);

// The icon MAKE gives, made at the icon's first use (its null test included). An empty MAKE gives
// a null icon.
QIcon FromMaker(std::function<QIcon()> make);

} // namespace CFxDeferredIcon

// CFxDeferredIconStyle: the application's style, whose standard icons (the buttons of dock
// widgets, the tool bars' extension arrow, the close buttons of floating tool bars) are made
// at their first use instead of with each widget: Qt's style reads several pictures for each
// of them. Drawing, sizes and palettes are the base style's.
class CFxDeferredIconStyle : public QProxyStyle
{
public:
  // Takes BASE over (Qt's proxy styles own their base style).
  explicit CFxDeferredIconStyle(QStyle* base);

  QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                     const QWidget* widget = nullptr) const override;
};
