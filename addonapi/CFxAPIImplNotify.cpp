// CFxAPIImpl: notifications to the add-on libraries loaded for the document. The list of loaded
// files is the document's LISP engine's; each file's library is found among those already
// loaded in the process (dlopen with RTLD_NOLOAD, which loads nothing; a file no longer on the
// disk is passed over), and its exported kvt_notify_app (8-bit, preferred) or kvt_notify_appW
// is called. What was found is kept until an engine loads or closes a library
// (CFxLISPEngine::AddOnsGeneration), so a notification costs a call per library. The program's own listeners hear the same messages.
#include "CFxAPIImpl.h"

#include "CFxCommandFiber.h"
#include "CFxDocument.h"
#include "CFxLISPEngine.h"
#include "CFxLISPKernel.h"
#include "CKVTWrapper.h"
#include "KVTChains.h"
#include "KVTText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

#include <dlfcn.h>

namespace {

// The program's listeners get the argument as an engine value.
OdResBufPtr EngineValue(const kvt_resbufW* argument)
{
  if (!argument)
    return OdResBufPtr();
  if (argument->restype == 5005)
    return OdResBuf::newRb(OdResBuf::kRtString, OdString(KVTChain::Text(argument)));
  if (argument->restype == 5003)
    return OdResBuf::newRb(OdResBuf::kRtInt16, OdInt16(argument->value.int16));
  return OdResBuf::newRb(argument->restype);
}

} // namespace

void CFxAPIImpl::FindNotifyEntries(CFxLISPEngine* engine)
{
  m_notifyEntries.clear();
  m_notifyEngine = engine;
  m_notifyGeneration = CFxLISPEngine::AddOnsGeneration();
  kvt_resbufW* files = nullptr;
  if (engine->ListAddOnFiles(&files) != KVT_RESULT_OK || !files) {
    KVTChain::Free(files);
    return;
  }
  for (const kvt_resbufW* node = files; node; node = node->next) {
    if (node->restype != 5005)
      continue;
    const QString path = QDir::toNativeSeparators(KVTChain::Text(node));
    if (path.isEmpty())
      continue;
    void* library = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_NOLOAD);
    if (!library)
      continue;
    NotifyEntry entry;
    entry.path = path;
    entry.narrow = reinterpret_cast<NotifyEntry::Narrow>(dlsym(library, "kvt_notify_app"));
    if (!entry.narrow)
      entry.wide = reinterpret_cast<NotifyEntry::Wide>(dlsym(library, "kvt_notify_appW"));
    // The engine keeps the library open; the entries stay valid until the generation moves.
    dlclose(library);
    if (entry.narrow || entry.wide)
      m_notifyEntries.push_back(entry);
  }
  KVTChain::Free(files);
}

bool CFxAPIImpl::AnyoneToNotify()
{
  if (CKVTWrapper::HasApplications())
    return true;
  CFxDocument* document = GetDocument();
  CFxLISPEngine* engine = document ? document->GetLISPEngine() : nullptr;
  if (!engine)
    return false;
  if (engine != m_notifyEngine || m_notifyGeneration != CFxLISPEngine::AddOnsGeneration())
    FindNotifyEntries(engine);
  return !m_notifyEntries.empty();
}

void CFxAPIImpl::CallNotifyApp(int message, const kvt_resbufW* argument)
{
  // A notice comes in the middle of something else (a command starting, a drawing opening):
  // the commands that listeners run while they hear it are fed by their own calls alone, and
  // one still waiting at a prompt when the notice is over is cancelled, never handed to the
  // script or the user, whose next answers belong to what the notice interrupted.
  CFxDocument* document = GetDocument();
  std::optional<CFxCommandFiber::Feeder> feeder;
  if (document) {
    feeder.emplace(document);
    feeder->SetFailed();
  }
  const OdResBufPtr value = EngineValue(argument);
  CKVTWrapper::CallApplications(message, value.get());

  CFxLISPEngine* engine = document ? document->GetLISPEngine() : nullptr;
  if (!engine)
    return;
  // A library unloaded by what a notification runs stays mapped until the walk is over, and a
  // change of the loaded libraries during the walk finds them again: those not told yet are
  // told, each once.
  CFxLISPEngine::NotifyingScope keepMapped;
  QStringList told;
  std::size_t next = 0;
  for (;;) {
    if (engine != m_notifyEngine || m_notifyGeneration != CFxLISPEngine::AddOnsGeneration()) {
      FindNotifyEntries(engine);
      next = 0;
    }
    if (next >= m_notifyEntries.size())
      break;
    const NotifyEntry entry = m_notifyEntries[next++];
    if (told.contains(entry.path))
      continue;
    told << entry.path;
    // A library whose file is no longer where it was loaded from is not told.
    if (!QFileInfo::exists(entry.path))
      continue;
    if (entry.narrow) {
      // Each 8-bit receiver gets a copy of its own: what one does to it never reaches the next.
      kvt_resbufA* narrow = argument ? KVTChain::ToNarrow(argument) : nullptr;
      if (!argument || narrow)
        entry.narrow(message, narrow);
      KVTChain::Free(narrow);
    } else {
      entry.wide(message, argument);
    }
  }
}

int CFxAPIImpl::NotifyApplications(int message, const char16_t* text)
{
  OnApiCall();
  if (!AnyoneToNotify())
    return KVT_RESULT_OK;
  if (!text) {
    CallNotifyApp(message, nullptr);
    return KVT_RESULT_OK;
  }
  kvt_resbufW* node = KVTChain::NewW(5005);
  if (!node || !KVTChain::SetText(node, KVTText::FromW(text))) {
    KVTChain::Free(node);
    return KVT_RESULT_OK;
  }
  CallNotifyApp(message, node);
  KVTChain::Free(node);
  return KVT_RESULT_OK;
}

int CFxAPIImpl::NotifyApplicationsCode(int message, int value)
{
  OnApiCall();
  if (!AnyoneToNotify())
    return KVT_RESULT_OK;
  kvt_resbufW* node = KVTChain::NewW(5003);
  if (node)
    node->value.int16 = std::int16_t(value);
  CallNotifyApp(message, node);
  KVTChain::Free(node);
  return KVT_RESULT_OK;
}
