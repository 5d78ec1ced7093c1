/*
 * Builds a tree of command records, each owning its items, and prints it on one line by recursion.
 */
#include "CFxHistoryCommand.h"

CFxHistoryCommand* CFxHistoryCommand::Create(const CFxString& localName, const CFxString& globalName, int flags)
{
  return new CFxHistoryCommand(localName, globalName, flags);
}

CFxHistoryCommand::CFxHistoryCommand(const CFxString& localName, const CFxString& globalName, int flags)
    : m_localName(localName), m_globalName(globalName), m_flags(flags)
{
}

CFxHistoryCommand::~CFxHistoryCommand()
{
  for (CFxCommandHistoryItem* item : m_items)
    delete item;
}

// The item must come from new, as it is deleted here or in the destructor. Adding item 1001
// deletes the oldest, so indexes shift down by one and pointers from GetItem may end.
void CFxHistoryCommand::AddItem(CFxCommandHistoryItem* item)
{
  if (!item)
    return;
  m_items.push_back(item);
  while (m_items.size() > qsizetype(kMaxItems)) {
    delete m_items.front();
    m_items.removeFirst();
  }
}

const CFxCommandHistoryItem* CFxHistoryCommand::GetItem(int index) const
{
  return index >= 0 && index < m_items.size() ? m_items[index] : nullptr;
}

// The name falls back from local to global to a string value. A record LINE holding a nested ZOOM
// prints as LINE 'ZOOM.
void CFxHistoryCommand::AppendText(QString& text, const CFxUnitsFormatter* formatter) const
{
  QString name = m_localName.toQString();
  if (name.isEmpty())
    name = m_globalName.toQString();
  if (name.isEmpty() && m_value && m_value->restype() == OdResBuf::kRtString)
    name = m_value->getString().qstr();
  text += name;
  for (const CFxCommandHistoryItem* item : m_items) {
    text += QLatin1Char(' ');
    if (dynamic_cast<const CFxHistoryCommand*>(item))
      text += QLatin1Char('\'');
    item->AppendText(text, formatter);
  }
}
