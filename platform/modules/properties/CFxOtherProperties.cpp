// The model view (the active viewport record of model space), shown when nothing is selected,
// and the kinds the engine reads as they were written (multiline texts, hatches, dimensions and
// multilines). Their rows are read-only, a multiline's style excepted: the view changes through
// zoom and pan, and the engine keeps the other data as read.
#include "CFxPropertyRows.h"

#include "OdDbDictionary.h"
#include "OdDbDimension.h"
#include "OdDbHatch.h"
#include "OdDbMText.h"
#include "OdDbMline.h"
#include "OdDbViewportTableRecord.h"

#include <cmath>

using namespace CFxPropertyRows;

namespace {
// The cast checks nothing, so it is valid only for a viewport table record. ModelView() keeps to
// this by registering its rows under that class's desc().
const OdDbViewportTableRecord* View(const OdDbObject* o) { return static_cast<const OdDbViewportTableRecord*>(o); }

// Leaves out AddGeneral, which the other kinds below call, because a viewport table record is a
// symbol table record and not an entity.
CFxPropertyRows::ClassRows ModelView()
{
  Rows rows;
  const QString geometry = Geometry();
  static const QString kCenter[] = { CFxPropertyType::kCoordinateXGUID, CFxPropertyType::kCoordinateYGUID,
                                     CFxPropertyType::kCoordinateZGUID };
  AddPoint(rows, tr("Center"), geometry,
           [](const OdDbObject* o) {
             // The view's center is a 2D point, while AddPoint works with 3D points, so Z is
             // filled with 0. The nullptr after the getter stands where a setter would go, which
             // leaves the center read-only.
             const OdGePoint2d c = View(o)->centerPoint();
             return OdGePoint3d(c.x, c.y, 0.0);
           },
           nullptr, kCenter);
  rows.Real(tr("Width"), geometry, CFxPropertyType::kWidthGUID, [](const OdDbObject* o) { return View(o)->width(); });
  rows.Real(tr("Height"), geometry, CFxPropertyType::kHeightGUID, [](const OdDbObject* o) { return View(o)->height(); });
  return { OdDbViewportTableRecord::desc(), tr("Viewport"), std::move(rows.Take()) };
}
// No row here gets a setter. The rotation is not read as an angle but derived from the text's
// direction vector.
CFxPropertyRows::ClassRows MText()
{
  Rows rows;
  AddGeneral(rows);
  const QString text = Text();
  rows.Add(tr("Contents"), text, CFxVariant::kString, QString(),
           [](const OdDbObject* o, const CFxVariant&) { return CFxVariant(As<OdDbMText>(o)->contents().qstr()); });
  rows.Real(tr("Text height"), text, QString(), [](const OdDbObject* o) { return As<OdDbMText>(o)->textHeight(); });
  rows.Real(tr("Defined width"), text, QString(), [](const OdDbObject* o) { return As<OdDbMText>(o)->width(); });
  rows.Real(tr("Rotation"), text, CFxPropertyType::kOrientGUID, [](const OdDbObject* o) {
    const OdGeVector3d d = As<OdDbMText>(o)->direction();
    // atan2 answers between -180 and 180 degrees, and the next line lifts negative results by a
    // full turn. A text running straight down, with direction (0, -1), gives -90 degrees and is
    // shown as 270.
    const double a = std::atan2(d.y, d.x);
    return a < 0.0 ? a + 2.0 * kPi : a;
  });
  AddPoint(rows, tr("Position"), Geometry(), [](const OdDbObject* o) { return As<OdDbMText>(o)->location(); }, nullptr);
  return { OdDbMText::desc(), tr("MText"), std::move(rows.Take()) };
}

CFxPropertyRows::ClassRows Hatch()
{
  Rows rows;
  AddGeneral(rows);
  const QString pattern = tr("Pattern");
  rows.Add(tr("Pattern name"), pattern, CFxVariant::kString, QString(), [](const OdDbObject* o, const CFxVariant&) {
    const OdDbHatch* h = As<OdDbHatch>(o);
    // A solid fill is reported as SOLID regardless of the pattern name stored with the hatch.
    return CFxVariant(h->isSolidFill() ? QStringLiteral("SOLID") : h->patternName().qstr());
  });
  rows.Real(tr("Scale"), pattern, QString(), [](const OdDbObject* o) { return As<OdDbHatch>(o)->patternScale(); });
  rows.Real(tr("Angle"), pattern, CFxPropertyType::kAngleGUID, [](const OdDbObject* o) { return As<OdDbHatch>(o)->patternAngle(); });
  rows.Real(tr("Elevation"), Geometry(), QString(), [](const OdDbObject* o) { return As<OdDbHatch>(o)->elevation(); });
  return { OdDbHatch::desc(), tr("Hatch"), std::move(rows.Take()) };
}

// The measured value and the override are separate rows. The override is shown just as stored,
// without putting the measurement in its place.
CFxPropertyRows::ClassRows Dimension()
{
  Rows rows;
  AddGeneral(rows);
  const QString text = Text();
  rows.Real(tr("Measurement"), text, QString(), [](const OdDbObject* o) { return As<OdDbDimension>(o)->measurement(); });
  rows.Add(tr("Text override"), text, CFxVariant::kString, QString(), [](const OdDbObject* o, const CFxVariant&) {
    return CFxVariant(As<OdDbDimension>(o)->dimensionText().qstr());
  });
  rows.Real(tr("Text rotation"), text, CFxPropertyType::kOrientGUID,
            [](const OdDbObject* o) { return As<OdDbDimension>(o)->textRotation(); });
  return { OdDbDimension::desc(), tr("Dimension"), std::move(rows.Take()) };
}
CFxPropertyRows::ClassRows Mline()
{
  Rows rows;
  AddGeneral(rows);
  const QString misc = Misc();
  rows.Add(tr("Style"), misc, CFxVariant::kString, QString(),
           [](const OdDbObject* o, const CFxVariant&) {
             const OdDbMline* mline = As<OdDbMline>(o);
             // The multiline refers to its style by id, and the name is the key under which the
             // drawing's style dictionary holds that id. Without a dictionary the row shows an
             // empty string.
             OdDbDictionaryPtr styles = OdDbDictionary::cast(OdDbMline::styleDictionary(mline->database()).openObject());
             return CFxVariant(styles.isNull() ? QString() : styles->nameAt(mline->style()).qstr());
           },
           [](OdDbObject* o, const CFxVariant& v, const CFxVariant&) {
             OdDbMline* mline = As<OdDbMline>(o);
             const OdDbObjectId style = OdDbMline::styleOf(mline->database(), OdString(v.GetString()));
             // A value that is not a string, or a name for which no style is found, leaves the
             // multiline's style unchanged.
             if (v.GetType() != CFxVariant::kString || style.isNull())
               return false;
             mline->setStyle(style);
             return true;
           });
  rows.Real(tr("Scale"), Geometry(), QString(), [](const OdDbObject* o) { return As<OdDbMline>(o)->scale(); });
  rows.Add(tr("Justification"), Geometry(), CFxVariant::kString, QString(), [](const OdDbObject* o, const CFxVariant&) {
    const int justification = As<OdDbMline>(o)->justification();
    // Only 0 and 2 are told apart; every other value, 1 included, reads as Zero.
    return CFxVariant(justification == 0 ? tr("Top") : justification == 2 ? tr("Bottom") : tr("Zero"));
  });
  return { OdDbMline::desc(), tr("Multiline"), std::move(rows.Take()) };
}
} // namespace

// Appends these kinds after whatever out already contains.
void CFxPropertyRows::AddOtherClasses(std::vector<ClassRows>& out)
{
  out.push_back(ModelView());
  out.push_back(MText());
  out.push_back(Hatch());
  out.push_back(Dimension());
  out.push_back(Mline());
}
