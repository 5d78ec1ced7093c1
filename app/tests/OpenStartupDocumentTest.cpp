// The new drawing made at start-up when no drawing opens: from the profile's last new-file
// template only while AUTONEW is on and a template is known.
#include <gtest/gtest.h>

#include <QDir>

#include "CFxHostAppServicesImpl.h"
#include "CFxProfile.h"
#include "CFxProfileManager.h"
#include "CFxSystemFiles.h"
#include "CFxSystemServicesImpl.h"
#include "OpenStartupDocument.h"
#include "ServiceStartupEnvironment.h"

namespace {

struct TemplateCase
{
  bool autoNew;
  const char* templateFile;  // the profile's new-drawing template, "/" separated
  const char* expected;      // "/" separated; empty means the default new drawing
};

TEST(StartupNewDrawing, WithoutServicesItIsTheDefaultDrawing)
{
  ASSERT_EQ(GetFxSystemServices(), nullptr);
  EXPECT_TRUE(StartupNewDrawingTemplate().isEmpty());
}

TEST(StartupNewDrawing, TemplateFollowsAutoNewAndTheProfile)
{
  ServiceStartupEnvironment environment;
  CFxSystemServicesImpl services;
  services.Initialize(nullptr, nullptr, nullptr);
  ASSERT_EQ(services.InitializationCount(), 1) << services.GetStartupError().toStdString();
  auto* host = dynamic_cast<CFxHostAppServicesImpl*>(services.GetHostAppServices());
  ASSERT_NE(host, nullptr);
  CFxSystemFiles* files = services.GetProfileManager()->GetCurrentProfile()->GetSystemFiles();
  ASSERT_NE(files, nullptr);

  const TemplateCase cases[] = {
    { true, "/work/templates/metric.dwt", "/work/templates/metric.dwt" },
    { false, "/work/templates/metric.dwt", "" },
    { true, "", "" },
    { true, "plain.dwt", "plain.dwt" },
  };
  for (const TemplateCase& c : cases) {
    host->setAUTONEW(c.autoNew);
    files->SetSmartNewTemplateFile(CFxString(QDir::toNativeSeparators(QString::fromUtf8(c.templateFile))));
    EXPECT_EQ(StartupNewDrawingTemplate().toQString(), QDir::toNativeSeparators(QString::fromUtf8(c.expected)))
        << c.autoNew << " " << c.templateFile;
  }
  services.Uninitialize();
}

} // namespace
