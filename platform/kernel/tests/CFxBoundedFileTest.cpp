/*
 * Feeds real files, folders and XML text to CFxBoundedFile and CFxPrivateFolder and checks both
 * the verdict and, for files and XML, the wording of the refusal. Each test makes what it needs in
 * its own QTemporaryDir or in memory, so the tests share no state and can run in any order. The
 * paths under /proc and /dev tie the file cases to Linux.
 */
#include <gtest/gtest.h>

#include "CFxBoundedFile.h"
#include "CFxPrivateFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

namespace {

QString write(const QTemporaryDir& dir, const char* name, const QByteArray& bytes)
{
  const QString path = dir.filePath(QString::fromLatin1(name));
  QFile f(path);
  // EXPECT and not ASSERT: the fatal form returns without a value and does not compile in a
  // function that returns one.
  EXPECT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
  // The file closes as f goes out of scope, so its bytes are written before the caller uses the
  // path.
  return path;
}

TEST(CFxBoundedFile, ReadsRegularFilesUpToTheirCapAndRefusesEverythingElseByName)
{
  QTemporaryDir dir;
  const QString fifo = dir.filePath(QStringLiteral("fifo"));
  // Nobody ever opens the writing end, so a plain blocking open for reading would hang the test.
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  struct Case {
    QString path;
    // The cap is inclusive: with 10, ten bytes are read and eleven are refused.
    qint64 cap;
    bool read;
    const char* why;  // a piece of the refusal
  };
  const Case cases[] = {
      {write(dir, "ten", "0123456789"), 10, true, ""},
      {write(dir, "empty", ""), 10, true, ""},
      {write(dir, "eleven", "0123456789a"), 10, false, "longer than 10 bytes"},
      // Reports 0 bytes and gives more: the count while reading decides.
      {QStringLiteral("/proc/self/maps"), 64, false, "longer than 64 bytes"},
      {QStringLiteral("/dev/zero"), 1024, false, "a device"},
      {fifo, 1024, false, "a pipe"},  // refused at once, not waited on
      {dir.path(), 1024, false, "a folder"},
      {dir.filePath(QStringLiteral("missing")), 1024, false, "Cannot open"},
  };
  for (const Case& c : cases) {
    // Filled beforehand so that a refused read has to empty the buffer, not just leave it alone.
    QByteArray bytes("before");
    QString error;
    EXPECT_EQ(CFxBoundedFile::Read(c.path, c.cap, bytes, &error), c.read) << c.path.toStdString();
    if (c.read) {
      EXPECT_LE(bytes.size(), c.cap);
      EXPECT_TRUE(error.isEmpty());
    } else {
      EXPECT_TRUE(bytes.isEmpty()) << c.path.toStdString();
      EXPECT_TRUE(error.contains(QLatin1String(c.why))) << error.toStdString();
      EXPECT_TRUE(error.contains(QDir::toNativeSeparators(c.path))) << error.toStdString();
    }
  }
}

TEST(CFxBoundedFile, XmlNestingIsBoundedBeforeAnyTreeIsBuilt)
{
  const auto nested = [](int depth) { return QByteArray("<a>").repeated(depth) + QByteArray("</a>").repeated(depth); };
  QString error;
  EXPECT_TRUE(CFxBoundedFile::CheckXml(nested(128), QStringLiteral("f.xml"), 128, &error)) << error.toStdString();
  // 200000 levels at 7 bytes each make about 1.4 MB of well-formed XML, so only the depth can be
  // the reason for refusal.
  EXPECT_FALSE(CFxBoundedFile::CheckXml(nested(200000), QStringLiteral("f.xml"), 128, &error));
  EXPECT_TRUE(error.contains(QStringLiteral("deeper than 128"))) << error.toStdString();
  // Two levels are well within 128, so this refusal comes from the mismatched tag; the message has
  // to give the line and the name passed in.
  EXPECT_FALSE(CFxBoundedFile::CheckXml("<a><b></a>", QStringLiteral("f.xml"), 128, &error));
  EXPECT_TRUE(error.contains(QStringLiteral("line = 1"))) << error.toStdString();
  EXPECT_TRUE(error.contains(QStringLiteral("f.xml"))) << error.toStdString();
}

TEST(CFxPrivateFolder, OnlyTheUsersOwnClosedFoldersCount)
{
  QTemporaryDir dir;
  // Neither a nor b exists yet, so Make has to create both levels.
  const QString made = CFxPrivateFolder::Make(dir.filePath(QStringLiteral("a/b")));
  ASSERT_FALSE(made.isEmpty());
  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(made).constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  // A link to a folder of one's own is not the folder: someone could have put it there.
  const QString link = dir.filePath(QStringLiteral("link"));
  // The target is the 0700 folder checked above, which leaves the link itself as the reason to
  // refuse.
  ASSERT_TRUE(QFile::link(made, link));
  EXPECT_FALSE(CFxPrivateFolder::IsPrivate(link));
  EXPECT_TRUE(CFxPrivateFolder::Make(link).isEmpty());
  // A folder others may write, and the shared temporary folder itself.
  const QString open = dir.filePath(QStringLiteral("open"));
  ASSERT_TRUE(QDir().mkdir(open));
  // mkdir's mode is cut by the umask; chmod sets 0777 whatever the umask is.
  ASSERT_EQ(::chmod(QFile::encodeName(open).constData(), 0777), 0);
  EXPECT_FALSE(CFxPrivateFolder::IsPrivate(open));
  EXPECT_FALSE(CFxPrivateFolder::IsPrivate(QStringLiteral("/tmp")));

  const QString own = CFxPrivateFolder::UserTempFolder();
  EXPECT_TRUE(CFxPrivateFolder::IsPrivate(own)) << own.toStdString();
}

} // namespace
