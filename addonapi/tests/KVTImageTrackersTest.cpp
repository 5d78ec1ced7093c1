// The image trackers of add-ons: made through the input's maker for the document, drawn by its
// input point manager (the add-on's painter called with its value), known to the document
// manager until removed; only a tracker the object made and still holds is removed.
#include "AddOnInterfaceFixture.h"
#include "AddOnViewDocument.h"

#include "CFxDocumentManager.h"
#include "CFxUserImageTracker.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <dlfcn.h>
#include <vector>

namespace {

class ReactorDocuments : public CFxDocumentManager
{
public:
  std::vector<CFxDocumentManagerReactor*> reactors;
  CFxDocument* GetActiveDocument() override { return nullptr; }
  void AddReactor(CFxDocumentManagerReactor* r) override { reactors.push_back(r); }
  void RemoveReactor(CFxDocumentManagerReactor* r) override
  {
    reactors.erase(std::remove(reactors.begin(), reactors.end(), r), reactors.end());
  }
};

int g_painted = 0;
int g_value = 0;
void Paint(void*, void*, int, int height, int width, int, double, double, double, double, double, double, double,
           double, int, int, int value)
{
  if (height > 0 && width > 0)
    ++g_painted;
  g_value = value;
}

class KVTImageTrackersTest : public ::testing::Test, protected AddOnDrawingOf<AddOnViewDocument>
{
protected:
  KVTImageTrackersTest()
  {
    services.documents = &documents;
    document.Show(100.0);
    CFxUserImageTracker::InstallMaker();
  }
  ~KVTImageTrackersTest() override { CFxUserImageTracker::UninstallMaker(); }

  ReactorDocuments documents;
};

TEST_F(KVTImageTrackersTest, ATrackerIsDrawnWithTheAddOnsPainterUntilItIsRemoved)
{
  g_painted = 0;
  void* tracker = kvt_CreateImageTracker(10, 10, 60, 40, nullptr, Paint, 42);
  ASSERT_NE(tracker, nullptr);
  ASSERT_EQ(document.points.Trackers().size(), 1u);
  EXPECT_EQ(documents.reactors.size(), 1u);

  QImage overlay(400, 400, QImage::Format_RGB32);
  QPainter painter(&overlay);
  document.points.DrawTrackers(painter, document.device->GetActiveView()->WorldToDevice());
  EXPECT_GT(g_painted, 0);
  EXPECT_EQ(g_value, 42);

  // A pointer the object did not hand out is not touched.
  int stranger = 0;
  EXPECT_EQ(kvt_RemoveImageTracker(&stranger), KVT_RESULT_ERROR);
  EXPECT_EQ(kvt_RemoveImageTracker(nullptr), KVT_RESULT_ERROR);
  EXPECT_EQ(document.points.Trackers().size(), 1u);

  EXPECT_EQ(kvt_RemoveImageTracker(tracker), KVT_RESULT_OK);
  EXPECT_TRUE(document.points.Trackers().empty());
  EXPECT_TRUE(documents.reactors.empty());
  EXPECT_EQ(kvt_RemoveImageTracker(tracker), KVT_RESULT_ERROR);
}

// An add-on built with gcc against kvt.h paints its picture through the image it is handed,
// and the view shows it at the rectangle: red, its first row (the bottom one) blue.
TEST_F(KVTImageTrackersTest, AnAddOnInCPaintsThePictureTheViewShows)
{
  void* library = dlopen(VX_ADDON_DIR "/kvt_picture.so", RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  auto place = reinterpret_cast<void* (*)()>(dlsym(library, "picture_place"));
  auto painted = reinterpret_cast<int (*)()>(dlsym(library, "picture_painted"));
  ASSERT_TRUE(place && painted);
  void* tracker = place();
  ASSERT_NE(tracker, nullptr);

  QImage overlay(400, 400, QImage::Format_RGB32);
  overlay.fill(Qt::white);
  {
    QPainter painter(&overlay);
    document.points.DrawTrackers(painter, document.device->GetActiveView()->WorldToDevice());
  }
  EXPECT_EQ(painted(), 1);
  const QTransform view = document.device->GetActiveView()->WorldToDevice();
  const QPoint middle = view.map(QPointF(35, 25)).toPoint();
  const QPoint bottom = view.map(QPointF(35, 10)).toPoint();
  const QPoint top = view.map(QPointF(35, 40)).toPoint();
  const QPoint outside = view.map(QPointF(70, 25)).toPoint();
  EXPECT_EQ(overlay.pixel(middle), qRgb(255, 0, 0));
  EXPECT_EQ(overlay.pixel(outside), qRgb(255, 255, 255));
  // The blue row lies at the rectangle's bottom edge, not at its top.
  auto blueNear = [&overlay](const QPoint& at) {
    for (int dy = -2; dy <= 2; ++dy)
      if (overlay.valid(at.x(), at.y() + dy) && overlay.pixel(at.x(), at.y() + dy) == qRgb(0, 0, 255))
        return true;
    return false;
  };
  EXPECT_TRUE(blueNear(bottom));
  EXPECT_FALSE(blueNear(top));

  EXPECT_EQ(kvt_RemoveImageTracker(tracker), KVT_RESULT_OK);
  dlclose(library);
}

TEST_F(KVTImageTrackersTest, NoPainterOrNoMakerMakesNoTrackerAndTheObjectLetsGoOfWhatIsLeft)
{
  EXPECT_EQ(kvt_CreateImageTracker(0, 0, 1, 1, nullptr, nullptr, 0), nullptr);
  CFxUserImageTracker::UninstallMaker();
  EXPECT_EQ(kvt_CreateImageTracker(0, 0, 1, 1, nullptr, Paint, 0), nullptr);
  EXPECT_TRUE(document.points.Trackers().empty());
  CFxUserImageTracker::InstallMaker();
  // Left to the object: it tells the document manager when it goes.
  {
    CKVTWrapper other;
    other.SetDocument(&document);
    CFxAPI::SetActive(&other);
    ASSERT_NE(kvt_CreateImageTracker(0, 0, 1, 1, nullptr, Paint, 0), nullptr);
    EXPECT_EQ(documents.reactors.size(), 1u);
    CFxAPI::SetActive(&api);
    document.points.RemoveTracker(document.points.Trackers().front());
    other.SetDocument(nullptr);
  }
  EXPECT_TRUE(documents.reactors.empty());
}

} // namespace
