#pragma once
// CFxPropertyRows: the rows of one described class as the properties module builds them, and
// the extension (CFxClassProperties) that hands them to the protocol. Values are in drawing
// units and radians; a setter refuses what the entity cannot take.
#include <QCoreApplication>
#include <limits>
#include <memory>
#include <vector>

#include "CFxPropertyBase.h"
#include "OdGePoint3d.h"

class OdRxClass;

namespace CFxPropertyRows {

inline QString tr(const char* text) { return QCoreApplication::translate("CFxProperties", text); }
inline QString General() { return tr("General"); }
inline QString Geometry() { return tr("Geometry"); }
inline QString Text() { return tr("Text"); }
inline QString Misc() { return tr("Misc"); }

constexpr double kPi = 3.14159265358979323846;

// The object as the class the rows are for (a description is only asked about its class's
// objects).
template <class T>
const T* As(const OdDbObject* o)
{
  return static_cast<const T*>(o);
}
template <class T>
T* As(OdDbObject* o)
{
  return static_cast<T*>(o);
}

inline bool Positive(double v) { return v > 0.0 && v < std::numeric_limits<double>::infinity(); }

using Getter = CFxPropertyDescriptionImpl::Getter;
using Setter = CFxPropertyDescriptionImpl::Setter;

class Rows
{
public:
  void Add(const QString& name, const QString& category, int valueType, const QString& guid, Getter get,
           Setter set = nullptr)
  {
    m_rows.push_back(std::make_unique<CFxPropertyDescriptionImpl>(name, category, PropertyTypeInfo(valueType, guid),
                                                                  std::move(get), std::move(set)));
  }
  // A real; the setter receives a finite number (reals and integers are taken).
  void Real(const QString& name, const QString& category, const QString& guid, std::function<double(const OdDbObject*)> get,
            std::function<bool(OdDbObject*, double)> set = nullptr);
  std::vector<std::unique_ptr<CFxPropertyDescription>>& Take() { return m_rows; }

private:
  std::vector<std::unique_ptr<CFxPropertyDescription>> m_rows;
};

// A real from a value (-5001 when it is none, or not finite).
bool ToReal(const CFxVariant& value, double& out);

// The rows every entity has (General), with Thickness when the class has one.
void AddGeneral(Rows& rows, std::function<double(const OdDbObject*)> thickness = nullptr,
                std::function<bool(OdDbObject*, double)> setThickness = nullptr);

// X, Y and Z rows of a point.
void AddPoint(Rows& rows, const QString& prefix, const QString& category, std::function<OdGePoint3d(const OdDbObject*)> get,
              std::function<bool(OdDbObject*, const OdGePoint3d&)> set, const QString* guids = nullptr);

// One described class: its display name and its rows.
struct ClassRows
{
  OdRxClass* cls = nullptr;
  QString name;
  std::vector<std::unique_ptr<CFxPropertyDescription>> rows;
};

// Rows by family, each appending its classes.
void AddEntityClasses(std::vector<ClassRows>& out);
void AddCurveClasses(std::vector<ClassRows>& out);
void AddPolylineClasses(std::vector<ClassRows>& out);
void AddOtherClasses(std::vector<ClassRows>& out);

// Attaches the extensions to their classes (again after Detach); Detach takes them off.
void Attach();
void Detach();

} // namespace CFxPropertyRows

// The extension of one class.
class CFxClassProperties : public CFxPropertyBase
{
public:
  void Init(CFxPropertyRows::ClassRows&& rows);
  // The class's own name; an object of a class described only through a parent is named by its
  // own class ("OdDbHatch": "Hatch").
  QString GetClassDisplayName(const OdDbObject* object) const override;
  const std::vector<const CFxPropertyDescription*>& Descriptions() const override { return m_view; }

private:
  QString m_name;
  const OdRxClass* m_class = nullptr;
  std::vector<std::unique_ptr<CFxPropertyDescription>> m_rows;
  std::vector<const CFxPropertyDescription*> m_view;
};
