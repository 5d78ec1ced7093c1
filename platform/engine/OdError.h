#pragma once
// The engine's exception: a result code with its context (description, code, details).
#include "OdResult.h"
#include "OdString.h"

class OdErrorContext;
class OdRxClass;

class OdError
{
public:
  explicit OdError(OdResult code);
  // An error with a text of its own (code eExtendedError).
  explicit OdError(const OdString& description);
  OdError(OdResult code, const OdString& description);
  // Takes a reference to the context (which describes the error).
  explicit OdError(OdErrorContext* context);
  OdError(const OdError& other);
  OdError& operator=(const OdError& other);
  virtual ~OdError();

  OdResult code() const;
  // The error's text: the context's own text, else the engine's message for the code
  // (through the system services when the engine is initialised).
  OdString description() const;
  OdErrorContext* context() const { return m_context; }

private:
  OdErrorContext* m_context = nullptr;
};

// A cast to a class the object is not (and has no protocol extension for).
class OdError_NotThatKindOfClass : public OdError
{
public:
  OdError_NotThatKindOfClass();
  OdError_NotThatKindOfClass(const OdRxClass* objectClass, const OdRxClass* wantedClass);
};

// An index outside the valid range.
class OdError_InvalidIndex : public OdError
{
public:
  OdError_InvalidIndex();
};

// A system-variable value that the variable refuses; carries the variable's name.
class OdError_InvalidSysvarValue : public OdError
{
public:
  explicit OdError_InvalidSysvarValue(const OdString& name);
  OdError_InvalidSysvarValue(const OdString& name, int limmin, int limmax);
  // A real variable that takes only values above zero.
  enum Positive { kPositive };
  OdError_InvalidSysvarValue(const OdString& name, Positive);
  OdString name() const { return m_name; }

private:
  OdString m_name;
};

// A file that is not there.
class OdError_FileNotFound : public OdError
{
public:
  explicit OdError_FileNotFound(const OdString& fileName);
  OdString fileName() const { return m_file; }

private:
  OdString m_file;
};

// A file that cannot be opened.
class OdError_CantOpenFile : public OdError
{
public:
  explicit OdError_CantOpenFile(const OdString& fileName);
  OdString fileName() const { return m_file; }

private:
  OdString m_file;
};
