/*
 * Converts between LISP values and result buffers in both directions. Going out, a value is first
 * tested for being a point, then written as a single item or, for other lists, as a chain between
 * begin and end markers. Coming back, one buffer is read at a time and its type code selects the
 * getter. The trip is not exact: symbols other than T, and lists inside lists, go out as strings
 * and would come back as strings.
 */
#include "LispResBufConverter.h"

#include "OdDxfCode.h"
#include "OdGePoint2d.h"
#include "OdGePoint3d.h"

#include <cmath>

// The walk gives up at a fourth item, so a long list costs no more than a short one. (1 2) is a
// point; (1) is too short, and (1 2 . 3) does not end in nil.
bool LispResBufConverter::IsPoint(const LispValue& value)
{
  int count = 0;
  LispValue rest = value;
  for (; rest.type() == LispType::Cons; rest = LispValue(AsCons(rest)->cdr)) {
    if (++count > 3 || !AsCons(rest)->car.isNumber())
      return false;
  }
  return rest.isNil() && count >= 2;
}

namespace {

// Only for a value that IsPoint accepts: the array has room for three numbers and the loop does
// not check. A missing third number stays 0.
OdGePoint3d Point(const LispValue& value, bool& has3)
{
  double c[3] = {0, 0, 0};
  int i = 0;
  for (LispValue rest = value; rest.type() == LispType::Cons; rest = LispValue(AsCons(rest)->cdr))
    c[i++] = AsCons(rest)->car.number();
  has3 = i == 3;
  return OdGePoint3d(c[0], c[1], c[2]);
}

// The tail is a plain pointer that holds no reference; it saves walking the chain for each
// addition.
void Append(OdResBufPtr& head, OdResBuf*& tail, const OdResBufPtr& rb)
{
  if (!tail) {
    head = rb;
    tail = rb.get();
  } else {
    tail->setNext(rb.get());
    tail = rb.get();
  }
}

OdResBufPtr Atom(LispInterpreter& lisp, const LispValue& value)
{
  switch (value.type()) {
  case LispType::Nil:
    return OdResBuf::newRb(OdResBuf::kRtNil);
  case LispType::Int:
    // An integer beyond 32 bits goes out as a double instead of being cut.
    if (value.integer() >= INT32_MIN && value.integer() <= INT32_MAX)
      return OdResBuf::newRb(OdResBuf::kRtInt32, OdInt32(value.integer()));
    return OdResBuf::newRb(OdResBuf::kRtDouble, double(value.integer()));
  case LispType::Real:
    return OdResBuf::newRb(OdResBuf::kRtDouble, value.real());
  case LispType::String:
    return OdResBuf::newRb(OdResBuf::kRtString, OdString(AsString(value)->text));
  case LispType::Symbol:
    // T is recognised by being the interpreter's own object, not by its name.
    if (value.object() == lisp.True().object())
      return OdResBuf::newRb(OdResBuf::kRtT);
    return OdResBuf::newRb(OdResBuf::kRtString, OdString(AsSymbol(value)->name));
  default:
    // Lists inside a list arrive here, points among them: the first item of ((0 0) 5) becomes the
    // text "(0 0)".
    return OdResBuf::newRb(OdResBuf::kRtString, OdString(lisp.Print(value, true)));
  }
}

} // namespace

OdResBufPtr LispResBufConverter::ToResBuf(LispInterpreter& lisp, const LispValue& value)
{
  // Nil as the whole value is "none", whereas Atom writes a nil inside a list as kRtNil.
  if (value.isNil())
    return OdResBuf::newRb(OdResBuf::kRtNone);
  // Must come before the list branch, since a point is a list too: (1 2) gives one item, (1 2 3 4)
  // six with its markers.
  if (IsPoint(value)) {
    bool has3 = false;
    const OdGePoint3d p = Point(value, has3);
    return has3 ? OdResBuf::newRb(OdResBuf::kRtPoint3d, p) : OdResBuf::newRb(OdResBuf::kRtPoint2d, OdGePoint2d(p.x, p.y));
  }
  if (value.type() != LispType::Cons)
    return Atom(lisp, value);
  // A list: its items, one level deep; nested lists are written as their text.
  OdResBufPtr head;
  OdResBuf* tail = nullptr;
  Append(head, tail, OdResBuf::newRb(OdResBuf::kRtListBeg));
  LispValue rest = value;
  for (; rest.type() == LispType::Cons; rest = LispValue(AsCons(rest)->cdr))
    Append(head, tail, Atom(lisp, AsCons(rest)->car));
  // (1 . 2) becomes five items: begin, 1, dot, 2, end.
  if (!rest.isNil()) {
    Append(head, tail, OdResBuf::newRb(OdResBuf::kRtDote));
    Append(head, tail, Atom(lisp, rest));
  }
  Append(head, tail, OdResBuf::newRb(OdResBuf::kRtListEnd));
  return head;
}

OdResBufPtr LispResBufConverter::ToCommandItem(LispInterpreter& lisp, const LispValue& value)
{
  if (IsPoint(value)) {
    bool has3 = false;
    // A point of two numbers also goes out as a 3D one, with z 0.
    return OdResBuf::newRb(OdResBuf::kRtPoint3d, Point(value, has3));
  }
  switch (value.type()) {
  case LispType::Int:
    return OdResBuf::newRb(OdResBuf::kRtInt32, OdInt32(value.integer()));
  case LispType::Real:
    return OdResBuf::newRb(OdResBuf::kRtDouble, value.real());
  case LispType::String:
    return OdResBuf::newRb(OdResBuf::kRtString, OdString(AsString(value)->text));
  default:
    return OdResBuf::newRb(OdResBuf::kRtString, OdString(lisp.Print(value, false)));
  }
}

LispValue LispResBufConverter::FromResBuf(LispInterpreter& lisp, const OdResBuf* rb)
{
  // The true item carries no value, so it is told by its type here; a null pointer or any other
  // item without a value gives nil.
  if (!rb || !rb->hasValue())
    return rb && rb->restype() == OdResBuf::kRtT ? lisp.True() : LispValue();
  switch (OdDxfCode::_getType(rb->restype())) {
  case OdDxfCode::Bool:
    return LispValue::Int(rb->getBool() ? 1 : 0);
  case OdDxfCode::Integer8:
  case OdDxfCode::Integer16:
  case OdDxfCode::Integer32:
  case OdDxfCode::Integer64:
    return LispValue::Int(rb->getInt64());
  case OdDxfCode::Double:
  case OdDxfCode::Angle:
    return LispValue::Real(rb->getDouble());
  case OdDxfCode::Point: {
    // A 2D point comes back as two numbers, without a z added.
    if (rb->restype() == OdResBuf::kRtPoint2d) {
      const OdGePoint2d p = rb->getPoint2d();
      return MakeCons(LispValue::Real(p.x), MakeCons(LispValue::Real(p.y), LispValue()));
    }
    const OdGePoint3d p = rb->getPoint3d();
    return MakeCons(LispValue::Real(p.x), MakeCons(LispValue::Real(p.y), MakeCons(LispValue::Real(p.z), LispValue())));
  }
  case OdDxfCode::Name:
  case OdDxfCode::String:
  case OdDxfCode::LayerName:
    return MakeString(rb->getString().qstr());
  default:
    return LispValue();
  }
}
