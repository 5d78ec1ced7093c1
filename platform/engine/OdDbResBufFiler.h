#pragma once
// A DXF filer over a result-buffer chain: an object's fields as the add-on interface's entity
// data (one buffer per tag; a point is one buffer), and such a chain read back into an object.
#include "OdDbDxfFiler.h"
#include "OdResBuf.h"

class OdDbResBufFiler : public OdDbDxfFiler
{
public:
  // A filer that collects what an object writes.
  static OdSmartPtr<OdDbResBufFiler> createWriter(OdDbDatabase* db);
  // A filer that gives the tags of a chain (kept alive by the filer).
  static OdSmartPtr<OdDbResBufFiler> createReader(OdDbDatabase* db, const OdResBuf* chain);

  // The chain written so far (null when nothing was written).
  OdResBufPtr result() const { return m_head; }
  // The chain written so far, given away: what is written next starts a new chain.
  OdResBufPtr takeResult()
  {
    OdResBufPtr head = m_head;
    m_head = OdResBufPtr();
    m_tail = nullptr;
    return head;
  }

  OdDbDatabase* database() const override { return m_db; }
  FilerType filerType() const override { return kBagFiler; }
  int dwgVersion() const override { return OdDb::kDHL_CURRENT; }

  int nextItem() override;
  void pushBackItem() override { m_pushed = true; }
  bool atEndOfObject() override;
  OdString currentSubclass() const override { return m_subclass; }
  OdString rdString() override;
  // A tag the object does not read itself, as the text a file would give: numbers written
  // out, a point by its x (as DXF gives one coordinate per tag).
  OdString rdRawText() override;
  double rdDouble() override;
  OdInt64 rdInt64() override;
  OdDbHandle rdHandle() override;
  OdDbObjectId rdObjectId() override;
  OdGePoint3d rdPoint3d() override;

  void wrString(int code, const OdString& value) override;
  void wrDouble(int code, double value, int precision = -1) override;
  void wrInt64(int code, OdInt64 value) override;
  void wrHandle(int code, const OdDbHandle& value) override;
  void wrPoint3d(int code, const OdGePoint3d& p) override;
  void wrPoint2d(int code, const OdGePoint2d& p) override;

protected:
  OdDbResBufFiler() = default;

private:
  void append(OdResBuf* rb);

  OdDbDatabase* m_db = nullptr;
  OdResBufPtr m_head;
  OdResBuf* m_tail = nullptr;
  OdResBufPtr m_chain;          // reading: the chain, and the current buffer in it
  OdResBuf* m_cur = nullptr;
  OdResBuf* m_next = nullptr;
  bool m_pushed = false;
  OdString m_subclass;
};

typedef OdSmartPtr<OdDbResBufFiler> OdDbResBufFilerPtr;
