#pragma once
// CFxHistoryCommand: a record of the application-wide command history: a command run or a
// LISP expression evaluated, with its local and global names, command flags, a value and
// its items in order (nested records and prompt answers). A record owns its items.
//
// A record keeps at most kMaxItems items: beyond that the oldest items are deleted, so a
// command answering prompts for a long time does not grow without end.
#include "CFxCommandHistoryItem.h"
#include "CFxString.h"
#include "OdResBuf.h"

#include <QList>

class CFxHistoryCommand : public CFxCommandHistoryItem
{
public:
  enum { kMaxItems = 1000 };

  // A new record; the caller owns it.
  static CFxHistoryCommand* Create(const CFxString& localName, const CFxString& globalName, int flags);
  ~CFxHistoryCommand() override;
  CFxHistoryCommand(const CFxHistoryCommand&) = delete;
  CFxHistoryCommand& operator=(const CFxHistoryCommand&) = delete;

  const CFxString& GetLocalName() const { return m_localName; }
  const CFxString& GetGlobalName() const { return m_globalName; }
  int GetFlags() const { return m_flags; }
  const OdResBuf* GetValue() const { return m_value.get(); }
  void SetValue(const OdResBufPtr& value) { m_value = value; }

  // Takes ownership of the item and appends it.
  void AddItem(CFxCommandHistoryItem* item);
  int GetItemCount() const { return int(m_items.size()); }
  const CFxCommandHistoryItem* GetItem(int index) const;

  // The record on one line: the command's local name (a LISP expression or an unrecognised
  // name: the text it holds), then each item after a blank; a command run inside it shows
  // with the quote that makes a command transparent.
  void AppendText(QString& text, const CFxUnitsFormatter* formatter) const override;

private:
  CFxHistoryCommand(const CFxString& localName, const CFxString& globalName, int flags);

  CFxString m_localName;
  CFxString m_globalName;
  int m_flags = 0;
  OdResBufPtr m_value;
  // A list that takes no memory until the first item (every command run makes a record) and
  // drops its oldest item without moving the others.
  QList<CFxCommandHistoryItem*> m_items;
};
