#include "DatabaseTestEnvironment.h"

#include "CFxUndoControllerImpl.h"
#include "OdFileBuf.h"
#include "OdRxInit.h"
#include "OdRxObjectImpl.h"
#include "OdRxSystemServices.h"
#include "OdStaticRxObject.h"

#include <QDateTime>
#include <QFileInfo>

namespace {

class TestSystemServices : public OdRxSystemServices
{
public:
  OdStreamBufPtr createFile(const OdString& fileName, Oda::FileAccessMode accessMode,
                            Oda::FileShareMode shareMode,
                            Oda::FileCreationDisposition creationDisposition) override
  {
    OdSmartPtr<OdFileBuf> buf = OdRxObjectImpl<OdFileBuf>::createObject();
    buf->open(fileName, shareMode, accessMode, creationDisposition);
    return OdStreamBufPtr(buf.get());
  }
  bool accessFile(const OdString& fileName, int) override { return QFileInfo::exists(fileName.qstr()); }
  OdInt64 getFileCTime(const OdString& f) override { return getFileMTime(f); }
  OdInt64 getFileMTime(const OdString& f) override
  {
    QFileInfo i(f.qstr());
    return i.exists() ? i.lastModified().toSecsSinceEpoch() : -1;
  }
  OdInt64 getFileSize(const OdString& f) override
  {
    QFileInfo i(f.qstr());
    return i.exists() ? i.size() : -1;
  }
  OdString formatMessage(unsigned int code, va_list*) override
  {
    const char* text = odResultText(OdResult(code));
    return text ? OdString(QString::fromLatin1(text)) : OdString();
  }
  OdCodePageId systemCodePage() const override { return CP_ANSI_1252; }
  int numThreads() const override { return 1; }
  int numLoadThreads() const override { return 1; }
};

class DatabaseEnvironment : public ::testing::Environment
{
public:
  void SetUp() override
  {
    static OdStaticRxObject<TestSystemServices> services;
    odInitialize(&services);
    CFxDatabaseImpl::rxInit();
    CFxUndoControllerImpl::rxInit();
    SetFxSystemServices(&fakeServices());
  }
  void TearDown() override
  {
    SetFxSystemServices(nullptr);
    CFxUndoControllerImpl::rxUninit();
    CFxDatabaseImpl::rxUninit();
    odUninitialize();
  }
};

const auto* g_env = ::testing::AddGlobalTestEnvironment(new DatabaseEnvironment);

} // namespace

CFxSystemServicesFake& fakeServices()
{
  static CFxSystemServicesFake s;
  return s;
}

CFxDatabaseImplPtr newDatabase()
{
  CFxDatabaseImplPtr db = CFxDatabaseImpl::createObject();
  db->initialize();
  return db;
}
