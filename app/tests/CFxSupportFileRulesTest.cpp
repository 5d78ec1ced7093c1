/*
 * Checks the small rules behind the support-file search as static calls on names and paths,
 * without a search object or services: which missing files are worth a message, whether a file can
 * be written, which names are web addresses, and where a download goes. Two cases use a temporary
 * folder because the calls under test touch the disk.
 */
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>

#include "CFxSupportFileRules.h"

namespace { CFxString s(const char* t) { return CFxString(QString::fromUtf8(t)); } }

TEST(CFxSupportFileRules, WellKnownFilesAreNotReported)
{
  // The folder and the case are ignored, but the whole file name must match. "acad.lin" fails on
  // its extension, "my.pat" on its base name, and "acad.pat.bak" shows that the beginning alone is
  // not enough.
  const std::pair<const char*, bool> cases[] = {
    { "acad.pat", false }, { "C:/x/AcadIso.Pat", false }, { "txt.shx", false },
    { "startup.rx", false }, { "ACAD.RX", false }, { "acad.lin", true }, { "my.pat", true },
    { "acad.pat.bak", true },
  };
  for (const auto& [name, report] : cases)
    EXPECT_EQ(CFxSupportFileRules::ShouldReportMissingFile(s(name)), report) << name;
}

TEST(CFxSupportFileRules, FileAccessCreatesNothingLasting)
{
  QTemporaryDir dir;
  const QString fresh = dir.filePath(QStringLiteral("new.txt"));
  // The file does not exist beforehand, so 0 means it could be made; the next check shows that the
  // probe leaves nothing behind. A path below a folder that is not there gives 5.
  EXPECT_EQ(CFxSupportFileRules::CheckFileAccess(CFxString(fresh)), 0);
  EXPECT_FALSE(QFileInfo::exists(fresh));
  EXPECT_EQ(CFxSupportFileRules::CheckFileAccess(CFxString(dir.filePath(QStringLiteral("no/such/f")))), 5);
}

TEST(CFxSupportFileRules, OnlyHttpAndHttpsAreFetched)
{
  const std::pair<const char*, bool> cases[] = {
    { "http://example.org/a.pat", true }, { "HTTPS://example.org/a.pat", true },
    { "ftp://example.org/a.pat", false }, { "file:///etc/passwd", false },
    { "smb://host/share/a.pat", false }, { "x://http://example.org/a", false },
    { "a.pat", false }, { "C:/support/a.pat", false },
  };
  for (const auto& [name, remote] : cases)
    EXPECT_EQ(CFxSupportFileRules::IsRemoteName(s(name)), remote) << name;
}

TEST(CFxSupportFileRules, EachDownloadGetsItsOwnFile)
{
  QTemporaryDir dir;
  const CFxString folder(dir.path());
  // Both addresses end in "acad.pat", so using that name directly would let the second download
  // overwrite the first. The name is split around an added part, "acad-" in front and ".pat"
  // behind, which keeps the extension usable.
  const QString a = CFxSupportFileRules::NewDownloadTarget(s("http://a.org/x/acad.pat"), folder).toQString();
  const QString b = CFxSupportFileRules::NewDownloadTarget(s("http://b.org/y/acad.pat"), folder).toQString();
  ASSERT_FALSE(a.isEmpty());
  EXPECT_NE(a, b);
  EXPECT_TRUE(QFileInfo(a).fileName().startsWith(QStringLiteral("acad-")));
  EXPECT_TRUE(a.endsWith(QStringLiteral(".pat")));
  // The files are there on return, before anything is downloaded, which reserves their names. A
  // folder that does not exist yields an empty name.
  EXPECT_TRUE(QFileInfo::exists(a) && QFileInfo::exists(b));
  EXPECT_TRUE(CFxSupportFileRules::NewDownloadTarget(s("http://a.org/z.pat"),
                                                     CFxString(dir.filePath(QStringLiteral("none"))))
                .isEmpty());
}
