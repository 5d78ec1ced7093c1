#pragma once
// CFxDocumentManagerImpl: the list of open documents in the order they were made, the active
// one, the reactors, and new, open, activation and closing.
//
// Reactors are called without a lock: one removed during a notification leaves an empty entry
// that is skipped and compacted away at the next outermost notification; one added during a
// notification is first called by the next one.
//
// New and open run "_.DOCINIT" in the new document through the command runner (the command
// processing's entry, set by the service start-up). Without one the manager performs the
// loading request itself, as "_.DOCINIT" would.
#include "CFxActiveDatabaseProvider.h"
#include "CFxDocumentImpl.h"
#include "CFxDocumentManager.h"
#include "CFxDocumentManagerReactor.h"
#include "OdResBuf.h"

#include <deque>
#include <functional>
#include <map>
#include <vector>

class CFxDocumentManagerImpl : public CFxDocumentManager, public CFxActiveDatabaseProvider
{
public:
  // Runs a command chain as typed input in a document and answers the result chain.
  using CommandRunner = std::function<OdResBufPtr(CFxDocument* document, const OdResBufPtr& chain)>;
  // The tokens that the active document's input parser (or, without an active document, the
  // application's) has not processed yet; the source gives them up (its parser keeps none).
  using PendingInputSource = std::function<OdResBufPtr(CFxDocument* active)>;

  CFxDocumentManagerImpl();
  ~CFxDocumentManagerImpl() override;
  CFxDocumentManagerImpl(const CFxDocumentManagerImpl&) = delete;
  CFxDocumentManagerImpl& operator=(const CFxDocumentManagerImpl&) = delete;

  void SetCommandRunner(CommandRunner runner) { m_runner = std::move(runner); }
  void SetPendingInputSource(PendingInputSource source) { m_pendingInput = std::move(source); }

  // ---- CFxDocumentManager ----
  CFxDocument* GetActiveDocument() override { return m_active; }
  // CFxActiveDatabaseProvider: the active document's drawing, or null.
  OdDbDatabase* GetActiveDatabase() override;
  CFxDocument* NewDocument(const CFxString& templateFile, int kind, const OdString& text,
                           const CFxString& drawingName) override;
  CFxDocument* NewDocument(const CFxString& templateFile, const CFxDocumentRequest& request,
                           const OdString& text, const CFxString& drawingName) override;
  CFxDocument* OpenDocument(const CFxString& fileName, const OdCodePageId* codePage, int kind,
                            const OdString& password) override;
  CFxDocument* OpenDocument(const CFxString& fileName, const OdCodePageId* codePage,
                            const CFxDocumentRequest& request, const OdString& password) override;
  void CloseDocument(CFxDocument* document) override;
  OdString TakeOpenPassword(CFxDocument* document) override;
  unsigned short GetDocumentCount() const override { return static_cast<unsigned short>(m_documents.size()); }
  CFxDocument* GetDocument(unsigned short index) override;
  // The document at an index of the list (the crash-time release walks it this way).
  CFxDocument* GetDocumentAt(unsigned short index) { return GetDocument(index); }
  CFxDocument* FindDocumentByNumber(unsigned short number) override;
  CFxDocument* FindDocumentByFileName(const CFxString& fileName) override;
  CFxDocument* FindDocumentByDatabase(const OdDbDatabase* database) override;
  CFxDocument* FindDocumentByCommandContext(const OdEdCommandContext* context) override;
  CFxDocumentIteratorPtr NewIterator() override;
  void AddReactor(CFxDocumentManagerReactor* reactor) override;
  void RemoveReactor(CFxDocumentManagerReactor* reactor) override;
  CFxDocument* SetActiveDocument(CFxDocument* document) override;
  CFxDocument* SetActiveDocumentByWindow(QObject* window) override;
  void PushResourceModule(void* module) override;
  void PushMainResourceModule() override;
  void PopResourceModule() override;

  // ---- The manager's own ----
  // Closes every document, the most recently made first.
  void CloseAllDocuments();
  // Withdraws a half-made document: DocumentCreateCanceled, then CloseDocument.
  void CancelCreation(CFxDocument* document);
  // The smallest number from 0 that no open document has.
  OdUInt16 NextDocumentNumber() const;
  // The documents in list order.
  const std::vector<CFxDocumentImplPtr>& Documents() const { return m_documents; }
  // The resource module the bridge library was last handed (null: none yet).
  void* CurrentResourceModule() const { return m_appliedModule; }
  // The registered reactors, empty entries of removed ones included until compacted.
  const std::vector<CFxDocumentManagerReactor*>& GetReactors() const { return m_reactors; }

  // Calls the notification on every reactor (see the class comment).
  template <class... Params, class... Args>
  void Notify(void (CFxDocumentManagerReactor::*notification)(Params...), Args&&... args)
  {
    if (m_depth == 0)
      CompactReactors();
    ++m_depth;
    const size_t count = m_reactors.size();
    for (size_t i = 0; i < count; ++i) {
      if (CFxDocumentManagerReactor* reactor = m_reactors[i])
        (reactor->*notification)(args...);
    }
    --m_depth;
  }

private:
  friend class CFxDocumentLoader;
  CFxDocumentImpl* Find(const CFxDocument* document) const;
  void CompactReactors();
  // Makes, lists and initialises a document; the previous number is that of the active one.
  CFxDocumentImplPtr StartDocument(bool open, const CFxString& fileName, OdInt32& previousNumber);
  // Runs "_.DOCINIT"; withdraws the document when it got no drawing; answers it when active.
  CFxDocument* FinishDocument(CFxDocumentImpl* document, const OdResBufPtr& chain);
  OdResBufPtr RunCommand(CFxDocument* document, const OdResBufPtr& chain);
  void ApplyResourceModule();
  void ActivateSteps(CFxDocumentImpl* document);

  std::vector<CFxDocumentImplPtr> m_documents;
  std::vector<CFxDocumentManagerReactor*> m_reactors;
  int m_depth = 0;
  CFxDocumentImpl* m_active = nullptr;
  std::deque<void*> m_resourceModules;
  void* m_appliedModule = nullptr;
  CommandRunner m_runner;
  PendingInputSource m_pendingInput;
  // Passwords of opens whose "_.DOCINIT" has not taken them yet, by half-made document.
  std::map<const CFxDocument*, OdString> m_passwords;
};
