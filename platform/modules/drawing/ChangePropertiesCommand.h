#pragma once
// _CHPROP and _OPTCHPROP: change a property of the selected objects (the pickfirst set when
// there is one, else "Select objects:"), one property after another until an empty answer.
// They are what the action recorder files a change made by the tool-bar property controls as,
// so that a macro replays it:
//   _CHPROP     Color (an index 0-256, ByLayer, ByBlock or a colour name), Layer, Ltype (names
//               the drawing holds), Lweight (ByLayer, ByBlock, Default, millimetres or the
//               stored hundredths), Plotstyle (ByLayer or a named plot style);
//   _OPTCHPROP  Textstyle (texts), Dimstyle (dimensions), Richlinestyle (multilines; a style
//               of the drawing's multiline-style dictionary) and Tablestyle (no entity of the
//               engine carries one).
// An answer the drawing cannot take (an unknown name, a colour out of range) is said and
// changes nothing; objects on locked layers and objects without the property stay and are
// counted.
#include "DrawingCommand.h"

class ChangePropertiesCommand : public DrawingCommand
{
public:
  // optional: _OPTCHPROP (the styles) in place of _CHPROP.
  explicit ChangePropertiesCommand(bool optional)
    : DrawingCommand(optional ? QStringLiteral("OPTCHPROP") : QStringLiteral("CHPROP"), kUsePickset),
      m_optional(optional)
  {
  }

  // The lineweight an answer names (ByLayer -1, ByBlock -2, Default -3, or one of the stored
  // weights given in hundredths of a millimetre or in millimetres); false when it names none.
  static bool parseLineweight(const QString& text, int& weight);
  // The colour index an answer names (0-256, ByBlock, ByLayer or one of the seven named
  // colours); false when it names none.
  static bool parseColor(const QString& text, int& index);

protected:
  void run(OdEdCommandContext* context) override;

private:
  bool m_optional;
};
