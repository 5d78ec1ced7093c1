/*
 * Decides in a fixed order: a running command first, then a selection, then typed text, then the
 * idle menu. The first case that applies settles the outcome, and its missing SHORTCUTMENU bit
 * leaves NotShown.
 */
#include "CFxContextMenuChoice.h"

#include "model/CFxUIMenuItemImpl.h"

CFxContextMenuChoice CFxContextMenuChoice::Decide(const CFxContextMenuState& s)
{
  constexpr int kDefault = 1, kEdit = 2, kCommand = 4, kCommandWithKeywords = 8;
  CFxContextMenuChoice choice;
  if (s.commandRunning) {
    // Panning drags with the button; an in-place editor has its own menu.
    const QString name = s.commandName.startsWith(QLatin1Char('_')) ? s.commandName.mid(1) : s.commandName;
    if (name.compare(QLatin1String("PAN"), Qt::CaseInsensitive) == 0 || s.inPlaceEditing) {
      choice.outcome = Consumed;
      return choice;
    }
    // This comes before the test of bit 4 and of commandAsksMenu, so bit 8 wins over both when the
    // prompt has no keywords. The default 11 is 1 + 2 + 8, so it takes this path.
    if ((s.shortcutMenu & kCommandWithKeywords) && !s.promptHasKeywords) {
      // Nothing to choose from: the click is Enter, finishing what was typed.
      if (s.commandLineText.isEmpty()) {
        choice.outcome = SendTyped;
      } else {
        choice.outcome = SendMacro;
        choice.text = s.commandLineText + QLatin1Char(' ');
      }
      return choice;
    }
    if (!(s.shortcutMenu & (kCommandWithKeywords | kCommand)) && !s.commandAsksMenu)
      return choice;
    choice.outcome = Gather;
    choice.kind = CFxUIMenuItemImpl::CommandContext;
    return choice;
  }
  if (s.hasSelection) {
    if (!(s.shortcutMenu & kEdit))
      return choice;
    choice.outcome = Gather;
    choice.kind = CFxUIMenuItemImpl::EditContext;
    return choice;
  }
  if (!s.commandLineText.isEmpty()) {
    // Typed text "LINE" is sent as "LINE ", the space ending the entry.
    choice.outcome = SendTyped;
    choice.text = s.commandLineText + QLatin1Char(' ');
    return choice;
  }
  if (!(s.shortcutMenu & kDefault))
    return choice;
  choice.outcome = Gather;
  choice.kind = CFxUIMenuItemImpl::DefaultContext;
  return choice;
}
