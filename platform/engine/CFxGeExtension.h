#pragma once
// CFxGeExtension: the geometry library's hook into the application. Its operations are the
// library's own; an application that replaces none of them installs one so that the library
// finds a hook object.
class CFxGeExtension
{
public:
  virtual ~CFxGeExtension();

protected:
  CFxGeExtension();
};

void SetFxGeExtension(CFxGeExtension* extension);
CFxGeExtension* GetFxGeExtension();
