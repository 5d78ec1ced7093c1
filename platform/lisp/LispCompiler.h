#pragma once
// LispCompiler: compiles the body of a function once into a tree of steps (LispCode), so that a
// call runs the steps instead of taking its forms apart again. A step does what the interpreter
// does with the same form, in the same order, with the same messages, the same count against
// the depth limit and the same looks at the user's break. A form that is not well formed, or
// that only the interpreter handles (defun, lambda), becomes a step that hands the form to the
// interpreter, which raises its error when (and only when) the form is reached.
//
// Symbols are resolved when compiling: a variable is its symbol's value cell (bindings are
// dynamic), and a call looks its function up in the symbol when it runs, so that a function
// defined again later is the one called. Calls of the arithmetic and comparison built-ins on two
// integers are worked out in place while the symbol still holds that built-in.
#include "LispValue.h"

#include <memory>

class LispCode
{
public:
  LispCode() = default;
  LispCode(const LispCode&) = delete;
  LispCode& operator=(const LispCode&) = delete;
  virtual ~LispCode() = default;
  virtual LispValue Run(LispInterpreter& lisp) const = 0;
  // Whether the value is not nil: the same as Run, without making the value where it can.
  virtual bool Test(LispInterpreter& lisp) const { return !Run(lisp).isNil(); }
};

namespace LispCompiler {

// The forms of a body, compiled: run in order, the value of the last (nil for none).
std::shared_ptr<const LispCode> CompileBody(const LispValue& body);

} // namespace LispCompiler
