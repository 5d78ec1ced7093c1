#pragma once
// CFxLanguageChanges: a count of the program's language changes, for texts translated once and
// kept until the language changes (the application object hears of each change). Count() is
// for the application's thread: elsewhere, or without an application, it gives -1, which
// means "translate again". A new application object starts a new count that no earlier count
// equals.
class CFxLanguageChanges
{
public:
  static int Count();
};
