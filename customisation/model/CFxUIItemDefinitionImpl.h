#pragma once
// CFxUIItemDefinitionImpl: a command definition, the unit every runnable customisation item
// points at: its identifier, display name, command macro, description and icon names, and the
// number of items that refer to it.
#include "CFxUIGroupCast.h"
#include "CFxUIItems.h"

#include <QDomElement>
#include <QIcon>
#include <QString>

#include <memory>

class CFxUIGroupImpl;

class CFxUIContext;
class QAction;
class QToolBar;
class QWidget;

class CFxUIItemDefinitionImpl : public CFxUIItemDefinition
{
public:
  explicit CFxUIItemDefinitionImpl(QString id = QString()) : m_id(std::move(id)) {}

  const QString& GetId() const override { return m_id; }
  // As SetUID: a held definition is filed anew.
  void SetId(const QString& id) override { SetUID(id); }
  const QString& GetName() const override { return m_name; }
  void SetName(const QString& name) override { m_name = name; }
  // The command macro that every item referring to the definition runs.
  const QString& GetMacro() const { return m_command; }
  // Stores the macro without its trailing white space.
  void SetMacro(const QString& macro);
  const QString& GetCommand() const override { return m_command; }
  void SetCommand(const QString& macro) override { SetMacro(macro); }
  const QString& GetDescription() const override { return Extra().description; }
  void SetDescription(const QString& text) override;
  const QString& GetIconResource() const { return Extra().iconResource; }
  const QString& GetLargeIconName() const { return Extra().largeIconName; }
  const QString& GetSmallIconName() const { return Extra().smallIconName; }
  // The small or large icon name; the icon resource (one for both icons) goes to resource.
  const QString& GetSmallImage(QString& resource) const { resource = Extra().iconResource; return Extra().smallIconName; }
  const QString& GetLargeImage(QString& resource) const { resource = Extra().iconResource; return Extra().largeIconName; }
  // Stores the icon name and the (shared) icon resource and drops the cached icon, which loads
  // again from the new name at its next use.
  void SetLargeImage(const QString& name, const QString& resource);
  void SetSmallImage(const QString& name, const QString& resource);
  const QString& GetSmallIconName(QString& resource) const override { return GetSmallImage(resource); }
  void SetSmallIcon(const QString& name, const QString& resource) override { SetSmallImage(name, resource); }
  const QString& GetLargeIconName(QString& resource) const override { return GetLargeImage(resource); }
  void SetLargeIcon(const QString& name, const QString& resource) override { SetLargeImage(name, resource); }
  // The icons, looked up on first use (LoadIcon). The small one falls back to the large one in
  // its present state, and the other way round.
  QIcon GetSmallIcon() override;
  QIcon GetLargeIcon() override;
  // Drops both cached icons: they load again from their files at their next use.
  void ForgetIcons()
  {
    if (m_extra) {
      m_extra->smallIcon = QIcon();
      m_extra->largeIcon = QIcon();
    }
  }
  // Fills the icon from a file of that name: as it stands, below the current profile's custom
  // icon folder, below each support folder, and, for a name beginning with "~", relative to the
  // folder of the group's file. The name is kept as it is. A resource file is registered first.
  void LoadIcon(QIcon& icon, const QString& name, const QString& resource) const;

  // The identifier as items know it: the id. A definition that a group holds is filed anew
  // under the new id; when the group holds another one of that id, or the new id is empty,
  // the id stays as it was.
  const QString& GetUID() const override { return m_id; }
  void SetUID(const QString& uid) override;
  bool IsObsolete() const override { return m_obsolete; }
  void SetObsolete(bool on) override { m_obsolete = on; }
  bool IsTransient() const override { return m_transient; }
  void SetTransient(bool on) { m_transient = on; }
  // The context that runs the definition's macro (the manager's default one unless given).
  CFxUIContext* GetContext() const override { return m_context; }
  void SetContext(CFxUIContext* context) { m_context = context; }
  CFxUIGroupImpl* GetGroup() const { return m_group; }
  void SetGroup(CFxUIGroup* group) override { m_group = GroupImplOf(group); }

  void IncreaseUseCount() { ++m_useCount; }
  void DecreaseUseCount() { if (m_useCount > 0) --m_useCount; }
  int GetUseCount() const { return m_useCount; }

  // What stands for the definition on the screen (the callers own it; realisation/):
  // the action of a menu entry, with the enable rules of undo and redo;
  QAction* CreateAction() const;
  // the action of a tool-bar button: the undo and redo controls follow the active drawing, the
  // reference-editing and macro-recording controls are disabled until their commands exist,
  // any other definition gives an action that runs it (large or small icon);
  QAction* CreateControl(bool large) const;
  // the control box of a tool-bar button of the control kind, or null.
  QWidget* CreateComboBox(QToolBar* bar) const;

  // False for the few commands that run without an open drawing.
  bool NeedsDocument() const;

  void ReadXml(const QDomElement& element);
  // A change record: "name", "command", "iconRecource", "iconName", "smallIconName" and
  // "description" where they differ from the base (the repeat entry's command counts as
  // empty); true when it wrote any. ApplyChanges takes what a record carries.
  bool WriteChanges(QDomElement& record, const CFxUIItemDefinitionImpl& base) const;
  void ApplyChanges(const QDomElement& record);
  // A foreign "MenuMacro": its "UID", and the name, help string, command (unchanged) and
  // icon names of its first "Macro".
  bool ReadForeign(const QDomElement& element);
  // Takes the other definition's name, command, description and icons.
  void TakeFieldsOf(const CFxUIItemDefinitionImpl& other);
  // Appends the "definition" element; a transient definition writes nothing (false).
  bool WriteXml(QDomElement& parent) const;

private:
  QString m_id;
  QString m_name;
  QString m_command;
  // What most definitions of a large menu leave empty (icons, their names and resource, the
  // description) is held apart, made when first set to something.
  struct Extras
  {
    QString iconResource;
    QString largeIconName;
    QString smallIconName;
    QString description;
    QIcon largeIcon;
    QIcon smallIcon;
  };
  const Extras& Extra() const;
  Extras& ExtraToSet();
  void SetIconResource(const QString& resource);
  std::unique_ptr<Extras> m_extra;
  CFxUIGroupImpl* m_group = nullptr;
  CFxUIContext* m_context = nullptr;
  int m_useCount = 0;
  bool m_obsolete = false;
  bool m_transient = false;
};

// The customisation's own definition behind a kernel handle; null for null and for a
// definition of another making.
inline CFxUIItemDefinitionImpl* DefinitionImplOf(CFxUIItemDefinition* definition)
{
  return dynamic_cast<CFxUIItemDefinitionImpl*>(definition);
}
