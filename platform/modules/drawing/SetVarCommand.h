#pragma once
// SETVAR: shows and sets a system variable by name. The new value is read by the kind of the
// current one (whole number, real, angle in the drawing's units, point, text); an empty answer
// keeps the value.
#include "DrawingCommand.h"

class OdResBuf;
template <class T> class OdSmartPtr;

class SetVarCommand : public DrawingCommand
{
public:
  SetVarCommand() : DrawingCommand(QStringLiteral("SETVAR"), kTransparent) {}

  // The typed text as a value of the kind of current (same type code) for the variable of that
  // name; null with a message in error when the text is no such value. A point is typed in the
  // user coordinate system.
  static OdSmartPtr<OdResBuf> parseValue(OdDbDatabase* db, const QString& name, const OdResBuf* current,
                                         const QString& text, QString& error);

protected:
  void run(OdEdCommandContext* context) override;
};
