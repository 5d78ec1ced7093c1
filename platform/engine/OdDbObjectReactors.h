#pragma once
// The engine's side of object reactors (OdDbObjectReactor): what the object's open, close,
// erase and undo tell them, and the end of an object.
#include <functional>

class OdDbObject;
class OdDbObjectReactor;

// Tells each reactor attached to the object now, and still attached when its turn comes.
void odDbFireObjectReactors(const OdDbObject* object, const std::function<void(OdDbObjectReactor*)>& event);
// The object is being deleted: goodbye to its reactors, which are then released.
void odDbObjectGoing(const OdDbObject* object);
