/*
 * Builds the property rows of entity classes as getter and setter closures and hangs them on the
 * drawing's runtime classes as protocol extensions. Attach gathers row lists from the family
 * functions, moves each list into one extension and remembers the class, so that Detach can undo
 * exactly what was done. A value being set passes a type and range check in its row's setter
 * before it reaches the entity, and false means it was refused. The protocol pointer, the class
 * list and the registration flag are shared by Attach and Detach, so the two must run in turn and
 * not at once.
 */
#include "CFxPropertyRows.h"

#include <cmath>

#include "OdDbDatabase.h"
#include "OdDbEntity.h"
#include "OdDbRegAppTableRecord.h"
#include "OdDbSymbolTable.h"
#include "OdError.h"
#include "OdResBuf.h"
#include "OdRxClass.h"
#include "OdRxObjectImpl.h"

using namespace CFxPropertyRows;

// Takes reals and integers alike. On false, out keeps its earlier value, so callers must test the
// result before using it.
bool CFxPropertyRows::ToReal(const CFxVariant& value, double& out)
{
  if (value.GetType() != CFxVariant::kReal && value.GetType() != CFxVariant::kInteger)
    return false;
  const double v = value.GetReal();
  // NaN and infinity stop here, which lets the setters behind Real compare ranges without handling
  // them.
  if (!std::isfinite(v))
    return false;
  out = v;
  return true;
}

void Rows::Real(const QString& name, const QString& category, const QString& guid,
                std::function<double(const OdDbObject*)> get, std::function<bool(OdDbObject*, double)> set)
{
  // Stays empty when no set function is given, so Add receives no setter rather than one that
  // would call an empty function.
  Setter setter;
  if (set)
    setter = [set](OdDbObject* o, const CFxVariant& v, const CFxVariant&) {
      double d = 0.0;
      // The order matters: set runs only after the conversion has succeeded, so a value of the
      // wrong type never reaches the object.
      return ToReal(v, d) && set(o, d);
    };
  Add(name, category, CFxVariant::kReal, guid,
      [get](const OdDbObject* o, const CFxVariant&) { return CFxVariant(get(o)); }, std::move(setter));
}

void CFxPropertyRows::AddPoint(Rows& rows, const QString& prefix, const QString& category,
                               std::function<OdGePoint3d(const OdDbObject*)> get,
                               std::function<bool(OdDbObject*, const OdGePoint3d&)> set, const QString* guids)
{
  // Axis names in the order of the axis numbers 0, 1 and 2; a guids array must hold three entries
  // in the same order.
  static const char* const kAxes[] = { "X", "Y", "Z" };
  for (int axis = 0; axis < 3; ++axis) {
    std::function<bool(OdDbObject*, double)> setAxis;
    if (set)
      setAxis = [get, set, axis](OdDbObject* o, double v) {
        // A row knows one coordinate but the object takes a whole point, so the current point is
        // read first and the other two coordinates are written back. Setting Y to 7 on (1, 2, 3)
        // passes (1, 7, 3) to set.
        OdGePoint3d p = get(o);
        (axis == 0 ? p.x : axis == 1 ? p.y : p.z) = v;
        return set(o, p);
      };
    // With the prefix "Start" the rows are named "Start X", "Start Y" and "Start Z"; an empty
    // prefix gives the bare axis letter without a leading space.
    rows.Real(prefix.isEmpty() ? QString::fromLatin1(kAxes[axis]) : prefix + QLatin1Char(' ') + QLatin1String(kAxes[axis]),
              category, guids ? guids[axis] : QString(),
              [get, axis](const OdDbObject* o) {
                const OdGePoint3d p = get(o);
                return axis == 0 ? p.x : axis == 1 ? p.y : p.z;
              },
              std::move(setAxis));
  }
}

namespace {
// These casts are unchecked: the rows may be used only with objects that really are entities.
const OdDbEntity* Entity(const OdDbObject* o) { return static_cast<const OdDbEntity*>(o); }
OdDbEntity* Entity(OdDbObject* o) { return static_cast<OdDbEntity*>(o); }

OdCmColor ColorOf(const OdDbEntity* e)
{
  OdCmColor c;
  // A true colour of zero or more is a packed red, green, blue value and wins over the index;
  // 0x0A141E gives 10, 20, 30. A negative one means the entity has only an index.
  if (e->trueColor() >= 0) {
    const OdInt32 rgb = e->trueColor();
    c.setRGB(OdUInt8((rgb >> 16) & 0xFF), OdUInt8((rgb >> 8) & 0xFF), OdUInt8(rgb & 0xFF));
  } else {
    c.setColorIndex(e->colorIndex());
  }
  return c;
}

bool SetColor(OdDbEntity* e, const OdCmColor& c)
{
  // ByLayer and ByBlock are stored as the special indexes 256 and 0, which the plain index branch
  // below does not accept.
  if (c.isByLayer())
    e->setColorIndex(256);
  else if (c.isByBlock())
    e->setColorIndex(0);
  else if (c.isByColor()) {
    // An RGB colour is stored twice: as an index looked up for it, and exactly. For (255, 128, 0)
    // the packed value is 0xFF8000, the layout ColorOf unpacks.
    e->setColorIndex(OdInt16(OdCmEntityColor::lookUpACI(c.red(), c.green(), c.blue())));
    e->setTrueColor((OdInt32(c.red()) << 16) | (OdInt32(c.green()) << 8) | c.blue());
  } else if (c.isByACI()) {
    const OdInt16 index = c.colorIndex();
    if (index < 1 || index > 255)
      return false;
    e->setColorIndex(index);
  } else {
    return false;
  }
  return true;
}

const OdString kUrlApp(u"PE_URL");

// The first string item (group code 1000) under the application's name is the link; without one
// the result is an empty string.
QString HyperlinkOf(const OdDbEntity* e)
{
  OdResBufPtr rb = e->xData(kUrlApp);
  for (const OdResBuf* r = rb.get(); r; r = r->next())
    if (r->restype() == 1000)
      return r->getString().qstr();
  return QString();
}

bool SetHyperlink(OdDbEntity* e, const QString& url)
{
  OdDbDatabase* db = e->database();
  // Without a database there is no application table to register the name in, so the change is
  // refused.
  if (!db)
    return false;
  if (!url.isEmpty()) {
    // The application name must be in the drawing's table for the data to be kept in files.
    OdDbSymbolTablePtr apps = OdDbSymbolTable::cast(db->getRegAppTableId().openObject(OdDb::kForWrite));
    if (apps.isNull())
      return false;
    // Adds the name once; later links in the same drawing find it already there.
    if (!apps->has(kUrlApp)) {
      OdSmartPtr<OdDbRegAppTableRecord> app = OdDbRegAppTableRecord::createObject();
      app->setName(kUrlApp);
      apps->add(app.get());
    }
  }
  // Extended data starts with the application name (1001), followed by its values. An empty url
  // leaves the name alone in the chain, which takes this application's data off the entity.
  OdResBufPtr chain = OdResBuf::newRb(1001, kUrlApp);
  if (!url.isEmpty())
    chain->setNext(OdResBuf::newRb(1000, OdString(url)).get());
  e->setXData(chain.get());
  return true;
}

QString PlotStyleOf(const OdDbEntity* e)
{
  if (e->plotStyleNameId().isNull())
    return tr("ByColor");
  OdDbObjectPtr style = e->plotStyleNameId().openObject();
  OdDbSymbolTableRecordPtr named = OdDbSymbolTableRecord::cast(style.get());
  return named.isNull() ? tr("ByLayer") : named->getName().qstr();
}
} // namespace

// The Thickness row appears only if a getter is passed; setThickness alone has no effect.
void CFxPropertyRows::AddGeneral(Rows& rows, std::function<double(const OdDbObject*)> thickness,
                                 std::function<bool(OdDbObject*, double)> setThickness)
{
  const QString general = General();
  rows.Add(tr("Color"), general, CFxVariant::kColor, QString(),
           [](const OdDbObject* o, const CFxVariant&) { return CFxVariant(ColorOf(Entity(o))); },
           [](OdDbObject* o, const CFxVariant& v, const CFxVariant&) {
             return v.GetType() == CFxVariant::kColor && SetColor(Entity(o), v.GetColor());
           });
  rows.Add(tr("Layer"), general, CFxVariant::kString, CFxPropertyType::kLayerGUID,
           [](const OdDbObject* o, const CFxVariant&) { return CFxVariant(Entity(o)->layer().qstr()); },
           [](OdDbObject* o, const CFxVariant& v, const CFxVariant&) {
             if (v.GetType() != CFxVariant::kString || v.GetString().isEmpty())
               return false;
             Entity(o)->setLayer(OdString(v.GetString()));
             return true;
           });
  rows.Add(tr("Linetype"), general, CFxVariant::kString, CFxPropertyType::kLinetypeGUID,
           [](const OdDbObject* o, const CFxVariant&) { return CFxVariant(Entity(o)->linetype().qstr()); },
           [](OdDbObject* o, const CFxVariant& v, const CFxVariant&) {
             if (v.GetType() != CFxVariant::kString || v.GetString().isEmpty())
               return false;
             Entity(o)->setLinetype(OdString(v.GetString()));
             return true;
           });
  rows.Real(tr("Linetype scale"), general, QString(), [](const OdDbObject* o) { return Entity(o)->linetypeScale(); },
            [](OdDbObject* o, double v) {
              // Zero and negative scales are refused; Real has already turned away anything not
              // finite.
              if (!(v > 0.0))
                return false;
              Entity(o)->setLinetypeScale(v);
              return true;
            });
  // Plot styles by name are not kept by this program's drawings: the row shows what the
  // entity has and refuses a change.
  rows.Add(tr("Plot style"), general, CFxVariant::kString, CFxPropertyType::kPlotStyleGUID,
           [](const OdDbObject* o, const CFxVariant&) { return CFxVariant(PlotStyleOf(Entity(o))); },
           [](OdDbObject*, const CFxVariant&, const CFxVariant&) { return false; });
  rows.Add(tr("Lineweight"), general, CFxVariant::kInteger, CFxPropertyType::kLineweightGUID,
           [](const OdDbObject* o, const CFxVariant&) { return CFxVariant(int(Entity(o)->lineWeight())); },
           [](OdDbObject* o, const CFxVariant& v, const CFxVariant&) {
             if (v.GetType() != CFxVariant::kInteger)
               return false;
             const OdDb::LineWeight invalid = OdDb::LineWeight(-100);
             // The invalid value doubles as the failure mark: when it comes back, the setter
             // refuses before the entity is touched.
             const OdDb::LineWeight w = odDbLineWeight(v.GetInt(), invalid);
             if (w == invalid)
               return false;
             Entity(o)->setLineWeight(w);
             return true;
           });
  rows.Add(tr("Hyperlink"), general, CFxVariant::kString, CFxPropertyType::kHyperlinkGUID,
           [](const OdDbObject* o, const CFxVariant&) { return CFxVariant(HyperlinkOf(Entity(o))); },
           [](OdDbObject* o, const CFxVariant& v, const CFxVariant&) {
             // An empty string is accepted here and removes the link, unlike the layer and
             // linetype rows, which refuse one.
             return v.GetType() == CFxVariant::kString && SetHyperlink(Entity(o), v.GetString());
           });
  if (thickness)
    rows.Real(tr("Thickness"), general, QString(), std::move(thickness), std::move(setThickness));
}

QString CFxClassProperties::GetClassDisplayName(const OdDbObject* object) const
{
  const OdRxClass* cls = object ? object->isA() : nullptr;
  // The given name is used for the described class itself and when there is no object to ask.
  if (!cls || cls == m_class)
    return m_name;
  QString name = cls->name().qstr();
  // A class name without this prefix is shown whole, and one that is nothing but the prefix falls
  // back to the described name.
  if (name.startsWith(QLatin1String("OdDb")))
    name = name.mid(4);
  return name.isEmpty() ? m_name : name;
}

void CFxClassProperties::Init(ClassRows&& rows)
{
  m_name = rows.name;
  m_class = rows.cls;
  m_rows = std::move(rows.rows);
  // The view holds plain pointers to rows owned by m_rows, so it is rebuilt whenever m_rows is
  // replaced; old pointers would dangle.
  m_view.clear();
  for (const auto& r : m_rows)
    m_view.push_back(r.get());
}

namespace {
std::vector<OdRxClass*>& Attached()
{
  static std::vector<OdRxClass*> classes;
  return classes;
}
// The protocol's class the extensions were attached under (kept for taking them off even when
// the class itself has been unregistered meanwhile).
const OdRxClass* g_protocol = nullptr;
// The module registered the protocol's class itself (no program did before it loaded).
bool g_registered = false;
} // namespace

void CFxPropertyRows::Attach()
{
  // Makes a repeated call replace the extensions instead of listing each class twice.
  Detach();
  // Registration must come before the extensions are added, because they are filed under the class
  // that desc() returns.
  if (!CFxPropertyBase::desc()) {
    CFxPropertyBase::rxInit();
    g_registered = true;
  }
  std::vector<ClassRows> all;
  AddEntityClasses(all);
  AddCurveClasses(all);
  AddPolylineClasses(all);
  AddOtherClasses(all);
  g_protocol = CFxPropertyBase::desc();
  for (ClassRows& rows : all) {
    if (!rows.cls)
      continue;
    // Kept for the calls after the rows have been moved into the extension.
    OdRxClass* cls = rows.cls;
    auto* pe = new OdRxObjectImpl<CFxClassProperties>();
    pe->Init(std::move(rows));
    cls->addX(g_protocol, pe);
    // The class holds its own reference after addX; this drops the one from creation, so delX can
    // free the extension.
    pe->release();
    Attached().push_back(cls);
  }
}

void CFxPropertyRows::Detach()
{
  // A null protocol means nothing is attached, so calling this first or twice does nothing here.
  if (g_protocol)
    for (OdRxClass* cls : Attached())
      cls->delX(g_protocol);
  Attached().clear();
  g_protocol = nullptr;
  // Comes after the extensions are off, and only for a class registered by Attach; one registered
  // elsewhere stays.
  if (g_registered && CFxPropertyBase::desc())
    CFxPropertyBase::rxUninit();
  g_registered = false;
}
