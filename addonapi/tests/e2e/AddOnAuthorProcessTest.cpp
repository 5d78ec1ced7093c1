// A C add-on written as its authors write them, built by gcc against kvt.h alone and loaded
// into the program on a virtual display, whose start-up script calls its commands in a drawing
// whose user coordinate system starts at 10,0,0 (made by ezdxf): selections by every mode
// string and marker, a selection hook that refuses an entity, a block holding a line and a
// dimension made from chains (read back by ezdxf), curve queries and dictionary look-ups, LISP
// evaluated with each status passed on, a line from the add-on and one typed, both in the
// user's coordinate system, and unit conversions over the unit file the program ships, then
// over a damaged one.
#include "VexilOnDisplay.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace vxe2e;

namespace {

const QString kAddOn = vxtest::binDir() + QStringLiteral("/../tests/addons/kvt_author.so");

// Entities on layers named by a letter, placed in world coordinates; the user's coordinate
// system starts at 10,0,0, so the add-on's points are 10 less in x:
//   A  line 10,0 - 20,0          (user 0,0 - 10,0)
//   B  line 15,5 - 40,5          (user 5,5 - 30,5): crosses the window's right side
//   C  circle at 60,50 radius 1  (user 50,50)
//   D  line 10,30 - 15,30        (user 0,30 - 5,30): the last entity
const char* const kDrawing =
  "for n in 'ABCD': d.layers.add(n)\n"
  "m.add_line((10,0),(20,0),dxfattribs={'layer':'A'})\n"
  "m.add_line((15,5),(40,5),dxfattribs={'layer':'B'})\n"
  "m.add_circle((60,50),1,dxfattribs={'layer':'C'})\n"
  "m.add_line((10,30),(15,30),dxfattribs={'layer':'D'})\n"
  // ezdxf sets the user coordinate system back to the world's when it sets the view: the
  // view first.
  "d.set_modelspace_vport(height=80, center=(30,20))\n"
  "d.header['$UCSORG']=(10,0,0)\n"
  "d.header['$UCSXDIR']=(1,0,0)\n"
  "d.header['$UCSYDIR']=(0,1,0)\n";

class AddOnAuthorProcess : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(QFile::exists(kAddOn)) << kAddOn.toStdString();
    ASSERT_TRUE(display.ok());
    ASSERT_TRUE(work.isValid() && home.isValid());
  }
  // Runs the program on the display with the drawing and the script; the lines it printed.
  QString run(const QString& drawing, const QString& script, bool offscreen = false)
  {
    const QString file = work.filePath(QStringLiteral("run.scr"));
    QFile out(file);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(script.toUtf8());
    out.close();
    QProcess program;
    program.setWorkingDirectory(work.path());
    QStringList args{QStringLiteral("-nologo")};
    if (!drawing.isEmpty())
      args << drawing;
    args << QStringLiteral("-b") << file;
    QProcessEnvironment env = vxtest::VirtualDisplay::programEnvironment(display.name(), home.path());
    if (offscreen)
      env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(env);
    program.start(vxtest::binDir() + QStringLiteral("/vexil"), args);
    EXPECT_TRUE(program.waitForStarted());
    const bool ended = program.waitForFinished(vxe2e::kHangMs);
    if (!ended) {
      program.kill();
      program.waitForFinished();
    }
    EXPECT_TRUE(ended) << "the program did not end";
    EXPECT_EQ(program.exitCode(), 0);
    return QString::fromUtf8(program.readAllStandardError() + program.readAllStandardOutput());
  }
  // What python with ezdxf prints for the code (d: the drawing read from the file).
  static QString readWithEzdxf(const QString& file, const QString& code)
  {
    QProcess py;
    py.start(QStringLiteral("/usr/bin/python3"),
             {QStringLiteral("-c"), QStringLiteral("import ezdxf,sys\nd=ezdxf.readfile(sys.argv[1])\n") + code, file});
    if (!py.waitForFinished(vxe2e::kHangMs) || py.exitCode() != 0) {
      ADD_FAILURE() << "ezdxf could not read " << file.toStdString() << ": " << py.readAllStandardError().toStdString();
      return {};
    }
    return QString::fromUtf8(py.readAllStandardOutput()).trimmed();
  }
  // The lines of the output that start with the word.
  static QStringList linesOf(const QString& output, const QString& word)
  {
    QStringList found;
    for (const QString& line : output.split(QLatin1Char('\n')))
      if (line.trimmed().startsWith(word + QLatin1Char(' ')))
        found << line.trimmed();
    return found;
  }

  vxtest::VirtualDisplay display;
  QTemporaryDir work;
  QTemporaryDir home;
};

} // namespace

TEST_F(AddOnAuthorProcess, SelectionsBlocksPointsAndUnitsAsAnAuthorMeetsThem)
{
  const QString drawing = work.filePath(QStringLiteral("author.dxf"));
  writeWithEzdxf(drawing, QString::fromLatin1(kDrawing));
  const QString saved = work.filePath(QStringLiteral("saved.dxf"));
  const QString output = run(drawing, QStringLiteral(
    "ADDONLOAD \"%1\"\n"
    "AUTHORSEL\n"
    "AUTHORBLOCK\n"
    "AUTHORCURVE\n"
    "AUTHORLISP\n"
    "AUTHORLINE\n"
    "(princ (strcat \"AFTERADDON \" (rtos (car (getvar \"LASTPOINT\")) 2 2) \",\" (rtos (cadr (getvar \"LASTPOINT\")) 2 2)))\n"
    "LINE 0,20 10,20\n"
    "\n"
    "(princ (strcat \"AFTERTYPED \" (rtos (car (getvar \"LASTPOINT\")) 2 2) \",\" (rtos (cadr (getvar \"LASTPOINT\")) 2 2)))\n"
    "AUTHORUNITS\n"
    "AUTHORERASE\n"
    "(progn (author-hook) (princ (strcat \"ERRNO \" (itoa (getvar \"ERRNO\")))))\n"
    "REDRAW\n"
    "(princ (strcat \"NEXTERRNO \" (itoa (getvar \"ERRNO\"))))\n"
    "SAVEAS \"%2\"\n"
    "QUIT\n").arg(kAddOn, saved));
  const std::string shown = output.toStdString();

  // Each mode selects what it names; markers restrict and select nothing themselves. The points
  // are the user's (the window from -1,-1 to 21,11 lies at 9,-1 to 31,11 in the world).
  const QStringList selections = linesOf(output, QStringLiteral("SEL"));
  const QStringList expected{
    "SEL _W 5100 A",          "SEL _C 5100 AB",        "SEL _WP 5100 A",         "SEL _CP 5100 AB",
    "SEL _F 5100 B",          "SEL _P 5100 B",         "SEL _L 5100 D",          "SEL _X 5100 ABCD",
    "SEL _X+filter 5100 C",   "SEL _A+filter 5100 ABCD", "SEL pick 5100 A",      "SEL _W_-L 5100 A",
    "SEL _W_+A 5100 A",       "SEL _W_+P 5100 A",      "SEL _W_+L 5100 A",       "SEL _F_-A 5100 B",
    "SEL _C_:S 5100 AB",      "SEL W 5100 A",          "SEL _WP_-P 5100 A",
  };
  EXPECT_EQ(selections, expected) << shown;
  // How the first member came in, with the points of that selection in the user's system.
  const QStringList ways = linesOf(output, QStringLiteral("WAY"));
  const QStringList expectedWays{
    "WAY _W 9 -1,-1,0 21,11,0",
    "WAY _WP 10 -1,-1,0 21,-1,0 21,11,0 -1,11,0",
    "WAY _F 6 25,-5,0 25,10,0",
    "WAY _P 8",
    "WAY _L 7",
    "WAY _X 11",
    "WAY pick 14 5,0,0",
  };
  EXPECT_EQ(ways, expectedWays) << shown;

  // The hook refuses B: it does not stay in the set; A came in by its name. ERRNO as the
  // add-on reads it back is 0 (the reading call clears it first); the refused call, the
  // add-on's last, leaves 94 for LISP to read after it. The next command's start, which the
  // add-ons hear through the interface, clears it. A forged set name keeps nothing.
  EXPECT_EQ(linesOf(output, QStringLiteral("HOOK")), QStringList{"HOOK 5100 -5001 1 0 0 0"}) << shown;
  EXPECT_EQ(linesOf(output, QStringLiteral("REF")), QStringList{"REF -5001"}) << shown;
  EXPECT_EQ(linesOf(output, QStringLiteral("ERRNO")), QStringList{"ERRNO 94"}) << shown;
  EXPECT_EQ(linesOf(output, QStringLiteral("NEXTERRNO")), QStringList{"NEXTERRNO 0"}) << shown;

  // BLOCK, LINE, DIMENSION, ENDBLK (the block done), INSERT, a dimension in the drawing, and a
  // dimension of no type refused.
  EXPECT_EQ(linesOf(output, QStringLiteral("BLOCK")), QStringList{"BLOCK 5100 5100 5100 -5005 5100 5100 -5001"}) << shown;

  // Curves answer in world coordinates (the line on A starts at 10,0 in the world); the last
  // entity, the dimension just made, is no curve: refused, its answer left as it was. The
  // named-objects dictionary holds the group dictionary; a line is no dictionary to rename in.
  EXPECT_EQ(linesOf(output, QStringLiteral("CURVE")),
            QStringList{"CURVE 5100 10,0,0 5100 20,0,0 5100 3.1416 -5001 -1,-1,-1"}) << shown;
  EXPECT_EQ(linesOf(output, QStringLiteral("DICT")), QStringList{"DICT 5100 DICTIONARY 0"}) << shown;
  // LISP evaluated by the add-on: a value, an error, a command cancelled inside it and a
  // function defined (its name comes back), each with its own status.
  EXPECT_EQ(linesOf(output, QStringLiteral("LISP")),
            (QStringList{"LISP 5100 5010 3", "LISP -5001 0 0", "LISP -5002 0 0", "LISP 5100 5005 0"})) << shown;
  // The add-on sets a LISP variable, calls the LISP function with an argument, which doubles
  // it, and reads it back; the function is known, a variable never set is not.
  EXPECT_EQ(linesOf(output, QStringLiteral("ENGINE")), QStringList{"ENGINE 5100 5100 40 5100 40 5100 -5001"}) << shown;
  // A command of the add-on that asks the engine to stop ends cancelled, as Escape ends it.
  EXPECT_EQ(linesOf(output, QStringLiteral("STOP")), QStringList{"STOP -5002"}) << shown;

  // LINE from the add-on and LINE typed, both in the user's system; LASTPOINT in it as well.
  EXPECT_EQ(linesOf(output, QStringLiteral("LINE")), QStringList{"LINE 5100"}) << shown;
  EXPECT_EQ(linesOf(output, QStringLiteral("AFTERADDON")), QStringList{"AFTERADDON 10.00,5.00"}) << shown;
  EXPECT_EQ(linesOf(output, QStringLiteral("AFTERTYPED")), QStringList{"AFTERTYPED 10.00,20.00"}) << shown;

  // Units over the file the program ships, in a fresh home.
  EXPECT_EQ(linesOf(output, QStringLiteral("UNITS")),
            QStringList{"UNITS 5100 25.400000 5100 12.000000 5100 212.000000"}) << shown;

  // A set the add-on holds answers the command's selection: the circle on C goes.
  EXPECT_EQ(linesOf(output, QStringLiteral("ERASE")), QStringList{"ERASE 5100 5100"}) << shown;

  // ezdxf reads the drawing whole: the block's header, its line and its dimension with the
  // points the add-on gave, the insert, the drawing's own dimension, and the lines in world
  // coordinates.
  const QString facts = readWithEzdxf(saved, QStringLiteral(
    "b=d.blocks.get('MARK')\n"
    "print('base', tuple(b.block.dxf.base_point), b.block.dxf.flags, repr(b.block.dxf.get('description', '')))\n"
    "for e in b: print('in', e.dxftype(), *(tuple(e.dxf.get(a)) for a in ('start','end','defpoint','text_midpoint','defpoint2','defpoint3') if e.dxf.hasattr(a)))\n"
    "m=d.modelspace()\n"
    "for e in m.query('INSERT'): print('insert', e.dxf.name, tuple(e.dxf.insert))\n"
    "for e in m.query('DIMENSION'): print('dim', e.dimtype, tuple(e.dxf.defpoint), tuple(e.dxf.defpoint2), tuple(e.dxf.defpoint3))\n"
    "for e in m.query('LINE[layer==\"0\"]'): print('line', tuple(e.dxf.start), tuple(e.dxf.end))\n"
    "print('circles', len(m.query('CIRCLE')), 'lines on A', len(m.query('LINE[layer==\"A\"]')))\n"));
  const QStringList lines = facts.split(QLatin1Char('\n'));
  EXPECT_TRUE(lines.contains("base (1.0, 2.0, 0.0) 2 'made by an add-on'")) << facts.toStdString();
  EXPECT_TRUE(lines.contains("in LINE (0.0, 0.0, 0.0) (8.0, 0.0, 0.0)")) << facts.toStdString();
  EXPECT_TRUE(lines.contains("in DIMENSION (8.0, 3.0, 0.0) (4.0, 3.0, 0.0) (0.0, 0.0, 0.0) (8.0, 0.0, 0.0)"))
      << facts.toStdString();
  EXPECT_TRUE(lines.contains("insert MARK (100.0, 100.0, 0.0)")) << facts.toStdString();
  EXPECT_TRUE(lines.contains("dim 0 (30.0, 40.0, 0.0) (30.0, 30.0, 0.0) (40.0, 30.0, 0.0)")) << facts.toStdString();
  EXPECT_TRUE(lines.contains("line (10.0, 0.0, 0.0) (20.0, 5.0, 0.0)")) << facts.toStdString();
  EXPECT_TRUE(lines.contains("line (10.0, 20.0, 0.0) (20.0, 20.0, 0.0)")) << facts.toStdString();
  EXPECT_TRUE(lines.contains("circles 0 lines on A 1")) << facts.toStdString();

  // The unit file the program copied into the home, damaged after a good relation: a unit
  // without a relation, closed at line 6.
  const QStringList found = linesOf(output, QStringLiteral("UNITFILE"));
  ASSERT_EQ(found.size(), 1) << shown;
  const QString unitFile = found.first().section(QLatin1Char(' '), 1);
  ASSERT_TRUE(QFileInfo(unitFile).absoluteFilePath().startsWith(QDir(home.path()).absolutePath())) << unitFile.toStdString();
  {
    QFile damaged(unitFile);
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    damaged.write("; kept, then broken\n%millimeter,mm\n$inch,in\n=25.4 millimeter\n$foot\n$yard\n=3 foot\n");
  }
  // With no one at a screen (offscreen), the warning the fault raises is told in the command
  // window. The first conversion reads the file and meets the fault; what came before it
  // stays: the second call converts inches and still knows no foot.
  const QString retry = run(QString(), QStringLiteral("ADDONLOAD \"%1\"\nAUTHORUNITS\nAUTHORUNITS\nQUIT\n").arg(kAddOn),
                            true);
  EXPECT_TRUE(retry.contains(QStringLiteral("Invalid relation in line 6."))) << retry.toStdString();
  const QStringList both = linesOf(retry, QStringLiteral("UNITS"));
  ASSERT_EQ(both.size(), 2) << retry.toStdString();
  EXPECT_TRUE(both.at(0).startsWith(QStringLiteral("UNITS -5001 "))) << retry.toStdString();
  EXPECT_TRUE(both.at(1).startsWith(QStringLiteral("UNITS 5100 25.400000 -5001 "))) << retry.toStdString();
}
