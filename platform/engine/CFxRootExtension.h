#pragma once
// CFxRootExtension: the root library's hook into the application: flags it keeps on the
// application's editor reactors, and the log of the exceptions it reports.
#include "OdArray.h"
#include "OdSmartPtr.h"

class OdError;
class OdRxObject;
class OdString;

class CFxRootExtension
{
public:
  virtual ~CFxRootExtension();
  // Reads and clears the reactors' flags; true when one of them had the first flag.
  virtual bool collectEditorReactorFlags(const OdArray<OdSmartPtr<OdRxObject>>& reactors);
  // Sets the second flag on each reactor.
  virtual bool markEditorReactors(const OdArray<OdSmartPtr<OdRxObject>>& reactors);
  // An exception the library met, with the source file and line where known (may be null).
  virtual void logException(const OdString* message, const OdString* file, const OdString* line);
  virtual void logError(const OdError* error, const OdString* file, const OdString* line);

protected:
  CFxRootExtension();
};

void SetFxRootExtension(CFxRootExtension* extension);
CFxRootExtension* GetFxRootExtension();
