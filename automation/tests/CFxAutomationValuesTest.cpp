// Window titles as a client reads them: what the user sees, never Qt's placeholder.
#include "CFxAutomationValues.h"

#include <QWidget>
#include <gtest/gtest.h>

TEST(CFxAutomationValues, ATitleIsReadAsTheUserSeesIt)
{
  struct Case
  {
    const char* title;
    bool modified;
    const char* shown;
  };
  // Qt shows a single [*] as a star when the window is modified and drops it otherwise; a doubled
  // one stands for the literal text. So a[*][*]b[*] reads a[*]b* when modified, and plain gains no
  // star.
  const Case cases[] = {
    { "plan.dxf[*]", false, "plan.dxf" },
    { "plan.dxf[*]", true, "plan.dxf*" },
    { "Vexil - [plan.dxf[*]]", true, "Vexil - [plan.dxf*]" },
    { "a[*][*]b[*]", true, "a[*]b*" },
    { "plain", true, "plain" },
  };
  for (const Case& c : cases) {
    QWidget window;
    window.setWindowTitle(QString::fromUtf8(c.title));
    window.setWindowModified(c.modified);
    EXPECT_EQ(CFxAutomationValues::ShownTitle(&window).toStdString(), c.shown) << c.title;
  }
}
