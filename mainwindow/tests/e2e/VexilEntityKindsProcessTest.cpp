// The whole program on a virtual display opens drawings made by ezdxf, one entity kind each, in
// green on the black model space: each kind shows, a window selection erases it, U brings it
// back, and SAVEAS writes it so that ezdxf reads the same kind back (a dimension with the block
// that draws it, whether its file gave one or not).
#include "VexilOnDisplay.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace {

using vxe2e::Vexil;
using vxe2e::waitForColour;

// Writes the drawing: the python lines add to model space m of drawing d; the saved view shows
// (0, 0)..(100, 100) and more.
void makeDrawing(const QString& path, const QString& script)
{
  vxe2e::writeWithEzdxf(path, QStringLiteral("from ezdxf.math import Vec2\n"
                                             "from ezdxf.render import mleader\n"
                                             "d.set_modelspace_vport(height=140, center=(50,50))\n")
                                  + script);
}

// What ezdxf reads of model space: the kinds of its entities, with the fact that tells each
// kept its data.
QStringList kindsOf(const QString& path)
{
  QProcess read;
  read.start("/usr/bin/python3", { "-c",
      QStringLiteral("import ezdxf,sys\n"
                     "for e in ezdxf.readfile(sys.argv[1]).modelspace():\n"
                     "  t=e.dxftype()\n"
                     "  if t=='MTEXT': t+=' '+e.text\n"
                     "  elif t=='HATCH': t+=' %d paths'%len(e.paths)\n"
                     "  elif t=='INSERT': t+=' %dx%d'%(e.dxf.row_count,e.dxf.column_count)\n"
                     "  elif t=='DIMENSION': t+=' '+('block' if e.get_geometry_block() else 'no block')\n"
                     "  elif t=='LEADER': t+=' %d vertices'%len(e.vertices)\n"
                     "  print(t)\n"), path });
  if (!read.waitForFinished(vxe2e::kHangMs) || read.exitCode() != 0)
    return { QStringLiteral("unreadable: ") + QString::fromLocal8Bit(read.readAllStandardError()) };
  return QString::fromLocal8Bit(read.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

struct Kind
{
  const char* name;
  const char* script;
  const char* saved;   // what ezdxf reads back
};

const Kind entityKinds[] = {
    { "multiline text", "m.add_mtext('Hello {\\\\C3;World}\\\\PAgain', dxfattribs={'insert':(10,80),'char_height':10,'color':3,'width':90})",
      "MTEXT Hello {\\C3;World}\\PAgain" },
    { "dimension", "m.add_linear_dim(base=(50,50),p1=(10,20),p2=(90,20),dxfattribs={'color':3}).render()", "DIMENSION block" },
    // Drawn from its points, and saved with the block that draws it.
    { "dimension without its block", "m.add_linear_dim(base=(50,50),p1=(10,20),p2=(90,20),dxfattribs={'color':3})",
      "DIMENSION block" },
    { "solid hatch", "h=m.add_hatch(color=3)\nh.paths.add_polyline_path([(20,20),(80,20),(80,80),(20,80)],is_closed=True)",
      "HATCH 1 paths" },
    { "pattern hatch", "h=m.add_hatch(color=3)\nh.set_pattern_fill('ANSI37',color=3,scale=2)\n"
                       "h.paths.add_polyline_path([(20,20),(80,20),(80,80),(20,80)],is_closed=True)", "HATCH 1 paths" },
    { "insert array", "b=d.blocks.new('SQ')\nb.add_lwpolyline([(0,0),(10,0),(10,10),(0,10)],close=True,dxfattribs={'color':3})\n"
                      "m.add_blockref('SQ',(10,10)).grid(size=(3,3),spacing=(30,30))", "INSERT 3x3" },
    { "leader", "m.add_leader([(10,10),(50,50),(90,50)],dxfattribs={'color':3})", "LEADER 3 vertices" },
    { "multileader", "b=m.add_multileader_mtext('Standard',dxfattribs={'color':3})\nb.set_content('ML',char_height=8)\n"
                     "b.add_leader_line(mleader.ConnectionSide.left,[Vec2(10,10)])\nb.build(insert=Vec2(50,50))", "MULTILEADER" },
    { "3D face", "m.add_3dface([(10,10),(90,10),(90,90),(10,90)],dxfattribs={'color':3})", "3DFACE" },
    { "solid", "m.add_solid([(10,10),(90,10),(10,90),(90,90)],dxfattribs={'color':3})", "SOLID" },
    { "point", "d.header['$PDMODE']=3\nd.header['$PDSIZE']=20\nm.add_point((50,50),dxfattribs={'color':3})", "POINT" },
};

// Each kind in a program of its own (and a test case of its own, so that the kinds can run side
// by side).
class EachEntityKindProcess : public ::testing::TestWithParam<Kind>
{
};

} // namespace

TEST_P(EachEntityKindProcess, ShowsIsErasedByAWindowComesBackWithUndoAndIsSaved)
{
  vxtest::VirtualDisplay display;
  ASSERT_TRUE(display.ok());
  const Kind& c = GetParam();
  {
    SCOPED_TRACE(c.name);
    QTemporaryDir dir;
    const QString drawing = dir.filePath("kind.dxf");
    makeDrawing(drawing, QString::fromUtf8(c.script));
    Vexil vexil(display.name(), dir.filePath("home"), drawing);
    ASSERT_TRUE(vexil.started("kind"));

    int green = 0;
    waitForColour(display, dir.filePath("opened.png"), Qt::green, true, &green);
    EXPECT_GT(green, 30) << "not drawn";

    vexil.type("ERASE");
    vexil.type("W");
    vexil.type("2,2");
    vexil.type("118,118");
    vexil.type("");
    waitForColour(display, dir.filePath("erased.png"), Qt::green, false, &green);
    EXPECT_LT(green, 20) << "not erased by the window";

    vexil.type("U");
    waitForColour(display, dir.filePath("undone.png"), Qt::green, true, &green);
    EXPECT_GT(green, 30) << "not back after U";

    const QString saved = dir.filePath("saved.dxf");
    // The file name on the command line, not in a dialog.
    vexil.type(QStringLiteral("SETVAR"));
    vexil.type(QStringLiteral("FILEDIA"));
    vexil.type(QStringLiteral("0"));
    vexil.type(QStringLiteral("SAVEAS"));
    vexil.type(saved);
    QStringList kinds;
    vxe2e::waitUntil([&] {
      if (QFile::exists(saved))
        kinds = kindsOf(saved);
      return !kinds.isEmpty();
    }, 500);
    EXPECT_EQ(kinds, QStringList{ QString::fromUtf8(c.saved) });

    vexil.type("QUIT");
    ASSERT_TRUE(vexil.process().waitForFinished(vxe2e::kHangMs)) << "the program did not end";
    EXPECT_EQ(vexil.process().exitCode(), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, EachEntityKindProcess, ::testing::ValuesIn(entityKinds),
                         [](const ::testing::TestParamInfo<Kind>& info) {
                           std::string name;
                           for (const char* p = info.param.name; *p; ++p)
                             if (std::isalnum(static_cast<unsigned char>(*p)))
                               name += *p;
                           return name;
                         });

TEST(VexilEntityKindsProcess, ADrawingSavedOnItsSheetShowsModelSpaceInTheViewport)
{
  vxtest::VirtualDisplay display;
  ASSERT_TRUE(display.ok());
  QTemporaryDir dir;
  const QString drawing = dir.filePath("sheet.dxf");
  makeDrawing(drawing, QStringLiteral(
      "m.add_circle((50,50),30,dxfattribs={'color':3})\n"
      "s=d.layouts.new('Sheet')\n"
      "s.page_setup(size=(297,210),margins=(0,0,0,0),units='mm')\n"
      "s.add_viewport(center=(148,105),size=(150,150),view_center_point=(50,50),view_height=100)\n"
      "d.layouts.set_active_layout('Sheet')\n"
      "d.header['$TILEMODE']=0"));
  Vexil vexil(display.name(), dir.filePath("home"), drawing);
  ASSERT_TRUE(vexil.started("sheet"));
  int green = 0;
  const QRect circle = waitForColour(display, dir.filePath("sheet.png"), Qt::green, true, &green);
  EXPECT_GT(green, 30) << "the viewport shows nothing";
  EXPECT_NEAR(circle.width(), circle.height(), 4);

  // ZOOM E shows the sheet, the circle in it.
  vexil.type("ZOOM");
  vexil.type("E");
  const QRect zoomed = waitForColour(display, dir.filePath("zoomed.png"), Qt::green, true, &green);
  EXPECT_GT(green, 30) << "ZOOM E left the sheet blank";
  EXPECT_GT(zoomed.width(), 20);

  vexil.type("QUIT");
  vexil.type("N");
  ASSERT_TRUE(vexil.process().waitForFinished(vxe2e::kHangMs)) << "the program did not end";
}
