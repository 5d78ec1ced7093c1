#pragma once
// The layout commands that the tab bar, the status bar and the sheet dialogs send:
//
// _.SHEET_CONTROL with one of _NEW name, _TEMPLATE name (the template asked for, NEW's
// default offered; its first sheet is copied under the name), _DELETE name, _ACTIVATE name,
// _RENAME old new, _COPY source new position, _TABORDER name position. Names are checked as
// the rename dialog checks them; the model layout is never deleted or renamed.
// ._TILEMODE 0 or 1: a sheet (the last one shown) or the model layout becomes current.
// ._MODELMODE: on a sheet, its first viewport becomes active; ._SHEETMODE: back to the
// sheet's paper space.
// LINEWEIGHT: whether lineweights are shown (LWDISPLAY) and the default lineweight (LWDEFAULT).
#include "DrawingCommand.h"

class SheetControlCommand : public DrawingCommand
{
public:
  SheetControlCommand() : DrawingCommand(QStringLiteral("SHEET_CONTROL"), 0) {}
  // The message that refuses a sheet name, or an empty text when the name may be used.
  static QString checkName(const QString& name);

protected:
  void run(OdEdCommandContext* context) override;
};

class TileModeCommand : public DrawingCommand
{
public:
  TileModeCommand() : DrawingCommand(QStringLiteral("TILEMODE"), 0) {}

protected:
  void run(OdEdCommandContext* context) override;
};

class SpaceModeCommand : public DrawingCommand
{
public:
  // model true: MODELMODE, else SHEETMODE.
  explicit SpaceModeCommand(bool model)
    : DrawingCommand(model ? QStringLiteral("MODELMODE") : QStringLiteral("SHEETMODE"), 0), m_model(model)
  {
  }

protected:
  void run(OdEdCommandContext* context) override;

private:
  bool m_model;
};

class LineweightCommand : public DrawingCommand
{
public:
  LineweightCommand() : DrawingCommand(QStringLiteral("LINEWEIGHT"), 0) {}

protected:
  void run(OdEdCommandContext* context) override;
};
