// File locations, the per-user folder and its filling, recent files, aliases.
#include "CFxAppDataManager.h"
#include "CFxProfileImpl.h"
#include "CFxProfileLoadReport.h"
#include "CFxRecentFilesImpl.h"
#include "CFxPrivateFolder.h"
#include "CFxSupportFileHooks.h"
#include "CFxSystemFilesImpl.h"
#include "ProfileTestSupport.h"
#include "SettingsTestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QSplashScreen>
#include <gtest/gtest.h>

namespace {

// Registers itself as the version source while it lives, so a test can decide which program
// version and which earlier version the folder look-ups see. The destructor sets the source to
// null rather than to whatever was set before it, so two of these must not overlap in one scope.
struct Versions : UserDataVersionSource {
    QString version, previous;
    Versions(QString v, QString p = QString()) : version(std::move(v)), previous(std::move(p)) { SetUserDataVersionSource(this); }
    ~Versions() override { SetUserDataVersionSource(nullptr); }
    QString GetVersion() const override { return version; }
    QString GetPreviousUserVersion() const override { return previous; }
};

// Opens a settings store on a file, creating an empty one first when there is none. An existing
// file keeps its contents, so a test can open a file it has already filled. The caller owns the
// store.
std::unique_ptr<CFxSettingsImpl> StoreAt(const QString& path)
{
    if (!QFile::exists(path))
        Touch(path, "");
    return std::make_unique<CFxSettingsImpl>(1, path, false);
}

// Turns a list of CFxString into a QStringList, so that one comparison checks length, order and
// spelling together.
QStringList Q(const std::vector<CFxString>& v)
{
    QStringList out;
    for (const CFxString& s : v)
        out << s.toQString();
    return out;
}

TEST(UserDataFolder, FlagMatrix)
{
    Sandbox sandbox;
    const QString root = sandbox.userRoot();
    EXPECT_FALSE(QFileInfo::exists(root)); // asked without create: nothing made
    {
        // With an empty version there is no folder to name, so the answer is empty even though
        // creating is asked for. The block ends this source before the next one registers; its
        // destructor would otherwise clear the source at the wrong moment.
        Versions none{QString()};
        EXPECT_TRUE(GetUserDataFolder(0, true, true, false).isEmpty());
    }
    Versions v{QStringLiteral("2.0.0")};
    EXPECT_TRUE(GetUserDataFolder(1, false, false, false).isEmpty());
    EXPECT_TRUE(GetUserDataFolder(0, true, false, false).isEmpty()); // not made yet
    EXPECT_EQ(GetUserDataFolder(0, true, true, true), root + QStringLiteral("/2.0.0")); // no previous: installed
    // The registered object is changed in place, so the next call sees it without registering
    // again. The version is still 2.0.0, yet the folder of the earlier version, 1.0.0, is now the
    // one expected.
    v.previous = QStringLiteral("1.0.0");
    EXPECT_EQ(GetUserDataFolder(0, true, true, true), root + QStringLiteral("/1.0.0"));
}

TEST(UserDataFolder, CopyFolderTreeKeepsFullNamesAndExistingFiles)
{
    QTemporaryDir dir;
    const QString src = dir.filePath(QStringLiteral("src")), dst = dir.filePath(QStringLiteral("dst"));
    Touch(src + QStringLiteral("/a.b/f.txt"), "new");
    // The two folder names differ only after the dot. A copy that cut names at the last dot would
    // put both files into one folder "x", and one that mixed the two up would leave two.txt in
    // x.1, which is checked below.
    Touch(src + QStringLiteral("/x.1/one.txt"));
    Touch(src + QStringLiteral("/x.2/two.txt"));
    Touch(src + QStringLiteral("/top.txt"), "new");
    // The target already holds a file of this name with other contents; the copy must leave it
    // alone while still filling in what is missing around it.
    Touch(dst + QStringLiteral("/top.txt"), "mine");
    CopyFolderTree(src, dst);
    EXPECT_EQ(ReadAll(dst + QStringLiteral("/a.b/f.txt")), QStringLiteral("new"));
    EXPECT_TRUE(QFile::exists(dst + QStringLiteral("/x.1/one.txt")));
    EXPECT_FALSE(QFile::exists(dst + QStringLiteral("/x.1/two.txt")));
    EXPECT_EQ(ReadAll(dst + QStringLiteral("/top.txt")), QStringLiteral("mine"));
}

TEST(UserDataFolder, ProvideUserFolderFillsAFolderWithoutFiles)
{
    Sandbox sandbox;
    Versions v{QStringLiteral("1.0.0")};
    // The second path is relative to the program's folder, "bin" in the sandbox, so "../Default
    // Files" lies beside it. The answer ends with a slash, which is why the file name is appended
    // to it directly below.
    const QString alias = CFxSystemFilesImpl::ProvideUserFolder(QStringLiteral("Alias/"), QStringLiteral("../Default Files/Alias/"), true, false);
    EXPECT_TRUE(QFile::exists(alias + QStringLiteral("aliases.xml")));
    // Only sub-folders: filled again, own files of the same name untouched.
    const QString ui = sandbox.userRoot() + QStringLiteral("/1.0.0/UI/");
    // This gives the UI folder a sub-folder but no file of its own at the top level, the case that
    // must still count as unfilled. The file's text "mine" shows afterwards whether the second
    // filling overwrote it.
    Touch(ui + QStringLiteral("english/main.xml"), "mine");
    CFxSystemFilesImpl::ProvideUserFolder(QStringLiteral("UI/"), QStringLiteral("../Default Files/UI/"), true, false);
    EXPECT_EQ(ReadAll(ui + QStringLiteral("english/main.xml")), QStringLiteral("mine"));
    // A relative path is resolved against the program's folder and cleaned: "a/../b" becomes
    // "bin/b" in the sandbox. An absolute path comes back as it was.
    EXPECT_EQ(CFxSystemFilesImpl::MakeAbsolutePath(QStringLiteral("a/../b")), sandbox.dir.filePath(QStringLiteral("bin/b")));
    EXPECT_EQ(CFxSystemFilesImpl::MakeAbsolutePath(QStringLiteral("/x/y")), QStringLiteral("/x/y"));
}

TEST(FileLocations, LoadSaveAndAccessKinds)
{
    QTemporaryDir dir;
    auto s = StoreAt(dir.filePath(QStringLiteral("p.xml")));
    // One text covers four rules of the list: empty pieces are dropped, "/b" repeats "/B" when
    // case is ignored, the first spelling wins, and the getter ends each folder with exactly one
    // slash. The five non-empty or empty pieces after "/a/" thus leave /a/, /B/ and /c/.
    s->SetString(QStringLiteral("files"), QStringLiteral("support_paths"), QStringLiteral("/a/;;/B;/b;/c//"));
    s->SetString(QStringLiteral("files"), QStringLiteral("default_internet_url"), QStringLiteral("http://example.org/x"));
    s->SetString(QStringLiteral("files"), QStringLiteral("print_settings_path"), QStringLiteral("/ps"));
    CFxSystemFilesImpl files;
    files.Load(s.get());
    EXPECT_EQ(Q(files.GetSupportPaths()), (QStringList{QStringLiteral("/a/"), QStringLiteral("/B/"), QStringLiteral("/c/")}));
    EXPECT_TRUE(files.GetPrintSettingsPath().isEmpty()); // storage type is not 4
    files.SetTempPath(QStringLiteral("/tmp/x//"));
    EXPECT_EQ(files.GetTempPath().toQString(), QStringLiteral("/tmp/x/"));
    // A clean set of empty text stays empty, so the language default shows through.
    files.SetAliasPath(QStringLiteral("/al/../alias"));
    // Setting a path cleans it: "/al/.." cancels out, and one slash is added at the end.
    EXPECT_EQ(files.GetAliasPath().toQString(), QStringLiteral("/alias/"));
    files.SetAliasPath(QString());
    EXPECT_TRUE(files.RawText(CFxSystemFilesImpl::k_alias_path).isEmpty());
    // BuildDefaults has not run on this object, so a file that was not in the store has no value
    // yet.
    EXPECT_TRUE(files.GetMenuFile().isEmpty());
    files.Save(s.get());
    EXPECT_EQ(s->GetString(QStringLiteral("files"), QStringLiteral("default_internet_url")), QStringLiteral("http://example.org/x"));
    // Saving drops the empty piece and the duplicate but writes the remaining entries as they were
    // typed: "/B" gets no slash and "/c//" keeps both. The slashes the getter shows are therefore
    // not part of the stored text.
    EXPECT_EQ(s->GetString(QStringLiteral("files"), QStringLiteral("support_paths")), QStringLiteral("/a/;/B;/c//"));
    // Saving writes the whole set of locations, not just the three the test stored. Adding or
    // removing a saved key changes this number.
    EXPECT_EQ(s->GetKeys(QStringLiteral("files")).size(), 44u);
    // While the storage type is not 4 the getter answers empty, but the stored value must survive
    // a load and save rather than be replaced by that empty text.
    EXPECT_EQ(s->GetString(QStringLiteral("files"), QStringLiteral("print_settings_path")), QStringLiteral("/ps"));
    // The storage type is static, so it applies to all objects in the process. It is set back to 0
    // straight after the save, so that later tests do not run with type 4.
    CFxSystemFilesImpl::SetPlotSettingsStorageType(4);
    files.SetPrintSettingsPath(QStringLiteral("/ps2"));
    files.Save(s.get());
    CFxSystemFilesImpl::SetPlotSettingsStorageType(0);
    EXPECT_EQ(s->GetString(QStringLiteral("files"), QStringLiteral("print_settings_path")), QStringLiteral("/ps2"));
}

TEST(FileLocations, DefaultsFillTheUserFoldersOnceAndLeaveUrlsAlone)
{
    Sandbox sandbox;
    Versions v{QStringLiteral("1.0.0")};
    FakeVariables vars;
    // The documents folder is taken from this variable, which keeps the drawings path inside the
    // sandbox; "docs" gives "docs/My Drawings/" below.
    vars.texts[QStringLiteral("MYDOCUMENTSPREFIX")] = sandbox.dir.filePath(QStringLiteral("docs"));
    CFxSystemFilesImpl files;
    // A support folder that does not exist stays in the list, and stays first: the defaults are
    // added behind the user's own entries.
    files.SetSupportPaths({CFxString(QStringLiteral("/no/such/folder"))});
    // The trailing semicolon leaves an empty piece that must not become an entry. "extra" is
    // relative and is resolved against the program's folder.
    files.SetAdditionalSupportPaths(QStringLiteral("extra;"));
    files.BuildDefaults();
    files.BuildDefaults(); // a second run adds nothing twice
    const QStringList support = Q(files.GetSupportPaths());
    // One folder of the user's, two defaults and "extra" make four. If the second run of the
    // defaults added its entries again, the count would be higher. The check is fatal because the
    // lines below read up to index 3.
    ASSERT_EQ(support.size(), 4);
    EXPECT_EQ(support[0], QStringLiteral("/no/such/folder/"));
    EXPECT_EQ(support[1], sandbox.userRoot() + QStringLiteral("/1.0.0/Support/"));
    EXPECT_EQ(support[3], sandbox.dir.filePath(QStringLiteral("bin/extra/")));
    // A URL is not a folder, so the defaults neither fill it nor turn it into a path.
    EXPECT_TRUE(files.GetDefaultInternetURL().isEmpty());
    EXPECT_TRUE(files.GetAliasPath().toQString().endsWith(QStringLiteral("/1.0.0/Alias/")));
    EXPECT_TRUE(QFile::exists(files.GetMenuFile().toQString())) << files.GetMenuFile().toQString().toStdString();
    EXPECT_EQ(Q(files.GetDrawingsPaths()), QStringList{sandbox.dir.filePath(QStringLiteral("docs/My Drawings/"))});
    // The editor's default is a plain word and must not be made absolute like the file and folder
    // settings.
    EXPECT_EQ(files.GetTextEditor().toQString(), QStringLiteral("Internal"));
    EXPECT_FALSE(files.GetAutoSavePath().isEmpty());
    EXPECT_EQ(files.LanguageMap(CFxSystemFilesImpl::k_help_file).size(), 1u); // no help files: language 0 only
    EXPECT_TRUE(QFileInfo(sandbox.dir.filePath(QStringLiteral("Help"))).isDir()) << "the help folder was not made";
}

// A style or template folder the user set that has gone: the setting stays (it is saved as it
// was), the default serves while the folder is missing, and the report says so once a run; the
// folder back, it serves again.
TEST(FileLocations, AFolderTheUserSetThatHasGoneIsKeptAndTheDefaultServes)
{
    Sandbox sandbox;
    Versions v{QStringLiteral("1.0.0")};
    FakeVariables vars;
    vars.texts[QStringLiteral("MYDOCUMENTSPREFIX")] = sandbox.dir.filePath(QStringLiteral("docs"));
    // The report is shared by the whole process, so lines left by an earlier test would spoil the
    // count below. It is cleared again at the end for the same reason.
    CFxProfileLoadReport::Clear();
    const QString gone = sandbox.dir.filePath(QStringLiteral("unmounted/styles"));
    CFxSystemFilesImpl files;
    // Two settings get the same missing folder on purpose: the report is expected to speak once
    // for each setting, not once for each folder, which makes two lines.
    files.SetPlotStyleTablesPath(gone);
    files.SetTemplateDwgPath(gone);
    files.BuildDefaults();
    // RawText gives the user's setting, while the getter gives the folder in use. Both must be
    // kept apart: a default written over the raw text would be saved in place of the user's
    // folder.
    EXPECT_EQ(files.RawText(CFxSystemFilesImpl::k_plot_style_tables_path), gone + QLatin1Char('/'));
    EXPECT_TRUE(files.GetPlotStyleTablesPath().toQString().endsWith(QStringLiteral("/1.0.0/Print Styles/")))
        << files.GetPlotStyleTablesPath().toQString().toStdString();
    EXPECT_TRUE(files.GetTemplateDwgPath().toQString().endsWith(QStringLiteral("/1.0.0/Template/")));
    // Asked a second time only to show that the repeated look-up adds no further line to the
    // report.
    files.GetPlotStyleTablesPath();
    const QStringList told = CFxProfileLoadReport::Pending();
    EXPECT_EQ(told.size(), 2) << told.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(told.filter(QStringLiteral("plot_style_tables_path")).size(), 1);
    EXPECT_TRUE(told.value(0).contains(gone)) << told.value(0).toStdString();
    QTemporaryDir stored;
    auto s = StoreAt(stored.filePath(QStringLiteral("p.xml")));
    files.Save(s.get());
    EXPECT_EQ(s->GetString(QStringLiteral("files"), QStringLiteral("plot_style_tables_path")), gone + QLatin1Char('/'));
    // Nothing is set or built again after the folder is made, so the getter has to look at the
    // disk on each call rather than remember that the folder was missing.
    ASSERT_TRUE(QDir().mkpath(gone));
    EXPECT_EQ(files.GetPlotStyleTablesPath().toQString(), gone + QLatin1Char('/'));
    CFxProfileLoadReport::Clear();
}

// The temporary and automatic-save folders are the user's own: never the shared temporary folder
// under a fixed name, nor a folder someone else can write that was set before.
TEST(FileLocations, TemporaryAndAutoSaveFoldersAreTheUsersOwn)
{
    Sandbox sandbox;
    Versions v{QStringLiteral("1.0.0")};
    FakeVariables vars;
    vars.texts[QStringLiteral("MYDOCUMENTSPREFIX")] = sandbox.dir.filePath(QStringLiteral("docs"));
    const QString open = sandbox.dir.filePath(QStringLiteral("open"));
    ASSERT_TRUE(QDir().mkpath(open));
    // Gives read, write and execute rights to everyone, group and others included, so the folder
    // exists and is usable but is not private. That is the reason for the defaults to replace it,
    // unlike the missing folders in the other tests.
    QFile::setPermissions(open, QFileDevice::Permissions(0x7777));
    // Static so that the lambda below can reach it without a capture. It outlives the test, hence
    // the clearing before use when the test is repeated in one process.
    static QStringList held;
    held.clear();
    // The hook must be in place before the defaults are built, since they call it, and it is taken
    // out straight afterwards so that other tests do not write into this list.
    CFxSupportFileHooks::holdTempFile = [](const QString& folder) { held << folder; };
    CFxSystemFilesImpl files;
    files.SetTempPath(open);
    files.SetAutoSavePath(open);
    files.BuildDefaults();
    CFxSupportFileHooks::holdTempFile = nullptr;
    for (const QString& folder : {files.GetTempPath().toQString(), files.GetAutoSavePath().toQString()}) {
        // cleanPath removes the trailing slash the getters add, so that the plain folder name is
        // tested.
        EXPECT_TRUE(CFxPrivateFolder::IsPrivate(QDir::cleanPath(folder))) << folder.toStdString();
        EXPECT_TRUE(QDir::cleanPath(folder).startsWith(CFxPrivateFolder::UserTempFolder())) << folder.toStdString();
    }
    // The service object holds its marker file in the temporary folder the defaults chose.
    EXPECT_EQ(held, QStringList{files.GetTempPath().toQString()});
}

// Folders the user set that have gone (an unmounted drive): each setting is kept and saved as
// it was, the look-ups answer the default while the folder is missing and the user's folder
// again once it is back, and the command line is told once a run for each. The help folder
// beside the program is made.
TEST(FileLocations, AMissingFolderTheUserSetIsKeptWhileItsDefaultIsUsed)
{
    Sandbox sandbox;
    Versions v{QStringLiteral("1.0.0")};
    FakeVariables vars;
    vars.texts[QStringLiteral("MYDOCUMENTSPREFIX")] = sandbox.dir.filePath(QStringLiteral("docs"));
    CFxProfileLoadReport::Clear();
    const QString drive = sandbox.dir.filePath(QStringLiteral("drive"));
    // One setting with the folder the user chose, the name the report uses for it, and the end of
    // the default path expected in its place.
    struct Case {
        CFxSystemFilesImpl::Key key;
        const char* name;
        QString folder;
        QString defaultEnd;
    };
    // The folders are written with a trailing slash because that is the form the setters store, so
    // raw text, getter and saved value can be compared with them directly. An empty end, as for
    // the multiline styles, means that the default need only be an existing folder.
    const Case cases[] = {
        {CFxSystemFilesImpl::k_template_dwg_path, "template_dwg_path", drive + QStringLiteral("/templates/"), QStringLiteral("/1.0.0/Template/")},
        {CFxSystemFilesImpl::k_multiline_style_path, "multiline_style_path", drive + QStringLiteral("/styles/"), QString()},
        {CFxSystemFilesImpl::k_wblock_path, "wblock_path", drive + QStringLiteral("/blocks/"), QStringLiteral("/My Drawings/")},
        {CFxSystemFilesImpl::k_xref_path, "xref_path", drive + QStringLiteral("/references/"), QStringLiteral("/My Drawings/")},
    };
    CFxSystemFilesImpl files;
    // The setters are matched to the cases by position, so a reordered table needs these four
    // lines reordered too.
    files.SetTemplateDwgPath(cases[0].folder);
    files.SetMultilineStylePath(cases[1].folder);
    files.SetWblockPath(cases[2].folder);
    files.SetXrefPath(cases[3].folder);
    files.BuildDefaults();
    // Maps a key to its public getter, since RawText would skip the fallback to the default. The
    // default branch serves the xref path; a new case in the table needs its own branch, or it
    // would be checked against the wrong folder.
    auto get = [&files](CFxSystemFilesImpl::Key key) {
        switch (key) {
        case CFxSystemFilesImpl::k_template_dwg_path: return files.GetTemplateDwgPath().toQString();
        case CFxSystemFilesImpl::k_multiline_style_path: return files.GetMultilineStylePath().toQString();
        case CFxSystemFilesImpl::k_wblock_path: return files.GetWblockPath().toQString();
        default: return files.GetXrefPath().toQString();
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(files.RawText(c.key), c.folder);
        // Read twice: the first look-up falls back to the default and may report it, the second
        // must stay silent, so one line is expected for this name.
        const QString used = get(c.key);
        get(c.key);
        EXPECT_NE(used, c.folder);
        EXPECT_TRUE(QFileInfo(used).isDir()) << used.toStdString();
        if (!c.defaultEnd.isEmpty())
            EXPECT_TRUE(used.endsWith(c.defaultEnd)) << used.toStdString();
        // Pending does not empty the report, so it can be read for each case and counted again
        // later. The filter picks the lines that contain the setting's name.
        const QStringList told = CFxProfileLoadReport::Pending().filter(QString::fromLatin1(c.name));
        ASSERT_EQ(told.size(), 1) << CFxProfileLoadReport::Pending().join('\n').toStdString();
        EXPECT_TRUE(told[0].contains(c.folder)) << told[0].toStdString();
    }
    // Saved as the user set them.
    QTemporaryDir dir;
    // A store on a fresh file, so the values read back can come only from this save.
    auto store = StoreAt(dir.filePath(QStringLiteral("p.xml")));
    files.Save(store.get());
    EXPECT_EQ(store->GetString(QStringLiteral("files"), QStringLiteral("template_dwg_path")), cases[0].folder);
    EXPECT_EQ(store->GetString(QStringLiteral("files"), QStringLiteral("wblock_path")), cases[2].folder);
    // A second run of the defaults keeps them too, and tells nothing again.
    const qsizetype toldLines = CFxProfileLoadReport::Pending().size();
    files.BuildDefaults();
    // The defaults run with the folder still missing, the moment at which the user's setting could
    // be lost.
    EXPECT_EQ(files.RawText(CFxSystemFilesImpl::k_xref_path), cases[3].folder);
    EXPECT_EQ(CFxProfileLoadReport::Pending().size(), toldLines);
    // The drive is back: the user's folders are used again.
    for (const Case& c : cases) {
        ASSERT_TRUE(QDir().mkpath(c.folder));
        EXPECT_EQ(get(c.key), c.folder) << c.name;
    }
    EXPECT_TRUE(QFileInfo(sandbox.dir.filePath(QStringLiteral("Help"))).isDir());
    CFxProfileLoadReport::Clear();
}

TEST(RecentFiles, ListRules)
{
    QTemporaryDir dir;
    QStringList paths;
    // Twelve files, two more than the list holds. They are really created because the list refuses
    // a path that does not exist.
    for (int i = 0; i < 12; ++i) {
        paths << dir.filePath(QStringLiteral("d%1.dxf").arg(i));
        Touch(paths.last());
    }
    CFxRecentFilesImpl r;
    r.AddFile(paths[0]);
    r.AddFile(paths[1]);
    // Adding a listed file again moves it to the front instead of listing it twice, and the
    // missing file is ignored, so the result is file 0, then file 1.
    r.AddFile(paths[0]);
    r.AddFile(dir.filePath(QStringLiteral("missing.dxf")));
    EXPECT_EQ(Q(r.GetFiles()), (QStringList{paths[0], paths[1]}));
    // The newest file goes to the front and the oldest fall off the end: after files 2 to 11 the
    // list runs from 11 down to 2, and files 0 and 1 are gone.
    for (int i = 2; i < 12; ++i)
        r.AddFile(paths[i]);
    EXPECT_EQ(r.GetFiles().size(), 10u);
    EXPECT_EQ(r.GetFiles().front().toQString(), paths[11]);
    // File 0 exists but has just dropped off the list, so it would show up at the front if this
    // call, or the save notice below with its flag false, added it.
    r.DocumentCreated(paths[0], true);
    EXPECT_NE(r.GetFiles().front().toQString(), paths[0]);
    r.SaveComplete(paths[0], false);
    EXPECT_NE(r.GetFiles().front().toQString(), paths[0]);

    auto s = StoreAt(dir.filePath(QStringLiteral("fixed.xml")));
    // Stores ten entries first, so that the later save of a single entry has nine old ones to get
    // rid of. Without that, loading would bring them back.
    r.Save(s.get());
    // A shorter list does not bring removed files back.
    r.Clear();
    r.AddFile(paths[3]);
    r.Save(s.get());
    CFxRecentFilesImpl loaded;
    loaded.Load(s.get());
    EXPECT_EQ(Q(loaded.GetFiles()), QStringList{paths[3]});
    // Loading stops at the first gap.
    s->SetString(QStringLiteral("Recent Files"), QStringLiteral("File 3"), paths[5]);
    loaded.Load(s.get());
    EXPECT_EQ(loaded.GetFiles().size(), 1u);
}

TEST(Aliases, ReadingAndThreeWayMerge)
{
    QTemporaryDir dir;
    const QString user = dir.filePath(QStringLiteral("old/a.xml")), running = dir.filePath(QStringLiteral("new/a.xml"));
    // The backup holds the old version's defaults and is the base of the comparison: it tells a
    // change by the user from a change between versions. Its entries are in lower case while the
    // other two files use upper case, so the merge has to ignore case to match them.
    Touch(dir.filePath(QStringLiteral("old/a.bak")),
          "<aliases><record alias=\"l\" command=\"line\"/><record alias=\"c\" command=\"circle\"/>"
          "<record alias=\"e\" command=\"erase\"/></aliases>");
    // Against the base the user has kept L, changed C from circle to copy, removed E and added X.
    Touch(user, "<aliases><record alias=\"L\" command=\"LINE\"/><record alias=\"C\" command=\"COPY\"/>"
                "<record alias=\"X\" command=\"EXPLODE\"/></aliases>");
    Touch(running, "<aliases><record alias=\"L\" command=\"LINE\"/><record alias=\"C\" command=\"CIRCLE\"/>"
                   "<record alias=\"E\" command=\"ERASE\"/><record alias=\"N\" command=\"NEW\"/>"
                   "<record alias=\"_Q\" command=\"QSAVE\"/></aliases>");
    // The merge writes its result into the running version's file. E is in the base but not in the
    // user's file, so it is taken out; N is in neither, so it stays as a new default.
    ASSERT_TRUE(CFxProfileImpl::MergeAliasFile(running, user, dir.filePath(QStringLiteral("old/a.bak"))));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("new/a.bak")))); // the new version's pristine copy
    QMap<QString, QString> merged;
    CFxProfileImpl::ReadAliasFile(running, merged);
    EXPECT_EQ(merged.value(QStringLiteral("X")), QStringLiteral("EXPLODE")); // added by the user
    EXPECT_EQ(merged.value(QStringLiteral("C")), QStringLiteral("COPY"));    // changed by the user
    EXPECT_FALSE(merged.contains(QStringLiteral("E")));                      // removed by the user
    EXPECT_EQ(merged.value(QStringLiteral("N")), QStringLiteral("NEW"));     // new default
    const QString bak = ReadAll(dir.filePath(QStringLiteral("new/a.bak")));
    // The running file now holds merged aliases, not defaults. Reading it again must not refresh
    // the backup from it, or the next merge would take the user's changes for defaults.
    CFxProfileImpl::ReadAliasFile(running, merged);
    EXPECT_EQ(ReadAll(dir.filePath(QStringLiteral("new/a.bak"))), bak); // made once
}

// An alias file with a broken line gives none of its aliases, and says so on one line of the
// command window, with the file and the line.
TEST(Aliases, ABrokenFileIsReportedOnOneLine)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("mine.xml"));
    // The quote missing after x breaks the third line. The record on the second line is well
    // formed, which shows that aliases read before the error are dropped as well.
    Touch(file, "<aliases>\n<record alias=\"ci\" command=\"circle\"/>\n<record alias=\"x command=\"line\"/>\n</aliases>");
    CFxProfileLoadReport::Clear();
    QMap<QString, QString> aliases;
    CFxProfileImpl::ReadAliasFile(file, aliases);
    EXPECT_TRUE(aliases.isEmpty());
    const QStringList report = CFxProfileLoadReport::Pending();
    ASSERT_EQ(report.size(), 1);
    EXPECT_TRUE(report[0].startsWith(QStringLiteral("The alias file %1 was not read: ").arg(QDir::toNativeSeparators(file))))
        << report[0].toStdString();
    EXPECT_TRUE(report[0].contains(QStringLiteral("line = 3"))) << report[0].toStdString();
    EXPECT_FALSE(report[0].contains(QLatin1Char('\n'))) << report[0].toStdString();
    CFxProfileLoadReport::Clear();
}

TEST(Aliases, LookupOfTheCurrentProfile)
{
    Sandbox sandbox;
    Versions v{QStringLiteral("1.0.0")};
    const QString folder = sandbox.dir.filePath(QStringLiteral("alias"));
    Touch(folder + QStringLiteral("/1.xml"), "<x><record alias=\"ln\" command=\"line\"/><record alias=\"_q\" command=\"qsave\"/></x>");
    // Both files define the same alias in different case. The later file wins, so "ln" stands for
    // xline and not line.
    Touch(folder + QStringLiteral("/2.xml"), "<x><record alias=\"LN\" command=\"xline\"/></x>");
    CFxProfileImpl profile(nullptr, QString(), false);
    profile.SetName(QStringLiteral("p"));
    // The folder has to be set before the aliases are loaded, because loading reads the files
    // found there.
    profile.GetSystemFiles()->SetAliasPath(folder);
    profile.LoadAliases();
    // The look-up trims spaces and line ends, ignores case and answers the command in upper case.
    EXPECT_EQ(profile.GetAliasCommand(QStringLiteral("  ln\n")).toQString(), QStringLiteral("XLINE"));
    // The file has "_q", yet "q" finds it: the leading underscore is not part of the alias.
    EXPECT_EQ(profile.GetAliasCommand(QStringLiteral("q")).toQString(), QStringLiteral("QSAVE"));
    // An unknown alias comes back exactly as typed, with its spaces and case, so the caller can
    // still use the text as it is.
    EXPECT_EQ(profile.GetAliasCommand(QStringLiteral(" Zz ")).toQString(), QStringLiteral(" Zz "));
}

TEST(AppDataProgress, RunsInWholeHundredthsAndSwitchesItselfOffAtTheEnd)
{
    CFxAppDataManager* progress = CFxAppDataManager::instance();
    ASSERT_NE(progress, nullptr);
    // Disabled (as every run of the program leaves it), nothing is made or shown.
    progress->SetStepCount(28);
    progress->Start();
    progress->Step();
    // The bar is built on an enabled start, so a disabled run leaves no child widget behind.
    EXPECT_EQ(progress->findChild<QProgressBar*>(), nullptr);
    EXPECT_FALSE(progress->isVisible());

    QSplashScreen splash;
    progress->SetSplashScreen(&splash);
    progress->SetEnabled(true);
    progress->Start();
    auto* bar = progress->findChild<QProgressBar*>();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->maximum(), 100);
    EXPECT_EQ(bar->value(), 0);
    EXPECT_GE(bar->minimumWidth(), 400);
    EXPECT_EQ(progress->findChild<QLabel*>()->text(),
              QStringLiteral("Application data is being updated. This can take some time."));
    EXPECT_TRUE(progress->windowFlags().testFlag(Qt::SplashScreen));
    EXPECT_TRUE(progress->isVisible());
    for (int expected : { 3, 6, 9 }) { // 100 / 28 = 3 a step
        progress->Step();
        EXPECT_EQ(bar->value(), expected);
    }
    progress->Finish();
    EXPECT_FALSE(progress->isVisible());
    EXPECT_FALSE(progress->isEnabled());
    // Finishing also resets the counters to a single step. A later run therefore has to enable the
    // object again and set its own step count if it has more than one step.
    EXPECT_EQ(progress->stepCount(), 1);
    EXPECT_EQ(progress->currentStep(), 1);

    // A single-step run fills the bar and never goes past its end.
    progress->SetEnabled(true);
    progress->Start();
    // With the count left at 1 the first step covers all 100 hundredths, and the second must leave
    // the bar there. The bar is the one found in the first run, so starting again has to reuse it.
    progress->Step();
    progress->Step();
    EXPECT_EQ(bar->value(), 100);
    progress->Finish();
    // The object was given a pointer to the local splash screen, so it is destroyed here, before
    // the splash goes out of scope.
    CFxAppDataManager::destroyInstance();
}

} // namespace
