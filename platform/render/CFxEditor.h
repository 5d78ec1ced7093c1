#pragma once
// CFxEditor: the program's editor. The service start-up registers it in the system registry
// in place of the engine's own editor ("OdEditor", "OdRxEvent"); it takes over the reactors of
// the editor it replaces and hands them back at shutdown. Besides the engine's events it tells
// the program's editor reactors when the main window is created and destroyed.
#include "OdEditorImpl.h"

class QWidget;

class CFxEditor : public OdEditorImpl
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
};

typedef OdSmartPtr<CFxEditor> CFxEditorPtr;
