#pragma once
// The replay of the program's undo records: one entry per undo identifier 4097..4566, made
// from the variable tables. Identifiers without an entry replay nothing.
#include "CFxDatabaseImpl.h"

class CFxUndoReplayTable
{
public:
  static constexpr int kFirst = 4097;
  static constexpr int kLast = 4566;

  // The entry of an identifier, or null.
  static CFxDatabaseImpl::ReplayFunc entry(int undoId);
};
