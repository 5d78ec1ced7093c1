#pragma once
// CFxUIGroupImpl: one customisation group, the content of one group file: its command
// definitions, menus, context menus, accelerators and the sections this program does not
// model yet, which are kept as they were read and written back unchanged.
#include "CFxUIAcceleratorsCollectionImpl.h"
#include "CFxUIItemImpl.h"
#include "CFxUITabletMenuImpl.h"
#include "CFxUITempOverrideKeyImpl.h"
#include "CFxUIItems.h"
#include "CFxUIItemDefinitionCollectionImpl.h"
#include "CFxUIMenuItemImpl.h"
#include "CFxUIToolbarItemImpl.h"

#include <QDomDocument>
#include <QHash>
#include <QStringList>

#include <functional>

class CFxUIImpl;

class CFxUIGroupImpl : public CFxUIGroup
{
public:
  // A new group has a new UUID for its id until a file or an importer gives it one.
  CFxUIGroupImpl(QString name = QString(), QString fileName = QString());
  ~CFxUIGroupImpl() override;
  CFxUIGroupImpl(const CFxUIGroupImpl&) = delete;
  CFxUIGroupImpl& operator=(const CFxUIGroupImpl&) = delete;

  // Reads a group file into this (new) group and remembers the path as the group's file.
  // False when the file cannot be parsed (nothing is read) or when something was skipped;
  // GetReport says what, with lines.
  bool Load(const QString& path);
  // Reads a group from a file of any kind the suffix names: a group file (".xml"), or an older
  // menu file (".mnu", ".mns") which is imported and then written as a group file beside it
  // with the suffix ".xml" (that file becomes the group's). False when nothing could be read
  // or the suffix is none of "xml", "cui", "mnu", "mns" and "mnp" (in any letter case); an
  // import that failed writes nothing. GetReport says what was skipped.
  bool LoadFile(const QString& path, CFxUIImpl* manager);
  // Writes the group file at path through a temporary file. False, with the reason in error,
  // when it cannot; the old file then stays as it was.
  bool Save(const QString& path, QString& error) const;
  // The "cui" branch of LoadFile: the whole foreign file read as one group (named by its
  // first "MenuGroup" when the group has no name yet). False when it does not parse.
  bool LoadForeignFile(const QString& path);
  // Reads the roots below a foreign group element into this group; what was skipped goes to
  // the report. The tablet menus of one file together claim at most tabletCellsLeft cells
  // (lowered by those read); without it the group's own file is the whole file.
  bool ImportForeignGroup(const QDomElement& element, qint64* tabletCellsLeft = nullptr);
  // The pristine copy of a group or workspace file: beside it, its complete base name and
  // ".bak". MakeBackup copies the file there when no copy exists (never replacing one); true
  // when a copy is there afterwards.
  static QString BackupPath(const QString& path);
  static bool MakeBackup(const QString& path);
  // Whether the path is the current profile's main customisation file, of which the first
  // clean load leaves the pristine copy that profile migration compares against.
  static bool IsUserMainCustomizationFile(const QString& path);

  bool ReadXml(const QDomElement& root);
  void WriteXml(QDomElement& root) const;
  // The group file's content ("ui" and all below it) written to a stream; Save and WriteXml
  // write it so.
  void StreamXml(QXmlStreamWriter& writer) const;

  // Override documents, which carry a user's changes onto a new version of a group file:
  // WriteOverrides writes at path (through a temporary file) the records that turn base into
  // this group, always with all twelve sections; ApplyOverrides replays a document onto this
  // group. Not carried: the name, the id, the middle-button action, tablet menus and tablet
  // buttons. False, with why in error, when the document cannot be written or read; a
  // document that does not parse applies nothing.
  bool WriteOverrides(CFxUIGroupImpl& base, const QString& path, QString& error);
  bool ApplyOverrides(const QString& path, QString& error);

  // True when the last Load read the whole file: only such a group may replace its file.
  bool LoadedCleanly() const { return m_loadedCleanly; }
  const QStringList& GetReport() const { return m_report; }
  // Whether the last Load streamed the file (a file of another shape than this program
  // writes is read as one document).
  bool WasStreamed() const { return m_streamed; }

  const QString& GetName() const { return m_name; }
  QString GetGroupName() const override { return m_name; }
  QString GetGroupFileName() const override { return m_fileName; }
  void SetName(const QString& name) { m_name = name; }
  const QString& GetId() const { return m_id; }
  void SetId(const QString& id) { m_id = id; }
  // The path the group was read from and is saved to.
  const QString& GetFileName() const { return m_fileName; }
  void SetFileName(const QString& path) { m_fileName = path; }
  bool IsMainGroup() const override { return m_main; }
  void SetMainGroup(bool on) { m_main = on; }
  bool IsTransient() const override { return m_transient; }
  void SetTransient(bool on) { m_transient = on; }

  QStringList& GetPartialFiles() { return m_partialFiles; }
  void AddPartialFile(const QString& name);
  void RemovePartialFile(const QString& name);

  CFxUIItemDefinitionCollectionImpl& GetDefinitions() override { return m_definitions; }
  CFxUIMenuItemCollectionImpl& GetMenus() override { return m_menus; }
  CFxUIMenuItemCollectionImpl& GetContextMenus() override { return m_contextMenus; }
  // The group's tool bars (the "toolbars" section), in order.
  CFxUIToolbarItemCollectionImpl& GetToolbars() override { return m_toolbars; }
  const CFxUIToolbarItemCollectionImpl& GetToolbars() const { return m_toolbars; }
  CFxUIAcceleratorsCollectionImpl& GetAccelerators() override { return m_accelerators; }
  // The button collections: mouse (0 plain, 1 Shift, 2 Ctrl, 3 Ctrl+Shift) and tablet, the
  // same modifier sets; null outside 0..3.
  CFxUIButtonsCollectionImpl* GetMouseButtons(int modifiers);
  CFxUIButtonsCollectionImpl* GetTabletButtons(int modifiers);
  CFxUIButtonsCollectionImpl& GetMouseClicks() override { return m_mouseButtons[0]; }
  CFxUIButtonsCollectionImpl& GetButtons() override { return m_mouseButtons[0]; }
  CFxUIButtonsCollectionImpl& GetMouseShiftClicks() override { return m_mouseButtons[1]; }
  CFxUIButtonsCollectionImpl& GetMouseCtrlClicks() override { return m_mouseButtons[2]; }
  CFxUIButtonsCollectionImpl& GetMouseCtrlShiftClicks() override { return m_mouseButtons[3]; }
  CFxUIButtonsCollectionImpl& GetTabletClicks() override { return m_tabletButtons[0]; }
  CFxUIButtonsCollectionImpl& GetTabletShiftClicks() override { return m_tabletButtons[1]; }
  CFxUIButtonsCollectionImpl& GetTabletCtrlClicks() override { return m_tabletButtons[2]; }
  CFxUIButtonsCollectionImpl& GetTabletCtrlShiftClicks() override { return m_tabletButtons[3]; }
  CFxUIDoubleClickActionsCollectionImpl& GetDoubleClickActions() override { return m_doubleClickActions; }
  CFxUITabletMenusCollectionImpl& GetTabletMenus() override { return m_tabletMenus; }
  CFxUITempOverrideKeysCollectionImpl& GetTempOverrideKeys() override { return m_tempOverrideKeys; }
  CFxUIItemDefinitionImpl* GetMiddleButtonDoubleClickAction() const override { return m_middleButton; }
  // Moves the use counts; a definition this group's definitions do not hold is refused.
  void SetMiddleButtonDoubleClickAction(CFxUIItemDefinition* definition) override;

  // Enters the alias for the menu item: the item answers to it, and being registered later
  // than another item with that alias, it is the one FindMenuByAlias gives.
  void RegisterMenuAlias(const QString& alias, CFxUIMenuItemImpl* item);
  // The menu registered under an alias; of "GROUP.POP3" only "POP3" is looked up.
  CFxUIMenuItemImpl* FindMenuByAlias(const QString& name) const;

  // The definition of this group that stands for one of another group or of none: the
  // definition itself when it has no group and its identifier is free here, else this
  // group's definition with that identifier, made as a copy when there is none.
  CFxUIItemDefinitionImpl* AdoptDefinition(CFxUIItemDefinitionImpl* definition);

  // The next value of this group's counter for an identifier prefix ("PMI", "MA", ...).
  int NextCounter(const QString& prefix) { return ++m_counters[prefix]; }
  // An identifier for items of no group and for a new group: a new UUID's text, in braces.
  static QString NewGlobalUID();

private:
  // Whether the group has an id other than the one it was made with (read or given).
  bool HasOwnId() const { return !m_id.isEmpty() && m_id != m_newId; }
  // Reads the group from a group file's checked text: streamed, a batch of entries at a time,
  // when it has the shape this program writes, else as one document; false as Load.
  bool ReadText(QByteArray bytes, const QString& path);
  // Reads the sections in their order (definitions first), each element of a section given
  // by source to the reader: all of it, in parts, or null where the file has none.
  using SectionSource = std::function<void(const QString& name, const std::function<void(const QDomElement&)>& read)>;
  bool ReadSections(const SectionSource& source);

  QStringList m_partialFiles;
  // Declared before the items that refer to them, so they are freed after those.
  CFxUIItemDefinitionCollectionImpl m_definitions;
  CFxUIMenuItemCollectionImpl m_menus;
  CFxUIMenuItemCollectionImpl m_contextMenus;
  CFxUIToolbarItemCollectionImpl m_toolbars{ nullptr, true };
  CFxUIAcceleratorsCollectionImpl m_accelerators;
  CFxUIButtonsCollectionImpl m_mouseButtons[4];
  CFxUIButtonsCollectionImpl m_tabletButtons[4];
  CFxUIDoubleClickActionsCollectionImpl m_doubleClickActions;
  CFxUITabletMenusCollectionImpl m_tabletMenus;
  CFxUITempOverrideKeysCollectionImpl m_tempOverrideKeys;
  CFxUIItemDefinitionImpl* m_middleButton = nullptr;
  // Sections kept as read, by element name, in a document of their own.
  QDomDocument m_kept;
  QHash<QString, QDomElement> m_keptSections;
  QString m_name;
  QString m_id;
  // The id the group was made with: an importer that finds no id of its own replaces it.
  QString m_newId;
  QString m_fileName;
  QStringList m_report;
  QHash<QString, int> m_counters;
  bool m_main = false;
  bool m_transient = false;
  bool m_loadedCleanly = false;
  bool m_streamed = false;
};
