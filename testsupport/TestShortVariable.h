#pragma once
// TestShortVariable: an application variable of the short kind in the engine's variable
// dictionary for a test's life, read as the value the test gives, for code that reads it by
// name without the program's variable registration. An entry that was there before gets its get
// function back.
#include "OdResBuf.h"
#include "OdSysVarInfo.h"

template <const char16_t* VariableName> class TestShortVariable
{
public:
  TestShortVariable()
  {
    m_existed = !odSysVarInfo(Name()).isNull();
    m_info = odFindOrCreateSysVarInfo(Name());
    m_previous = m_info->getFunc();
    m_info->setGetFunc(&Get);
  }
  ~TestShortVariable()
  {
    if (m_existed)
      m_info->setGetFunc(m_previous);
    else
      odSysVarDictionary()->remove(Name());
  }
  TestShortVariable(const TestShortVariable&) = delete;
  TestShortVariable& operator=(const TestShortVariable&) = delete;

  static inline short value = 0;

private:
  static OdString Name() { return OdString(VariableName); }
  static OdResBufPtr Get(const OdDbDatabase*) { return OdResBuf::newRb(OdResBuf::kRtInt16, OdInt16(value)); }

  OdSysVarInfoPtr m_info;
  OdSysVarInfo::GetFunc m_previous = nullptr;
  bool m_existed = false;
};
