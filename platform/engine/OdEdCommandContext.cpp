/*
 * Keeps objects by path name in a map private to each context.
 */
#include "OdEdCommandContext.h"
#include <QMap>

ODRX_NO_CONS_DEFINE_MEMBERS(OdEdCommandContext, OdRxObject)

struct OdEdCommandContext::Data
{
  // Keys are case-sensitive, unlike command names.
  QMap<QString, OdRxObjectPtr> values;
};

OdEdCommandContext::OdEdCommandContext() : m_d(new Data) {}
// Defined here because unique_ptr can delete Data only where it is complete.
OdEdCommandContext::~OdEdCommandContext() = default;

void OdEdCommandContext::setArbitraryData(const OdString& pathName, OdRxObject* dataObj)
{
  if (dataObj)
    m_d->values.insert(pathName.qstr(), OdRxObjectPtr(dataObj));
  else
    m_d->values.remove(pathName.qstr());
}

OdRxObjectPtr OdEdCommandContext::arbitraryData(const OdString& pathName) const
{
  // An unknown name yields a default-constructed pointer.
  return m_d->values.value(pathName.qstr());
}
