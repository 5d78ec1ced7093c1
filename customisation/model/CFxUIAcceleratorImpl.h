#pragma once
// CFxUIAcceleratorImpl: a keyboard accelerator: a key sequence that runs a command definition
// of its own group.
#include "CFxUIAcceleratorObserver.h"
#include "CFxUIDefinitionRef.h"
#include "CFxUIGroupCast.h"
#include "CFxUIItems.h"

#include <QDomElement>
#include <QKeySequence>
#include <QString>

class CFxUIGroupImpl;
class CFxUIItemDefinitionImpl;

class CFxUIAcceleratorImpl : public CFxUIAccelerator
{
public:
  explicit CFxUIAcceleratorImpl(QString uid = QString()) : m_uid(std::move(uid)) {}
  ~CFxUIAcceleratorImpl() override;
  CFxUIAcceleratorImpl(const CFxUIAcceleratorImpl&) = delete;
  CFxUIAcceleratorImpl& operator=(const CFxUIAcceleratorImpl&) = delete;

  const QString& GetUID() const override { return m_uid; }
  void SetUID(const QString& uid) override { m_uid = uid; }
  const QString& GetName() const { return m_name; }
  void SetName(const QString& name) { m_name = name; }
  const QKeySequence& GetKeySequence() const { return m_key; }
  // Stores the key and tells the observer, which replaces the realised shortcut.
  void SetKeySequence(const QKeySequence& key);
  bool IsObsolete() const override { return m_obsolete; }
  void SetObsolete(bool on) override;
  // Accelerators are made from files and by the user only, never for one run.
  bool IsTransient() const override { return false; }
  CFxUIGroupImpl* GetGroup() const { return m_group; }
  void SetGroup(CFxUIGroup* handle) override
  {
    CFxUIGroupImpl* group = GroupImplOf(handle);
    m_group = group;
    m_definition.Bind(group);
  }
  // Stores the definition, moving the use counts; one of another group (or of none) is
  // replaced by the one of this accelerator's group with its identifier.
  void SetDefinition(CFxUIItemDefinitionImpl* definition) { m_definition.Set(definition, m_group); }
  CFxUIItemDefinitionImpl* GetDefinition() const { return m_definition.Get(); }

  void ReadXml(const QDomElement& element, CFxUIGroupImpl* group);
  // A change record: "name", "definition_ref" and "accelerator" (portable text) where they
  // differ from the base; true when it wrote any. ApplyChanges takes what a record carries.
  bool WriteChanges(QDomElement& record, const CFxUIAcceleratorImpl& base) const;
  void ApplyChanges(const QDomElement& record);
  // A foreign "MenuAccelerator": its key ("accKeys" and "AccelChar" of its "KeyCombo") and the
  // group's definition its macro reference names; false when there is no such definition or
  // no key.
  bool ReadForeign(const QDomElement& element, CFxUIGroupImpl* group);

  static void SetObserver(CFxUIAcceleratorObserver* observer) { s_observer = observer; }
  static CFxUIAcceleratorObserver* GetObserver() { return s_observer; }
  void WriteXml(QDomElement& parent) const;

private:
  QString m_uid;
  QString m_name;
  QKeySequence m_key;
  CFxUIGroupImpl* m_group = nullptr;
  CFxUIDefinitionRef m_definition;
  bool m_obsolete = false;
  static inline CFxUIAcceleratorObserver* s_observer = nullptr;
};
