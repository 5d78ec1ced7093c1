// The font configuration read ahead of the main window: the configuration the worker read is
// the one Qt's font database then uses (Qt reads none of its own), and a preload that nobody
// waited for is waited for when it goes.
#include "CFxFontPreload.h"

#include <QFontDatabase>
#include <QStringList>
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

TEST(CFxFontPreload, QtUsesTheConfigurationTheWorkerRead)
{
  CFxFontPreload preload;
  ASSERT_TRUE(preload.Wait());
  EXPECT_TRUE(preload.Wait()); // a second wait returns the same answer at once
  FcConfig* read = FcConfigGetCurrent();
  ASSERT_NE(read, nullptr);
  EXPECT_FALSE(QFontDatabase::families().isEmpty());
  EXPECT_EQ(FcConfigGetCurrent(), read);
}

TEST(CFxFontPreload, GoingWithoutAWaitWaitsForTheWorker)
{
  // Destroyed at once: the worker is joined, not left running (which would end the program).
  { CFxFontPreload preload; }
  SUCCEED();
}
