#pragma once
// CFxBagFilerImpl: the add-on interface's filer of entity data, a run-time class registered at
// start-up by the system services (rxInit) and made through that class (createObject). The
// tags go through the engine's result-buffer filer; the chain an add-on sees is its
// conversion (KVTChain), made when the chain is asked for.
#include "CFxBagFiler.h"
#include "OdDb.h"
#include "OdDbResBufFiler.h"

class CFxBagFilerImpl : public CFxBagFiler
{
public:
  ODRX_DECLARE_MEMBERS(CFxBagFilerImpl);

  // Attaches the filer to a drawing, a DWG version (OdDb::DwgVersion) and a chain to read
  // (null: an empty chain, to be written). What the filer read or wrote before is dropped;
  // default values are not included. False, leaving the chain empty, when the chain cannot be
  // read (it loops, is longer than any chain read, or holds a value its code cannot take).
  bool Attach(OdDbDatabase* database, int version, kvt_resbufW* chain);
  // The same with a chain of the engine's result buffers (kept alive by the filer).
  void Attach(OdDbDatabase* database, int version, const OdResBuf* chain);
  void SetIncludesDefaultValues(bool include) { m_includesDefaultValues = include; }
  // The tags written so far are converted and linked behind the chain; an engine error
  // (eOutOfMemory) when they cannot be, the tags then kept for a later call.
  kvt_resbufW* GetChain() override;

  OdDbDatabase* database() const override { return m_database; }
  FilerType filerType() const override { return kBagFiler; }
  int dwgVersion() const override { return m_version; }
  bool includesDefaultValues() const override { return m_includesDefaultValues; }

  int nextItem() override { return m_filer->nextItem(); }
  void pushBackItem() override { m_filer->pushBackItem(); }
  bool atEndOfObject() override { return m_filer->atEndOfObject(); }
  OdString currentSubclass() const override { return m_filer->currentSubclass(); }
  OdString rdString() override { return m_filer->rdString(); }
  OdString rdRawText() override { return m_filer->rdRawText(); }
  double rdDouble() override { return m_filer->rdDouble(); }
  OdInt64 rdInt64() override { return m_filer->rdInt64(); }
  OdDbHandle rdHandle() override { return m_filer->rdHandle(); }
  OdDbObjectId rdObjectId() override { return m_filer->rdObjectId(); }
  OdGePoint3d rdPoint3d() override { return m_filer->rdPoint3d(); }
  std::size_t itemsLeft() const override { return m_filer->itemsLeft(); }

  void wrString(int code, const OdString& value) override { m_filer->wrString(code, value); }
  void wrDouble(int code, double value, int precision = -1) override { m_filer->wrDouble(code, value, precision); }
  void wrInt64(int code, OdInt64 value) override { m_filer->wrInt64(code, value); }
  void wrHandle(int code, const OdDbHandle& value) override { m_filer->wrHandle(code, value); }
  void wrPoint2d(int code, const OdGePoint2d& p) override { m_filer->wrPoint2d(code, p); }
  void wrPoint3d(int code, const OdGePoint3d& p) override { m_filer->wrPoint3d(code, p); }
  void setExtraTags(const OdDbDxfExtraTags* tags) override { m_filer->setExtraTags(tags); }
  void flushExtraTags() override { m_filer->flushExtraTags(); }

protected:
  CFxBagFilerImpl();

private:
  OdDbResBufFilerPtr m_filer;
  OdDbDatabase* m_database = nullptr;
  int m_version = OdDb::vAC24;
  bool m_includesDefaultValues = false;
  kvt_resbufW* m_chain = nullptr; // first node; not owned
  kvt_resbufW* m_last = nullptr;  // its last node, behind which what is written goes
};

typedef OdSmartPtr<CFxBagFilerImpl> CFxBagFilerImplPtr;
