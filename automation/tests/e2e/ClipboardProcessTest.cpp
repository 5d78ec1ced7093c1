// Drawings through the desktop's clipboard in the whole program on a virtual display, as other
// programs see them (xclip reads and writes the clipboard, ezdxf reads the DXF, rsvg-convert
// the SVG): COPYCLIP of a line and a circle offers the three types, changes nothing (view,
// modified flag, undo; also on a sheet); PASTECLIP in a second drawing puts them at the point
// given, as one undo step, and pastes another program's DXF; damaged and cut-short drawings
// are refused with a message. VSTASTATE stays 0: there is no VSTA.
#include "VexilOnDisplay.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cmath>

namespace {

using vxe2e::Vexil;

QProcessEnvironment onDisplay(const QString& display)
{
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("DISPLAY", display);
  return env;
}

// The bytes the clipboard gives for a target.
QByteArray clipboard(const QString& display, const QString& target)
{
  QProcess p;
  p.setProcessEnvironment(onDisplay(display));
  p.start("xclip", { "-selection", "clipboard", "-t", target, "-o" });
  p.waitForFinished(vxe2e::kHangMs);
  return p.readAllStandardOutput();
}

// Puts a file's bytes on the clipboard as another program does (xclip goes on serving them in
// the background until another program takes the clipboard or the display ends).
void offer(const QString& display, const QString& type, const QString& file)
{
  QProcess p;
  p.setProcessEnvironment(onDisplay(display));
  p.start("xclip", { "-selection", "clipboard", "-t", type, "-i", file });
  p.waitForFinished(vxe2e::kHangMs);
  // The clipboard is xclip's once it hands out the file's bytes.
  QFile offered(file);
  const QByteArray bytes = offered.open(QIODevice::ReadOnly) ? offered.readAll() : QByteArray();
  vxe2e::waitUntil([&] {
    QProcess read;
    read.setProcessEnvironment(onDisplay(display));
    read.start("xclip", { "-o", "-selection", "clipboard", "-t", type });
    read.waitForFinished(vxe2e::kHangMs);
    return read.readAllStandardOutput() == bytes;
  });
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// What ezdxf reads of a drawing: "$INSBASE x,y", then per model-space entity its kind and
// points (a line's ends, a circle's centre and radius).
QStringList readBack(const QString& path)
{
  QProcess read;
  read.start("/usr/bin/python3", { "-c",
      QStringLiteral("import ezdxf,sys\n"
                     "d=ezdxf.readfile(sys.argv[1])\n"
                     "b=d.header.get('$INSBASE',(0,0,0))\n"
                     "print('$INSBASE %g,%g'%(b[0],b[1]))\n"
                     "for e in d.modelspace():\n"
                     "  t=e.dxftype()\n"
                     "  if t=='LINE': print('LINE %g,%g %g,%g'%(e.dxf.start.x,e.dxf.start.y,e.dxf.end.x,e.dxf.end.y))\n"
                     "  elif t=='CIRCLE': print('CIRCLE %g,%g %g'%(e.dxf.center.x,e.dxf.center.y,e.dxf.radius))\n"
                     "  else: print(t)\n"), path });
  if (!read.waitForFinished(vxe2e::kHangMs) || read.exitCode() != 0)
    return { QStringLiteral("unreadable: ") + QString::fromLocal8Bit(read.readAllStandardError()) };
  return QString::fromLocal8Bit(read.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

// Saves the active drawing under a name and waits until ezdxf reads as many lines from it.
QStringList saveAndRead(Vexil& vexil, const QString& path, int lines)
{
  QFile::remove(path);
  vexil.type("SAVEAS");
  vexil.type(path);
  QStringList facts;
  vxe2e::waitUntil([&] {
    if (QFile::exists(path))
      facts = readBack(path);
    return facts.size() == lines;
  }, 500);
  return facts;
}

// The view's centre and height and DBMOD, as the LISP command VXSTATE prints them.
QString state(Vexil& vexil)
{
  const qsizetype from = vexil.output().size();
  vexil.type("VXSTATE");
  // The program's output is read while waiting for it, not only when asked for.
  for (QDeadlineTimer deadline(vxe2e::kHangMs); !deadline.hasExpired() && vexil.process().state() != QProcess::NotRunning;) {
    const QString said = QString::fromLocal8Bit(vexil.output().mid(from));
    const QRegularExpressionMatch m = QRegularExpression("STATE [^\\n]*").match(said);
    if (m.hasMatch())
      return m.captured(0).trimmed();
    // A drawing whose LISP has not loaded the command says so.
    if (said.contains(QStringLiteral("Unrecognized command VXSTATE")))
      break;
    vexil.process().waitForReadyRead(200);
  }
  return QStringLiteral("(no state printed)");
}

double distanceToSegment(const QPointF& p, const QPointF& a, const QPointF& b)
{
  const QPointF d = b - a;
  const double t = std::clamp(QPointF::dotProduct(p - a, d) / QPointF::dotProduct(d, d), 0.0, 1.0);
  const QPointF q = a + t * d - p;
  return std::hypot(q.x(), q.y());
}

} // namespace

TEST(ClipboardProcess, CopiesGoToOtherProgramsAsDxfSvgAndPngAndPasteBack)
{
  vxtest::VirtualDisplay display;
  ASSERT_TRUE(display.ok());
  QTemporaryDir dir;
  // A line (0,0)-(100,0) and a circle at (130,0) radius 20 are copied; the text above is not.
  const QString source = dir.filePath("copysource.dxf");
  vxe2e::writeWithEzdxf(source, "m.add_line((0,0),(100,0))\n"
                                "m.add_circle((130,0),20)\n"
                                "m.add_text('NOT COPIED',height=10).set_placement((0,100))\n"
                                "d.set_modelspace_vport(height=300, center=(70,40))\n");
  const QString target = dir.filePath("pastetarget.dxf");
  vxe2e::writeWithEzdxf(target, "d.layouts.get('Layout1').add_line((10,10),(50,10))\n");
  const QString lisp = dir.filePath("state.lsp");
  ASSERT_TRUE(writeFile(lisp, "(defun c:vxstate (/ c)\n"
                              "  (setq c (getvar \"VIEWCTR\"))\n"
                              "  (princ (strcat \"STATE \" (rtos (car c) 2 6) \",\" (rtos (cadr c) 2 6) \" \"\n"
                              "                (rtos (getvar \"VIEWSIZE\") 2 6) \" \" (itoa (getvar \"DBMOD\")) \"\\n\"))\n"
                              "  (princ))\n"));

  Vexil vexil(display.name(), dir.filePath("home"), source);
  ASSERT_TRUE(vexil.started("copysource"));

  // The copy records nothing to undo.
  vexil.type("COPYCLIP");
  vexil.type("W");
  vexil.type("-10,-30");
  vexil.type("160,30");
  vexil.type("");
  vexil.type("U");
  EXPECT_TRUE(vexil.waitForOutput("Everything has been undone.")) << vexil.output().toStdString();

  // Nor does it move the view or mark the drawing as changed.
  vexil.type(QStringLiteral("(load \"%1\")").arg(lisp));
  // No macro is being recorded: there is no VSTA here.
  vexil.type("(princ (strcat \"VSTASTATE=\" (itoa (getvar \"VSTASTATE\"))))");
  EXPECT_TRUE(vexil.waitForOutput("VSTASTATE=0")) << vexil.output().toStdString();
  const QString before = state(vexil);
  vexil.type("COPYCLIP");
  vexil.type("W");
  vexil.type("-10,-30");
  vexil.type("160,30");
  vexil.type("");
  EXPECT_EQ(state(vexil), before);
  EXPECT_TRUE(before.endsWith(" 0")) << before.toStdString();

  const QStringList targets = QString::fromLatin1(clipboard(display.name(), "TARGETS")).split('\n', Qt::SkipEmptyParts);
  for (const char* type : { "image/vnd.dxf", "image/svg+xml", "image/png" })
    EXPECT_TRUE(targets.contains(QLatin1String(type))) << type << " not in " << targets.join(' ').toStdString();

  // The DXF: the two entities where they were, the base point at their lower left corner.
  const QString dxf = dir.filePath("clip.dxf");
  ASSERT_TRUE(writeFile(dxf, clipboard(display.name(), "image/vnd.dxf")));
  EXPECT_EQ(readBack(dxf), (QStringList{ "$INSBASE 0,-20", "LINE 0,0 100,0", "CIRCLE 130,0 20" }));

  // The SVG is a picture other programs draw.
  const QString svg = dir.filePath("clip.svg"), drawnSvg = dir.filePath("clip-svg.png");
  ASSERT_TRUE(writeFile(svg, clipboard(display.name(), "image/svg+xml")));
  EXPECT_EQ(QProcess::execute("rsvg-convert", { "-o", drawnSvg, svg }), 0);
  EXPECT_FALSE(QImage(drawnSvg).isNull());

  // The PNG has the view's size (within the window) and ink only on the line and the circle,
  // fitted into it: the box (0,-20)-(150,20) with a 2% margin, centred.
  const QImage png = QImage::fromData(clipboard(display.name(), "image/png"), "PNG");
  ASSERT_FALSE(png.isNull());
  const QRect window = vexil.mainWindowGeometry();
  EXPECT_GT(png.width(), 300);
  EXPECT_LE(png.width(), window.width());
  EXPECT_GT(png.height(), 200);
  EXPECT_LE(png.height(), window.height());
  const double scale = std::min(png.width() / 150.0, png.height() / 40.0) / 1.02;
  int ink = 0, stray = 0, onLine = 0, onCircle = 0;
  for (int y = 0; y < png.height(); ++y)
    for (int x = 0; x < png.width(); ++x) {
      if (qGray(png.pixel(x, y)) > 128)
        continue;
      ++ink;
      const QPointF world(75 + (x + 0.5 - png.width() / 2.0) / scale, -(y + 0.5 - png.height() / 2.0) / scale);
      const double line = distanceToSegment(world, QPointF(0, 0), QPointF(100, 0));
      const double circle = std::abs(std::hypot(world.x() - 130, world.y()) - 20);
      const double near = 2.5 / scale;
      if (line <= near)
        ++onLine;
      else if (circle <= near)
        ++onCircle;
      else
        ++stray;
    }
  EXPECT_GT(onLine, 50);
  EXPECT_GT(onCircle, 50);
  EXPECT_EQ(stray, 0) << "of " << ink;

  // Pasted at (100,100) in another drawing: moved by (100,100) - (0,-20); one U takes both.
  vexil.type("SETVAR");
  vexil.type("FILEDIA");
  vexil.type("0");
  vexil.type("OPEN");
  vexil.type(target);
  ASSERT_FALSE(vexil.waitForTitle("pastetarget").isEmpty());
  vexil.settle();
  vexil.type("PASTECLIP");
  vexil.type("100,100");
  EXPECT_EQ(saveAndRead(vexil, dir.filePath("pasted.dxf"), 3),
            (QStringList{ "$INSBASE 0,0", "LINE 100,120 200,120", "CIRCLE 230,120 20" }));
  vexil.type("U");
  EXPECT_EQ(saveAndRead(vexil, dir.filePath("undone.dxf"), 1), QStringList{ "$INSBASE 0,0" });

  // Another program's DXF (ezdxf's, based at (5,5)) pastes the same way; damaged and cut-short
  // bytes insert nothing and say so.
  const QString foreign = dir.filePath("foreign.dxf");
  vxe2e::writeWithEzdxf(foreign, "d.header['$INSBASE']=(5,5,0)\nm.add_line((5,5),(15,5))\n");
  offer(display.name(), "image/vnd.dxf", foreign);
  vexil.type("PASTECLIP");
  vexil.type("0,0");
  QFile whole(foreign);
  ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
  const QByteArray bytes = whole.readAll();
  const QString damaged = dir.filePath("damaged.dxf"), shortened = dir.filePath("short.dxf");
  ASSERT_TRUE(writeFile(damaged, QByteArray(bytes).replace("AcDbLine", "AcDbLine\nten\nfive")));
  ASSERT_TRUE(writeFile(shortened, bytes.left(bytes.size() * 2 / 3)));
  for (const QString& bad : { damaged, shortened }) {
    const qsizetype from = vexil.output().size();
    offer(display.name(), "image/vnd.dxf", bad);
    vexil.type("PASTECLIP");
    bool said = false;
    for (QDeadlineTimer deadline(vxe2e::kHangMs); !said && !deadline.hasExpired() && vexil.process().state() != QProcess::NotRunning;
         vexil.process().waitForReadyRead(200))
      said = vexil.output().mid(from).contains("The clipboard's drawing cannot be read");
    EXPECT_TRUE(said) << bad.toStdString() << ": " << vexil.output().mid(from).toStdString();
  }
  EXPECT_EQ(saveAndRead(vexil, dir.filePath("foreign-pasted.dxf"), 2),
            (QStringList{ "$INSBASE 0,0", "LINE 0,0 10,0" }));

  // On a sheet the copy changes nothing either.
  vexil.type("TILEMODE");
  vexil.type("0");
  // VXSTATE is loaded into this drawing's LISP too: else both states would be the same
  // "(no state printed)".
  vexil.type(QStringLiteral("(load \"%1\")").arg(lisp));
  const QString sheet = state(vexil);
  EXPECT_TRUE(sheet.startsWith(QStringLiteral("STATE "))) << sheet.toStdString();
  vexil.type("COPYCLIP");
  vexil.type("W");
  vexil.type("0,0");
  vexil.type("60,20");
  vexil.type("");
  EXPECT_EQ(state(vexil), sheet);
  const QString sheetDxf = dir.filePath("sheet.dxf");
  ASSERT_TRUE(writeFile(sheetDxf, clipboard(display.name(), "image/vnd.dxf")));
  EXPECT_EQ(readBack(sheetDxf), (QStringList{ "$INSBASE 10,10", "LINE 10,10 50,10" }));
}
