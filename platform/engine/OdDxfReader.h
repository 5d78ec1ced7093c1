#pragma once
// Reads a DXF file (ASCII or binary, R12 to R2010) into an empty database: header values,
// classes, symbol tables, blocks, entities and objects. Objects are made from their DXF record
// names through the run-time classes; records of a type the engine does not model are kept
// whole.
#include <cstddef>
#include <memory>

class OdDbAuditInfo;
class OdDbDatabase;

class OdDxfReader
{
public:
  explicit OdDxfReader(OdDbDatabase* db);
  ~OdDxfReader();

  // Raises OdError: eUnknownDxfFileFormat for bytes that are not DXF, eBadDxfFile (or
  // eBadDxfSequence) for a damaged file.
  void read(const char* data, std::size_t size);
  bool isBinary() const;
  // Recovery: damaged records are left out instead of failing the read, each reported to the
  // audit info as an error found and fixed.
  void setAuditInfo(OdDbAuditInfo* auditInfo);

private:
  class Impl;
  std::unique_ptr<Impl> m_impl;
};
