/*
 * Registers runtime classes by name, taking each parent from a fixed table so that callers pass
 * only the class name. Register finds the row, looks the parent up in the class registry and
 * creates the new class under it, so parents must be registered first.
 */
#include "CFxRuntimeClassTable.h"

#include "OdError.h"
#include "OdRxClass.h"

namespace {
struct ClassRow
{
  const char16_t* name;
  const char16_t* parent;
};

// Parents come before their children.
constexpr ClassRow kClasses[] = {
  { u"CFxModule", u"OdRxModule" },
  { u"CFxView", u"OdGsView" },
  { u"CFxViewImpl", u"CFxView" },
  { u"CFxDatabaseReactor", u"OdDbDatabaseReactor" },
  { u"CFxDocument", u"OdRxObject" },
  { u"CFxDocumentIterator", u"OdRxObject" },
  { u"CFxInputPointManager", u"OdRxObject" },
  { u"CFxBitmapDevice", u"CFxVectorizeDevice" },
  { u"CFxInputContextReactor", u"OdRxObject" },
  { u"CFxDocumentManagerReactor", u"OdRxObject" },
  { u"CFxLayoutManagerReactor", u"OdRxObject" },
  { u"CFxAppInfo", u"OdRxObject" },
  { u"CFxGsViewGate", u"OdRxObject" },
  { u"CFxSubentPath", u"OdRxObject" },
  { u"CFxSubentRxPath", u"CFxSubentPath" },
  { u"CFxDraggingPreview", u"OdRxObject" },
  { u"CFxGiXForm", u"OdRxObject" },
  { u"CFxTextEngine", u"OdRxObject" },
};

const ClassRow* find(const OdString& name)
{
  for (const ClassRow& row : kClasses)
    if (name == OdString(row.name))
      return &row;
  return nullptr;
}
} // namespace

void CFxRuntimeClassTable::Register(const OdString& name)
{
  const ClassRow* row = find(name);
  if (!row)
    throw OdError(eInvalidInput);
  OdRxClass* parent = odrxGetClass(OdString(row->parent));
  // For example CFxSubentRxPath is refused until CFxSubentPath is registered. CFxVectorizeDevice,
  // the parent of CFxBitmapDevice, has no row, so it cannot be registered through this table.
  if (!parent)
    throw OdError(eNotInitializedYet);
  newOdRxClass(name, parent);
}

void CFxRuntimeClassTable::Unregister(const OdString& name)
{
  deleteOdRxClass(odrxGetClass(name));
}

bool CFxRuntimeClassTable::Contains(const OdString& name)
{
  // Answers from the table alone, so a listed class counts even before it is registered.
  return find(name) != nullptr;
}
