// CFxAPIImpl: the plot devices the program knows and the papers of a device, as the page-setup
// validator of the host services gives them once the plot-configuration manager has brought
// itself up to date.
#include "CFxAPIImpl.h"

#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxPlPlotEngine.h"
#include "CFxString.h"
#include "CFxSystemServices.h"
#include "KVTChains.h"
#include "KVTText.h"
#include "OdDbDatabase.h"
#include "OdDbHostAppServices.h"
#include "OdDbLayout.h"
#include "OdDbPlotSettings.h"
#include "OdDbPlotSettingsValidator.h"
#include "OdError.h"

#include <map>

namespace {

constexpr int kOutOfMemory = -5000;

// The validator, after the manager's refresh; null without one.
OdDbPlotSettingsValidator* Validator()
{
  GetPlotConfigManager()->Prepare(false);
  CFxSystemServices* services = GetFxSystemServices();
  OdDbHostAppServices* host = services ? services->GetHostAppServices() : nullptr;
  return host ? host->plotSettingsValidator() : nullptr;
}

// Links one string node per name into the caller's chain: as the chain when *chain is null,
// else right after the node *chain points at (what followed that node follows the new ones,
// so nothing of the caller's is lost). KVT_RESULT_OK, or -5000 (nothing linked) when memory
// runs out.
int LinkNames(const QStringList& names, kvt_resbufW** chain)
{
  KVTChain::Builder<kvt_resbufW> made;
  for (const QString& name : names) {
    kvt_resbufW* node = KVTChain::NewW(KVT_RT_STRING);
    if (!node || !KVTChain::SetText(node, name)) {
      KVTChain::Free(node);
      KVTChain::Free(made.Take());
      return kOutOfMemory;
    }
    made.Link(node);
  }
  if (!made.head)
    return KVT_RESULT_OK;
  if (!*chain) {
    *chain = made.Take();
    return KVT_RESULT_OK;
  }
  kvt_resbufW* tail = made.tail;
  tail->next = (*chain)->next;
  (*chain)->next = made.Take();
  return KVT_RESULT_OK;
}

// The 8-bit form of a wide operation's chain, for the caller's out-pointer.
int Narrow(CFxAPI& api, int result, kvt_resbufW* wide, kvt_resbufA** out)
{
  *out = nullptr;
  if (wide) {
    *out = api.ConvertToA(static_cast<const kvt_resbufW*>(wide));
    KVTChain::Free(wide);
    if (!*out)
      return kOutOfMemory;
  }
  return result;
}

} // namespace

int CFxAPIImpl::GetPlotDevicesA(kvt_resbufA** devices)
{
  if (!devices) {
    OnApiCall();
    return KVT_RESULT_ERROR;
  }
  kvt_resbufW* wide = nullptr;
  const int result = GetPlotDevicesW(&wide);
  return Narrow(*this, result, wide, devices);
}

int CFxAPIImpl::GetPlotDevicesW(kvt_resbufW** devices)
{
  OnApiCall();
  OdDbPlotSettingsValidator* validator = Validator();
  if (!devices || !validator)
    return KVT_RESULT_ERROR;
  CFxDocument* document = ACTIVE_DOCUMENT();
  OdDbDatabase* drawing = document ? document->GetFxDatabase() : nullptr;
  std::vector<OdString> names;
  try {
    const OdDbObjectId id = drawing ? drawing->currentLayoutId() : OdDbObjectId();
    const OdDbLayoutPtr layout = id.isNull() ? OdDbLayoutPtr() : OdDbLayout::cast(id.openObject());
    if (layout.isNull())
      return KVT_RESULT_ERROR;
    validator->refreshLists(layout.get());
    validator->plotDeviceList(names);
  } catch (const OdError&) {
    return KVT_RESULT_ERROR;
  }
  QStringList texts;
  for (const OdString& name : names)
    texts.append(CFxString(name).toQString());
  return LinkNames(texts, devices);
}

int CFxAPIImpl::GetPaperSizesA(const char* device, kvt_resbufA** sizes)
{
  if (!sizes) {
    OnApiCall();
    return KVT_RESULT_ERROR;
  }
  kvt_resbufW* wide = nullptr;
  const int result = GetPaperSizesW(KVTText::Wide(device).get(), &wide);
  return Narrow(*this, result, wide, sizes);
}

int CFxAPIImpl::GetPaperSizesW(const char16_t* device, kvt_resbufW** sizes)
{
  OnApiCall();
  OdDbPlotSettingsValidator* validator = Validator();
  if (!sizes || !validator)
    return KVT_RESULT_ERROR;
  // Shown names, each once, in the order of their names without regard to case (a later
  // paper of the same shown name stands for it).
  std::map<QString, QString> papers;
  try {
    const OdDbPlotSettingsPtr settings = OdDbPlotSettings::createObject();
    const OdString name = CFxString(KVTText::FromW(device)).toOdString();
    validator->refreshLists(settings.get());
    std::vector<OdString> canonical;
    if (validator->setPlotCfgName(settings.get(), name, OdString()) != eOk ||
        validator->canonicalMediaNameList(settings.get(), canonical) != eOk)
      return KVT_RESULT_ERROR;
    for (const OdString& paper : canonical) {
      const QString local = CFxString(validator->getLocaleMediaName(settings.get(), paper)).toQString();
      if (!local.isEmpty())
        papers[local.toCaseFolded()] = local;
    }
  } catch (const OdError&) {
    return KVT_RESULT_ERROR;
  }
  QStringList texts;
  for (const auto& entry : papers)
    texts.append(entry.second);
  return LinkNames(texts, sizes);
}
