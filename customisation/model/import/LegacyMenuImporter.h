#pragma once
// LegacyMenuImporter: reads an older text menu file ("mnu", "mns") into a customisation group:
// the section form ("***MENUGROUP=", "***POPn", "***AUXn", "***BUTTONSn", ...) and the MENU
// form (POPUP and MENUITEM lines nested between BEGIN and END). Definitions, menus, context
// menus (POP0 and POP500 upward), accelerators, mouse and tablet buttons and tool bars are
// made. The file is hostile input: its size, the length of a
// joined line, the nesting of submenus and the number of items are bounded, and what was
// skipped is reported with its line.
#include "LegacyTextFile.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <vector>

class CFxUIGroupImpl;
class CFxUIImpl;
class CFxUIItemDefinitionImpl;
class CFxUIMenuItemCollectionImpl;
class CFxUIMenuItemImpl;

class LegacyMenuImporter : public LegacyImporterBase
{
public:
  // Bounds of one import.
  static constexpr int kMaxLineLength = 64 * 1024;  // characters of a joined logical line
  static constexpr int kMaxDepth = 32;              // nested submenus
  static constexpr int kMaxItems = 200000;          // items, definitions and buttons made

  LegacyMenuImporter(CFxUIGroupImpl* group, CFxUIImpl* manager);
  // Reads the file into the group. False when it cannot be read, has neither form or names a
  // group the manager holds already (GetReport says which).
  bool Import(const QString& path);
  // Reads text that came from a file of that name (the base name makes definition ids).
  bool ImportText(const QString& text, const QString& path);

  static constexpr int kMaxSharedLabels = 4096;  // distinct labels the pool holds

  // The state prefix of a MENU-form item: "~" disabled, "!." checked, or a DIESEL condition
  // on a variable for three pieces "flag|variable|condition".
  static QString MakeConditionPrefix(const QString& state);
  // The kind of a section header ("***" taken off): 0 BUTTONS, 1 AUX, 2 POP, 3 TABLET,
  // 4 HELPSTRINGS, 5 TOOLBARS, -1 none; number gets the section number, -1 when there is none.
  static int SectionKind(const QString& header, int* number);
  static QString MakeMenuDefinitionId(const QString& popupLabel, const QString& macro, const QString& baseName);

private:
  enum Form { None, Sections, MenuBlocks };
  bool Run();
  bool ReadLine(QString& line);
  void PushBack() { m_pushedBack = true; }
  Form DetectFormat();
  bool ReadSections();
  void ReadButtonSection(bool mouse, int number);
  void ReadPopSection(int number);
  void ReadPopItems(CFxUIMenuItemCollectionImpl& items, int depth);
  void PassOverSection();
  // "***TOOLBARS": "name [_Toolbar(caption, ...)]" opens a tool bar, "name [_Button(name,
  // small icon, large icon)]macro" adds a button running the definition of that id (made
  // when missing), "[--]" a separator, "**" closes the tool bar.
  void ReadToolbarSection();
  bool ReadMenuBlock(CFxUIMenuItemCollectionImpl& target, const QString& popupLabel, int depth);
  void ReadMenuItemLine(CFxUIMenuItemImpl* item, const QString& line, const QString& popupLabel);
  // A new definition added to the group; an id the group has already is made unique.
  CFxUIItemDefinitionImpl* AddDefinition(QString id, const QString& name, const QString& command);
  void AddAccelerator(CFxUIItemDefinitionImpl* definition, const QString& name, const QString& keys);
  CFxUIMenuItemImpl* NewItem();
  // The group's definition of a macro (of the smallest id when several have it), else null.
  CFxUIItemDefinitionImpl* FindByMacro(const QString& macro);
  void Remember(CFxUIItemDefinitionImpl* definition);

  CFxUIGroupImpl* m_group;
  CFxUIImpl* m_manager;
  // The next physical line without its line end, taken from the file's bytes as read (a large
  // file is never held as a second, wider copy) or from the text given; false past the end.
  bool NextPhysicalLine(QString& line);
  bool AtEnd() const { return m_at > (m_fromBytes ? m_bytes.size() : m_text.size()); }
  void Rewind() { m_at = 0, m_next = 0; }
  // The label as a text shared with the entries before that had it: a large menu repeats
  // its labels. The pool is bounded; past it, labels are kept as they come.
  QString Shared(const QString& label);

  QString m_text;
  QByteArray m_bytes;
  bool m_fromBytes = false;
  bool m_latin1 = false;  // bytes that are not UTF-8 are read as 8-bit text
  qsizetype m_at = 0;     // where the next physical line starts
  int m_next = 0;         // the number of physical lines read
  QSet<QString> m_labels;
  QString m_current;
  bool m_pushedBack = false;
  int m_buttonCounter = 1;
  QString m_baseName;
  // The group's definitions by their macros, made at the first look-up and kept as definitions
  // are added: a menu of many entries costs each the same.
  QHash<QString, CFxUIItemDefinitionImpl*> m_byMacro;
  bool m_byMacroMade = false;
};
