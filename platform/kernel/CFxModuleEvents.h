#pragma once
// CFxModuleEvents: the kernel's announcements about extension modules and documents' drawings.
// Events: 1 an extension module was loaded, 3 right after that, 2 a module is about to be
// unloaded; 3 and 4 also a drawing attached to and detached from its document.
#include <functional>

class OdDbDatabase;
class OdRxModule;

class CFxModuleEvents
{
public:
  typedef std::function<void(int event, OdRxModule* module, void* data)> Listener;
  // The data of the events 3 and 4 of a document's drawing (no module): the drawing and -1.
  struct CFxEventData
  {
    OdDbDatabase* database = nullptr;
    int value = -1;
  };
  // Registers a listener; the number identifies it for removal.
  static int AddListener(Listener listener);
  static void RemoveListener(int id);
  // Calls every listener, in the order they were added, with the event.
  static void Fire_Event(int event, OdRxModule* module, void* data = nullptr);
};
