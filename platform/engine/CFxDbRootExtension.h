#pragma once
// CFxDbRootExtension: the database-root library's hook into the application, for TrueType
// fonts: the face of a font collection that a descriptor names, and the installed font that a
// descriptor resolves to. Without an installed hook the library finds neither.
#include "OdString.h"

class OdTtfDescriptor;

class CFxDbRootExtension
{
public:
  virtual ~CFxDbRootExtension();
  // The face index inside the collection file at fontPath; 0 when unknown.
  virtual int getTtcFaceIndex(const OdString& fontPath, const OdTtfDescriptor& descriptor);
  // The installed font for the descriptor: out gets its file and typeface names, path its
  // file's full path; false (outputs untouched) when there is none.
  virtual bool resolveTtfDescriptor(const OdTtfDescriptor& in, OdTtfDescriptor& out, OdString& path);

protected:
  CFxDbRootExtension();
};

void SetFxDbRootExtension(CFxDbRootExtension* extension);
CFxDbRootExtension* GetFxDbRootExtension();
