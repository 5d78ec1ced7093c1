#pragma once
// CFxContextMenuChoice: what a right click in a drawing does, decided from the drawing's state,
// SHORTCUTMENU and the text typed on the command line. SHORTCUTMENU is a bit set: 1 the
// default menu at idle, 2 the edit and object menus with a selection, 4 the command menu, 8
// the command menu only while the prompt offers keywords (else the click answers the prompt).
#include <QString>

struct CFxContextMenuState
{
  bool commandRunning = false;   // a command or a LISP evaluation runs
  QString commandName;           // the running command's global name
  bool commandAsksMenu = false;  // its flags ask for its menu whatever SHORTCUTMENU says
  bool inPlaceEditing = false;   // a note is edited in place
  bool promptHasKeywords = false;
  bool hasSelection = false;     // the pickfirst set holds objects
  int shortcutMenu = 11;
  QString commandLineText;
};

struct CFxContextMenuChoice
{
  enum Outcome
  {
    NotShown,   // nothing: the caller runs the right button's assignment
    Consumed,   // nothing, and the click counts as handled
    SendTyped,  // text goes to the drawing as typed input
    SendMacro,  // text goes to the drawing as menu-macro text
    Gather      // the menu of kind is gathered and shown
  };
  Outcome outcome = NotShown;
  int kind = 0;
  QString text;

  static CFxContextMenuChoice Decide(const CFxContextMenuState& state);
};
