#pragma once
// TEXTSCR and GRAPHSCR: TEXTSCR shows the command window's separate text window (making it the
// first time) and gives it the keyboard; GRAPHSCR hides it again. Both run inside another
// command's prompt and without a drawing, and change nothing in the drawing.
#include "DrawingCommand.h"

class TextScreenCommand : public DrawingCommand
{
public:
  explicit TextScreenCommand(bool show)
      : DrawingCommand(show ? QStringLiteral("TEXTSCR") : QStringLiteral("GRAPHSCR"), kTransparent | kNoDocumentNeeded,
                       false),
        m_show(show)
  {
  }

protected:
  bool marksChanges() const override { return false; }
  void run(OdEdCommandContext* context) override;

private:
  bool m_show;
};
