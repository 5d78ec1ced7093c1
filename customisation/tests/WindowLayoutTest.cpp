// The window layout kept in a profile's settings: one state per main customisation file and
// the last one as the general default, and no settings group made of the file's path.
#include "CFxUIImpl.h"
#include "realisation/CFxUIWindowLayout.h"

#include "CFxSettings.h"
#include "OdResBuf.h"

#include <QDockWidget>
#include <QMainWindow>
#include <QMap>
#include <gtest/gtest.h>

namespace {
// A settings store in memory: values by "group/key".
class MemorySettings : public CFxSettings
{
public:
  bool HasGroup(const CFxString& group) const override
  {
    for (const QString& k : values.keys())
      if (k.startsWith(group.toQString() + QLatin1Char('/')))
        return true;
    return false;
  }
  bool Contains(const CFxString& group, const CFxString& key) const override { return values.contains(Key(group, key)); }
  std::vector<CFxString> GetGroups(const CFxString&) const override { return {}; }
  std::vector<CFxString> GetKeys(const CFxString&) const override { return {}; }
  int GetValueType(const CFxString& group, const CFxString& key) const override { return Contains(group, key) ? 5 : 0; }
  OdResBufPtr GetResBufValue(const CFxString& group, const CFxString& key, int) const override
  {
    OdResBufPtr rb = OdResBuf::newRb(OdResBuf::kDxfBinaryChunk);
    rb->setBytes(values.value(Key(group, key)));
    return rb;
  }
  void SetResBufValue(const CFxString& group, const CFxString& key, OdResBufPtr value) override
  {
    values[Key(group, key)] = value->getBytes();
  }
  void Remove(const CFxString& group, const CFxString& key) override { values.remove(Key(group, key)); }
  void RemoveGroup(const CFxString&) override {}
  bool IsEmpty() const override { return values.isEmpty(); }
  bool HasChildGroup(const CFxString&, const CFxString&) const override { return false; }

  static QString Key(const CFxString& group, const CFxString& key) { return group.toQString() + QLatin1Char('/') + key.toQString(); }
  QMap<QString, QByteArray> values;
};
} // namespace

TEST(WindowLayout, EachMainFileKeepsItsStateAndTheLastIsTheDefault)
{
  QMainWindow window;
  auto* dock = new QDockWidget(QStringLiteral("D"), &window);
  dock->setObjectName(QStringLiteral("D"));
  window.addDockWidget(Qt::LeftDockWidgetArea, dock);
  window.resize(640, 480);
  window.show();

  CFxUIWindowLayout layout;
  EXPECT_TRUE(layout.IsGeometryEmpty());
  layout.StoreWindowLayout(&window, true);
  ASSERT_FALSE(layout.GetState().isEmpty());
  ASSERT_FALSE(layout.IsGeometryEmpty());

  MemorySettings settings;
  const QString f = QStringLiteral("/home/user/Vexil/UI/main.xml");
  layout.StoreSettings(&settings, f);
  // The file's group is one level below "window": its path does not nest groups.
  const QString fileGroup = CFxUIWindowLayout::FileGroup(f);
  EXPECT_EQ(fileGroup.count(QLatin1Char('/')), 1) << fileGroup.toStdString();
  EXPECT_NE(CFxUIWindowLayout::FileGroup(QStringLiteral("/a/B.xml")), CFxUIWindowLayout::FileGroup(QStringLiteral("/a/b.xml")));
  EXPECT_EQ(settings.values.value(fileGroup + QStringLiteral("/layout")), layout.GetState());
  EXPECT_EQ(settings.values.value(QStringLiteral("window/layout")), layout.GetState());

  // Another file without a state of its own takes the general one; its own is preferred.
  settings.values[CFxUIWindowLayout::FileGroup(QStringLiteral("/g.xml")) + QStringLiteral("/layout")] = "own";
  CFxUIWindowLayout other;
  other.LoadSettings(&settings, QStringLiteral("/elsewhere.xml"));
  EXPECT_EQ(other.GetState(), layout.GetState());
  EXPECT_EQ(other.GetGeometry(), layout.GetGeometry());
  other.LoadSettings(&settings, QStringLiteral("/g.xml"));
  EXPECT_EQ(other.GetState(), QByteArray("own"));

  // A profile without the group leaves what is held.
  MemorySettings empty;
  other.LoadSettings(&empty, f);
  EXPECT_EQ(other.GetState(), QByteArray("own"));

  // A hidden window gives no dock state: what was taken last stays.
  window.hide();
  other.StoreDockLayout(&window);
  EXPECT_EQ(other.GetState(), QByteArray("own"));
}

TEST(WindowLayout, TheManagerKeepsTheStateApartFromTheGeometry)
{
  MemorySettings settings;
  const QString f = QStringLiteral("/m.xml");
  settings.values[CFxUIWindowLayout::FileGroup(f) + QStringLiteral("/layout")] = "file state";
  settings.values[QStringLiteral("window/layout")] = "general state";
  settings.values[QStringLiteral("window/geometry")] = "geometry";

  CFxUIImpl ui;
  // The bytes alone: the file's state, else the general one; the geometry is not touched.
  ui.LoadLayoutBytes(&settings, f);
  EXPECT_EQ(ui.GetWindowLayout().GetState(), QByteArray("file state"));
  EXPECT_TRUE(ui.GetWindowLayout().IsGeometryEmpty());
  ui.LoadLayoutBytes(&settings, QStringLiteral("/other.xml"));
  EXPECT_EQ(ui.GetWindowLayout().GetState(), QByteArray("general state"));
  // The settings add the geometry (no profile: no main file, the general state).
  ui.LoadLayoutSettings(&settings);
  EXPECT_EQ(ui.GetWindowLayout().GetGeometry(), QByteArray("geometry"));

  MemorySettings written;
  ui.StoreLayoutBytes(&written, f);
  EXPECT_EQ(written.values.value(CFxUIWindowLayout::FileGroup(f) + QStringLiteral("/layout")), QByteArray("general state"));
  EXPECT_EQ(written.values.value(QStringLiteral("window/layout")), QByteArray("general state"));
  EXPECT_FALSE(written.values.contains(QStringLiteral("window/geometry")));
  ui.StoreLayoutSettings(&written);
  EXPECT_EQ(written.values.value(QStringLiteral("window/geometry")), QByteArray("geometry"));
}
