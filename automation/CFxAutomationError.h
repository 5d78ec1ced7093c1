#pragma once
// CFxAutomationError: the failure of an automation member, as the bus reports it: an error
// name of the bus and a sentence naming what failed. Members throw it; the server turns it
// into the error reply.
#include "OleAuto.h"

#include <QString>

struct CFxAutomationError
{
  QString name;
  QString text;

  static constexpr const char* kInvalidArgs = "org.freedesktop.DBus.Error.InvalidArgs";
  static constexpr const char* kNotSupported = "org.freedesktop.DBus.Error.NotSupported";
  static constexpr const char* kUnknownObject = "org.freedesktop.DBus.Error.UnknownObject";
  static constexpr const char* kUnknownMethod = "org.freedesktop.DBus.Error.UnknownMethod";
  static constexpr const char* kUnknownInterface = "org.freedesktop.DBus.Error.UnknownInterface";
  static constexpr const char* kUnknownProperty = "org.freedesktop.DBus.Error.UnknownProperty";
  static constexpr const char* kPropertyReadOnly = "org.freedesktop.DBus.Error.PropertyReadOnly";
  static constexpr const char* kAccessDenied = "org.freedesktop.DBus.Error.AccessDenied";
  static constexpr const char* kFailed = "org.vexil.Vexil.Error.Failed";
  static constexpr const char* kTypeMismatch = "org.vexil.Vexil.Error.TypeMismatch";
  static constexpr const char* kOverflow = "org.vexil.Vexil.Error.Overflow";
  static constexpr const char* kReadOnly = "org.vexil.Vexil.Error.ReadOnly";

  // The error of a failed result: E_INVALIDARG InvalidArgs, the conversion failures
  // TypeMismatch and Overflow, E_NOTIMPL NotSupported, anything else Failed.
  static CFxAutomationError FromHResult(HRESULT hr, const QString& text);
  // Throws the error of a failed result; does nothing for a success.
  static void ThrowIfFailed(HRESULT hr, const QString& text);
  [[noreturn]] static void Throw(const char* name, const QString& text);
};
