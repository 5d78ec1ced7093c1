#pragma once
// CFxDBusValue: automation values on the bus. A VARIANT travels as "v" holding n, i, d, s, b,
// y or q for VT_I2, VT_I4, VT_R8, VT_BSTR, VT_BOOL, VT_UI1 and VT_UI2; arrays as ad, an, ai,
// as or av (one dimension) and aad (two dimensions, rows of dimension 1); an empty VARIANT is
// an empty av. Incoming values are read as hostile: nesting and sizes are bounded.
#include "OleAuto.h"

#include <QDBusArgument>
#include <QDBusVariant>
#include <QList>
#include <QVariant>

class CFxDBusValue
{
public:
  // Registers the bus types used (once; every call after the first does nothing).
  static void RegisterTypes();
  // The value to put into a "v". E_INVALIDARG for a variant type the bus form has no place for.
  static HRESULT ToDBus(const VARIANT& value, QVariant& out);
  // The VARIANT of a value the bus delivered (the content of a "v", already unwrapped, or a
  // QDBusArgument of a container); the target is initialised first. DISP_E_TYPEMISMATCH for
  // a bus type without a VARIANT form, E_INVALIDARG beyond the limits.
  static HRESULT FromDBus(const QVariant& value, VARIANT& out);

  static constexpr int kMaxDepth = 8;
  static constexpr qsizetype kMaxElements = 1 << 20;
};

