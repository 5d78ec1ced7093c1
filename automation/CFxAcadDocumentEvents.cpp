/*
 * Passes save and command events to the listeners of an automation object. The reactor's callback
 * drops notifications for commands run in other documents, counts the commands begun, and calls
 * the matching firing function, which emits the event by name with a single text argument. The
 * callback does not reach the two save functions; the code that saves calls those through the
 * proxy.
 */
#include "CFxAcadDocumentEvents.h"

#include "CFxAutomationObject.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxSystemServices.h"

void CProxy_DAcadDocumentEvents::Fire_BeginSave(const QString& fileName)
{
  m_source.Emit("BeginSave", fileName);
}

void CProxy_DAcadDocumentEvents::Fire_EndSave(const QString& fileName)
{
  m_source.Emit("EndSave", fileName);
}

void CProxy_DAcadDocumentEvents::Fire_BeginCommand(const QString& commandName)
{
  m_source.Emit("BeginCommand", commandName);
}

void CProxy_DAcadDocumentEvents::Fire_EndCommand(const QString& commandName)
{
  m_source.Emit("EndCommand", commandName);
}

void CProxy_DAcadDocumentEvents::Fire_CommandCancelled(const QString& commandName)
{
  m_source.Emit("CommandCancelled", commandName);
}

void CProxy_DAcadDocumentEvents::Fire_CommandFailed(const QString& commandName)
{
  m_source.Emit("CommandFailed", commandName);
}

CFxAcadDocumentEvents::CFxAcadDocumentEvents(CFxAutomationObject& source, std::function<CFxDocument*()> document)
    : m_proxy(source)
    , m_document(std::move(document))
    , m_reactor([this](CFxAutomationEventsReactor::Kind kind, const OdString& text, OdEdCommandContext* context) {
      // Without a context the command cannot be traced to a document, so it is ignored.
      if (!context)
        return;
      // Only the commands of this document's drawing.
      CFxDocument* own = m_document();
      CFxSystemServices* services = GetFxSystemServices();
      CFxDocumentManager* manager = services ? services->GetDocumentManager() : nullptr;
      // The test of own matters while detached: it is null then, and a lookup that found no
      // document would compare equal to it.
      if (!own || !manager || manager->FindDocumentByCommandContext(context) != own)
        return;
      if (kind == CFxAutomationEventsReactor::BeginCommand) {
        ++m_open;
        m_proxy.Fire_BeginCommand(text.qstr());
        return;
      }
      const bool ends = kind == CFxAutomationEventsReactor::EndCommand || kind == CFxAutomationEventsReactor::CommandCancelled
          || kind == CFxAutomationEventsReactor::CommandFailed;
      // Commands may nest: two begins and one end leave m_open at 1, so the outer command's end is
      // still announced.
      if (!ends || m_open == 0)
        return;
      --m_open;
      if (kind == CFxAutomationEventsReactor::EndCommand)
        m_proxy.Fire_EndCommand(text.qstr());
      else if (kind == CFxAutomationEventsReactor::CommandCancelled)
        m_proxy.Fire_CommandCancelled(text.qstr());
      else
        m_proxy.Fire_CommandFailed(text.qstr());
    })
{
}
