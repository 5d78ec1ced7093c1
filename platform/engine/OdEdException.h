#pragma once
// Exceptions of user input: a cancelled prompt, a keyword answer, an empty answer and an
// answer of another kind. They are OdErrors, so a handler for OdEdCancel must come before
// one for OdError.
#include "OdError.h"

class OdEdException : public OdError
{
public:
  explicit OdEdException(OdResult code = eOk) : OdError(code) {}
  OdEdException(OdResult code, const OdString& text) : OdError(code, text) {}
};

// The user cancelled the prompt.
class OdEdCancel : public OdEdException
{
public:
  OdEdCancel() : OdEdException(eOk, OdString(OD_T("Cancel"))) {}
};

// The user answered with a keyword: its index in the prompt's keyword list and its text.
class OdEdKeyword : public OdEdException
{
public:
  OdEdKeyword(int index, const OdString& keyword)
    : OdEdException(eOk, keyword), m_index(index), m_keyword(keyword) {}
  int keywordIndex() const { return m_index; }
  const OdString& keyword() const { return m_keyword; }

private:
  int m_index;
  OdString m_keyword;
};

// The user accepted the prompt without an answer.
class OdEdEmptyInput : public OdEdException
{
public:
  OdEdEmptyInput() : OdEdException(eOk, OdString(OD_T("Empty input"))) {}
};

// The user answered with something the prompt does not take (the text typed).
class OdEdOtherInput : public OdEdException
{
public:
  explicit OdEdOtherInput(const OdString& input) : OdEdException(eOk, input), m_input(input) {}
  const OdString& string() const { return m_input; }

private:
  OdString m_input;
};
