#pragma once
// LispBuiltins: the functions every LISP interpreter starts with (arithmetic, comparison,
// strings, points, lists, and the program's variables, commands, output and files).
class LispInterpreter;

class LispBuiltins
{
public:
  static void Register(LispInterpreter& lisp);
};
