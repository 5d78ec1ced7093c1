/*
 * Walks a drawing's layout dictionary, gathering names in a set, and stops with false at the first
 * repeat; an empty dictionary gives true.
 */
#include "CFxLayoutNameCheck.h"

#include "OdDbDatabase.h"
#include "OdDbDictionary.h"
#include "OdDbLayout.h"
#include "OdError.h"

#include <QSet>

bool CFxLayoutNameCheck::HasUniqueNames(OdDbDatabase* database)
{
  OdDbDictionaryPtr layouts = OdDbDictionary::cast(
    database->getLayoutDictionaryId(true).safeOpenObject(OdDb::kForRead).get());
  if (layouts.isNull())
    throw OdError_NotThatKindOfClass();
  QSet<QString> names;
  for (OdDbDictionaryIteratorPtr it = layouts->newIterator(); !it->done(); it->next())
  {
    OdDbLayoutPtr layout = OdDbLayout::cast(it->getObject(OdDb::kForRead).get());
    if (layout.isNull())
      throw OdError_NotThatKindOfClass();
    // The name is the layout's own, not its dictionary key, so two entries can share one.
    const QString name = layout->getLayoutName().qstr();
    if (names.contains(name))
      return false;
    names.insert(name);
  }
  return true;
}
