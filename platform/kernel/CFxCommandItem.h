#pragma once
// CFxCommandItem: one typed item of a command string, and the chain built from a list of
// them. Each item is a type code with a value of the kind the code takes:
//
//   1000 text           (CFxString)   text that the parser cuts into tokens
//   5005 token          (CFxString)   one finished token
//   5003 16-bit integer (int, must fit 16 bits)
//   5010 32-bit integer (int)
//   5009 point          (OdGePoint3d)
//   5006 object         (OdDbObjectId)
//   5007 selection set  (OdRxObject*)
//   -5002 cancel        (no value)
//
// Any other code, or a value of the wrong kind for the code, is refused with
// OdError(eInvalidResBuf) naming the code, so no caller can pass a value the chain would
// misread:
//
//   BuildChain({ CFxCommandItem::Cancel(), CFxCommandItem::Cancel(), { 5005, u"_CLOSE" } })
#include "CFxString.h"
#include "OdDbObjectId.h"
#include "OdGePoint3d.h"
#include "OdResBuf.h"

#include <initializer_list>

class CFxCommandItem
{
public:
  enum Code {
    kText = 1000,
    kToken = 5005,
    kInt16 = 5003,
    kInt32 = 5010,
    kPoint = 5009,
    kObject = 5006,
    kSelectionSet = 5007,
    kCancel = -5002
  };

  explicit CFxCommandItem(int code);                         // -5002
  CFxCommandItem(int code, const CFxString& text);           // 1000, 5005
  CFxCommandItem(int code, const char16_t* text);            // 1000, 5005
  CFxCommandItem(int code, int value);                       // 5003, 5010
  CFxCommandItem(int code, const OdGePoint3d& point);        // 5009
  CFxCommandItem(int code, const OdDbObjectId& id);          // 5006
  CFxCommandItem(int code, OdRxObject* selectionSet);        // 5007

  static CFxCommandItem Text(const CFxString& text) { return CFxCommandItem(kText, text); }
  static CFxCommandItem Token(const CFxString& text) { return CFxCommandItem(kToken, text); }
  static CFxCommandItem Cancel() { return CFxCommandItem(kCancel); }

  // A new result buffer holding the item.
  OdResBufPtr ToResBuf() const;

  // The chain of the items in order; null for an empty list.
  static OdResBufPtr BuildChain(std::initializer_list<CFxCommandItem> items);
  // Whether the command-string entry accepts a type code.
  static bool IsAcceptedCode(int code);

private:
  enum Kind { kNoValue, kString, kInteger, kPointValue, kId, kRxObject };
  static void Check(int code, Kind kind);

  int m_code = kCancel;
  CFxString m_text;
  int m_int = 0;
  OdGePoint3d m_point;
  OdDbObjectId m_id;
  OdRxObjectPtr m_object;
};
