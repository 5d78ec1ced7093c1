// The window layout kept in a profile's settings: one state per main customisation file and
// the last one as the general default, and no settings group made of the file's path; each
// dock widget's own state under its name.
#include "CFxUIImpl.h"
#include "RealisationFixture.h"
#include "files/CFxProfileCustomisationImpl.h"
#include "realisation/CFxUIWindowLayout.h"

#include "CFxSettings.h"
#include "OdResBuf.h"

#include <QDockWidget>
#include <QMainWindow>
#include <QMap>
#include <gtest/gtest.h>

namespace {
// A settings store in memory: byte arrays and texts by "group/key".
class MemorySettings : public CFxSettings
{
public:
  bool HasGroup(const CFxString& group) const override
  {
    for (const QString& k : values.keys() + texts.keys())
      if (k.startsWith(group.toQString() + QLatin1Char('/')))
        return true;
    return false;
  }
  bool Contains(const CFxString& group, const CFxString& key) const override
  {
    return values.contains(Key(group, key)) || texts.contains(Key(group, key));
  }
  std::vector<CFxString> GetGroups(const CFxString&) const override { return {}; }
  std::vector<CFxString> GetKeys(const CFxString&) const override { return {}; }
  int GetValueType(const CFxString& group, const CFxString& key) const override { return Contains(group, key) ? 5 : 0; }
  OdResBufPtr GetResBufValue(const CFxString& group, const CFxString& key, int) const override
  {
    if (texts.contains(Key(group, key)))
      return OdResBuf::newRb(OdResBuf::kRtString, OdString(texts.value(Key(group, key))));
    OdResBufPtr rb = OdResBuf::newRb(OdResBuf::kDxfBinaryChunk);
    rb->setBytes(values.value(Key(group, key)));
    return rb;
  }
  void SetResBufValue(const CFxString& group, const CFxString& key, OdResBufPtr value) override
  {
    if (value->restype() == OdResBuf::kRtString)
      texts[Key(group, key)] = value->getString().qstr();
    else
      values[Key(group, key)] = value->getBytes();
  }
  void Remove(const CFxString& group, const CFxString& key) override { values.remove(Key(group, key)); }
  void RemoveGroup(const CFxString&) override {}
  bool IsEmpty() const override { return values.isEmpty(); }
  bool HasChildGroup(const CFxString&, const CFxString&) const override { return false; }

  static QString Key(const CFxString& group, const CFxString& key) { return group.toQString() + QLatin1Char('/') + key.toQString(); }
  QMap<QString, QByteArray> values;
  QMap<QString, QString> texts;
};

// A dock widget as the program's answer for their states: the state is its object name and
// what it was last given.
class FakeDock : public QDockWidget
{
  Q_OBJECT
public:
  FakeDock(const QString& name, QMainWindow* window) : QDockWidget(name, window)
  {
    setObjectName(name);
    window->addDockWidget(Qt::LeftDockWidgetArea, this);
  }
  Q_INVOKABLE QByteArray saveDockState() { return "state of " + objectName().toUtf8(); }
  Q_INVOKABLE bool restoreDockState(const QByteArray& bytes)
  {
    given << bytes;
    return true;
  }
  QList<QByteArray> given;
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

TEST(WindowLayout, EachDockWidgetKeepsItsOwnStateUnderItsName)
{
  QMainWindow window;
  new FakeDock(QStringLiteral("PropertyWindow"), &window);
  new FakeDock(QStringLiteral("Palette"), &window);
  new FakeDock(QString(), &window);                      // no name: not kept
  new FakeDock(QStringLiteral("Layout"), &window);       // the group's own key: not kept
  auto* plain = new QDockWidget(QStringLiteral("Qt's"), &window); // not the program's dock
  plain->setObjectName(QStringLiteral("Plain"));
  window.addDockWidget(Qt::RightDockWidgetArea, plain);

  // Hidden, the window's docks say nothing of the user's: only the floating tool bars are taken.
  CFxUIWindowLayout layout;
  layout.StoreDockLayout(&window);
  EXPECT_TRUE(layout.GetDockStates().empty());
  EXPECT_TRUE(layout.GetState().isEmpty());

  window.show();
  layout.StoreDockLayout(&window);
  const std::map<QString, QByteArray> taken = { { QStringLiteral("Palette"), "state of Palette" },
                                                { QStringLiteral("PropertyWindow"), "state of PropertyWindow" } };
  EXPECT_EQ(layout.GetDockStates(), taken);

  MemorySettings settings;
  layout.StoreSettings(&settings, QString());
  EXPECT_EQ(settings.texts.value(QStringLiteral("window/dockwidgets")), QStringLiteral("Palette|PropertyWindow|"));
  EXPECT_EQ(settings.values.value(QStringLiteral("window/Palette")), QByteArray("state of Palette"));
  EXPECT_EQ(settings.texts.value(QStringLiteral("window/toolbars")), QString());

  // Read back, a name whose bytes are missing is passed over; each dock gets its own state.
  settings.texts[QStringLiteral("window/dockwidgets")] += QStringLiteral("Gone|");
  CFxUIWindowLayout read;
  read.LoadSettings(&settings, QString());
  EXPECT_EQ(read.GetDockStates(), taken);
  QMainWindow next;
  auto* palette = new FakeDock(QStringLiteral("Palette"), &next);
  auto* other = new FakeDock(QStringLiteral("Other"), &next);
  read.RestoreDockLayout(&next);
  EXPECT_EQ(palette->given, QList<QByteArray>{ "state of Palette" });
  EXPECT_TRUE(other->given.isEmpty());
  EXPECT_FALSE(read.RestoreDockState(other));
}

TEST(WindowLayout, FloatingToolbarsAreReadFromTheirTextOrFromAnOlderProfile)
{
  MemorySettings settings;
  settings.values[QStringLiteral("window/geometry")] = "g";
  settings.values[QStringLiteral("window/floating_toolbars")] = "A\nB";
  CFxUIWindowLayout layout;
  layout.LoadSettings(&settings, QString());
  EXPECT_EQ(layout.GetFloatingToolbars(), (QStringList{ QStringLiteral("A"), QStringLiteral("B") }));
  settings.texts[QStringLiteral("window/toolbars")] = QStringLiteral("C|D");
  layout.LoadSettings(&settings, QString());
  EXPECT_EQ(layout.GetFloatingToolbars(), (QStringList{ QStringLiteral("C"), QStringLiteral("D") }));
  settings.texts[QStringLiteral("window/toolbars")] = QString();
  layout.LoadSettings(&settings, QString());
  EXPECT_TRUE(layout.GetFloatingToolbars().isEmpty());
}

// A dock made while no drawing is open waits with its state until the first drawing gives the
// dock layout back; one made while drawings are open gets it at once.
TEST_F(RealisationTest, ADocksStateWaitsForTheFirstDrawing)
{
  LoadShipped();
  MemorySettings settings;
  settings.values[QStringLiteral("window/Palette")] = "kept";
  settings.texts[QStringLiteral("window/dockwidgets")] = QStringLiteral("Palette|");
  m_ui->LoadLayoutSettings(&settings);
  auto* palette = new FakeDock(QStringLiteral("Palette"), m_frame.get());
  auto* other = new FakeDock(QStringLiteral("Other"), m_frame.get());
  EXPECT_TRUE(m_ui->RestoreDockWidgetState(palette));
  EXPECT_FALSE(m_ui->RestoreDockWidgetState(other));
  EXPECT_TRUE(palette->given.isEmpty());

  m_documents->Open();
  EXPECT_EQ(palette->given, QList<QByteArray>{ "kept" });
  EXPECT_TRUE(m_ui->RestoreDockWidgetState(palette));
  EXPECT_EQ(palette->given.size(), 2);
  EXPECT_TRUE(other->given.isEmpty());
}

// Reloading the customisation makes the tool bars again: the layout taken before it is given
// back after it, docks included.
TEST_F(RealisationTest, AReloadGivesTheWindowLayoutBack)
{
  LoadShipped();
  m_documents->Open();
  auto* palette = new FakeDock(QStringLiteral("Palette"), m_frame.get());
  m_frame->show();
  m_ui->ApplyCustomization(true);
  EXPECT_EQ(palette->given, QList<QByteArray>{ "state of Palette" });
  // Without reloading, nothing is taken or given.
  m_ui->ApplyCustomization(false);
  EXPECT_EQ(palette->given.size(), 1);
}

#include "WindowLayoutTest.moc"

// A switch of profile reads the new profile's window layout and gives it to the window at once:
// the docks take the new profile's states, and what the next save writes is that layout, not
// the old profile's.
TEST_F(RealisationTest, AProfilesWindowLayoutIsGivenToTheWindowWhenItIsRead)
{
  LoadShipped();
  m_documents->Open();
  auto* palette = new FakeDock(QStringLiteral("Palette"), m_frame.get());
  m_frame->show();
  palette->given.clear();
  MemorySettings next;
  next.texts[QStringLiteral("window/dockwidgets")] = QStringLiteral("Palette|");
  next.values[QStringLiteral("window/Palette")] = "the next profile's palette";
  CFxProfileCustomisationImpl customisation(*m_ui);
  customisation.ReadWindowLayouts(&next, QString());
  EXPECT_EQ(palette->given, QList<QByteArray>{ "the next profile's palette" });
}
