#pragma once
// The editor: the event source of editor notifications (OdEditorReactor), and of the LISP
// notifications. odedEditor() gives the one registered under "OdEditor" in the system
// registry; the program may register its own editor there (derived from OdEditorImpl).
#include "OdEdLispEngineReactor.h"
#include "OdEditorReactor.h"
#include "OdRxEvent.h"

class OdEditor : public OdRxEvent
{
public:
  ODRX_DECLARE_MEMBERS(OdEditor);

  virtual void addLispEngineReactor(OdEdLispEngineReactor* reactor) = 0;
  virtual void removeLispEngineReactor(OdEdLispEngineReactor* reactor) = 0;
};

typedef OdSmartPtr<OdEditor> OdEditorPtr;

// The editor registered under "OdEditor" in the system registry; null when none.
OdEditor* odedEditor();

#define ODED_EDITOR_KEY OD_T("OdEditor")
#define ODRX_EVENT_KEY OD_T("OdRxEvent")
