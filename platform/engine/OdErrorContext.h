#pragma once
// What an OdError carries: its code and description, and for some errors more detail.
#include "OdRxObject.h"
#include "OdString.h"

class OdErrorContext : public OdRxObject
{
public:
  ODRX_DECLARE_MEMBERS(OdErrorContext);

  virtual OdResult code() const = 0;
  virtual OdString description() const = 0;
  // The context of the error this one was raised from; null when none.
  virtual OdErrorContext* previous() const { return nullptr; }
};

// The usual context: a code and an optional text of its own.
class OdErrorContextImpl : public OdErrorContext
{
public:
  void init(OdResult code, const OdString& text = OdString()) { m_code = code; m_text = text; }
  OdResult code() const override { return m_code; }
  // The own text when there is one, else the engine's message for the code.
  OdString description() const override;

private:
  OdResult m_code = eOk;
  OdString m_text;
};

// Context of eTxError: an application error with its number and the application's name.
class OdTxErrorContext : public OdErrorContextImpl
{
public:
  ODRX_DECLARE_MEMBERS(OdTxErrorContext);
  void initTx(int number, const OdString& appName, const OdString& text = OdString())
  {
    init(eTxError, text);
    m_number = number;
    m_appName = appName;
  }
  int number() const { return m_number; }
  OdString appName() const { return m_appName; }

private:
  int m_number = 0;
  OdString m_appName;
};
