#include "CFxAppInfoImpl.h"

#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxLISPEngine.h"
#include "CFxLISPKernel.h"
#include "CFxModuleEvents.h"
#include "CFxSettings.h"
#include "CFxSystemServices.h"
#include "OdError.h"
#include "OdResBuf.h"
#include "OdRxDynamicLinker.h"
#include "OdRxModule.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

namespace {

const char* const kReasonWords[] = {"PROXY", "STARTUP", "COMMAND", "LOAD", "DISABLE", "TRANSPARENT"};

void SetText(CFxSettings* settings, const CFxString& group, const char* key, const CFxString& value)
{
  settings->SetResBufValue(group, CFxString(key), OdResBuf::newRb(OdResBuf::kRtString, value.toOdString()));
}

CFxString GetText(CFxSettings* settings, const CFxString& group, const char* key)
{
  if (!settings->Contains(group, CFxString(key)))
    return CFxString();
  OdResBufPtr value = settings->GetResBufValue(group, CFxString(key), 4);
  return value.isNull() || value->restype() != OdResBuf::kRtString ? CFxString() : CFxString(value->getString());
}

} // namespace

CFxAppInfoImpl::CFxAppInfoImpl(const CFxString& path) : m_file(path)
{
  const QFileInfo info(path.toQString());
  QString name = info.completeBaseName();
  if (!info.suffix().isEmpty())
    name += QLatin1Char('.') + info.suffix();
  m_name = CFxString(name.toUpper());
  m_type = TypeOfPath(path);
}

int CFxAppInfoImpl::TypeOfPath(const CFxString& path)
{
  const QString suffix = QFileInfo(path.toQString()).suffix().toLower();
  if (suffix == QLatin1String("lsp") || suffix == QLatin1String("mnl"))
    return kLisp;
  // Add-on libraries are ".so" files here; a ".dll" record of older settings keeps its type
  // and fails to load with a message.
  if (suffix == QLatin1String("so") || suffix == QLatin1String("dll"))
    return kDll;
  if (suffix == QLatin1String("tx"))
    return kTx;
  return kUnknown;
}

CFxString CFxAppInfoImpl::TypeText(int type)
{
  switch (type) {
  case kLisp: return CFxString("LISP");
  case kDll: return CFxString("DLL");
  case kTx: return CFxString("TX");
  default: return CFxString();
  }
}

int CFxAppInfoImpl::TypeFromText(const CFxString& text)
{
  if (text == CFxString("LISP"))
    return kLisp;
  if (text == CFxString("DLL"))
    return kDll;
  if (text == CFxString("TX"))
    return kTx;
  return kUnknown;
}

CFxString CFxAppInfoImpl::ReasonsText(int reasons)
{
  QStringList words;
  for (int bit = 0; bit < 6; ++bit)
    if (reasons & (1 << bit))
      words << QString::fromLatin1(kReasonWords[bit]);
  return CFxString(words.join(QLatin1Char('|')));
}

int CFxAppInfoImpl::ReasonsFromText(const CFxString& text)
{
  int reasons = 0;
  const QStringList words = text.toQString().split(QLatin1Char('|'));
  for (const QString& word : words) {
    int bit = -1;
    for (int i = 0; i < 6; ++i)
      if (word == QLatin1String(kReasonWords[i]))
        bit = i;
    if (bit < 0)
      return kDisable;
    reasons |= 1 << bit;
  }
  return reasons;
}

bool CFxAppInfoImpl::WriteToSettings(CFxSettings* settings, const CFxString& group) const
{
  SetText(settings, group, "Name", m_file);
  SetText(settings, group, "Type", TypeText(m_type));
  SetText(settings, group, "Reasons", ReasonsText(m_reasons));
  SetText(settings, group, "File", m_file);
  if (!m_description.isEmpty())
    SetText(settings, group, "Description", m_description);
  return true;
}

bool CFxAppInfoImpl::ReadFromSettings(CFxSettings* settings, const CFxString& group)
{
  SetType(TypeFromText(GetText(settings, group, "Type")));
  SetReasons(ReasonsFromText(GetText(settings, group, "Reasons")));
  SetFile(GetText(settings, group, "File"));
  SetDescription(GetText(settings, group, "Description"));
  return true;
}

bool CFxAppInfoImpl::Load(CFxDocument* document)
{
  bool loaded = false;
  switch (m_type) {
  case kTx: {
    if (m_state == kLoaded)
      return true;
    OdRxDynamicLinker* linker = odrxDynamicLinker();
    OdRxModulePtr module;
    try {
      if (linker)
        module = linker->loadModule(m_file.toOdString(), true);
    } catch (const OdError&) {
    }
    loaded = !module.isNull();
    // Only a module that did load is announced.
    if (loaded) {
      CFxModuleEvents::Fire_Event(1, module.get());
      CFxModuleEvents::Fire_Event(3, module.get());
    }
    break;
  }
  case kLisp: {
    // A LISP file loads into a document's engine; without one nothing is loaded, and that is
    // reported as a failure.
    CFxLISPKernel* kernel = document ? document->GetLISPKernel() : nullptr;
    CFxLISPEngine* engine = kernel ? kernel->GetEngine() : nullptr;
    loaded = engine && engine->LoadFile(m_file);
    break;
  }
  case kDll: {
    // The document's LISP engine loads the library (never through the add-on interface's own
    // load operation, which asks this loader).
    CFxLISPKernel* kernel = document ? document->GetLISPKernel() : nullptr;
    CFxLISPEngine* engine = kernel ? kernel->GetEngine() : nullptr;
    CFxString error;
    if (QFileInfo(m_file.toQString()).suffix().compare(QLatin1String("dll"), Qt::CaseInsensitive) == 0)
      error = CFxString(QCoreApplication::translate(
        "CFxAppInfoImpl", "it is a Windows library; add-on libraries here are \".so\" files"));
    else if (!engine)
      error = CFxString(QCoreApplication::translate("CFxAppInfoImpl", "the drawing has no LISP engine to load it into"));
    else
      loaded = engine->LoadAddOn(m_file, error);
    if (!loaded)
      if (CFxSystemServices* services = GetFxSystemServices())
        services->PrintLine(CFxString(QCoreApplication::translate("CFxAppInfoImpl", "Cannot load the add-on library %1: %2.")
                                        .arg(m_file.toQString(), error.toQString())),
                            document);
    break;
  }
  default:
    loaded = false;
    break;
  }
  m_state = loaded ? kLoaded : kLoadFailed;
  return loaded;
}

bool CFxAppInfoImpl::Unload(CFxDocument* document)
{
  if (m_state != kLoaded) {
    // An add-on library goes into each drawing's engine of its own; unloaded from one drawing
    // (the record then reads not loaded), it is still unloaded from every other that holds it,
    // so that each copy hears its unload message (at closing and at shutdown).
    if (m_type == kDll && document) {
      CFxLISPKernel* kernel = document->GetLISPKernel();
      if (CFxLISPEngine* engine = kernel ? kernel->GetEngine() : nullptr)
        engine->UnloadAddOn(m_file);
    }
    return true;
  }
  bool unloaded = false;
  switch (m_type) {
  case kLisp:
    unloaded = true;
    break;
  case kDll: {
    // Without a drawing's engine there is nothing to unload from. A refusal counts as done
    // when the active drawing's ERRNO says the library was unloaded already (51).
    CFxLISPKernel* kernel = document ? document->GetLISPKernel() : nullptr;
    CFxLISPEngine* engine = kernel ? kernel->GetEngine() : nullptr;
    unloaded = !engine || engine->UnloadAddOn(m_file);
    if (!unloaded) {
      CFxDocument* active = ACTIVE_DOCUMENT();
      CFxDatabase* database = active ? active->GetFxDatabase() : nullptr;
      unloaded = database && database->getERRNO() == 51;
    }
    break;
  }
  case kTx: {
    OdRxDynamicLinker* linker = odrxDynamicLinker();
    if (!linker)
      return false;
    OdRxModulePtr module = linker->getModule(m_file.toOdString());
    CFxModuleEvents::Fire_Event(2, module.get());
    module = OdRxModulePtr();
    unloaded = linker->unloadModule(m_file.toOdString());
    break;
  }
  default:
    return false;
  }
  if (!unloaded)
    return false;
  m_state = kNotLoaded;
  return true;
}
