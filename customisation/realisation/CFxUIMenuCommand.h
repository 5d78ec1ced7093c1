#pragma once
// CFxUIMenuCommand: the menu-item state commands of add-on programs. "G group.id=action"
// names the entry of a group's menus whose definition has that identifier, "P m.n=action"
// entry n of root menu m of the current workspace (both from 1). The action greys ("~"),
// checks ("!."), clears one mark (empty) or reports the mark ("?", "#?"). A mark is never
// doubled, so one clear always undoes one grey. "M...$string" evaluates the DIESEL string from
// its first "$" in the active drawing.
#include <QString>

class CFxUIImpl;

class CFxUIMenuCommand
{
public:
  enum Status { Normal = 5100, Nothing = 5000, Error = -5001 };
  // The status: Normal when the entry was changed, its mark reported or a DIESEL value given,
  // Nothing when no entry was named, Error when a DIESEL string gives no value (or nothing can
  // evaluate one).
  static int Run(CFxUIImpl& manager, const QString& command, QString& result);
};
