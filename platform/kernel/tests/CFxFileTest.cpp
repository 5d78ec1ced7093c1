// Whether a file could be opened in a Qt open mode, answered without opening or creating it.
#include "CFxFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <unistd.h>

TEST(CFxFileTest, AccessAnswersAsOpeningWould)
{
  QTemporaryDir dir;
  const auto file = [&](const char* name) { return dir.filePath(QString::fromLatin1(name)); };
  // An ASSERT that fails in here leaves only the lambda, not the test. Permissions are set last,
  // since a file made read-only first could not be opened to write its contents.
  const auto make = [&](const char* name, QFileDevice::Permissions permissions) {
    QFile f(file(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("contents");
    f.close();
    ASSERT_TRUE(f.setPermissions(permissions));
  };
  make("both.dwg", QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  make("readonly.dwg", QFileDevice::ReadOwner);
  make("writeonly.dwg", QFileDevice::WriteOwner);
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("locked")));
  // The folder can be listed and entered but not written, so creating a file in it is refused.
  ASSERT_TRUE(QFile::setPermissions(file("locked"), QFileDevice::ReadOwner | QFileDevice::ExeOwner));

  using M = QIODeviceBase;
  // NotOpen asks only whether the file exists, so it is true even for writeonly.dwg. Append goes
  // with writing because WriteOnly alone would imply truncation.
  const M::OpenMode none = M::NotOpen, read = M::ReadOnly, append = M::WriteOnly | M::Append,
                    both = M::ReadWrite | M::Append;
  struct Case
  {
    const char* name;
    M::OpenMode mode;
    bool answer;
    bool byPermissions; // the answer comes from permissions, which do not bind the superuser
  };
  // Reading and writing together needs both permissions: readonly.dwg and writeonly.dwg each
  // answer false for it, though each allows one of the two.
  const Case cases[] = {
    {"both.dwg", none, true, false},
    {"both.dwg", read, true, false},
    {"both.dwg", append, true, false},
    {"both.dwg", both, true, false},
    {"both.dwg", M::WriteOnly | M::NewOnly, false, false},
    {"readonly.dwg", read, true, false},
    {"readonly.dwg", append, false, true},
    {"readonly.dwg", both, false, true},
    {"writeonly.dwg", none, true, false},
    {"writeonly.dwg", read, false, true},
    {"writeonly.dwg", append, true, false},
    {"writeonly.dwg", both, false, true},
    // A missing file: reading fails, writing creates it where the folder allows.
    {"missing.dwg", none, false, false},
    {"missing.dwg", read, false, false},
    {"missing.dwg", append, true, false},
    {"missing.dwg", both, true, false},
    {"missing.dwg", M::WriteOnly | M::ExistingOnly, false, false},
    {"missing.dwg", M::NewOnly, true, false},
    {"locked/missing.dwg", append, false, true},
    {"locked/missing.dwg", read, false, false},
    {"nofolder/missing.dwg", append, false, false},
    // A folder is no file.
    {"locked", none, false, false},
    {"locked", read, false, false},
    {"", read, false, false},
  };
  const bool superuser = ::geteuid() == 0;
  for (const Case& c : cases)
  {
    if (c.byPermissions && superuser)
      continue;
    // An empty name is passed on as it is, since file("") would give the path of the temporary
    // folder instead.
    const QString name = *c.name ? file(c.name) : QString();
    EXPECT_EQ(CFxFile::access(CFxString(name), c.mode), c.answer) << c.name << " mode " << int(c.mode);
  }
  // Asking created and changed nothing.
  EXPECT_FALSE(QFile::exists(file("missing.dwg")));
  EXPECT_FALSE(QFile::exists(file("locked/missing.dwg")));
  // The 8 bytes are "contents" as written by make; a check that truncated the file would leave 0.
  EXPECT_EQ(QFileInfo(file("both.dwg")).size(), 8);
  // Write permission is restored before dir removes the folder tree, as entries in an unwritable
  // folder cannot be deleted.
  QFile::setPermissions(file("locked"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}
