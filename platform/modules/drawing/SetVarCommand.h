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

  // The typed text as a value of the kind of current (same type code); null with a message in
  // error when the text is no such value.
  static OdSmartPtr<OdResBuf> parseValue(OdDbDatabase* db, const OdResBuf* current, const QString& text,
                                         QString& error);

protected:
  void run(OdEdCommandContext* context) override;
};
