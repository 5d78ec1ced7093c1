#pragma once
// LispResBufConverter: LISP values to result buffers and back. Integers become 32-bit items,
// reals doubles, strings strings, lists of two or three numbers points, nil "none" and T the
// true item; other lists are written between list-begin and list-end items.
#include "LispInterpreter.h"
#include "OdResBuf.h"

class LispResBufConverter
{
public:
  // A chain for the value (a single item for an atom or a point).
  static OdResBufPtr ToResBuf(LispInterpreter& lisp, const LispValue& value);
  // One item for a command argument: strings as strings, numbers, points; nil and T as text.
  static OdResBufPtr ToCommandItem(LispInterpreter& lisp, const LispValue& value);
  // The value of one result buffer (not its chain); nil for a type without a LISP form.
  static LispValue FromResBuf(LispInterpreter& lisp, const OdResBuf* rb);
  // Whether the value is a list of two or three numbers.
  static bool IsPoint(const LispValue& value);
};
