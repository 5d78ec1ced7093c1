#pragma once
// TEXTSCR and GRAPHSCR: TEXTSCR shows the command window's separate text window (making it the
// first time) and gives it the keyboard; GRAPHSCR hides it again. COMMANDLINE shows the command
// window's dock again after the user closed it (the key Ctrl+9 of the default customisation runs
// it, as the question on closing the window says). All run inside another command's prompt and
// without a drawing, and change nothing in the drawing.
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

class CommandLineCommand : public DrawingCommand
{
public:
  CommandLineCommand() : DrawingCommand(QStringLiteral("COMMANDLINE"), kTransparent | kNoDocumentNeeded, false) {}

protected:
  bool marksChanges() const override { return false; }
  void run(OdEdCommandContext* context) override;
};
