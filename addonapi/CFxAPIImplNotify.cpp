// CFxAPIImpl: notifications to the add-on libraries loaded for the document. The list of loaded
// files is the document's LISP engine's; each file's library is found among those already
// loaded in the process (dlopen with RTLD_NOLOAD, which loads nothing), and its exported
// kvt_notify_app (8-bit, preferred) or kvt_notify_appW is called. The program's own listeners
// hear the same messages.
#include "CFxAPIImpl.h"

#include "CFxDocument.h"
#include "CFxLISPEngine.h"
#include "CFxLISPKernel.h"
#include "CKVTWrapper.h"
#include "KVTChains.h"
#include "KVTText.h"

#include <QDir>
#include <QFileInfo>

#include <dlfcn.h>

namespace {

using NotifyA = void (*)(int, const kvt_resbufA*);
using NotifyW = void (*)(int, const kvt_resbufW*);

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

void CFxAPIImpl::CallNotifyApp(int message, const kvt_resbufW* argument)
{
  const OdResBufPtr value = EngineValue(argument);
  CKVTWrapper::CallApplications(message, value.get());

  CFxDocument* document = GetDocument();
  CFxLISPEngine* engine = document ? document->GetLISPEngine() : nullptr;
  if (!engine)
    return;
  kvt_resbufW* files = nullptr;
  if (engine->ListAddOnFiles(&files) != KVT_RESULT_OK || !files) {
    KVTChain::Free(files);
    return;
  }
  for (const kvt_resbufW* node = files; node; node = node->next) {
    if (node->restype != 5005)
      continue;
    const QString path = QDir::toNativeSeparators(KVTChain::Text(node));
    if (path.isEmpty() || !QFileInfo::exists(path))
      continue;
    void* library = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_NOLOAD);
    if (!library)
      continue;
    if (auto notify = reinterpret_cast<NotifyA>(dlsym(library, "kvt_notify_app"))) {
      kvt_resbufA* narrow = argument ? KVTChain::ToNarrow(argument) : nullptr;
      if (!argument || narrow)
        notify(message, narrow);
      KVTChain::Free(narrow);
    } else if (auto notifyW = reinterpret_cast<NotifyW>(dlsym(library, "kvt_notify_appW"))) {
      notifyW(message, argument);
    }
    dlclose(library);
  }
  KVTChain::Free(files);
}

int CFxAPIImpl::NotifyApplications(int message, const char16_t* text)
{
  OnApiCall();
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
  kvt_resbufW* node = KVTChain::NewW(5003);
  if (node)
    node->value.int16 = std::int16_t(value);
  CallNotifyApp(message, node);
  KVTChain::Free(node);
  return KVT_RESULT_OK;
}
