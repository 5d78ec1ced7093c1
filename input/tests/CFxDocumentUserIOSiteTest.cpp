// The input engine in a real view: a plain view widget bound to a display device over a
// drawing, shown through the document site (pixels to drawing points by the view's camera,
// picks through the view's spatial index, trackers painted over the cached picture).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <memory>
#include "CFxDisplayDeviceImpl.h"
#include "CFxDocument.h"
#include "CFxDocumentInputImpl.h"
#include "CFxDocumentUserIOSite.h"
#include "CFxEventFilter.h"
#include "CFxMainTracker.h"
#include "CFxOverallWindow.h"
#include "CFxSelectionSet.h"
#include "CFxSystemServicesFake.h"
#include "CFxUserIOImpl.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbCircle.h"
#include "OdDbDatabase.h"
#include "OdDbLine.h"
#include "OdDbSpline.h"
#include "OdDbViewport.h"

namespace {

class ViewDocument : public CFxDocument
{
public:
  CFxDatabase* GetFxDatabase() override { return nullptr; }
  CFxInputPointManager* GetInputPointManager() override { return nullptr; }
  QWidget* GetDocumentWindow() override { return view; }
  QWidget* GetViewWidget() override { return view; }
  bool IsCommandActive() override { return commandActive; }
  QWidget* view = nullptr;
  bool commandActive = false;
};

// A view of 200 x 200 pixels showing world (0,0)..(100,100): world (x, y) is pixel (2x, 200 - 2y).
struct ViewSite
{
  explicit ViewSite(OdDbDatabasePtr drawing = OdDbDatabasePtr())
  {
    db = drawing;
    if (db.isNull()) {
      db = OdDbDatabase::createObject();
      db->initialize(OdDb::kMetric);
    }
    widget = std::make_unique<CFxOverallWindow>(nullptr, &document, false);
    widget->resize(200, 200);
    device = std::make_unique<CFxDisplayDeviceImpl>(db.get());
    device->BindWidget(widget.get());
    device->onSize(QPoint(0, 200), QPoint(200, 0));
    device->InitializeLayout(db->findLayoutNamed(OdString(u"Model")));
    device->GetActiveView()->zoomExtents(OdGePoint3d(0, 0, 0), OdGePoint3d(100, 100, 0));
    document.view = widget.get();
    input = std::make_unique<CFxDocumentInputImpl>(&document);
    site = &input->Site();
    io = &input->Engine();
  }
  ~ViewSite()
  {
    input.reset();
    device.reset();
    widget.reset();
  }
  OdDbObjectId Add(OdDbEntity* entity)
  {
    OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite));
    return space->appendOdDbEntity(entity);
  }
  OdDbObjectId Line(double x1, double y1, double x2, double y2)
  {
    OdDbLinePtr line = OdDbLine::createObject();
    line->setStartPoint(OdGePoint3d(x1, y1, 0));
    line->setEndPoint(OdGePoint3d(x2, y2, 0));
    return Add(line);
  }
  QPoint At(double x, double y) const { return QPoint(int(x * 2), int(200 - y * 2)); }
  void Mouse(QEvent::Type type, double x, double y, Qt::MouseButton button = Qt::LeftButton,
             Qt::KeyboardModifiers modifiers = Qt::NoModifier)
  {
    const QPointF p(At(x, y));
    QMouseEvent e(type, p, widget->mapToGlobal(p), type == QEvent::MouseMove ? Qt::NoButton : button,
                  type == QEvent::MouseButtonPress ? button : Qt::NoButton, modifiers);
    QCoreApplication::sendEvent(widget.get(), &e);
  }
  void Click(double x, double y, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
  {
    Mouse(QEvent::MouseMove, x, y);
    Mouse(QEvent::MouseButtonPress, x, y, Qt::LeftButton, modifiers);
    Mouse(QEvent::MouseButtonRelease, x, y, Qt::LeftButton, modifiers);
  }
  void Key(int key)
  {
    QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(widget.get(), &e);
  }
  // Drawn pixels (not the background) in the square of half-side r around world (x, y).
  int Drawn(const QImage& image, double x, double y, int r = 1) const
  {
    const QRgb bg = device->Background().rgb() & 0xFFFFFF;
    const QPoint c = At(x, y);
    int n = 0;
    for (int py = c.y() - r; py <= c.y() + r; ++py)
      for (int px = c.x() - r; px <= c.x() + r; ++px)
        if (image.rect().contains(px, py) && (image.pixel(px, py) & 0xFFFFFF) != bg)
          ++n;
    return n;
  }

  ViewDocument document;
  OdDbDatabasePtr db;
  std::unique_ptr<CFxOverallWindow> widget;
  std::unique_ptr<CFxDisplayDeviceImpl> device;
  std::unique_ptr<CFxDocumentInputImpl> input;
  CFxDocumentUserIOSite* site = nullptr;
  CFxUserIOImpl* io = nullptr;
};

void Later(std::function<void()> step)
{
  QTimer::singleShot(0, step);
}

}  // namespace

TEST(CFxDocumentUserIOSite, ClicksAreDrawingPointsOfTheViewsCamera)
{
  ViewSite s;
  OdGePoint3d p;
  ASSERT_TRUE(s.site->PixelToWorld(s.At(30, 40), p));
  EXPECT_NEAR(p.x, 30, 1e-9);
  EXPECT_NEAR(p.y, 40, 1e-9);
  EXPECT_NEAR(s.site->WorldPerPixel(), 0.5, 1e-9);

  Later([&] { s.Click(25, 75); });
  ASSERT_EQ(s.io->GetPoint(QStringLiteral("Point"), nullptr, nullptr, p), 5100);
  EXPECT_TRUE(p.isEqualTo(OdGePoint3d(25, 75, 0)));
  EXPECT_TRUE(s.site->LastPoint().isEqualTo(p)) << "the drawing's LASTPOINT is the answer";
  EXPECT_EQ(CFxEventFilter::Instance().LoopCount(), 0);
}

// On a sheet whose viewport onto the drawing is active, a click is the model point shown under
// the cursor in that viewport; with the sheet's own view active it stays a sheet point.
TEST(CFxDocumentUserIOSite, ClicksInTheActiveViewportAreModelPoints)
{
  ViewSite s;
  // Viewport 2 over sheet x 30..70, y 30..70, showing model (0, 0)..(100, 100): a scale of 0.4.
  OdSmartPtr<OdDbViewport> vp = OdDbViewport::createObject();
  vp->setCenterPoint(OdGePoint3d(50, 50, 0));
  vp->setWidth(40);
  vp->setHeight(40);
  vp->setNumber(2);
  vp->setStatus(2);
  vp->setViewCenter(OdGePoint2d(50, 50));
  vp->setViewHeight(100);
  OdDbBlockTableRecordPtr sheet = OdDbBlockTableRecord::cast(s.db->getPaperSpaceId().openObject(OdDb::kForWrite));
  sheet->appendOdDbEntity(vp);
  s.db->setTILEMODE(false);
  s.device->InitializeLayout(sheet->getLayoutId());
  s.device->GetActiveView()->zoomExtents(OdGePoint3d(0, 0, 0), OdGePoint3d(100, 100, 0));

  s.db->setCVPORT(2);
  OdGePoint3d p;
  ASSERT_TRUE(s.site->PixelToWorld(s.At(40, 50), p));
  EXPECT_NEAR(p.x, 25, 1e-9);
  EXPECT_NEAR(p.y, 50, 1e-9);
  EXPECT_NEAR(s.site->WorldPerPixel(), 1.25, 1e-9) << "model units per pixel in the viewport";
  Later([&] { s.Click(60, 60); });
  ASSERT_EQ(s.io->GetPoint(QStringLiteral("Point"), nullptr, nullptr, p), 5100);
  EXPECT_TRUE(p.isEqualTo(OdGePoint3d(75, 75, 0)));

  s.db->setCVPORT(1);
  ASSERT_TRUE(s.site->PixelToWorld(s.At(40, 50), p));
  EXPECT_NEAR(p.x, 40, 1e-9);
  EXPECT_NEAR(p.y, 50, 1e-9);
  EXPECT_NEAR(s.site->WorldPerPixel(), 0.5, 1e-9);
}

// LIMCHECK bounds model points: in a sheet's viewport as in the model, not on the sheet itself.
TEST(CFxDocumentUserIOSite, TheLimitsBoundModelPointsOnly)
{
  ViewSite s;
  s.db->setLIMMIN(OdGePoint2d(0, 0));
  s.db->setLIMMAX(OdGePoint2d(10, 10));
  s.db->setLIMCHECK(1);
  const OdGePoint3d outside(50, 50, 0);
  EXPECT_FALSE(s.io->IsPointWithinLimits(outside)) << "the model";
  s.db->setTILEMODE(false);
  s.db->setCVPORT(2);
  EXPECT_FALSE(s.io->IsPointWithinLimits(outside)) << "a viewport of the sheet";
  s.db->setCVPORT(1);
  EXPECT_TRUE(s.io->IsPointWithinLimits(outside)) << "the sheet itself";
}

TEST(CFxDocumentUserIOSite, RubberLineIsPaintedOverThePictureAndGoneAfterwards)
{
  ViewSite s;
  s.widget->show();
  const OdGePoint3d base(10, 10, 0);
  s.widget->grab();  // the picture of the drawing is made
  QImage during;
  bool fullRepaint = true;
  Later([&] {
    s.Mouse(QEvent::MouseMove, 90, 10);
    during = s.widget->grab().toImage();
    fullRepaint = s.widget->Canvas().GetLastPaint().full;
    s.Click(90, 10);
  });
  OdGePoint3d p;
  ASSERT_EQ(s.io->GetPoint(QStringLiteral("Next"), nullptr, &base, p), 5100);
  EXPECT_GT(s.Drawn(during, 50, 10), 0) << "the rubber line runs from the base to the cursor";
  EXPECT_EQ(s.Drawn(during, 50, 50), 0);
  const QImage after = s.widget->grab().toImage();
  EXPECT_EQ(s.Drawn(after, 50, 10), 0) << "no tracker is left once the prompt ended";
  EXPECT_FALSE(fullRepaint) << "moving the cursor paints the tracker over the kept picture";
}

TEST(CFxDocumentUserIOSite, SelectionPicksAndWindowsThroughTheViewsIndex)
{
  ViewSite s;
  const OdDbObjectId a = s.Line(10, 10, 40, 10);
  const OdDbObjectId b = s.Line(60, 60, 80, 80);
  OdDbCirclePtr c = OdDbCircle::createObject();
  c->setCenter(OdGePoint3d(50, 30, 0));
  c->setRadius(5);
  const OdDbObjectId circle = s.Add(c);

  // A pick on the first line (within PICKBOX pixels), a window from left to right around the
  // second one only, then Enter.
  CFxSelectionSet set(s.site->PickSource());
  Later([&] {
    s.Click(20, 10.5);
    Later([&] {
      s.Click(55, 90);
      Later([&] {
        s.Click(90, 55);
        Later([&] { s.io->PostInput(QStringLiteral("\n")); });
      });
    });
  });
  ASSERT_EQ(s.io->GetSelection(QStringLiteral("Select objects"), set), 5100);
  EXPECT_EQ(set.GetIdArray(), (std::vector<OdDbObjectId>{ a, b }));
  EXPECT_FALSE(set.IsMember(circle));

  // A crossing (right to left) that only touches the circle selects it.
  CFxSelectionSet crossing(s.site->PickSource());
  Later([&] {
    s.Click(53, 20);
    Later([&] {
      s.Click(51, 40);
      Later([&] { s.io->PostInput(QStringLiteral("\n")); });
    });
  });
  ASSERT_EQ(s.io->GetSelection(QStringLiteral("Select objects"), crossing), 5100);
  EXPECT_EQ(crossing.GetIdArray(), (std::vector<OdDbObjectId>{ circle }));

  // Windows and crossings through the index: boxes wholly inside are taken as they are, boxes
  // across the edge by the true outline (the diagonal line's box meets each rectangle).
  struct Area { const char* what; QPointF from, to; bool crossing; std::vector<OdDbObjectId> ids; };
  const Area areas[] = {
    { "window around the diagonal's box", { 55, 55 }, { 90, 90 }, false, { b } },
    { "window across the diagonal", { 65, 55 }, { 90, 90 }, false, {} },
    { "crossing through the diagonal", { 65, 55 }, { 90, 90 }, true, { b } },
    { "crossing its box beside the line", { 70, 60 }, { 80, 68 }, true, {} },
  };
  for (const Area& area : areas) {
    CFxSelectionSet set(s.site->PickSource());
    area.crossing ? set.SelectByCrossingWindow(area.from, area.to) : set.SelectByWindow(area.from, area.to);
    EXPECT_EQ(set.GetIdArray(), area.ids) << area.what;
  }

  // Erased entities are no longer found.
  a.openObject(OdDb::kForWrite)->erase();
  CFxSelectionSet all(s.site->PickSource());
  EXPECT_EQ(all.SelectAll(), 2);
  EXPECT_EQ(all.SelectByPoint(QPointF(20, 10), 1.0), 0);
  CFxSelectionSet window(s.site->PickSource());
  EXPECT_EQ(window.SelectByWindow(QPointF(0, 0), QPointF(45, 15)), 0) << "an erased entity inside a window";
}

TEST(CFxDocumentUserIOSite, PromptHtmlBecomesCommandLineText)
{
  struct Case { const char* html; const char* plain; };
  const Case cases[] = {
    { "\n<b>Specify first point&raquo;</b> ", "\nSpecify first point " },
    { "\nOptions: <u>U</u>ndo or<br><b>Next&raquo;</b> ", "\nOptions: Undo or\nNext " },
    { "Default: <font color=\"#ff0\"><b>a&lt;b &amp; c</b></font><br> ", "Default: a<b & c\n " },
    { "*Cancel*", "*Cancel*" },
    { "a<BR />b<br/>c<br\t>d<brx>e", "a\nb\nc\nde" },
    { "x < y <br>z", "x < y \nz" },
    { "caf&eacute; &#65;&#39;&#x42; &#; &amp;lt; & ;", "caf\u00e9 A'B &#; &lt; & ;" },
    { "unclosed <b tag &gt; 1", "unclosed <b tag > 1" },
  };
  for (const Case& c : cases)
    EXPECT_EQ(CFxDocumentUserIOSite::PlainText(QString::fromUtf8(c.html)), QString::fromUtf8(c.plain)) << c.html;
}

// A script writes the same few prompts over and over among ever new ones: each is printed
// as its own plain text, however they alternate.
TEST(CFxDocumentUserIOSite, PromptsWrittenAgainArePrintedAsTheirText)
{
  CFxSystemServicesFake services;
  CFxSystemServices* previous = GetFxSystemServices();
  SetFxSystemServices(&services);
  ViewDocument document;
  {
    CFxDocumentUserIOSite site(&document);
    QStringList expected;
    for (int round = 0; round < 3; ++round) {
      for (int i = 0; i < 6; ++i) {
        site.WriteToCommandWindow(QStringLiteral("\n<b>Prompt %1 &lt;%2&gt;&raquo;</b> ").arg(i).arg(i == 5 ? round : 0));
        expected << QStringLiteral("\nPrompt %1 <%2> ").arg(i).arg(i == 5 ? round : 0);
        site.WriteToCommandWindow(QStringLiteral("answer &amp; %1").arg(i));
        expected << QStringLiteral("answer & %1").arg(i);
      }
    }
    EXPECT_EQ(services.printed, expected);
  }
  SetFxSystemServices(previous);
}

TEST(CFxDocumentUserIOSite, WithoutAViewNothingAnswersByClicks)
{
  ViewDocument document;
  CFxDocumentUserIOSite site(&document);
  OdGePoint3d p;
  EXPECT_FALSE(site.PixelToWorld(QPoint(1, 1), p));
  EXPECT_EQ(site.ViewWidget(), nullptr);
  CFxSelectionSet set(site.PickSource());
  EXPECT_EQ(set.SelectAll(), 0);
  EXPECT_EQ(site.LastPoint(), OdGePoint3d());
}

TEST(CFxDocumentUserIOSite, IdleClicksFillThePickfirstSetThatTheNextSelectionTakes)
{
  ViewSite s;
  s.widget->show();
  const OdDbObjectId a = s.Line(10, 10, 40, 10);
  const OdDbObjectId b = s.Line(60, 60, 80, 80);
  CFxSelectionSet& pickfirst = *s.site->PickfirstSet();
  // The document's main tracker stays among its trackers; an idle selection leaves no other.
  const std::vector<CFxTracker*> onlyTheMainTracker{ &s.input->MainTracker() };
  ASSERT_EQ(s.io->Trackers(), onlyTheMainTracker);
  // An idle press sends "._MAINSELECT " with its point (the tracker's own tests show what is
  // sent); the command then runs the tracker's pick with that point, as here.
  const auto select = [&](double x, double y, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    s.Click(x, y, modifiers);
    return s.input->MainTracker().MainSelect(OdGePoint3d(x, y, 0));
  };

  select(20, 10);
  EXPECT_EQ(pickfirst.GetIdArray(), (std::vector<OdDbObjectId>{ a }));
  EXPECT_GT(s.Drawn(s.widget->grab().toImage(), 30, 10), 0) << "the set is shown over the view";

  // Beside every entity: the other corner is asked for, and a click there closes the window.
  Later([&] {
    s.Mouse(QEvent::MouseMove, 70, 75);
    Later([&] { s.Click(90, 55); });
  });
  select(55, 90);
  EXPECT_EQ(pickfirst.GetIdArray(), (std::vector<OdDbObjectId>{ a, b }));
  EXPECT_EQ(s.io->Trackers(), onlyTheMainTracker) << "the window's tracker stays after it closed";

  // Shift takes an entity out; while a command runs, clicks are its prompts', not the set's.
  select(20, 10, Qt::ShiftModifier);
  EXPECT_EQ(pickfirst.GetIdArray(), (std::vector<OdDbObjectId>{ b }));
  s.document.commandActive = true;
  s.Click(20, 10);
  EXPECT_EQ(pickfirst.GetLength(), 1);
  s.document.commandActive = false;

  // A selection prompt takes the set at once and empties it.
  CFxSelectionSet taken(s.site->PickSource());
  EXPECT_EQ(s.io->GetSelection(QStringLiteral("Select objects"), taken), 5100);
  EXPECT_EQ(taken.GetIdArray(), (std::vector<OdDbObjectId>{ b }));
  EXPECT_TRUE(pickfirst.IsEmpty());

  // Esc in the view empties the set.
  select(20, 10);
  EXPECT_FALSE(pickfirst.IsEmpty());
  s.Key(Qt::Key_Escape);
  EXPECT_TRUE(pickfirst.IsEmpty());
  EXPECT_EQ(s.io->Trackers(), onlyTheMainTracker);
}

// Kinds whose outline the engine cannot give (a leader here; dimensions, hatches, multiline
// text alike) are marked as selected along what the view draws of them.
TEST(CFxDocumentUserIOSite, ASelectedLeaderIsMarkedAlongItsLines)
{
  OdDbDatabasePtr drawing = OdDbDatabase::createObject();
  // A yellow leader (20, 20) (40, 40) (60, 40), written by ezdxf.
  drawing->readFile(OdString(QStringLiteral(VX_TEST_DATA_DIR "/../../../platform/render/tests/data/kinds/leader.dxf")));
  ViewSite s(drawing);
  s.widget->show();
  s.widget->grab();
  const QRgb marked = qRgb(255, 200, 0);
  const auto markedAround = [&](double x, double y) {
    const QImage image = s.widget->grab().toImage();
    const QPoint c = s.At(x, y);
    int n = 0;
    for (int py = c.y() - 3; py <= c.y() + 3; ++py)
      for (int px = c.x() - 3; px <= c.x() + 3; ++px)
        if (image.rect().contains(px, py) && (image.pixel(px, py) & 0xFFFFFF) == (marked & 0xFFFFFF))
          ++n;
    return n;
  };
  EXPECT_EQ(markedAround(50, 40), 0);
  s.Click(30, 30);
  s.input->MainTracker().MainSelect(OdGePoint3d(30, 30, 0));
  ASSERT_EQ(s.site->PickfirstSet()->GetLength(), 1);
  EXPECT_GT(markedAround(50, 40), 0) << "the selected leader is not marked";
  EXPECT_GT(markedAround(30, 30), 0) << "the selected leader is not marked";
  EXPECT_EQ(markedAround(50, 60), 0) << "marked off the leader";
}

// A spline is picked on its curve, in the middle of its box, not only on the edges of that box.
TEST(CFxDocumentUserIOSite, ASplineIsPickedOnItsCurve)
{
  ViewSite s;
  s.widget->show();
  OdDbSplinePtr spline = OdDbSpline::createObject();
  spline->setFitData({ { 10, 50, 0 }, { 30, 80, 0 }, { 50, 50, 0 }, { 70, 20, 0 }, { 90, 50, 0 } }, 3, 0.0);
  const OdDbObjectId id = s.Add(spline);
  spline.release();
  s.widget->grab();
  CFxSelectionSet& pickfirst = *s.site->PickfirstSet();
  // A click that picks nothing opens a window: a corner to its right closes it, enclosing
  // nothing (the steps go with the view when the pick takes the spline at once).
  QTimer::singleShot(0, s.widget.get(), [&] {
    s.Mouse(QEvent::MouseMove, 52, 49);
    QTimer::singleShot(0, s.widget.get(), [&] { s.Click(52, 49); });
  });
  s.Click(50, 50);
  s.input->MainTracker().MainSelect(OdGePoint3d(50, 50, 0));
  EXPECT_EQ(pickfirst.GetIdArray(), (std::vector<OdDbObjectId>{ id }));
}

TEST(CFxDocumentUserIOSite, ObjectSnapOverridesTakeTheNextPickFromTheEntity)
{
  ViewSite s;
  s.Line(10, 10, 40, 10);
  OdDbCirclePtr c = OdDbCircle::createObject();
  c->setCenter(OdGePoint3d(70, 50, 0));
  c->setRadius(10);
  s.Add(c);

  // "END", then a pick a little off the line's end: the end itself.
  OdGePoint3d p;
  Later([&] {
    s.io->PostInput(QStringLiteral("END\n"));
    Later([&] { s.Click(38.5, 11); });
  });
  ASSERT_EQ(s.io->GetPoint(QStringLiteral("Point"), nullptr, nullptr, p), 5100);
  EXPECT_TRUE(p.isEqualTo(OdGePoint3d(40, 10, 0)));

  // "cen" (any case) picked on the circle: its centre. A snap that finds nothing says so, and
  // the prompt keeps waiting for its point.
  Later([&] {
    s.io->PostInput(QStringLiteral("cen\n"));
    Later([&] {
      s.Click(20, 80);
      Later([&] {
        s.io->PostInput(QStringLiteral("_CENter\n"));
        Later([&] { s.Click(80.5, 50); });
      });
    });
  });
  ASSERT_EQ(s.io->GetPoint(QStringLiteral("Point"), nullptr, nullptr, p), 5100);
  EXPECT_TRUE(p.isEqualTo(OdGePoint3d(70, 50, 0)));

  // Two letters are never a snap: "EN" is refused as a point, and Esc ends the prompt.
  Later([&] {
    s.io->PostInput(QStringLiteral("EN\n"));
    Later([&] { s.io->PostInput(QString(QChar(0x1b))); });
  });
  EXPECT_EQ(s.io->GetPoint(QStringLiteral("Point"), nullptr, nullptr, p), -5002);
}

// The main tracker is one of the document's trackers; where the cursor moved over the view
// while no prompt waited is where the next prompt's trackers start.
TEST(CFxDocumentUserIOSite, APromptsTrackersStartWhereTheCursorIsInTheView)
{
  ViewSite s;
  EXPECT_TRUE(s.io->HasTracker(&s.input->MainTracker()));
  s.Mouse(QEvent::MouseMove, 30, 40);
  OdGePoint3d atStart(-1, -1, -1);
  Later([&] {
    atStart = s.io->GetPrimaryPoint();
    s.Click(10, 10);
  });
  OdGePoint3d p;
  ASSERT_EQ(s.io->GetPoint(QStringLiteral("Point"), nullptr, nullptr, p), 5100);
  EXPECT_NEAR(atStart.x, 30, 0.6);
  EXPECT_NEAR(atStart.y, 40, 0.6);
}
