// The OpenGL view comes from the render library's module, loaded at the first one made: the
// factory makes it for RENDERENGINE 2 and 5 and the plain view for the others.
#include "CFxGLView.h"
#include "CFxViewFactory.h"
#include "CFxViewWidget.h"

#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

TEST(CFxViewFactory, TheOpenGLViewIsMadeByTheModuleForItsRenderEngines)
{
  QWidget window;
  struct Case { int renderEngine; const char* className; };
  const Case cases[] = { { 2, "CFxOverallWindowGL" }, { 5, "CFxOverallWindowGL" }, { 1, "CFxOverallWindow" },
                         { 3, "CFxOverallWindow" } };
  for (const Case& c : cases) {
    std::unique_ptr<QWidget> view(CFxViewFactory::Create(&window, nullptr, c.renderEngine));
    ASSERT_NE(view, nullptr) << c.renderEngine;
    EXPECT_STREQ(view->metaObject()->className(), c.className) << c.renderEngine;
    EXPECT_EQ(view->parentWidget(), &window);
    EXPECT_EQ(view->objectName(), QStringLiteral("view"));
    EXPECT_NE(dynamic_cast<CFxViewWidget*>(view.get()), nullptr) << c.renderEngine;
  }
  EXPECT_TRUE(CFxGLView::Reason().isEmpty()) << CFxGLView::Reason().toStdString();
}
