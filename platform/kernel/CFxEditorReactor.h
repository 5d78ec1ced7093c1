#pragma once
// CFxEditorReactor: the kernel's editor listener. One object receives the engine editor's
// notifications, the command stack's and the LISP engine's, and the notifications the
// program's editor adds (main window created and destroyed, the extended begin-save).
//
// The three engine bases each bring an OdRxObject; the run-time members below answer queryX
// for every base with the matching sub-object, so OdEdCommandStackReactor::cast and the like
// work on it.
#include "OdEdCommandStack.h"
#include "OdEdLispEngineReactor.h"
#include "OdEditorReactor.h"

class QWidget;

class CFxEditorReactor : public OdEditorReactor, public OdEdCommandStackReactor, public OdEdLispEngineReactor
{
public:
  static OdRxClass* desc();
  static OdSmartPtr<CFxEditorReactor> cast(const OdRxObject* obj);
  OdRxClass* isA() const override;
  OdRxObject* queryX(const OdRxClass* cls) const override;
  static void rxInit();
  static void rxUninit();

  // One reference count for the three bases (OdRxObjectImpl or OdStaticRxObject supply it).
  void addRef() override = 0;
  void release() override = 0;
  long numRefs() const override { return 1; }

  // The program's main window exists / is about to go.
  virtual void mainFrameCreated(QWidget* mainWindow) {}
  virtual void mainFrameDestroyed(QWidget* mainWindow) {}
  // A save begins, with the file type and format version it writes.
  virtual void beginSaveEx(OdDbDatabase* db, const OdString& intendedName, int fileType, int version) {}

  // A flag byte kept for the engine's root hook (it reads 0x1 and sets 0x2).
  OdUInt8 flags() const { return m_flags; }
  void setFlags(OdUInt8 flags) { m_flags = flags; }

  // The object as an engine object (through its editor-reactor base).
  OdRxObject* rxObject() { return static_cast<OdEditorReactor*>(this); }
  const OdRxObject* rxObject() const { return static_cast<const OdEditorReactor*>(this); }

private:
  static OdRxClass* g_pDesc;
  OdUInt8 m_flags = 0;
};

typedef OdSmartPtr<CFxEditorReactor> CFxEditorReactorPtr;
