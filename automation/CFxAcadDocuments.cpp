/*
 * Serves calls on the set of open drawings by passing them to the document manager and answering
 * with the paths of wrapper objects. The map from document to wrapper is filled by
 * DocumentCreated, called by the constructor for drawings already open and by the manager for
 * later ones, and emptied by DocumentDestroyed and the destructor. Item, Add and Open look their
 * result up in that map through Required, so a drawing without a wrapper is answered as a failure
 * even when the manager has it.
 */
#include "CFxAcadDocuments.h"

#include "CFxAcadApplication.h"
#include "CFxAcadDocument.h"
#include "CFxAutomationValues.h"
#include "CFxDBusServer.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxDrawingView.h"
#include "CFxSystemServices.h"

#include <QCoreApplication>
#include <QDBusObjectPath>

namespace {

QString tr(const char* text)
{
  return QCoreApplication::translate("CFxAcadDocuments", text);
}

// Throws instead of returning null, both when the services are missing and when they have no
// manager, so the handlers below use the result unchecked.
CFxDocumentManager* documentManager()
{
  CFxSystemServices* services = GetFxSystemServices();
  CFxDocumentManager* manager = services ? services->GetDocumentManager() : nullptr;
  if (!manager)
    CFxAutomationError::Throw(CFxAutomationError::kFailed, tr("There is no document manager."));
  return manager;
}

} // namespace

CFxAcadDocuments::CFxAcadDocuments(CFxDBusServer* server, CFxAcadApplication* application)
    : CFxAutomationObject(server, QString::fromLatin1(kInterface), QStringLiteral("Documents"))
    , m_application(application)
{
  if (CFxSystemServices* services = GetFxSystemServices()) {
    if (CFxDocumentManager* manager = services->GetDocumentManager()) {
      // The manager can report drawings from here on, so the loop below tests WrapperOf and does
      // not wrap a drawing a second time.
      manager->AddReactor(this);
      m_listening = true;
      // A collection made while drawings are open (that of an application a client makes in
      // a running program) takes them in too: otherwise Count would count drawings that Item,
      // List and the application's ActiveDocument could never reach.
      for (unsigned short i = 0; i < manager->GetDocumentCount(); ++i)
        if (CFxDocument* document = manager->GetDocument(i); document && !WrapperOf(document))
          DocumentCreated(document);
    }
  }

  On("Item", [this](CFxAutomationCall& call) {
    const unsigned short index = CFxAutomationValues::ToIndex(call.in.value(0), "Index");
    CFxDocument* document = documentManager()->GetDocument(index);
    call.out << CFxAcadApplication::PathOf(
        Required(document, tr("There is no drawing %1 of this collection.").arg(index)));
  });
  On("List", [this](CFxAutomationCall& call) {
    QList<QDBusObjectPath> paths;
    CFxDocumentManager* manager = documentManager();
    for (unsigned short i = 0; i < manager->GetDocumentCount(); ++i) {
      // A drawing without a wrapper is left out, so the list can be shorter than Count, which asks
      // the manager alone.
      if (CFxAcadDocument* wrapper = WrapperOf(manager->GetDocument(i)))
        paths << QDBusObjectPath(wrapper->Path());
    }
    call.out << QVariant::fromValue(paths);
  });
  Property("Count", [] { return QVariant(int(documentManager()->GetDocumentCount())); });
  Property("Application", [] { return CFxAcadApplication::PathOf(CFxAcadApplication::GetAcadApplicationObject()); });
  On("Add", [this](CFxAutomationCall& call) {
    const QString templateName = CFxAutomationValues::OptionalText(call, "TemplateName");
    // Only DocumentCreated makes wrappers, so it must have run for the new drawing by the time
    // NewDocument returns; otherwise Required fails the call although there is a document.
    CFxDocument* document = documentManager()->NewDocument(CFxString(templateName), 0, OdString(), CFxString());
    call.out << CFxAcadApplication::PathOf(Required(
        document, templateName.isEmpty() ? tr("No new drawing was made.")
                                         : tr("No new drawing was made from the template %1.").arg(templateName)));
  });
  On("Open", [this](CFxAutomationCall& call) {
    const QString name = call.in.value(0).toString();
    const bool readOnly = CFxAutomationValues::OptionalBool(call, "ReadOnly", false);
    const QString password = CFxAutomationValues::OptionalText(call, "Password");
    CFxDocument* document =
        documentManager()->OpenDocument(CFxString(name), nullptr, readOnly ? 2 : 0, OdString(password));
    CFxAcadDocument* wrapper = Required(document, tr("The drawing %1 could not be opened.").arg(name));
    // Required has thrown for a null document, so it can be dereferenced here.
    if (CFxDrawingView* view = document->GetDrawingView())
      view->Redraw();
    call.out << CFxAcadApplication::PathOf(wrapper);
  });
  On("Close", [](CFxAutomationCall&) {
    CFxDocumentManager* manager = documentManager();
    // Each close makes the manager pick another active document while one is open.
    for (int guard = 0; guard < 0x10000; ++guard) {
      // Asked for afresh in each pass; the loop ends when no document is active. The bound of
      // 65536 passes ends it too if a drawing stays active after CloseDocument.
      CFxDocument* document = manager->GetActiveDocument();
      if (!document)
        break;
      // Holds a reference across the call, so the document is not freed while the manager is still
      // closing it.
      OdSmartPtr<CFxDocument> hold(document);
      manager->CloseDocument(document);
    }
  });
}

CFxAcadDocuments::~CFxAcadDocuments()
{
  // Unregisters first, so that no notice from the manager reaches the map while it is being
  // emptied. The services are fetched and tested again, since m_listening only tells that they
  // were there at construction.
  if (m_listening) {
    if (CFxSystemServices* services = GetFxSystemServices())
      if (CFxDocumentManager* manager = services->GetDocumentManager())
        manager->RemoveReactor(this);
  }
  // The wrappers are taken down as a closing drawing's are: detached, their paths gone.
  for (auto& entry : m_wrappers)
    entry.second->SetDocument(nullptr);
  m_wrappers.clear();
}

CFxAcadDocument* CFxAcadDocuments::WrapperOf(CFxDocument* document) const
{
  auto it = m_wrappers.find(document);
  return it == m_wrappers.end() ? nullptr : it->second.get();
}

CFxDocument* CFxAcadDocuments::DocumentOf(const QString& path) const
{
  for (const auto& entry : m_wrappers) {
    if (entry.second->Path() == path)
      return entry.first;
  }
  return nullptr;
}

CFxAcadDocument* CFxAcadDocuments::Required(CFxDocument* document, const QString& failure) const
{
  CFxAcadDocument* wrapper = document ? WrapperOf(document) : nullptr;
  if (!wrapper)
    CFxAutomationError::Throw(CFxAutomationError::kFailed, failure);
  return wrapper;
}

void CFxAcadDocuments::DocumentCreated(CFxDocument* document)
{
  if (!document)
    return;
  auto wrapper = std::make_unique<CFxAcadDocument>(Server(), this);
  // The wrapper gets its document before it enters the map, so WrapperOf does not hand out one
  // that is still waiting for it.
  wrapper->SetDocument(document);
  m_wrappers[document] = std::move(wrapper);
}

void CFxAcadDocuments::DocumentDestroyed(CFxDocument* document, const CFxString&)
{
  auto it = m_wrappers.find(document);
  if (it == m_wrappers.end())
    return;
  // Out of the map first: nothing hands the object out while it goes.
  std::unique_ptr<CFxAcadDocument> wrapper = std::move(it->second);
  m_wrappers.erase(it);
  wrapper->SetDocument(nullptr);
}
