#pragma once
// CFxAcadSecurityParams: the parameters the active drawing is encrypted and signed with when it
// is saved, on the bus (interface org.vexil.Vexil.SecurityParams), made for a client by the
// class objects' CreateInstance("SecurityParams"). The object keeps no values of its own: each
// property reads, or reads and rewrites, the record the active drawing's database carries, so
// two objects always show the same values and both follow the drawing the user activates.
//
// A get or put fails (E_FAIL, Failed on the bus) while no drawing is open or the active drawing
// carries no parameters; a put can only change parameters a drawing already has. A get with a
// null out-pointer is E_INVALIDARG. A text put of a null BSTR stores an empty text. Values are
// passed on unchecked.
#include "CFxAutomationObject.h"
#include "OleAuto.h"

#include <cstdint>

class OdSecurityParams;

// The properties in their order: name, field of OdSecurityParams. NUMBER for a 32-bit number,
// TEXT for a text.
#define VX_SECURITY_PARAMS(NUMBER, TEXT) \
  NUMBER(Action, nFlags)                 \
  TEXT(Password, password)               \
  NUMBER(ProviderType, nProvType)        \
  TEXT(ProviderName, provName)           \
  NUMBER(Algorithm, nAlgId)              \
  NUMBER(KeyLength, nKeyLength)          \
  TEXT(Subject, sCertSubject)            \
  TEXT(Issuer, sCertIssuer)              \
  TEXT(SerialNumber, sCertSerialNum)     \
  TEXT(Comment, sComment)                \
  TEXT(TimeServer, sTimeServer)

class CFxAcadSecurityParams : public CFxAutomationObject
{
public:
  static constexpr const char* kInterface = "org.vexil.Vexil.SecurityParams";
  explicit CFxAcadSecurityParams(CFxDBusServer* server);

#define VX_NUMBER(NAME, FIELD)                    \
  HRESULT get_##NAME(std::int32_t* value) const; \
  HRESULT put_##NAME(std::int32_t value);
#define VX_TEXT(NAME, FIELD)               \
  HRESULT get_##NAME(BSTR* value) const;   \
  HRESULT put_##NAME(BSTR value);
  VX_SECURITY_PARAMS(VX_NUMBER, VX_TEXT)
#undef VX_NUMBER
#undef VX_TEXT

  // Every property read in its order into the record, as a document's SaveAs takes them; the
  // first failure is the result and the record is then incomplete.
  HRESULT ReadAll(OdSecurityParams& params) const;

  // Why a member that failed just now failed: no drawing open, the active one without
  // parameters, or the engine's refusal.
  static QString FailureText();
};
