#pragma once
// CFxEditor: the program's editor. The service start-up registers it in the system registry
// in place of the engine's own editor ("OdEditor", "OdRxEvent"); it takes over the reactors of
// the editor it replaces and hands them back at shutdown. Besides the engine's events it tells
// the program's editor reactors when the main window is created and destroyed, and of the
// extended begin-save (with the file type and version), during which a reactor may veto the
// save.
#include "CFxEditorSaveEvents.h"
#include "OdEditorImpl.h"

class QWidget;

class CFxEditor : public OdEditorImpl, public CFxEditorSaveEvents
{
public:
  ODRX_DECLARE_MEMBERS(CFxEditor);

  // Takes over the state of the editor this one replaces (its reactors).
  void CopyFrom(const OdEditorImpl* editor);
  // Gives this editor's state to the editor it hands back to (its reactors are added there).
  void CopyTo(OdEditorImpl* editor) const;
  // Drops this editor's state (every reactor).
  void Clear();

  // The main window exists / is about to go: every registered CFxEditorReactor hears it.
  void fire_mainFrameCreated(QWidget* mainWindow);
  void fire_mainFrameDestroyed(QWidget* mainWindow);

  // The save events: AllowVeto clears an earlier veto; beginSaveEx goes to every registered
  // CFxEditorReactor, which may call Veto; IsVeto tells whether one did.
  void AllowVeto() override { m_veto = false; }
  void fire_beginSaveEx(OdDbDatabase* db, const OdString& path, int fileType, int version) override;
  bool IsVeto() override { return m_veto; }
  void Veto() { m_veto = true; }

private:
  bool m_veto = false;
};

typedef OdSmartPtr<CFxEditor> CFxEditorPtr;
