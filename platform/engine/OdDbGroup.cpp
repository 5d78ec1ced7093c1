/*
 * Keeps an ordered list of member ids with a description and two flags, and files them to DWG and
 * DXF. Edits through append keep the list free of null ids and duplicates; filing in from DXF
 * restores that rule after reading, while DWG reads back what was written, id for id. Erased
 * members stay in memory and in DWG but are left out of DXF.
 */
#include "OdDbGroup.h"

#include "OdDbDwgFiler.h"
#include "OdDbDxfFiler.h"
#include "OdDbEntity.h"
#include "OdError.h"

#include <QSet>

#include <algorithm>

ODDB_DXF_DEFINE_MEMBERS(OdDbGroup, OdDbObject, "GROUP")

namespace {

// A member a file may name: an entity of the drawing that is there.
bool IsLiveEntity(const OdDbObjectId& id)
{
  // The id's own state is checked before the object is opened, so null and erased ids cost no
  // open.
  if (id.isNull() || id.isErased() || !id.isValid())
    return false;
  try {
    const OdDbObjectPtr object = id.openObject(OdDb::kForRead);
    return !object.isNull() && object->isKindOf(OdDbEntity::desc());
  } catch (const OdError&) {
    // An object that cannot be opened counts as not there, so one bad member does not stop the
    // whole drawing from being written.
    return false;
  }
}

}  // namespace

OdDbGroup::OdDbGroup() = default;

void OdDbGroup::setDescription(const OdString& description)
{
  assertWriteEnabled();
  m_description = description;
}

void OdDbGroup::setSelectable(bool selectable)
{
  assertWriteEnabled();
  m_selectable = selectable;
}

void OdDbGroup::setAnonymous(bool anonymous)
{
  assertWriteEnabled();
  m_anonymous = anonymous;
}

bool OdDbGroup::has(const OdDbObjectId& id) const
{
  return std::find(m_members.begin(), m_members.end(), id) != m_members.end();
}

void OdDbGroup::append(const OdDbObjectId& id)
{
  // Refused before write access is asserted, so a rejected id leaves the group untouched. The
  // duplicate check scans the whole list.
  if (id.isNull() || has(id))
    throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_members.push_back(id);
}

void OdDbGroup::remove(const OdDbObjectId& id)
{
  auto it = std::find(m_members.begin(), m_members.end(), id);
  // Removing an id that is not a member does nothing and does not need the group open for write.
  if (it == m_members.end())
    return;
  assertWriteEnabled();
  m_members.erase(it);
}

void OdDbGroup::clear()
{
  assertWriteEnabled();
  m_members.clear();
}

void OdDbGroup::dwgOutFields(OdDbDwgFiler* f) const
{
  OdDbObject::dwgOutFields(f);
  f->wrString(m_description);
  f->wrBool(m_selectable);
  f->wrBool(m_anonymous);
  f->wrInt32(static_cast<OdInt32>(m_members.size()));
  for (const OdDbObjectId& id : m_members)
    f->wrHardPointerId(id);
}

OdResult OdDbGroup::dwgInFields(OdDbDwgFiler* f)
{
  OdDbObject::dwgInFields(f);
  m_description = f->rdString();
  m_selectable = f->rdBool();
  m_anonymous = f->rdBool();
  const OdInt32 n = f->rdInt32();
  // A negative count is refused before the members are cleared, though the description and flags
  // have already been replaced.
  if (n < 0)
    throw OdError(eDwgObjectImproperlyRead);
  m_members.clear();
  for (OdInt32 i = 0; i < n; ++i)
    m_members.push_back(f->rdHardPointerId());
  return eOk;
}

void OdDbGroup::dxfOutFields(OdDbDxfFiler* f) const
{
  OdDbObject::dxfOutFields(f);
  f->wrSubclassMarker(OdDbDxfFiler::marker(u"AcDbGroup"));
  f->wrString(300, m_description);
  f->wrInt16(70, m_anonymous ? 1 : 0);
  f->wrInt16(71, m_selectable ? 1 : 0);
  // A file names only entities that are in it.
  for (const OdDbObjectId& id : m_members)
    if (IsLiveEntity(id))
      f->wrObjectId(340, id);
}

OdResult OdDbGroup::dxfInFields(OdDbDxfFiler* f)
{
  // Cleared before the base class reads, because dxfInField appends each 340 it is given.
  m_members.clear();
  const OdResult result = OdDbObject::dxfInFields(f);
  // A file that names an entity twice makes it a member once.
  QSet<const void*> seen;
  std::vector<OdDbObjectId> members;
  members.reserve(m_members.size());
  for (const OdDbObjectId& id : m_members)
    if (!id.isNull() && !seen.contains(id.stub())) {
      // The first occurrence keeps its place: A, B, A becomes A, B.
      seen.insert(id.stub());
      members.push_back(id);
    }
  m_members.swap(members);
  return result;
}

bool OdDbGroup::dxfInField(OdDbDxfFiler* f, int code)
{
  switch (code)
  {
  case 100:
    return true;
  case 3:   // the description as an add-on's chain of the group gives it too
  case 300:
    // Codes 3 and 300 fill the same field, so the one read last wins.
    m_description = f->rdString();
    return true;
  case 70:
    m_anonymous = f->rdInt16() != 0;
    return true;
  case 71:
    m_selectable = f->rdInt16() != 0;
    return true;
  case 340:
  {
    const OdDbObjectId id = f->rdObjectId();
    if (!id.isNull())
      m_members.push_back(id);
    return true;
  }
  default:
    return OdDbObject::dxfInField(f, code);
  }
}
