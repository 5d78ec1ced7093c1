#include "CFxHistoryArg.h"

CFxHistoryArg* CFxHistoryArg::Create(const OdResBuf* answer)
{
  CFxHistoryArg* arg = new CFxHistoryArg;
  arg->m_value = OdResBuf::newRb(answer ? answer->restype() : int(OdResBuf::kRtNone));
  if (answer)
    arg->m_value->copyFrom(answer);
  return arg;
}
