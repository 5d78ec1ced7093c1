#include "CFxActionRecorderImpl.h"

void CFxActionRecorderImpl::RecordPropertyChange(OdDbObject*, const CFxPropertyDescription*, const CFxVariant&,
                                                 const CFxVariant&)
{
  // Nothing is recorded until the recorder records (the flag is never set).
}
