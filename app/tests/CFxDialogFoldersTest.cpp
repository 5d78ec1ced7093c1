// Dialog folders over the host services' real variables and a profile's real file locations:
// the kinds, their defaults, the save folder of the run, and the empty cases.
#include "CFxDialogFolders.h"
#include "CFxFileData.h"
#include "ServicesTestDoubles.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

// gtest builds a new fixture for each test, so the host services, the profile and the temporary
// root are new each time. The fixture sets folder paths under that root but creates none of those
// folders.
class DialogFolders : public ::testing::Test
{
protected:
  // The services object gets a plain pointer to the host services, which hs goes on owning. Two
  // drawings folders are set, so a test that expects "drawings" also shows that the first of the
  // list is taken.
  void SetUp() override
  {
    hs = std::make_unique<OdStaticRxObject<CFxHostAppServicesImpl>>();
    services.hostServices = hs.get();
    services.profiles = &profiles;
    files().SetDrawingsPaths({CFxString(dir("drawings")), CFxString(dir("drawings2"))});
    files().SetSupportPaths({CFxString(dir("support"))});
    files().SetXrefPath(CFxString(dir("xref")));
  }
  // The pointer is cleared before its object is destroyed, so the services never point at a dead
  // one.
  void TearDown() override
  {
    services.hostServices = nullptr;
    hs.reset();
  }

  QString dir(const char* sub) const { return m_root.filePath(QString::fromLatin1(sub)); }
  // The form expected of defaults and remembered folders: native separators and one at the end, so
  // "/tmp/r/xref" becomes "/tmp/r/xref/".
  static QString withSep(const QString& folder) { return QDir::toNativeSeparators(folder) + QDir::separator(); }
  CFxSystemFilesImpl& files() { return profiles.profile.files; }
  // The folder goes in holding a start text and is changed in place. "untouched" coming back means
  // the call left it alone, which an empty result would not tell apart from a folder set to empty.
  QString get(int kind, const CFxFileData* data = nullptr, const QString& start = QStringLiteral("untouched"))
  {
    CFxString folder(start);
    folders.GetDialogFolder(kind, folder, data);
    return folder.toQString();
  }
  QString variable(const char* name) { return hs->GetText(QString::fromLatin1(name)); }

  // Members are destroyed in reverse order, so the engine scope, declared first, outlasts the
  // objects below it.
  EngineScope engine;
  QTemporaryDir m_root;
  std::unique_ptr<OdStaticRxObject<CFxHostAppServicesImpl>> hs;
  TestServices services;
  TestProfileManager profiles;
  CFxDialogFolders folders{services};
};

TEST_F(DialogFolders, EachKindRemembersInItsVariableAndStartsFromItsDefault)
{
  struct Row { int kind; const char* variable; QString defaultFolder; };
  const Row rows[] = {
      {0, "LASTOPENFOLDER", withSep(dir("drawings"))},
      {1, "LASTATTACHFOLDER", withSep(dir("xref"))},
      {2, "LASTINSERTFOLDER", withSep(dir("drawings"))},
      {3, "LASTSHAPEFOLDER", withSep(dir("support"))},
      {4, "LASTSCRIPTFOLDER", withSep(dir("support"))},
      {5, "LASTLISPFOLDER", withSep(dir("support"))},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(get(row.kind), row.defaultFolder) << row.kind;
    // For kind 1 the path ends in "picked1/file.x", and LASTATTACHFOLDER must then hold the root's
    // "picked1/": the file name is dropped and the separator kept. The folder does not exist,
    // which must not keep it from being remembered.
    const QString chosen = m_root.filePath(QStringLiteral("picked%1/file.x").arg(row.kind));
    folders.SetDialogFolder(row.kind, CFxString(chosen));
    const QString expected = withSep(m_root.filePath(QStringLiteral("picked%1").arg(row.kind)));
    EXPECT_EQ(variable(row.variable), expected) << row.kind;
    EXPECT_EQ(get(row.kind), expected) << row.kind;
    // An empty path clears the variable, and the default applies again.
    folders.SetDialogFolder(row.kind, CFxString());
    EXPECT_EQ(variable(row.variable), QString()) << row.kind;
    EXPECT_EQ(get(row.kind), row.defaultFolder) << row.kind;
  }
  // Kinds 0 to 5 leave the save name alone; the next test shows kind 6 setting it.
  EXPECT_EQ(variable("SAVENAME"), QString());
}

TEST_F(DialogFolders, SaveSetsTheOpenFolderAndTheNameAndIsRememberedForNewDrawings)
{
  const QString target = dir("saved") + QStringLiteral("/plan.dwg");
  folders.SetDialogFolder(6, CFxString(target));
  EXPECT_EQ(variable("LASTOPENFOLDER"), withSep(dir("saved")));
  // The name keeps the whole path, while the folder variable above holds just its folder part.
  EXPECT_EQ(variable("SAVENAME"), target);
  EXPECT_EQ(get(0), withSep(dir("saved")));

  // An empty path stands for a drawing that has no file yet, so kind 6 has no folder of its own to
  // start from.
  std::unique_ptr<CFxFileData> newDrawing(CFxFileData::Create(CFxString()));
  EXPECT_EQ(QDir::toNativeSeparators(get(6, newDrawing.get())), withSep(dir("saved")));
  // An open dialog's folder becomes the save folder too.
  folders.SetDialogFolder(0, CFxString(dir("opened") + QStringLiteral("/a.dwg")));
  EXPECT_EQ(QDir::toNativeSeparators(get(6, newDrawing.get())), withSep(dir("opened")));

  // With the default-location option on, new drawings start in the first drawings folder.
  profiles.profile.preferences.GetSystem()->SetUseDefaultFileLocationSetting(1);
  // "opened" is still remembered here, so the option outranks the remembered folder.
  EXPECT_EQ(get(6, newDrawing.get()), withSep(dir("drawings")));
}

TEST_F(DialogFolders, SavedDrawingStartsInItsOwnFolderWhichIsMadeWhenMissing)
{
  const QString folder = dir("gone/deeper");
  std::unique_ptr<CFxFileData> data(CFxFileData::Create(CFxString(folder + QStringLiteral("/plan.dwg"))));
  // A drawing's own folder comes back without the separator at the end that defaults and
  // remembered folders have.
  EXPECT_EQ(get(6, data.get()), QDir(folder).absolutePath());
  // Nothing in the test made the folder, so asking for it did, both levels included.
  EXPECT_TRUE(QDir(folder).exists());
}

TEST_F(DialogFolders, ANewDrawingsAutomaticNameIsNoFolderOfItsOwn)
{
  // "Drawing1.dwg" is relative: taken as a path it would start the dialog in (and create) the
  // program's working folder.
  std::unique_ptr<CFxFileData> named(CFxFileData::Create(CFxFileData::GetAutoName(CFxString())));
  named->SetNewDrawing(true);
  EXPECT_TRUE(named->GetPath().toQString().startsWith(QStringLiteral("Drawing")));
  EXPECT_EQ(get(6, named.get()), withSep(dir("drawings")));
  // Once it has a file, its folder.
  named->SetPath(CFxString(dir("kept") + QStringLiteral("/plan.dwg")));
  // SetPath has cleared the flag set by hand above, so the path now counts as a real location.
  EXPECT_FALSE(named->IsNewDrawing());
  EXPECT_EQ(get(6, named.get()), QDir(dir("kept")).absolutePath());
}

TEST_F(DialogFolders, EmptyDefaultListGivesAnEmptyFolder)
{
  files().SetDrawingsPaths({});
  files().SetSupportPaths({});
  EXPECT_EQ(get(0), QString());
  EXPECT_EQ(get(2), QString());
  EXPECT_EQ(get(5), QString());
  std::unique_ptr<CFxFileData> newDrawing(CFxFileData::Create(CFxString()));
  // Nothing has been saved or opened in this test, so kind 6 also falls back to the empty drawings
  // list.
  EXPECT_EQ(get(6, newDrawing.get()), QString());
  // Without any profile the same.
  services.profiles = nullptr;
  // Kind 1 starts from the xref path, which is still set in the profile; the result is empty
  // because the profile can't be reached, and it is not "untouched".
  EXPECT_EQ(get(1), QString());
}

TEST_F(DialogFolders, UnknownKindsAndSaveWithoutFileDataTouchNothing)
{
  // 7 is the first number past the save kind, and -1 the first below the open kind.
  EXPECT_EQ(get(7), QStringLiteral("untouched"));
  EXPECT_EQ(get(-1), QStringLiteral("untouched"));
  // Kind 6 needs file data to choose a folder; without it the caller's text stays as it was.
  EXPECT_EQ(get(6), QStringLiteral("untouched"));
  folders.SetDialogFolder(7, CFxString(dir("x") + QStringLiteral("/y")));
  EXPECT_EQ(variable("LASTOPENFOLDER"), QString());
  EXPECT_EQ(folders.RememberedSaveFolder().toQString(), QString());
}

} // namespace
