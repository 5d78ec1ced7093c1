#pragma once
// Applying one property value to entities, as the properties palette and its combo boxes do:
// the whole change is the modeless operation "PROPERTY_VALUE" (one undo step: the program's
// editor reactor opens its undo group when the operation starts), entities on locked layers
// keep their values, an entity that refuses the value keeps its own, and the command window
// says how many were skipped.
#include <QString>
#include <functional>
#include <vector>

#include "CFxVariant.h"
#include "OdDbObjectId.h"

class CFxPropertyDescription;

// Tells every reactor of the engine's editor (those still registered when their turn comes)
// that the operation starts or ended.
void NotifyModelessOperationWillStart(const QString& operation);
void NotifyModelessOperationEnded(const QString& operation);

// A modeless operation from construction to destruction: "PROPERTY_VALUE" (the palette), or
// a tool-bar control's "<PROPERTY>_VALUE" ("LAYER_VALUE"). Either is one undo step.
class CFxPropertyValueOperation
{
public:
  explicit CFxPropertyValueOperation(const QString& name = Name());
  ~CFxPropertyValueOperation();
  CFxPropertyValueOperation(const CFxPropertyValueOperation&) = delete;
  CFxPropertyValueOperation& operator=(const CFxPropertyValueOperation&) = delete;
  static const QString& Name();

private:
  QString m_name;
};

struct CFxPropertyApplyResult
{
  int changed = 0;
  // Entities that refused the value (SetValue gave no 5100).
  int refused = 0;
  // Ids that could not be opened for writing (erased entities).
  int skipped = 0;
};

// Sets the value on every entity of the ids (the caller has dropped those on locked layers and
// opened the operation). While the document's action recorder records, each change is
// recorded once, by this function (the recorder's own flag is cleared meanwhile). The entities
// past a refusing one are changed too.
CFxPropertyApplyResult ApplyPropertyValue(const std::vector<OdDbObjectId>& ids, const CFxPropertyDescription* description,
                                          const CFxVariant& value, const CFxVariant& subItem);

// The same with each entity's own description of the property (entities of several classes;
// an entity without one refuses the value). recordEach: the recorder gets one property change
// per changed entity; without it the change is left to whoever announced the operation (the
// tool-bar controls, which the recorder records as one command).
using CFxDescriptionOf = std::function<const CFxPropertyDescription*(const OdDbObject*)>;
CFxPropertyApplyResult ApplyPropertyValue(const std::vector<OdDbObjectId>& ids, const CFxDescriptionOf& describe,
                                          const CFxVariant& value, const CFxVariant& subItem, bool recordEach);

// Tells the user on the command line how many entities kept their values: those on locked
// layers and those that refused the value. Nothing when both are 0.
void ReportPropertySkips(int lockedLayer, int refused);
