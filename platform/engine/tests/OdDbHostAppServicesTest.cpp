// The engine's host-services bases: the file search, the standard registry variables and the
// operations whose base has nothing to give.
#include "CFxDbExtension.h"
#include "OdDbDatabase.h"
#include "OdDbHostAppServices.h"
#include "OdDbUndoController.h"
#include "OdError.h"
#include "OdStaticRxObject.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{
// Each test runs with a new temporary folder as the process's current directory, so what findFile
// finds under a bare name depends on the files the test has made there. The current directory
// belongs to the whole process, so these tests must not share a process with code that relies on
// it at the same time.
class HostAppServicesBase : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(m_dir.isValid());
    m_oldCwd = QDir::currentPath();
    QDir::setCurrent(m_dir.path());
  }
  // Runs before the members are destroyed, so the process has left the folder by the time
  // QTemporaryDir removes it; some platforms refuse to remove a current directory.
  void TearDown() override { QDir::setCurrent(m_oldCwd); }
  void touch(const QString& name)
  {
    // Opening for writing creates the file, and the destructor closes it. It stays empty, since
    // the search is tested on names and not on contents.
    QFile f(m_dir.filePath(name));
    // A failed ASSERT returns from this helper alone; the test that called it goes on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }

  QTemporaryDir m_dir;
  QString m_oldCwd;
  OdStaticRxObject<OdDbHostAppServices2> m_services;
};
} // namespace

TEST_F(HostAppServicesBase, FindFileHintValues)
{
  // The numbers are pinned as well as the names: an enumerator inserted or moved would still
  // compile wherever the names are used, but would fail here.
  EXPECT_EQ(OdDbBaseHostAppServices::kDefault, 0);
  EXPECT_EQ(OdDbBaseHostAppServices::kFontFile, 1);
  EXPECT_EQ(OdDbBaseHostAppServices::kCompiledShapeFile, 2);
  EXPECT_EQ(OdDbBaseHostAppServices::kTrueTypeFontFile, 3);
  EXPECT_EQ(OdDbBaseHostAppServices::kEmbeddedImageFile, 4);
  EXPECT_EQ(OdDbBaseHostAppServices::kXRefDrawing, 5);
  EXPECT_EQ(OdDbBaseHostAppServices::kPatternFile, 6);
  EXPECT_EQ(OdDbBaseHostAppServices::kTXApplication, 7);
  EXPECT_EQ(OdDbBaseHostAppServices::kFontMapFile, 8);
}

TEST_F(HostAppServicesBase, FindFileSearchesTheNameAndTheHintsSuffix)
{
  touch(QStringLiteral("txt.shx"));
  touch(QStringLiteral("hatch.pat"));
  // findFile answers with native separators, so the expected path is converted before the two are
  // compared as text.
  const QString txt = QDir::toNativeSeparators(m_dir.filePath(QStringLiteral("txt.shx")));
  EXPECT_EQ(m_services.findFile(OdString(u"txt.shx")).qstr(), txt);
  // The hint supplies the missing suffix: "txt" with kFontFile is looked up as "txt.shx". The next
  // check asks for the same name without a hint and must find nothing.
  EXPECT_EQ(m_services.findFile(OdString(u"txt"), nullptr, OdDbBaseHostAppServices::kFontFile).qstr(), txt);
  EXPECT_TRUE(m_services.findFile(OdString(u"txt")).isEmpty());
  // A folder that does not exist does not end the search: the bare name "txt.shx" is still found
  // in the current directory.
  EXPECT_EQ(m_services.findFile(OdString(u"/no/such/folder/txt.shx")).qstr(), txt);
  EXPECT_FALSE(m_services.findFile(OdString(u"hatch"), nullptr, OdDbBaseHostAppServices::kPatternFile).isEmpty());
  // A miss and an empty name both come back as an empty string, not as an exception.
  EXPECT_TRUE(m_services.findFile(OdString(u"missing.shx")).isEmpty());
  EXPECT_TRUE(m_services.findFile(OdString()).isEmpty());
}

TEST_F(HostAppServicesBase, StandardRegistryVariablesStartAtTheEnginesDefaults)
{
  EXPECT_TRUE(m_services.getATTREQ());
  EXPECT_EQ(m_services.getOSMODE(), 37);
  EXPECT_EQ(m_services.getPICKBOX(), 3);
  EXPECT_DOUBLE_EQ(m_services.getLWDISPSCALE(), 0.55);
  EXPECT_EQ(m_services.getLWDEFAULT(), OdDb::kLnWt025);
  EXPECT_EQ(m_services.getFONTALT().qstr(), QStringLiteral("simplex.shx"));
  EXPECT_EQ(m_services.getPROXYSHOW(), OdDb::kProxyShow);
  EXPECT_EQ(m_services.getMAXHATCHDENSITY(), 1000000u);
  EXPECT_FALSE(m_services.getDxfTextAdjustAlignment());
  // The largest 32-bit value must come back unchanged; a setter or getter passing it through a
  // narrower type would lose it.
  m_services.setPREVIEW_WIDTH(0xFFFFFFFFu);
  EXPECT_EQ(m_services.getPREVIEW_WIDTH(), 0xFFFFFFFFu);
  EXPECT_EQ(m_services.getAlternateFontName().qstr(), QStringLiteral("simplex.shx"));
}

TEST_F(HostAppServicesBase, WhatTheBaseCannotGiveIsAnError)
{
  // A try block rather than EXPECT_THROW, because the error's code is checked too. ADD_FAILURE is
  // reached when nothing was thrown.
  try {
    m_services.MakeUndoController();
    ADD_FAILURE() << "the base made an undo controller";
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), eNotImplementedYet);
  }
  // Reading and recovering need a stream.
  for (int i = 0; i < 2; ++i) {
    try {
      // The cast selects the overload that takes a stream, as readFile can also be given a file
      // name.
      if (i == 0)
        m_services.readFile(static_cast<OdStreamBuf*>(nullptr));
      else
        m_services.recoverFile(nullptr);
      ADD_FAILURE() << "operation " << i << " returned";
    } catch (const OdError& e) {
      EXPECT_EQ(e.code(), eInvalidInput) << i;
    }
  }
  OdString password(u"unchanged");
  EXPECT_FALSE(m_services.getPassword(OdString(u"a.dwg"), false, password));
  EXPECT_EQ(m_services.patternManager(), nullptr);
  EXPECT_EQ(m_services.databaseClass(), nullptr);
}

TEST_F(HostAppServicesBase, ProgressMeterAndVersion)
{
  OdDbHostAppProgressMeter* meter = m_services.newProgressMeter();
  // Fatal, so that a null meter is not handed on to releaseProgressMeter.
  ASSERT_NE(meter, nullptr);
  m_services.releaseProgressMeter(meter);
  EXPECT_EQ(m_services.releaseMajorVersion(), 3);
  EXPECT_EQ(m_services.releaseMinorVersion(), 5);
  // The minor number is padded to two digits: 3 and 5 give "3.05", not "3.5".
  EXPECT_EQ(m_services.releaseMajorMinorString().qstr(), QStringLiteral("3.05"));
  EXPECT_FALSE(m_services.getErrorDescription(eInvalidInput).isEmpty());
}

namespace
{
// The application's hook with a fonts folder of its own.
class FontsFolderHook : public CFxDbExtension
{
public:
  // This and savingPath return references, so members that live as long as the hook stand behind
  // them.
  bool& savingFlag() override { return m_saving; }
  OdString& savingPath() override { return m_path; }
  OdString getFontsFolder() override { return OdString(folder); }
  QString folder;

private:
  bool m_saving = false;
  OdString m_path;
};
} // namespace

// Fonts and shape files are found in the application's fonts folder too, by their names; other
// kinds of file are not looked for there.
TEST_F(HostAppServicesBase, FontsAreAlsoFoundInTheApplicationsFontsFolder)
{
  // Kept apart from the current directory, which stays empty here, so a hit has to come from the
  // hook's folder.
  QTemporaryDir fonts;
  for (const char* name : {"simplex.shx", "face.ttf", "hatch.pat"}) {
    QFile f(QDir(fonts.path()).filePath(QString::fromLatin1(name)));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  FontsFolderHook hook;
  hook.folder = fonts.path();
  // The hook is a local object registered by its address, so it must be unregistered before the
  // test returns. The checks up to that point are EXPECTs, which do not return early when they
  // fail.
  SetFxDbExtension(&hook);
  const auto found = [this](const char16_t* name, OdDbBaseHostAppServices::FindFileHint hint) {
    return m_services.findFile(OdString(name), nullptr, hint).qstr();
  };
  const QString simplex = QDir::toNativeSeparators(QDir(fonts.path()).filePath(QStringLiteral("simplex.shx")));
  EXPECT_EQ(found(u"simplex", OdDbBaseHostAppServices::kFontFile), simplex);
  EXPECT_EQ(found(u"/elsewhere/simplex.shx", OdDbBaseHostAppServices::kCompiledShapeFile), simplex);
  EXPECT_FALSE(found(u"face.ttf", OdDbBaseHostAppServices::kTrueTypeFontFile).isEmpty());
  EXPECT_TRUE(found(u"hatch.pat", OdDbBaseHostAppServices::kPatternFile).isEmpty());
  // The file is in the fonts folder, yet kDefault misses it: the hint decides whether that folder
  // is searched, not the name's suffix.
  EXPECT_TRUE(found(u"simplex.shx", OdDbBaseHostAppServices::kDefault).isEmpty());
  SetFxDbExtension(nullptr);
  // The query that succeeded first now fails, which shows that the earlier hits came through the
  // hook.
  EXPECT_TRUE(found(u"simplex", OdDbBaseHostAppServices::kFontFile).isEmpty());
}
