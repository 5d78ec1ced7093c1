#pragma once
// The source of drawing-wide events: the reactors registered with it get the notifications
// of OdRxEventReactor.
#include "OdRxEventReactor.h"

class OdRxEvent : public OdRxObject
{
public:
  ODRX_DECLARE_MEMBERS(OdRxEvent);

  // A reactor is registered once (adding it again changes nothing); the event source holds a
  // reference to it while it is registered.
  virtual void addReactor(OdRxEventReactor* reactor) = 0;
  virtual void removeReactor(OdRxEventReactor* reactor) = 0;
};

typedef OdSmartPtr<OdRxEvent> OdRxEventPtr;

// The event source registered under "OdRxEvent" in the system registry; null when none.
OdRxEventPtr odrxEvent();
