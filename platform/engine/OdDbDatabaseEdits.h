#pragma once
// Edits of a whole drawing beside the database class's own members: making a UCS record current,
// finding what uses an object.
#include "OdArray.h"
#include "OdDbObjectId.h"

#include <QString>

class OdDbDatabase;
class OdDbObject;

typedef OdArray<OdDbObjectId> OdDbObjectIdArray;

// Makes a record of the UCS table the current UCS of model space: UCSNAME takes its name,
// UCSORG, UCSXDIR and UCSYDIR its axes. OdError(eInvalidInput) for an id of anything else.
void odDbSetCurrentUCS(OdDbDatabase* db, const OdDbObjectId& ucsId);

// The first object of the drawing that is not erased and uses id, as the database's purge counts
// references (owners and what they own do not count, nor persistent reactors), or whose
// extended data is filed under the registered application id; null when none does.
OdDbObjectId odDbReferrerOf(const OdDbDatabase* db, const OdDbObjectId& id);

// The first erased object that object names (its owner, what it owns and its persistent reactors
// left out, as above); null when none is. An erased object that names a record deleted since
// stays erased: brought back, it would name what the drawing no longer has.
OdDbObjectId odDbErasedNameOf(const OdDbObject* object);

// What an object is, for messages: a record by its kind and name ("LAYER \"Walls\""), anything
// else by its kind and handle ("LINE 2F"); the handle alone when it cannot be opened.
QString odDbDescription(const OdDbObjectId& id);
