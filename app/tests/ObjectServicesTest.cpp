// The service object's graphics and object services that this platform can give: the nested
// interface lock, the raster-image explode overrule, the modeler-creator kinds and the refusals
// of the OLE service.
#include "CFxRasterImageExplodeOverrule.h"
#include "CFxMessageBox.h"
#include "ole/CFxOleServer.h"
#include "CFxSystemServicesImpl.h"
#include "DxfTags.h"
#include "CFxUserInterfaceLock.h"
#include "OdDbDatabase.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbLine.h"
#include "CFxVectorizeDevice.h"
#include "CFxGeometryClipper.h"
#include "CFxRasterImage.h"
#include "OdDbRasterImage.h"
#include "OdError.h"
#include "OdRxClass.h"
#include "OdStaticRxObject.h"
#include "ServiceStartupEnvironment.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QMessageBox>
#include <QCloseEvent>
#include <QDockWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QToolBar>
#include <gtest/gtest.h>

namespace {

// Checks the interface lock, the explode overrule for raster images and the service object's
// calls, mostly by comparing results with values worked out by hand. The lock tests build the
// small main window below and drive one shared lock object, so they must bring its depth back to
// zero for the next test. The explode tests call the overrule directly or through the engine and
// compare the resulting lines with expected corners. The tests that start the services follow one
// order: environment, Initialize, work with the objects, drop them, Uninitialize.
struct Window
{
  // The docks, toolbar and document widget already exist here, since member initialisers run
  // before this body. Adding them gives them to the main window, which deletes them in its own
  // destructor, so the raw pointers need no delete.
  Window()
  {
    // The object name is what sets this dock apart from the other one: the lock is handed only the
    // main window and the document widget, never the dock itself.
    command->setObjectName("CommandWindow");
    other->setObjectName("Properties");
    window.addDockWidget(Qt::BottomDockWidgetArea, command);
    window.addDockWidget(Qt::LeftDockWidgetArea, other);
    window.addToolBar(tools);
    window.menuBar()->addMenu("File");
    window.setCentralWidget(document);
  }
  QMainWindow window;
  QDockWidget* command = new QDockWidget;
  QDockWidget* other = new QDockWidget;
  QToolBar* tools = new QToolBar;
  QWidget* document = new QWidget;
  bool allEnabled() const
  {
    return command->isEnabled() && other->isEnabled() && tools->isEnabled() && window.menuBar()->isEnabled()
           && document->isEnabled();
  }
  // Leaves the command window out on purpose, because whether it is disabled too depends on the
  // second argument of Set; the tests check it separately.
  bool othersDisabled() const
  {
    return !other->isEnabled() && !tools->isEnabled() && !window.menuBar()->isEnabled() && !document->isEnabled();
  }
};

TEST(UserInterfaceLock, NestedCallsSwitchOnlyAtTheOutermostLevel)
{
  Window w;
  CFxUserInterfaceLock& lock = CFxUserInterfaceLock::instance();
  // The lock outlives each test's window, so a depth left over from an earlier test would spoil
  // the counts here; the assertion stops the test at once in that case.
  ASSERT_EQ(lock.Depth(), 0);
  lock.Set(true, true, &w.window, w.document);
  lock.Set(true, true, &w.window, w.document);
  // The depth goes 1, 2, 1 and then 0. After this first enable one disable is still open, so
  // everything must stay disabled; only the second enable switches the widgets back.
  lock.Set(false, true, &w.window, w.document);
  EXPECT_TRUE(w.othersDisabled());
  EXPECT_FALSE(w.command->isEnabled());
  lock.Set(false, true, &w.window, w.document);
  EXPECT_TRUE(w.allEnabled());
  EXPECT_EQ(lock.Depth(), 0);
}

TEST(UserInterfaceLock, TheCommandWindowStaysUsableUnlessIncluded)
{
  Window w;
  CFxUserInterfaceLock& lock = CFxUserInterfaceLock::instance();
  // With false as the second argument the command window is left enabled while the rest is
  // disabled. The matching enable passes the same false.
  lock.Set(true, false, &w.window, w.document);
  EXPECT_TRUE(w.othersDisabled());
  EXPECT_TRUE(w.command->isEnabled());
  lock.Set(false, false, &w.window, w.document);
  EXPECT_TRUE(w.allEnabled());
}

TEST(UserInterfaceLock, AnUnmatchedEnableDoesNotLeaveTheNextDisableWithoutEffect)
{
  Window w;
  CFxUserInterfaceLock& lock = CFxUserInterfaceLock::instance();
  // An enable with nothing to undo must leave the depth at 0. Were it to fall to -1, the next
  // disable would only bring it back to 0 and the window would stay usable.
  lock.Set(false, true, &w.window, w.document);
  EXPECT_EQ(lock.Depth(), 0);
  lock.Set(true, true, &w.window, w.document);
  EXPECT_TRUE(w.othersDisabled());
  lock.Set(false, true, &w.window, w.document);
  EXPECT_TRUE(w.allEnabled());
}

TEST(UserInterfaceLock, TheMainWindowCannotBeClosedWhileLocked)
{
  Window w;
  // The window has to be shown first, otherwise the later check that it is still visible after the
  // refused close would prove nothing.
  w.window.show();
  CFxUserInterfaceLock& lock = CFxUserInterfaceLock::instance();
  lock.Set(true, true, &w.window, w.document);
  // close() returns false when the close event is ignored, and the window then stays open. After
  // the matching enable the same call succeeds.
  EXPECT_FALSE(w.window.close());
  EXPECT_TRUE(w.window.isVisible());
  lock.Set(false, true, &w.window, w.document);
  EXPECT_TRUE(w.window.close());
}

TEST(RasterImageExplode, TheFrameOfAnImageBecomesFourLines)
{
  ServiceStartupEnvironment engine;
  OdSmartPtr<OdDbRasterImage> image = OdDbRasterImage::createObject();
  image->setOrigin(OdGePoint3d(10, 20, 0));
  // The U and V vectors are the steps for one pixel, so the frame measures 200 * 0.5 = 100 by 400
  // * 0.25 = 100. From the origin (10, 20) it reaches (110, 120).
  image->setUVector(OdGeVector3d(0.5, 0, 0));
  image->setVVector(OdGeVector3d(0, 0.25, 0));
  image->setImageSize(OdGePoint2d(200, 400));
  // The overrule lives on the stack in a wrapper that reference counting does not delete, so its
  // lifetime is that of the test.
  OdStaticRxObject<CFxRasterImageExplodeOverrule> overrule;
  EXPECT_TRUE(overrule.isApplicable(image.get()));
  OdArray<OdRxObjectPtr> lines;
  ASSERT_EQ(overrule.explode(image.get(), lines), eOk);
  ASSERT_EQ(lines.size(), 4u);
  // The first corner is repeated at the end so that line i can be checked as running from corner i
  // to corner i + 1, the fourth one closing the frame.
  const OdGePoint3d corners[] = { { 10, 20, 0 }, { 110, 20, 0 }, { 110, 120, 0 }, { 10, 120, 0 }, { 10, 20, 0 } };
  for (unsigned i = 0; i < 4; ++i) {
    OdDbLine* line = dynamic_cast<OdDbLine*>(lines[i].get());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->startPoint(), corners[i]) << i;
    EXPECT_EQ(line->endPoint(), corners[i + 1]) << i;
  }
}

// The engine's explode of a raster image reaches the overrule registered for raster images,
// and only while overruling is on.
TEST(RasterImageExplode, TheEnginesExplodeOfAnImageGoesThroughTheOverrule)
{
  ServiceStartupEnvironment engine;
  OdSmartPtr<OdDbRasterImage> image = OdDbRasterImage::createObject();
  image->setUVector(OdGeVector3d(1, 0, 0));
  image->setVVector(OdGeVector3d(0, 1, 0));
  image->setImageSize(OdGePoint2d(20, 10));
  OdStaticRxObject<CFxRasterImageExplodeOverrule> overrule;
  // Overruling is a switch for the whole process, so its state is kept here and put back at the
  // end for the tests that follow.
  const bool was = OdRxOverrule::isOverruling();
  OdRxOverrule::addOverrule(OdDbRasterImage::desc(), &overrule, false);
  OdArray<OdRxObjectPtr> lines;
  // The overrule is already registered at this point, so the refusal shows that the switch alone
  // decides. The same array is used again below, which is why it must still be empty.
  OdRxOverrule::setIsOverruling(false);
  EXPECT_EQ(odDbExplode(image.get(), lines), eNotApplicable);
  EXPECT_EQ(lines.size(), 0u);
  OdRxOverrule::setIsOverruling(true);
  EXPECT_EQ(odDbExplode(image.get(), lines), eOk);
  EXPECT_EQ(lines.size(), 4u);
  // Overruling is still on here, but the overrule is registered for the raster image class only,
  // so a plain line is not exploded.
  OdSmartPtr<OdDbLine> line = OdDbLine::createObject();
  OdArray<OdRxObjectPtr> none;
  EXPECT_EQ(odDbExplode(line.get(), none), eNotApplicable);
  // The registration holds a pointer to the stack object, so it must be removed before the test
  // ends and the overrule is destroyed.
  OdRxOverrule::removeOverrule(OdDbRasterImage::desc(), &overrule);
  OdRxOverrule::setIsOverruling(was);
}

// A clipped image gives the lines of what it shows, not of its whole frame.
TEST(RasterImageExplode, AClippedImageBecomesTheLinesOfItsClipBoundary)
{
  ServiceStartupEnvironment engine;
  OdSmartPtr<OdDbRasterImage> image = OdDbRasterImage::createObject();
  image->setOrigin(OdGePoint3d(10, 20, 0));
  image->setUVector(OdGeVector3d(0.5, 0, 0));
  image->setVVector(OdGeVector3d(0, 0.25, 0));
  image->setImageSize(OdGePoint2d(200, 400));
  // Clip vertices are in pixels, with -0.5 as the outer edge of the first pixel and rows counted
  // from the top. So (-0.5, -0.5) becomes (10, 20 + 400 * 0.25) = (10, 120), (199.5, -0.5) becomes
  // (110, 120) and (-0.5, 399.5) becomes (10, 20).
  OdArray<OdGePoint2d> triangle;
  triangle.push_back(OdGePoint2d(-0.5, -0.5));
  triangle.push_back(OdGePoint2d(199.5, -0.5));
  triangle.push_back(OdGePoint2d(-0.5, 399.5));
  image->setClipBoundary(OdDbRasterImage::kPoly, triangle);
  image->setClippingState(1);
  OdStaticRxObject<CFxRasterImageExplodeOverrule> overrule;
  OdArray<OdRxObjectPtr> lines;
  ASSERT_EQ(overrule.explode(image.get(), lines), eOk);
  // The triangle is given without repeating its first vertex, and the explode still adds the
  // closing line from (10, 20) to (10, 120).
  ASSERT_EQ(lines.size(), 3u);
  const OdGePoint3d corners[] = { { 10, 120, 0 }, { 110, 120, 0 }, { 10, 20, 0 }, { 10, 120, 0 } };
  for (unsigned i = 0; i < 3; ++i) {
    OdDbLine* line = dynamic_cast<OdDbLine*>(lines[i].get());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->startPoint(), corners[i]) << i;
    EXPECT_EQ(line->endPoint(), corners[i + 1]) << i;
  }
}

TEST(RasterImageExplode, FewerThanTwoVerticesOrAnotherEntityGiveNoLines)
{
  ServiceStartupEnvironment engine;
  // One array serves all the refused calls, so the single size check at the end shows that none of
  // them added a line.
  OdArray<OdRxObjectPtr> lines;
  OdArray<OdGePoint3d> one;
  one.push_back(OdGePoint3d(1, 2, 3));
  EXPECT_EQ(CFxRasterImageExplodeOverrule::explodeBoundary(one, lines), eNotApplicable);
  EXPECT_EQ(CFxRasterImageExplodeOverrule::explodeBoundary(OdArray<OdGePoint3d>(), lines), eNotApplicable);
  OdSmartPtr<OdDbLine> line = OdDbLine::createObject();
  OdStaticRxObject<CFxRasterImageExplodeOverrule> overrule;
  EXPECT_FALSE(overrule.isApplicable(line.get()));
  // explode refuses a foreign entity by itself, even when the caller has not asked isApplicable
  // first.
  EXPECT_EQ(overrule.explode(line.get(), lines), eNotApplicable);
  EXPECT_EQ(lines.size(), 0u);
}

TEST(ModelerGeometryCreator, TheServiceClassNameGivesTheKind)
{
  // No class at all gives 0. Otherwise the name decides: the first two names below have their own
  // kinds, and the third, which is neither of them, gives 3.
  EXPECT_EQ(CFxSystemServicesImpl::ModelerGeometryCreatorKind(nullptr), 0);
  struct Case { const char16_t* name; int kind; };
  const Case cases[] = { { u"OdModelerGeometryCreatorABImpl", 1 }, { u"OdSpaModelerCreatorImpl", 2 },
                         { u"VxOtherModelerCreator", 3 } };
  for (const Case& c : cases) {
    // The classes are made at run time just to carry a name, and each is deleted within its own
    // turn of the loop so that none stays registered.
    OdRxClass* cls = newOdRxClass(OdString(c.name), OdRxObject::desc());
    EXPECT_EQ(CFxSystemServicesImpl::ModelerGeometryCreatorKind(cls), c.kind);
    deleteOdRxClass(cls);
  }
}

TEST(ObjectServices, NoOleObjectOpensAndNoModelerIsLoaded)
{
  CFxSystemServicesImpl services;
  // A null object id gives a plain false, without an exception, even though these services were
  // never initialised.
  EXPECT_FALSE(services.LoadOleObject(OdDbObjectId()));
  EXPECT_EQ(services.GetModelerGeometryCreator(), 0);
}

// The raster services are the module the engine loads by name: each call makes a new, empty
// raster of the kernel's class, which takes a picture.
TEST(ObjectServices, TheRasterServicesMakeKernelRasters)
{
  ServiceStartupEnvironment environment;
  CFxSystemServicesImpl services;
  services.Initialize(nullptr, nullptr, nullptr);
  // A failed start-up shows in the count, so the test stops here with the error text instead of
  // failing later on missing classes.
  ASSERT_EQ(services.InitializationCount(), 1) << services.GetStartupError().toStdString();
  {
    // The inner block makes the smart pointers let go of their rasters before Uninitialize is
    // called.
    OdRxObjectPtr made = services.GetRasterServices();
    OdSmartPtr<CFxRasterImage> raster = CFxRasterImage::cast(made.get());
    ASSERT_FALSE(raster.isNull());
    EXPECT_EQ(raster->pixelWidth(), 0u);
    // The picture has 8-bit palette pixels, all of index 0, which is red. The raster must turn
    // them into 32-bit pixels, so its depth below is not the picture's own.
    QImage picture(3, 2, QImage::Format_Indexed8);
    picture.setColorTable({ qRgb(255, 0, 0) });
    picture.fill(0);
    ASSERT_TRUE(raster->SetImage(picture));
    EXPECT_EQ(raster->pixelWidth(), 3u);
    EXPECT_EQ(raster->pixelHeight(), 2u);
    EXPECT_EQ(raster->colorDepth(), 32u);
    // Blue, green, red, alpha.
    EXPECT_EQ(raster->scanLines()[2], 255);
    EXPECT_EQ(raster->scanLines()[0], 0);
    // A null picture is refused and the earlier one is kept, so the width is still 3.
    EXPECT_FALSE(raster->SetImage(QImage()));
    EXPECT_EQ(raster->pixelWidth(), 3u);
    OdRxObjectPtr other = services.GetRasterServices();
    EXPECT_NE(other.get(), made.get());
  }
  services.Uninitialize();
}

// The bitmap device paints a drawing into its own image; before the start-up and after the
// shutdown its class is not there to make one.
TEST(ObjectServices, TheBitmapDevicePaintsADrawingIntoAnImage)
{
  ServiceStartupEnvironment environment;
  CFxSystemServicesImpl services;
  // A try block is used because the error code matters as well as the throw; if nothing is thrown,
  // ADD_FAILURE reports it.
  try {
    services.CreateBitmapDevice();
    ADD_FAILURE() << "a device before the start-up";
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), eNotInitializedYet);
  }
  services.Initialize(nullptr, nullptr, nullptr);
  ASSERT_EQ(services.InitializationCount(), 1) << services.GetStartupError().toStdString();
  {
    OdDbDatabasePtr drawing = OdDbDatabase::createObject();
    drawing->initialize();
    OdDbLinePtr line = OdDbLine::createObject();
    line->setStartPoint(OdGePoint3d(0, 0, 0));
    line->setEndPoint(OdGePoint3d(10, 10, 0));
    line->setColorIndex(5);   // blue
    OdDbBlockTableRecordPtr model = drawing->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    model->appendOdDbEntity(line);
    OdSmartPtr<CFxVectorizeDevice> device = services.CreateBitmapDevice();
    ASSERT_FALSE(device.isNull());
    device->SetSize(QSize(64, 64));
    device->SetLayout(drawing);
    ASSERT_TRUE(device->Update());
    const QImage image = device->Image();
    ASSERT_EQ(image.size(), QSize(64, 64));
    int blue = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        blue += image.pixelColor(x, y).blue() > 200 && image.pixelColor(x, y).red() < 80;
    // A diagonal across 64 by 64 pixels covers about 64 of them, so 40 leaves room for margins and
    // softened edges.
    EXPECT_GT(blue, 40);   // the diagonal
    // Image rows count downwards, so the line rises from bottom left to top right and (60, 60),
    // near the bottom right corner, stays background.
    EXPECT_EQ(image.pixelColor(60, 60), QColor(Qt::white));   // below the diagonal
    // The host services hand the engine a new device of the same kind.
    OdRxObjectPtr fromHost = services.GetHostAppServices()->bitmapDevice();
    EXPECT_FALSE(CFxVectorizeDevice::cast(fromHost.get()).isNull());
    EXPECT_NE(fromHost.get(), static_cast<OdRxObject*>(device.get()));
  }
  services.Uninitialize();
}

// The geometry clipper is made through its class, which only the start-up registers.
TEST(ObjectServices, TheGeometryClipperCutsToItsBoundary)
{
  ServiceStartupEnvironment environment;
  CFxSystemServicesImpl services;
  EXPECT_THROW(services.CreateGeometryClipper(), OdError);
  services.Initialize(nullptr, nullptr, nullptr);
  ASSERT_EQ(services.InitializationCount(), 1) << services.GetStartupError().toStdString();
  {
    OdSmartPtr<CFxGeometryClipper> clipper = services.CreateGeometryClipper();
    ASSERT_FALSE(clipper.isNull());
    ASSERT_TRUE(clipper->SetBoundary({ { 0, 0 }, { 4, 0 }, { 4, 4 }, { 0, 4 } }));
    // The polyline runs along y = 1 from x = -2 to x = 6 and the square spans 0 to 4, so one piece
    // from (0, 1) to (4, 1) remains.
    const auto pieces = clipper->ClipPolyline({ { -2, 1 }, { 6, 1 } });
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0], (CFxGeometryClipper::Points{ { 0, 1 }, { 4, 1 } }));
  }
  services.Uninitialize();
  EXPECT_THROW(services.CreateGeometryClipper(), OdError);
}

// The start-up registers the server that copies drawings to the clipboard: a copy puts the
// drawing there as DXF (a new drawing is empty: there is nothing to picture). Without a server,
// without data or without a drawing nothing goes there and the caller keeps its data.
TEST(ObjectServices, CopiesReachTheClipboardThroughTheServerTheStartUpRegisters)
{
  ServiceStartupEnvironment environment;
  CFxSystemServicesImpl services;
  services.Initialize(nullptr, nullptr, nullptr);
  ASSERT_EQ(services.InitializationCount(), 1) << services.GetStartupError().toStdString();
  CFxOleServer* server = services.GetOleServer();
  ASSERT_NE(server, nullptr);
  OdDbDatabasePtr drawing = OdDbDatabase::createObject();
  drawing->initialize();
  EXPECT_FALSE(server->HasObjects());
  EXPECT_EQ(server->FindObject(drawing.get()), nullptr);

  QGuiApplication::clipboard()->clear();
  // The unique_ptr owns the data through the refused copies below, since the clipboard takes it
  // over only when a copy succeeds.
  auto data = std::make_unique<QMimeData>();
  EXPECT_FALSE(services.CopyToClipboard(nullptr, drawing, 100, 100));
  EXPECT_FALSE(services.CopyToClipboard(data.get(), OdDbDatabasePtr(), 100, 100));
  // The server is taken away only to test the refusal; the pointer fetched earlier is used to put
  // it back for the copy that must succeed.
  services.SetOleServer(nullptr);
  EXPECT_FALSE(services.CopyToClipboard(data.get(), drawing, 100, 100));
  EXPECT_TRUE(data->formats().isEmpty());
  services.SetOleServer(server);
  ASSERT_TRUE(services.CopyToClipboard(data.get(), drawing, 100, 100));
  // The clipboard deletes the data from now on, so the unique_ptr must give it up or it would be
  // deleted twice.
  QMimeData* given = data.release();   // the clipboard's now
  EXPECT_EQ(QGuiApplication::clipboard()->mimeData(), given);
  EXPECT_EQ(given->formats(), QStringList{ "image/vnd.dxf" });
  // Drops the test's reference to the drawing before the shutdown, as the inner blocks do in other
  // tests.
  drawing.release();
  services.Uninitialize();
  EXPECT_EQ(services.GetOleServer(), nullptr);
}

// An object another program embedded in a drawing does not open here: the user is told that
// the drawing keeps it, and the caller that nothing opened; other kinds of objects are no frames.
TEST(ObjectServices, AnEmbeddedObjectSaysWhyItDoesNotOpen)
{
  ServiceStartupEnvironment environment;
  CFxSystemServicesImpl services;
  services.Initialize(nullptr, nullptr, nullptr);
  ASSERT_EQ(services.InitializationCount(), 1) << services.GetStartupError().toStdString();
  // The text holds DXF pairs separated by bars, each a group code, a space and the value. Code 5
  // gives the handles 2A and 2B by which the two entities are looked up below.
  OdDbDatabasePtr db = vxtest::ReadDxf(QStringLiteral(
      "0 SECTION|2 ENTITIES|0 OLE2FRAME|5 2A|8 0|100 AcDbEntity|100 AcDbOle2Frame|70 2|3 Picture|10 0|20 10|30 0|"
      "11 10|21 0|31 0|71 2|72 0|73 2|90 4|310 DEADBEEF|1 OLE|0 LINE|5 2B|8 0|10 0|20 0|11 1|21 1|0 ENDSEC|0 EOF"));
  const OdDbObjectId frame = db->getOdDbObjectId(OdDbHandle(0x2A));
  const OdDbObjectId line = db->getOdDbObjectId(OdDbHandle(0x2B));
  QString told;
  // The hook answers the message box in place of a user and keeps its text. It captures a local
  // variable by reference, so it is cleared right after the call.
  CFxMessageBox::SetAnswerHook([&](CFxMessageBox& box) {
    told = box.text();
    return box.button(QMessageBox::Ok);
  });
  EXPECT_FALSE(services.LoadOleObject(frame));
  CFxMessageBox::SetAnswerHook({});
  EXPECT_EQ(told, QStringLiteral("Objects embedded by other programs cannot be opened on this system; the drawing "
                                 "keeps them unchanged."));
  try {
    // An entity of the wrong class is reported by an exception, unlike the embedded frame above,
    // for which the call returns false.
    services.LoadOleObject(line);
    ADD_FAILURE() << "a line opened as an embedded object";
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), eNotThatKindOfClass);
  }
  db.release();
  services.Uninitialize();
}

} // namespace
