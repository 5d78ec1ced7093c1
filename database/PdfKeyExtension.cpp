/*
 * Puts the program's own extension object on the PDF definition class and gives the displaced one
 * back on removal. A single function-local static object serves as the extension and also holds
 * the displaced one.
 */
#include "PdfKeyExtension.h"

#include "CFxPDFKey.h"
#include "OdDbPdfDefinition.h"
#include "OdRxClass.h"
#include "OdStaticRxObject.h"

namespace {

OdStaticRxObject<CFxPDFKey>& programKey()
{
  static OdStaticRxObject<CFxPDFKey> key;
  return key;
}

} // namespace

void RegisterPdfKeyClasses()
{
  OdPdfKeyPE::rxInit();
  OdVI_PdfKeyPEImpl::rxInit();
}

void UnregisterPdfKeyClasses()
{
  OdVI_PdfKeyPEImpl::rxUninit();
  // Reverse of the registration order.
  OdPdfKeyPE::rxUninit();
}

void InstallPdfKeyExtension()
{
  CFxPDFKey::rxInit();
  CFxPDFKey& key = programKey();
  OdRxObjectPtr previous = OdDbPdfDefinition::desc()->addX(OdPdfKeyPE::desc(), &key);
  // If addX returns this same object, storing it would make the key its own predecessor.
  if (previous.get() != &key)
    key.m_previous = OdPdfKeyPE::cast(previous.get());
}

void RestorePdfKeyExtension()
{
  CFxPDFKey& key = programKey();
  if (IsPdfKeyExtensionInstalled()) {
    OdDbPdfDefinition::desc()->delX(OdPdfKeyPE::desc());
    if (!key.m_previous.isNull())
      OdDbPdfDefinition::desc()->addX(OdPdfKeyPE::desc(), key.m_previous.get());
  }
  CFxPDFKey::rxUninit();
}

bool IsPdfKeyExtensionInstalled()
{
  OdRxClass* definition = OdDbPdfDefinition::desc();
  return definition && OdPdfKeyPE::desc()
         && definition->getX(OdPdfKeyPE::desc()).get() == static_cast<OdRxObject*>(&programKey());
}
