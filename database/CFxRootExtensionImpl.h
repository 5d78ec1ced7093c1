#pragma once
// CFxRootExtensionImpl: the program's root-library hook: the flags the engine keeps on the
// program's editor reactors, and the exception log, written while DEBUGMODE has bit 0x40.
#include "CFxExceptionLog.h"
#include "CFxRootExtension.h"
#include "OdTypes.h"

#include <functional>

class CFxRootExtensionImpl : public CFxRootExtension
{
public:
  // debugMode reads DEBUGMODE (the host services' value); without it nothing is logged.
  explicit CFxRootExtensionImpl(std::function<OdInt32()> debugMode, const CFxExceptionLog& log = CFxExceptionLog())
    : m_debugMode(std::move(debugMode)), m_log(log) {}

  bool collectEditorReactorFlags(const OdArray<OdSmartPtr<OdRxObject>>& reactors) override;
  bool markEditorReactors(const OdArray<OdSmartPtr<OdRxObject>>& reactors) override;
  void logException(const OdString* message, const OdString* file, const OdString* line) override;
  void logError(const OdError* error, const OdString* file, const OdString* line) override;

  static constexpr OdInt32 kLogExceptions = 0x40;

private:
  std::function<OdInt32()> m_debugMode;
  CFxExceptionLog m_log;
};
