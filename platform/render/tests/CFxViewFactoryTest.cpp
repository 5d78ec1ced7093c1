// The view factories that the document window calls, and the binding of a document's display
// device to the view they made.
#include "CFxDisplayDeviceImpl.h"
#include "CFxDocument.h"
#include "CFxOverallWindow.h"
#include "CFxOverallWindowGL.h"

#include <gtest/gtest.h>

#include <memory>

namespace {
class FakeDocument : public CFxDocument
{
public:
  QWidget* view = nullptr;
  CFxDatabase* GetFxDatabase() override { return nullptr; }
  CFxInputPointManager* GetInputPointManager() override { return nullptr; }
  QWidget* GetDocumentWindow() override { return nullptr; }
  QWidget* GetViewWidget() override { return view; }
};
} // namespace

TEST(CFxViewFactoryTest, BothFactoriesMakeAViewThatTheDocumentsDeviceBindsTo)
{
  QWidget window;
  FakeDocument doc;
  std::unique_ptr<CFxOverallWindow> plain(CFxOverallWindow::CreateOverallWindow(&window, &doc, true));
  std::unique_ptr<CFxOverallWindowGL> gl(CFxOverallWindowGL::CreateOverallWindowGL(&window, &doc));
  EXPECT_EQ(plain->parentWidget(), &window);
  EXPECT_EQ(gl->parentWidget(), &window);
  EXPECT_TRUE(plain->IsAntialiased());
  for (CFxViewWidget* view : { static_cast<CFxViewWidget*>(plain.get()), static_cast<CFxViewWidget*>(gl.get()) })
  {
    doc.view = view->Widget();
    {
      CFxDisplayDeviceImpl device(&doc);
      EXPECT_EQ(view->Canvas().Device(), &device);
      // Without a drawing the device draws nothing and reports nothing to zoom to.
      EXPECT_FALSE(device.ZoomExtents());
      EXPECT_EQ(device.GetSpaceBlock(), OdDbObjectId());
    }
    EXPECT_EQ(view->Canvas().Device(), nullptr);   // the device is gone: the view paints background
  }
}

TEST(CFxViewFactoryTest, AViewGoingFirstLeavesTheDeviceWithoutAWidget)
{
  FakeDocument doc;
  auto view = std::make_unique<CFxOverallWindow>(nullptr, &doc, false);
  doc.view = view.get();
  CFxDisplayDeviceImpl device(&doc);
  view.reset();
  device.invalidate();   // no widget to paint: nothing happens
  device.Redraw();
  EXPECT_EQ(device.MemoryBytes() > 0, true);
}
