/*
 * Gives the bus properties for the security record of the active drawing. One table,
 * VX_SECURITY_PARAMS, is expanded several times with different meanings of VX_NUMBER and VX_TEXT:
 * into the get and put methods, into the property registrations and into the steps of ReadAll. The
 * methods end in getField or putField, which look up the active database anew at each call. A
 * failure travels as a bare HRESULT, and FailureText works out its wording afterwards.
 */
#include "CFxAcadSecurityParams.h"

#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxSystemServices.h"
#include "OdError.h"
#include "OdSecurityParams.h"

#include <QCoreApplication>

namespace {

QString tr(const char* text)
{
  return QCoreApplication::translate("CFxAcadSecurityParams", text);
}

// Null when a link of the chain from services to database is missing; the callers take that as no
// open drawing.
CFxDatabase* activeDatabase()
{
  CFxSystemServices* services = GetFxSystemServices();
  CFxDocumentManager* manager = services ? services->GetDocumentManager() : nullptr;
  CFxDocument* document = manager ? manager->GetActiveDocument() : nullptr;
  return document ? document->GetFxDatabase() : nullptr;
}

BSTR toBstr(const OdString& text)
{
  // q must stay a local: utf16() points into it while the copy is made. The caller owns the BSTR
  // returned and frees it with SysFreeString.
  const QString q = text.toQString();
  return SysAllocStringLen(reinterpret_cast<const OLECHAR*>(q.utf16()), std::uint32_t(q.size()));
}

// A null BSTR is an empty text.
OdString fromBstr(BSTR text)
{
  return text ? OdString(QString::fromUtf16(text, SysStringLen(text))) : OdString();
}

// One property of the active drawing's record read, or replaced and the record written back.
template <class Field, class Out, class Convert>
HRESULT getField(Field OdSecurityParams::*field, Out* value, Convert convert)
{
  if (!value)
    return E_INVALIDARG;
  try {
    CFxDatabase* database = activeDatabase();
    OdSecurityParams params;
    if (!database || !database->securityParams(params))
      return E_FAIL;
    *value = convert(params.*field);
    return S_OK;
  } catch (const OdError&) {
    return E_FAIL;
  }
}

// Read, change, write: the whole record is fetched, one field replaced and the record stored
// again, which keeps the other fields as they were. Without the first read they would be
// overwritten with those of a fresh record.
template <class Field>
HRESULT putField(Field OdSecurityParams::*field, const Field& value)
{
  try {
    CFxDatabase* database = activeDatabase();
    OdSecurityParams params;
    if (!database || !database->securityParams(params))
      return E_FAIL;
    params.*field = value;
    database->setSecurityParams(params, true);
    return S_OK;
  } catch (const OdError&) {
    return E_FAIL;
  }
}

// The bus's side of a failed result.
void answer(HRESULT hr)
{
  // FailureText queries the drawing again, so it is built only for a failure, and at once, while
  // the state that caused it still holds.
  if (FAILED(hr))
    CFxAutomationError::ThrowIfFailed(hr, CFxAcadSecurityParams::FailureText());
}

} // namespace

// The record holds unsigned numbers and the bus signed ones; the casts keep the 32 bits. A stored
// 0x80000000 reads as -2147483648, and putting that number back stores 0x80000000 again.
#define VX_NUMBER(NAME, FIELD)                                                                        \
  HRESULT CFxAcadSecurityParams::get_##NAME(std::int32_t* value) const                               \
  {                                                                                                   \
    return getField(&OdSecurityParams::FIELD, value, [](OdUInt32 v) { return std::int32_t(v); });   \
  }                                                                                                   \
  HRESULT CFxAcadSecurityParams::put_##NAME(std::int32_t value)                                       \
  {                                                                                                   \
    return putField(&OdSecurityParams::FIELD, OdUInt32(value));                                       \
  }
#define VX_TEXT(NAME, FIELD)                                                                          \
  HRESULT CFxAcadSecurityParams::get_##NAME(BSTR* value) const                                       \
  {                                                                                                   \
    return getField(&OdSecurityParams::FIELD, value, toBstr);                                         \
  }                                                                                                   \
  HRESULT CFxAcadSecurityParams::put_##NAME(BSTR value)                                               \
  {                                                                                                   \
    return putField(&OdSecurityParams::FIELD, fromBstr(value));                                       \
  }
// Eleven rows give twenty-two methods here. The two macros are undefined right after, because the
// constructor and ReadAll define the same names with other bodies.
VX_SECURITY_PARAMS(VX_NUMBER, VX_TEXT)
#undef VX_NUMBER
#undef VX_TEXT

CFxAcadSecurityParams::CFxAcadSecurityParams(CFxDBusServer* server)
    : CFxAutomationObject(server, QString::fromLatin1(kInterface), QStringLiteral("SecurityParams"))
{
#define VX_NUMBER(NAME, FIELD)                                                         \
  Property(#NAME,                                                                      \
           [this] {                                                                    \
             std::int32_t value = 0;                                                   \
             answer(get_##NAME(&value));                                               \
             return QVariant(value);                                                   \
           },                                                                          \
           [this](const QVariant& v) { answer(put_##NAME(std::int32_t(v.toInt()))); });
// The getter's BSTR is copied into a QString and freed at once. In the setter the result is held
// in hr so that SysFreeString runs before answer, which may throw; calling answer on the put
// directly would leak the text on a failure.
#define VX_TEXT(NAME, FIELD)                                                           \
  Property(#NAME,                                                                      \
           [this] {                                                                    \
             BSTR value = nullptr;                                                     \
             answer(get_##NAME(&value));                                               \
             const QString text = QString::fromUtf16(value, SysStringLen(value));      \
             SysFreeString(value);                                                     \
             return QVariant(text);                                                    \
           },                                                                          \
           [this](const QVariant& v) {                                                 \
             const QString text = v.toString();                                        \
             BSTR value = SysAllocStringLen(reinterpret_cast<const OLECHAR*>(text.utf16()), \
                                            std::uint32_t(text.size()));               \
             const HRESULT hr = put_##NAME(value);                                     \
             SysFreeString(value);                                                     \
             answer(hr);                                                               \
           });
  VX_SECURITY_PARAMS(VX_NUMBER, VX_TEXT)
#undef VX_NUMBER
#undef VX_TEXT
}

// Each step is guarded by the result so far, so the first failure skips all later ones. The
// failing step still assigns: its number becomes 0 or its text empty, and the fields after it keep
// what the caller had in params.
HRESULT CFxAcadSecurityParams::ReadAll(OdSecurityParams& params) const
{
  HRESULT hr = S_OK;
#define VX_NUMBER(NAME, FIELD)                        \
  if (SUCCEEDED(hr)) {                                \
    std::int32_t value = 0;                           \
    hr = get_##NAME(&value);                          \
    params.FIELD = OdUInt32(value);                   \
  }
#define VX_TEXT(NAME, FIELD)                          \
  if (SUCCEEDED(hr)) {                                \
    BSTR value = nullptr;                             \
    hr = get_##NAME(&value);                          \
    params.FIELD = fromBstr(value);                   \
    SysFreeString(value);                             \
  }
  VX_SECURITY_PARAMS(VX_NUMBER, VX_TEXT)
#undef VX_NUMBER
#undef VX_TEXT
  return hr;
}

// Knows nothing of the failed call: it repeats the same two lookups and names the first that
// fails. If both succeed, what is left is that the engine threw.
QString CFxAcadSecurityParams::FailureText()
{
  CFxDatabase* database = activeDatabase();
  if (!database)
    return tr("No drawing is open, so there are no security parameters to read or change.");
  OdSecurityParams params;
  if (!database->securityParams(params))
    return tr("The active drawing has no security parameters; they can only be changed in a drawing that has them.");
  return tr("The drawing engine refused the security parameters of the active drawing.");
}
