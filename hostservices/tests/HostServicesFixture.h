#pragma once
// A host-services object for tests, with the engine classes it needs registered, and a
// profile and profile manager of the test's making.
#include "CFxDatabaseImpl.h"
#include "CFxHostAppServicesImpl.h"
#include "CFxUndoControllerImpl.h"
#include "OdHatchPatternManager.h"
#include "OdError.h"
#include "OdRxInit.h"
#include "OdRxObjectImpl.h"
#include "OdRxSystemServices.h"
#include "OdStaticRxObject.h"
#include "VxFakeProfile.h"
#include "VxFakeProfileManager.h"

#include <QFileInfo>
#include <QStringList>

#include <gtest/gtest.h>
#include <memory>

// The program's database class and undo controller registered while it lives, each unless an
// earlier test left it registered (then it stays).
class ProgramDrawingClasses
{
public:
  ProgramDrawingClasses() : m_ownController(!CFxUndoControllerImpl::desc()), m_ownDatabase(!CFxDatabaseImpl::desc())
  {
    if (m_ownController)
      CFxUndoControllerImpl::rxInit();
    if (m_ownDatabase)
      CFxDatabaseImpl::rxInit();
  }
  ~ProgramDrawingClasses()
  {
    if (m_ownDatabase)
      CFxDatabaseImpl::rxUninit();
    if (m_ownController)
      CFxUndoControllerImpl::rxUninit();
  }
  ProgramDrawingClasses(const ProgramDrawingClasses&) = delete;
  ProgramDrawingClasses& operator=(const ProgramDrawingClasses&) = delete;

private:
  const bool m_ownController;
  const bool m_ownDatabase;
};

// System services enough for the engine to start; files are not opened through them here,
// but their access test answers for the real file.
class VxTestSystemServices : public OdRxSystemServices
{
public:
  OdStreamBufPtr createFile(const OdString&, Oda::FileAccessMode, Oda::FileShareMode,
                            Oda::FileCreationDisposition) override
  {
    throw OdError(eNotImplementedYet);
  }
  // Whether the file can be read or written, as the drawing opener asks before it locks one.
  bool accessFile(const OdString& fileName, int mode) override
  {
    const QFileInfo info(fileName.qstr());
    if (!info.isFile())
      return false;
    return (!(unsigned(mode) & Oda::kFileRead) || info.isReadable())
        && (!(unsigned(mode) & Oda::kFileWrite) || (info.isWritable() && !refuseWriting));
  }
  // Makes the access test answer that no file can be written.
  bool refuseWriting = false;
  OdInt64 getFileCTime(const OdString&) override { return -1; }
  OdInt64 getFileMTime(const OdString&) override { return -1; }
  OdInt64 getFileSize(const OdString&) override { return -1; }
  OdString formatMessage(unsigned int code, va_list*) override
  {
    const char* text = odResultText(OdResult(code));
    return text ? OdString(text) : OdString();
  }
  OdCodePageId systemCodePage() const override { return CP_UNDEFINED; }
  int numThreads() const override { return 1; }
  int numLoadThreads() const override { return 1; }
  void warning(const OdString& message) override { warnings.push_back(message.qstr()); }
  QStringList warnings;
};

// Starts the engine once for the whole test run (its classes, the hatch-pattern manager's
// among them, are registered then).
inline VxTestSystemServices& vxTestSystemServices()
{
  // Never destroyed: the engine keeps the pointer until the process ends.
  static auto* services = new OdStaticRxObject<VxTestSystemServices>();
  return *services;
}
inline void vxEnsureHatchPatternClass()
{
  if (!odIsInitialized())
    odInitialize(&vxTestSystemServices());
}

class HostServicesTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    vxEnsureHatchPatternClass();
    m_hs = std::make_unique<OdStaticRxObject<CFxHostAppServicesImpl>>();
  }
  CFxHostAppServicesImpl& hs() { return *m_hs; }

  std::unique_ptr<OdStaticRxObject<CFxHostAppServicesImpl>> m_hs;
};
