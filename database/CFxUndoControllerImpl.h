#pragma once
// CFxUndoControllerImpl: the program's undo controller. It keeps a database's finished undo
// steps in memory within a byte budget and spills older ones to a temporary file
// ("XXXXXX.und" in the current profile's temporary folder), reading them back during undo.
#include "CFxUndoRecordStore.h"
#include "OdDbUndoController.h"

class CFxUndoControllerImpl : public OdDbUndoController
{
public:
  ODRX_DECLARE_MEMBERS(CFxUndoControllerImpl);

  // A controller with the standard budget, spilling into the current profile's temporary
  // folder (the system's when the profile gives none).
  CFxUndoControllerImpl();
  // A controller with its own budget and folder.
  CFxUndoControllerImpl(quint32 byteLimit, const QString& tempFolder);
  ~CFxUndoControllerImpl() override;

  static OdDbUndoControllerPtr createObject(quint32 byteLimit, const QString& tempFolder);

  void pushData(OdStreamBuf* stream, OdUInt32 numBytes, OdUInt8 type) override;
  bool hasData() const override;
  // OdError 46 when no record is kept.
  OdUInt8 popData(OdStreamBuf* stream) override;
  OdRxIteratorPtr newIterator() override;
  void clearData() override;

  const CFxUndoRecordStore& store() const { return m_store; }

  // The current profile's temporary-files folder, or empty when there is none.
  static QString profileTempFolder();

private:
  CFxUndoRecordStore m_store;
};
