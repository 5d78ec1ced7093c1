/*
 * Gives a listener with three engine bases a single run-time class. rxInit must run first: until
 * it registers the class, and again after rxUninit, desc and isA return null and cast finds
 * nothing. cast relies on queryX for the right sub-object.
 */
#include "CFxEditorReactor.h"

#include "OdRxClass.h"

OdRxClass* CFxEditorReactor::g_pDesc = nullptr;

OdRxClass* CFxEditorReactor::desc() { return g_pDesc; }
OdRxClass* CFxEditorReactor::isA() const { return g_pDesc; }

OdSmartPtr<CFxEditorReactor> CFxEditorReactor::cast(const OdRxObject* obj)
{
  if (!obj || !g_pDesc)
    return OdSmartPtr<CFxEditorReactor>();
  OdRxObject* found = obj->queryX(g_pDesc);
  if (!found)
    return OdSmartPtr<CFxEditorReactor>();
  // queryX answered the editor-reactor sub-object with a reference added.
  return OdSmartPtr<CFxEditorReactor>(static_cast<CFxEditorReactor*>(static_cast<OdEditorReactor*>(found)),
                                      kOdRxObjAttach);
}

OdRxObject* CFxEditorReactor::queryX(const OdRxClass* cls) const
{
  if (!cls)
    return nullptr;
  // Each base carries its own OdRxObject, so the base named in the cast decides which sub-object
  // the caller gets.
  const OdRxObject* sub = nullptr;
  if (cls == g_pDesc && g_pDesc)
    sub = static_cast<const OdEditorReactor*>(this);
  else if (cls == OdEdCommandStackReactor::desc())
    sub = static_cast<const OdEdCommandStackReactor*>(this);
  else if (cls == OdEdLispEngineReactor::desc())
    sub = static_cast<const OdEdLispEngineReactor*>(this);
  if (sub) {
    OdRxObject* self = const_cast<OdRxObject*>(sub);
    // The caller owns this reference; cast takes it over with kOdRxObjAttach instead of adding
    // another.
    self->addRef();
    return self;
  }
  return OdEditorReactor::queryX(cls);
}

void CFxEditorReactor::rxInit()
{
  g_pDesc = ::odrxRegisterClass("CFxEditorReactor", OdEditorReactor::desc(), nullptr, 0, 0, 0, "", "");
}

void CFxEditorReactor::rxUninit()
{
  ::odrxUnregisterClass(g_pDesc);
  g_pDesc = nullptr;
}
