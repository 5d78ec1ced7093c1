#pragma once
// CFxAPI: a document's add-on programming interface object as the rest of the program calls
// it: notifications to the loaded add-on applications, the add-on database hooks and the
// entity from which the interface's entity iteration continues. The add-on interface
// subsystem implements it and installs its maker at start-up; without a maker a document has
// none, FXAPI() is null and nothing is told.
//
// Notification codes: 1 new drawing (file name), 2 drawing about to open (the requested
// file), 3 drawing opened (the loaded file), 9 entity modified (no text), 10 before a command
// runs (its global name), 11 after a command ran (the outcome 5000, -5002 or -5001 as a 16-bit
// value). Database hook events: 4 object appended, 1 modified, 2 erased.
#include "CFxString.h"
#include "OdDbObjectId.h"
#include "OdResBuf.h"

#include <functional>
#include <memory>

class CFxDocument;

class CFxAPI
{
public:
  virtual ~CFxAPI() = default;
  // Binds the object to its document, or unbinds it (null).
  virtual void SetDocument(CFxDocument* document) = 0;
  virtual CFxDocument* GetDocument() const = 0;
  // Tells the loaded add-on applications the code with a text (as a 5005 item), or with no
  // value when text is null; 5100.
  virtual int NotifyApplications(int code, const CFxString* text) = 0;
  // The same with a 16-bit value (a 5003 item); 5100.
  virtual int NotifyApplicationsShort(int code, OdInt16 value) = 0;
  // Runs the add-on database hooks for an event and an object.
  virtual void FireDatabaseHooks(int event, const OdDbObjectId& id) = 0;
  virtual void SetLastEntity(const OdDbObjectId& id) = 0;
  virtual OdDbObjectId GetLastEntity() const = 0;

  using Maker = std::function<std::unique_ptr<CFxAPI>()>;
  static void SetMaker(Maker maker);
  // A new object from the installed maker; null without one.
  static std::unique_ptr<CFxAPI> Create();
};

// The add-on API object of the active document; null when no document is active or it has
// none.
CFxAPI* FXAPI();
