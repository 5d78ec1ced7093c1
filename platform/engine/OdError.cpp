/*
 * Holds each error as one pointer to a reference-counted context that carries the code and the
 * text. Constructors make a new context or share the caller's, copies share it, and the destructor
 * gives its reference back, so copying an error copies no text. The pointer is not null once a
 * constructor has finished, and code(), description() and the copy operations use it without a
 * check. The derived errors compose a translated message and hand it to the base, so a handler
 * that catches plain OdError still gets the full text.
 */
#include "OdError.h"
#include "OdErrorContext.h"
#include "OdRxClass.h"
#include "OdRxInit.h"
#include "OdRxObjectImpl.h"
#include "OdRxSystemServices.h"
#include <QCoreApplication>

namespace {
OdErrorContext* makeContext(OdResult code, const OdString& text)
{
  OdRxObjectImpl<OdErrorContextImpl>* ctx = new OdRxObjectImpl<OdErrorContextImpl>();
  ctx->init(code, text);
  return ctx; // one reference, owned by the error
}

// A null class pointer gives a placeholder, so the message can still be built when an object's
// class is not known.
OdString className(const OdRxClass* cls)
{
  return cls ? cls->name() : OdString(OD_T("(unregistered class)"));
}
} // namespace

OdError::OdError(OdResult code) : m_context(makeContext(code, OdString())) {}

OdError::OdError(const OdString& description) : m_context(makeContext(eExtendedError, description)) {}

OdError::OdError(OdResult code, const OdString& description) : m_context(makeContext(code, description)) {}

OdError::OdError(OdErrorContext* context) : m_context(context)
{
  // The caller keeps its own reference and this error adds another. Null is replaced by a fresh
  // eOk context, which keeps the pointer usable for the other members.
  if (m_context)
    m_context->addRef();
  else
    m_context = makeContext(eOk, OdString());
}

OdError::OdError(const OdError& other) : m_context(other.m_context)
{
  m_context->addRef();
}

OdError& OdError::operator=(const OdError& other)
{
  if (m_context != other.m_context) {
    // The new context is referenced before the old one is released, in case the old one holds the
    // last other reference to it.
    other.m_context->addRef();
    m_context->release();
    m_context = other.m_context;
  }
  return *this;
}

OdError::~OdError()
{
  m_context->release();
}

OdResult OdError::code() const
{
  return m_context->code();
}

OdString OdError::description() const
{
  return m_context->description();
}

OdError_NotThatKindOfClass::OdError_NotThatKindOfClass() : OdError(eNotThatKindOfClass) {}

// Both names go into one arg() call, so a "%2" inside the first name is not taken for a
// placeholder.
OdError_NotThatKindOfClass::OdError_NotThatKindOfClass(const OdRxClass* objectClass, const OdRxClass* wantedClass)
  : OdError(eNotThatKindOfClass,
            OdString(QCoreApplication::translate("OdError", "Not that kind of class: %1 is not %2")
                       .arg(className(objectClass).qstr(), className(wantedClass).qstr())))
{
}

OdError_InvalidIndex::OdError_InvalidIndex() : OdError(eInvalidIndex) {}

OdError_InvalidSysvarValue::OdError_InvalidSysvarValue(const OdString& name)
  : OdError(eInvalidInput, OdString(QCoreApplication::translate("OdError", "Invalid value for system variable \"%1\"").arg(name.qstr())))
  , m_name(name)
{
}

// For the name X and the limits 0 and 10 the text ends in "X": must be 0 to 10.
OdError_InvalidSysvarValue::OdError_InvalidSysvarValue(const OdString& name, int limmin, int limmax)
  : OdError(eInvalidInput, OdString(QCoreApplication::translate("OdError", "Invalid value for system variable \"%1\": must be %2 to %3")
                                      .arg(name.qstr()).arg(limmin).arg(limmax)))
  , m_name(name)
{
}

// The unnamed tag argument only selects this overload; its value is not read.
OdError_InvalidSysvarValue::OdError_InvalidSysvarValue(const OdString& name, Positive)
  : OdError(eInvalidInput, OdString(QCoreApplication::translate("OdError", "Invalid value for system variable \"%1\": must be greater than zero")
                                      .arg(name.qstr())))
  , m_name(name)
{
}

OdError_FileNotFound::OdError_FileNotFound(const OdString& fileName)
  : OdError(eFileNotFound, OdString(QCoreApplication::translate("OdError", "File not found: %1").arg(fileName.qstr())))
  , m_file(fileName)
{
}

OdError_CantOpenFile::OdError_CantOpenFile(const OdString& fileName)
  : OdError(eCantOpenFile, OdString(QCoreApplication::translate("OdError", "Can't open file: %1").arg(fileName.qstr())))
  , m_file(fileName)
{
}
