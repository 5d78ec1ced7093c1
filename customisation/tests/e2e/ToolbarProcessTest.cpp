// The tool bars of the shipped customisation in the whole program on a virtual display, used as
// a new user would: a click on Line runs LINE; a press held on the Zoom flyout opens it, the
// command released on runs and becomes the button's face; a tool bar dragged out to float comes
// back floating there at the next start; tool bars in two rows, one of them hidden, keep their
// rows and order over a save and the next start.
#include "VexilOnDisplay.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

using vxe2e::changedPixels;
using vxe2e::boxOf;
using vxe2e::Vexil;

// The colours the shipped icons are drawn in: Line's orange and the zoom icons' teal; Open's
// yellow (on Standard) and Erase's pink (on Modify).
const QColor kLineOrange(235, 130, 0);
const QColor kZoomTeal(20, 140, 140);
const QColor kOpenYellow(220, 170, 40);
const QColor kErasePink(230, 120, 150);

// The box of the colour's pixels inside an area of the screen.
QRect boxIn(const QImage& screen, const QRect& area, QColor colour, int* count)
{
  const QRect box = boxOf(screen.copy(area), colour, count);
  return box.translated(area.topLeft());
}

// The rows of an area that hold the colour, gathered into runs; the centre row of each run.
QList<int> runsOf(const QImage& screen, const QRect& area, QColor colour)
{
  QList<int> centres;
  int start = -1;
  for (int y = area.top(); y <= area.bottom() + 1; ++y) {
    int n = 0;
    if (y <= area.bottom())
      boxOf(screen.copy(QRect(area.left(), y, area.width(), 1)), colour, &n);
    if (n > 0 && start < 0)
      start = y;
    if (n == 0 && start >= 0) {
      if (y - start > 3)
        centres << (start + y - 1) / 2;
      start = -1;
    }
  }
  return centres;
}

void xdo(const vxtest::VirtualDisplay& display, const QStringList& args) { display.run("xdotool", args); }

// The user's copies of the customisation files in a home, as the program makes them at its first
// start from the shipped ones.
QString userFile(const QString& home, const QString& name)
{
  return home + QStringLiteral("/.config/Vexil/1.0.0/") + name;
}

bool readXml(const QString& path, QDomDocument& document)
{
  QFile file(path);
  return file.open(QIODevice::ReadOnly) && bool(document.setContent(&file));
}

bool writeXml(const QString& path, const QDomDocument& document)
{
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(document.toByteArray()) > 0;
}

// The tool bar of a group file by its UID (a tool bar of the group, not a button).
QDomElement toolbarOf(const QDomDocument& document, const QString& uid)
{
  const QDomNodeList all = document.elementsByTagName(QStringLiteral("toolbar"));
  for (int i = 0; i < all.size(); ++i) {
    const QDomElement e = all.at(i).toElement();
    if (e.attribute(QStringLiteral("UID")) == uid && e.hasAttribute(QStringLiteral("dock_row")))
      return e;
  }
  return QDomElement();
}

// The row and column a group file gives a tool bar, as "row,column".
std::string rowAndColumn(const QString& groupFile, const QString& uid)
{
  QDomDocument document;
  if (!readXml(groupFile, document))
    return "(unreadable)";
  const QDomElement e = toolbarOf(document, uid);
  return (e.attribute(QStringLiteral("dock_row")) + QLatin1Char(',') + e.attribute(QStringLiteral("dock_column"))).toStdString();
}

} // namespace

TEST(ToolbarProcess, LineRunsLineAndAFlyoutTakesTheCommandChosenAsItsFace)
{
  vxtest::VirtualDisplay display;
  ASSERT_TRUE(display.ok());
  QTemporaryDir dir;
  Vexil vexil(display.name(), dir.filePath("home"), QString());
  ASSERT_TRUE(vexil.started("NONAME"));
  const QRect frame = vexil.mainWindowGeometry();
  const QRect top(frame.left(), frame.top(), frame.width(), 120);

  const QImage opened = display.screenshot(dir.filePath("opened.png"));
  int red = 0;
  const QRect line = boxIn(opened, top, kLineOrange, &red);
  ASSERT_GT(red, 10) << "no Line button under the menu bar";

  vexil.click(line.center());
  EXPECT_TRUE(vexil.waitForOutput("Specify first point")) << vexil.output().toStdString();
  vexil.key("Escape");

  // The Zoom flyout shows Zoom Window (a teal magnifier) until another command is chosen.
  int teal = 0;
  const QRect face = boxIn(opened, top, kZoomTeal, &teal);
  ASSERT_GT(teal, 10) << "no Zoom flyout on the Standard tool bar";
  const QRect faceArea = face.adjusted(-3, -3, 3, 3);
  xdo(display, { "mousemove", "--sync", QString::number(face.center().x()), QString::number(face.center().y()) });
  display.settle();
  xdo(display, { "mousedown", "1" });
  // The flyout opens below the button once the button has been held a moment: three teal
  // icons in a column.
  const QRect column(face.left() - 12, face.bottom() + 4, face.width() + 24, 160);
  QList<int> icons;
  vxe2e::waitUntil([&] {
    icons = runsOf(display.screenshot(dir.filePath("flyout.png")), column, kZoomTeal);
    return icons.size() >= 3;
  }, 300);
  ASSERT_GE(icons.size(), 3) << "the flyout did not open below the button";
  xdo(display, { "mousemove", QString::number(face.center().x()), QString::number(icons.at(1)) });
  display.settle();
  xdo(display, { "mousemove", QString::number(face.center().x() + 1), QString::number(icons.at(1)) });
  display.settle();
  xdo(display, { "mouseup", "1" });
  EXPECT_TRUE(vexil.waitForOutput("_ZOOM")) << vexil.output().toStdString();
  display.settle();
  xdo(display, { "mousemove", QString::number(frame.center().x()), QString::number(frame.center().y()) });
  display.settle();
  QImage after;
  vxe2e::waitUntil([&] {
    after = display.screenshot(dir.filePath("face.png"));
    return changedPixels(opened, after, faceArea) > 20;
  }, 300);
  EXPECT_GT(changedPixels(opened, after, faceArea), 20) << "the button still shows Zoom Window";
  // The program is ended when the test's program object goes.
}

TEST(ToolbarProcess, AToolbarFloatedComesBackFloatingThereAtTheNextStart)
{
  vxtest::VirtualDisplay display;
  ASSERT_TRUE(display.ok());
  QTemporaryDir dir;
  QPoint floated;
  {
    Vexil vexil(display.name(), dir.filePath("home"), QString());
    ASSERT_TRUE(vexil.started("NONAME"));
    const QRect frame = vexil.mainWindowGeometry();
    const QRect top(frame.left(), frame.top(), frame.width(), 120);
    int red = 0;
    const QRect line = boxIn(display.screenshot(dir.filePath("1.png")), top, kLineOrange, &red);
    ASSERT_GT(red, 10);
    // The Draw tool bar's handle lies just before its first button: dragged down into the view.
    const QPoint handle(line.left() - 9, line.center().y());
    const QPoint target(frame.center().x(), frame.center().y());
    xdo(display, { "mousemove", "--sync", QString::number(handle.x()), QString::number(handle.y()) });
    display.settle();
    xdo(display, { "mousedown", "1" });
    for (int i = 1; i <= 10; ++i) {
      const QPoint p = handle + (target - handle) * i / 10;
      xdo(display, { "mousemove", QString::number(p.x()), QString::number(p.y()) });
      display.settle();
    }
    xdo(display, { "mouseup", "1" });
    display.settle();
    QRect moved;
    vxe2e::waitUntil([&] {
      moved = boxOf(display.screenshot(dir.filePath("2.png")), kLineOrange, &red);
      return red > 10 && moved.top() > top.bottom();
    }, 300);
    ASSERT_GT(red, 10);
    ASSERT_GT(moved.top(), top.bottom()) << "the Draw tool bar did not leave the dock area";
    floated = moved.center();
    vexil.quit();
  }
  Vexil again(display.name(), dir.filePath("home"), QString());
  ASSERT_TRUE(again.started("NONAME"));
  int red = 0;
  const QRect back = boxOf(display.screenshot(dir.filePath("3.png")), kLineOrange, &red);
  ASSERT_GT(red, 10);
  EXPECT_LE((back.center() - floated).manhattanLength(), 12) << "the Draw tool bar is not where it was left";
  again.quit();
}

// A drafter's tool bars in two rows of the top area, a hidden one leading the second row: over a
// save and the next start the visible ones keep their rows and order, and the hidden one pushes
// none of them into another row, neither in the window nor in the customisation file written.
TEST(ToolbarProcess, ToolbarRowsWithAHiddenOneSurviveASaveAndTheNextStart)
{
  vxtest::VirtualDisplay display;
  ASSERT_TRUE(display.ok());
  QTemporaryDir dir;
  dir.setAutoRemove(qEnvironmentVariableIsEmpty("VX_KEEP_TEST_FILES"));
  const QString home = dir.filePath("home");
  // The user's customisation as the program would have left it: Standard and Modify in the first
  // row; Layers, then Draw in the second, with Layers no longer among the workspace's tool bars.
  const QString shipped = vxtest::binDir() + QStringLiteral("/../Default Files/");
  const QString mainFile = userFile(home, "UI/english/main.xml");
  {
    QDomDocument group;
    ASSERT_TRUE(readXml(shipped + "UI/english/main.xml", group));
    const struct
    {
      const char* uid;
      int row;
      int column;
    } places[] = { { "ID_TbStandard", 0, 0 }, { "ID_TbModify", 0, 1 }, { "ID_TbLayers", 1, 0 }, { "ID_TbDraw", 1, 1 } };
    for (const auto& p : places) {
      QDomElement bar = toolbarOf(group, QString::fromLatin1(p.uid));
      ASSERT_FALSE(bar.isNull()) << p.uid;
      bar.setAttribute("orientation", 4);
      bar.setAttribute("dock_row", p.row);
      bar.setAttribute("dock_column", p.column);
    }
    ASSERT_TRUE(writeXml(mainFile, group));
    QDomDocument workspace;
    ASSERT_TRUE(readXml(shipped + "Workspace/default.xml", workspace));
    const QDomNodeList roots = workspace.elementsByTagName(QStringLiteral("toolbar"));
    for (int i = roots.size() - 1; i >= 0; --i)
      if (roots.at(i).toElement().attribute(QStringLiteral("uid")) == QLatin1String("ID_TbLayers"))
        roots.at(i).parentNode().removeChild(roots.at(i));
    ASSERT_TRUE(writeXml(userFile(home, "Workspace/default.xml"), workspace));
  }
  const QString drawing = dir.filePath("rows.dxf");
  vxe2e::writeWithEzdxf(drawing, "m.add_line((0,0),(100,100))\n");

  // Where the three tool bars with icons stand: Standard by Open, Modify by Erase, Draw by Line.
  struct Bars
  {
    QRect standard, modify, draw;
  };
  // The icons' own colours, closely: the edges of the others blend into near colours.
  const auto closeBox = [](const QImage& screen, const QRect& area, QColor colour) {
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y)
      for (int x = area.left(); x <= area.right(); ++x) {
        const QColor c = screen.pixelColor(x, y);
        if (qAbs(c.red() - colour.red()) + qAbs(c.green() - colour.green()) + qAbs(c.blue() - colour.blue()) < 12)
          box = box.united(QRect(x, y, 1, 1));
      }
    return box;
  };
  const auto barsOn = [&](const QString& file, const QRect& top) {
    const QImage screen = display.screenshot(file);
    return Bars{ closeBox(screen, top, kOpenYellow), closeBox(screen, top, kErasePink), closeBox(screen, top, kLineOrange) };
  };
  const auto expectTwoRows = [](const Bars& b, const char* when) {
    ASSERT_FALSE(b.standard.isNull() || b.modify.isNull() || b.draw.isNull()) << when << ": a tool bar is missing";
    EXPECT_LT(qAbs(b.standard.center().y() - b.modify.center().y()), 4) << when << ": Modify left Standard's row";
    EXPECT_LT(b.standard.right(), b.modify.left()) << when << ": Modify is not after Standard";
    EXPECT_GT(b.draw.top(), b.standard.bottom()) << when << ": Draw is not in the second row";
    // Layers is hidden: Draw leads the second row, under Standard and before Modify.
    EXPECT_LT(b.draw.left(), b.modify.left()) << when << ": Draw does not lead the second row";
  };

  {
    Vexil vexil(display.name(), home, drawing);
    ASSERT_TRUE(vexil.started("rows"));
    const QRect frame = vexil.mainWindowGeometry();
    expectTwoRows(barsOn(dir.filePath("first.png"), QRect(frame.left(), frame.top(), frame.width(), 160)), "first start");
    vexil.quit();
  }
  // The file written at the end keeps every tool bar's row and place in it, the hidden one's too.
  EXPECT_EQ(rowAndColumn(mainFile, "ID_TbStandard"), "0,0");
  EXPECT_EQ(rowAndColumn(mainFile, "ID_TbModify"), "0,1");
  EXPECT_EQ(rowAndColumn(mainFile, "ID_TbLayers"), "1,0");
  EXPECT_EQ(rowAndColumn(mainFile, "ID_TbDraw"), "1,1");

  {
    Vexil again(display.name(), home, drawing);
    ASSERT_TRUE(again.started("rows"));
    const QRect frame = again.mainWindowGeometry();
    expectTwoRows(barsOn(dir.filePath("again.png"), QRect(frame.left(), frame.top(), frame.width(), 160)), "next start");
    again.quit();
  }
  EXPECT_EQ(rowAndColumn(mainFile, "ID_TbDraw"), "1,1") << "the second save moved Draw";

  // The customisation files taken to another home, where no window layout of the last run is
  // kept: the rows come from the files alone.
  const QString other = dir.filePath("other");
  for (const char* name : { "UI/english/main.xml", "Workspace/default.xml" }) {
    QDir().mkpath(QFileInfo(userFile(other, name)).absolutePath());
    ASSERT_TRUE(QFile::copy(userFile(home, name), userFile(other, name))) << name;
  }
  Vexil elsewhere(display.name(), other, drawing);
  ASSERT_TRUE(elsewhere.started("rows"));
  const QRect frame = elsewhere.mainWindowGeometry();
  expectTwoRows(barsOn(dir.filePath("elsewhere.png"), QRect(frame.left(), frame.top(), frame.width(), 160)),
                "start with the files in another home");
  elsewhere.quit();
}
