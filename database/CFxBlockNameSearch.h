#pragma once
// CFxBlockNameSearch: whether a block, or a block that it references at any depth, has a
// given name (letter case ignored). Each block is looked into once, so cycles of references
// end the search.
#include "OdDbObjectId.h"
#include "OdString.h"

class CFxBlockNameSearch
{
public:
  // OdError_NotThatKindOfClass when the id names an object that is not a block; false when it
  // names nothing that can be opened.
  static bool referencesName(const OdDbObjectId& blockId, const OdString& name);
};
