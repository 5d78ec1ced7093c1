/*
 * Turns typed values into the result-buffer chain that command input is sent as. Each constructor
 * stores its value and then has the code checked against the kind of value it was given, throwing
 * on a mismatch, so an item that exists can be converted without further checks. Building a chain
 * converts the items one by one and links them in list order.
 */
#include "CFxCommandItem.h"

#include "OdError.h"

#include <QCoreApplication>

namespace {
[[noreturn]] void refuse(int code, const char* what)
{
  throw OdError(eInvalidResBuf, OdString(QCoreApplication::translate("CFxCommandItem", "Command item %1: %2")
                                             .arg(code)
                                             .arg(QCoreApplication::translate("CFxCommandItem", what))));
}
} // namespace

// Accepts the same codes as Check and ToResBuf; a new code has to be added to all three.
bool CFxCommandItem::IsAcceptedCode(int code)
{
  switch (code) {
  case kText:
  case kToken:
  case kInt16:
  case kInt32:
  case kPoint:
  case kObject:
  case kSelectionSet:
  case kCancel:
    return true;
  default:
    return false;
  }
}

void CFxCommandItem::Check(int code, Kind kind)
{
  Kind wanted = kNoValue;
  switch (code) {
  case kText:
  case kToken: wanted = kString; break;
  case kInt16:
  case kInt32: wanted = kInteger; break;
  case kPoint: wanted = kPointValue; break;
  case kObject: wanted = kId; break;
  case kSelectionSet: wanted = kRxObject; break;
  case kCancel: wanted = kNoValue; break;
  default: refuse(code, QT_TRANSLATE_NOOP("CFxCommandItem", "unknown type code"));
  }
  // Code 5005 wants a string, so 5005 with an int throws here, as does 5005 with no value.
  if (kind != wanted)
    refuse(code, QT_TRANSLATE_NOOP("CFxCommandItem", "value of the wrong kind for this type code"));
}

CFxCommandItem::CFxCommandItem(int code) : m_code(code) { Check(code, kNoValue); }
CFxCommandItem::CFxCommandItem(int code, const CFxString& text) : m_code(code), m_text(text) { Check(code, kString); }
// Null text becomes an empty string before the check, so it is accepted as an empty item.
CFxCommandItem::CFxCommandItem(int code, const char16_t* text) : m_code(code), m_text(text ? CFxString(text) : CFxString())
{
  Check(code, kString);
}
CFxCommandItem::CFxCommandItem(int code, int value) : m_code(code), m_int(value)
{
  Check(code, kInteger);
  // ToResBuf narrows this value to OdInt16, where 40000 would turn into -25536.
  if (code == kInt16 && (value < -32768 || value > 32767))
    refuse(code, QT_TRANSLATE_NOOP("CFxCommandItem", "value does not fit 16 bits"));
}
CFxCommandItem::CFxCommandItem(int code, const OdGePoint3d& point) : m_code(code), m_point(point) { Check(code, kPointValue); }
CFxCommandItem::CFxCommandItem(int code, const OdDbObjectId& id) : m_code(code), m_id(id) { Check(code, kId); }
CFxCommandItem::CFxCommandItem(int code, OdRxObject* selectionSet) : m_code(code), m_object(selectionSet)
{
  Check(code, kRxObject);
}

OdResBufPtr CFxCommandItem::ToResBuf() const
{
  switch (m_code) {
  case kText:
  case kToken: return OdResBuf::newRb(m_code, m_text.toOdString());
  case kInt16: return OdResBuf::newRb(m_code, OdInt16(m_int));
  case kInt32: return OdResBuf::newRb(m_code, OdInt32(m_int));
  case kPoint: return OdResBuf::newRb(m_code, m_point);
  case kObject: {
    OdResBufPtr rb = OdResBuf::newRb(m_code);
    rb->setObjectId(m_id);
    return rb;
  }
  case kSelectionSet: {
    OdResBufPtr rb = OdResBuf::newRb(m_code);
    rb->setRxObject(m_object.get());
    return rb;
  }
  // Only the cancel code gets here, as the constructors refuse unknown ones; it carries no value.
  default: return OdResBuf::newRb(m_code);
  }
}

OdResBufPtr CFxCommandItem::BuildChain(std::initializer_list<CFxCommandItem> items)
{
  OdResBufPtr first;
  OdResBuf* last = nullptr;
  for (const CFxCommandItem& item : items) {
    OdResBufPtr rb = item.ToResBuf();
    if (last)
      last->setNext(rb.get());
    else
      first = rb;
    // The raw pointer only marks the tail; first keeps the head, and so the chain, alive.
    last = rb.get();
  }
  return first;
}
