/*
 * Runs the kernel's helper functions on small tables of cases, most of them a local struct per row
 * and a loop that compares the result with the row. Several tests work on state shared by the
 * whole process: environment variables, the folder paths, the count of initialisations, the
 * assertion switches and the installed allocator. Those tests depend on the order of their calls,
 * and two of them first assert that the state is untouched. The others feed values in and check
 * the result, the status and what happens to an output argument on failure.
 */
#include <gtest/gtest.h>

#include "CFxAlloc.h"
#include "CFxClip.h"
#include "CFxUtils.h"
#include "FxKernel.h"
#include "OdArray.h"
#include "OdDbStub.h"
#include "OdResBuf.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <cstdlib>

TEST(CFxUtilsBase, GetenvTellsEmptyFromUnset)
{
  // A null value stands for a variable that is removed from the environment, which the test must
  // tell apart from one set to an empty text.
  struct Case { const char* name; const char* value; bool exists; const char* expected; };
  const Case cases[] = {
    {"VX_KERNEL_TEST_SET", "a b;c", true, "a b;c"},
    {"VX_KERNEL_TEST_EMPTY", "", true, ""},
    {"VX_KERNEL_TEST_UNSET", nullptr, false, ""},
    {"VX_KERNEL_TEST_UTF8", "Zeichnung-\xC3\xA4.dwg", true, "Zeichnung-ä.dwg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.value)
      ::setenv(c.name, c.value, 1);
    else
      ::unsetenv(c.name);
    // Starts as the opposite of the expected answer, so a call that never writes the flag fails
    // the check below.
    bool exists = !c.exists;
    EXPECT_EQ(CFxUtilsBase::getenv(c.name, &exists), CFxString(c.expected));
    EXPECT_EQ(exists, c.exists);
    // The flag is optional; without it an unset and an empty variable both read as an empty
    // string.
    EXPECT_EQ(CFxUtilsBase::getenv(c.name), CFxString(c.expected));
  }
  bool exists = true;
  // An empty name counts as not existing, and the flag, true before the call, has to be written to
  // false.
  EXPECT_TRUE(CFxUtilsBase::getenv(CFxString(), &exists).isEmpty());
  EXPECT_FALSE(exists);
}

TEST(CFxUtils, FoldersAreThoseTheProgramSet)
{
  // Until a path is set, the working directory is the current directory of the process. This check
  // has to stay ahead of SetWorkingDirPath, which replaces that answer.
  EXPECT_EQ(CFxUtils::workingDirPath().toQString(), QDir::currentPath());
  SetApplicationDirPath("/opt/vexil/bin");
  SetApplicationFilePath("/opt/vexil/bin/vexil");
  SetWorkingDirPath("/home/user/drawings");
  EXPECT_EQ(CFxUtils::applicationDirPath(), CFxString("/opt/vexil/bin"));
  EXPECT_EQ(CFxUtils::applicationFilePath(), CFxString("/opt/vexil/bin/vexil"));
  EXPECT_EQ(CFxUtils::workingDirPath(), CFxString("/home/user/drawings"));
}

TEST(CFxUtils, ConvertFromArrayJoinsWithoutTrailingSeparator)
{
  // An empty list gives an empty string and a single entry comes back without a separator, so the
  // semicolon stands only between entries.
  EXPECT_EQ(CFxUtils::ConvertFromArray({}), CFxString());
  EXPECT_EQ(CFxUtils::ConvertFromArray({"/a"}), CFxString("/a"));
  const std::vector<CFxString> list{"/a/b", "/c d", "/e"};
  const CFxString joined = CFxUtils::ConvertFromArray(list);
  EXPECT_EQ(joined, CFxString("/a/b;/c d;/e"));
  // Splitting at the semicolon restores the list; the blank in "/c d" survives because it
  // separates nothing.
  EXPECT_EQ(joined.SplitW(u';'), list);
}

TEST(FxKernel, InitAndUninitAreCounted)
{
  // The counts below are absolute, so the test stops here if the kernel is already initialised.
  ASSERT_FALSE(fxIsInitialized());
  EXPECT_EQ(fxUninit(), 0); // unmatched: stays at zero
  EXPECT_FALSE(fxIsInitialized());
  EXPECT_EQ(fxInit(), 1);
  EXPECT_EQ(fxInit(), 2);
  // One of two initialisations is undone, so the kernel has to stay initialised until the count
  // reaches 0.
  EXPECT_EQ(fxUninit(), 1);
  EXPECT_TRUE(fxIsInitialized());
  EXPECT_EQ(fxUninit(), 0);
  EXPECT_FALSE(fxIsInitialized());
  // A surplus fxUninit must not push the count to -1, or the next fxInit would return 0 and not 1.
  EXPECT_EQ(fxUninit(), 0);
  EXPECT_EQ(fxInit(), 1);
  EXPECT_EQ(fxUninit(), 0);
}

TEST(FxKernel, AssertionsAreOnlyLoggedWhileIgnored)
{
  // With assertions ignored no box is shown even with the kernel's handling on; a box would
  // block this test.
  UseCustomAssert(true);
  SetIgnoreAll(true);
  // The capture has to begin before the assertion is raised, since the log text is read back from
  // stderr.
  testing::internal::CaptureStderr();
  VexilAssertFuncA("file.cpp", 12, "x != 0", nullptr, nullptr);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("x != 0"), std::string::npos);
  EXPECT_NE(err.find("file.cpp"), std::string::npos);
  UseCustomAssert(false);
}

TEST(CFxUtils, BytesSurviveTheEngineByteArray)
{
  // The length 6 is given because the array starts with a NUL, at which a plain C string would
  // end. The literal is split so that the letters after \xFF are not read as more hex digits. The
  // 70000 bytes exceed 16 bits: a size cut to that width would come back as 4464.
  const QByteArray cases[] = {QByteArray(), QByteArray("\0\x01\xFF" "abc", 6), QByteArray(70000, '\x7F')};
  for (const QByteArray& bytes : cases) {
    const OdBinaryData data = CFxUtils::ConvertToBinaryData(bytes);
    EXPECT_EQ(qsizetype(data.size()), bytes.size());
    EXPECT_EQ(CFxUtils::ConvertToByteArray(data), bytes);
  }
}

TEST(CFxUtils, ConvertToStringGivesTheTextOfEachValueKind)
{
  // Declared before the buffers that point to it, so it is destroyed after them. Its handle 0x1F
  // is the text expected for the entity name, in hexadecimal and without a prefix.
  OdDbStub stub(nullptr, OdDbHandle(0x1F));
  OdResBufPtr ent = OdResBuf::newRb(OdResBuf::kRtEntName);
  ent->setObjectStub(&stub);
  struct Case { OdResBufPtr rb; const char* text; };
  // Doubles of 100,000 and more take whichever form is shorter: 100000 becomes "1e+05" (5
  // characters against 6), while 1234567 stays plain, as "1.234567e+06" is longer. Below that
  // limit -99999 stays plain too, and negative zero loses its sign.
  const Case cases[] = {
    {OdResBuf::newRb(OdResBuf::kRtInt16, OdInt16(-3)), "-3"},
    {OdResBuf::newRb(OdResBuf::kRtInt32, OdInt32(70000)), "70000"},
    {OdResBuf::newRb(OdResBuf::kDxfBool, true), "1"},
    {OdResBuf::newRb(OdResBuf::kRtDouble, 0.1), "0.1"},
    {OdResBuf::newRb(OdResBuf::kRtDouble, 1e21), "1e+21"},
    // Whole numbers: plain below 100,000, in the shortest form from there on.
    {OdResBuf::newRb(OdResBuf::kRtDouble, 4.0), "4"},
    {OdResBuf::newRb(OdResBuf::kRtDouble, -0.0), "0"},
    {OdResBuf::newRb(OdResBuf::kRtDouble, -99999.0), "-99999"},
    {OdResBuf::newRb(OdResBuf::kRtDouble, 100000.0), "1e+05"},
    {OdResBuf::newRb(OdResBuf::kRtDouble, -2000000.0), "-2e+06"},
    {OdResBuf::newRb(OdResBuf::kRtDouble, 1234567.0), "1234567"},
    {OdResBuf::newRb(OdResBuf::kRtDouble, 99999.5), "99999.5"},
    {OdResBuf::newRb(OdResBuf::kRtString, OdString(u"Größe")), "Größe"},
    {OdResBuf::newRb(OdResBuf::kRtPoint2d, OdGePoint2d(1.5, -2)), "1.5,-2"},
    {OdResBuf::newRb(OdResBuf::kRtPoint3d, OdGePoint3d(0, 0.25, 3)), "0,0.25,3"},
    {ent, "1F"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The old content shows that the result replaces the text and is not appended to it.
    CFxString text("old");
    EXPECT_EQ(CFxUtils::ConvertToString(c.rb.get(), text), eOk);
    EXPECT_EQ(text, CFxString(c.text));
  }
  CFxString text("old");
  // A failed conversion clears the text as well, so a caller never sees the value of an earlier
  // call. The same holds below for a buffer of a kind without a value.
  EXPECT_EQ(CFxUtils::ConvertToString(nullptr, text), eInvalidResBuf);
  EXPECT_TRUE(text.isEmpty());
  text = "old";
  EXPECT_EQ(CFxUtils::ConvertToString(OdResBuf::newRb(OdResBuf::kRtNone).get(), text), eInvalidResBuf);
  EXPECT_TRUE(text.isEmpty());
}

TEST(CFxUtils, VersionTextsAndObjectSnapBits)
{
  struct V { OdDb::DwgVersion v; const char* release; const char* code; };
  // The second argument of getDWGVersion selects the column: false gives the release, true the
  // file code. An unknown version has the same text in both.
  const V versions[] = {
    {OdDb::vAC12, "R12", "AC1009"},
    {OdDb::vAC15, "2000", "AC1015"},
    {OdDb::vAC24, "2010", "AC1024"},
    {OdDb::vAC27, "2013", "AC1027"},
    {OdDb::kDHL_Unknown, "Unknown", "Unknown"},
  };
  for (const V& c : versions) {
    EXPECT_EQ(CFxUtils::getDWGVersion(c.v, false), CFxString(c.release));
    EXPECT_EQ(CFxUtils::getDWGVersion(c.v, true), CFxString(c.code));
  }
  struct M { int mode; int bit; };
  // Modes 1 to 15 map to the bit 1 << (mode - 1): mode 3 gives 4 and mode 10 gives 512. The values
  // just outside, 0 and 16, and the negative one give no bit.
  const M modes[] = {{0, 0}, {1, 1}, {3, 4}, {10, 512}, {13, 4096}, {14, 8192}, {15, 16384}, {16, 0}, {-1, 0}};
  for (const M& m : modes)
    EXPECT_EQ(CFxUtils::ConvertToOSMODE(m.mode), m.bit) << m.mode;
}

namespace {
// Allocator that counts the calls of ShrinkPools and answers with a result the test can change.
// This shows both that fxShrinkAllPools reaches the installed object and that it passes the answer
// back.
struct CountingAlloc : CFxAlloc
{
  bool ShrinkPools() override { ++shrinks; return result; }
  int InitPool() override { return 0; }
  void FreePool() override {}
  void* Allocate(size_t size) override { return ::operator new(size); }
  void Free(void* block) override { ::operator delete(block); }
  int shrinks = 0;
  bool result = true;
};
} // namespace

TEST(CFxAlloc, ShrinkGoesToTheInstalledInterface)
{
  // The next check needs a process without an installed allocator, so the test stops if one is
  // left over.
  ASSERT_EQ(GetFxAlloc(), nullptr);
  EXPECT_FALSE(fxShrinkAllPools()); // nothing installed: nothing given back
  CountingAlloc alloc;
  SetFxAlloc(&alloc);
  EXPECT_TRUE(fxShrinkAllPools());
  alloc.result = false;
  EXPECT_FALSE(fxShrinkAllPools());
  EXPECT_EQ(alloc.shrinks, 2);
  // The allocator is a local object; it has to be uninstalled before it goes out of scope, or the
  // global pointer would outlive it.
  SetFxAlloc(nullptr);
}

TEST(CFxUtils, RemainingAngleCountsFromAngbaseInAngdirSense)
{
  constexpr double kPi = 3.14159265358979323846;
  struct Case { double worldDeg; bool angdir; double angbaseDeg; double userDeg; };
  // The user angle is the world angle minus the base, negated when angdir is true, then brought
  // into one turn. With 45 degrees and base 90 the difference is -45, which becomes 315; clockwise
  // it is 45.
  const Case cases[] = {
    {45, false, 0, 45},
    {45, true, 0, 315},     // clockwise
    {45, false, 90, 315},   // from north
    {45, true, 90, 45},     // from north, clockwise
    {0, false, 0, 0},
    {360, false, 0, 0},     // a whole turn is no turn
    {-90, false, 0, 270},
    {720 + 30, false, 0, 30},
  };
  for (const Case& c : cases) {
    const double user = CFxUtils::getRemAngleOf(c.worldDeg * kPi / 180, c.angdir, c.angbaseDeg * kPi / 180);
    EXPECT_NEAR(user * 180 / kPi, c.userDeg, 1e-9) << c.worldDeg << " " << c.angdir << " " << c.angbaseDeg;
    // The result lies in the half-open range from 0 to a full turn. EXPECT_NEAR alone would let a
    // tiny negative value pass as 0.
    EXPECT_GE(user, 0.0);
    EXPECT_LT(user, 2 * kPi);
  }
}

TEST(CFxUtils, ConvertAngleReadsTheAngularUnits)
{
  constexpr double kPi = 3.14159265358979323846;
  struct Case { double value; int aunits; int status; double radians; };
  // Units 0, 1 and 4 read the value as degrees, 2 as gradians with 100 to the right angle, and 3
  // as radians. Units outside 0 to 4 and values that are not finite are refused, even for radians,
  // where no conversion is needed.
  const Case cases[] = {
    {90, 0, 5100, kPi / 2},  {90, 1, 5100, kPi / 2}, {100, 2, 5100, kPi / 2},
    {1.5, 3, 5100, 1.5},     {180, 4, 5100, kPi},    {90, 5, -5001, -7},
    {90, -1, -5001, -7},     {std::nan(""), 0, -5001, -7}, {INFINITY, 3, -5001, -7},
  };
  for (const Case& c : cases) {
    // A refused call must leave the output alone, so the rows with -5001 expect this -7 again.
    double out = -7;
    EXPECT_EQ(CFxUtils::ConvertAngle(c.value, c.aunits, out), c.status) << c.value << " " << c.aunits;
    EXPECT_NEAR(out, c.radians, 1e-12) << c.value << " " << c.aunits;
  }
}

TEST(CFxClip, LinesAreCutToTheRectangle)
{
  const QRectF view(0, 0, 100, 50);
  struct Case { QLineF line; bool inside; QLineF clipped; };
  // The diagonal runs 120 across and 70 down. It meets y = 0 after 10/70 = 1/7 of its length and y
  // = 50 after 60/70 = 6/7, which gives x of about 7.14 and 92.86.
  const Case cases[] = {
    { QLineF(10, 10, 20, 20), true, QLineF(10, 10, 20, 20) },        // wholly inside
    { QLineF(-50, 25, 150, 25), true, QLineF(0, 25, 100, 25) },      // across, both ends cut
    { QLineF(50, -10, 50, 60), true, QLineF(50, 0, 50, 50) },
    { QLineF(-10, -10, 110, 60), true, QLineF(-10 + 120.0 / 7, 0, -10 + 120.0 * 6 / 7, 50) },  // a diagonal
    { QLineF(200, 10, 300, 10), false, QLineF() },                   // wholly outside
    { QLineF(-10, 60, 110, 60), false, QLineF() },                   // parallel, outside
    { QLineF(0, 0, 0, 50), true, QLineF(0, 0, 0, 50) },              // on an edge
    { QLineF(NAN, 0, 10, 10), false, QLineF() },
  };
  for (const Case& c : cases) {
    // GetClippedLine changes its argument in place, so it works on a copy and the row stays
    // available for comparison.
    QLineF line = c.line;
    EXPECT_EQ(CFxClip::GetClippedLine(line, view), c.inside) << c.line.x1() << "," << c.line.y1();
    if (!c.inside) {
      // NaN never compares equal to itself, so the check for an unchanged line is left out for
      // that row.
      if (std::isfinite(c.line.x1()))
        EXPECT_EQ(line, c.line) << "unchanged when outside";
      continue;
    }
    EXPECT_NEAR(line.x1(), c.clipped.x1(), 1e-9);
    EXPECT_NEAR(line.y1(), c.clipped.y1(), 1e-9);
    EXPECT_NEAR(line.x2(), c.clipped.x2(), 1e-9);
    EXPECT_NEAR(line.y2(), c.clipped.y2(), 1e-9);
  }
}

TEST(CFxUtilsFontTest, AFontFileIsToldByItsFirstBytes)
{
  // The directory and its files are removed when this object is destroyed, so the paths below are
  // good only within the test.
  QTemporaryDir dir;
  // The QFile closes when the lambda returns, which flushes the bytes before ValidateFontType
  // opens the path.
  auto file = [&](const char* name, const QByteArray& bytes) {
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
  };
  const QString shapes = file("simplex.shx", "AutoCAD-86 shapes 1.0\r\n\x1a");
  const QString unifont = file("uni.shx", "AutoCAD-86 unifont 1.0\r\n\x1a");
  const QString big = file("big.shx", "AutoCAD-86 bigfont 1.0\r\n\x1a");
  // The explicit length keeps the leading NUL and the bytes after it.
  const QString ttf = file("arial.ttf", QByteArray("\0\1\0\0\0\x10", 6));
  const QString otf = file("sans.otf", "OTTO\0\x10");
  const QString collection = file("cjk.ttc", "ttcf\0\2");
  const QString named = file("fake.shx", "just text");
  const QString empty = file("empty.ttf", "");
  struct Case { int type; QString path; int result; };
  // Type 1 takes shapes and unifont but not bigfont, type 2 the TrueType and OpenType signatures,
  // type 3 shapes only and type 4 bigfont only. Type 0 takes the bigfont here but still refuses
  // plain text under a .shx name. An empty file can be opened and is of the wrong type, while a
  // missing file, a directory and an empty path are unreadable.
  const Case cases[] = {
    {1, shapes, CFxUtils::kFontValid},       {1, unifont, CFxUtils::kFontValid},
    {1, big, CFxUtils::kFontWrongType},      {1, ttf, CFxUtils::kFontWrongType},
    {2, ttf, CFxUtils::kFontValid},          {2, otf, CFxUtils::kFontValid},
    {2, collection, CFxUtils::kFontValid},   {2, shapes, CFxUtils::kFontWrongType},
    {3, shapes, CFxUtils::kFontValid},       {3, unifont, CFxUtils::kFontWrongType},
    {4, big, CFxUtils::kFontValid},          {4, shapes, CFxUtils::kFontWrongType},
    {0, big, CFxUtils::kFontValid},          {0, named, CFxUtils::kFontWrongType},
    {2, empty, CFxUtils::kFontWrongType},    {1, dir.filePath(QStringLiteral("missing.shx")), CFxUtils::kFontUnreadable},
    {1, dir.path(), CFxUtils::kFontUnreadable}, {1, QString(), CFxUtils::kFontUnreadable},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CFxUtils::ValidateFontType(c.type, c.path), c.result) << c.type << ' ' << c.path.toStdString();
}

TEST(CFxUtilsTest, RecordNamesThatTablesAccept)
{
  struct Case { QString name; bool valid; };
  // The longest accepted name has 255 characters. Blanks may stand inside a name but not at either
  // end, which also rules out a name of blanks only.
  const Case cases[] = {
    {QStringLiteral("WALLS"), true},
    {QStringLiteral("Outer walls-2"), true},
    {QString::fromUtf8("M\u00fcller $1"), true},
    {QString(255, QLatin1Char('A')), true},
    {QString(256, QLatin1Char('A')), false},
    {QString(), false},
    {QStringLiteral("   "), false},
    {QStringLiteral(" LEADING"), false},
    {QStringLiteral("TRAILING "), false},
    {QStringLiteral("A<B"), false},
    {QStringLiteral("A/B"), false},
    {QStringLiteral("A\\B"), false},
    {QStringLiteral("A\"B"), false},
    {QStringLiteral("A:B"), false},
    {QStringLiteral("A*B"), false},
    {QStringLiteral("A=B"), false},
    {QStringLiteral("A`B"), false},
    {QStringLiteral("A\tB"), false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CFxUtils::IsValidBlockName(c.name), c.valid) << c.name.toStdString();
}
