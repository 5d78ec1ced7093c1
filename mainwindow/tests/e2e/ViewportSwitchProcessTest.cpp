// Viewports of a sheet in the whole program on a virtual display, used as a drafter uses them:
// with one viewport active, a click into the other makes that one active (CVPORT), also while a
// command waits for a point; while a view command (ZOOM) waits, a click there is the command's
// and the active viewport stays. A double click steps from the sheet into a viewport (model space
// current there) and, onto the sheet beside the viewports, back to the sheet's own view.
#include "VexilOnDisplay.h"

#include <QLineF>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include <memory>

namespace {

using vxe2e::Vexil;

// Model space: a red square (0..100) and a blue one (1000..1100); the sheet Plan, shown, with
// viewport 2 onto the red square on its left and viewport 3 onto the blue one on its right.
void makeSheet(const QString& path)
{
    vxe2e::writeWithEzdxf(path, "def square(x,c):\n"
                                "  pts=[(x,x),(x+100,x),(x+100,x+100),(x,x+100),(x,x)]\n"
                                "  [m.add_line(pts[i],pts[i+1],dxfattribs={'color':c}) for i in range(4)]\n"
                                "square(0,1)\n"
                                "square(1000,5)\n"
                                "p=d.layouts.new('Plan')\n"
                                "p.page_setup(size=(297,210),margins=(0,0,0,0),units='mm')\n"
                                "a=p.add_viewport(center=(80,105),size=(120,120),view_center_point=(50,50),view_height=130)\n"
                                "b=p.add_viewport(center=(217,105),size=(120,120),view_center_point=(1050,1050),view_height=130)\n"
                                "a.dxf.id=2\n"
                                "b.dxf.id=3\n"
                                "d.layouts.set_active_layout('Plan')\n"
                                "d.header['$TILEMODE']=0\n");
}

// The program on the sheet of makeSheet, both viewports drawn; m_left and m_right are where the
// red and the blue square show.
class ViewportSwitchProcess : public ::testing::Test
{
protected:
    void startOnTheSheet()
    {
        ASSERT_TRUE(m_display.ok());
        const QString drawing = m_dir.filePath("sheet.dxf");
        makeSheet(drawing);
        m_vexil = std::make_unique<Vexil>(m_display.name(), m_dir.filePath("home"), drawing);
        ASSERT_TRUE(m_vexil->started("sheet"));
        int red = 0, blue = 0;
        m_left = vxe2e::waitForColour(m_display, m_dir.filePath("red.png"), Qt::red, true, &red);
        m_right = vxe2e::waitForColour(m_display, m_dir.filePath("blue.png"), Qt::blue, true, &blue);
        ASSERT_GT(red, 30) << "viewport 2 shows nothing";
        ASSERT_GT(blue, 30) << "viewport 3 shows nothing";
    }

    vxtest::VirtualDisplay m_display;
    QTemporaryDir m_dir;
    std::unique_ptr<Vexil> m_vexil;
    QRect m_left, m_right;
};

// Asks the program for CVPORT; what it answers, or -1.
int activeViewport(Vexil& vexil, int expected)
{
    static int asked = 0;
    const QByteArray tag = "CVPORT" + QByteArray::number(++asked) + "=";
    vexil.type(QStringLiteral("(princ (strcat \"%1\" (itoa (getvar \"CVPORT\"))))").arg(QString::fromLatin1(tag)));
    // The answer is one string: once its tag is there, so is its number.
    (void)expected;
    vexil.waitForOutput(tag);
    const QByteArray out = vexil.output();
    const int at = out.lastIndexOf(tag);
    if (at < 0)
        return -1;
    int end = at + tag.size();
    while (end < out.size() && out[end] >= '0' && out[end] <= '9')
        ++end;
    return end > at + tag.size() ? out.mid(at + tag.size(), end - at - tag.size()).toInt() : -1;
}

} // namespace

TEST_F(ViewportSwitchProcess, AClickMakesTheOtherViewportActiveUnlessAViewCommandWaits)
{
    ASSERT_NO_FATAL_FAILURE(startOnTheSheet());
    Vexil& vexil = *m_vexil;
    const QRect left = m_left, right = m_right;
    ASSERT_LT(left.right(), right.left()) << "the viewports are not side by side";

    // The first viewport onto the drawing becomes active.
    vexil.type("MODELMODE");
    ASSERT_EQ(activeViewport(vexil, 2), 2) << vexil.output().toStdString();

    // A click into the other viewport makes it active.
    vexil.click(right.center());
    EXPECT_EQ(activeViewport(vexil, 3), 3) << vexil.output().toStdString();

    // While LINE waits for its first point, a click into the other viewport switches too.
    vexil.type("LINE");
    vexil.click(left.center());
    vexil.key("Escape");
    EXPECT_EQ(activeViewport(vexil, 2), 2) << vexil.output().toStdString();

    // While ZOOM waits, the click is ZOOM's (a corner of its window): viewport 2 stays active.
    vexil.type("ZOOM");
    EXPECT_TRUE(vexil.waitForOutput("Specify corner of window")) << vexil.output().toStdString();
    vexil.click(right.center());
    vexil.key("Escape");
    vexil.key("Escape");
    EXPECT_EQ(activeViewport(vexil, 2), 2) << vexil.output().toStdString();

    // Back on the sheet's own view a single click picks on the sheet: no switch.
    vexil.type("SHEETMODE");
    ASSERT_EQ(activeViewport(vexil, 1), 1) << vexil.output().toStdString();
    vexil.click(right.center());
    vexil.key("Escape");
    EXPECT_EQ(activeViewport(vexil, 1), 1) << vexil.output().toStdString();

    vexil.quit(1);
}

namespace {

void doubleClick(const vxtest::VirtualDisplay& display, const QPoint& at)
{
    display.run("xdotool", { "mousemove", QString::number(at.x()), QString::number(at.y()) });
    display.settle();
    display.run("xdotool", { "click", "--repeat", "2", "--delay", "80", "1" });
    display.settle();
}

} // namespace

TEST_F(ViewportSwitchProcess, ADoubleClickStepsIntoAViewportAndOntoTheSheetBesideThem)
{
    ASSERT_NO_FATAL_FAILURE(startOnTheSheet());
    Vexil& vexil = *m_vexil;
    const vxtest::VirtualDisplay& display = m_display;
    const QRect left = m_left, right = m_right;
    vexil.type("SHEETMODE");
    ASSERT_EQ(activeViewport(vexil, 1), 1) << "the sheet's own view is not current\n" << vexil.output().toStdString();
    // The squares are 100 units in viewports 120 mm high that show 130 units: the viewports end
    // about 14 mm below them, the sheet 45 mm below them. A place 28 mm below the left square
    // lies on the sheet beside both viewports.
    const double pixelsPerMm = left.height() / (100.0 * 120.0 / 130.0);
    const QPoint besideViewports(left.center().x(), left.bottom() + int(28 * pixelsPerMm));

    // From the sheet into viewport 3: model space is current there.
    doubleClick(display, right.center());
    EXPECT_EQ(activeViewport(vexil, 3), 3) << vexil.output().toStdString();

    // Onto the sheet beside the viewports: the sheet's own view again.
    doubleClick(display, besideViewports);
    EXPECT_EQ(activeViewport(vexil, 1), 1) << vexil.output().toStdString();

    // With double-click actions off the steps stay; into viewport 2 this time.
    vexil.type("DBLCLKEDIT");
    vexil.type("0");
    doubleClick(display, left.center());
    EXPECT_EQ(activeViewport(vexil, 2), 2) << vexil.output().toStdString();

    // While ZOOM waits in the viewport, a double click on the sheet is used up: it stays current.
    vexil.type("ZOOM");
    EXPECT_TRUE(vexil.waitForOutput("Specify corner of window")) << vexil.output().toStdString();
    doubleClick(display, besideViewports);
    vexil.key("Escape");
    vexil.key("Escape");
    EXPECT_EQ(activeViewport(vexil, 2), 2) << vexil.output().toStdString();
    doubleClick(display, besideViewports);
    EXPECT_EQ(activeViewport(vexil, 1), 1) << vexil.output().toStdString();

    vexil.quit(1);
}

namespace {

// The lines of the saved drawing as ezdxf reads them, one a line: its space ("model" or the
// sheet's name), colour and ends.
QStringList linesOfSavedDrawing(const QString& path)
{
    QProcess read;
    read.start("/usr/bin/python3", { "-c",
        QStringLiteral("import ezdxf,sys\n"
                       "d=ezdxf.readfile(sys.argv[1])\n"
                       "for l in d.layouts:\n"
                       "  for e in l.query('LINE'):\n"
                       "    print('model' if l.is_modelspace else l.name,e.dxf.color,"
                       "'%.6f,%.6f %.6f,%.6f'%(e.dxf.start.x,e.dxf.start.y,e.dxf.end.x,e.dxf.end.y))\n"), path });
    if (!read.waitForFinished(vxe2e::kHangMs) || read.exitCode() != 0)
        return { QStringLiteral("unreadable: ") + QString::fromLocal8Bit(read.readAllStandardError()) };
    return QString::fromLocal8Bit(read.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

// The ends of the lines drawn in the session (colour by layer), in the order saved.
std::vector<std::pair<QString, QLineF>> drawnLines(const QStringList& facts)
{
    std::vector<std::pair<QString, QLineF>> lines;
    for (const QString& fact : facts) {
        const QStringList parts = fact.split(' ', Qt::SkipEmptyParts);
        if (parts.size() != 4 || parts[1] != QLatin1String("256"))
            continue;
        const auto point = [](const QString& p) {
            return QPointF(p.section(',', 0, 0).toDouble(), p.section(',', 1, 1).toDouble());
        };
        lines.emplace_back(parts[0], QLineF(point(parts[2]), point(parts[3])));
    }
    return lines;
}

} // namespace

// Stepped into a viewport by a double click, LINE reads typed and clicked points as the model
// points shown there and draws into model space: the saved drawing has the lines in model space
// at those points, none on the sheet.
TEST_F(ViewportSwitchProcess, ALineDrawnInTheActiveViewportIsSavedInModelSpace)
{
    ASSERT_NO_FATAL_FAILURE(startOnTheSheet());
    Vexil& vexil = *m_vexil;
    const QRect left = m_left;
    vexil.type("SHEETMODE");
    ASSERT_EQ(activeViewport(vexil, 1), 1) << vexil.output().toStdString();
    doubleClick(m_display, left.center());
    ASSERT_EQ(activeViewport(vexil, 2), 2) << vexil.output().toStdString();

    vexil.type("LINE");
    vexil.type("10,20");
    vexil.type("30,40");
    vexil.type("");
    // The red square spans model 0..100 over the box it shows in: a quarter and three quarters
    // of the way across are model 25 and 75.
    const auto screenOf = [&](double x, double y) {
        return QPoint(left.left() + int(std::lround(left.width() * x / 100.0)),
                      left.bottom() - int(std::lround(left.height() * y / 100.0)));
    };
    vexil.type("LINE");
    vexil.click(screenOf(25, 75));
    vexil.click(screenOf(75, 25));
    vexil.type("");

    const QString path = m_dir.filePath("sheet.dxf");
    vexil.type("QSAVE");
    std::vector<std::pair<QString, QLineF>> lines;
    QStringList facts;
    vxe2e::waitUntil([&] {
        facts = linesOfSavedDrawing(path);
        lines = drawnLines(facts);
        return lines.size() >= 2;
    }, 500);
    ASSERT_EQ(lines.size(), 2u) << facts.join('\n').toStdString() << "\n" << vexil.output().toStdString();
    EXPECT_EQ(lines[0].first.toStdString(), "model");
    EXPECT_EQ(lines[0].second, QLineF(10, 20, 30, 40));
    EXPECT_EQ(lines[1].first.toStdString(), "model");
    // A pixel of the screen is about a third of a model unit there.
    const double tolerance = 2.0 * 100.0 / std::max(1, left.width());
    EXPECT_NEAR(lines[1].second.p1().x(), 25, tolerance);
    EXPECT_NEAR(lines[1].second.p1().y(), 75, tolerance);
    EXPECT_NEAR(lines[1].second.p2().x(), 75, tolerance);
    EXPECT_NEAR(lines[1].second.p2().y(), 25, tolerance);

    vexil.quit(0);
}
