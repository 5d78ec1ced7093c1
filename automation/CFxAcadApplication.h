#pragma once
// CFxAcadApplication: the root of the automation model (interface org.vexil.Vexil.Application):
// the main window, the active document's names, the documents collection, the menu groups,
// the program's version, the application loader and the active view's zooms. It is an event
// source: saves, opens, commands and LISP runs of every drawing reach its sinks as signals.
//
// One default object lives at /org/vexil/Vexil/Application while the program runs normally
// (not for "h" or "embedding"); every client's CreateInstance("Application") makes a further,
// independent one with its own documents collection and events.
#include "CFxAcadApplicationEvents.h"
#include "CFxAutomationObject.h"

#include <memory>

class CFxAcadDocuments;
class CFxAcadMenuBar;
class CFxAcadMenuGroups;
class CFxAcadPreferences;
class CFxDocument;

class CFxAcadApplication : public CFxAutomationObject
{
public:
  static constexpr const char* kInterface = "org.vexil.Vexil.Application";
  static constexpr const char* kDefaultPath = "/org/vexil/Vexil/Application";

  // A new application object; the default one takes the fixed path.
  CFxAcadApplication(CFxDBusServer* server, bool isDefault);
  ~CFxAcadApplication() override;

  // The default application object, or null (started with "h" or "embedding", or before
  // start-up made it / after shutdown released it).
  static CFxAcadApplication* GetAcadApplicationObject();
  CFxAcadDocuments* Documents() const { return m_documents.get(); }
  CFxAcadApplicationEvents& Events() { return m_events; }

  // The path of an object for an "o" value; "/" stands for none.
  static QVariant PathOf(const CFxAutomationObject* object);

private:
  void Define();
  void DefineZooms();
  CFxDocument* ActiveDocument() const;
  QVariant ActiveDocumentText(const char* property) const;

  bool m_isDefault;
  std::unique_ptr<CFxAcadDocuments> m_documents;
  std::unique_ptr<CFxAcadMenuGroups> m_menuGroups;
  std::unique_ptr<CFxAcadMenuBar> m_menuBar;
  std::unique_ptr<CFxAcadPreferences> m_preferences;
  CFxAcadApplicationEvents m_events;
};
