#pragma once
// What every drawing holds: the symbol tables with their standard records, model and paper
// space with their layouts, the named-object dictionary with its standard dictionaries.
// Used by a new drawing and after reading a file (which may lack some of it, as R12 files do).
#include "OdDbDxfFiler.h"
#include "OdDbObjectId.h"
#include "OdString.h"

class OdDbDatabase;

class OdDbStandardContents
{
public:
  // Creates whatever is missing and brings the database's well-known ids and header
  // references (CLAYER, CELTYPE, TEXTSTYLE, DIMSTYLE) up to date.
  static void ensure(OdDbDatabase* db);

  // A dictionary of the named-object dictionary ("ACAD_LAYOUT", ...).
  static OdDbObjectId namedDictionary(OdDbDatabase* db, const OdString& name, bool create);
  static OdDbObjectId layerDefpoints(OdDbDatabase* db, bool create);
  static OdDbObjectId activeViewport(const OdDbDatabase* db);
  // A record by name; a missing layer is added when create is set.
  static OdDbObjectId lookupSymbol(OdDbDatabase* db, OdDbDxfFiler::SymbolKind kind, const OdString& name,
                                   bool create);
  static OdDbObjectId tableOf(const OdDbDatabase* db, OdDbDxfFiler::SymbolKind kind);
  // Makes another paper-space block the active one ("*Paper_Space").
  static void swapPaperSpace(OdDbDatabase* db, const OdDbObjectId& block);
  // The drawing's snap and grid variables (SNAPMODE, GRIDMODE, SNAPUNIT, GRIDUNIT, SNAPBASE,
  // SNAPANG, SNAPSTYL, SNAPISOPAIR) live in the file's "*ACTIVE" viewport record: taken from it
  // after a read, put into it before a write. Nothing without such a record.
  static void readDraftingFromActiveViewport(OdDbDatabase* db);
  static void writeDraftingToActiveViewport(OdDbDatabase* db);
  // EXTMIN/EXTMAX and PEXTMIN/PEXTMAX from the entities.
  static void updateExtents(OdDbDatabase* db);
};
