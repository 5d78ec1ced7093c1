// The customisation manager as a module is handed it: through the kernel's interface only.
#include "ModuleManagerSupport.h"

#include "CFxUIImpl.h"

std::unique_ptr<CFxUI> NewManagerForModules()
{
  return std::make_unique<CFxUIImpl>();
}
