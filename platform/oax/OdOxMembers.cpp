/*
 * Defines what the automation members do, as tables from an interface name such as "Circle" and a
 * member name such as "Get.Radius" to a function of the object and its arguments. The define
 * functions fill the tables, mostly through Builder, whose getters and setters open the object
 * behind the id before the body runs. A body turns its QVariant arguments into checked values with
 * the helpers at the top, which throw kInvalidArgs, and then calls the engine. tables() builds
 * everything at the first lookup and wraps the members so that refusals name them; afterwards the
 * tables are only read. InterfacesOf chooses an object's interface list from its class, and Find
 * walks that list and takes the first match.
 */
#include "OdOxMembers.h"

#include "OdOxAutomation.h"

#include "OdDb2dPolyline.h"
#include "OdDb2dVertex.h"
#include "OdDb3dPolyline.h"
#include "OdDb3dPolylineVertex.h"
#include "OdDbArc.h"
#include "OdDbAttribute.h"
#include "OdDbBlockBegin.h"
#include "OdDbBlockEnd.h"
#include "OdDbBlockReference.h"
#include "OdDbBlockTable.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbCircle.h"
#include "OdDbDatabase.h"
#include "OdDbDatabaseEdits.h"
#include "OdDbHandle.h"
#include "OdDbHeaderVarDesc.h"
#include "OdDbDictionary.h"
#include "OdDbDimStyleTable.h"
#include "OdDbDimStyleTableRecord.h"
#include "OdDbEllipse.h"
#include "OdDbLayerTable.h"
#include "OdDbLayerTableRecord.h"
#include "OdDbLayout.h"
#include "OdDbLine.h"
#include "OdDbLinetypeTable.h"
#include "OdDbLinetypeTableRecord.h"
#include "OdDbMText.h"
#include "OdDbPoint.h"
#include "OdDbPolyline.h"
#include "OdDbRay.h"
#include "OdDbRegAppTable.h"
#include "OdDbSequenceEnd.h"
#include "OdDbSolid.h"
#include "OdDbRegAppTableRecord.h"
#include "OdDbText.h"
#include "OdDbTextStyleTable.h"
#include "OdDbTextStyleTableRecord.h"
#include "OdDbUCSTable.h"
#include "OdDbUCSTableRecord.h"
#include "OdDbViewTable.h"
#include "OdDbViewTableRecord.h"
#include "OdDbViewportTable.h"
#include "OdDbViewportTableRecord.h"
#include "OdDbXline.h"
#include "OdError.h"
#include "OdGeArcSpan.h"
#include "OdGeExtents3d.h"
#include "OdGeMatrix3d.h"
#include "OdResBuf.h"
#include "OdRxClass.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QHash>

#include <algorithm>
#include <cmath>

namespace OdOxMembers {
namespace {

QString tr(const char* text)
{
  return QCoreApplication::translate("OdOxMembers", text);
}

// Marked noreturn because functions such as numbers, variants and xdataItem end in a call of it,
// where they would otherwise have to return a value.
[[noreturn]] void invalid(const QString& text)
{
  OdOxError::Throw(OdOxError::kInvalidArgs, text);
}

[[noreturn]] void failed(const QString& text)
{
  OdOxError::Throw(OdOxError::kFailed, text);
}

// ---- Arguments --------------------------------------------------------------------------------

// The numbers of an array argument: a list of numbers, or the bus's own array of doubles.
QList<double> numbers(const QVariant& value, const QString& what)
{
  // The quick case: a list that already has the right type is passed on unread. Neither the count
  // nor finiteness is tested in this function; callers such as point and triples do both.
  if (value.metaType() == QMetaType::fromType<QList<double>>())
    return value.value<QList<double>>();
  if (value.metaType() == QMetaType::fromType<QDBusArgument>()) {
    const QDBusArgument arg = value.value<QDBusArgument>();
    // The signature is checked before reading, because the argument can be read as doubles only if
    // it is one: "ad" is the D-Bus notation for an array of doubles.
    if (arg.currentSignature() != QLatin1String("ad"))
      invalid(tr("%1 must be an array of numbers, not \"%2\".").arg(what, arg.currentSignature()));
    QList<double> out;
    arg >> out;
    return out;
  }
  if (value.canConvert<QVariantList>() && value.metaType() != QMetaType::fromType<QString>()) {
    QList<double> out;
    for (const QVariant& v : value.toList()) {
      bool ok = false;
      const double d = v.toDouble(&ok);
      if (!ok || v.metaType() == QMetaType::fromType<QString>())
        invalid(tr("%1 must be an array of numbers.").arg(what));
      out << d;
    }
    return out;
  }
  invalid(tr("%1 must be an array of numbers.").arg(what));
}

// Refuses NaN and both infinities. The value is handed through so that the check can stand inside
// an expression, as in the calls that build points.
double finite(double value, const QString& what)
{
  if (!std::isfinite(value))
    invalid(tr("%1 must be a finite number.").arg(what));
  return value;
}

double number(const QVariantList& args, int i, const QString& what)
{
  bool ok = false;
  const QVariant& v = args.value(i);
  const double d = v.toDouble(&ok);
  if (!ok || v.metaType() == QMetaType::fromType<QString>())
    invalid(tr("%1 must be a number.").arg(what));
  return finite(d, what);
}

// An angle in radians: a value within a turn either way is kept as given, a larger one is
// brought into [0, 2 pi) (in constant time: no loop grows with it), which is where the same
// direction lies.
double angle(const QVariantList& args, int i, const QString& what)
{
  const double a = number(args, i, what);
  constexpr double kTurn = 2 * M_PI;
  // Worked through: -1 stays -1, 7 becomes 7 - 6.2832 = 0.7168, and -7 leaves the remainder
  // -0.7168, which becomes 5.5664 after one turn is added.
  if (std::abs(a) <= kTurn)
    return a;
  double r = std::fmod(a, kTurn);
  if (r < 0)
    r += kTurn;
  // Adding a turn to a tiny negative remainder can round to exactly 2 pi, which lies outside the
  // half-open range. That result is given as 0, the same direction.
  return r < kTurn ? r : 0.0;
}

// A radius worked out from another measure: refused when that measure is too small to give one.
double radiusOf(double radius, const QString& what)
{
  // Written as a negated comparison so that NaN is caught as well. A diameter can be greater than
  // 0 and still give no radius: half of the smallest double rounds to 0.
  if (!(radius > 0) || !std::isfinite(radius))
    invalid(tr("%1 is too small to give a circle a radius.").arg(what));
  return radius;
}

double positive(const QVariantList& args, int i, const QString& what)
{
  const double d = number(args, i, what);
  // number has refused NaN already, so a plain comparison is enough here. Zero is refused together
  // with the negative values.
  if (d <= 0)
    invalid(tr("%1 must be greater than 0, not %2.").arg(what).arg(d));
  return d;
}

OdGePoint3d point(const QVariant& value, const QString& what)
{
  const QList<double> xyz = numbers(value, what);
  // The count is tested before the elements are read below, since numbers accepts a list of any
  // length, the empty one included.
  if (xyz.size() != 3)
    invalid(tr("%1 must be a point of three numbers (x, y, z), not of %2.").arg(what).arg(xyz.size()));
  for (double d : xyz)
    finite(d, what);
  return OdGePoint3d(xyz[0], xyz[1], xyz[2]);
}

// A direction: any vector but the zero one, made a unit vector (scaled first, so that neither
// huge nor tiny numbers overflow or vanish on the way).
OdGeVector3d normal(const QVariant& value, const QString& what)
{
  const OdGePoint3d p = point(value, what);
  // Squaring 1e300 would overflow. Divided by its largest part, (1e300, 0, 1e300) becomes (1, 0,
  // 1), and its unit vector is about (0.707, 0, 0.707).
  const double big = std::max({ std::abs(p.x), std::abs(p.y), std::abs(p.z) });
  if (!(big > 0))
    invalid(tr("%1 must not be the zero vector.").arg(what));
  return OdGeVector3d(p.x / big, p.y / big, p.z / big).normal();
}

QVariant out(const OdGePoint3d& p)
{
  return QVariant::fromValue(QList<double>{ p.x, p.y, p.z });
}

QVariant out(const OdGeVector3d& v)
{
  return QVariant::fromValue(QList<double>{ v.x, v.y, v.z });
}

QString text(const QVariantList& args, int i, const QString& what)
{
  const QVariant& v = args.value(i);
  // The type must be a text exactly: toString would also turn a number or a bool into one, and a
  // mistaken argument would go unnoticed.
  if (v.metaType() != QMetaType::fromType<QString>())
    invalid(tr("%1 must be a text.").arg(what));
  const QString s = v.toString();
  // Tabs and line feeds fall under this too. Multiline text therefore has its own reader,
  // mtextContents, which converts line feeds before it looks for control characters.
  for (QChar c : s)
    if (c.unicode() < 0x20 || c.unicode() == 0x7f)
      invalid(tr("%1 must not hold control characters.").arg(what));
  return s;
}

// A name of a record: not empty, without the characters names cannot hold.
QString name(const QVariantList& args, int i, const QString& what)
{
  // Spaces at the ends are dropped before the other tests, so " Walls " is looked up or created as
  // "Walls", and a name of nothing but spaces counts as empty. Control characters were refused by
  // text.
  const QString s = text(args, i, what).trimmed();
  if (s.isEmpty())
    invalid(tr("%1 must not be empty.").arg(what));
  if (s.size() > 255)
    invalid(tr("%1 is longer than 255 characters.").arg(what));
  static const QString forbidden = QStringLiteral("<>/\\\":;?*|,=`");
  for (QChar c : s)
    if (forbidden.contains(c))
      invalid(tr("%1 \"%2\" holds \"%3\", which names cannot hold.").arg(what, s, c));
  return s;
}

bool boolean(const QVariantList& args, int i, const QString& what)
{
  const QVariant& v = args.value(i);
  // A real bool is required. toBool would also convert numbers and texts, and a shifted argument
  // could then switch something without being noticed.
  if (v.metaType() != QMetaType::fromType<bool>())
    invalid(tr("%1 must be true or false.").arg(what));
  return v.toBool();
}

int integer(const QVariantList& args, int i, const QString& what)
{
  const QVariant& v = args.value(i);
  bool ok = false;
  const qlonglong n = v.toLongLong(&ok);
  // Texts and doubles are turned away by type, because toLongLong would convert them. Reading 64
  // bits first lets a value such as 3000000000 be seen as too large, instead of being cut to 32
  // bits.
  if (!ok || v.metaType() == QMetaType::fromType<QString>() || v.metaType() == QMetaType::fromType<double>() || n < INT32_MIN ||
      n > INT32_MAX)
    invalid(tr("%1 must be a whole number.").arg(what));
  return int(n);
}

// An index argument: a number, or a text that reads as one (then it is an index, never a name).
bool indexOf(const QVariant& v, qlonglong& index)
{
  // The result is false only for a text that is no number, which tells the caller to try it as a
  // name: "3" gives index 3, "3a" gives false. Other values that cannot be read as an index throw.
  // Whether the index is in range is the caller's test.
  if (v.metaType() == QMetaType::fromType<QString>()) {
    bool ok = false;
    index = v.toString().trimmed().toLongLong(&ok);
    return ok;
  }
  if (v.metaType() == QMetaType::fromType<double>()) {
    const double d = v.toDouble();
    if (!std::isfinite(d))
      invalid(tr("The index must be a finite number."));
    // A fraction goes to the nearest whole number, so 1.7 becomes 2. Clients that know only
    // floating-point numbers can pass an index this way.
    index = qlonglong(std::nearbyint(d));
    return true;
  }
  bool ok = false;
  index = v.toLongLong(&ok);
  if (!ok)
    invalid(tr("The index must be a number or a name."));
  return true;
}

// ---- Objects ----------------------------------------------------------------------------------

template <class T> OdSmartPtr<T> open(OdOxObject& self, OdDb::OpenMode mode = OdDb::kForRead)
{
  // Opens the object afresh from its id at each call; no pointer is kept between calls. The mode
  // must be kForWrite for a body that changes the object. The cast guards the members against an
  // object of another class, which ends in kFailed.
  OdDbObjectPtr object = self.id().safeOpenObject(mode);
  OdSmartPtr<T> typed = T::cast(object.get());
  if (typed.isNull())
    failed(tr("The object is not of the kind the member works on."));
  return typed;
}

QVariant objectOut(OdOxObject& self, const OdDbObjectId& id)
{
  // No object is an answer, not an error: the client gets a null object pointer. objectOf gives
  // the same for an id that is erased or belongs to another database.
  if (id.isNull())
    return QVariant::fromValue(OdOxObjectPtr());
  return QVariant::fromValue(self.owner()->objectOf(id));
}

QVariant listOut(OdOxObject& self, const std::vector<OdDbObjectId>& ids)
{
  OdOxObjectList list;
  list.reserve(qsizetype(ids.size()));
  // Ids for which objectOf gives nothing are left out, so the list can be shorter than ids and its
  // positions need not match theirs.
  for (const OdDbObjectId& id : ids)
    if (OdOxObjectPtr object = self.owner()->objectOf(id))
      list << object;
  return QVariant::fromValue(list);
}

// An object argument of the same drawing that is still there.
OdDbObjectId objectIn(OdOxObject& self, const QVariant& value, const QString& what)
{
  // A value of another type converts to a null pointer, so this one test covers a missing
  // argument, a wrong type and a null object.
  const OdOxObjectPtr object = value.value<OdOxObjectPtr>();
  if (!object)
    invalid(tr("%1 must be an object.").arg(what));
  // Each database has one database object, so comparing the owners compares the drawings. An
  // object whose drawing is closed has a null owner and stops here as well.
  if (object->owner() != self.owner())
    invalid(tr("%1 is an object of another drawing.").arg(what));
  // The database object and its preferences are alive but have null ids. The second half of the
  // test keeps them from being used as objects of the drawing.
  if (!object->isAlive() || object->id().isNull())
    invalid(tr("%1 was erased.").arg(what));
  return object->id();
}

QString nameOf(const OdDbObjectId& id)
{
  // Gives an empty text for a null id, and below for anything that is not a symbol-table record,
  // so that getters can report a missing reference without failing.
  if (id.isNull())
    return QString();
  OdDbSymbolTableRecordPtr record = OdDbSymbolTableRecord::cast(id.openObject(OdDb::kForRead, true).get());
  return record.isNull() ? QString() : record->getName().qstr();
}

// The record of a symbol table by name; InvalidArgs naming the table when there is none.
OdDbObjectId recordNamed(const OdDbObjectId& tableId, const QString& recordName, const QString& what)
{
  OdDbSymbolTablePtr table = OdDbSymbolTable::cast(tableId.safeOpenObject().get());
  // A table that cannot be had and a name it does not hold lead to the same refusal. The text in
  // what completes the message, as in: The drawing has no layer "Walls".
  const OdDbObjectId id = table.isNull() ? OdDbObjectId() : table->getAt(OdString(recordName));
  if (id.isNull())
    invalid(tr("The drawing has no %1 \"%2\".").arg(what, recordName));
  return id;
}

// ---- The interfaces ---------------------------------------------------------------------------

using Table = QHash<QString, Member>;

// A refused argument's message names the member it was given to.
Member namingRefusals(const QString& memberName, Member member)
{
  // Wraps a member so that its refusals carry its name. A bad radius given to AddCircle reads
  // "AddCircle: The radius must be greater than 0, not -1.", while the same refusal from
  // Set.Radius already holds the word, whatever its case, and is thrown on unchanged. Errors of
  // other kinds pass through as they are.
  return [memberName, member = std::move(member)](OdOxObject& self, const QVariantList& args) {
    try {
      return member(self, args);
    } catch (const OdOxError& error) {
      if (error.kind != OdOxError::kInvalidArgs || error.text.contains(memberName, Qt::CaseInsensitive))
        throw;
      OdOxError::Throw(error.kind, tr("%1: %2").arg(memberName, error.text));
    }
  };
}

// Adds members to the table it refers to. The stored functions capture the getter or setter by
// value and never the builder, which lives only as long as the define function that made it.
// Inserting a name a second time replaces the first entry.
struct Builder
{
  Table& table;
  void method(const char* name, Member member) { table.insert(QString::fromLatin1(name), std::move(member)); }
  template <class T>
  void get(const char* name, std::function<QVariant(OdOxObject&, T&)> getter)
  {
    // Getters open for reading and ignore their arguments. The object stays open in the local
    // pointer until the getter has made its result.
    table.insert(QStringLiteral("Get.") + QLatin1String(name), [getter](OdOxObject& self, const QVariantList&) {
      OdSmartPtr<T> object = open<T>(self);
      return getter(self, *object);
    });
  }
  template <class T>
  void set(const char* name, std::function<void(OdOxObject&, T&, const QVariantList&)> setter)
  {
    // The object is opened for writing before the setter sees its arguments. The setters therefore
    // check first and change afterwards, so that a refused value leaves the object as it was; a
    // new setter has to keep to that order.
    table.insert(QStringLiteral("Set.") + QLatin1String(name), [setter](OdOxObject& self, const QVariantList& args) {
      OdSmartPtr<T> object = open<T>(self, OdDb::kForWrite);
      setter(self, *object, args);
      return QVariant();
    });
  }
};

// Lineweights a drawing takes: by layer, by block, the default, and the fixed widths.
bool isLineweight(int value)
{
  // The positive values are hundredths of a millimetre: 25 is 0.25 mm. Values in between, such as
  // 10, are refused and not rounded to a neighbour.
  static const int kWeights[] = { -3, -2, -1, 0, 5, 9, 13, 15, 18, 20, 25, 30, 35, 40, 50, 53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211 };
  return std::find(std::begin(kWeights), std::end(kWeights), value) != std::end(kWeights);
}

int colorIndex(const QVariantList& args, int i)
{
  const int color = integer(args, i, tr("The colour"));
  // This is the range for entities. The colour setter of a layer calls this first and then narrows
  // the range to 1 to 255.
  if (color < 0 || color > 256)
    invalid(tr("%1 is no colour index (0 by block, 1 to 255, 256 by layer).").arg(color));
  return color;
}

// Moves the entity by the matrix a member worked out from its arguments: what the numbers
// given cannot do (flatten the entity, or take it beyond the numbers a drawing holds) is
// refused naming the member; nothing changes then.
void transform(OdOxObject& self, const OdGeMatrix3d& matrix, const char* member)
{
  // Shared by Move, Rotate, ScaleEntity and TransformBy, which differ only in the matrix they
  // make. The member's name is put into the refusal here, so namingRefusals adds nothing to it.
  OdDbEntityPtr entity = open<OdDbEntity>(self, OdDb::kForWrite);
  const QString kind = entity->isA()->dxfName().qstr();
  const auto refuse = [&] {
    invalid(tr("%1 cannot move a %2 so: it would be flattened or lie beyond the numbers a drawing holds.")
                .arg(QLatin1String(member), kind));
  };
  OdGeExtents3d box;
  // An entity without extents skips the corner test, and transformBy alone decides. For the others
  // the test has to come before transformBy, while the entity is still unchanged.
  if (entity->getGeomExtents(box) == eOk) {
    const OdGePoint3d lo = box.minPoint(), hi = box.maxPoint();
    // The three bits of corner choose low or high for x, y and z: corner 5, binary 101, is high x,
    // low y, high z. All eight are needed because a rotation can bring any of them to the outside.
    for (int corner = 0; corner < 8; ++corner) {
      const OdGePoint3d p = matrix * OdGePoint3d(corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z);
      if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
        refuse();
    }
  }
  // A kind that cannot take the matrix (a text stretched one way) fails; numbers that make no
  // matrix at all (a scale that flattens everything) are refused.
  const OdResult status = entity->transformBy(matrix);
  // The statuses that depend on the kind of entity are reported as kFailed. Whatever else is not
  // eOk is blamed on the arguments and ends as kInvalidArgs.
  if (status == eNotApplicable)
    failed(tr("A %1 cannot be moved on its own.").arg(kind));
  if (status == eCannotScaleNonUniformly || status == eCannotScaleNonOrtho)
    failed(tr("A %1 cannot be transformed so.").arg(kind));
  if (status != eOk)
    refuse();
}

// An entity made of parts (a polyline's vertices, a reference's attributes) cannot be copied
// whole here: its copy would share the parts of the original.
void refuseParts(const OdDbEntity& entity)
{
  // Must run before the entity is cloned. An entity whose list of parts is empty passes.
  std::vector<OdDbObjectId> parts;
  entity.subEntityIds(parts);
  if (!parts.empty())
    failed(tr("A %1 with its parts (vertices, attributes) cannot be copied through automation; use the COPY command.")
               .arg(entity.isA()->dxfName().qstr()));
}

// A copy of an entity in the same block, transformed.
OdDbObjectId copyOf(OdOxObject& self, const OdGeMatrix3d* matrix)
{
  OdDbEntityPtr entity = open<OdDbEntity>(self);
  refuseParts(*entity);
  OdDbEntityPtr copy = OdDbEntity::cast(entity->clone().get());
  if (copy.isNull())
    failed(tr("The entity cannot be copied."));
  // The matrix is applied before the copy joins a block. If the copy cannot take it, the call ends
  // with nothing added to the drawing.
  if (matrix && copy->transformBy(*matrix) != eOk)
    failed(tr("A %1 cannot be transformed so.").arg(entity->isA()->dxfName().qstr()));
  // The owner is opened for writing only now, once the copy is ready. The copy goes to the block
  // of the original, whichever block that is.
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(entity->ownerId().safeOpenObject(OdDb::kForWrite).get());
  if (block.isNull())
    failed(tr("The entity belongs to no block."));
  return block->appendOdDbEntity(copy.get());
}

// Mirroring about the line through two points in the plane of the world's z axis.
OdGeMatrix3d mirroring(const OdGePoint3d& a, const OdGePoint3d& b)
{
  OdGeVector3d axis(b.x - a.x, b.y - a.y, 0.0);
  // The z of both points is ignored, so two points one above the other give no direction and are
  // refused before the axis is made a unit vector.
  if (axis.length() < 1e-12)
    invalid(tr("The two points of the mirror line must differ in x or y."));
  axis = axis.normal();
  OdGeMatrix3d m;
  // Reflection: 2 (d d^T) - I in the xy plane, about a.
  m.entry[0][0] = 2 * axis.x * axis.x - 1;
  m.entry[0][1] = 2 * axis.x * axis.y;
  m.entry[1][0] = 2 * axis.x * axis.y;
  m.entry[1][1] = 2 * axis.y * axis.y - 1;
  // The shift keeps the mirror line in place. For the vertical line through (5, 0) the direction
  // is (0, 1), the diagonal entries are -1 and 1, and the x shift is 5 - (-5) = 10, so x = 7 goes
  // to -7 + 10 = 3.
  m.entry[0][3] = a.x - (m.entry[0][0] * a.x + m.entry[0][1] * a.y);
  m.entry[1][3] = a.y - (m.entry[1][0] * a.x + m.entry[1][1] * a.y);
  return m;
}

OdGeMatrix3d matrixOf(const QVariant& value)
{
  // Rows are taken from a D-Bus argument or from a nested list. A value of another type leaves
  // rows empty and fails the count below.
  QList<QList<double>> rows;
  if (value.metaType() == QMetaType::fromType<QDBusArgument>()) {
    const QDBusArgument arg = value.value<QDBusArgument>();
    if (arg.currentSignature() != QLatin1String("aad"))
      invalid(tr("The matrix must be four rows of four numbers."));
    arg.beginArray();
    // Stops after the fifth row: that is enough to know that the count is wrong, without reading a
    // long array to its end.
    while (!arg.atEnd() && rows.size() <= 4) {
      QList<double> row;
      arg >> row;
      rows << row;
    }
    arg.endArray();
  } else if (value.metaType() == QMetaType::fromType<QList<QList<double>>>()) {
    rows = value.value<QList<QList<double>>>();
  }
  if (rows.size() != 4)
    invalid(tr("The matrix must be four rows of four numbers."));
  OdGeMatrix3d m;
  for (int r = 0; r < 4; ++r) {
    if (rows[r].size() != 4)
      invalid(tr("The matrix must be four rows of four numbers."));
    for (int c = 0; c < 4; ++c)
      m.entry[r][c] = finite(rows[r][c], tr("A matrix entry"));
  }
  // With this last row the matrix moves, turns, scales or shears but makes no perspective. The
  // comparison is exact, so the client must send whole zeros and a one.
  if (m.entry[3][0] != 0 || m.entry[3][1] != 0 || m.entry[3][2] != 0 || m.entry[3][3] != 1)
    invalid(tr("The last row of the matrix must be 0, 0, 0, 1."));
  // The determinant of the upper left 3 by 3 part is the factor by which volumes change: doubling
  // all axes gives 8, a mirroring -1. Only its size counts, so mirroring passes. A uniform scale
  // of 0.001 gives 1e-9 and passes, one of 0.00001 gives 1e-15 and does not.
  const double det = m.entry[0][0] * (m.entry[1][1] * m.entry[2][2] - m.entry[1][2] * m.entry[2][1]) -
                     m.entry[0][1] * (m.entry[1][0] * m.entry[2][2] - m.entry[1][2] * m.entry[2][0]) +
                     m.entry[0][2] * (m.entry[1][0] * m.entry[2][1] - m.entry[1][1] * m.entry[2][0]);
  if (std::abs(det) < 1e-12)
    invalid(tr("The matrix must not flatten the drawing (its determinant is 0)."));
  return m;
}

// ---- XData ------------------------------------------------------------------------------------

QVariant xdataValue(const OdResBuf* rb)
{
  // The code decides which getter fits, since an OdResBuf holds one kind of value at a time. A
  // 16-bit integer goes out as an int, just like a 32-bit one.
  const int code = rb->restype();
  if ((code >= 1010 && code <= 1013) || (code >= 1020 && code <= 1023))
    return out(rb->getPoint3d());
  if (code >= 1040 && code <= 1042)
    return rb->getDouble();
  if (code == 1070)
    return int(rb->getInt16());
  if (code == 1071)
    return int(rb->getInt32());
  return rb->getString().qstr();
}

OdResBufPtr xdataItem(OdOxObject& self, int code, const QVariant& value)
{
  const QString what = tr("The value of code %1").arg(code);
  // The readers such as number and text take an argument list and an index, so the single value is
  // wrapped in a list of one.
  const QVariantList one{ value };
  if ((code >= 1010 && code <= 1013))
    return OdResBuf::newRb(code, point(value, what));
  if (code >= 1040 && code <= 1042)
    return OdResBuf::newRb(code, number(one, 0, what));
  if (code == 1070) {
    const int n = integer(one, 0, what);
    // Checked before the cast, which would turn 40000 into -25536 and store that.
    if (n < INT16_MIN || n > INT16_MAX)
      invalid(tr("%1 does not fit 16 bits.").arg(what));
    return OdResBuf::newRb(code, OdInt16(n));
  }
  if (code == 1071)
    return OdResBuf::newRb(code, OdInt32(integer(one, 0, what)));
  // Codes 1001 and 1003 name an application and a layer. recordNamed is called just for its
  // refusal, so that the data cannot name a record the drawing lacks; the id it returns is not
  // needed.
  if (code == 1000 || code == 1001 || code == 1003 || code == 1005) {
    const QString s = text(one, 0, what);
    if (code == 1000 && s.size() > 255)
      invalid(tr("%1 is longer than 255 characters.").arg(what));
    if (code == 1001)
      recordNamed(self.database()->getRegAppTableId(), s, tr("registered application"));
    if (code == 1003)
      recordNamed(self.database()->getLayerTableId(), s, tr("layer"));
    return OdResBuf::newRb(code, OdString(s));
  }
  if (code == 1002) {
    const QString s = text(one, 0, what);
    // The two braces open and close a group of values, so this code takes no other text.
    if (s != QLatin1String("{") && s != QLatin1String("}"))
      invalid(tr("Code 1002 takes \"{\" or \"}\", not \"%1\".").arg(s));
    return OdResBuf::newRb(code, OdString(s));
  }
  invalid(tr("%1 is no code of extended data.").arg(code));
}

QVariantList variants(const QVariant& value, const QString& what)
{
  if (value.metaType() == QMetaType::fromType<QDBusArgument>()) {
    const QDBusArgument arg = value.value<QDBusArgument>();
    QVariantList list;
    arg.beginArray();
    while (!arg.atEnd()) {
      // Each element of the array arrives wrapped in a QDBusVariant. It is unwrapped here, so that
      // xdataItem sees the value itself; an inner array that stays a QDBusArgument is read later
      // by numbers.
      QDBusVariant v;
      arg >> v;
      QVariant plain = v.variant();
      list << plain;
    }
    arg.endArray();
    return list;
  }
  if (value.canConvert<QVariantList>())
    return value.toList();
  invalid(tr("%1 must be an array.").arg(what));
}

// What an object is, for messages.
QString described(const OdDbObjectId& id)
{
  return odDbDescription(id);
}

// Refuses (Failed, saying why) to delete what the drawing cannot be without or what something
// in it uses; the drawing stays as it is.
void refuseDeleting(OdDbDatabase* db, const OdDbObjectId& id, const OdDbObject& o)
{
  // The tests run from the plain cases to the search for users, and the first that applies gives
  // the message. Nothing is changed here. Delete calls this before it opens the object for
  // writing.
  const QString what = described(id);
  const OdDbBlockTableRecord* block = OdDbBlockTableRecord::cast(&o).get();
  // Some objects are refused by their id, such as layer zero and the Standard text style. Others
  // are refused by their kind: blocks of layouts, the layouts themselves and symbol tables can
  // never be deleted through this member.
  if (o.ownerId() == db->objectId() || id == db->getNamedObjectsDictionaryId() || id == db->getModelSpaceId() ||
      id == db->getPaperSpaceId() || id == db->getLayerZeroId() || id == db->getTextStyleStandardId() ||
      id == db->getLinetypeContinuousId() || id == db->getLinetypeByLayerId() || id == db->getLinetypeByBlockId() ||
      id == db->getRegAppAcadId() || id == db->getDimStyleStandardId() || id == db->getActiveViewportId() ||
      id == db->currentLayoutId() || (block && block->isLayout()) || OdDbLayout::cast(&o).get() ||
      OdDbSymbolTable::cast(&o).get())
    failed(tr("The drawing cannot be without %1; it is not deleted.").arg(what));
  // The drawing's own dictionaries (of layouts, groups, page setups, styles...).
  if (o.ownerId() == db->getNamedObjectsDictionaryId() && OdDbDictionary::cast(&o).get()) {
    // Only dictionaries held directly by the named-objects dictionary come here. The key they are
    // filed under decides: with another prefix the dictionary goes on to the tests below like any
    // other object.
    OdDbDictionaryPtr named = OdDbDictionary::cast(db->getNamedObjectsDictionaryId().safeOpenObject().get());
    const QString key = named.isNull() ? QString() : named->nameAt(id).qstr();
    if (key.startsWith(QLatin1String("ACAD_"), Qt::CaseInsensitive) || key.startsWith(QLatin1String("AcDb"), Qt::CaseInsensitive))
      failed(tr("The drawing cannot be without its dictionary \"%1\"; it is not deleted.").arg(key));
  }
  // Parts of a whole: a block's beginning and end, a polyline's vertices and end, a block
  // reference's attributes, an object's extension dictionary.
  bool extension = false;
  // A dictionary does not tell by its class that it is an extension dictionary. Its owner is asked
  // whether this id is the one it keeps for that purpose.
  if (OdDbDictionary::cast(&o).get()) {
    OdDbObjectPtr owner = o.ownerId().openObject(OdDb::kForRead);
    extension = !owner.isNull() && owner->extensionDictionary() == id;
  }
  if (OdDbBlockBegin::cast(&o).get() || OdDbBlockEnd::cast(&o).get() || OdDbSequenceEnd::cast(&o).get() ||
      OdDb2dVertex::cast(&o).get() || OdDb3dPolylineVertex::cast(&o).get() || OdDbAttribute::cast(&o).get() || extension)
    failed(tr("%1 is a part of %2 and goes with it; it is not deleted.").arg(what, described(o.ownerId())));
  // The current layer, line type, styles... of the drawing.
  int count = 0;
  const OdDbHeaderVarDesc* vars = odDbHeaderVars(&count);
  for (int i = 0; i < count; ++i) {
    // Variables that hold no object id, or have no way to be read, cannot refer to the object and
    // are passed over.
    if (vars[i].type != OdDbHeaderVarDesc::kObjectId || !vars[i].get)
      continue;
    OdDbHeaderValue value;
    vars[i].get(db, value);
    if (value.id == id)
      failed(tr("%1 is the drawing's %2; it is not deleted.").arg(what, QString::fromLatin1(vars[i].name)));
  }
  // The current UCS is compared by name and not by id, because UCSNAME gives a name. Upper and
  // lower case are treated alike.
  if (const OdDbUCSTableRecord* ucs = OdDbUCSTableRecord::cast(&o).get())
    if (ucs->getName().qstr().compare(db->getUCSNAME().qstr(), Qt::CaseInsensitive) == 0)
      failed(tr("%1 is the drawing's current UCS; it is not deleted.").arg(what));
  // Entities are what others are made of only as parts (above); anything else in use stays.
  if (OdDbEntity::cast(&o).get())
    return;
  const OdDbObjectId user = odDbReferrerOf(db, id);
  if (!user.isNull())
    failed(tr("%1 is used by %2; it is not deleted.").arg(what, described(user)));
}

// ---- Tables -----------------------------------------------------------------------------------

void defineObject(Table& t)
{
  Builder b{ t };
  b.get<OdDbObject>("Handle", [](OdOxObject&, OdDbObject& o) { return QVariant(o.getDbHandle().ascii().qstr()); });
  // Tries three names in turn: the DXF name of the class, then the object's own record name, and
  // last "TABLE" for a symbol table that has neither.
  b.get<OdDbObject>("ObjectName", [](OdOxObject&, OdDbObject& o) {
    const QString dxf = o.isA()->dxfName().qstr();
    if (!dxf.isEmpty())
      return QVariant(dxf);
    const QString record = o.dxfRecordName().qstr();
    // A symbol table is a TABLE in its file.
    return QVariant(record.isEmpty() && OdDbSymbolTable::cast(&o).get() ? QStringLiteral("TABLE") : record);
  });
  // This is the number under which the registry handed the object out, not its handle.
  // ObjectIdToObject leads back from it to the object.
  b.get<OdDbObject>("ObjectID", [](OdOxObject& self, OdDbObject&) { return QVariant(int(self.objectId())); });
  b.get<OdDbObject>("OwnerID", [](OdOxObject& self, OdDbObject& o) {
    // Asking for the owner puts it into the registry if it was not there yet, so that the number
    // returned can be used at once. An object without an owner to hand out gives 0.
    OdOxObjectPtr owner = self.owner()->objectOf(o.ownerId());
    return QVariant(owner ? int(owner->objectId()) : 0);
  });
  b.get<OdDbObject>("HasExtensionDictionary",
                    [](OdOxObject&, OdDbObject& o) { return QVariant(!o.extensionDictionary().isNull() && !o.extensionDictionary().isErased()); });
  // Opened for writing even if the dictionary exists, because a missing or erased one is created
  // on the spot. HasExtensionDictionary is the way to ask without creating it.
  b.method("GetExtensionDictionary", [](OdOxObject& self, const QVariantList&) {
    OdDbObjectPtr o = self.id().safeOpenObject(OdDb::kForWrite);
    if (o->extensionDictionary().isNull() || o->extensionDictionary().isErased())
      o->createExtensionDictionary();
    return objectOut(self, o->extensionDictionary());
  });
  b.method("GetXData", [](OdOxObject& self, const QVariantList& args) {
    const QString app = args.value(0).toString();
    OdDbObjectPtr o = self.id().safeOpenObject();
    OdResBufPtr chain = o->xData(OdString(app));
    // The chain is split into two lists of equal length, in the order SetXData takes them: codes
    // first, values second. An object without such data gives two empty lists.
    QList<qint16> codes;
    QVariantList values;
    for (const OdResBuf* rb = chain.get(); rb; rb = rb->next()) {
      codes << qint16(rb->restype());
      values << xdataValue(rb);
    }
    return QVariant(QVariantList{ QVariant::fromValue(codes), values });
  });
  b.method("SetXData", [](OdOxObject& self, const QVariantList& args) {
    QList<qint16> codes;
    const QVariant& c = args.value(0);
    if (c.metaType() == QMetaType::fromType<QDBusArgument>())
      c.value<QDBusArgument>() >> codes;
    else
      codes = c.value<QList<qint16>>();
    const QVariantList values = variants(args.value(1), tr("XDataValue"));
    // The two lists are parallel, so their lengths must agree before the loop below indexes both
    // with i. Two empty lists are refused as well.
    if (codes.isEmpty() || codes.size() != values.size())
      invalid(tr("XDataType and XDataValue must be of one length, not %1 and %2.").arg(codes.size()).arg(values.size()));
    if (codes.first() != 1001)
      invalid(tr("Extended data begins with the application's name (code 1001)."));
    // The chain is built and checked in full before the object is opened for writing, so a refusal
    // at the fifth item leaves the object's data untouched. head keeps the first item; last points
    // to the newest one, on which the next is hung.
    OdResBufPtr head;
    OdResBuf* last = nullptr;
    for (qsizetype i = 0; i < codes.size(); ++i) {
      OdResBufPtr item = xdataItem(self, codes[i], values[i]);
      if (last)
        last->setNext(item.get());
      else
        head = item;
      last = item.get();
    }
    OdDbObjectPtr o = self.id().safeOpenObject(OdDb::kForWrite);
    o->setXData(head.get());
    return QVariant();
  });
  b.method("Delete", [](OdOxObject& self, const QVariantList&) {
    OdDbDatabase* db = self.database();
    const OdDbObjectId id = self.id();
    // Opened for reading while the refusals are worked out. upgradeOpen follows only when the
    // deletion is allowed, so a refused call never opens the object for writing.
    OdDbObjectPtr o = id.safeOpenObject();
    refuseDeleting(db, id, *o);
    o->upgradeOpen();
    if (o->erase(true) != eOk)
      failed(tr("The object cannot be deleted."));
    return QVariant();
  });
}

void defineEntity(Table& t)
{
  Builder b{ t };
  b.get<OdDbEntity>("Layer", [](OdOxObject&, OdDbEntity& e) { return QVariant(e.layer().qstr()); });
  // The name is turned into a record id first. A layer the drawing lacks is refused here, not
  // created.
  b.set<OdDbEntity>("Layer", [](OdOxObject& self, OdDbEntity& e, const QVariantList& a) {
    e.setLayer(recordNamed(self.database()->getLayerTableId(), name(a, 0, tr("The layer")), tr("layer")));
  });
  b.get<OdDbEntity>("Color", [](OdOxObject&, OdDbEntity& e) { return QVariant(int(e.colorIndex())); });
  b.set<OdDbEntity>("Color", [](OdOxObject&, OdDbEntity& e, const QVariantList& a) { e.setColorIndex(OdInt16(colorIndex(a, 0))); });
  b.get<OdDbEntity>("Linetype", [](OdOxObject&, OdDbEntity& e) { return QVariant(e.linetype().qstr()); });
  b.set<OdDbEntity>("Linetype", [](OdOxObject& self, OdDbEntity& e, const QVariantList& a) {
    e.setLinetype(recordNamed(self.database()->getLinetypeTableId(), name(a, 0, tr("The line type")), tr("line type")));
  });
  b.get<OdDbEntity>("LinetypeScale", [](OdOxObject&, OdDbEntity& e) { return QVariant(e.linetypeScale()); });
  b.set<OdDbEntity>("LinetypeScale",
                    [](OdOxObject&, OdDbEntity& e, const QVariantList& a) { e.setLinetypeScale(positive(a, 0, tr("The line-type scale"))); });
  b.get<OdDbEntity>("Lineweight", [](OdOxObject&, OdDbEntity& e) { return QVariant(int(e.lineWeight())); });
  b.set<OdDbEntity>("Lineweight", [](OdOxObject&, OdDbEntity& e, const QVariantList& a) {
    const int w = integer(a, 0, tr("The lineweight"));
    // The check must precede the cast to the enum, which would accept a number that is no
    // lineweight.
    if (!isLineweight(w))
      invalid(tr("%1 is no lineweight.").arg(w));
    e.setLineWeight(OdDb::LineWeight(w));
  });
  b.get<OdDbEntity>("Visible", [](OdOxObject&, OdDbEntity& e) { return QVariant(e.visibility() == OdDb::kVisible); });
  b.set<OdDbEntity>("Visible", [](OdOxObject&, OdDbEntity& e, const QVariantList& a) {
    e.setVisibility(boolean(a, 0, tr("Visible")) ? OdDb::kVisible : OdDb::kInvisible);
  });
  // The view draws the entity again once the call is over (the host sees to it).
  b.method("Update", [](OdOxObject& self, const QVariantList&) {
    // Opened only to have the entity checked: an object that is no entity fails here. The result
    // is not used.
    open<OdDbEntity>(self);
    return QVariant();
  });
  b.method("GetBoundingBox", [](OdOxObject& self, const QVariantList&) {
    OdDbEntityPtr e = open<OdDbEntity>(self);
    OdGeExtents3d box;
    if (e->getGeomExtents(box) != eOk)
      failed(tr("The entity has no extents."));
    // Two points are returned, the lowest corner first and then the highest, in world coordinates.
    return QVariant(QVariantList{ out(box.minPoint()), out(box.maxPoint()) });
  });
  b.method("Move", [](OdOxObject& self, const QVariantList& a) {
    const OdGePoint3d from = point(a.value(0), tr("FromPoint"));
    const OdGePoint3d to = point(a.value(1), tr("ToPoint"));
    // The points only give a direction and a distance: from (1, 1, 0) to (4, 3, 0) moves the
    // entity by (3, 2, 0), wherever it lies.
    transform(self, OdGeMatrix3d::translation(to - from), "Move");
    return QVariant();
  });
  b.method("Copy", [](OdOxObject& self, const QVariantList&) { return objectOut(self, copyOf(self, nullptr)); });
  b.method("Rotate", [](OdOxObject& self, const QVariantList& a) {
    const OdGePoint3d base = point(a.value(0), tr("BasePoint"));
    // The axis of rotation is parallel to the world's z and goes through the base point, so z
    // values stay as they are. A positive angle turns counter-clockwise seen from above.
    transform(self, OdGeMatrix3d::rotation(angle(a, 1, tr("RotationAngle")), OdGeVector3d(0, 0, 1), base), "Rotate");
    return QVariant();
  });
  b.method("ScaleEntity", [](OdOxObject& self, const QVariantList& a) {
    const OdGePoint3d base = point(a.value(0), tr("BasePoint"));
    // The factor must be positive, so this member neither mirrors nor flattens. The base point is
    // the one place that stays where it is.
    transform(self, OdGeMatrix3d::scaling(positive(a, 1, tr("ScaleFactor")), base), "ScaleEntity");
    return QVariant();
  });
  b.method("Mirror", [](OdOxObject& self, const QVariantList& a) {
    // Unlike Rotate and Move, this leaves the entity alone and returns a mirrored copy. The
    // pointer to m is valid because copyOf finishes with it before the lambda returns.
    const OdGeMatrix3d m = mirroring(point(a.value(0), tr("Point1")), point(a.value(1), tr("Point2")));
    return objectOut(self, copyOf(self, &m));
  });
  b.method("TransformBy", [](OdOxObject& self, const QVariantList& a) {
    transform(self, matrixOf(a.value(0)), "TransformBy");
    return QVariant();
  });
}

// Adds to the caller's builder the two properties that several entity classes have in common. A
// normal of any length is accepted and stored as a unit vector. A thickness may be negative or 0,
// it only has to be finite.
template <class T> void defineThickNormal(Builder& b)
{
  b.get<T>("Normal", [](OdOxObject&, T& e) { return out(e.normal()); });
  b.set<T>("Normal", [](OdOxObject&, T& e, const QVariantList& a) { e.setNormal(normal(a.value(0), tr("The normal"))); });
  b.get<T>("Thickness", [](OdOxObject&, T& e) { return QVariant(e.thickness()); });
  b.set<T>("Thickness", [](OdOxObject&, T& e, const QVariantList& a) { e.setThickness(number(a, 0, tr("The thickness"))); });
}

void defineLine(Table& t)
{
  Builder b{ t };
  b.get<OdDbLine>("StartPoint", [](OdOxObject&, OdDbLine& l) { return out(l.startPoint()); });
  b.set<OdDbLine>("StartPoint", [](OdOxObject&, OdDbLine& l, const QVariantList& a) { l.setStartPoint(point(a.value(0), tr("StartPoint"))); });
  b.get<OdDbLine>("EndPoint", [](OdOxObject&, OdDbLine& l) { return out(l.endPoint()); });
  b.set<OdDbLine>("EndPoint", [](OdOxObject&, OdDbLine& l, const QVariantList& a) { l.setEndPoint(point(a.value(0), tr("EndPoint"))); });
  defineThickNormal<OdDbLine>(b);
  b.get<OdDbLine>("Delta", [](OdOxObject&, OdDbLine& l) { return out(l.endPoint() - l.startPoint()); });
  b.get<OdDbLine>("Length", [](OdOxObject&, OdDbLine& l) { return QVariant((l.endPoint() - l.startPoint()).length()); });
  b.get<OdDbLine>("Angle", [](OdOxObject&, OdDbLine& l) {
    const OdGeVector3d d = l.endPoint() - l.startPoint();
    // atan2 gives values from -pi to pi, and the negative half is moved up by a turn: a line
    // straight down the y axis gives -1.5708 and is reported as 4.7124. Only x and y count; a line
    // without extent in them gives 0.
    double angle = std::atan2(d.y, d.x);
    if (angle < 0)
      angle += 2 * M_PI;
    return QVariant(angle);
  });
}

// Holds what a circle and an arc have in common. Measures that mean something different for the
// two, such as the area, are defined separately in defineCircle and defineArc.
template <class T> void defineCircular(Builder& b)
{
  b.get<T>("Center", [](OdOxObject&, T& c) { return out(c.center()); });
  b.set<T>("Center", [](OdOxObject&, T& c, const QVariantList& a) { c.setCenter(point(a.value(0), tr("Center"))); });
  b.get<T>("Radius", [](OdOxObject&, T& c) { return QVariant(c.radius()); });
  b.set<T>("Radius", [](OdOxObject&, T& c, const QVariantList& a) { c.setRadius(positive(a, 0, tr("The radius"))); });
  defineThickNormal<T>(b);
}

void defineCircle(Table& t)
{
  Builder b{ t };
  defineCircular<OdDbCircle>(b);
  // The circle stores only its radius. Diameter, circumference and area are worked out from it
  // when read, and turned back into a radius when set, with radiusOf guarding against a result
  // that has shrunk to 0.
  b.get<OdDbCircle>("Diameter", [](OdOxObject&, OdDbCircle& c) { return QVariant(2 * c.radius()); });
  b.set<OdDbCircle>("Diameter", [](OdOxObject&, OdDbCircle& c, const QVariantList& a) { c.setRadius(radiusOf(positive(a, 0, tr("The diameter")) / 2, tr("The diameter"))); });
  b.get<OdDbCircle>("Circumference", [](OdOxObject&, OdDbCircle& c) { return QVariant(2 * M_PI * c.radius()); });
  b.set<OdDbCircle>("Circumference", [](OdOxObject&, OdDbCircle& c, const QVariantList& a) {
    c.setRadius(radiusOf(positive(a, 0, tr("The circumference")) / (2 * M_PI), tr("The circumference")));
  });
  b.get<OdDbCircle>("Area", [](OdOxObject&, OdDbCircle& c) { return QVariant(M_PI * c.radius() * c.radius()); });
  // An area of 12.566 divided by pi is 4, and the root gives the radius 2.
  b.set<OdDbCircle>("Area", [](OdOxObject&, OdDbCircle& c, const QVariantList& a) { c.setRadius(radiusOf(std::sqrt(positive(a, 0, tr("The area")) / M_PI), tr("The area"))); });
}

// From the start counter-clockwise to the end, a whole turn when they are equal; in constant
// time whatever the angles' size.
double sweep(const OdDbArc& arc)
{
  // From 270 degrees to 90 degrees the result is 180 degrees and not -180, because the way leads
  // through 0. Length, area and total angle of an arc all rest on this value.
  return OdGeArcSpan(arc.startAngle(), arc.endAngle(), true).sweep();
}

OdGePoint3d arcPoint(const OdDbArc& arc, double angle)
{
  // The angles of an arc are measured in its own plane. The point is first placed there, for
  // radius 2 and a quarter turn at (0, 2, 0), then turned into the world by the normal, and added
  // to the centre.
  const OdGeMatrix3d toWorld = OdGeMatrix3d::planeToWorld(arc.normal());
  const OdGeVector3d local(arc.radius() * std::cos(angle), arc.radius() * std::sin(angle), 0);
  return arc.center() + toWorld * local;
}

void defineArc(Table& t)
{
  Builder b{ t };
  defineCircular<OdDbArc>(b);
  // Setting one angle leaves the other alone. Start and end may be given in any order, as sweep
  // goes counter-clockwise from the first to the second.
  b.get<OdDbArc>("StartAngle", [](OdOxObject&, OdDbArc& c) { return QVariant(c.startAngle()); });
  b.set<OdDbArc>("StartAngle", [](OdOxObject&, OdDbArc& c, const QVariantList& a) { c.setStartAngle(angle(a, 0, tr("StartAngle"))); });
  b.get<OdDbArc>("EndAngle", [](OdOxObject&, OdDbArc& c) { return QVariant(c.endAngle()); });
  b.set<OdDbArc>("EndAngle", [](OdOxObject&, OdDbArc& c, const QVariantList& a) { c.setEndAngle(angle(a, 0, tr("EndAngle"))); });
  b.get<OdDbArc>("StartPoint", [](OdOxObject&, OdDbArc& c) { return out(arcPoint(c, c.startAngle())); });
  b.get<OdDbArc>("EndPoint", [](OdOxObject&, OdDbArc& c) { return out(arcPoint(c, c.endAngle())); });
  b.get<OdDbArc>("TotalAngle", [](OdOxObject&, OdDbArc& c) { return QVariant(sweep(c)); });
  b.get<OdDbArc>("ArcLength", [](OdOxObject&, OdDbArc& c) { return QVariant(sweep(c) * c.radius()); });
  // The area between the arc and its chord.
  b.get<OdDbArc>("Area", [](OdOxObject&, OdDbArc& c) {
    // The sector minus the triangle under the chord. A half circle of radius 2 has s = 3.1416 and
    // sine 0, which gives 4 * 3.1416 / 2 = 6.283; at a whole turn the formula gives the area of
    // the circle.
    const double s = sweep(c);
    return QVariant(c.radius() * c.radius() * (s - std::sin(s)) / 2);
  });
}

void definePoint(Table& t)
{
  Builder b{ t };
  b.get<OdDbPoint>("Coordinates", [](OdOxObject&, OdDbPoint& p) { return out(p.position()); });
  b.set<OdDbPoint>("Coordinates", [](OdOxObject&, OdDbPoint& p, const QVariantList& a) { p.setPosition(point(a.value(0), tr("Coordinates"))); });
  defineThickNormal<OdDbPoint>(b);
}

// Used by both single-line and multiline text, so that an unknown style is refused in the same
// words.
OdDbObjectId styleNamed(OdOxObject& self, const QVariantList& a)
{
  return recordNamed(self.database()->getTextStyleTableId(), name(a, 0, tr("The text style")), tr("text style"));
}

// Serves plain text and attributes, which share these members. What only one of them offers is
// added by defineText or defineAttributeReference after this.
template <class T> void defineSingleLineText(Builder& b)
{
  b.get<T>("TextString", [](OdOxObject&, T& x) { return QVariant(x.textString().qstr()); });
  b.set<T>("TextString", [](OdOxObject&, T& x, const QVariantList& a) {
    const QString s = text(a, 0, tr("The text"));
    // The length is counted in UTF-16 units. AddText applies the same limit, so a text that could
    // be created can also be set.
    if (s.size() > 65535)
      invalid(tr("The text is longer than 65535 characters."));
    x.setTextString(OdString(s));
  });
  b.get<T>("InsertionPoint", [](OdOxObject&, T& x) { return out(x.position()); });
  b.set<T>("InsertionPoint", [](OdOxObject&, T& x, const QVariantList& a) { x.setPosition(point(a.value(0), tr("InsertionPoint"))); });
  b.get<T>("Height", [](OdOxObject&, T& x) { return QVariant(x.height()); });
  b.set<T>("Height", [](OdOxObject&, T& x, const QVariantList& a) { x.setHeight(positive(a, 0, tr("The height"))); });
  b.get<T>("Rotation", [](OdOxObject&, T& x) { return QVariant(x.rotation()); });
  b.set<T>("Rotation", [](OdOxObject&, T& x, const QVariantList& a) { x.setRotation(angle(a, 0, tr("Rotation"))); });
}

void defineText(Table& t)
{
  Builder b{ t };
  defineSingleLineText<OdDbText>(b);
  b.get<OdDbText>("StyleName", [](OdOxObject&, OdDbText& x) { return QVariant(nameOf(x.textStyle())); });
  b.set<OdDbText>("StyleName", [](OdOxObject& self, OdDbText& x, const QVariantList& a) { x.setTextStyle(styleNamed(self, a)); });
  b.get<OdDbText>("ScaleFactor", [](OdOxObject&, OdDbText& x) { return QVariant(x.widthFactor()); });
  b.set<OdDbText>("ScaleFactor", [](OdOxObject&, OdDbText& x, const QVariantList& a) { x.setWidthFactor(positive(a, 0, tr("The width factor"))); });
  b.get<OdDbText>("ObliqueAngle", [](OdOxObject&, OdDbText& x) { return QVariant(x.oblique()); });
  b.set<OdDbText>("ObliqueAngle", [](OdOxObject&, OdDbText& x, const QVariantList& a) {
    // Within a half turn either way, in constant time.
    const double angle = std::remainder(number(a, 0, tr("ObliqueAngle")), 2 * M_PI);
    // The remainder brings 6.2 to -0.083, which passes. 1.5 is more than 85 degrees, which is
    // 1.4835, and is refused: towards 90 degrees the slant grows without bound.
    if (std::abs(angle) > 85 * M_PI / 180)
      invalid(tr("The oblique angle must lie within 85 degrees either way."));
    x.setOblique(angle);
  });
  defineThickNormal<OdDbText>(b);
}

// Contents of a multiline text: any text without control characters but the paragraph break
// (its lines are broken by "\\P" in the contents, or by a line feed, which becomes one).
QString mtextContents(const QVariantList& args, int i)
{
  const QVariant& v = args.value(i);
  if (v.metaType() != QMetaType::fromType<QString>())
    invalid(tr("The text must be a text."));
  QString s = v.toString();
  // The pair has to be replaced before the single line feed. In the other order a carriage return
  // would be left behind, and the loop below would refuse the text.
  s.replace(QLatin1String("\r\n"), QLatin1String("\\P"));
  s.replace(QLatin1Char('\n'), QLatin1String("\\P"));
  for (QChar c : s)
    if (c.unicode() < 0x20 || c.unicode() == 0x7f)
      invalid(tr("The text must not hold control characters other than line feeds."));
  // Measured after the replacement, so a line feed counts as the two characters it has become.
  if (s.size() > 1000000)
    invalid(tr("The text is longer than 1000000 characters."));
  return s;
}

double mtextWidth(const QVariantList& args, int i)
{
  const double w = number(args, i, tr("The width"));
  // Zero is a valid width with a meaning of its own, which is why positive is not used here.
  if (w < 0)
    invalid(tr("The width must not be negative (0: lines are not wrapped)."));
  return w;
}

void defineMText(Table& t)
{
  Builder b{ t };
  using M = OdDbMText;
  b.get<M>("TextString", [](OdOxObject&, M& x) { return QVariant(x.contents().qstr()); });
  // Line feeds are turned into "\\P" on the way in and not turned back by the getter, which gives
  // the contents as they are stored.
  b.set<M>("TextString", [](OdOxObject&, M& x, const QVariantList& a) { x.setContents(OdString(mtextContents(a, 0))); });
  b.get<M>("InsertionPoint", [](OdOxObject&, M& x) { return out(x.location()); });
  b.set<M>("InsertionPoint", [](OdOxObject&, M& x, const QVariantList& a) { x.setLocation(point(a.value(0), tr("InsertionPoint"))); });
  b.get<M>("Height", [](OdOxObject&, M& x) { return QVariant(x.textHeight()); });
  b.set<M>("Height", [](OdOxObject&, M& x, const QVariantList& a) { x.setTextHeight(positive(a, 0, tr("The height"))); });
  b.get<M>("Width", [](OdOxObject&, M& x) { return QVariant(x.width()); });
  b.set<M>("Width", [](OdOxObject&, M& x, const QVariantList& a) { x.setWidth(mtextWidth(a, 0)); });
  b.get<M>("AttachmentPoint", [](OdOxObject&, M& x) { return QVariant(x.attachment()); });
  b.set<M>("AttachmentPoint", [](OdOxObject&, M& x, const QVariantList& a) {
    const int at = integer(a, 0, tr("The attachment point"));
    // The nine positions follow one another without a gap, so testing the two ends is enough.
    if (at < OdDbMText::kTopLeft || at > OdDbMText::kBottomRight)
      invalid(tr("%1 is no attachment point (1 top left to 9 bottom right).").arg(at));
    x.setAttachment(at);
  });
  b.get<M>("LineSpacingFactor", [](OdOxObject&, M& x) { return QVariant(x.lineSpacingFactor()); });
  b.set<M>("LineSpacingFactor", [](OdOxObject&, M& x, const QVariantList& a) {
    const double f = number(a, 0, tr("The line spacing factor"));
    if (f < 0.25 || f > 4.0)
      invalid(tr("The line spacing factor is 0.25 to 4, not %1.").arg(f));
    x.setLineSpacingFactor(f);
  });
  b.get<M>("Rotation", [](OdOxObject&, M& x) { return QVariant(x.rotation()); });
  b.set<M>("Rotation", [](OdOxObject&, M& x, const QVariantList& a) { x.setRotation(angle(a, 0, tr("Rotation"))); });
  b.get<M>("Normal", [](OdOxObject&, M& x) { return out(x.normal()); });
  b.set<M>("Normal", [](OdOxObject&, M& x, const QVariantList& a) { x.setNormal(normal(a.value(0), tr("The normal"))); });
  b.get<M>("StyleName", [](OdOxObject&, M& x) { return QVariant(nameOf(x.textStyle())); });
  b.set<M>("StyleName", [](OdOxObject& self, M& x, const QVariantList& a) { x.setTextStyle(styleNamed(self, a)); });
}

// Points of a 3D or 2D polyline: triples of finite numbers, two points at least.
std::vector<OdGePoint3d> triples(const QVariant& value, const QString& what)
{
  const QList<double> xyz = numbers(value, what);
  // Seven numbers are refused because a point would be incomplete, three because one point makes
  // no line. Six numbers give two points.
  if (xyz.size() % 3 != 0 || xyz.size() < 6)
    invalid(tr("%1 must be triples of numbers (x, y, z), two points at least; %2 numbers were given.").arg(what).arg(xyz.size()));
  std::vector<OdGePoint3d> out;
  for (qsizetype i = 0; i < xyz.size(); i += 3)
    out.emplace_back(finite(xyz[i], what), finite(xyz[i + 1], what), finite(xyz[i + 2], what));
  return out;
}

// Vertices of a lightweight polyline: pairs of finite numbers, two vertices at least.
std::vector<OdGePoint2d> vertices(const QVariant& value, const QString& what)
{
  const QList<double> xy = numbers(value, what);
  // The same rule as in triples, with two numbers to a vertex: four are the least, and an odd
  // count is refused.
  if (xy.size() % 2 != 0 || xy.size() < 4)
    invalid(tr("%1 must be pairs of numbers (x, y), two vertices at least; %2 numbers were given.").arg(what).arg(xy.size()));
  std::vector<OdGePoint2d> out;
  for (qsizetype i = 0; i < xy.size(); i += 2)
    out.emplace_back(finite(xy[i], what), finite(xy[i + 1], what));
  return out;
}

unsigned vertexIndex(const OdDbPolyline& p, const QVariantList& a, bool past)
{
  const int i = integer(a, 0, tr("The index"));
  // With past set, the place after the last vertex counts too: in a polyline of three vertices
  // AddVertex takes 0 to 3, SetBulge 0 to 2. The signed 64-bit type lets an empty polyline give
  // -1, which refuses every index, where unsigned arithmetic would wrap to a huge number.
  const qint64 last = qint64(p.numVerts()) - (past ? 0 : 1);
  if (i < 0 || i > last)
    invalid(tr("%1 is no vertex index (the polyline has %2 vertices).").arg(i).arg(p.numVerts()));
  return unsigned(i);
}

void defineLWPolyline(Table& t)
{
  Builder b{ t };
  // Only x and y are given, in the plane of the polyline. Its height is a single value for all
  // vertices, read through Elevation.
  b.get<OdDbPolyline>("Coordinates", [](OdOxObject&, OdDbPolyline& p) {
    QList<double> xy;
    for (unsigned i = 0; i < p.numVerts(); ++i) {
      const OdGePoint2d v = p.getPoint2dAt(i);
      xy << v.x << v.y;
    }
    return QVariant::fromValue(xy);
  });
  b.set<OdDbPolyline>("Coordinates", [](OdOxObject&, OdDbPolyline& p, const QVariantList& a) {
    const std::vector<OdGePoint2d> points = vertices(a.value(0), tr("Coordinates"));
    // Surplus vertices go from the end, then the remaining ones are moved and missing ones added.
    // Going from five vertices to three removes the last two. Moving a vertex instead of replacing
    // it keeps its bulge and widths.
    while (p.numVerts() > points.size())
      p.removeVertexAt(p.numVerts() - 1);
    for (unsigned i = 0; i < points.size(); ++i) {
      if (i < p.numVerts())
        p.setPointAt(i, points[i]);
      else
        p.addVertexAt(i, points[i]);
    }
  });
  b.get<OdDbPolyline>("Closed", [](OdOxObject&, OdDbPolyline& p) { return QVariant(p.isClosed()); });
  b.set<OdDbPolyline>("Closed", [](OdOxObject&, OdDbPolyline& p, const QVariantList& a) { p.setClosed(boolean(a, 0, tr("Closed"))); });
  b.get<OdDbPolyline>("ConstantWidth", [](OdOxObject&, OdDbPolyline& p) { return QVariant(p.getConstantWidth()); });
  b.set<OdDbPolyline>("ConstantWidth", [](OdOxObject&, OdDbPolyline& p, const QVariantList& a) {
    const double w = number(a, 0, tr("The width"));
    // Zero is accepted and means a line without width. SetWidth treats the widths of a single
    // segment in the same way.
    if (w < 0)
      invalid(tr("The width must not be negative."));
    p.setConstantWidth(w);
  });
  b.get<OdDbPolyline>("Elevation", [](OdOxObject&, OdDbPolyline& p) { return QVariant(p.elevation()); });
  b.set<OdDbPolyline>("Elevation", [](OdOxObject&, OdDbPolyline& p, const QVariantList& a) { p.setElevation(number(a, 0, tr("The elevation"))); });
  defineThickNormal<OdDbPolyline>(b);
  b.get<OdDbPolyline>("LinetypeGeneration", [](OdOxObject&, OdDbPolyline& p) { return QVariant(p.hasPlinegen()); });
  b.set<OdDbPolyline>("LinetypeGeneration",
                      [](OdOxObject&, OdDbPolyline& p, const QVariantList& a) { p.setPlinegen(boolean(a, 0, tr("LinetypeGeneration"))); });
  // Straight segments and arcs (by their bulge).
  b.get<OdDbPolyline>("Length", [](OdOxObject&, OdDbPolyline& p) {
    double length = 0;
    const unsigned n = p.numVerts();
    // A closed polyline has as many segments as vertices, since the last one leads back to the
    // first; the index wraps with % n. An open one has one fewer. The empty polyline is handled
    // apart, because n - 1 would wrap.
    const unsigned segments = p.isClosed() ? n : (n ? n - 1 : 0);
    for (unsigned i = 0; i < segments; ++i) {
      const OdGePoint2d a = p.getPoint2dAt(i), c = p.getPoint2dAt((i + 1) % n);
      const double chord = std::hypot(c.x - a.x, c.y - a.y);
      const double bulge = p.getBulgeAt(i);
      // A bulge this small means a straight segment. The formula for arcs would divide by a sine
      // close to 0.
      if (std::abs(bulge) < 1e-12) {
        length += chord;
      } else {
        // The bulge is the tangent of a quarter of the arc's angle. With bulge 1 and chord 2,
        // theta is 4 * 0.7854 = 3.1416, the radius is 2 / (2 * 1) = 1, and the segment's length is
        // 3.1416. The sign only tells the side, so it is dropped.
        const double theta = 4 * std::atan(std::abs(bulge));
        length += chord / (2 * std::sin(theta / 2)) * theta;
      }
    }
    return QVariant(length);
  });
  b.method("AddVertex", [](OdOxObject& self, const QVariantList& a) {
    OdDbPolylinePtr p = open<OdDbPolyline>(self, OdDb::kForWrite);
    // The new vertex goes in front of the one that has this index now. With the index equal to the
    // number of vertices it is added at the end.
    const unsigned i = vertexIndex(*p, a, true);
    const QList<double> xy = numbers(a.value(1), tr("The point"));
    if (xy.size() != 2)
      invalid(tr("The point of a vertex is two numbers (x, y), not %1.").arg(xy.size()));
    p->addVertexAt(i, OdGePoint2d(finite(xy[0], tr("The point")), finite(xy[1], tr("The point"))));
    return QVariant();
  });
  b.method("GetBulge", [](OdOxObject& self, const QVariantList& a) {
    OdDbPolylinePtr p = open<OdDbPolyline>(self);
    return QVariant(p->getBulgeAt(vertexIndex(*p, a, false)));
  });
  // The bulge belongs to the segment that starts at the vertex. It may be negative, which bends
  // the segment to the other side, or 0, which makes it straight.
  b.method("SetBulge", [](OdOxObject& self, const QVariantList& a) {
    OdDbPolylinePtr p = open<OdDbPolyline>(self, OdDb::kForWrite);
    p->setBulgeAt(vertexIndex(*p, a, false), number(a, 1, tr("The bulge")));
    return QVariant();
  });
  b.method("GetWidth", [](OdOxObject& self, const QVariantList& a) {
    OdDbPolylinePtr p = open<OdDbPolyline>(self);
    double start = 0, end = 0;
    p->getWidthsAt(vertexIndex(*p, a, false), start, end);
    // The width at the start of the segment comes first, the one at its end second, the same order
    // in which SetWidth takes them.
    return QVariant(QVariantList{ start, end });
  });
  b.method("SetWidth", [](OdOxObject& self, const QVariantList& a) {
    OdDbPolylinePtr p = open<OdDbPolyline>(self, OdDb::kForWrite);
    const unsigned i = vertexIndex(*p, a, false);
    const double start = number(a, 1, tr("StartWidth")), end = number(a, 2, tr("EndWidth"));
    // Both widths are checked before either is stored, so a refused call changes neither.
    if (start < 0 || end < 0)
      invalid(tr("Widths must not be negative."));
    p->setWidthsAt(i, start, end);
    return QVariant();
  });
}

void defineEllipse(Table& t)
{
  Builder b{ t };
  using E = OdDbEllipse;
  b.get<E>("Center", [](OdOxObject&, E& e) { return out(e.center()); });
  b.set<E>("Center", [](OdOxObject&, E& e, const QVariantList& a) { e.setCenter(point(a.value(0), tr("Center"))); });
  b.get<E>("MajorAxis", [](OdOxObject&, E& e) { return out(e.majorAxis()); });
  b.set<E>("MajorAxis", [](OdOxObject&, E& e, const QVariantList& a) {
    const OdGePoint3d p = point(a.value(0), tr("MajorAxis"));
    const OdGeVector3d axis(p.x, p.y, p.z);
    // Two unit vectors have the cosine of their angle as dot product, which is 0 when the axis
    // lies in the plane. The length is tested first, so the zero vector is not made a unit vector.
    if (axis.length() < 1e-12 || std::abs(axis.normal().dotProduct(e.normal())) > 1e-9)
      invalid(tr("MajorAxis must be a vector in the ellipse's plane, not the zero vector."));
    e.setMajorAxis(axis);
  });
  // Can only be read: the minor axis follows from the normal, the major axis and the ratio, and
  // changes when one of these does.
  b.get<E>("MinorAxis", [](OdOxObject&, E& e) { return out(e.minorAxis()); });
  b.get<E>("RadiusRatio", [](OdOxObject&, E& e) { return QVariant(e.radiusRatio()); });
  b.set<E>("RadiusRatio", [](OdOxObject&, E& e, const QVariantList& a) {
    const double ratio = number(a, 0, tr("RadiusRatio"));
    // At 1 the ellipse is a circle. A larger ratio would make the minor axis the longer one.
    if (ratio <= 0 || ratio > 1)
      invalid(tr("RadiusRatio is above 0 and at most 1, not %1.").arg(ratio));
    e.setRadiusRatio(ratio);
  });
  b.get<E>("StartParameter", [](OdOxObject&, E& e) { return QVariant(e.startParam()); });
  b.set<E>("StartParameter", [](OdOxObject&, E& e, const QVariantList& a) { e.setStartParam(angle(a, 0, tr("StartParameter"))); });
  b.get<E>("EndParameter", [](OdOxObject&, E& e) { return QVariant(e.endParam()); });
  b.set<E>("EndParameter", [](OdOxObject&, E& e, const QVariantList& a) { e.setEndParam(angle(a, 0, tr("EndParameter"))); });
  b.get<E>("Normal", [](OdOxObject&, E& e) { return out(e.normal()); });
}

// Serves rays and construction lines, which are both described by a point and a direction. A
// direction of any length is accepted and stored with length 1, so reading it back can give other
// numbers than were set.
template <class T> void defineUnbounded(Table& t)
{
  Builder b{ t };
  b.get<T>("BasePoint", [](OdOxObject&, T& e) { return out(e.basePoint()); });
  b.set<T>("BasePoint", [](OdOxObject&, T& e, const QVariantList& a) { e.setBasePoint(point(a.value(0), tr("BasePoint"))); });
  b.get<T>("DirectionVector", [](OdOxObject&, T& e) { return out(e.unitDir()); });
  b.set<T>("DirectionVector", [](OdOxObject&, T& e, const QVariantList& a) { e.setUnitDir(normal(a.value(0), tr("DirectionVector"))); });
}

// Works for 2D and 3D polylines alike, as both classes offer the calls used. Coordinates come as a
// flat list of triples, so a polyline of two vertices gives six numbers.
template <class T> void definePolyline(Table& t)
{
  Builder b{ t };
  b.get<T>("Coordinates", [](OdOxObject&, T& p) {
    QList<double> xyz;
    for (const OdGePoint3d& at : p.vertexPositions())
      xyz << at.x << at.y << at.z;
    return QVariant::fromValue(xyz);
  });
  b.get<T>("Closed", [](OdOxObject&, T& p) { return QVariant(p.isClosed()); });
  b.set<T>("Closed", [](OdOxObject&, T& p, const QVariantList& a) {
    // The classes have two calls where the client has one property, so the value picks the call.
    if (boolean(a, 0, tr("Closed")))
      p.makeClosed();
    else
      p.makeOpen();
  });
}

void defineBlockReference(Table& t)
{
  Builder b{ t };
  b.get<OdDbBlockReference>("Name", [](OdOxObject&, OdDbBlockReference& r) { return QVariant(nameOf(r.blockTableRecord())); });
  b.get<OdDbBlockReference>("InsertionPoint", [](OdOxObject&, OdDbBlockReference& r) { return out(r.position()); });
  b.set<OdDbBlockReference>("InsertionPoint", [](OdOxObject&, OdDbBlockReference& r, const QVariantList& a) {
    r.setPosition(point(a.value(0), tr("InsertionPoint")));
  });
  b.get<OdDbBlockReference>("Rotation", [](OdOxObject&, OdDbBlockReference& r) { return QVariant(r.rotation()); });
  b.set<OdDbBlockReference>("Rotation",
                            [](OdOxObject&, OdDbBlockReference& r, const QVariantList& a) { r.setRotation(angle(a, 0, tr("Rotation"))); });
  // Makes a getter and a setter for one axis. The functions that are stored copy the axis number;
  // the reference to b is used only while this function runs.
  auto scale = [&b](const char* name, int axis) {
    b.get<OdDbBlockReference>(name, [axis](OdOxObject&, OdDbBlockReference& r) {
      const OdGeVector3d s = r.scaleFactors();
      return QVariant(axis == 0 ? s.x : axis == 1 ? s.y : s.z);
    });
    b.set<OdDbBlockReference>(name, [axis](OdOxObject&, OdDbBlockReference& r, const QVariantList& a) {
      const double f = number(a, 0, tr("The scale factor"));
      // Negative factors are allowed and mirror the block. Zero would flatten it.
      if (f == 0)
        invalid(tr("A scale factor must not be 0."));
      // The three factors can be set only together, so all are read, one is replaced and all are
      // written back.
      OdGeVector3d s = r.scaleFactors();
      (axis == 0 ? s.x : axis == 1 ? s.y : s.z) = f;
      r.setScaleFactors(s);
    });
  };
  scale("XScaleFactor", 0);
  scale("YScaleFactor", 1);
  scale("ZScaleFactor", 2);
  b.get<OdDbBlockReference>("Normal", [](OdOxObject&, OdDbBlockReference& r) { return out(r.normal()); });
  b.set<OdDbBlockReference>("Normal", [](OdOxObject&, OdDbBlockReference& r, const QVariantList& a) { r.setNormal(normal(a.value(0), tr("The normal"))); });
  b.get<OdDbBlockReference>("HasAttributes", [](OdOxObject&, OdDbBlockReference& r) {
    // The list of attributes can still hold erased ones, so it is not enough to ask whether it is
    // empty.
    for (const OdDbObjectId& id : r.attributeIds())
      if (!id.isErased())
        return QVariant(true);
    return QVariant(false);
  });
  b.method("GetAttributes", [](OdOxObject& self, const QVariantList&) {
    OdDbBlockReferencePtr r = open<OdDbBlockReference>(self);
    return listOut(self, r->attributeIds());
  });
}

void defineAttributeReference(Table& t)
{
  Builder b{ t };
  defineSingleLineText<OdDbAttribute>(b);
  b.get<OdDbAttribute>("TagString", [](OdOxObject&, OdDbAttribute& x) { return QVariant(x.tag().qstr()); });
  b.set<OdDbAttribute>("TagString", [](OdOxObject&, OdDbAttribute& x, const QVariantList& a) {
    const QString tag = text(a, 0, tr("The tag"));
    // Spaces are refused in addition to the control characters that text turns away. Unlike name,
    // this does not trim: a tag with a space at its end is refused, not shortened.
    if (tag.isEmpty() || tag.contains(QLatin1Char(' ')))
      invalid(tr("A tag must not be empty nor hold spaces."));
    x.setTag(OdString(tag));
  });
  b.get<OdDbAttribute>("Invisible", [](OdOxObject&, OdDbAttribute& x) { return QVariant(x.isInvisible()); });
  b.set<OdDbAttribute>("Invisible", [](OdOxObject&, OdDbAttribute& x, const QVariantList& a) { x.setInvisible(boolean(a, 0, tr("Invisible"))); });
  b.get<OdDbAttribute>("Constant", [](OdOxObject&, OdDbAttribute& x) { return QVariant(x.isConstant()); });
}

// ---- Blocks and collections -------------------------------------------------------------------

// The entities of a block that are not erased, kept while nothing in the drawing was appended,
// erased or brought back.
const std::vector<OdDbObjectId>& liveEntities(OdOxObject& self, const OdDbBlockTableRecord& block)
{
  // Asking for the generation first also starts the counting if this is the first walk. A change
  // anywhere in the drawing makes the list out of date, not only one in this block.
  const quint64 generation = self.owner()->generation();
  std::vector<OdDbObjectId>& ids = self.cachedIds();
  // Walking a block of 1000 entities by index reads its list once and not 1000 times. The
  // generation is stored after the list is complete. The reference returned points into the
  // object's own cache, so it must not be used after a later call that rebuilds the list.
  if (self.cachedGeneration() != generation) {
    ids.clear();
    for (const OdDbObjectId& id : block.entityIds())
      if (!id.isErased())
        ids.push_back(id);
    self.cachedGeneration() = generation;
  }
  return ids;
}

OdDbObjectId append(OdOxObject& self, OdDbEntity* entity)
{
  // The last step of the Add members. Defaults such as the layer are set before the entity joins
  // the block. Those members read their arguments before they come here, so a refused argument
  // leaves nothing in the drawing.
  OdDbBlockTableRecordPtr block = open<OdDbBlockTableRecord>(self, OdDb::kForWrite);
  entity->setDatabaseDefaults(self.database());
  return block->appendOdDbEntity(entity);
}

void defineBlock(Table& t)
{
  Builder b{ t };
  b.get<OdDbBlockTableRecord>("Name", [](OdOxObject&, OdDbBlockTableRecord& r) { return QVariant(r.getName().qstr()); });
  b.get<OdDbBlockTableRecord>("Count",
                              [](OdOxObject& self, OdDbBlockTableRecord& r) { return QVariant(int(liveEntities(self, r).size())); });
  b.method("Item", [](OdOxObject& self, const QVariantList& a) {
    OdDbBlockTableRecordPtr r = open<OdDbBlockTableRecord>(self);
    const std::vector<OdDbObjectId>& ids = liveEntities(self, *r);
    qlonglong index = 0;
    if (!indexOf(a.value(0), index))
      invalid(tr("The entities of a block are reached by their index, not by name."));
    // Indexes start at 0: with three entities 0, 1 and 2 are valid. The count is converted to the
    // signed type, since comparing it unsigned would turn a negative index into a huge one.
    if (index < 0 || index >= qlonglong(ids.size()))
      invalid(tr("%1 is no index of the block's %2 entities.").arg(index).arg(ids.size()));
    return objectOut(self, ids[std::size_t(index)]);
  });
  b.method("List", [](OdOxObject& self, const QVariantList&) {
    OdDbBlockTableRecordPtr r = open<OdDbBlockTableRecord>(self);
    return listOut(self, liveEntities(self, *r));
  });
  b.get<OdDbBlockTableRecord>("Origin", [](OdOxObject&, OdDbBlockTableRecord& r) { return out(r.origin()); });
  b.set<OdDbBlockTableRecord>("Origin", [](OdOxObject&, OdDbBlockTableRecord& r, const QVariantList& a) { r.setOrigin(point(a.value(0), tr("Origin"))); });
  b.get<OdDbBlockTableRecord>("IsLayout", [](OdOxObject&, OdDbBlockTableRecord& r) { return QVariant(r.isLayout()); });
  b.get<OdDbBlockTableRecord>("IsXRef", [](OdOxObject&, OdDbBlockTableRecord& r) { return QVariant(r.isFromExternalReference()); });
  b.get<OdDbBlockTableRecord>("Layout", [](OdOxObject& self, OdDbBlockTableRecord& r) { return objectOut(self, r.getLayoutId()); });

  b.method("AddLine", [](OdOxObject& self, const QVariantList& a) {
    // The entity is created first and belongs to nothing yet. If one of the points is refused, it
    // is dropped with its pointer.
    OdDbLinePtr line = OdDbLine::createObject();
    line->setStartPoint(point(a.value(0), tr("StartPoint")));
    line->setEndPoint(point(a.value(1), tr("EndPoint")));
    return objectOut(self, append(self, line.get()));
  });
  b.method("AddCircle", [](OdOxObject& self, const QVariantList& a) {
    OdDbCirclePtr circle = OdDbCircle::createObject();
    circle->setCenter(point(a.value(0), tr("Center")));
    circle->setRadius(positive(a, 1, tr("The radius")));
    return objectOut(self, append(self, circle.get()));
  });
  b.method("AddArc", [](OdOxObject& self, const QVariantList& a) {
    OdDbArcPtr arc = OdDbArc::createObject();
    arc->setCenter(point(a.value(0), tr("Center")));
    arc->setRadius(positive(a, 1, tr("The radius")));
    arc->setStartAngle(angle(a, 2, tr("StartAngle")));
    arc->setEndAngle(angle(a, 3, tr("EndAngle")));
    return objectOut(self, append(self, arc.get()));
  });
  b.method("AddPoint", [](OdOxObject& self, const QVariantList& a) {
    OdDbPointPtr p = OdDbPoint::createObject();
    p->setPosition(point(a.value(0), tr("Point")));
    return objectOut(self, append(self, p.get()));
  });
  b.method("AddText", [](OdOxObject& self, const QVariantList& a) {
    const QString s = text(a, 0, tr("The text"));
    // Repeats the limit of the TextString setter, which is not involved here.
    if (s.size() > 65535)
      invalid(tr("The text is longer than 65535 characters."));
    const OdGePoint3d at = point(a.value(1), tr("InsertionPoint"));
    const double height = positive(a, 2, tr("The height"));
    OdDbTextPtr x = OdDbText::createObject();
    x->setDatabaseDefaults(self.database());
    x->setTextString(OdString(s));
    x->setPosition(at);
    x->setHeight(height);
    return objectOut(self, append(self, x.get()));
  });
  b.method("AddMText", [](OdOxObject& self, const QVariantList& a) {
    // The three arguments are read before the entity is made, in the order the client gives them:
    // point, width, text.
    const OdGePoint3d at = point(a.value(0), tr("InsertionPoint"));
    const double width = mtextWidth(a, 1);
    const QString contents = mtextContents(a, 2);
    OdDbMTextPtr x = OdDbMText::createObject();
    x->setDatabaseDefaults(self.database());
    x->setLocation(at);
    x->setWidth(width);
    // The drawing's current text height and style, as the user's MTEXT takes them.
    const double height = self.database()->getTEXTSIZE();
    // Takes 2.5 when the drawing's text size is 0 or negative, since a text needs a height above
    // 0.
    x->setTextHeight(height > 0 ? height : 2.5);
    x->setContents(OdString(contents));
    const OdDbObjectId id = append(self, x.get());
    const OdDbObjectId style = self.database()->getTEXTSTYLE();
    // A current style that is null or erased is passed over, and the text keeps the style it has.
    if (!style.isNull() && !style.isErased())
      x->setTextStyle(style);
    return objectOut(self, id);
  });
  b.method("AddLightWeightPolyline", [](OdOxObject& self, const QVariantList& a) {
    const std::vector<OdGePoint2d> points = vertices(a.value(0), tr("VerticesList"));
    OdDbPolylinePtr p = OdDbPolyline::createObject();
    // Each vertex is added at the index after the last, so the order of the list is kept. Segments
    // start out straight; bulges are set afterwards with SetBulge.
    for (unsigned i = 0; i < points.size(); ++i)
      p->addVertexAt(i, points[i]);
    return objectOut(self, append(self, p.get()));
  });
  b.method("AddEllipse", [](OdOxObject& self, const QVariantList& a) {
    const OdGePoint3d center = point(a.value(0), tr("Center"));
    const OdGePoint3d major = point(a.value(1), tr("MajorAxis"));
    const OdGeVector3d axis(major.x, major.y, major.z);
    // Tested on the length and not for exact zeros, so that a vector too short to give a direction
    // is refused as well.
    if (axis.length() < 1e-12)
      invalid(tr("MajorAxis must not be the zero vector."));
    const double ratio = number(a, 2, tr("RadiusRatio"));
    if (ratio <= 0 || ratio > 1)
      invalid(tr("RadiusRatio is the minor axis over the major one: above 0 and at most 1, not %1.").arg(ratio));
    // In the plane of the world's z axis, as the user's ELLIPSE draws it; an axis along z has
    // no such plane.
    if (std::abs(axis.z) > 1e-12 * axis.length())
      invalid(tr("MajorAxis must lie in the x-y plane (its z must be 0)."));
    OdDbEllipsePtr e = OdDbEllipse::createObject();
    e->setCenter(center);
    // The normal is set before the major axis, because the axis is understood as lying in the
    // plane the normal gives.
    e->setNormal(OdGeVector3d(0, 0, 1));
    e->setMajorAxis(axis);
    e->setRadiusRatio(ratio);
    // The parameters run over a full turn, which makes the ellipse closed. A part of it is made
    // afterwards through StartParameter and EndParameter.
    e->setStartParam(0);
    e->setEndParam(2 * M_PI);
    return objectOut(self, append(self, e.get()));
  });
  // One body for both kinds: make creates the entity, and the rest is the same. The second point
  // only shows the direction: from (0, 0, 0) to (0, 5, 0) the stored direction is (0, 1, 0).
  // Points that coincide give none and are refused.
  auto unbounded = [&b](const char* member, auto make) {
    b.method(member, [make](OdOxObject& self, const QVariantList& a) {
      const OdGePoint3d first = point(a.value(0), tr("Point1"));
      const OdGePoint3d second = point(a.value(1), tr("Point2"));
      const OdGeVector3d dir = second - first;
      if (dir.length() < 1e-12)
        invalid(tr("Point1 and Point2 must differ."));
      auto e = make();
      e->setBasePoint(first);
      e->setUnitDir(dir.normal());
      return objectOut(self, append(self, e.get()));
    });
  };
  unbounded("AddRay", [] { return OdDbRay::createObject(); });
  unbounded("AddXline", [] { return OdDbXline::createObject(); });
  b.method("AddSolid", [](OdOxObject& self, const QVariantList& a) {
    // All four points are required, and a refusal tells by number which one was wrong. They are
    // passed on in the order given.
    OdGePoint3d p[4];
    for (int i = 0; i < 4; ++i)
      p[i] = point(a.value(i), tr("Point%1").arg(i + 1));
    OdDbSolidPtr solid = OdDbSolid::createObject();
    solid->setPoints(p[0], p[1], p[2], p[3]);
    return objectOut(self, append(self, solid.get()));
  });
  b.method("Add3DPoly", [](OdOxObject& self, const QVariantList& a) {
    const std::vector<OdGePoint3d> points = triples(a.value(0), tr("PointsArray"));
    OdDb3dPolylinePtr poly = OdDb3dPolyline::createObject();
    // The polyline joins the block before it has vertices, so that they are appended to an object
    // that is already in the drawing. The points were all checked before that, so no bad point can
    // leave a polyline half filled.
    const OdDbObjectId id = append(self, poly.get());
    for (const OdGePoint3d& at : points) {
      OdDb3dPolylineVertexPtr vertex = OdDb3dPolylineVertex::createObject();
      vertex->setDatabaseDefaults(self.database());
      vertex->setPosition(at);
      poly->appendVertex(vertex.get());
    }
    return objectOut(self, id);
  });
  // A 2D polyline in the plane of the world's z axis, at the elevation of its first vertex.
  b.method("AddPolyline", [](OdOxObject& self, const QVariantList& a) {
    const std::vector<OdGePoint3d> points = triples(a.value(0), tr("VerticesList"));
    // Compared exactly with the first vertex, since the polyline has one elevation for all its
    // vertices.
    for (const OdGePoint3d& at : points)
      if (at.z != points.front().z)
        invalid(tr("The vertices of a polyline lie at one elevation: their z must be alike."));
    OdDb2dPolylinePtr poly = OdDb2dPolyline::createObject();
    poly->setElevation(points.front().z);
    const OdDbObjectId id = append(self, poly.get());
    for (const OdGePoint3d& at : points) {
      OdDb2dVertexPtr vertex = OdDb2dVertex::createObject();
      vertex->setDatabaseDefaults(self.database());
      // The height is held by the polyline, so the vertex itself gets z = 0. Points (0, 0, 5) and
      // (1, 0, 5) give elevation 5 and vertices (0, 0, 0) and (1, 0, 0).
      vertex->setPosition(OdGePoint3d(at.x, at.y, 0));
      poly->appendVertex(vertex.get());
    }
    return objectOut(self, id);
  });
  b.method("InsertBlock", [](OdOxObject& self, const QVariantList& a) {
    const OdGePoint3d at = point(a.value(0), tr("InsertionPoint"));
    const QString blockName = name(a, 1, tr("The block's name"));
    OdGeVector3d scale;
    // Arguments 2, 3 and 4 are the factors for x, y and z; the rotation follows as argument 5. As
    // with the properties of a reference, a negative factor mirrors and 0 is refused.
    for (int i = 0; i < 3; ++i) {
      const double f = number(a, 2 + i, tr("The scale factor"));
      if (f == 0)
        invalid(tr("A scale factor must not be 0."));
      (i == 0 ? scale.x : i == 1 ? scale.y : scale.z) = f;
    }
    const double rotation = angle(a, 5, tr("Rotation"));
    // All the numbers are read before the block is looked up. The block must exist in the drawing:
    // no file is searched for it.
    const OdDbObjectId blockId = recordNamed(self.database()->getBlockTableId(), blockName, tr("block"));
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(blockId.safeOpenObject().get());
    if (block->isLayout())
      invalid(tr("\"%1\" is the block of a layout and cannot be inserted.").arg(blockName));
    // A block holding a reference to itself would have to be drawn inside itself without end.
    if (blockId == self.id())
      invalid(tr("A block cannot be inserted into itself."));
    OdDbBlockReferencePtr r = OdDbBlockReference::createObject();
    r->setBlockTableRecord(blockId);
    r->setPosition(at);
    r->setScaleFactors(scale);
    r->setRotation(rotation);
    return objectOut(self, append(self, r.get()));
  });
}

// The records of a symbol table that are not erased.
std::vector<OdDbObjectId> records(const OdDbSymbolTable& table)
{
  // Collected anew at each call, in the order the table gives. Item and Count both go through
  // this, so their indexes and number agree as long as the table does not change between the
  // calls.
  std::vector<OdDbObjectId> ids;
  for (const OdDbObjectId& id : table.recordIds())
    if (!id.isErased())
      ids.push_back(id);
  return ids;
}

// A record of a new name for a table, of the table's own record kind.
OdDbSymbolTableRecordPtr newRecordFor(const OdDbSymbolTable& table)
{
  // Asks the table for its class, one kind after the other. A table of none of these kinds gets a
  // null pointer, which Add turns into a refusal.
  if (OdDbLayerTable::cast(&table).get())
    return OdDbLayerTableRecord::createObject();
  if (OdDbLinetypeTable::cast(&table).get())
    return OdDbLinetypeTableRecord::createObject();
  if (OdDbTextStyleTable::cast(&table).get())
    return OdDbTextStyleTableRecord::createObject();
  if (OdDbDimStyleTable::cast(&table).get())
    return OdDbDimStyleTableRecord::createObject();
  if (OdDbRegAppTable::cast(&table).get())
    return OdDbRegAppTableRecord::createObject();
  if (OdDbUCSTable::cast(&table).get())
    return OdDbUCSTableRecord::createObject();
  if (OdDbViewTable::cast(&table).get())
    return OdDbViewTableRecord::createObject();
  if (OdDbViewportTable::cast(&table).get())
    return OdDbViewportTableRecord::createObject();
  if (OdDbBlockTable::cast(&table).get())
    return OdDbBlockTableRecord::createObject();
  return OdDbSymbolTableRecordPtr();
}

void defineCollection(Table& t)
{
  Builder b{ t };
  b.get<OdDbSymbolTable>("Count", [](OdOxObject&, OdDbSymbolTable& table) { return QVariant(int(records(table).size())); });
  b.method("Item", [](OdOxObject& self, const QVariantList& a) {
    OdDbSymbolTablePtr table = open<OdDbSymbolTable>(self);
    qlonglong index = 0;
    // A number, or a text that reads as one, is taken as an index and the branch ends here.
    // Everything else goes on to the lookup by name.
    if (indexOf(a.value(0), index)) {
      const std::vector<OdDbObjectId> ids = records(*table);
      if (index < 0 || index >= qlonglong(ids.size()))
        invalid(tr("%1 is no index of the collection's %2 records.").arg(index).arg(ids.size()));
      return objectOut(self, ids[std::size_t(index)]);
    }
    const OdDbObjectId id = table->getAt(OdString(name(a, 0, tr("The name"))));
    if (id.isNull())
      invalid(tr("The collection has no record \"%1\".").arg(a.value(0).toString()));
    return objectOut(self, id);
  });
  b.method("List", [](OdOxObject& self, const QVariantList&) {
    OdDbSymbolTablePtr table = open<OdDbSymbolTable>(self);
    return listOut(self, records(*table));
  });
  // The record of that name, made when the table has none.
  b.method("Add", [](OdOxObject& self, const QVariantList& a) {
    const QString recordName = name(a, 0, tr("The name"));
    OdDbSymbolTablePtr table = open<OdDbSymbolTable>(self, OdDb::kForWrite);
    const OdDbObjectId existing = table->getAt(OdString(recordName));
    // A name that is taken is no error: the record that has it is returned unchanged. Calling Add
    // twice with "Walls" gives the same layer both times.
    if (!existing.isNull())
      return objectOut(self, existing);
    OdDbSymbolTableRecordPtr record = newRecordFor(*table);
    if (record.isNull())
      failed(tr("Records cannot be added to this table."));
    // The name is set before the record goes into the table, which finds its records by name.
    record->setName(OdString(recordName));
    return objectOut(self, table->add(record.get()));
  });
}

void defineDictionary(Table& t)
{
  Builder b{ t };
  // Gathers the names and ids of the entries that are not erased, in the iterator's order. It
  // captures nothing, so the members below can each keep a copy of it. Count, Item and List share
  // it and therefore agree on the indexes.
  auto entries = [](const OdDbDictionary& d) {
    std::vector<std::pair<QString, OdDbObjectId>> list;
    for (OdDbDictionaryIteratorPtr it = d.newIterator(); !it->done(); it->next())
      if (!it->objectId().isErased())
        list.emplace_back(it->name().qstr(), it->objectId());
    return list;
  };
  b.get<OdDbDictionary>("Count", [entries](OdOxObject&, OdDbDictionary& d) { return QVariant(int(entries(d).size())); });
  b.method("Item", [entries](OdOxObject& self, const QVariantList& a) {
    OdDbDictionaryPtr d = open<OdDbDictionary>(self);
    qlonglong index = 0;
    if (indexOf(a.value(0), index)) {
      const auto list = entries(*d);
      if (index < 0 || index >= qlonglong(list.size()))
        invalid(tr("%1 is no index of the dictionary's %2 entries.").arg(index).arg(list.size()));
      return objectOut(self, list[std::size_t(index)].second);
    }
    // Read with text and not with name, because a dictionary's key may hold characters that the
    // names of records cannot.
    const QString key = text(a, 0, tr("The name"));
    const OdDbObjectId id = d->getAt(OdString(key));
    if (id.isNull() || id.isErased())
      invalid(tr("The dictionary has no entry \"%1\".").arg(key));
    return objectOut(self, id);
  });
  b.method("List", [entries](OdOxObject& self, const QVariantList&) {
    OdDbDictionaryPtr d = open<OdDbDictionary>(self);
    std::vector<OdDbObjectId> ids;
    for (const auto& entry : entries(*d))
      ids.push_back(entry.second);
    return listOut(self, ids);
  });
  b.method("GetName", [](OdOxObject& self, const QVariantList& a) {
    OdDbDictionaryPtr d = open<OdDbDictionary>(self);
    const OdDbObjectId id = objectIn(self, a.value(0), tr("The object"));
    // Tested first, so that an object that is no entry is refused with a reason and not answered
    // with a name that means nothing.
    if (!d->has(id))
      invalid(tr("The object is no entry of the dictionary."));
    return QVariant(d->nameAt(id).qstr());
  });
  b.method("GetObject", [](OdOxObject& self, const QVariantList& a) {
    OdDbDictionaryPtr d = open<OdDbDictionary>(self);
    // Takes the text as a key in all cases. An entry with the key "12" can be had through this
    // member, while Item would read "12" as an index.
    const QString key = text(a, 0, tr("The name"));
    const OdDbObjectId id = d->getAt(OdString(key));
    if (id.isNull() || id.isErased())
      invalid(tr("The dictionary has no entry \"%1\".").arg(key));
    return objectOut(self, id);
  });
}

// Name of a symbol-table record, read and renamed.
void defineRecordName(Table& t)
{
  Builder b{ t };
  b.get<OdDbSymbolTableRecord>("Name", [](OdOxObject&, OdDbSymbolTableRecord& r) { return QVariant(r.getName().qstr()); });
  b.set<OdDbSymbolTableRecord>("Name", [](OdOxObject& self, OdDbSymbolTableRecord& r, const QVariantList& a) {
    const QString newName = name(a, 0, tr("The name"));
    OdDbDatabase* db = self.database();
    const OdDbObjectId id = self.id();
    // The engine and other drawings know these records by their names, so they keep them. They are
    // recognised by id, which does not depend on how the name is written.
    if (id == db->getLayerZeroId() || id == db->getLinetypeContinuousId() || id == db->getLinetypeByLayerId() ||
        id == db->getModelSpaceId() || id == db->getPaperSpaceId())
      invalid(tr("\"%1\" cannot be renamed.").arg(r.getName().qstr()));
    OdDbSymbolTablePtr table = OdDbSymbolTable::cast(r.ownerId().safeOpenObject().get());
    const OdDbObjectId other = table.isNull() ? OdDbObjectId() : table->getAt(OdString(newName));
    // A name that leads back to the record itself is let through, as when only upper and lower
    // case change.
    if (!other.isNull() && other != id)
      invalid(tr("\"%1\" is the name of another record.").arg(newName));
    r.setName(OdString(newName));
  });
}

void defineLayer(Table& t)
{
  defineRecordName(t);
  Builder b{ t };
  using L = OdDbLayerTableRecord;
  // The engine keeps the opposite, whether the layer is off, so the value is turned round both
  // when read and when set.
  b.get<L>("LayerOn", [](OdOxObject&, L& l) { return QVariant(!l.isOff()); });
  b.set<L>("LayerOn", [](OdOxObject&, L& l, const QVariantList& a) { l.setIsOff(!boolean(a, 0, tr("LayerOn"))); });
  b.get<L>("Freeze", [](OdOxObject&, L& l) { return QVariant(l.isFrozen()); });
  b.set<L>("Freeze", [](OdOxObject& self, L& l, const QVariantList& a) {
    const bool freeze = boolean(a, 0, tr("Freeze"));
    // Only freezing is refused. Thawing is allowed for any layer, the current one included.
    if (freeze && self.id() == self.database()->getCLAYER())
      invalid(tr("The current layer cannot be frozen."));
    l.setIsFrozen(freeze);
  });
  b.get<L>("Lock", [](OdOxObject&, L& l) { return QVariant(l.isLocked()); });
  b.set<L>("Lock", [](OdOxObject&, L& l, const QVariantList& a) { l.setIsLocked(boolean(a, 0, tr("Lock"))); });
  // In DXF a negative colour number marks a layer that is switched off. The sign is dropped, so
  // the client sees the same colour whether the layer is on or off.
  b.get<L>("Color", [](OdOxObject&, L& l) { return QVariant(int(std::abs(l.colorIndex()))); });
  b.set<L>("Color", [](OdOxObject&, L& l, const QVariantList& a) {
    const int color = colorIndex(a, 0);
    // colorIndex lets 0 and 256 through, by block and by layer. A layer is where those would look
    // for a colour, so it needs one of its own.
    if (color < 1 || color > 255)
      invalid(tr("A layer's colour is 1 to 255, not %1.").arg(color));
    l.setColorIndex(OdInt16(color));
  });
  b.get<L>("Linetype", [](OdOxObject&, L& l) { return QVariant(nameOf(l.linetypeObjectId())); });
  b.set<L>("Linetype", [](OdOxObject& self, L& l, const QVariantList& a) {
    const QString n = name(a, 0, tr("The line type"));
    // Both are records in the line-type table, so recordNamed would find them. They have to be
    // refused before the lookup.
    if (n.compare(QLatin1String("ByLayer"), Qt::CaseInsensitive) == 0 || n.compare(QLatin1String("ByBlock"), Qt::CaseInsensitive) == 0)
      invalid(tr("A layer's line type cannot be %1.").arg(n));
    l.setLinetypeObjectId(recordNamed(self.database()->getLinetypeTableId(), n, tr("line type")));
  });
  b.get<L>("Lineweight", [](OdOxObject&, L& l) { return QVariant(int(l.lineWeight())); });
  b.set<L>("Lineweight", [](OdOxObject&, L& l, const QVariantList& a) {
    const int w = integer(a, 0, tr("The lineweight"));
    // -1 and -2 stand for by layer and by block and are taken out for the reason given for
    // colours. The default, -3, and the fixed widths remain.
    if (!isLineweight(w) || w == -1 || w == -2)
      invalid(tr("%1 is no lineweight of a layer.").arg(w));
    l.setLineWeight(OdDb::LineWeight(w));
  });
  b.get<L>("Plottable", [](OdOxObject&, L& l) { return QVariant(l.isPlottable()); });
  b.set<L>("Plottable", [](OdOxObject&, L& l, const QVariantList& a) { l.setIsPlottable(boolean(a, 0, tr("Plottable"))); });
}

void defineTextStyle(Table& t)
{
  defineRecordName(t);
  Builder b{ t };
  using S = OdDbTextStyleTableRecord;
  b.get<S>("FontFile", [](OdOxObject&, S& s) { return QVariant(s.fileName().qstr()); });
  b.set<S>("FontFile", [](OdOxObject&, S& s, const QVariantList& a) {
    const QString file = text(a, 0, tr("The font file"));
    // Trimmed only for this test; the file name itself is stored as it was given.
    if (file.trimmed().isEmpty())
      invalid(tr("The font file must not be empty."));
    s.setFileName(OdString(file));
  });
  b.get<S>("Height", [](OdOxObject&, S& s) { return QVariant(s.textSize()); });
  b.set<S>("Height", [](OdOxObject&, S& s, const QVariantList& a) {
    const double h = number(a, 0, tr("The height"));
    // Zero is kept as a value with its own meaning, a height chosen for each text, so only
    // negative numbers are refused.
    if (h < 0)
      invalid(tr("The height must not be negative (0: given with each text)."));
    s.setTextSize(h);
  });
  b.get<S>("Width", [](OdOxObject&, S& s) { return QVariant(s.xScale()); });
  b.set<S>("Width", [](OdOxObject&, S& s, const QVariantList& a) { s.setXScale(positive(a, 0, tr("The width factor"))); });
  b.get<S>("ObliqueAngle", [](OdOxObject&, S& s) { return QVariant(s.obliquingAngle()); });
  b.set<S>("ObliqueAngle", [](OdOxObject&, S& s, const QVariantList& a) {
    // Within a half turn either way, in constant time.
    const double angle = std::remainder(number(a, 0, tr("ObliqueAngle")), 2 * M_PI);
    // The same limit as for a single text: 85 degrees is 1.4835 in radians, and an angle given as
    // 6.2 has already become -0.083.
    if (std::abs(angle) > 85 * M_PI / 180)
      invalid(tr("The oblique angle must lie within 85 degrees either way."));
    s.setObliquingAngle(angle);
  });
}

void defineLayout(Table& t)
{
  Builder b{ t };
  b.get<OdDbLayout>("Name", [](OdOxObject&, OdDbLayout& l) { return QVariant(l.getLayoutName().qstr()); });
  b.get<OdDbLayout>("Block", [](OdOxObject& self, OdDbLayout& l) { return objectOut(self, l.getBlockTableRecordId()); });
  b.get<OdDbLayout>("TabOrder", [](OdOxObject&, OdDbLayout& l) { return QVariant(l.getTabOrder()); });
  b.set<OdDbLayout>("TabOrder", [](OdOxObject& self, OdDbLayout& l, const QVariantList& a) {
    const int order = integer(a, 0, tr("The tab order"));
    const bool model = l.getBlockTableRecordId() == self.database()->getModelSpaceId();
    // The rule depends on the layout: model space takes 0 and nothing else, a sheet takes 1 or
    // more. A sheet can therefore not be put in front of model space.
    if (model ? order != 0 : order < 1)
      invalid(model ? tr("Model space's tab is always first (0).") : tr("A sheet's tab order is 1 or more, not %1.").arg(order));
    l.setTabOrder(order);
  });
  b.get<OdDbLayout>("ModelType",
                    [](OdOxObject& self, OdDbLayout& l) { return QVariant(l.getBlockTableRecordId() == self.database()->getModelSpaceId()); });
}

// The database's preferences: its header variables by the names clients know them.
void defineDatabasePreferences(Table& t)
{
  // Adds a bool property read from and written to the database. Builder is not used, because its
  // getters open the object behind the id, and the preferences have none. The functions and the
  // name are captured by value, as they are called long after this one has ended.
  auto flag = [&t](const char* name, std::function<bool(OdDbDatabase*)> get, std::function<void(OdDbDatabase*, bool)> set) {
    t.insert(QStringLiteral("Get.") + QLatin1String(name), [get](OdOxObject& self, const QVariantList&) { return QVariant(get(self.database())); });
    t.insert(QStringLiteral("Set.") + QLatin1String(name), [set, name](OdOxObject& self, const QVariantList& a) {
      set(self.database(), boolean(a, 0, QString::fromLatin1(name)));
      return QVariant();
    });
  };
  flag("SolidFill", [](OdDbDatabase* db) { return db->getFILLMODE() != 0; }, [](OdDbDatabase* db, bool v) { db->setFILLMODE(v ? 1 : 0); });
  flag("TextFrameDisplay", [](OdDbDatabase* db) { return db->getQTEXTMODE() != 0; }, [](OdDbDatabase* db, bool v) { db->setQTEXTMODE(v ? 1 : 0); });
  flag("DisplaySilhouette", [](OdDbDatabase* db) { return db->getDISPSILH() != 0; }, [](OdDbDatabase* db, bool v) { db->setDISPSILH(v ? 1 : 0); });
  flag("XRefLayerVisibility", [](OdDbDatabase* db) { return db->getVISRETAIN() != 0; }, [](OdDbDatabase* db, bool v) { db->setVISRETAIN(v ? 1 : 0); });
  flag("LineWeightDisplay", [](OdDbDatabase* db) { return db->getLWDISPLAY(); }, [](OdDbDatabase* db, bool v) { db->setLWDISPLAY(v); });
  flag("XRefEdit", [](OdDbDatabase* db) { return db->getXEDIT(); }, [](OdDbDatabase* db, bool v) { db->setXEDIT(v); });
  flag("AllowLongSymbolNames", [](OdDbDatabase* db) { return db->getEXTNAMES(); }, [](OdDbDatabase* db, bool v) { db->setEXTNAMES(v); });
  flag("OLELaunch", [](OdDbDatabase* db) { return db->getOLESTARTUP(); }, [](OdDbDatabase* db, bool v) { db->setOLESTARTUP(v); });
  // SORTENTS, one bit each.
  const std::pair<const char*, int> sorts[] = { { "ObjectSortBySelection", 1 }, { "ObjectSortBySnap", 2 }, { "ObjectSortByRedraws", 4 },
                                                { "ObjectSortByRegens", 8 }, { "ObjectSortByPlotting", 16 }, { "ObjectSortByPSOutput", 32 } };
  // Each property changes its own bit and leaves the others. With SORTENTS at 5, the bits 1 and 4,
  // switching ObjectSortBySnap on gives 7, and switching ObjectSortBySelection off gives 4. The
  // bit is copied into the functions, since the loop variable is gone when they run.
  for (const auto& [name, bit] : sorts)
    flag(name, [bit = bit](OdDbDatabase* db) { return (db->getSORTENTS() & bit) != 0; },
         [bit = bit](OdDbDatabase* db, bool v) { db->setSORTENTS(OdInt16(v ? (db->getSORTENTS() | bit) : (db->getSORTENTS() & ~bit))); });
  t.insert(QStringLiteral("Get.SegmentPerPolyline"), [](OdOxObject& self, const QVariantList&) { return QVariant(int(self.database()->getSPLINESEGS())); });
  t.insert(QStringLiteral("Set.SegmentPerPolyline"), [](OdOxObject& self, const QVariantList& a) {
    const int n = integer(a, 0, tr("SegmentPerPolyline"));
    // Tested before the cast to 16 bits, which would turn 70000 into 4464. A negative number is
    // allowed and kept with its sign.
    if (n == 0 || n < -32768 || n > 32767)
      invalid(tr("SegmentPerPolyline is -32768 to 32767 and not 0, not %1.").arg(n));
    self.database()->setSPLINESEGS(OdInt16(n));
    return QVariant();
  });
  t.insert(QStringLiteral("Get.MaxActiveViewports"), [](OdOxObject& self, const QVariantList&) { return QVariant(int(self.database()->getMAXACTVP())); });
  t.insert(QStringLiteral("Set.MaxActiveViewports"), [](OdOxObject& self, const QVariantList& a) {
    const int n = integer(a, 0, tr("MaxActiveViewports"));
    // These bounds also keep the number within the 16 bits it is stored in.
    if (n < 2 || n > 64)
      invalid(tr("MaxActiveViewports is 2 to 64, not %1.").arg(n));
    self.database()->setMAXACTVP(OdInt16(n));
    return QVariant();
  });
  // CELWEIGHT is the lineweight new entities get. Setting it does not touch those already drawn.
  t.insert(QStringLiteral("Get.Lineweight"), [](OdOxObject& self, const QVariantList&) { return QVariant(int(self.database()->getCELWEIGHT())); });
  t.insert(QStringLiteral("Set.Lineweight"), [](OdOxObject& self, const QVariantList& a) {
    const int w = integer(a, 0, tr("The lineweight"));
    if (!isLineweight(w))
      invalid(tr("%1 is no lineweight.").arg(w));
    self.database()->setCELWEIGHT(OdInt16(w));
    return QVariant();
  });
}

// ---- The database -----------------------------------------------------------------------------

void defineDatabase(Table& t)
{
  // Adds a read-only property that hands out an object of the drawing. The id is asked for at each
  // call, so the property follows the drawing when the id changes. A null id becomes a null
  // object, not an error.
  auto object = [&t](const char* name, std::function<OdDbObjectId(OdDbDatabase*)> id) {
    t.insert(QStringLiteral("Get.") + QLatin1String(name), [id](OdOxObject& self, const QVariantList&) {
      return QVariant::fromValue(self.owner()->objectOf(id(self.database())));
    });
  };
  object("ModelSpace", [](OdDbDatabase* db) { return db->getModelSpaceId(); });
  object("PaperSpace", [](OdDbDatabase* db) { return db->getPaperSpaceId(); });
  object("Blocks", [](OdDbDatabase* db) { return db->getBlockTableId(); });
  // With false the dictionary is not created if the drawing has none, so reading the property does
  // not change the drawing. The layouts and plot configurations below do the same.
  object("Groups", [](OdDbDatabase* db) { return db->getGroupDictionaryId(false); });
  object("DimStyles", [](OdDbDatabase* db) { return db->getDimStyleTableId(); });
  object("Layers", [](OdDbDatabase* db) { return db->getLayerTableId(); });
  object("Linetypes", [](OdDbDatabase* db) { return db->getLinetypeTableId(); });
  object("Dictionaries", [](OdDbDatabase* db) { return db->getNamedObjectsDictionaryId(); });
  object("RegisteredApplications", [](OdDbDatabase* db) { return db->getRegAppTableId(); });
  object("TextStyles", [](OdDbDatabase* db) { return db->getTextStyleTableId(); });
  object("UserCoordinateSystems", [](OdDbDatabase* db) { return db->getUCSTableId(); });
  object("Views", [](OdDbDatabase* db) { return db->getViewTableId(); });
  object("Viewports", [](OdDbDatabase* db) { return db->getViewportTableId(); });
  object("Layouts", [](OdDbDatabase* db) { return db->getLayoutDictionaryId(false); });
  object("PlotConfigurations", [](OdDbDatabase* db) { return db->getPlotSettingsDictionaryId(false); });
  t.insert(QStringLiteral("Get.ElevationModelSpace"),
           [](OdOxObject& self, const QVariantList&) { return QVariant(self.database()->getELEVATION()); });
  t.insert(QStringLiteral("Set.ElevationModelSpace"), [](OdOxObject& self, const QVariantList& a) {
    self.database()->setELEVATION(number(a, 0, tr("The elevation")));
    return QVariant();
  });
  t.insert(QStringLiteral("Get.ElevationPaperSpace"),
           [](OdOxObject& self, const QVariantList&) { return QVariant(self.database()->getPELEVATION()); });
  t.insert(QStringLiteral("Set.ElevationPaperSpace"), [](OdOxObject& self, const QVariantList& a) {
    self.database()->setPELEVATION(number(a, 0, tr("The elevation")));
    return QVariant();
  });
  // The model space's limits: lower left x, y, then upper right x, y.
  t.insert(QStringLiteral("Get.Limits"), [](OdOxObject& self, const QVariantList&) {
    const OdGePoint2d lo = self.database()->getLIMMIN(), hi = self.database()->getLIMMAX();
    return QVariant::fromValue(QList<double>{ lo.x, lo.y, hi.x, hi.y });
  });
  t.insert(QStringLiteral("Set.Limits"), [](OdOxObject& self, const QVariantList& a) {
    const QList<double> v = numbers(a.value(0), tr("The limits"));
    if (v.size() != 4)
      invalid(tr("The limits are four numbers (lower left x, y, upper right x, y), not %1.").arg(v.size()));
    for (double d : v)
      finite(d, tr("The limits"));
    // Corners that share an x or a y are refused too, since the limits would have no area. All
    // tests come before the first of the two calls, so a refusal leaves both corners as they were.
    if (v[0] >= v[2] || v[1] >= v[3])
      invalid(tr("The upper right corner of the limits must lie above and right of the lower left."));
    self.database()->setLIMMIN(OdGePoint2d(v[0], v[1]));
    self.database()->setLIMMAX(OdGePoint2d(v[2], v[3]));
    return QVariant();
  });
  // The drawing's materials: the named objects' dictionary of them, "/" when it has none.
  t.insert(QStringLiteral("Get.Materials"), [](OdOxObject& self, const QVariantList&) {
    OdDbDictionaryPtr named = OdDbDictionary::cast(self.database()->getNamedObjectsDictionaryId().safeOpenObject().get());
    const OdDbObjectId id = named.isNull() ? OdDbObjectId() : named->getAt(OdString(u"ACAD_MATERIAL"));
    // A dictionary that is missing or erased becomes a null id, and objectOut makes a null object
    // of it.
    return objectOut(self, id.isNull() || id.isErased() ? OdDbObjectId() : id);
  });
  // Copies of entities of the drawing, in the block of each (or the block given as "Owner"),
  // in the order given. Everything is checked before the first copy is made.
  t.insert(QStringLiteral("CopyObjects"), [](OdOxObject& self, const QVariantList& a) {
    // A value that is no list of objects gives an empty list here, and the member then returns an
    // empty list.
    const OdOxObjectList objects = a.value(0).value<OdOxObjectList>();
    const QVariantMap options = a.value(1).toMap();
    // An unknown option is refused and not ignored, so that a misspelt key does not put the copies
    // into another block than the one meant.
    for (auto it = options.constBegin(); it != options.constEnd(); ++it)
      if (it.key() != QLatin1String("Owner"))
        invalid(tr("CopyObjects takes the option Owner, not %1.").arg(it.key()));
    OdDbObjectId owner;
    if (options.contains(QStringLiteral("Owner"))) {
      owner = objectIn(self, options.value(QStringLiteral("Owner")), tr("Owner"));
      OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(owner.safeOpenObject().get());
      if (block.isNull())
        invalid(tr("Owner must be a block (model space, paper space or a block's definition)."));
    }
    // The first pass only looks: each object must belong to this drawing, still exist, be an
    // entity and have no parts. An object listed twice is kept twice and gets two copies.
    std::vector<OdDbObjectId> ids;
    for (const OdOxObjectPtr& object : objects) {
      const OdDbObjectId id = objectIn(self, QVariant::fromValue(object), tr("An object to copy"));
      OdDbEntityPtr entity = OdDbEntity::cast(id.safeOpenObject().get());
      if (entity.isNull())
        invalid(tr("Only entities are copied; %1 is a %2.").arg(id.getHandle().ascii().qstr(), id.safeOpenObject()->isA()->name().qstr()));
      refuseParts(*entity);
      ids.push_back(id);
    }
    std::vector<OdDbObjectId> copies;
    for (const OdDbObjectId& id : ids) {
      OdDbEntityPtr entity = OdDbEntity::cast(id.safeOpenObject().get());
      OdDbEntityPtr copy = OdDbEntity::cast(entity->clone().get());
      if (copy.isNull())
        failed(tr("The entity %1 cannot be copied.").arg(id.getHandle().ascii().qstr()));
      // Without the option each copy joins the block of its own original, so one call can add to
      // several blocks.
      const OdDbObjectId target = owner.isNull() ? entity->ownerId() : owner;
      OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(target.safeOpenObject(OdDb::kForWrite).get());
      if (block.isNull())
        failed(tr("The entity %1 belongs to no block.").arg(id.getHandle().ascii().qstr()));
      copies.push_back(block->appendOdDbEntity(copy.get()));
    }
    return listOut(self, copies);
  });
  t.insert(QStringLiteral("Get.Preferences"),
           [](OdOxObject& self, const QVariantList&) { return QVariant::fromValue(self.owner()->preferences()); });
  t.insert(QStringLiteral("HandleToObject"), [](OdOxObject& self, const QVariantList& a) {
    const QString handle = a.value(0).toString().trimmed();
    bool ok = false;
    // Converted only to learn whether the text is a hexadecimal number, as "2A" is; the handle is
    // then made from the text itself. A text that is no number leads to a null id and, through
    // objectOf, to the refusal below.
    handle.toULongLong(&ok, 16);
    const OdDbObjectId id = ok ? self.database()->getOdDbObjectId(OdDbHandle(OdString(handle))) : OdDbObjectId();
    OdOxObjectPtr object = self.owner()->objectOf(id);
    if (!object)
      invalid(tr("%1 is not the handle of an object of this drawing.").arg(handle));
    return QVariant::fromValue(object);
  });
  t.insert(QStringLiteral("ObjectIdToObject"), [](OdOxObject& self, const QVariantList& a) {
    OdOxObjectPtr object = self.owner()->objectOfObjectId(integer(a, 0, tr("The object id")));
    // The registry keeps erased objects under their numbers, so finding one is not enough and it
    // must also be alive.
    if (!object || !object->isAlive())
      invalid(tr("%1 is the id of no object of this drawing.").arg(a.value(0).toInt()));
    return QVariant::fromValue(object);
  });
}

// Every interface's members, made once.
const QHash<QString, Table>& tables()
{
  // Built by the first caller; C++ makes sure that a local static is initialised once, even with
  // several threads.
  static const QHash<QString, Table> all = [] {
    QHash<QString, Table> t;
    // Each table is created by its name and passed on by reference. The reference is used only
    // during that call, because adding the next table may move the ones before it.
    defineObject(t[QStringLiteral("Object")]);
    defineEntity(t[QStringLiteral("Entity")]);
    defineLine(t[QStringLiteral("Line")]);
    defineCircle(t[QStringLiteral("Circle")]);
    defineArc(t[QStringLiteral("Arc")]);
    definePoint(t[QStringLiteral("Point")]);
    defineText(t[QStringLiteral("Text")]);
    defineMText(t[QStringLiteral("MText")]);
    defineLWPolyline(t[QStringLiteral("LWPolyline")]);
    defineEllipse(t[QStringLiteral("Ellipse")]);
    defineUnbounded<OdDbRay>(t[QStringLiteral("Ray")]);
    defineUnbounded<OdDbXline>(t[QStringLiteral("Xline")]);
    definePolyline<OdDb2dPolyline>(t[QStringLiteral("Polyline")]);
    definePolyline<OdDb3dPolyline>(t[QStringLiteral("Polyline3D")]);
    defineBlockReference(t[QStringLiteral("BlockReference")]);
    defineAttributeReference(t[QStringLiteral("AttributeReference")]);
    defineBlock(t[QStringLiteral("Block")]);
    defineCollection(t[QStringLiteral("Collection")]);
    defineDictionary(t[QStringLiteral("Dictionary")]);
    defineLayer(t[QStringLiteral("Layer")]);
    defineRecordName(t[QStringLiteral("Linetype")]);
    defineTextStyle(t[QStringLiteral("TextStyle")]);
    defineRecordName(t[QStringLiteral("DimStyle")]);
    defineRecordName(t[QStringLiteral("UCS")]);
    defineRecordName(t[QStringLiteral("View")]);
    defineRecordName(t[QStringLiteral("Viewport")]);
    defineRecordName(t[QStringLiteral("RegisteredApplication")]);
    defineLayout(t[QStringLiteral("Layout")]);
    defineDatabase(t[QStringLiteral("Database")]);
    defineDatabasePreferences(t[QStringLiteral("DatabasePreferences")]);
    // Done last and in one place, so that the define functions need not care about it and no
    // member is missed. The part after the last dot is the name used in messages: "Set.Radius"
    // gives "Radius", "AddLine" stays as it is.
    for (Table& members : t)
      for (auto it = members.begin(); it != members.end(); ++it)
        it.value() = namingRefusals(it.key().section(QLatin1Char('.'), -1), std::move(it.value()));
    return t;
  }();
  return all;
}

} // namespace

// Tries the interfaces in the order of the list, the general ones first: for a line Object, then
// Entity, then Line. A name defined in two of them is answered by the earlier. The pointer leads
// into the static tables, so callers need not copy it; null means that the member is not offered.
const Member* Find(const QStringList& interfaces, const QString& member)
{
  const QHash<QString, Table>& all = tables();
  for (const QString& name : interfaces) {
    auto table = all.constFind(name);
    if (table == all.constEnd())
      continue;
    auto it = table->constFind(member);
    if (it != table->constEnd())
      return &it.value();
  }
  return nullptr;
}

// Sorted because a hash has no fixed order. An unknown interface has no table and gives an empty
// list.
QStringList Offered(const QString& interfaceName)
{
  QStringList names = tables().value(interfaceName).keys();
  names.sort();
  return names;
}

namespace {

// "Object", then the kind's interface when there is one.
QStringList interfacesOfKind(const QString& first, const char* kind)
{
  // "Entity" and "Line" give Object, Entity, Line; an empty first with "Layer" gives Object,
  // Layer. Find searches in this order.
  QStringList out{ QStringLiteral("Object") };
  if (!first.isEmpty())
    out << first;
  if (kind)
    out << QString::fromLatin1(kind);
  return out;
}

} // namespace

// Goes by the class of the object and returns the first kind that fits, so the order of the two
// lists below matters. The lists are built once, and copying a QStringList only shares its data.
QStringList InterfacesOf(const OdDbObject* object)
{
  // Every object of a kind shares its kind's list: handing out an object copies none.
  static const QStringList kObject = interfacesOfKind(QString(), nullptr);
  if (!object)
    return kObject;
  struct Kind
  {
    // The function is stored and not the class it returns, so the class is asked for when an
    // object is compared with it.
    OdRxClass* (*desc)();
    const char* name;
  };
  if (OdDbEntity::cast(object).get()) {
    // The most derived kind first: an arc is a circle, an attribute a text.
    static const Kind kKinds[] = {
      { &OdDbLine::desc, "Line" },
      { &OdDbArc::desc, "Arc" },
      { &OdDbCircle::desc, "Circle" },
      { &OdDbPoint::desc, "Point" },
      { &OdDbAttribute::desc, "AttributeReference" },
      { &OdDbText::desc, "Text" },
      { &OdDbMText::desc, "MText" },
      { &OdDbPolyline::desc, "LWPolyline" },
      { &OdDbBlockReference::desc, "BlockReference" },
      { &OdDbEllipse::desc, "Ellipse" },
      { &OdDbRay::desc, "Ray" },
      { &OdDbXline::desc, "Xline" },
      { &OdDb2dPolyline::desc, "Polyline" },
      { &OdDb3dPolyline::desc, "Polyline3D" },
    };
    // Runs parallel to kKinds: the list at index i belongs to the kind at index i. It is built
    // from that array, so a kind added there needs no change here.
    static const std::vector<QStringList> kLists = [] {
      std::vector<QStringList> lists;
      for (const Kind& kind : kKinds)
        lists.push_back(interfacesOfKind(QStringLiteral("Entity"), kind.name));
      return lists;
    }();
    static const QStringList kEntity = interfacesOfKind(QStringLiteral("Entity"), nullptr);
    for (std::size_t i = 0; i < std::size(kKinds); ++i)
      if (object->isKindOf(kKinds[i].desc()))
        return kLists[i];
    // An entity of a kind without an interface of its own still offers the members common to all
    // entities.
    return kEntity;
  }
  // Asked only for objects that are no entities. The tables for layers, blocks and so on share the
  // one entry for symbol tables, so they all answer as Collection.
  static const Kind kRecords[] = {
    { &OdDbBlockTableRecord::desc, "Block" },
    { &OdDbLayerTableRecord::desc, "Layer" },
    { &OdDbLinetypeTableRecord::desc, "Linetype" },
    { &OdDbTextStyleTableRecord::desc, "TextStyle" },
    { &OdDbDimStyleTableRecord::desc, "DimStyle" },
    { &OdDbUCSTableRecord::desc, "UCS" },
    { &OdDbViewTableRecord::desc, "View" },
    { &OdDbViewportTableRecord::desc, "Viewport" },
    { &OdDbRegAppTableRecord::desc, "RegisteredApplication" },
    { &OdDbLayout::desc, "Layout" },
    { &OdDbSymbolTable::desc, "Collection" },
    { &OdDbDictionary::desc, "Dictionary" },
  };
  static const std::vector<QStringList> kRecordLists = [] {
    std::vector<QStringList> lists;
    for (const Kind& kind : kRecords)
      lists.push_back(interfacesOfKind(QString(), kind.name));
    return lists;
  }();
  // The index found in kRecords picks the list at the same place in kRecordLists, as with the
  // entities above. An object that fits none of them offers only the members of Object.
  for (std::size_t i = 0; i < std::size(kRecords); ++i)
    if (object->isKindOf(kRecords[i].desc()))
      return kRecordLists[i];
  return kObject;
}

} // namespace OdOxMembers
