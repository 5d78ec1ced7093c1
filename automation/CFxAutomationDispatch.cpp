/*
 * Counts references to a handle that copies the object's path and interface name when made, so
 * both can still be answered after Detach.
 */
#include "CFxAutomationDispatch.h"

#include "CFxAutomationObject.h"

CFxAutomationDispatch::CFxAutomationDispatch(CFxAutomationObject* object, const QString& busName)
  : m_object(object), m_busName(busName), m_path(object ? object->Path() : QString()),
    m_interface(object ? object->InterfaceName() : QString())
{
}

unsigned long CFxAutomationDispatch::AddRef() { return ++m_count; }

unsigned long CFxAutomationDispatch::Release()
{
  // Kept in a local, since the count is gone after the delete.
  const unsigned long left = --m_count;
  if (left == 0)
    delete this;
  return left;
}
