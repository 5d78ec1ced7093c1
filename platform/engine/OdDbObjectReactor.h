#pragma once
// Transient reactors of database-resident objects: told when their object is opened for
// change, when its change is reported (closed after a change, or changed by undo), when it is
// erased or unerased, and when it is deleted. They are kept beside the objects (not filed,
// copied or undone), in the order added; the object's entry holds a reference to each until it
// is removed or the object goes. A reactor may remove itself (or another) while it is told:
// each event goes to the reactors attached when it began that are still attached.
#include "OdRxObject.h"

#include <vector>

class OdDbObject;
class OdDbObjectReactor;
typedef OdSmartPtr<OdDbObjectReactor> OdDbObjectReactorPtr;
typedef std::vector<OdDbObjectReactorPtr> OdDbObjectReactorArray;

class OdDbObjectReactor : public OdRxObject
{
public:
  ODRX_DECLARE_MEMBERS(OdDbObjectReactor);

  virtual void openedForModify(const OdDbObject* object);
  virtual void modified(const OdDbObject* object);
  virtual void erased(const OdDbObject* object, bool erasing = true);
  // The object is being deleted; its reactors are released after this.
  virtual void goodbye(const OdDbObject* object);

  // Attaches a reactor to an object (nothing when it is attached already, or either is null).
  static void addReactor(const OdDbObject* object, OdDbObjectReactor* reactor);
  // Detaches it (nothing when it is not attached).
  static void removeReactor(const OdDbObject* object, OdDbObjectReactor* reactor);
  // The reactors attached to the object, in the order added.
  static OdDbObjectReactorArray reactorsOf(const OdDbObject* object);
  // The first reactor attached to the object whose class is cls or derives from it; null when
  // none is (or for a null object or class).
  static OdDbObjectReactor* findReactor(const OdDbObject* object, const OdRxClass* cls);
};
