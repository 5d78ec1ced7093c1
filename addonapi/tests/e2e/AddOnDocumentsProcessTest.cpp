// A C add-on, built by gcc against kvt.h alone, in the program on a virtual display: it draws
// temporary vectors over the view (gone at its regeneration, at REGEN and at REDRAW), drags a line it made while the
// cursor moves, saves the drawing by type into a folder, opens the saved file in a document of
// its own and lists the open documents (the add-on loaded there too), and closes the document
// it calls from.
#include "VexilOnDisplay.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace vxe2e;

namespace {

const QString kAddOn = vxtest::binDir() + QStringLiteral("/../tests/addons/kvt_docs.so");

// Pixels of a colour within the area.
int countIn(const QImage& image, const QRect& area, QColor colour)
{
  int n = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) {
      if (!image.valid(x, y))
        continue;
      const QColor c = image.pixelColor(x, y);
      if (qAbs(c.red() - colour.red()) < 40 && qAbs(c.green() - colour.green()) < 40
          && qAbs(c.blue() - colour.blue()) < 40)
        ++n;
    }
  return n;
}

} // namespace

TEST(AddOnDocumentsProcess, VectorsDragSaveOpenAndListFromACAddOn)
{
  ASSERT_TRUE(QFile::exists(kAddOn)) << kAddOn.toStdString();
  vxtest::VirtualDisplay display;
  ASSERT_TRUE(display.ok());
  QTemporaryDir dir;
  dir.setAutoRemove(qEnvironmentVariableIsEmpty("VX_KEEP_TEST_FILES"));
  const QString drawing = dir.filePath("docs.dxf");
  // A blue frame from 0,0 to 100,100 to find the drawing on the screen by.
  writeWithEzdxf(drawing, "pts=[(0,0),(100,0),(100,100),(0,100),(0,0)]\n"
                          "[m.add_line(pts[i],pts[i+1],dxfattribs={'color':5}) for i in range(4)]\n"
                          "d.set_modelspace_vport(height=140, center=(50,50))\n");
  Vexil vexil(display.name(), dir.filePath("home"), drawing);
  ASSERT_TRUE(vexil.started("docs"));
  int blue = 0;
  const QRect frame = boxOf(display.screenshot(dir.filePath("opened.png")), Qt::blue, &blue);
  ASSERT_GT(blue, 200) << "the blue frame is not drawn";
  const auto at = [&](double x, double y) {
    return QPoint(frame.left() + int(x / 100.0 * frame.width()), frame.bottom() - int(y / 100.0 * frame.height()));
  };
  vexil.type(QStringLiteral("ADDONLOAD \"%1\"").arg(kAddOn));
  ASSERT_TRUE(vexil.waitForOutput("DOCS LOADED")) << vexil.output().toStdString();

  // Temporary vectors: a red square inside the frame, until the view is regenerated.
  vexil.type("DOCSVEC");
  ASSERT_TRUE(vexil.waitForOutput("DOCSVEC 5100")) << vexil.output().toStdString();
  int red = 0;
  const QRect square = waitForColour(display, dir.filePath("vectors.png"), Qt::red, true, &red);
  EXPECT_GT(red, 200) << "no red vectors";
  EXPECT_TRUE(frame.adjusted(-3, -3, 3, 3).contains(square)) << "the vectors are not inside the frame";
  vexil.type("DOCSREGEN");
  ASSERT_TRUE(vexil.waitForOutput("DOCSREGEN 5100")) << vexil.output().toStdString();
  waitForColour(display, dir.filePath("regenerated.png"), Qt::red, false, &red);
  EXPECT_LT(red, 20) << "the vectors outlived the regeneration";
  // They go as well with a regeneration or a redraw that the user asks for.
  for (const char* command : {"_REGEN", "REDRAW"}) {
    const qsizetype before = vexil.output().size();
    vexil.type("DOCSVEC");
    vxe2e::waitUntil([&] { return vexil.output().mid(before).contains("DOCSVEC 5100") || vexil.process().state() == QProcess::NotRunning; });
    waitForColour(display, dir.filePath("vectors-again.png"), Qt::red, true, &red);
    ASSERT_GT(red, 200) << "no red vectors before " << command;
    vexil.type(QString::fromLatin1(command));
    waitForColour(display, dir.filePath(QStringLiteral("after-%1.png").arg(QString::fromLatin1(command).remove(u'_'))), Qt::red,
                  false, &red);
    EXPECT_LT(red, 20) << "the vectors outlived " << command;
  }

  // A green line made by the add-on, dragged: it follows the cursor, drawn as itself (green).
  vexil.type("DOCSEDIT");
  ASSERT_TRUE(vexil.waitForOutput("DOCSEDIT 5100")) << vexil.output().toStdString();
  vexil.type("DOCSDRAG");
  ASSERT_TRUE(vexil.waitForOutput("Where to")) << vexil.output().toStdString();
  // The line from 20,20 to 60,50 dragged by its start point to 30,60: it lies from 30,60 to 70,90.
  const QPoint target = at(30, 60);
  display.run("xdotool", { "mousemove", QString::number(target.x() - 20), QString::number(target.y() + 20) });
  display.settle();
  display.run("xdotool", { "mousemove", QString::number(target.x()), QString::number(target.y()) });
  display.settle();
  const QPoint middle = at(50, 75);
  QImage dragging;
  vxe2e::waitUntil([&] {
    dragging = display.screenshot(dir.filePath("dragging.png"));
    return countIn(dragging, QRect(middle - QPoint(4, 4), QSize(9, 9)), Qt::green) > 2;
  }, 300);
  EXPECT_GT(countIn(dragging, QRect(middle - QPoint(4, 4), QSize(9, 9)), Qt::green), 2)
      << "the dragged line is not drawn as itself where the cursor took it";
  vexil.click(target);
  ASSERT_TRUE(vexil.waitForOutput("DOCSDRAG")) << vexil.output().toStdString();
  const QRegularExpressionMatch dragged =
      QRegularExpression(QStringLiteral("DOCSDRAG (-?[0-9]+) AT ([-0-9.]+),([-0-9.]+) AFTER (\\w+)"))
          .match(QString::fromUtf8(vexil.output()));
  ASSERT_TRUE(dragged.hasMatch()) << vexil.output().toStdString();
  EXPECT_EQ(dragged.captured(1), QStringLiteral("5100"));
  EXPECT_NEAR(dragged.captured(2).toDouble(), 30.0, 2.0);
  EXPECT_NEAR(dragged.captured(3).toDouble(), 60.0, 2.0);
  EXPECT_EQ(dragged.captured(4), QStringLiteral("MOVES"));

  // Saved by type into the folder: a DXF file holding the five lines.
  const QString saved = dir.filePath("saved.dxf");
  vexil.type("DOCSSAVE");
  vexil.type(saved);
  ASSERT_TRUE(vexil.waitForOutput("DOCSSAVE 5100")) << vexil.output().toStdString();
  QFile file(saved);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray text = file.readAll();
  EXPECT_EQ(text.count("\nLINE\n") + text.count("\nLINE\r\n"), 5) << "not the five lines";

  // Opened again in a document of its own; the list names both documents by their files.
  const QString copy = dir.filePath("copy.dxf");
  ASSERT_TRUE(QFile::copy(saved, copy));
  vexil.type("DOCSOPEN");
  vexil.type(copy);
  ASSERT_TRUE(vexil.waitForOutput("DOCSOPEN 5100")) << vexil.output().toStdString();
  // Add-ons are loaded into each document's LISP engine: the new document loads it too.
  const qsizetype beforeLoad = vexil.output().size();
  vexil.type(QStringLiteral("ADDONLOAD \"%1\"").arg(kAddOn));
  vxe2e::waitUntil([&] { return vexil.output().mid(beforeLoad).contains("DOCS LOADED") || vexil.process().state() == QProcess::NotRunning; });
  vexil.type("DOCSLIST");
  ASSERT_TRUE(vexil.waitForOutput("DOCSLIST 5100")) << vexil.output().toStdString();
  const QString out = QString::fromUtf8(vexil.output());
  EXPECT_TRUE(out.contains(QRegularExpression(QStringLiteral("DOCSLIST \\d+ .*saved\\.dxf")))) << out.toStdString();
  EXPECT_TRUE(out.contains(QRegularExpression(QStringLiteral("DOCSLIST \\d+ .*copy\\.dxf")))) << out.toStdString();

  // The add-on closes the document it calls from: the close comes once its call has returned,
  // and the program goes on with the other document.
  vexil.type("DOCSCLOSE");
  ASSERT_TRUE(vexil.waitForOutput("DOCSCLOSE 5100 WITH 2 LISTED")) << vexil.output().toStdString();
  ASSERT_FALSE(vexil.waitForTitle("saved").isEmpty()) << vexil.mainTitle().toStdString();
  const qsizetype beforeList = vexil.output().size();
  vexil.type("DOCSLIST");
  vxe2e::waitUntil([&] { return vexil.output().mid(beforeList).contains("DOCSLIST 5100") || vexil.process().state() == QProcess::NotRunning; });
  const QString after = QString::fromUtf8(vexil.output().mid(beforeList));
  EXPECT_TRUE(after.contains(QStringLiteral("saved.dxf"))) << after.toStdString();
  EXPECT_FALSE(after.contains(QStringLiteral("copy.dxf"))) << after.toStdString();
  vexil.quit(1);
}
