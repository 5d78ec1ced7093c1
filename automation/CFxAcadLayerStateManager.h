#pragma once
// CFxAcadLayerStateManager: the layer-state manager on the bus (interface
// org.vexil.Vexil.LayerStateManager), made for a client by the class objects'
// CreateInstance("LayerStateManager"). Its members are all published, so that a client finds
// them by name, but no layer-state operation is offered: each answers NotSupported (E_NOTIMPL)
// at once and reads none of its arguments.
#include "CFxAutomationObject.h"

class CFxAcadLayerStateManager : public CFxAutomationObject
{
public:
  static constexpr const char* kInterface = "org.vexil.Vexil.LayerStateManager";
  explicit CFxAcadLayerStateManager(CFxDBusServer* server);
};
