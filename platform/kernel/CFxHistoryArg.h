#pragma once
// CFxHistoryArg: the answer given to one prompt of a recorded command, kept as a copy of the
// answer's result buffer.
#include "CFxHistoryItem.h"
#include "OdResBuf.h"

class CFxHistoryArg : public CFxHistoryItem
{
public:
  // A new item holding a copy of the buffer (not its chain); the caller owns it.
  static CFxHistoryArg* Create(const OdResBuf* answer);
  const OdResBuf* GetValue() const { return m_value.get(); }

private:
  CFxHistoryArg() = default;
  OdResBufPtr m_value;
};
