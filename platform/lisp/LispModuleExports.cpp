// The two functions through which the program makes and gives back engine instances.
#include "CFxLISPEngineImpl.h"

#include <QtGlobal>

extern "C" Q_DECL_EXPORT CFxLISPEngine* vxCreateLISPEngine()
{
  return new CFxLISPEngineImpl;
}

extern "C" Q_DECL_EXPORT void vxDeleteLISPEngine(CFxLISPEngine* engine)
{
  delete engine;
}
