#pragma once
// CFxUITempOverrideKeyImpl: a temporary override key: a key sequence with one command macro
// for the moment the key goes down and one for the moment it comes up. The macros are plain
// macro texts, not definitions. A group keeps its keys in one ordered collection (section
// "temp_override_keys"). Nothing watches the keyboard for them: the model keeps them so a
// customisation file keeps them, and so override documents and imports carry them.
#include "CFxUIItemImpl.h"

#include <QKeySequence>

class CFxUITempOverrideKeyImpl : public CFxUIItemImpl, public CFxUITempOverrideKey
{
public:
  VX_UI_ITEM_OPERATIONS
  VX_UI_NAME_OPERATIONS
  CFxUITempOverrideKeyImpl() = default;

  const QString& GetDescription() const override { return m_description; }
  void SetDescription(const QString& text) override { m_description = text; }
  const QKeySequence& GetKeySequence() const override { return m_key; }
  // Stores the key and clears the state.
  void SetKeySequence(const QKeySequence& key) override
  {
    m_key = key;
    m_state = 0;
  }
  const QString& GetMacroDown() const override { return m_macroDown; }
  void SetMacroDown(const QString& macro) override { m_macroDown = macro; }
  const QString& GetMacroUp() const override { return m_macroUp; }
  void SetMacroUp(const QString& macro) override { m_macroUp = macro; }
  int GetState() const { return m_state; }

  // The "key" element: "uid", "name", "description", "accelerator" (portable text),
  // "macrodown", "macroup", and "obsolete" only when set.
  void ReadXml(const QDomElement& element, CFxUIGroupImpl* group);
  void WriteXml(QDomElement& parent) const;
  // A change record: the fields that differ from the base key; true when it wrote any.
  bool WriteChanges(QDomElement& record, const CFxUITempOverrideKeyImpl& base) const;
  void ApplyChanges(const QDomElement& record);
  // A foreign "Override": its name, description, key (the foreign code is a Windows
  // virtual-key code, translated to the Qt key) and the macros of the definitions its "down"
  // and "up" items name. False when the code has no Qt key (the key then stays empty).
  bool ReadForeign(const QDomElement& element, CFxUIGroupImpl* group);

private:
  QString m_description;
  QKeySequence m_key;
  QString m_macroDown;
  QString m_macroUp;
  int m_state = 0;
};

class CFxUITempOverrideKeysCollectionImpl : public CFxUICollectionImpl<CFxUITempOverrideKeyImpl>,
                                            public CFxUITempOverrideKeysCollection
{
public:
  CFxUITempOverrideKeysCollectionImpl() : CFxUICollectionImpl("TOK", "key") {}
  VX_UI_LIST_OPERATIONS(CFxUITempOverrideKey, CFxUITempOverrideKeyImpl)
  VX_UI_LIST_REMOVE(CFxUITempOverrideKey, CFxUITempOverrideKeyImpl)
  // The first key (collection order) with that key sequence; null when none.
  CFxUITempOverrideKeyImpl* FindByKeySequence(const QKeySequence& key) const override;
  // Change records keyed by "id" (the key's identifier).
  bool WriteOverrides(QDomElement& section, const CFxUITempOverrideKeysCollectionImpl& base) const;
  void ApplyOverrides(const QDomElement& section);
  // A foreign "OverrideRoot": one key per "Override" child. False when a code had no Qt key.
  bool ImportForeign(const QDomElement& root, CFxUIGroupImpl* group);
};
