#include "CFxDeferredIcon.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QStyleOption>
#include <QWidget>

#include <memory>
#include <optional>

namespace {

// Holds how to make the icon until it is first used, then the icon made, to which every question
// goes from then on.
class DeferredIconEngine final : public QIconEngine
{
public:
  // FILE: the picture file the icon is read from (QIcon(file)); or MAKE, which makes the icon.
  DeferredIconEngine(const QString& file, std::function<QIcon()> make)
      : m_file(file)
      , m_make(std::move(make))
  {
  }

  DeferredIconEngine(const DeferredIconEngine& other)
      : QIconEngine(other)
      , m_file(other.m_file)
      , m_make(other.m_make)
      , m_icon(other.m_icon ? std::make_unique<QIcon>(*other.m_icon) : nullptr)
  {
  }

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
  {
    Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
  }

  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
  {
    // SIZE is in device pixels. At a ratio above one, QIcon::actualSize would scale it once more:
    // the pixmap the icon's own engine gives for it has the size sought.
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    if (!(ratio > 1.0))
      return Icon().actualSize(size, mode, state);
    return Icon().pixmap(size, 1.0, mode, state).size();
  }

  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
  {
    return Icon().pixmap(size, 1.0, mode, state);
  }

  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
  {
    // SIZE is in device pixels; the icon is asked in its own units at that ratio.
    if (scale <= 0)
      scale = 1.0;
    return Icon().pixmap(size / scale, scale, mode, state);
  }

  void addPixmap(const QPixmap& pixmap, QIcon::Mode mode, QIcon::State state) override
  {
    Icon().addPixmap(pixmap, mode, state);
  }

  void addFile(const QString& fileName, const QSize& size, QIcon::Mode mode, QIcon::State state) override
  {
    Icon().addFile(fileName, size, mode, state);
  }

  QString key() const override { return QStringLiteral("CFxDeferredIcon"); }

  QIconEngine* clone() const override { return new DeferredIconEngine(*this); }

  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
  {
    return Icon().availableSizes(mode, state);
  }

  QString iconName() override { return m_icon ? m_icon->name() : QString(); }

  bool isNull() override
  {
    if (m_icon)
      return m_icon->isNull();
    if (m_make)
      return Icon().isNull();
    // Unread: a missing or empty file gives no picture; whether the bytes are one is known
    // only once they are read, at the first drawing or measuring.
    const QFileInfo info(m_file);
    return !info.isFile() || info.size() <= 0;
  }

private:
  QIcon& Icon()
  {
    if (!m_icon)
      m_icon = std::make_unique<QIcon>(m_make ? m_make() : QIcon(m_file));
    return *m_icon;
  }

  QString m_file;
  std::function<QIcon()> m_make;
  std::unique_ptr<QIcon> m_icon;
};

} // namespace

namespace CFxDeferredIcon {

QIcon FromFile(const QString& file)
{
  if (file.isEmpty())
    return QIcon();
  return QIcon(new DeferredIconEngine(file, nullptr));
}

QIcon FromMaker(std::function<QIcon()> make)
{
  if (!make)
    return QIcon();
  return QIcon(new DeferredIconEngine(QString(), std::move(make)));
}

} // namespace CFxDeferredIcon

CFxDeferredIconStyle::CFxDeferredIconStyle(QStyle* base)
    : QProxyStyle(base)
{
}

QIcon CFxDeferredIconStyle::standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const
{
  // Qt's widgets ask with an option made from the widget (a tool bar's extension arrow) or a
  // dock widget's (its buttons): the style's icons read only the option's general part (the
  // direction, for arrows), which is kept. Other options, and widgets whose direction is not
  // the application's, are answered at once. The base style lives as long as this style, which
  // Qt's widgets drop their icons of when it changes.
  if (option && option->type != QStyleOption::SO_Default && option->type != QStyleOption::SO_DockWidget)
    return QProxyStyle::standardIcon(icon, option, widget);
  if (widget && widget->layoutDirection() != QGuiApplication::layoutDirection())
    return QProxyStyle::standardIcon(icon, option, widget);
  std::optional<QStyleOption> general;
  if (option) {
    general.emplace();
    general->direction = option->direction;
    general->state = option->state;
    general->rect = option->rect;
    general->palette = option->palette;
    general->fontMetrics = option->fontMetrics;
  }
  QPointer<const QStyle> base(baseStyle());
  return CFxDeferredIcon::FromMaker([base, icon, general]() {
    return base ? base->standardIcon(icon, general ? &*general : nullptr, nullptr) : QIcon();
  });
}
