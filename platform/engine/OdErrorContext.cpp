/*
 * Finds the text of an error by trying its own text, then the system services, then the built-in
 * table, and last a translated "Error" with the number.
 */
#include "OdErrorContext.h"
#include "OdRxClass.h"
#include "OdRxInit.h"
#include "OdRxObjectImpl.h"
#include "OdRxSystemServices.h"
#include <QCoreApplication>

ODRX_NO_CONS_DEFINE_MEMBERS(OdErrorContext, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OdTxErrorContext, OdErrorContext)

OdString OdErrorContextImpl::description() const
{
  if (!m_text.isEmpty())
    return m_text;
  if (OdRxSystemServices* svc = odSystemServices()) {
    try {
      OdString text = svc->formatMessage(unsigned(m_code), nullptr);
      // An empty answer counts as no message, and the search goes on.
      if (!text.isEmpty())
        return text;
    } catch (...) {
      // fall back to the built-in text below
    }
  }
  if (const char* text = odResultText(m_code))
    return OdString(text);
  return OdString(QCoreApplication::translate("OdError", "Error %1").arg(int(m_code)));
}
