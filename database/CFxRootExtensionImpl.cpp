/*
 * Reads and rewrites the flag bits of the editor reactors in a list, passing over null entries and
 * objects of other classes, and sends messages and errors to the exception log. An error is
 * reduced to its description and then passes the same debug mode check as a message.
 */
#include "CFxRootExtensionImpl.h"

#include "CFxEditorReactor.h"
#include "OdError.h"
#include "OdString.h"

namespace {
CFxEditorReactor* editorReactor(const OdSmartPtr<OdRxObject>& object)
{
  return object.isNull() ? nullptr : CFxEditorReactor::cast(object.get()).get();
}
} // namespace

bool CFxRootExtensionImpl::collectEditorReactorFlags(const OdArray<OdSmartPtr<OdRxObject>>& reactors)
{
  bool any = false;
  for (const OdSmartPtr<OdRxObject>& object : reactors)
    if (CFxEditorReactor* reactor = editorReactor(object)) {
      // Once one reactor has shown bit 0x1 the flags of the others are no longer read, but the
      // reset below still runs for each of them.
      any = any || (reactor->flags() & 0x1) != 0;
      reactor->setFlags(0);
    }
  return any;
}

bool CFxRootExtensionImpl::markEditorReactors(const OdArray<OdSmartPtr<OdRxObject>>& reactors)
{
  for (const OdSmartPtr<OdRxObject>& object : reactors)
    if (CFxEditorReactor* reactor = editorReactor(object))
      reactor->setFlags(OdUInt8(reactor->flags() | 0x2));
  return true;
}

void CFxRootExtensionImpl::logException(const OdString* message, const OdString* file, const OdString* line)
{
  // An empty m_debugMode has to be caught before the call, since calling an empty std::function
  // throws.
  if (!message || !m_debugMode || !(m_debugMode() & kLogExceptions))
    return;
  const QString fileText = file ? file->qstr() : QString();
  const QString lineText = line ? line->qstr() : QString();
  m_log.append(message->qstr(), file ? &fileText : nullptr, line ? &lineText : nullptr);
}

void CFxRootExtensionImpl::logError(const OdError* error, const OdString* file, const OdString* line)
{
  if (!error || error->code() == eOk)
    return;
  const OdString description = error->description();
  logException(&description, file, line);
}
