// Viewports of a sheet in the whole program on a virtual display, used as a drafter uses them:
// with one viewport active, a click into the other makes that one active (CVPORT), also while a
// command waits for a point; while a view command (ZOOM) waits, a click there is the command's
// and the active viewport stays. A double click steps from the sheet into a viewport (model space
// current there) and, onto the sheet beside the viewports, back to the sheet's own view.
#include "VexilOnDisplay.h"

#include <QTemporaryDir>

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
    vexil.waitForOutput(tag + QByteArray::number(expected));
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
    QThread::msleep(300);
    display.run("xdotool", { "click", "--repeat", "2", "--delay", "80", "1" });
    QThread::msleep(900);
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
