// The support-file search: the order of the search folders, kinds and their extensions, the
// once-per-name "File not found" message, the cache, a drawing's own find-file data, web
// addresses, the font lists and the held marker file.
#include "CFxFindFileDatabaseData.h"
#include "CFxSupportFileSearch.h"
#include "CFxUtils.h"
#include "ServicesTestDoubles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The form in which find() returns paths: absolute, with the platform's separators. Expected
// values go through here so that they compare as plain strings.
QString native(const QString& path) { return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()); }

// Gives each test its own folder tree, profile and search object, so the cache, the reported names
// and the downloads start empty. The profile's paths all point into the tree, and each kind of
// folder has its own subfolder, so a result tells which setting led to it.
class SupportFiles : public ::testing::Test
{
protected:
  void SetUp() override
  {
    services.profiles = &profiles;
    for (const char* sub : {"drawing", "template", "styles", "supportA", "supportB", "supportC", "linetypes",
                            "multiline", "work", "menus", "fonts", "fonts2", "xref", "cwd"})
      QDir().mkpath(dir(sub));
    files().SetTemplateDwgPath(CFxString(dir("template")));
    files().SetPlotStyleTablesPath(CFxString(dir("styles")));
    // The first entry packs two folders with a semicolon and the second holds one, so both ways of
    // listing folders are covered.
    files().SetSupportPaths({CFxString(dir("supportA") + u';' + dir("supportB")), CFxString(dir("supportC"))});
    files().SetLinetypesPath(CFxString(dir("linetypes")));
    files().SetMultilineStylePath(CFxString(dir("multiline")));
    files().SetMenusPaths({CFxString(dir("menus"))});
    files().SetFontsPaths({CFxString(dir("fonts")), CFxString(dir("fonts2"))});
    files().SetXrefPath(CFxString(dir("xref")));
    // The working folder is not the current one, so that the two places stay apart.
    m_oldCurrent = QDir::currentPath();
    m_oldWorking = CFxUtils::workingDirPath();
    QDir::setCurrent(dir("cwd"));
    SetWorkingDirPath(CFxString(dir("work")));
  }
  // Both folders are process-wide. The current one is also left before m_root is destroyed and
  // removes the tree.
  void TearDown() override
  {
    QDir::setCurrent(m_oldCurrent);
    SetWorkingDirPath(m_oldWorking);
  }

  QString dir(const QString& sub) const { return m_root.filePath(sub); }
  // Makes the parent folders too and leaves an empty file. The returned path is in the form that
  // find() gives, so it can serve directly as the expected value.
  static QString touch(const QString& path)
  {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    return native(path);
  }
  CFxSystemFilesImpl& files() { return profiles.profile.files; }
  // The last two parameters are in the opposite order to FindSupportFile, which takes the database
  // before the kind.
  QString find(const QString& name, int kind, bool report = true, OdRxObject* db = nullptr)
  {
    return search.FindSupportFile(CFxString(name), report, db, kind).toQString();
  }

  QTemporaryDir m_root;
  QString m_oldCurrent;
  CFxString m_oldWorking;
  TestServices services;
  TestProfileManager profiles;
  // Declared last because it refers to services: it is built after the services and destroyed
  // before them, and before m_root deletes the tree.
  CFxSupportFileSearch search{services};
};

TEST_F(SupportFiles, FoldersAreSearchedInTheirOrder)
{
  EngineScope engine;
  // The drawing's folder is searched first: the folder of its file, which is there.
  touch(dir("drawing") + QStringLiteral("/plan.dwg"));
  CFxDatabaseImplPtr drawing = EngineScope::NewDrawing(dir("drawing") + QStringLiteral("/plan.dwg"));
  TestDocument document;
  document.database = drawing.get();
  services.documents.active = &document;

  const QString name = QStringLiteral("vxsf-order.fnt");
  const QStringList order{"drawing", "template", "styles", "supportA", "supportB", "supportC",
                          "linetypes", "multiline", "work", "fonts", "fonts2"};
  for (const QString& sub : order)
    touch(dir(sub) + u'/' + name);
  touch(dir("menus") + u'/' + name);   // menus are not a font folder

  // With the cache off, each pass has to walk the folders.
  search.SetFindFileCacheEnabled(false);
  for (const QString& sub : order) {
    // Every folder still holds a copy at the start, so the hit must come from the first in the
    // order. Deleting it lets the next one win: once "drawing" is done, "template" must answer.
    // Kind 2 is used because its walk takes in the font folders.
    EXPECT_EQ(find(name, 2), native(dir(sub) + u'/' + name)) << sub.toStdString();
    QFile::remove(dir(sub) + u'/' + name);
  }
  // The copy in the menus folder still exists, so the empty result shows that this kind does not
  // look there.
  EXPECT_EQ(find(name, 2), QString());
  // The menu folders belong to the menu search class.
  EXPECT_EQ(search.SearchSupportPaths(name, 1), QFileInfo(dir("menus") + u'/' + name).absoluteFilePath());
  EXPECT_EQ(search.SearchSupportPaths(name, 0), QString());
  EXPECT_EQ(search.SearchSupportPaths(name, 3), QString());
}

TEST_F(SupportFiles, SubFolderOfARelativeNameIsKeptBelowEachFolder)
{
  const QString found = touch(dir("supportC") + QStringLiteral("/hatch/vxsf-sub.pat"));
  // supportA is walked before supportC, so a search that dropped "hatch/" would return this file
  // instead.
  touch(dir("supportA") + QStringLiteral("/vxsf-sub.pat"));   // the bare name does not count
  EXPECT_EQ(find(QStringLiteral("hatch/vxsf-sub.pat"), 6), found);
}

TEST_F(SupportFiles, RootedFolderThatCannotBeReachedIsNotWalked)
{
  // A walk would find these below a support folder; the rooted names are given up at once.
  for (const QString& name : {QStringLiteral("/vxsf-no-such-root/dir/x.pat"), QStringLiteral("Q:/dir/x.pat")}) {
    // Plants a decoy at the exact place where joining the rooted name to a support folder would
    // lead. Without it, an empty result would prove nothing.
    touch(dir("supportA") + u'/' + name);
    services.printed.clear();
    EXPECT_EQ(find(name, 6), QString()) << name.toStdString();
    EXPECT_EQ(services.printed, QStringList{QStringLiteral("\nFile not found - %1\n").arg(name)});
  }
}

TEST_F(SupportFiles, KindsGiveTheirExtensionAndFolders)
{
  struct Row { int kind; const char* name; const char* file; bool found; bool message; };
  // The names carry no extension where the kind is expected to add one: kind 6 turns "vxsf-hatch"
  // into "vxsf-hatch.pat". A null file means that nothing is created, and the last column tells
  // whether the miss prints a message. Each row has its own name, so files left by earlier rows
  // cannot answer for later ones.
  const Row rows[] = {
      {1, "vxsf-font", "fonts2/vxsf-font.shx", true, false},
      {2, "vxsf-shape", "fonts/vxsf-shape.SHX", true, false},
      {3, "vxsf-tt", "fonts/vxsf-tt.ttf", true, false},
      {8, "vxsf-map", "fonts/vxsf-map.fmp", true, false},
      {6, "vxsf-hatch", "supportB/vxsf-hatch.pat", true, false},
      {6, "vxsf-fonthatch", "fonts/vxsf-fonthatch.pat", false, true},   // patterns are not in font folders
      {1, "vxsf-nofont", nullptr, false, false},                        // missing fonts are never reported
      {3, "vxsf-nott.ttf", nullptr, false, false},
      {0, "vxsf-plain.txt", "supportC/vxsf-plain.txt", true, false},
      {7, "vxsf-module.tx", nullptr, false, true},
      {5, "vxsf-ref.dwg", "xref/vxsf-ref.dwg", true, false},             // the reference folder comes last
  };
  for (const Row& row : rows) {
    const QString expected = row.file && row.found ? touch(dir(QString::fromLatin1(row.file))) : QString();
    // The file exists but in a folder this kind does not search, so the miss comes from the folder
    // rule and not from an absent file.
    if (row.file && !row.found)
      touch(dir(QString::fromLatin1(row.file)));
    services.printed.clear();
    EXPECT_EQ(find(QString::fromLatin1(row.name), row.kind), expected) << row.name;
    EXPECT_EQ(services.printed.size(), row.message ? 1 : 0) << row.name;
  }
}

TEST_F(SupportFiles, MissingFileIsReportedOncePerNameWhileTheCacheIsOn)
{
  const QString message = QStringLiteral("\nFile not found - vxsf-missing.pat\n");
  // All three spellings lead to one key, because the case is folded and "./" is cleaned away; the
  // second and third misses therefore stay quiet.
  EXPECT_EQ(find(QStringLiteral("vxsf-missing.pat"), 6), QString());
  EXPECT_EQ(find(QStringLiteral("VXSF-MISSING.PAT"), 6), QString());
  EXPECT_EQ(find(QStringLiteral("./vxsf-missing.pat"), 6), QString());   // same clean key
  EXPECT_EQ(services.printed, QStringList{message});

  search.SetFindFileCacheEnabled(false);
  EXPECT_FALSE(search.IsFindFileCacheEnabled());
  find(QStringLiteral("vxsf-missing.pat"), 6);
  find(QStringLiteral("vxsf-missing.pat"), 6);
  // One message from before plus one for each of the two searches without the cache.
  EXPECT_EQ(services.printed.size(), 3);
}

TEST_F(SupportFiles, SilentSearchDoesNotSilenceALaterReport)
{
  // A silent miss must not mark the name as reported, or the next search, which does ask for a
  // message, would print nothing. The third search is the one that the mark keeps quiet.
  EXPECT_EQ(find(QStringLiteral("vxsf-quiet.pat"), 6, false), QString());
  EXPECT_TRUE(services.printed.isEmpty());
  find(QStringLiteral("vxsf-quiet.pat"), 6, true);
  find(QStringLiteral("vxsf-quiet.pat"), 6, true);
  EXPECT_EQ(services.printed.size(), 1);
}

TEST_F(SupportFiles, WellKnownNamesAreNeverReported)
{
  // Reporting is left on, so the silence comes from the names alone. Case and a leading folder
  // make no difference.
  for (const char* name : {"acad.pat", "ACADISO.PAT", "Txt.Shx", "startup.rx", "sub/Acad.Rx"})
    EXPECT_EQ(find(QString::fromLatin1(name), 0), QString()) << name;
  EXPECT_TRUE(services.printed.isEmpty()) << services.printed.join(u'|').toStdString();
}

TEST_F(SupportFiles, CacheAnswersWithoutWalkingWhileTheFileIsThere)
{
  const QString path = touch(dir("supportC") + QStringLiteral("/vxsf-cached.lin"));
  EXPECT_EQ(find(QStringLiteral("vxsf-cached.lin"), 0), path);
  // Keys are the upper-case form of the name, which is why the differently written request below
  // gets the same answer.
  ASSERT_EQ(search.Cache().count(QStringLiteral("VXSF-CACHED.LIN")), 1u);

  files().SetSupportPaths({});   // a walk would not find it any more
  EXPECT_EQ(find(QStringLiteral("vxsf-cached.lin"), 0), path);
  EXPECT_EQ(find(QStringLiteral("VXSF-Cached.lin"), 0), path);

  search.SetFindFileCacheEnabled(false);
  // The support paths are empty now, so a real walk fails; this confirms that the two hits above
  // came from the cache.
  EXPECT_EQ(find(QStringLiteral("vxsf-cached.lin"), 0, false), QString());
  search.SetFindFileCacheEnabled(true);

  QFile::remove(path);
  // A remembered path is not handed out once its file has gone.
  EXPECT_EQ(find(QStringLiteral("vxsf-cached.lin"), 0), QString());
}

TEST_F(SupportFiles, DrawingRemembersWhereItsReferencesWere)
{
  EngineScope engine;
  OdStaticRxObject<OdDbHostAppServices> host;
  services.hostServices = &host;
  CFxDatabaseImplPtr drawing = EngineScope::NewDrawing();
  CFxDatabaseImplPtr attaching = EngineScope::NewDrawing();
  // Stands for the drawing being attached while a search runs. The cast fixes the lambda's return
  // type to the plain object pointer that the callback must give.
  search.SetAttachingDatabase([&attaching] { return static_cast<OdRxObject*>(attaching.get()); });

  // Lies outside every folder set up in the fixture, so the bare name cannot be found by walking.
  const QString path = touch(m_root.filePath(QStringLiteral("elsewhere/Site.dwg")));
  // The engine finds the full name; the drawing (and the one being attached) remember it.
  EXPECT_EQ(find(path, 5, true, drawing.get()), path);
  // The data sits on top of a named history stack of the drawing. It maps the upper-case file name
  // without its folder to the full path: "SITE.DWG" leads to .../elsewhere/Site.dwg.
  auto* data = dynamic_cast<CFxFindFileDatabaseData*>(
      drawing->GetHistory()->GetHistoryStack(CFxString("FINDFILEDATA"))->Top());
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->GetData()[QStringLiteral("SITE.DWG")], path);
  // The bare name is found from the drawing's data, not by a search (no folder holds it).
  EXPECT_EQ(find(QStringLiteral("site.dwg"), 5, true, drawing.get()), path);
  CFxDatabaseImplPtr other = EngineScope::NewDrawing();
  // From here no drawing is being attached, so each lookup rests on the database passed in.
  search.SetAttachingDatabase([] { return static_cast<OdRxObject*>(nullptr); });
  // The attaching drawing was not an argument of the first search, yet it learned the path. The
  // unrelated drawing gets nothing although the cache is on, so such a result is not shared
  // between drawings.
  EXPECT_EQ(find(QStringLiteral("site.dwg"), 5, false, attaching.get()), path);
  EXPECT_EQ(find(QStringLiteral("site.dwg"), 5, false, other.get()), QString());

  // Once the file is gone, the search runs again and finds nothing.
  QFile::remove(path);
  services.printed.clear();
  EXPECT_EQ(find(QStringLiteral("site.dwg"), 5, true, drawing.get()), QString());
  EXPECT_EQ(services.printed.size(), 1);
}

TEST_F(SupportFiles, EngineResultIsCachedForPlainRequests)
{
  EngineScope engine;
  OdStaticRxObject<OdDbHostAppServices> host;
  services.hostServices = &host;
  // The engine's own search looks in the current folder.
  const QString path = touch(dir("cwd") + QStringLiteral("/vxsf-engine.pat"));
  // The current folder is not among the profile's paths, so this hit comes from the engine. No
  // database is passed, which makes it a plain request, and its result goes into the common cache
  // as found.
  EXPECT_EQ(find(QStringLiteral("vxsf-engine.pat"), 6), path);
  ASSERT_EQ(search.Cache().count(QStringLiteral("VXSF-ENGINE.PAT")), 1u);
  EXPECT_TRUE(search.Cache().at(QStringLiteral("VXSF-ENGINE.PAT")).found);
}

TEST_F(SupportFiles, WebAddressesAreFetchedOnceEachIntoTheirOwnFile)
{
  QStringList fetched;
  // Takes the place of the network: it records the address and writes it into the local file as
  // content. The callback must return 0 for success; another value means failure.
  search.SetDownloader([&fetched](const QString& url, const QString& local) {
    fetched << url;
    QFile file(local);
    return file.open(QIODevice::WriteOnly) && file.write(url.toUtf8()) > 0 ? 0 : -1;
  });
  const QString a = QStringLiteral("http://example.invalid/one/logo.png");
  const QString b = QStringLiteral("https://example.invalid/two/logo.png");
  const QString first = find(a, 4);
  ASSERT_FALSE(first.isEmpty());
  EXPECT_TRUE(QFileInfo(first).fileName().startsWith(QStringLiteral("logo")));
  EXPECT_TRUE(first.endsWith(QStringLiteral(".png")));
  // Asked for as kind 4 first and kind 0 now: the address alone decides whether a download is
  // remembered.
  EXPECT_EQ(find(a, 0), first);   // remembered: no second download
  const QString second = find(b, 0);
  EXPECT_NE(second, first);       // same file name, own local file
  EXPECT_EQ(fetched, (QStringList{a, b}));
  QFile firstFile(first);
  ASSERT_TRUE(firstFile.open(QIODevice::ReadOnly));
  // The second download has the same file name but did not overwrite the first file, which still
  // holds its own address.
  EXPECT_EQ(firstFile.readAll(), a.toUtf8());

  // Only web addresses are fetched.
  for (const char* other : {"ftp://example.invalid/logo.png", "file:///etc/hostname", "x://a/b.png"})
    EXPECT_EQ(find(QString::fromLatin1(other), 0, false), QString()) << other;
  EXPECT_EQ(fetched.size(), 2);

  // The local copies go with the search object.
  { CFxSupportFileSearch* gone = new CFxSupportFileSearch(services);
    // Reports success without writing anything. The file checked below exists all the same,
    // because the target is created before the downloader is called.
    gone->SetDownloader([](const QString&, const QString&) { return 0; });
    const QString local = gone->DownloadRemoteFile(QStringLiteral("http://example.invalid/z.dwg"));
    EXPECT_TRUE(QFile::exists(local));
    delete gone;
    EXPECT_FALSE(QFile::exists(local)); }
}

TEST_F(SupportFiles, FailedDownloadLeavesTheNameAndNoFile)
{
  const QString url = QStringLiteral("http://example.invalid/vxsf-fail.png");
  // Files of this pattern may already be there from elsewhere, so the listing is compared with its
  // earlier state and not with an empty one.
  const QStringList before = QDir::temp().entryList({QStringLiteral("vxsf-fail*")});
  // Without a downloader, and then with one that fails, the address itself comes back and not an
  // empty string. No download is recorded, and the target file made in advance is gone again.
  EXPECT_EQ(search.DownloadRemoteFile(url), url);   // the download service is not there
  search.SetDownloader([](const QString&, const QString&) { return -1; });
  EXPECT_EQ(search.DownloadRemoteFile(url), url);
  EXPECT_TRUE(search.Downloads().empty());
  EXPECT_EQ(QDir::temp().entryList({QStringLiteral("vxsf-fail*")}), before);
}

TEST_F(SupportFiles, FontListsByKind)
{
  for (const char* f : {"fonts/b.shx", "fonts/a.shx", "fonts/c.ttf", "fonts2/e.shx"})
    touch(dir(QString::fromLatin1(f)));
  QDir().mkpath(dir("fonts/d.shx"));   // a folder is not a font
  search.SetFontFamilies([] { return QStringList{QStringLiteral("Serif One"), QStringLiteral("Sans Two")}; });

  auto list = [this](int kind) {
    // The leftover entry shows that the list is replaced and not appended to, also for a kind that
    // yields nothing.
    std::vector<CFxString> result{CFxString("stale")};
    search.GetShxFontFiles(result, kind);
    QStringList names;
    for (const CFxString& s : result)
      names << s.toQString();
    return names;
  };
  // Names are sorted within a folder, since "b.shx" was created before "a.shx", and the folders
  // follow in their set order. "c.ttf" is missing from all the lists: kind 2 takes its names from
  // the font families, in the order given, and kind 0 joins the two lists.
  EXPECT_EQ(list(1), (QStringList{"a.shx", "b.shx", "e.shx"}));
  EXPECT_EQ(list(2), (QStringList{"Serif One", "Sans Two"}));
  EXPECT_EQ(list(0), (QStringList{"a.shx", "b.shx", "e.shx", "Serif One", "Sans Two"}));
  EXPECT_EQ(list(3), QStringList());
}

TEST_F(SupportFiles, HeldTempFileIsReplacedAndRemoved)
{
  const QString folder = dir("work");
  // The detour through ".." must not show up in the held path, which is compared with the plain
  // folder below.
  search.HoldTempFile(CFxString(folder + QStringLiteral("/../work")));
  const QString first = search.HeldTempFileName();
  ASSERT_FALSE(first.isEmpty());
  EXPECT_TRUE(QFile::exists(first));
  EXPECT_EQ(QFileInfo(first).absolutePath(), QFileInfo(folder).absoluteFilePath());
  EXPECT_TRUE(first.endsWith(QStringLiteral(".tmp")));

  search.HoldTempFile(CFxString(folder));
  const QString second = search.HeldTempFileName();
  // Holding again in the same folder makes a new file and removes the old one, so one file is held
  // at a time.
  EXPECT_NE(second, first);
  EXPECT_FALSE(QFile::exists(first));
  EXPECT_TRUE(QFile::exists(second));

  // A folder where nothing can be made holds nothing.
  search.HoldTempFile(CFxString(dir("no-such-folder")));
  // The previous file is given up even though no new one could be made, so a failed call leaves
  // nothing held.
  EXPECT_EQ(search.HeldTempFileName(), QString());
  EXPECT_FALSE(QFile::exists(second));
}

} // namespace
