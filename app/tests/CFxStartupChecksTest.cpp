// The start-up's driver check over a listed driver of each kind, with the option on and off
// and each answer of the warning; and the graphics-information file the render library keeps.
#include "CFxAcSignCoreBlacklist.h"
#include "CFxDriverBlacklist.h"
#include "CFxMessageBox.h"
#include "CFxStartupChecks.h"
#include "ServicesTestDoubles.h"

#include <QAbstractButton>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

// A driver whose problems are switched on by the test, so each path of the check runs whatever
// graphics hardware is present. Writing the information file is only counted; nothing reaches the
// disk.
class ListedDriver : public CFxDriverBlacklist
{
public:
  bool unstable = false, backBuffer = false, intel = false;
  int writes = 0;
  bool IsDriverBlackListed() const override { return unstable; }
  QString GetBlackListedDriverInfo() const override { return QStringLiteral("Acme Blitter 1.2"); }
  bool IsBackBufferProblem() const override { return backBuffer; }
  bool IsIntelProblem() const override { return intel; }
  void WriteGLInfoFile(bool) override { ++writes; }
};

// Gives each test its own host services and profile doubles, joined through the services object
// that the checks receive. The options are reached through the profile, so a test and the check it
// calls work on the same settings.
class StartupChecks : public ::testing::Test
{
protected:
  void SetUp() override
  {
    hs = std::make_unique<OdStaticRxObject<CFxHostAppServicesImpl>>();
    services.hostServices = hs.get();
    services.profiles = &profiles;
  }
  void TearDown() override
  {
    // The hook is set for the whole class and captures local variables of the test by reference,
    // so it must not outlast the test.
    CFxMessageBox::SetAnswerHook(nullptr);
    // Cleared before the object is destroyed, so that the services are not left pointing at a dead
    // one.
    services.hostServices = nullptr;
    hs.reset();
  }
  CFxPreferencesSystem* options() { return profiles.profile.preferences.GetSystem(); }

  // Members are destroyed in reverse order, so the engine, declared first, outlives the objects
  // below that depend on it.
  EngineScope engine;
  std::unique_ptr<OdStaticRxObject<CFxHostAppServicesImpl>> hs;
  TestServices services;
  TestProfileManager profiles;
};

// With the option on, an unstable driver brings up the warning: Abort asks for an exit with code
// 0, while Ignore turns the option off and lets the start-up go on. A back buffer problem shows no
// box; it turns the option off and moves DISPLAYOPTIONS from 2 to 1, clearing bit 1 and setting
// bit 0. Integrated graphics adds 8 to DEVOPTIONS, 1 becoming 9.
TEST_F(StartupChecks, TheDriverCheckActsOnEachProblemAsTheOptionAndTheAnswerSay)
{
  struct Row
  {
    const char* name;
    bool unstable, backBuffer, intel, option;
    // The button the hook presses; in rows that expect no box it goes unused.
    QMessageBox::StandardButton answer;
    // Expected:
    int boxes, exits;
    bool optionAfter;
    int displayOptions, devOptions;
  };
  // DISPLAYOPTIONS starts at 2 (bit 1 set) and DEVOPTIONS at 1.
  const Row rows[] = {
    { "no problem", false, false, false, true, QMessageBox::Abort, 0, 0, true, 2, 1 },
    { "unstable, abort", true, false, false, true, QMessageBox::Abort, 1, 1, true, 2, 1 },
    { "unstable, ignore", true, false, false, true, QMessageBox::Ignore, 1, 0, false, 2, 1 },
    { "unstable, option off: no box", true, false, false, false, QMessageBox::Abort, 0, 0, false, 2, 1 },
    { "back buffer", false, true, false, true, QMessageBox::Abort, 0, 0, false, 1, 1 },
    { "back buffer, option off", false, true, false, false, QMessageBox::Abort, 0, 0, false, 2, 1 },
    // The option was read before the first sub-step turned it off.
    { "unstable and back buffer", true, true, false, true, QMessageBox::Ignore, 1, 0, false, 1, 1 },
    { "integrated graphics", false, false, true, true, QMessageBox::Abort, 0, 0, true, 2, 9 },
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // SetUp runs once for the whole table, so everything the check may change is put back for each
    // row.
    options()->SetCheckBackBufferIssues(row.option);
    hs->setDISPLAYOPTIONS(2);
    hs->setDEVOPTIONS(1);
    services.exits.clear();
    int boxes = 0;
    QString shown;
    // Answers in place of a user: it counts the box, keeps its text for the checks below and
    // returns the row's button.
    CFxMessageBox::SetAnswerHook([&](CFxMessageBox& box) {
      ++boxes;
      shown = box.text();
      return box.button(row.answer);
    });
    ListedDriver driver;
    driver.unstable = row.unstable;
    driver.backBuffer = row.backBuffer;
    driver.intel = row.intel;
    CFxStartupChecks::CheckDriver(driver, services, options());
    EXPECT_EQ(boxes, row.boxes);
    EXPECT_EQ(int(services.exits.size()), row.exits);
    if (row.exits)
      EXPECT_EQ(services.exits.front(), 0);
    EXPECT_EQ(options()->GetCheckBackBufferIssues(), row.optionAfter);
    EXPECT_EQ(int(hs->getDISPLAYOPTIONS()), row.displayOptions);
    EXPECT_EQ(int(hs->getDEVOPTIONS()), row.devOptions);
    EXPECT_EQ(driver.writes, 1) << "the information file is written in every case";
    if (boxes) {
      EXPECT_TRUE(shown.contains(QStringLiteral("(Acme Blitter 1.2)"))) << qPrintable(shown);
      EXPECT_FALSE(shown.contains(QStringLiteral("<a href"))) << "the help line is shown as text";
    }
  }
}

TEST_F(StartupChecks, NoConflictingFileOnThisPlatformShowsNothing)
{
  CFxStartupChecks::CheckConflictingFiles(CFxAcSignCoreBlacklist(), services);
  EXPECT_TRUE(services.boxes.isEmpty());

  // Reports a conflict by overriding both answers, so the warning can be tested without such a
  // file. The warning has to name the path, and it does not end the program.
  struct Outdated : CFxAcSignCoreBlacklist
  {
    bool IsAcSignCoreBlackListed() const override { return true; }
    QString getFilepath() const override { return QStringLiteral("/opt/sign/AcSignCore16.dll"); }
  };
  CFxStartupChecks::CheckConflictingFiles(Outdated(), services);
  ASSERT_EQ(services.boxes.size(), 1);
  EXPECT_TRUE(services.boxes.front().contains(QStringLiteral("/opt/sign/AcSignCore16.dll")));
  EXPECT_TRUE(services.exits.empty());
}

// The file path and the recorded context are set through static functions and belong to the class,
// not to one object. The order of the steps therefore matters: the reads from a file have to come
// before RecordContext, after which this run's own driver is the one reported.
TEST(DriverInformation, TheDriverComesFromTheLastRunsFileUntilAViewRecordsItsOwn)
{
  QTemporaryDir dir;
  // The cache folder does not exist yet, so writing the file has to create it.
  const QString path = dir.filePath(QStringLiteral("cache/glinfo.txt"));
  CFxDriverBlacklist::SetGLInfoFilePath(path);
  // Nothing written yet: nothing unfinished, and no driver known.
  EXPECT_TRUE(CFxDriverBlacklist::WaitForGLInfoFileReady(0, false));
  {
    CFxDriverBlacklist unknown;
    EXPECT_TRUE(unknown.GetBlackListedDriverInfo().isEmpty());
    EXPECT_FALSE(unknown.IsDriverBlackListed());
  }
  // Before any view of this run, the driver comes from the file an earlier run wrote.
  {
    QTemporaryDir earlier;
    const QString old = earlier.filePath(QStringLiteral("glinfo.txt"));
    QFile previous(old);
    ASSERT_TRUE(previous.open(QIODevice::WriteOnly));
    previous.write("Platform: xcb\nGL vendor: Acme\nGL renderer: Blitter\nGL version: 3.3 Acme 1.2\n");
    // Closing flushes the text to disk before the driver is looked up.
    previous.close();
    CFxDriverBlacklist::SetGLInfoFilePath(old);
    CFxDriverBlacklist fromFile;
    // Vendor, renderer and version are joined with blanks, and the platform line is left out.
    EXPECT_EQ(fromFile.GetBlackListedDriverInfo(), QStringLiteral("Acme Blitter 3.3 Acme 1.2"));
    // Back to the first path before the earlier folder is deleted at the end of this block; the
    // recording below has to write there.
    CFxDriverBlacklist::SetGLInfoFilePath(path);
  }

  CFxDriverBlacklist::RecordContext(QStringLiteral("Mesa"), QStringLiteral("llvmpipe (LLVM 15.0.6, 256 bits)"),
                                    QStringLiteral("4.5 (Compatibility Profile) Mesa 22.3.6"));
  // The file need not be complete when RecordContext returns, so it is opened only after this wait
  // succeeds.
  ASSERT_TRUE(CFxDriverBlacklist::WaitForGLInfoFileReady(10000, false));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(file.readAll());
  EXPECT_TRUE(text.contains(QStringLiteral("GL renderer: llvmpipe (LLVM 15.0.6, 256 bits)"))) << qPrintable(text);
  EXPECT_TRUE(text.contains(QStringLiteral("Platform: "))) << qPrintable(text);

  // A driver on no list raises no problem, and the file names it the same way.
  CFxDriverBlacklist known;
  EXPECT_EQ(known.Renderer(), QStringLiteral("llvmpipe (LLVM 15.0.6, 256 bits)"));
  EXPECT_FALSE(known.IsDriverBlackListed());
  EXPECT_FALSE(known.IsBackBufferProblem());
  EXPECT_FALSE(known.IsIntelProblem());
  EXPECT_EQ(known.GetBlackListedDriverInfo(),
            QStringLiteral("Mesa llvmpipe (LLVM 15.0.6, 256 bits) 4.5 (Compatibility Profile) Mesa 22.3.6"));
  // The path would otherwise stay set after the temporary folder is gone and carry over into later
  // tests.
  CFxDriverBlacklist::SetGLInfoFilePath(QString());
}

} // namespace
