// Recovery names of the crash-time save: beside the drawing, numbered when taken, the last
// suffix kept, DXF for a drawing never saved, other folders when the drawing's cannot be used.
#include "CFxRecoveryFileName.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QDate kDay(2026, 12, 10);

void touch(const QString& path)
{
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

QString native(const QString& path) { return QDir::toNativeSeparators(path); }

TEST(RecoveryFileName, NamesTheFileBesideTheDrawing)
{
  QTemporaryDir dir;
  struct Case { const char* drawing; bool neverSaved; const char* expected; };
  const Case cases[] = {
    { "plan.dwg", false, "plan_recover_2026-12-10.dwg" },
    // The name up to the last dot and the last suffix: no part of the name is repeated.
    { "site.plan.dwg", false, "site.plan_recover_2026-12-10.dwg" },
    { "notes", false, "notes_recover_2026-12-10" },
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CFxRecoveryFileName::Build(dir.filePath(c.drawing), c.neverSaved, {}, kDay),
              native(dir.filePath(c.expected)))
        << c.drawing;
  }
}

TEST(RecoveryFileName, ANeverSavedDrawingGoesToTheDrawingFoldersAsDxf)
{
  QTemporaryDir dir;
  QTemporaryDir drawings;
  EXPECT_EQ(CFxRecoveryFileName::Build(dir.filePath("Drawing1.dwg"), true, { drawings.path() }, kDay),
            native(drawings.filePath("Drawing1_recover_2026-12-10.dxf")));
  EXPECT_EQ(CFxRecoveryFileName::Build("Drawing2.dwg", true, { drawings.path() }, kDay),
            native(drawings.filePath("Drawing2_recover_2026-12-10.dxf")));
}

TEST(RecoveryFileName, TakenNamesAreNumberedFromZero)
{
  QTemporaryDir dir;
  const QString drawing = dir.filePath("plan.dwg");
  touch(dir.filePath("plan_recover_2026-12-10.dwg"));
  EXPECT_EQ(CFxRecoveryFileName::Build(drawing, false, {}, kDay), native(dir.filePath("plan_recover_0_2026-12-10.dwg")));
  touch(dir.filePath("plan_recover_0_2026-12-10.dwg"));
  EXPECT_EQ(CFxRecoveryFileName::Build(drawing, false, {}, kDay), native(dir.filePath("plan_recover_1_2026-12-10.dwg")));
}

TEST(RecoveryFileName, AMissingOrReadOnlyFolderFallsBackToTheDrawingFoldersThenTheTemporaryFolder)
{
  QTemporaryDir dir;
  const QString gone = dir.filePath("gone/plan.dwg");
  QDir(dir.path()).mkdir("drawings");
  QDir(dir.path()).mkdir("readonly");
  const QString readOnly = dir.filePath("readonly");
  QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  const QString drawings = dir.filePath("drawings");

  // The first usable drawing folder: a missing one is passed over, and a read-only one too
  // (for a user the permissions bind).
  EXPECT_EQ(CFxRecoveryFileName::Build(gone, false, { dir.filePath("nowhere"), drawings }, kDay),
            native(drawings + "/plan_recover_2026-12-10.dwg"));
  if (!QFileInfo(readOnly).isWritable()) {
    EXPECT_EQ(CFxRecoveryFileName::Build(gone, false, { readOnly, drawings }, kDay),
              native(drawings + "/plan_recover_2026-12-10.dwg"));
    EXPECT_EQ(CFxRecoveryFileName::Build(readOnly + "/plan.dwg", false, { drawings }, kDay),
              native(drawings + "/plan_recover_2026-12-10.dwg"));
  }
  // No drawing folders at all: the system's temporary folder.
  EXPECT_EQ(CFxRecoveryFileName::Build(gone, false, {}, kDay),
            native(QDir::tempPath() + "/plan_recover_2026-12-10.dwg"));
  QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

} // namespace
