#pragma once
// CFxUIItemDefinitionImpl: a command definition, the unit every runnable customisation item
// points at: its identifier, display name, command macro, description and icon names, and the
// number of items that refer to it.
#include "CFxUIItems.h"

#include <QDomElement>
#include <QString>

class CFxUIGroupImpl;

class CFxUIContextImpl;

class CFxUIItemDefinitionImpl : public CFxUIItemDefinition
{
public:
  explicit CFxUIItemDefinitionImpl(QString id = QString()) : m_id(std::move(id)) {}

  const QString& GetId() const { return m_id; }
  void SetId(const QString& id) { m_id = id; }
  const QString& GetName() const { return m_name; }
  void SetName(const QString& name) { m_name = name; }
  const QString& GetCommand() const { return m_command; }
  // Stores the macro without its trailing white space.
  void SetCommand(const QString& command);
  const QString& GetDescription() const { return m_description; }
  void SetDescription(const QString& text) { m_description = text; }
  const QString& GetIconResource() const { return m_iconResource; }
  const QString& GetLargeIconName() const { return m_largeIconName; }
  const QString& GetSmallIconName() const { return m_smallIconName; }
  void SetLargeIcon(const QString& name, const QString& resource);
  void SetSmallIcon(const QString& name, const QString& resource);

  bool IsObsolete() const { return m_obsolete; }
  void SetObsolete(bool on) { m_obsolete = on; }
  bool IsTransient() const { return m_transient; }
  void SetTransient(bool on) { m_transient = on; }
  // The context that runs the definition's macro (the manager's default one unless given).
  CFxUIContextImpl* GetContext() const { return m_context; }
  void SetContext(CFxUIContextImpl* context) { m_context = context; }
  CFxUIGroupImpl* GetGroup() const { return m_group; }
  void SetGroup(CFxUIGroupImpl* group) { m_group = group; }

  void IncreaseUseCount() { ++m_useCount; }
  void DecreaseUseCount() { if (m_useCount > 0) --m_useCount; }
  int GetUseCount() const { return m_useCount; }

  // False for the few commands that run without an open drawing.
  bool NeedsDocument() const;

  void ReadXml(const QDomElement& element);
  // Appends the "definition" element; a transient definition writes nothing (false).
  bool WriteXml(QDomElement& parent) const;

private:
  QString m_id;
  QString m_name;
  QString m_command;
  QString m_iconResource;
  QString m_largeIconName;
  QString m_smallIconName;
  QString m_description;
  CFxUIGroupImpl* m_group = nullptr;
  CFxUIContextImpl* m_context = nullptr;
  int m_useCount = 0;
  bool m_obsolete = false;
  bool m_transient = false;
};
