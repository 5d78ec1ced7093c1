#pragma once
// Edits of a whole drawing beside the database class's own members: purging what nothing uses and
// making a UCS record current.
#include "OdArray.h"
#include "OdDbObjectId.h"

class OdDbDatabase;

typedef OdArray<OdDbObjectId> OdDbObjectIdArray;

// Takes out of ids every object that another object of the drawing refers to (an object's
// references to its own owner, and an owner's to what it owns, do not count), and every object
// the drawing cannot do without: the standard records, the blocks of layouts, and the current
// layer, line type, text style and dimension style. What is left can be erased. One pass: an
// object that only a purgeable object refers to stays in use.
void odDbPurge(const OdDbDatabase* db, OdDbObjectIdArray& ids);

// Makes a record of the UCS table the current UCS of model space: UCSNAME takes its name,
// UCSORG, UCSXDIR and UCSYDIR its axes. OdError(eInvalidInput) for an id of anything else.
void odDbSetCurrentUCS(OdDbDatabase* db, const OdDbObjectId& ucsId);
