#pragma once
// Writes a database as an ASCII DXF file of R2000, R2004, R2007 or R2010: header values,
// classes, symbol tables, blocks, entities and objects, each object through its own
// dxfOutFields.
#include "OdDb.h"

#include <QByteArray>

class OdDbDatabase;
class OdStreamBuf;

class OdDxfWriter
{
public:
  OdDxfWriter(OdDbDatabase* db, OdDb::DwgVersion version, int precision = 16);
  // Writes the whole file to the stream, in pieces as it goes.
  void write(OdStreamBuf* stream);

private:
  OdDbDatabase* m_db;
  OdDb::DwgVersion m_version;
  int m_precision;
};
