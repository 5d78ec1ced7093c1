/*
 * Joins the engine's undo stream interface to the record store. Pushing copies the stream's bytes
 * into one array headed by the type byte; popping writes them back without that byte and returns
 * it. The store alone decides what stays in memory and what is spilled, and the iterator works
 * from the store's type list, so walking it reads no record data.
 */
#include "CFxUndoControllerImpl.h"

#include "CFxProfile.h"
#include "CFxProfileManager.h"
#include "CFxSystemFiles.h"
#include "CFxSystemServices.h"
#include "OdError.h"
#include "OdMemoryStream.h"
#include "OdRxObjectImpl.h"

#include <QDir>

namespace {

// One kept record's type, as the iterator hands it out.
class CFxUndoControllerRecord : public OdDbUndoControllerRecord
{
public:
  void setType(OdUInt8 type) { m_type = type; }
  OdUInt8 type() const override { return m_type; }

private:
  OdUInt8 m_type = 0;
};

// Walks the kept records' types, newest first. It keeps its own copy of the type list, so
// changes to the controller after it was made do not move it out of range.
class CFxUndoControllerIterator : public OdRxIterator
{
public:
  void setTypes(const QList<quint8>& types)
  {
    m_types = types;
    // The position is one past the current element, so 0 means finished. With three types it
    // starts at 3 and object() reads index 2, the newest.
    m_pos = types.size();
  }
  bool done() const override { return m_pos == 0; }
  bool next() override
  {
    if (m_pos == 0)
      return false;
    --m_pos;
    // False already on the step that leaves the oldest record, so the result agrees with done().
    return m_pos != 0;
  }
  OdRxObjectPtr object() const override
  {
    if (m_pos == 0)
      throw OdError(eIteratorDone);
    auto rec = new OdRxObjectImpl<CFxUndoControllerRecord>();
    rec->setType(m_types.at(m_pos - 1));
    return OdRxObjectPtr(static_cast<OdRxObject*>(rec), kOdRxObjAttach);
  }

private:
  QList<quint8> m_types;
  qsizetype m_pos = 0;
};

OdRxObjectPtr pseudoConstructor()
{
  return OdRxObjectPtr(static_cast<OdRxObject*>(new OdRxObjectImpl<CFxUndoControllerImpl>()),
                       kOdRxObjAttach);
}

} // namespace

ODRX_DEFINE_MEMBERS_EX(CFxUndoControllerImpl, OdDbUndoController, &pseudoConstructor, 0, 0, 0, "", "")

CFxUndoControllerImpl::CFxUndoControllerImpl()
  : m_store(profileTempFolder())
{
}

CFxUndoControllerImpl::CFxUndoControllerImpl(quint32 byteLimit, const QString& tempFolder)
  : m_store(tempFolder, byteLimit)
{
}

CFxUndoControllerImpl::~CFxUndoControllerImpl() = default;

OdDbUndoControllerPtr CFxUndoControllerImpl::createObject(quint32 byteLimit, const QString& tempFolder)
{
  return OdDbUndoControllerPtr(
    static_cast<OdDbUndoController*>(new OdRxObjectImpl<CFxUndoControllerImpl>(byteLimit, tempFolder)),
    kOdRxObjAttach);
}

QString CFxUndoControllerImpl::profileTempFolder()
{
  // A null at any link of this chain ends in an empty string, for which the spill file uses the
  // system's temporary folder.
  CFxSystemServices* services = GetFxSystemServices();
  CFxProfileManager* profiles = services ? services->GetProfileManager() : nullptr;
  CFxProfile* profile = profiles ? profiles->GetCurrentProfile() : nullptr;
  CFxSystemFiles* files = profile ? profile->GetSystemFiles() : nullptr;
  return files ? QString(files->GetTempPath()) : QString();
}

void CFxUndoControllerImpl::pushData(OdStreamBuf* stream, OdUInt32 numBytes, OdUInt8 type)
{
  // One byte more than the data: 10 data bytes make an 11-byte record. A step without data still
  // makes a 1-byte record, which the store keeps because it ignores only empty arrays.
  QByteArray record(qsizetype(numBytes) + 1, Qt::Uninitialized);
  record[0] = char(type);
  if (numBytes)
    stream->getBytes(record.data() + 1, numBytes);
  m_store.push(record);
}

bool CFxUndoControllerImpl::hasData() const
{
  return m_store.hasRecords();
}

OdUInt8 CFxUndoControllerImpl::popData(OdStreamBuf* stream)
{
  // This may read a batch back from the spill file. If none of it can be read, the result is empty
  // and the call throws, even though hasData() was true just before.
  std::optional<QByteArray> record = m_store.pop();
  if (!record)
    throw OdError(eEndOfFile);
  if (record->size() > 1)
    stream->putBytes(record->constData() + 1, OdUInt32(record->size() - 1));
  return OdUInt8(record->at(0));
}

OdRxIteratorPtr CFxUndoControllerImpl::newIterator()
{
  auto it = new OdRxObjectImpl<CFxUndoControllerIterator>();
  it->setTypes(m_store.types());
  return OdRxIteratorPtr(static_cast<OdRxIterator*>(it), kOdRxObjAttach);
}

void CFxUndoControllerImpl::clearData()
{
  m_store.clear();
}
