// File operations as an add-on reaches them: bare names found along the support search, names
// with a folder taken as they stand; copies that never replace a file and appends that replace
// one only whole; sizes, times, listings, parts of paths and unique names, every text cut to
// the caller's buffer. Last, the same road from an add-on built with gcc.
#include "AddOnInterfaceFixture.h"
#include "OdDbHostAppServices.h"
#include "OdStaticRxObject.h"

#include <kvt.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <dlfcn.h>

#include <cstring>
#include <string>

namespace {

constexpr int kOk = KVT_RESULT_OK;
constexpr int kFailed = KVT_RESULT_ERROR;

// Host services whose support search looks in one folder.
class SupportFolderServices : public OdDbHostAppServices
{
public:
  // Read at each search and not when the object is made, so the fixture can fill it in afterwards.
  // It has to be set before the first search: with an empty path QDir stands for the current
  // directory.
  QString folder;
  // Answers with the full path of a regular file in the folder, or with an empty string when there
  // is none. The database and the hint play no part, so each search gives the same answer whoever
  // asks.
  OdString findFile(const OdString& name, OdDbBaseDatabase*, FindFileHint) override
  {
    // With folder "/t/support", the name "found.txt" becomes "/t/support/found.txt".
    // QDir::filePath returns an absolute name unchanged, so such a name is looked up where it
    // points and not below the folder.
    const QString path = QDir(folder).filePath(name.qstr());
    // isFile() is false for a folder, so a subfolder bearing the searched name counts as not
    // found.
    return QFileInfo(path).isFile() ? OdString(path) : OdString();
  }
};

// Gives each test a temporary folder of its own with a "support" folder in it, and has the
// fixture's services search that one. A file made under "support/" can then be reached by its bare
// name; one made beside it needs its full path.
class FilesTest : public AddOnInterfaceTest
{
protected:
  FilesTest()
  {
    // EXPECT and not ASSERT: an ASSERT returns from the function it stands in, which googletest
    // cannot do in a constructor.
    EXPECT_TRUE(dir.isValid());
    QDir(dir.path()).mkpath(QStringLiteral("support"));
    host.folder = dir.filePath(QStringLiteral("support"));
    // A plain pointer to a member of this object, so it must be taken back before the member goes;
    // the destructor does that.
    services.hostServices = &host;
  }
  // The body runs while host still exists, before the members and then the base class are
  // destroyed, so the base's teardown does not meet a pointer to a destroyed object.
  ~FilesTest() override { services.hostServices = nullptr; }

  // Writes the file afresh, replacing any earlier content, and returns its full path. The parent
  // folder must exist already, as QFile creates none. The QFile closes on return, so the bytes are
  // on hand for the call under test.
  QString Make(const QString& relative, const QByteArray& bytes)
  {
    const QString path = dir.filePath(relative);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    return path;
  }
  // The marker keeps a file that cannot be opened apart from an empty one, which gives an empty
  // array. A comparison with the expected bytes therefore also checks that the file is there.
  static QByteArray Bytes(const QString& path)
  {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
  }
  // Returns a temporary. U(path).c_str() is valid until the end of the full expression, long
  // enough for the call it is passed to, but the pointer must not be kept.
  static std::u16string U(const QString& text) { return text.toStdU16String(); }
  // Collects the text of every link and sorts it, so the tests do not depend on the order in which
  // a folder is read. Expected lists must be in QString order, where "." comes before ".." and
  // both before ".hidden.dwg". A null chain gives an empty list.
  static QStringList Names(const kvt_resbufW* chain)
  {
    QStringList names;
    for (; chain; chain = chain->next)
      names << KVTChain::Text(chain);
    names.sort();
    return names;
  }

  // Removes its folder and all that is in it when destroyed, so no file of one test is seen by the
  // next.
  QTemporaryDir dir;
  // OdStaticRxObject lets the services live as a plain member: their lifetime is the fixture's and
  // does not hang on a reference count.
  OdStaticRxObject<SupportFolderServices> host;
};

} // namespace

TEST_F(FilesTest, ABareNameIsFoundAlongTheSupportSearchAndAFoldersNameIsNot)
{
  const QString found = Make(QStringLiteral("support/found.txt"), "abc");
  // The file lies in the support folder alone, so this delete has to go through the search. The
  // same call fails the second time because nothing is left to find.
  EXPECT_EQ(kvt_DeleteFileW(u"found.txt"), kOk);
  EXPECT_FALSE(QFile::exists(found));
  EXPECT_EQ(kvt_DeleteFileW(u"found.txt"), kFailed);

  // A name with a folder that does not hold the file finds no other file of that name.
  const QString kept = Make(QStringLiteral("support/kept.txt"), "abc");
  // The folder "elsewhere" is never made. Were the search to fall back on the last part of the
  // name, it would delete support/kept.txt, which the next check rules out.
  EXPECT_EQ(kvt_DeleteFileW(U(dir.filePath(QStringLiteral("elsewhere/kept.txt"))).c_str()), kFailed);
  EXPECT_TRUE(QFile::exists(kept));
  EXPECT_EQ(kvt_DeleteFileA(dir.filePath(QStringLiteral("support/kept.txt")).toLocal8Bit().constData()), kOk);
  EXPECT_FALSE(QFile::exists(kept));

  // Nothing, an empty name and a folder are no file to delete.
  EXPECT_EQ(kvt_DeleteFileW(nullptr), kFailed);
  EXPECT_EQ(kvt_DeleteFileA(nullptr), kFailed);
  EXPECT_EQ(kvt_DeleteFileW(u""), kFailed);
  EXPECT_EQ(kvt_DeleteFileW(U(host.folder).c_str()), kFailed);
  EXPECT_TRUE(QFileInfo(host.folder).isDir());
}

TEST_F(FilesTest, ACopyNeverReplacesAFileAndAnAppendReplacesItOnlyWhole)
{
  const QString source = Make(QStringLiteral("source.txt"), "new text");
  const QString target = Make(QStringLiteral("target.txt"), "old text;");
  std::int32_t size = -1;
  // With 0 as the third argument an existing target is refused. The size is left unwritten on this
  // failure, hence the -1 it started with.
  EXPECT_EQ(kvt_CopyFileW(U(source).c_str(), U(target).c_str(), 0, &size), kFailed);
  EXPECT_EQ(Bytes(target), QByteArray("old text;"));
  EXPECT_EQ(size, -1);

  // With 1 the source is added at the end: 9 bytes and 8 make 17. The size reported is the 8 bytes
  // taken from the source, not the length of the result.
  EXPECT_EQ(kvt_CopyFileW(U(source).c_str(), U(target).c_str(), 1, &size), kOk);
  EXPECT_EQ(Bytes(target), QByteArray("old text;new text"));
  EXPECT_EQ(size, 8);
  // No temporary is left beside it.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);

  // Appending onto a file that is not there makes it; a copy onto one that is not there too.
  const QString made = dir.filePath(QStringLiteral("made.txt"));
  // The size is optional: a null pointer is accepted here and the copy still succeeds.
  EXPECT_EQ(kvt_CopyFileA(source.toLocal8Bit().constData(), made.toLocal8Bit().constData(), 1, nullptr), kOk);
  EXPECT_EQ(Bytes(made), QByteArray("new text"));
  const QString copy = dir.filePath(QStringLiteral("copy.txt"));
  EXPECT_EQ(kvt_CopyFileW(U(source).c_str(), U(copy).c_str(), 0, &size), kOk);
  EXPECT_EQ(Bytes(copy), QByteArray("new text"));

  // A source that is missing or a folder, or a missing name, copies nothing.
  EXPECT_EQ(kvt_CopyFileW(u"missing.txt", U(copy).c_str(), 1, nullptr), kFailed);
  EXPECT_EQ(kvt_CopyFileW(U(dir.path()).c_str(), U(dir.filePath("d.txt")).c_str(), 0, nullptr), kFailed);
  EXPECT_EQ(kvt_CopyFileW(nullptr, U(copy).c_str(), 1, nullptr), kFailed);
  EXPECT_EQ(kvt_CopyFileW(U(source).c_str(), nullptr, 1, nullptr), kFailed);
  // Appending onto a folder fails and leaves it as it was.
  EXPECT_EQ(kvt_CopyFileW(U(source).c_str(), U(host.folder).c_str(), 1, nullptr), kFailed);
  EXPECT_TRUE(QFileInfo(host.folder).isDir());
}

TEST_F(FilesTest, ARenameMovesAFileButNeverOntoAnother)
{
  const QString source = Make(QStringLiteral("a.txt"), "a");
  const QString other = Make(QStringLiteral("b.txt"), "b");
  // The refused rename must leave both files alone: b.txt is checked next, and a.txt is still
  // there for the rename that succeeds.
  EXPECT_EQ(kvt_RenameFileW(U(source).c_str(), U(other).c_str()), kFailed);
  EXPECT_EQ(Bytes(other), QByteArray("b"));
  const QString moved = dir.filePath(QStringLiteral("c.txt"));
  EXPECT_EQ(kvt_RenameFileA(source.toLocal8Bit().constData(), moved.toLocal8Bit().constData()), kOk);
  EXPECT_FALSE(QFile::exists(source));
  EXPECT_EQ(Bytes(moved), QByteArray("a"));
  EXPECT_EQ(kvt_RenameFileW(u"gone.txt", U(moved).c_str()), kFailed);
  EXPECT_EQ(kvt_RenameFileW(nullptr, U(moved).c_str()), kFailed);
}

TEST_F(FilesTest, ARelativeDestinationLandsInTheFolderTheOpenDialogStartsIn)
{
  // Services whose open dialog starts in a folder of the test's.
  class FolderServices : public CFxSystemServicesFake
  {
  public:
    QString folder;
    void GetDialogFolder(int kind, CFxString& out, const CFxFileData*) override
    {
      // Only kind 0 gets a folder; for another kind the caller's string stays as it was.
      if (kind == 0)
        out = CFxString(folder);
    }
  };
  FolderServices folders;
  // These services take the place of the fixture's, so they need the same host; without it the
  // bare name part.txt would not be found in the support folder.
  folders.hostServices = &host;
  folders.folder = dir.filePath(QStringLiteral("opened"));
  QDir(dir.path()).mkpath(QStringLiteral("opened"));
  // From here until the fixture's services are put back, only EXPECT is used. A failing ASSERT
  // would leave the test at once, with a pointer to the local services still installed.
  SetFxSystemServices(&folders);
  const QString source = Make(QStringLiteral("support/part.txt"), "part");
  EXPECT_EQ(kvt_CopyFileW(u"part.txt", u"copied.txt", 0, nullptr), kOk);
  // The copy has to come first, as the rename takes part.txt out of the support folder.
  EXPECT_EQ(kvt_RenameFileW(u"part.txt", u"moved.txt"), kOk);
  SetFxSystemServices(&services);
  EXPECT_EQ(Bytes(dir.filePath(QStringLiteral("opened/copied.txt"))), QByteArray("part"));
  EXPECT_EQ(Bytes(dir.filePath(QStringLiteral("opened/moved.txt"))), QByteArray("part"));
  EXPECT_FALSE(QFile::exists(source));
}

TEST_F(FilesTest, SizeTimeAndDirectoryTests)
{
  const QString file = Make(QStringLiteral("support/sized.bin"), QByteArray(1234, 'x'));
  // Starts at a value no file can have, so that both the 1234 and the 0 below are known to have
  // been written by the calls.
  std::int32_t size = -1;
  EXPECT_EQ(kvt_GetFileSizeW(u"sized.bin", &size), kOk);
  EXPECT_EQ(size, 1234);
  // A missing file has no size: a failure with 0, not the size of an empty file.
  EXPECT_EQ(kvt_GetFileSizeA("missing.bin", &size), kFailed);
  EXPECT_EQ(size, 0);
  EXPECT_EQ(kvt_GetFileSizeW(u"sized.bin", nullptr), kFailed);

  // Sunday 7 June 2026, 13:14:15.678 local time.
  QFile touched(file);
  ASSERT_TRUE(touched.open(QIODevice::ReadWrite));
  // setFileTime works on an open file only, and a QDateTime made without a time zone is in local
  // time, which is what the parts below are compared in.
  ASSERT_TRUE(touched.setFileTime(QDateTime(QDate(2026, 6, 7), QTime(13, 14, 15, 678)), QFileDevice::FileModificationTime));
  touched.close();
  // The weekday starts at -1 because the expected value is 0; starting at 0 it would match even if
  // the call never wrote it.
  int year = 0, month = 0, weekday = -1, day = 0, hour = 0, minute = 0, second = 0, millisecond = 0;
  ASSERT_EQ(kvt_GetFileTimeW(U(file).c_str(), &year, &month, &weekday, &day, &hour, &minute, &second, &millisecond), kOk);
  // Months count from 1, so June is 6, while weekdays count from 0 for Sunday. The weekday stands
  // between month and day in the argument list.
  EXPECT_EQ(QList<int>({year, month, weekday, day, hour, minute, second, millisecond}),
            QList<int>({2026, 6, 0, 7, 13, 14, 15, 678}));
  // Parts the caller does not want may be null, and a bare name goes through the support search
  // here too.
  EXPECT_EQ(kvt_GetFileTimeA("sized.bin", &year, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), kOk);
  EXPECT_EQ(kvt_GetFileTimeW(u"missing.bin", &year, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), kFailed);

  EXPECT_EQ(kvt_IsDirectoryW(U(host.folder).c_str()), kOk);
  EXPECT_EQ(kvt_IsDirectoryA(host.folder.toLocal8Bit().constData()), kOk);
  EXPECT_EQ(kvt_IsDirectoryW(U(file).c_str()), kFailed);
  EXPECT_EQ(kvt_IsDirectoryW(U(dir.filePath("none")).c_str()), kFailed);
  EXPECT_EQ(kvt_IsDirectoryW(nullptr), kFailed);
}

TEST_F(FilesTest, AListingGivesTheEntriesOfItsMode)
{
  Make(QStringLiteral("one.dwg"), "1");
  Make(QStringLiteral(".hidden.dwg"), "2");
  Make(QStringLiteral("two.txt"), "3");
  // A symbolic link that matches "*.dwg", yet it appears in none of the expected lists: the
  // listing leaves links out in each mode.
  QFile::link(dir.filePath(QStringLiteral("one.dwg")), dir.filePath(QStringLiteral("link.dwg")));
  const std::u16string folder = U(dir.path());
  struct Case { int mode; const char16_t* pattern; QStringList names; };
  // Mode 1 gives files, -1 folders with "." and "..", and 0 both. A null pattern matches every
  // name, and hidden files are listed like others.
  const Case cases[] = {
    {1, nullptr, {".hidden.dwg", "one.dwg", "two.txt"}},
    {1, u"*.dwg", {".hidden.dwg", "one.dwg"}},
    {-1, u"*", {".", "..", "support"}},
    {0, u"*", {".", "..", ".hidden.dwg", "one.dwg", "support", "two.txt"}},
  };
  for (const Case& c : cases) {
    kvt_resbufW* list = nullptr;
    ASSERT_EQ(kvt_ListDirectoryW(folder.c_str(), c.pattern, c.mode, &list), kOk) << c.mode;
    Chain owned(list);
    EXPECT_EQ(Names(list), c.names) << c.mode;
  }
  // Another mode, or no matching entry, lists nothing and leaves the chain unwritten.
  for (const int mode : {2, -2}) {
    kvt_resbufW* list = nullptr;
    EXPECT_EQ(kvt_ListDirectoryW(folder.c_str(), nullptr, mode, &list), kOk);
    EXPECT_EQ(list, nullptr);
  }
  kvt_resbufA* narrow = nullptr;
  EXPECT_EQ(kvt_ListDirectoryA(dir.path().toLocal8Bit().constData(), "*.none", 1, &narrow), kOk);
  EXPECT_EQ(narrow, nullptr);
  ASSERT_EQ(kvt_ListDirectoryA(dir.path().toLocal8Bit().constData(), "*.txt", 1, &narrow), kOk);
  ChainA ownedNarrow(narrow);
  ASSERT_TRUE(narrow);
  // An entry holds the bare name, without the folder that was listed.
  EXPECT_STREQ(narrow->value.string, "two.txt");
  EXPECT_EQ(kvt_ListDirectoryW(folder.c_str(), nullptr, 1, nullptr), kFailed);
}

TEST_F(FilesTest, PathPartsAreCutToTheBuffer)
{
  using Part = int (*)(const char16_t*, char16_t*, int);
  using PartA = int (*)(const char*, char*, int);
  struct Case { Part wide; PartA narrow; const char16_t* path; int size; std::u16string value; };
  // The base name ends at the first dot and the suffix starts after the last, so "plan.v2.dwg"
  // gives "plan" and "dwg" and "v2" is in neither. The size includes the terminator: 5 leaves
  // "/dat" of "/data/dwg", and 1 leaves an empty text, still a success.
  const Case cases[] = {
    {kvt_GetPathFolderW, kvt_GetPathFolderA, u"/data/dwg/plan.v2.dwg", 64, u"/data/dwg"},
    {kvt_GetPathBaseNameW, kvt_GetPathBaseNameA, u"/data/dwg/plan.v2.dwg", 64, u"plan"},
    {kvt_GetPathSuffixW, kvt_GetPathSuffixA, u"/data/dwg/plan.v2.dwg", 64, u"dwg"},
    {kvt_GetPathFolderW, kvt_GetPathFolderA, u"plan.dwg", 64, u""},
    {kvt_GetPathFolderW, kvt_GetPathFolderA, u"/plan.dwg", 64, u"/"},
    {kvt_GetPathSuffixW, kvt_GetPathSuffixA, u"/data.d/plan", 64, u""},
    {kvt_GetPathBaseNameW, kvt_GetPathBaseNameA, u"/data/.hidden", 64, u""},
    {kvt_GetPathFolderW, kvt_GetPathFolderA, u"/data/dwg/plan.dwg", 5, u"/dat"},
    {kvt_GetPathBaseNameW, kvt_GetPathBaseNameA, u"/data/longname.dwg", 1, u""},
  };
  for (const Case& c : cases) {
    // 70 characters exceed the largest size of 64, so the one just past the stated size can be
    // checked in every case.
    std::u16string wide(70, u'#');
    ASSERT_EQ(c.wide(c.path, wide.data(), c.size), kOk);
    EXPECT_EQ(std::u16string(wide.c_str()), c.value);
    EXPECT_EQ(wide[std::size_t(c.size)], u'#') << "written past the buffer";
    std::string narrow(70, '#');
    const QByteArray path = QString::fromStdU16String(c.path).toLocal8Bit();
    ASSERT_EQ(c.narrow(path.constData(), narrow.data(), c.size), kOk);
    EXPECT_EQ(QString::fromLocal8Bit(narrow.c_str()).toStdU16String(), c.value);
    EXPECT_EQ(narrow[std::size_t(c.size)], '#') << "written past the buffer";
    EXPECT_EQ(c.wide(nullptr, wide.data(), 64), kFailed);
    EXPECT_EQ(c.wide(c.path, nullptr, 64), kFailed);
    EXPECT_EQ(c.wide(c.path, wide.data(), 0), kFailed);
    EXPECT_EQ(c.narrow(nullptr, narrow.data(), 64), kFailed);
  }
}

TEST_F(FilesTest, UniqueNamesDifferAndNeverReadTheAddOnsTextAsAFormat)
{
  char16_t first[512], second[512];
  ASSERT_EQ(kvt_MakeUniqueFileNameW(nullptr, nullptr, nullptr, first, 512), kOk);
  ASSERT_EQ(kvt_MakeUniqueFileNameW(nullptr, nullptr, nullptr, second, 512), kOk);
  const QString a = QString::fromUtf16(first), b = QString::fromUtf16(second);
  EXPECT_NE(a, b);
  EXPECT_TRUE(a.startsWith(QDir::toNativeSeparators(QDir::tempPath()) + QStringLiteral("/$VL~~"))) << a.toStdString();
  EXPECT_TRUE(QRegularExpression(QStringLiteral("\\$VL~~\\d{3,}$")).match(a).hasMatch()) << a.toStdString();

  // A folder and a name with "%" in them stay as they are.
  QDir(dir.path()).mkpath(QStringLiteral("50%s"));
  const std::u16string folder = U(dir.filePath(QStringLiteral("50%s")));
  // The name has a suffix of its own, so "bak" is not used. The number follows the base name,
  // which ends at the first dot: "rep%n%s.v1.txt" becomes, say, "rep%n%s007.txt", and "v1" is
  // dropped.
  ASSERT_EQ(kvt_MakeUniqueFileNameW(u"rep%n%s.v1.txt", folder.c_str(), u"bak", first, 512), kOk);
  const QString made = QString::fromUtf16(first);
  EXPECT_TRUE(QRegularExpression(QStringLiteral("/50%s/rep%n%s\\d{3,}\\.txt$")).match(made).hasMatch()) << made.toStdString();
  // Without a suffix the default extension follows the number as given.
  ASSERT_EQ(kvt_MakeUniqueFileNameW(u"plan", folder.c_str(), u".bak", first, 512), kOk);
  EXPECT_TRUE(QString::fromUtf16(first).endsWith(QStringLiteral(".bak")));
  // An existing file is never named: the number the next name would carry is taken first.
  ASSERT_EQ(kvt_MakeUniqueFileNameW(u"x.txt", U(dir.path()).c_str(), nullptr, first, 512), kOk);
  const QRegularExpressionMatch number = QRegularExpression(QStringLiteral("x(\\d+)\\.txt$")).match(QString::fromUtf16(first));
  ASSERT_TRUE(number.hasMatch());
  // Numbers rise by one with each name. If the first was x007.txt, this makes x008.txt by hand and
  // the next call must skip to x009.txt.
  const int taken = number.captured(1).toInt() + 1;
  // Padded with zeros to three digits, as the names themselves are; an unpadded "x8.txt" would not
  // stand in the way of x008.txt.
  Make(QStringLiteral("x%1.txt").arg(taken, 3, 10, QLatin1Char('0')), "x");
  ASSERT_EQ(kvt_MakeUniqueFileNameW(u"x.txt", U(dir.path()).c_str(), nullptr, second, 512), kOk);
  EXPECT_EQ(QFileInfo(QString::fromUtf16(second)).fileName(), QStringLiteral("x%1.txt").arg(taken + 1, 3, 10, QLatin1Char('0')));

  // Cut to the buffer, in both forms.
  std::u16string small(12, u'#');
  // A size of 4 holds three characters and the terminator, so the character at index 4 must still
  // be the filler.
  ASSERT_EQ(kvt_MakeUniqueFileNameW(nullptr, nullptr, nullptr, small.data(), 4), kOk);
  EXPECT_EQ(std::u16string(small.c_str()).size(), 3u);
  EXPECT_EQ(small[4], u'#');
  char narrow[6];
  ASSERT_EQ(kvt_MakeUniqueFileNameA("a.txt", dir.path().toLocal8Bit().constData(), nullptr, narrow, 6), kOk);
  EXPECT_EQ(std::strlen(narrow), 5u);
  EXPECT_EQ(kvt_MakeUniqueFileNameW(nullptr, nullptr, nullptr, nullptr, 4), kFailed);
}

TEST_F(FilesTest, AnAddOnBuiltWithGccHandlesFilesThroughTheInterface)
{
  // RTLD_NOW resolves the add-on's functions at load, so one that is missing fails here with a
  // message from dlerror and not in the middle of the run. RTLD_LOCAL keeps its symbols from
  // libraries loaded later.
  void* library = dlopen(VX_ADDON_DIR "/kvt_files.so", RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  using Run = int (*)(const char*, char*, int);
  const auto run = reinterpret_cast<Run>(dlsym(library, "kvt_files_run"));
  ASSERT_NE(run, nullptr);
  Make(QStringLiteral("input.txt"), "12345");
  char report[256] = {};
  EXPECT_EQ(run(dir.path().toLocal8Bit().constData(), report, sizeof report), kOk) << report;
  // The input has 5 bytes and the copy holds them twice, which gives 10. The files are then
  // checked from this side as well, so the report is not taken at its word.
  EXPECT_STREQ(report, "size 5; copy 10; base input; suffix txt; listed 2; deleted");
  EXPECT_EQ(Bytes(dir.filePath(QStringLiteral("copy.txt"))), QByteArray("1234512345"));
  EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("input.txt"))));
  dlclose(library);
}
