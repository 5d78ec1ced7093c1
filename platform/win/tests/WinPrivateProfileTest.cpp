// Private-profile files: values found by section and key whatever their case, read trimmed and
// unquoted, numbers read by their leading digits; a write changes one line, adds a key to its
// section or a section to the end, and never leaves a half-written or oversized file.
#include "WinPrivateProfile.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

// Reuses one file name per folder, so a second call in a test replaces the first file. The local
// QFile closes on return, before the caller uses the path.
QString Write(const QTemporaryDir& dir, const QByteArray& text)
{
  const QString path = dir.filePath(QStringLiteral("test.ini"));
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(text);
  return path;
}

QByteArray Read(const QString& path)
{
  QFile file(path);
  // The marker keeps a file that cannot be opened apart from an empty one.
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// CRLF endings check that no "\r" stays in a value. The entry above the first heading and the
// commented-out key must never be found.
const QByteArray kSample = "; a comment\r\n"
                           "top=outside\r\n"
                           "[Paths]\r\n"
                           "  Folder =  /data/x  \r\n"
                           "Quoted=\"  padded  \"\r\n"
                           "Empty=\r\n"
                           ";Hidden=1\r\n"
                           "[Numbers]\r\n"
                           "plain=17\r\n"
                           "hex=0x1F\r\n"
                           "negative=-42abc\r\n"
                           "words=many\r\n";

} // namespace

TEST(WinPrivateProfile, ReadsValuesBySectionAndKeyWhateverTheirCase)
{
  QTemporaryDir dir;
  const QString path = Write(dir, kSample);
  struct Case { const char* section; const char* key; const char* value; bool found; };
  // "Empty" is found with an empty value, which differs from the default given for the rows that
  // are not found.
  const Case cases[] = {
    {"Paths", "Folder", "/data/x", true},       {"PATHS", "folder", "/data/x", true},
    {"Paths", "Quoted", "  padded  ", true},    {"Paths", "Empty", "", true},
    {"Paths", "Hidden", "default", false},      {"Paths", "top", "default", false},
    {"Numbers", "Folder", "default", false},    {"Missing", "plain", "default", false},
  };
  for (const Case& c : cases) {
    // Starts as the opposite of the expected answer, so the check fails if ReadString leaves it
    // untouched.
    bool found = !c.found;
    EXPECT_EQ(WinPrivateProfile::ReadString(path, c.section, c.key, QStringLiteral("default"), &found), QString(c.value))
        << c.section << "/" << c.key;
    EXPECT_EQ(found, c.found) << c.section << "/" << c.key;
  }
  EXPECT_EQ(WinPrivateProfile::ReadString(dir.filePath("none.ini"), "Paths", "Folder", "default"), "default");
}

TEST(WinPrivateProfile, ReadsIntegersByTheirLeadingDigits)
{
  QTemporaryDir dir;
  const QString path = Write(dir, kSample);
  struct Case { const char* key; int value; };
  // 0x1F is 16 + 15 = 31, and -42abc stops at the "a". A key with no digits gives 0; only the
  // absent key gives the default 99.
  const Case cases[] = {{"plain", 17}, {"hex", 31}, {"negative", -42}, {"words", 0}, {"missing", 99}};
  for (const Case& c : cases)
    EXPECT_EQ(WinPrivateProfile::ReadInt(path, "Numbers", c.key, 99), c.value) << c.key;
}

TEST(WinPrivateProfile, WritesOneLineAndKeepsTheRest)
{
  QTemporaryDir dir;
  const QString path = Write(dir, "[A]\nx=1\n\n[B]\ny=2\n");
  // The section and key match despite their case. The heading keeps its spelling, but the entry is
  // rewritten with the key as passed, so "x=1" becomes "X=10".
  ASSERT_TRUE(WinPrivateProfile::WriteString(path, "a", "X", "10"));
  // A new key goes straight after the last entry of its section, above the blank line that
  // precedes [B].
  ASSERT_TRUE(WinPrivateProfile::WriteString(path, "A", "z", "3"));
  // An absent section is added at the end, with a blank line put before its heading.
  ASSERT_TRUE(WinPrivateProfile::WriteString(path, "C", "w", "4"));
  EXPECT_EQ(Read(path), QByteArray("[A]\nX=10\nz=3\n\n[B]\ny=2\n\n[C]\nw=4\n"));
  const QString fresh = dir.filePath("fresh.ini");
  // A missing file counts as one without lines, so the write creates it.
  ASSERT_TRUE(WinPrivateProfile::WriteString(fresh, "S", "k", "v"));
  EXPECT_EQ(WinPrivateProfile::ReadString(fresh, "s", "K", QString()), "v");
}

TEST(WinPrivateProfile, RefusesWhatWouldChangeOtherLinesOrAFileItCannotRead)
{
  QTemporaryDir dir;
  const QString path = Write(dir, "[A]\nx=1\n");
  struct Case { const char* section; const char* key; const char* value; };
  // Written as they stand, "k=j" would read back as key "k" with value "j=v", and ";k" as a
  // comment. A line break would add a line of its own, even a new heading.
  const Case cases[] = {{"", "k", "v"}, {"A", "", "v"}, {"A]", "k", "v"}, {"A", "k=j", "v"},
                        {"A", "k", "two\nlines"}, {"A\n[B", "k", "v"}, {"A", ";k", "v"}};
  for (const Case& c : cases)
    EXPECT_FALSE(WinPrivateProfile::WriteString(path, c.section, c.key, c.value)) << c.section << "/" << c.key;
  // The refusals come before any writing, so the file keeps its exact bytes.
  EXPECT_EQ(Read(path), QByteArray("[A]\nx=1\n"));

  // A file beyond the size bound is neither read nor replaced.
  const QByteArray large = "[A]\nx=1\n" + QByteArray(int(WinPrivateProfile::kMaxFileSize), ';');
  // This is test.ini again, now 8 bytes over the bound.
  const QString big = Write(dir, large);
  // The key is there with the value 1, so getting the default shows that the file was refused, not
  // searched in vain.
  EXPECT_EQ(WinPrivateProfile::ReadString(big, "A", "x", "default"), "default");
  EXPECT_FALSE(WinPrivateProfile::WriteString(big, "A", "x", "2"));
  EXPECT_EQ(Read(big).size(), large.size());
  // A folder is no file to write.
  EXPECT_FALSE(WinPrivateProfile::WriteString(dir.path(), "A", "x", "2"));
}
