/*
 * Parses a one-line command whose first letter, in either case, picks the route: M evaluates the
 * text from its first "$" and returns, while G and P are split into parts and resolved to one menu
 * entry. The entry's state lives in its name as a leading "~" or "!.", so reporting reads that
 * prefix and changing it rewrites the name. Nothing is kept here between calls.
 */
#include "CFxUIMenuCommand.h"

#include "CFxDIESELProvider.h"
#include "CFxUIContextImpl.h"

#include "CFxUIImpl.h"
#include "model/CFxUIGroupImpl.h"
#include "model/CFxUIMenuItemImpl.h"

namespace {
struct Parts
{
  QString first;
  QString second;
  QString action;
};

// "X first.second=action": without "." all three are empty, without "=" after the "." the
// second and the action are.
Parts Split(const QString& command)
{
  Parts p;
  // The search starts past the form letter. "P 2.3=~" has its dot at 3 and "=" at 5, giving "2",
  // "3" and "~".
  const int dot = int(command.indexOf(QLatin1Char('.'), 1));
  if (dot < 0)
    return p;
  p.first = command.mid(1, dot - 1).trimmed();
  const int equals = int(command.indexOf(QLatin1Char('='), dot + 1));
  if (equals < 0)
    return p;
  p.second = command.mid(dot + 1, equals - dot - 1).trimmed();
  p.action = command.mid(equals + 1).trimmed();
  return p;
}

// The first entry, at any depth in document order, whose definition has the identifier. The
// entries of a group sit inside its popups, so the popups are searched too. Menus nest no
// deeper than their file could, and the file's nesting is bounded when it is read.
CFxUIMenuItemImpl* FindInItems(CFxUIMenuItemCollectionImpl& items, const QString& id)
{
  for (int i = 0; i < items.GetCount(); ++i) {
    CFxUIMenuItemImpl* item = items.ItemAt(i);
    // An entry without a definition cannot match, but its children are still searched.
    if (item->GetDefinition() && item->GetDefinition()->GetId().compare(id, Qt::CaseInsensitive) == 0)
      return item;
    if (CFxUIMenuItemImpl* found = FindInItems(item->GetItems(), id))
      return found;
  }
  return nullptr;
}

CFxUIMenuItemImpl* FindInGroup(CFxUIImpl& manager, const Parts& p)
{
  CFxUIGroupImpl* group = manager.FindGroupByName(p.first);
  // An empty identifier would match a definition whose own identifier is empty.
  return group && !p.second.isEmpty() ? FindInItems(group->GetMenus(), p.second) : nullptr;
}

CFxUIMenuItemImpl* FindByPosition(CFxUIImpl& manager, const Parts& p)
{
  CFxUIWorkspaceImpl* workspace = manager.GetCurrentWorkspace();
  if (!workspace)
    return nullptr;
  // Text that is no number converts to 0 and so becomes -1, which the range check below turns
  // away.
  const int m = p.first.toInt() - 1;
  const int n = p.second.toInt() - 1;
  const std::vector<CFxUIMenuItemImpl*> roots = workspace->GetRootMenus(manager);
  if (m < 0 || m >= int(roots.size()))
    return nullptr;
  return roots[size_t(m)]->GetItems().ItemAt(n);
}

QString MarkOf(const QString& name)
{
  if (name.startsWith(QLatin1Char('~')))
    return QStringLiteral("~");
  // Only the outermost mark is reported: "~!.Open" gives "~".
  if (name.startsWith(QLatin1String("!.")))
    return QStringLiteral("!.");
  return QString();
}
} // namespace

int CFxUIMenuCommand::Run(CFxUIImpl& manager, const QString& command, QString& result)
{
  if (command.isEmpty())
    return Normal;
  const QChar form = command.at(0).toUpper();
  if (form == QLatin1Char('M')) {
    const qsizetype dollar = command.indexOf(QLatin1Char('$'), 1);
    if (dollar < 0)
      return Nothing;
    const std::optional<CFxString> value =
        EvaluateFxDIESEL(CFxUIContextImpl::ActiveDocument(), CFxString(command.mid(dollar)), false);
    if (!value)
      return Error;
    result = value->toQString();
    return result.isEmpty() ? Error : Normal;
  }
  if (form != QLatin1Char('G') && form != QLatin1Char('P'))
    return Nothing;
  const Parts p = Split(command);
  CFxUIMenuItemImpl* item = form == QLatin1Char('G') ? FindInGroup(manager, p) : FindByPosition(manager, p);
  // An entry that has items of its own is refused, even for a query.
  if (!item || !item->HasNoItems())
    return Nothing;
  const QString name = item->GetName();
  const QString& action = p.action;
  if (action == QLatin1String("?")) {
    result = MarkOf(name);
    return Normal;
  }
  if (action == QLatin1String("#?")) {
    // Swaps the trailing "#?" for the mark, so "P 2.3=#?" on a greyed entry returns "P 2.3=~",
    // which can be run later to grey it again.
    result = command.left(command.size() - 2) + MarkOf(name);
    return Normal;
  }
  QString changed = name;
  if (action.isEmpty()) {
    if (name.startsWith(QLatin1Char('~')))
      changed = name.mid(1);
    else if (name.startsWith(QLatin1String("!.")))
      changed = name.mid(2);
  } else if (action.startsWith(QLatin1Char('~'))) {
    if (!name.startsWith(QLatin1Char('~')))
      changed = QLatin1Char('~') + name;
  } else if (action.startsWith(QLatin1String("!."))) {
    // The second test sees a check mark lying under a grey one; without it "~!.Open" would become
    // "!.~!.Open".
    if (!name.startsWith(QLatin1String("!.")) && !name.startsWith(QLatin1String("~!.")))
      changed = QStringLiteral("!.") + name;
  } else {
    return Nothing;
  }
  item->SetName(changed);
  return Normal;
}
