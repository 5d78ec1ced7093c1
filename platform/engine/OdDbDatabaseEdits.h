#pragma once
// Edits of a whole drawing beside the database class's own members: making a UCS record current.
#include "OdArray.h"
#include "OdDbObjectId.h"

class OdDbDatabase;

typedef OdArray<OdDbObjectId> OdDbObjectIdArray;

// Makes a record of the UCS table the current UCS of model space: UCSNAME takes its name,
// UCSORG, UCSXDIR and UCSYDIR its axes. OdError(eInvalidInput) for an id of anything else.
void odDbSetCurrentUCS(OdDbDatabase* db, const OdDbObjectId& ucsId);
