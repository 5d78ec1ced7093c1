// The document's system variables: GetVariable and SetVariable through the engine's
// variable dictionary, with the automation value rules.
#include "CFxAcadDocument.h"
#include "CFxAutomationValues.h"
#include "CFxDatabase.h"
#include "OdError.h"
#include "OdSysVarInfo.h"
#include "VariantPoints.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>

namespace {

QString tr(const char* text)
{
  return QCoreApplication::translate("CFxAcadDocument", text);
}

// Group codes of the engine for 8-bit and boolean values.
constexpr int kRtInt8 = 280;
constexpr int kRtBool = 290;

// An unknown name as the error tells it: a client's name of any length comes back short.
[[noreturn]] void throwNoVariable(const QString& name)
{
  constexpr qsizetype kShown = 64;
  const QString shown = name.size() > kShown ? name.left(kShown) + QStringLiteral("...") : name;
  CFxAutomationError::Throw(CFxAutomationError::kFailed, tr("There is no system variable %1.").arg(shown));
}

OdSysVarInfoPtr entryOf(const QString& name)
{
  OdSysVarInfoPtr info = odSysVarInfo(OdString(name));
  if (info.isNull())
    throwNoVariable(name);
  return info;
}

OdResBufPtr currentValue(CFxDatabase* db, const QString& name)
{
  OdResBufPtr value;
  try {
    value = db->getSysVar(OdString(name));
  } catch (const OdError&) {
  }
  if (value.isNull())
    throwNoVariable(name);
  return value;
}

} // namespace

void CFxAcadDocument::VariableToVariant(const OdResBuf& rb, VARIANT& out, const QString& name)
{
  switch (rb.restype()) {
  case OdResBuf::kRtInt16: out.vt = VT_I2; out.iVal = rb.getInt16(); return;
  case OdResBuf::kRtInt32: out.vt = VT_I4; out.lVal = rb.getInt32(); return;
  case OdResBuf::kRtDouble:
  case OdResBuf::kRtAngle:
  case OdResBuf::kRtOrient: out.vt = VT_R8; out.dblVal = rb.getDouble(); return;
  case kRtBool: out.vt = VT_BOOL; out.boolVal = rb.getBool() ? VARIANT_TRUE : VARIANT_FALSE; return;
  case kRtInt8: out.vt = VT_I2; out.iVal = std::int16_t(rb.getInt8()); return;
  case OdResBuf::kRtString: {
    const QString text = rb.getString().qstr();
    out.vt = VT_BSTR;
    out.bstrVal = SysAllocStringLen(reinterpret_cast<const OLECHAR*>(text.utf16()), std::uint32_t(text.size()));
    return;
  }
  case OdResBuf::kRtPoint2d:
    CFxAutomationError::ThrowIfFailed(Point2dToVariant(out, rb.getPoint2d()), tr("%1 cannot be answered.").arg(name));
    return;
  case OdResBuf::kRtPoint3d:
    CFxAutomationError::ThrowIfFailed(Point3dToVariant(out, rb.getPoint3d()), tr("%1 cannot be answered.").arg(name));
    return;
  default:
    CFxAutomationError::Throw(CFxAutomationError::kFailed,
                              tr("The value of %1 (type %2) has no automation form.").arg(name).arg(rb.restype()));
  }
}

OdResBufPtr CFxAcadDocument::VariantToVariable(VARIANT& value, int currentType, const QString& name)
{
  // The variable's own type decides the conversion; a value that does not convert is refused
  // with the conversion's error.
  switch (currentType) {
  case OdResBuf::kRtDouble:
  case OdResBuf::kRtAngle:
  case OdResBuf::kRtOrient:
    if (value.vt != VT_R8)
      CFxAutomationValues::Change(value, VT_R8, "Value");
    break;
  case OdResBuf::kRtInt16:
    if (value.vt != VT_I2)
      CFxAutomationValues::Change(value, VT_I2, "Value");
    break;
  case OdResBuf::kRtInt32:
    if (value.vt != VT_I4)
      CFxAutomationValues::Change(value, VT_I4, "Value");
    break;
  case OdResBuf::kRtString:
    // A text variable takes a number as its text (the layer "5" for CLAYER), as number
    // variables take texts that hold numbers.
    if (value.vt != VT_BSTR)
      CFxAutomationValues::Change(value, VT_BSTR, "Value");
    break;
  default:
    break;
  }

  OdResBufPtr rb;
  bool narrowedFrom32 = false;
  switch (value.vt) {
  case VT_I2: rb = OdResBuf::newRb(OdResBuf::kRtInt16, OdInt16(value.iVal)); break;
  case VT_I4: rb = OdResBuf::newRb(OdResBuf::kRtInt32, OdInt32(value.lVal)); break;
  case VT_R8: rb = OdResBuf::newRb(OdResBuf::kRtDouble, value.dblVal); break;
  case VT_BSTR:
    rb = OdResBuf::newRb(OdResBuf::kRtString, OdString(QString::fromUtf16(value.bstrVal, SysStringLen(value.bstrVal))));
    break;
  case VT_BOOL: rb = OdResBuf::newRb(OdResBuf::kRtInt32, OdInt32(value.boolVal == VARIANT_TRUE ? 1 : 0)); break;
  case VT_ARRAY | VT_R8: {
    std::int32_t low = 0, high = -1;
    CFxAutomationError::ThrowIfFailed(SafeArrayGetLBound(value.parray, 1, &low), tr("Value is not a point."));
    CFxAutomationError::ThrowIfFailed(SafeArrayGetUBound(value.parray, 1, &high), tr("Value is not a point."));
    const std::int64_t count = std::int64_t(high) - low + 1;
    if (count == 2) {
      OdGePoint2d p;
      CFxAutomationError::ThrowIfFailed(VariantToPoint2d(value, p), tr("Value is not a 2D point."));
      rb = OdResBuf::newRb(OdResBuf::kRtPoint2d, p);
    } else if (count == 3) {
      OdGePoint3d p;
      CFxAutomationError::ThrowIfFailed(VariantToPoint3d(value, p), tr("Value is not a 3D point."));
      rb = OdResBuf::newRb(OdResBuf::kRtPoint3d, p);
    } else {
      CFxAutomationError::Throw(CFxAutomationError::kFailed,
                                tr("A point has two or three coordinates, not %1.").arg(count));
    }
    break;
  }
  default:
    CFxAutomationError::Throw(CFxAutomationError::kFailed,
                              tr("%1 cannot be set to a value of this type.").arg(name));
  }
  // A drawing's file has no words for what is not a finite number: such a value would be
  // written where no reader, this program's included, could read it back.
  const auto finite = [](std::initializer_list<double> numbers) {
    return std::all_of(numbers.begin(), numbers.end(), [](double d) { return std::isfinite(d); });
  };
  if ((rb->restype() == OdResBuf::kRtDouble && !finite({ rb->getDouble() }))
      || (rb->restype() == OdResBuf::kRtPoint2d && !finite({ rb->getPoint2d().x, rb->getPoint2d().y }))
      || (rb->restype() == OdResBuf::kRtPoint3d
          && !finite({ rb->getPoint3d().x, rb->getPoint3d().y, rb->getPoint3d().z })))
    CFxAutomationError::Throw(CFxAutomationError::kInvalidArgs,
                              tr("%1 takes finite numbers only, not infinity or NaN.").arg(name));
  // Integers go to the smallest type that holds them unchanged: a 32-bit value within the
  // signed 16-bit range as 16 bits; a 16-bit value (never one just narrowed) within the
  // signed 8-bit range as 8 bits.
  if (rb->restype() == OdResBuf::kRtInt32) {
    const OdInt32 n = rb->getInt32();
    if (n >= std::numeric_limits<OdInt16>::min() && n <= std::numeric_limits<OdInt16>::max()) {
      rb = OdResBuf::newRb(OdResBuf::kRtInt16, OdInt16(n));
      narrowedFrom32 = true;
    }
  }
  if (!narrowedFrom32 && rb->restype() == OdResBuf::kRtInt16) {
    const OdInt16 n = rb->getInt16();
    if (n >= std::numeric_limits<OdInt8>::min() && n <= std::numeric_limits<OdInt8>::max()) {
      rb = OdResBuf::newRb(kRtInt8);
      rb->setInt8(OdInt8(n));
    }
  }

  return rb;
}

void CFxAcadDocument::DefineVariables()
{
  On("GetVariable", [this](CFxAutomationCall& call) {
    const QString name = call.in.value(0).toString();
    CFxDatabase* db = Database();
    OdResBufPtr value = currentValue(db, name);
    OdSysVarInfoPtr info = entryOf(name);
    if (info->mapFunc())
      info->mapFunc()(db, value.get(), 0);
    CFxAutomationValues::Holder v;
    VariableToVariant(*value, v, name);
    call.out << CFxAutomationValues::ToBus(v);
  });

  On("SetVariable", [this](CFxAutomationCall& call) {
    const QString name = call.in.value(0).toString();
    CFxDatabase* db = Database();
    const OdResBufPtr current = currentValue(db, name);
    CFxAutomationValues::Holder value;
    CFxAutomationValues::FromBus(call.in.value(1), value, "Value");
    OdResBufPtr rb = VariantToVariable(value, current->restype(), name);
    OdSysVarInfoPtr info = entryOf(name);
    if (info->isReadOnly())
      CFxAutomationError::Throw(CFxAutomationError::kReadOnly, tr("%1 is read-only.").arg(name));
    if (info->mapFunc())
      info->mapFunc()(db, rb.get(), 1);
    try {
      db->setSysVar(OdString(name), rb.get());
    } catch (const OdError& error) {
      CFxAutomationError::Throw(CFxAutomationError::kFailed,
                                tr("%1 cannot be set to that value: %2").arg(name, error.description().qstr()));
    }
  });
}
