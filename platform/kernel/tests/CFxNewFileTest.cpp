// Files made where nothing was yet: whole under their name or not there at all, never in the
// place of a file or link already there, and no temporary file left behind when they fail.
#include "CFxNewFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

QByteArray ReadAll(const QString& path)
{
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

QStringList Entries(const QString& folder)
{
  return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

TEST(CFxNewFileTest, CopyIsWholeWithTheSourcePermissions)
{
  QTemporaryDir dir;
  const QString src = dir.filePath(QStringLiteral("src.txt")), dst = dir.filePath(QStringLiteral("copy.txt"));
  QByteArray big(200000, 'x'); // more than one read
  big[150000] = 'y';
  {
    QFile f(src);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(big);
  }
  const QFile::Permissions perms = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup;
  ASSERT_TRUE(QFile::setPermissions(src, perms));
  ASSERT_TRUE(CFxNewFile::copy(src, dst));
  EXPECT_EQ(ReadAll(dst), big);
  EXPECT_EQ(QFileInfo(dst).permissions() & 0x7077, perms & 0x7077); // owner, group, others

  const QString written = dir.filePath(QStringLiteral("written.xml"));
  ASSERT_TRUE(CFxNewFile::write(written, QByteArray("<a/>")));
  EXPECT_EQ(ReadAll(written), QByteArray("<a/>"));
  const mode_t mask = ::umask(0);
  ::umask(mask);
  struct stat st {};
  ASSERT_EQ(::stat(written.toLocal8Bit().constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);
  CFxNewFile::waitUntilWritten();
  EXPECT_EQ(Entries(dir.path()), (QStringList{QStringLiteral("copy.txt"), QStringLiteral("src.txt"), QStringLiteral("written.xml")}));
}

TEST(CFxNewFileTest, NothingIsReplacedAndFailuresLeaveNothing)
{
  QTemporaryDir dir;
  const auto path = [&](const char* name) { return dir.filePath(QString::fromLatin1(name)); };
  {
    QFile f(path("src.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("new");
  }
  {
    QFile f(path("mine.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("mine");
  }
  ASSERT_TRUE(QFile::link(path("nowhere"), path("link.txt")));
  struct Case
  {
    const char* from; // empty: written, not copied
    const char* to;
  } const cases[] = {
    {"src.txt", "mine.txt"}, {"", "mine.txt"},         // a file of the user's
    {"src.txt", "link.txt"}, {"", "link.txt"},         // a dangling link
    {"missing.txt", "new.txt"},                        // no source
    {"src.txt", "nofolder/new.txt"}, {"", "nofolder/new.txt"}, // no folder to put it in
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
    if (*c.from)
      EXPECT_FALSE(CFxNewFile::copy(path(c.from), path(c.to)));
    else
      EXPECT_FALSE(CFxNewFile::write(path(c.to), QByteArray("new")));
  }
  EXPECT_EQ(ReadAll(path("mine.txt")), QByteArray("mine"));
  EXPECT_TRUE(QFileInfo(path("link.txt")).isSymLink());
  CFxNewFile::waitUntilWritten();
  EXPECT_EQ(Entries(dir.path()), (QStringList{QStringLiteral("link.txt"), QStringLiteral("mine.txt"), QStringLiteral("src.txt")}));
}
