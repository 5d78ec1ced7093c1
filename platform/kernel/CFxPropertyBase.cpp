/*
 * Finds the property descriptions of a class and reads or writes objects through them.
 * GetPropertyPE gives the extension of a class; its caller then asks for a value by type GUID,
 * sets one by name and category, or takes a collection that borrows the description pointers. A
 * description made of functions turns an OdError raised by its getter or setter into an empty
 * value or -5001, and fxOpenObject turns one into an error code.
 */
#include "CFxPropertyBase.h"

#include "OdDbObject.h"
#include "OdError.h"
#include "OdRxClass.h"

#include <algorithm>

ODRX_NO_CONS_DEFINE_MEMBERS(CFxPropertyBase, OdRxObject)

bool CFxPropertyType::IsVertexType(const QString& guid)
{
  for (const QString* g : { &kVertexGUID, &kVertexXGUID, &kVertexYGUID, &kVertexZGUID, &kVertexStartWidthGUID,
                            &kVertexEndWidthGUID, &kSplineControlPointGUID, &kSplineControlPointXGUID,
                            &kSplineControlPointYGUID, &kSplineControlPointZGUID, &kSplineFitPointGUID,
                            &kSplineFitPointXGUID, &kSplineFitPointYGUID, &kSplineFitPointZGUID })
    if (guid == *g)
      return true;
  return false;
}

CFxPropertyDescriptionImpl::CFxPropertyDescriptionImpl(QString name, QString category, PropertyTypeInfo type,
                                                       Getter getter, Setter setter)
    : m_name(std::move(name)), m_category(std::move(category)), m_type(std::move(type)), m_getter(std::move(getter)),
      m_setter(std::move(setter))
{
}

CFxVariant CFxPropertyDescriptionImpl::GetValue(const OdDbObject* object, const CFxVariant& subItem) const
{
  // A missing getter has to be caught here: calling an empty std::function raises
  // std::bad_function_call, which the handler for OdError below would let through.
  if (!object || !m_getter)
    return CFxVariant();
  try {
    return m_getter(object, subItem);
  } catch (const OdError&) {
    return CFxVariant();
  }
}

int CFxPropertyDescriptionImpl::SetValue(OdDbObject* object, const CFxVariant& value, const CFxVariant& subItem) const
{
  // The null test comes first because isWriteEnabled is called on the object. An empty value is
  // refused here, so a setter is not called with one.
  if (!object || !m_setter || value.IsEmpty() || !object->isWriteEnabled())
    return -5001;
  try {
    // Nothing is rolled back when the setter refuses or raises, so a setter must make its checks
    // before it changes the object.
    return m_setter(object, value, subItem) ? 5100 : -5001;
  } catch (const OdError&) {
    return -5001;
  }
}

const CFxPropertyDescription* PropertyCollection::GetAt(int index) const
{
  return index >= 0 && index < GetCount() ? m_descriptions[size_t(index)] : nullptr;
}

void PropertyCollection::GetCategories(std::vector<std::pair<QString, int>>& categories) const
{
  categories.clear();
  // Descriptions of one category need not be adjacent: categories A, B, A give (A, 2), (B, 1).
  for (const CFxPropertyDescription* d : m_descriptions) {
    const QString category = d->GetCategory();
    auto it = std::find_if(categories.begin(), categories.end(),
                           [&](const std::pair<QString, int>& c) { return c.first == category; });
    if (it == categories.end())
      categories.emplace_back(category, 1);
    else
      ++it->second;
  }
}

const CFxPropertyDescription* PropertyCollection::FindByType(const QString& guid) const
{
  // Ordinary properties carry an empty GUID, so an empty guid finds the first of them.
  for (const CFxPropertyDescription* d : m_descriptions)
    if (d->GetType().GetGUID() == guid)
      return d;
  return nullptr;
}

CFxPropertyBase* CFxPropertyBase::GetPropertyPE(const OdRxClass* cls)
{
  if (!cls || !desc())
    return nullptr;
  // The extension stays attached to the class while the module is loaded; the pointer is
  // borrowed from it.
  return static_cast<CFxPropertyBase*>(cls->getX(desc()).get());
}

CFxPropertyBase* CFxPropertyBase::GetPropertyPE(const OdRxObject* object)
{
  return object ? GetPropertyPE(object->isA()) : nullptr;
}

void CFxPropertyBase::CreateProperties(const OdDbObject*, PropertyCollection*& collection, const OdRxClass* cls) const
{
  // A class without an extension gives an empty collection, not this extension's rows. The pointer
  // passed in is overwritten without being deleted.
  const CFxPropertyBase* pe = cls ? GetPropertyPE(cls) : this;
  collection = new PropertyCollection(pe ? pe->Descriptions() : std::vector<const CFxPropertyDescription*>());
}

CFxVariant CFxPropertyBase::GetValueByType(const OdDbObject* object, const QString& guid, const CFxVariant& subItem,
                                           const OdDbObjectId&) const
{
  for (const CFxPropertyDescription* d : Descriptions())
    if (d->GetType().GetGUID() == guid)
      return d->GetValue(object, subItem);
  return CFxVariant();
}

int fxOpenObject(OdDbObjectPtr& object, const OdDbObjectId& id, OdDb::OpenMode mode, bool openErased)
{
  // Released before the first return, so that no failure leaves the caller holding the object of
  // an earlier call.
  object.release();
  if (id.isNull())
    return eNullObjectId;
  try {
    const OdResult result = id.openObject(object, mode, openErased);
    if (result != eOk)
      object.release();
    return result;
  } catch (const OdError& e) {
    object.release();
    // An error that carries code 0 would read as success, so it is replaced.
    return e.code() ? e.code() : eInvalidOpenState;
  }
}

void CFxPropertyBase::GetDescriptions(const OdDbObject*, PropertyCollection*& collection, int) const
{
  collection = new PropertyCollection(Descriptions());
}

int CFxPropertyBase::SetPropertyValue(const CFxVariant& value, OdDbObject* object, const QString& name,
                                      const QString& category, const CFxVariant& tag, const OdDbObjectId&) const
{
  // Both texts must match exactly, and the name is the translated one the description shows.
  for (const CFxPropertyDescription* d : Descriptions())
    if (d && d->GetName() == name && d->GetCategory() == category)
      return d->SetValue(object, value, tag);
  return -5001;
}
