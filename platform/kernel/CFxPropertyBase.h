#pragma once
// The property protocol: what the properties palette, the quick select and the action recorder
// know of an entity's properties. The properties module (FxProperties) attaches one
// CFxPropertyBase to each class it describes, as a protocol extension of the class
// (OdRxClass::addX); CFxPropertyBase::GetPropertyPE finds the one of an object's class or of
// its nearest described parent. A class's descriptions are made once, by the module, and live
// as long as the extension; a PropertyCollection lists the descriptions of one class for one
// use and does not own them.
//
// A description reads and writes one property of any object of its class: GetValue gives a
// CFxVariant (empty when the object is not of the class), SetValue stores a value and answers
// 5100, or -5001 and changes nothing when the object cannot take it (a zero radius, a text
// that is no layer of the drawing, an object not open for writing). The sub-item selects one
// element of a property made of several (the vertex index of a polyline's vertex coordinates);
// it is empty otherwise.
#include <QString>
#include <functional>
#include <utility>
#include <vector>

#include "CFxVariant.h"
#include "OdDbObjectId.h"
#include "OdRxObject.h"

class OdDbObject;
class OdRxClass;
class QIcon;

// The type GUIDs of properties whose editor or handling is special. An empty GUID means an
// ordinary property, told apart by its value type alone.
namespace CFxPropertyType {
inline const QString kAngleGUID = QStringLiteral("{6A3E0B1C-5F0D-4C52-9C1E-3A7F2B1D0E01}");
inline const QString kOrientGUID = QStringLiteral("{6A3E0B1C-5F0D-4C52-9C1E-3A7F2B1D0E02}");
inline const QString kWidthGUID = QStringLiteral("{6A3E0B1C-5F0D-4C52-9C1E-3A7F2B1D0E03}");
inline const QString kHeightGUID = QStringLiteral("{6A3E0B1C-5F0D-4C52-9C1E-3A7F2B1D0E04}");
inline const QString kCoordinateXGUID = QStringLiteral("{6A3E0B1C-5F0D-4C52-9C1E-3A7F2B1D0E05}");
inline const QString kCoordinateYGUID = QStringLiteral("{6A3E0B1C-5F0D-4C52-9C1E-3A7F2B1D0E06}");
inline const QString kCoordinateZGUID = QStringLiteral("{6A3E0B1C-5F0D-4C52-9C1E-3A7F2B1D0E07}");
inline const QString kVertexGUID = QStringLiteral("{6A3E0B1C-5F0D-4C52-9C1E-3A7F2B1D0E08}");
inline const QString kVertexXGUID = QStringLiteral("{6A3E0B1C-5F0D-4C52-9C1E-3A7F2B1D0E09}");
inline const QString kVertexYGUID = QStringLiteral("{6A3E0B1C-5F0D-4C52-9C1E-3A7F2B1D0E0A}");
inline const QString kVertexZGUID = QStringLiteral("{6A3E0B1C-5F0D-4C52-9C1E-3A7F2B1D0E0B}");
inline const QString kVertexStartWidthGUID = QStringLiteral("{6A3E0B1C-5F0D-4C52-9C1E-3A7F2B1D0E0C}");
inline const QString kVertexEndWidthGUID = QStringLiteral("{6A3E0B1C-5F0D-4C52-9C1E-3A7F2B1D0E0D}");
inline const QString kSplineControlPointGUID = QStringLiteral("{6A3E0B1C-5F0D-4C52-9C1E-3A7F2B1D0E0E}");
inline const QString kSplineControlPointXGUID = QStringLiteral("{6A3E0B1C-5F0D-4C52-9C1E-3A7F2B1D0E0F}");
inline const QString kSplineControlPointYGUID = QStringLiteral("{6A3E0B1C-5F0D-4C52-9C1E-3A7F2B1D0E10}");
inline const QString kSplineControlPointZGUID = QStringLiteral("{6A3E0B1C-5F0D-4C52-9C1E-3A7F2B1D0E11}");
inline const QString kSplineFitPointGUID = QStringLiteral("{6A3E0B1C-5F0D-4C52-9C1E-3A7F2B1D0E12}");
inline const QString kSplineFitPointXGUID = QStringLiteral("{6A3E0B1C-5F0D-4C52-9C1E-3A7F2B1D0E13}");
inline const QString kSplineFitPointYGUID = QStringLiteral("{6A3E0B1C-5F0D-4C52-9C1E-3A7F2B1D0E14}");
inline const QString kSplineFitPointZGUID = QStringLiteral("{6A3E0B1C-5F0D-4C52-9C1E-3A7F2B1D0E15}");
inline const QString kLayerGUID = QStringLiteral("{6A3E0B1C-5F0D-4C52-9C1E-3A7F2B1D0E16}");
inline const QString kLinetypeGUID = QStringLiteral("{6A3E0B1C-5F0D-4C52-9C1E-3A7F2B1D0E17}");
inline const QString kLineweightGUID = QStringLiteral("{6A3E0B1C-5F0D-4C52-9C1E-3A7F2B1D0E18}");
inline const QString kPlotStyleGUID = QStringLiteral("{6A3E0B1C-5F0D-4C52-9C1E-3A7F2B1D0E19}");
inline const QString kBackgroundColorGUID = QStringLiteral("{6A3E0B1C-5F0D-4C52-9C1E-3A7F2B1D0E1A}");
inline const QString kHyperlinkGUID = QStringLiteral("{6A3E0B1C-5F0D-4C52-9C1E-3A7F2B1D0E1B}");

// The 14 types of the vertex and spline point rows, shown only for a single entity.
bool IsVertexType(const QString& guid);
} // namespace CFxPropertyType

class PropertyTypeInfo
{
public:
  PropertyTypeInfo() = default;
  PropertyTypeInfo(int valueType, QString guid) : m_valueType(valueType), m_guid(std::move(guid)) {}
  // The CFxVariant type of the values; 0: the type of each value itself.
  int GetValueType() const { return m_valueType; }
  // The type GUID; empty for an ordinary property.
  const QString& GetGUID() const { return m_guid; }

private:
  int m_valueType = 0;
  QString m_guid;
};

class CFxPropertyDescription
{
public:
  virtual ~CFxPropertyDescription() = default;
  // The display name (translated) and the category it is listed under.
  virtual QString GetName() const = 0;
  virtual QString GetCategory() const = 0;
  virtual const PropertyTypeInfo& GetType() const = 0;
  // The icon of the row; null when it has none.
  virtual const QIcon* GetIcon() const { return nullptr; }
  virtual CFxVariant GetValue(const OdDbObject* object, const CFxVariant& subItem) const = 0;
  // 5100 when stored; -5001 when the object cannot take the value (it is then unchanged).
  virtual int SetValue(OdDbObject* object, const CFxVariant& value, const CFxVariant& subItem) const = 0;
  virtual bool IsReadOnly(const OdDbObject* object) const = 0;
};

// A description made of functions, the form the properties module uses for every row. Without
// a setter the property is read-only. A setter answers false, or raises OdError, to refuse.
class CFxPropertyDescriptionImpl : public CFxPropertyDescription
{
public:
  using Getter = std::function<CFxVariant(const OdDbObject*, const CFxVariant&)>;
  using Setter = std::function<bool(OdDbObject*, const CFxVariant&, const CFxVariant&)>;
  CFxPropertyDescriptionImpl(QString name, QString category, PropertyTypeInfo type, Getter getter,
                             Setter setter = nullptr);

  QString GetName() const override { return m_name; }
  QString GetCategory() const override { return m_category; }
  const PropertyTypeInfo& GetType() const override { return m_type; }
  CFxVariant GetValue(const OdDbObject* object, const CFxVariant& subItem) const override;
  int SetValue(OdDbObject* object, const CFxVariant& value, const CFxVariant& subItem) const override;
  bool IsReadOnly(const OdDbObject*) const override { return !m_setter; }

private:
  QString m_name;
  QString m_category;
  PropertyTypeInfo m_type;
  Getter m_getter;
  Setter m_setter;
};

class PropertyCollection
{
public:
  PropertyCollection() = default;
  explicit PropertyCollection(std::vector<const CFxPropertyDescription*> descriptions)
      : m_descriptions(std::move(descriptions))
  {
  }
  int GetCount() const { return int(m_descriptions.size()); }
  // Null outside 0..GetCount()-1.
  const CFxPropertyDescription* GetAt(int index) const;
  // The categories in the order their first description comes, each with the number of
  // descriptions it holds.
  void GetCategories(std::vector<std::pair<QString, int>>& categories) const;
  // The first description of the type GUID, or null.
  const CFxPropertyDescription* FindByType(const QString& guid) const;

private:
  std::vector<const CFxPropertyDescription*> m_descriptions;
};

class CFxPropertyBase : public OdRxObject
{
public:
  ODRX_DECLARE_MEMBERS(CFxPropertyBase);

  // The extension of the object's class (or of its nearest described parent); null when the
  // protocol is not loaded or nothing describes the class.
  static CFxPropertyBase* GetPropertyPE(const OdRxObject* object);
  static CFxPropertyBase* GetPropertyPE(const OdRxClass* cls);

  // The name of the object's class as a user reads it ("Line", "Circle").
  virtual QString GetClassDisplayName(const OdDbObject* object) const = 0;
  // A new collection, owned by the caller, of the properties that every object of the class
  // has: those of the class's own extension (cls null: this extension's).
  virtual void CreateProperties(const OdDbObject* reference, PropertyCollection*& collection,
                                const OdRxClass* cls) const;
  // The value of the object's property of the type GUID; empty when it has none.
  virtual CFxVariant GetValueByType(const OdDbObject* object, const QString& guid, const CFxVariant& subItem,
                                    const OdDbObjectId& context = OdDbObjectId::kNull) const;
  // Every description of the class, in the order the palette lists them.
  virtual const std::vector<const CFxPropertyDescription*>& Descriptions() const = 0;
  // The same as a new collection, owned by the caller (the object and flags are not read).
  void GetDescriptions(const OdDbObject* object, PropertyCollection*& collection, int flags) const;
  // Sets the property of that name and category on the object (open for writing): 5100, or
  // -5001 when the object has no such property or cannot take the value.
  int SetPropertyValue(const CFxVariant& value, OdDbObject* object, const QString& name, const QString& category,
                       const CFxVariant& tag, const OdDbObjectId& context = OdDbObjectId::kNull) const;
};

typedef OdSmartPtr<CFxPropertyBase> CFxPropertyBasePtr;

// Opens the object of the id: 0 and the object on success, else the engine's error code and a
// null object.
int fxOpenObject(OdDbObjectPtr& object, const OdDbObjectId& id, OdDb::OpenMode mode, bool openErased = false);
