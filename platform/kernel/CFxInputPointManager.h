#pragma once
// CFxInputPointManager: a document's input point manager. Only its way to the document's
// active input parser and the entities whose grips it shows are declared here.
#include <vector>
#include "OdDbObjectId.h"

class CFxParameterParser;

class CFxInputPointManager
{
public:
  virtual ~CFxInputPointManager() = default;
  // The document's active input parser, or null.
  virtual CFxParameterParser* GetParameterParser() = 0;
  // The entities whose grips are shown (those of the pickfirst set), in the order selected.
  virtual std::vector<OdDbObjectId> GetGripEntityIds() const { return {}; }
};
