#pragma once
// Applying one property value to entities, as the properties palette and its combo boxes do:
// the whole change is the modeless operation "PROPERTY_VALUE" (one undo step: the program's
// editor reactor opens its undo group when the operation starts), entities on locked layers
// keep their values, an entity that refuses the value keeps its own, and the command window
// says how many were skipped.
#include <QString>
#include <vector>

#include "CFxVariant.h"
#include "OdDbObjectId.h"

class CFxPropertyDescription;

// Tells every reactor of the engine's editor (those still registered when their turn comes)
// that the operation starts or ended.
void NotifyModelessOperationWillStart(const QString& operation);
void NotifyModelessOperationEnded(const QString& operation);

// The "PROPERTY_VALUE" operation from construction to destruction.
class CFxPropertyValueOperation
{
public:
  CFxPropertyValueOperation();
  ~CFxPropertyValueOperation();
  CFxPropertyValueOperation(const CFxPropertyValueOperation&) = delete;
  CFxPropertyValueOperation& operator=(const CFxPropertyValueOperation&) = delete;
  static const QString& Name();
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

// Tells the user on the command line how many entities kept their values: those on locked
// layers and those that refused the value. Nothing when both are 0.
void ReportPropertySkips(int lockedLayer, int refused);
