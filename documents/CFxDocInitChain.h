#pragma once
// CFxDocInitChain: builds the command chain with which the document manager runs "_.DOCINIT"
// from typed items (text tokens, 16-bit and 32-bit integers); there is no way to put an item of
// another kind into it. Take ends the chain with 5000.
#include "OdResBuf.h"

class CFxDocInitChain
{
public:
  CFxDocInitChain& String(const OdString& text) { return Add(OdResBuf::newRb(OdResBuf::kRtString, text)); }
  CFxDocInitChain& Int16(OdInt16 value) { return Add(OdResBuf::newRb(OdResBuf::kRtInt16, value)); }
  CFxDocInitChain& Int32(OdInt32 value) { return Add(OdResBuf::newRb(OdResBuf::kRtInt32, value)); }
  // Appends a copy of another chain's items up to its end item (5000); nothing for none.
  CFxDocInitChain& Append(const OdResBufPtr& chain);
  OdResBufPtr Take();

private:
  CFxDocInitChain& Add(const OdResBufPtr& item);

  OdResBufPtr m_first;
  OdResBuf* m_last = nullptr;
};
