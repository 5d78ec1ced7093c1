#pragma once
// CFxWorkingSetHolder: a document that keeps a working set (the entities a command gathers,
// such as those of an edit in place, which the views draw with the rest faded). Reached from a
// CFxDocument by dynamic_cast.
class CFxSelectionSetImplPrivate;

class CFxWorkingSetHolder
{
public:
  virtual ~CFxWorkingSetHolder() = default;
  // Null without one.
  virtual CFxSelectionSetImplPrivate* GetWorkingSet() = 0;
};
