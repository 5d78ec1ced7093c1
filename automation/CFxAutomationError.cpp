/*
 * Turns failed results into named bus errors and throws them.
 */
#include "CFxAutomationError.h"

// Does not test for success: S_OK would come out as kFailed, so callers check first.
CFxAutomationError CFxAutomationError::FromHResult(HRESULT hr, const QString& text)
{
  const char* name = kFailed;
  if (hr == E_INVALIDARG)
    name = kInvalidArgs;
  else if (hr == DISP_E_TYPEMISMATCH)
    name = kTypeMismatch;
  else if (hr == DISP_E_OVERFLOW)
    name = kOverflow;
  else if (hr == E_NOTIMPL)
    name = kNotSupported;
  return CFxAutomationError{ QString::fromLatin1(name), text };
}

void CFxAutomationError::ThrowIfFailed(HRESULT hr, const QString& text)
{
  // S_FALSE is a success code and passes without a throw.
  if (FAILED(hr))
    throw FromHResult(hr, text);
}

void CFxAutomationError::Throw(const char* name, const QString& text)
{
  throw CFxAutomationError{ QString::fromLatin1(name), text };
}
