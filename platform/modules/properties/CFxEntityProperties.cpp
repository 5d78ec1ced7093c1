// Entities in general, points, texts, block references and viewports.
#include "CFxPropertyRows.h"

#include <cmath>

#include "OdDbBlockReference.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbDatabase.h"
#include "OdDbPoint.h"
#include "OdDbSymbolTable.h"
#include "OdDbText.h"
#include "OdDbViewport.h"

using namespace CFxPropertyRows;

namespace {

// Goes from an id to the name of the symbol table record behind it. When the cast yields null the
// result is an empty string, and BlockReference() tests for exactly that to switch to another
// name, so a placeholder text here would break its fallback.
QString RecordName(const OdDbObjectId& id)
{
  OdDbSymbolTableRecordPtr record = OdDbSymbolTableRecord::cast(id.openObject().get());
  return record.isNull() ? QString() : record->getName().qstr();
}

// Calls AddGeneral without thickness functions, so OdDbEntity gets only the general rows.
// PointClass() and TextClass() pass a getter and a setter for their thickness as well.
ClassRows EntityClass()
{
  Rows rows;
  AddGeneral(rows);
  return { OdDbEntity::desc(), tr("Entity"), std::move(rows.Take()) };
}

// The setter lambdas follow the convention of all the rows here: they return true once the change
// is made and false to refuse a value. Neither setter of a point has a reason to refuse, so both
// return true unconditionally.
ClassRows PointClass()
{
  Rows rows;
  AddGeneral(
    rows, [](const OdDbObject* o) { return As<OdDbPoint>(o)->thickness(); },
    [](OdDbObject* o, double v) {
      As<OdDbPoint>(o)->setThickness(v);
      return true;
    });
  AddPoint(rows, tr("Position"), Geometry(), [](const OdDbObject* o) { return As<OdDbPoint>(o)->position(); },
           [](OdDbObject* o, const OdGePoint3d& p) {
             As<OdDbPoint>(o)->setPosition(p);
             return true;
           });
  return { OdDbPoint::desc(), tr("Point"), std::move(rows.Take()) };
}

// The justifications of a text, as the collection of the Justification row lists them.
struct Justification
{
  // Untranslated source text. QT_TRANSLATE_NOOP only marks it for the translation tools, and the
  // lookup happens when JustificationOf passes it to tr(). The strings must therefore stay
  // literals in the context named by the macro.
  const char* name;
  // The two modes are compared as a pair. Neither is enough alone: kTextLeft occurs with four
  // different vertical modes.
  OdDb::TextHorzMode h;
  OdDb::TextVertMode v;
};
// An entry's position in this table is the integer value of its choice, both in the list
// JustificationOf builds and in the setter of the Justification row, so reordering entries changes
// what a given integer selects. The first six sit on the base line; the other nine combine top,
// middle and bottom with left, center and right.
const Justification kJustifications[] = {
  { QT_TRANSLATE_NOOP("CFxProperties", "Left"), OdDb::kTextLeft, OdDb::kTextBase },
  { QT_TRANSLATE_NOOP("CFxProperties", "Center"), OdDb::kTextCenter, OdDb::kTextBase },
  { QT_TRANSLATE_NOOP("CFxProperties", "Right"), OdDb::kTextRight, OdDb::kTextBase },
  { QT_TRANSLATE_NOOP("CFxProperties", "Aligned"), OdDb::kTextAlign, OdDb::kTextBase },
  { QT_TRANSLATE_NOOP("CFxProperties", "Middle"), OdDb::kTextMid, OdDb::kTextBase },
  { QT_TRANSLATE_NOOP("CFxProperties", "Fit"), OdDb::kTextFit, OdDb::kTextBase },
  { QT_TRANSLATE_NOOP("CFxProperties", "Top left"), OdDb::kTextLeft, OdDb::kTextTop },
  { QT_TRANSLATE_NOOP("CFxProperties", "Top center"), OdDb::kTextCenter, OdDb::kTextTop },
  { QT_TRANSLATE_NOOP("CFxProperties", "Top right"), OdDb::kTextRight, OdDb::kTextTop },
  { QT_TRANSLATE_NOOP("CFxProperties", "Middle left"), OdDb::kTextLeft, OdDb::kTextVertMid },
  { QT_TRANSLATE_NOOP("CFxProperties", "Middle center"), OdDb::kTextCenter, OdDb::kTextVertMid },
  { QT_TRANSLATE_NOOP("CFxProperties", "Middle right"), OdDb::kTextRight, OdDb::kTextVertMid },
  { QT_TRANSLATE_NOOP("CFxProperties", "Bottom left"), OdDb::kTextLeft, OdDb::kTextBottom },
  { QT_TRANSLATE_NOOP("CFxProperties", "Bottom center"), OdDb::kTextCenter, OdDb::kTextBottom },
  { QT_TRANSLATE_NOOP("CFxProperties", "Bottom right"), OdDb::kTextRight, OdDb::kTextBottom },
};

// Builds the full list of choices and marks the one whose pair of modes equals the text's. For
// kTextRight with kTextTop the loop stops matching at nothing before "Top right", so current
// becomes 8. A pair that is not in the table, such as kTextMid with kTextTop, leaves current as
// the collection was constructed.
CFxVariant JustificationOf(const OdDbText* t)
{
  CFxVariantCollection choices;
  int i = 0;
  for (const Justification& j : kJustifications) {
    choices.elements.push_back({ tr(j.name), CFxVariant(i) });
    if (j.h == t->horizontalMode() && j.v == t->verticalMode())
      choices.current = i;
    ++i;
  }
  return CFxVariant(choices);
}

// The point a text is placed by: its position when left-aligned on the base line, else its
// alignment point.
bool PlacedByPosition(const OdDbText* t)
{
  // Both modes have to match. A "Top left" text is kTextLeft too, but its vertical mode is
  // kTextTop, so it is placed by its alignment point.
  return t->horizontalMode() == OdDb::kTextLeft && t->verticalMode() == OdDb::kTextBase;
}

// The rows of a text depend on one another through its justification: the two modes decide which
// of the two stored points the Position row reads and writes. The setters that touch the modes or
// the point therefore end with adjustAlignment, while height, rotation and the other values are
// set directly.
ClassRows TextClass()
{
  Rows rows;
  AddGeneral(
    rows, [](const OdDbObject* o) { return As<OdDbText>(o)->thickness(); },
    [](OdDbObject* o, double v) {
      As<OdDbText>(o)->setThickness(v);
      return true;
    });
  const QString text = CFxPropertyRows::Text();
  rows.Add(tr("Contents"), text, CFxVariant::kString, QString(),
           [](const OdDbObject* o, const CFxVariant&) { return CFxVariant(As<OdDbText>(o)->textString().qstr()); },
           [](OdDbObject* o, const CFxVariant& v, const CFxVariant&) {
             // Empty contents are refused, so the text keeps its old string instead of becoming an
             // entity with nothing to show.
             if (v.GetType() != CFxVariant::kString || v.GetString().isEmpty())
               return false;
             As<OdDbText>(o)->setTextString(OdString(v.GetString()));
             return true;
           });
  rows.Add(tr("Style"), text, CFxVariant::kString, QString(),
           [](const OdDbObject* o, const CFxVariant&) {
             // A text that names no style is drawn in the drawing's Standard style: that is its style.
             OdDbObjectId style = As<OdDbText>(o)->textStyle();
             // The fallback needs the drawing's own style id, so it applies only to a text that
             // belongs to a database.
             if (style.isNull() && o->database())
               style = o->database()->getTextStyleStandardId();
             return CFxVariant(RecordName(style));
           },
           [](OdDbObject* o, const CFxVariant& v, const CFxVariant&) {
             // The style arrives as a name and is stored as an id, which takes the drawing's style
             // table. A text outside a database is refused, as is a name the table does not hold;
             // no style is created for it.
             OdDbDatabase* db = o->database();
             if (!db || v.GetType() != CFxVariant::kString)
               return false;
             OdDbSymbolTablePtr styles = OdDbSymbolTable::cast(db->getTextStyleTableId().openObject().get());
             const OdDbObjectId id = styles.isNull() ? OdDbObjectId() : styles->getAt(OdString(v.GetString()));
             if (id.isNull())
               return false;
             As<OdDbText>(o)->setTextStyle(id);
             return true;
           });
  rows.Add(tr("Justification"), text, CFxVariant::kCollection, QString(),
           [](const OdDbObject* o, const CFxVariant&) { return JustificationOf(As<OdDbText>(o)); },
           [](OdDbObject* o, const CFxVariant& v, const CFxVariant&) {
             // The element's value (its index) or a collection whose current element is chosen.
             int index = v.GetType() == CFxVariant::kInteger ? v.GetInt() : -1;
             // A collection carries its choice as the current element, whose value is the index
             // into kJustifications. If the variant is neither form, or nothing is current, index
             // stays -1 and is refused below.
             if (v.GetType() == CFxVariant::kCollection && v.GetCollection().Current())
               index = v.GetCollection().Current()->value.GetInt();
             // Keeps the subscripts below within the table, whose valid indices are 0 to 14.
             if (index < 0 || index >= int(std::size(kJustifications)))
               return false;
             OdDbText* t = As<OdDbText>(o);
             // Read the placing point before the modes change, because PlacedByPosition judges by
             // the modes. Going from "Left" to "Top center", the old position is kept in at and
             // becomes the new alignment point, so the text stays anchored at the same spot.
             const OdGePoint3d at = PlacedByPosition(t) ? t->position() : t->alignmentPoint();
             t->setHorizontalMode(kJustifications[index].h);
             t->setVerticalMode(kJustifications[index].v);
             // Asked again on purpose: the answer may differ from the one above now that the new
             // modes are set.
             if (PlacedByPosition(t))
               t->setPosition(at);
             else
               t->setAlignmentPoint(at);
             // Comes last because it works out the text's placement from the modes and the point,
             // so both must already have their new values.
             t->adjustAlignment(o->database());
             return true;
           });
  rows.Real(tr("Height"), text, QString(),
            [](const OdDbObject* o) { return As<OdDbText>(o)->height(); },
            [](OdDbObject* o, double v) {
              if (!Positive(v))
                return false;
              As<OdDbText>(o)->setHeight(v);
              return true;
            });
  rows.Real(tr("Rotation"), text, CFxPropertyType::kOrientGUID, [](const OdDbObject* o) { return As<OdDbText>(o)->rotation(); },
            [](OdDbObject* o, double v) {
              As<OdDbText>(o)->setRotation(v);
              return true;
            });
  rows.Real(tr("Width factor"), text, QString(), [](const OdDbObject* o) { return As<OdDbText>(o)->widthFactor(); },
            [](OdDbObject* o, double v) {
              if (!Positive(v))
                return false;
              As<OdDbText>(o)->setWidthFactor(v);
              return true;
            });
  rows.Real(tr("Obliquing"), text, CFxPropertyType::kAngleGUID, [](const OdDbObject* o) { return As<OdDbText>(o)->oblique(); },
            [](OdDbObject* o, double v) {
              // Within 85 degrees either way.
              double a = std::remainder(v, 2.0 * kPi);
              // The remainder brings the angle into the range from -180 to 180 degrees before the
              // test: 350 degrees becomes -10 and is accepted, while 100 stays 100 and is refused.
              // The small tolerance lets exactly 85 degrees through despite rounding. The reduced
              // angle is what gets stored, not the one entered.
              if (std::fabs(a) > 85.0 * kPi / 180.0 + 1e-12)
                return false;
              As<OdDbText>(o)->setOblique(a);
              return true;
            });
  // Shows and moves the point that really anchors the text. Getter and setter make the same
  // PlacedByPosition test, so a value read from the row and written back goes to the same point.
  AddPoint(rows, tr("Position"), Geometry(),
           [](const OdDbObject* o) {
             const OdDbText* t = As<OdDbText>(o);
             return PlacedByPosition(t) ? t->position() : t->alignmentPoint();
           },
           [](OdDbObject* o, const OdGePoint3d& p) {
             OdDbText* t = As<OdDbText>(o);
             if (PlacedByPosition(t))
               t->setPosition(p);
             else
               t->setAlignmentPoint(p);
             t->adjustAlignment(o->database());
             return true;
           });
  return { OdDbText::desc(), tr("Text"), std::move(rows.Take()) };
}

ClassRows BlockReference()
{
  Rows rows;
  AddGeneral(rows);
  const QString geometry = Geometry();
  const QString misc = Misc();
  // Given a getter only, so the name of the referenced block cannot be edited here.
  rows.Add(tr("Name"), misc, CFxVariant::kString, QString(), [](const OdDbObject* o, const CFxVariant&) {
    const OdDbBlockReference* r = As<OdDbBlockReference>(o);
    const QString name = RecordName(r->blockTableRecord());
    // A reference whose block record yields no name shows the pending block name it carries
    // instead.
    return CFxVariant(name.isEmpty() ? r->pendingBlockName().qstr() : name);
  });
  AddPoint(rows, tr("Position"), geometry, [](const OdDbObject* o) { return As<OdDbBlockReference>(o)->position(); },
           [](OdDbObject* o, const OdGePoint3d& p) {
             As<OdDbBlockReference>(o)->setPosition(p);
             return true;
           });
  // Ordered X, Y, Z, because the loop below uses the same index for the label and for the
  // component of the scale.
  static const char* const kScales[] = { QT_TRANSLATE_NOOP("CFxProperties", "Scale X"),
                                         QT_TRANSLATE_NOOP("CFxProperties", "Scale Y"),
                                         QT_TRANSLATE_NOOP("CFxProperties", "Scale Z") };
  // The lambdas capture axis by value, since they are called long after the loop variable is gone.
  for (int axis = 0; axis < 3; ++axis)
    rows.Real(tr(kScales[axis]), geometry, QString(),
              [axis](const OdDbObject* o) {
                const OdGeVector3d s = As<OdDbBlockReference>(o)->scaleFactors();
                return axis == 0 ? s.x : axis == 1 ? s.y : s.z;
              },
              [axis](OdDbObject* o, double v) {
                // A zero factor would flatten the block along that axis and could not be inverted.
                // Negative factors pass, as they mirror the block.
                if (v == 0.0)
                  return false;
                // The engine takes the three factors together, so the current ones are read and
                // one is replaced: with (2, 3, 1), entering 5 for Y writes (2, 5, 1).
                OdGeVector3d s = As<OdDbBlockReference>(o)->scaleFactors();
                (axis == 0 ? s.x : axis == 1 ? s.y : s.z) = v;
                As<OdDbBlockReference>(o)->setScaleFactors(s);
                return true;
              });
  rows.Real(tr("Rotation"), geometry, CFxPropertyType::kOrientGUID,
            [](const OdDbObject* o) { return As<OdDbBlockReference>(o)->rotation(); },
            [](OdDbObject* o, double v) {
              As<OdDbBlockReference>(o)->setRotation(v);
              return true;
            });
  return { OdDbBlockReference::desc(), tr("Block Reference"), std::move(rows.Take()) };
}

ClassRows Viewport()
{
  Rows rows;
  AddGeneral(rows);
  const QString geometry = Geometry();
  const QString misc = Misc();
  // One GUID for each coordinate, in X, Y, Z order.
  static const QString kCenter[] = { CFxPropertyType::kCoordinateXGUID, CFxPropertyType::kCoordinateYGUID,
                                     CFxPropertyType::kCoordinateZGUID };
  AddPoint(rows, tr("Center"), geometry, [](const OdDbObject* o) { return As<OdDbViewport>(o)->centerPoint(); },
           [](OdDbObject* o, const OdGePoint3d& p) {
             As<OdDbViewport>(o)->setCenterPoint(p);
             return true;
           },
           kCenter);
  rows.Real(tr("Width"), geometry, CFxPropertyType::kWidthGUID, [](const OdDbObject* o) { return As<OdDbViewport>(o)->width(); },
            [](OdDbObject* o, double v) {
              if (!Positive(v))
                return false;
              As<OdDbViewport>(o)->setWidth(v);
              return true;
            });
  rows.Real(tr("Height"), geometry, CFxPropertyType::kHeightGUID,
            [](const OdDbObject* o) { return As<OdDbViewport>(o)->height(); },
            [](OdDbObject* o, double v) {
              if (!Positive(v))
                return false;
              As<OdDbViewport>(o)->setHeight(v);
              return true;
            });
  // Status bits of the viewport's flags: 0x20000 off when clear (on), 0x4000 display locked.
  const auto flag = [](OdInt32 bit, bool onWhenSet) {
    // Makes the getter of a Yes/No row for one status bit. onWhenSet tells which state of the bit
    // means Yes: for the On row it is false, so a clear 0x20000 gives false == false and shows
    // Yes.
    return [bit, onWhenSet](const OdDbObject* o, const CFxVariant&) {
      const bool set = (As<OdDbViewport>(o)->statusFlags() & bit) != 0;
      CFxVariantCollection yesNo;
      yesNo.elements = { { tr("Yes"), CFxVariant(1) }, { tr("No"), CFxVariant(0) } };
      // This is a position in elements, not a value: Yes stands at position 0 with the value 1, No
      // at position 1 with the value 0.
      yesNo.current = set == onWhenSet ? 0 : 1;
      return CFxVariant(yesNo);
    };
  };
  const auto setFlag = [](OdInt32 bit, bool onWhenSet) {
    return [bit, onWhenSet](OdDbObject* o, const CFxVariant& v, const CFxVariant&) {
      // Works with the element's value, 1 for Yes and 0 for No, taken from a plain integer or from
      // the current element of a collection.
      int yes = v.GetType() == CFxVariant::kInteger ? v.GetInt() : -1;
      if (v.GetType() == CFxVariant::kCollection && v.GetCollection().Current())
        yes = v.GetCollection().Current()->value.GetInt();
      // Refuses other integers as well as the -1 that stands for an unusable variant.
      if (yes != 0 && yes != 1)
        return false;
      OdDbViewport* vp = As<OdDbViewport>(o);
      // Inverts the getter's test. Choosing No in the On row gives false == false, so the bit is
      // set and the viewport is off; choosing Yes in Display locked gives true == true and sets
      // 0x4000.
      const bool set = (yes == 1) == onWhenSet;
      // Changes this one bit and writes the remaining flags back as they were.
      vp->setStatusFlags(set ? (vp->statusFlags() | bit) : (vp->statusFlags() & ~bit));
      return true;
    };
  };
  // The bit and its sense must be the same in flag and setFlag, or the row would show the opposite
  // of what was chosen.
  rows.Add(tr("On"), misc, CFxVariant::kCollection, QString(), flag(0x20000, false), setFlag(0x20000, false));
  rows.Add(tr("Display locked"), misc, CFxVariant::kCollection, QString(), flag(0x4000, true), setFlag(0x4000, true));
  return { OdDbViewport::desc(), tr("Viewport"), std::move(rows.Take()) };
}
} // namespace

// Appends to out and leaves what it already holds in place.
void CFxPropertyRows::AddEntityClasses(std::vector<ClassRows>& out)
{
  out.push_back(EntityClass());
  out.push_back(PointClass());
  out.push_back(TextClass());
  out.push_back(BlockReference());
  out.push_back(Viewport());
}
