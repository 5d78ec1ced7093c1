#pragma once
// CFxUIToolbarItemImpl: a tool bar of a customisation group, or one of its buttons (one class
// serves both). A button runs a command definition of its group (type 0), shows a control
// widget the definition makes (type 1), or opens another tool bar as a flyout (type 2, the
// tool bar's UID in the unresolved reference); a type-0 button without definition, name and
// reference is a separator. A tool bar keeps where it was placed (dock area, row and column,
// floating position) and its block in the tool matrix.
#include "CFxUIDefinitionRef.h"
#include "CFxUIItemDefinitionImpl.h"
#include "CFxUIItems.h"
#include "CFxUIToolbarItemCollectionImpl.h"

#include <QDomElement>
#include <QPointer>
#include <QStringList>
#include <QToolBar>

class CFxSettings;
class CFxUIGroupImpl;
class CFxUIItemDefinitionImpl;
class QAction;
class QWidget;

class CFxUIToolbarItemImpl : public CFxUIToolbarItem
{
public:
  enum Type { Button = 0, Control = 1, Flyout = 2 };
  // Dock-area codes of the orientation.
  enum Area { Left = 1, Right = 2, Top = 4, Bottom = 8, Floating = 16 };

  explicit CFxUIToolbarItemImpl(int type = Button, QString uid = QString());
  // The realised tool bar, when there is one, goes with the item.
  ~CFxUIToolbarItemImpl() override;
  CFxUIToolbarItemImpl(const CFxUIToolbarItemImpl&) = delete;
  CFxUIToolbarItemImpl& operator=(const CFxUIToolbarItemImpl&) = delete;

  const QString& GetUID() const override { return m_uid; }
  void SetUID(const QString& uid) override { m_uid = uid; }
  const QString& GetName() const override { return m_name; }
  void SetName(const QString& name) override { m_name = name; }
  bool IsObsolete() const override { return m_obsolete; }
  void SetObsolete(bool on) override { m_obsolete = on; }
  bool IsTransient() const override { return m_transient; }
  void SetTransient(bool on) { m_transient = on; }
  const QStringList& GetAliases() const { return m_aliases; }
  void AddAlias(const QString& alias);

  // Stores the definition, moving the use counts, and keeps it inside the item's group (a
  // definition of another group, or of none, is replaced by the group's own of that
  // identifier; one of no group joins the item's group). One of another making changes nothing.
  void SetDefinition(CFxUIItemDefinition* definition) override
  {
    if (CFxUIItemDefinitionImpl* own = DefinitionImplOf(definition); own || !definition)
      m_definition.Set(own, m_group);
  }
  CFxUIItemDefinitionImpl* GetDefinition() const override { return m_definition.Get(); }
  void BindDefinitionToGroup() { m_definition.Bind(m_group); }
  CFxUIGroupImpl* GetGroup() const { return m_group; }
  // The group goes to the buttons too, and the buttons' collection becomes owning.
  void SetGroup(CFxUIGroup* group) override;

  CFxUIToolbarItemImpl* GetParent() const override { return m_parent; }
  void SetParent(CFxUIToolbarItemImpl* parent) { m_parent = parent; }
  CFxUIToolbarItemCollectionImpl& GetItems() override { return m_items; }
  const CFxUIToolbarItemCollectionImpl& GetItems() const { return m_items; }
  bool HasNoItems() const override { return m_items.GetCount() == 0; }
  int GetType() const override { return m_type; }
  void SetType(int type) { m_type = type; }
  bool IsSeparator() const override { return !GetDefinition() && m_name.isEmpty() && m_definitionRef.isEmpty(); }
  // Drops the definition and the name; the unresolved reference stays.
  void MakeSeparator() override;
  // The unresolved reference: a flyout's target tool bar. A non-empty text makes the type 2.
  const QString& GetDefinitionRef() const override { return m_definitionRef; }
  void SetDefinitionRef(const QString& ref) override;

  bool IsVisible() const override { return m_visible; }
  // Stores the flag; a realised tool bar (one with an object name) is recorded with the manager
  // as shown or hidden, and a change is told to the manager's listeners.
  void SetVisible(bool on) override;
  bool IsOnByDefault() const override { return m_onByDefault; }
  void SetOnByDefault(bool on) override { m_onByDefault = on; }
  int GetOrientation() const override { return m_orientation; }
  void SetOrientation(int orientation) override { m_orientation = orientation; }
  bool IsMovable() const override { return m_movable; }
  // Stores the flag; a realised tool bar of the item follows at once (as far as LOCKUI lets it).
  void SetMovable(bool on) override;
  int GetDefaultX() const override { return m_defaultX; }
  void SetDefaultX(int x) override { m_defaultX = x; }
  int GetDefaultY() const override { return m_defaultY; }
  void SetDefaultY(int y) override { m_defaultY = y; }
  int GetRows() const override { return m_rows; }
  void SetRows(int rows) override { m_rows = rows; }
  int GetDockRow() const override { return m_dockRow; }
  void SetDockRow(int row) override { m_dockRow = row; }
  int GetDockColumn() const override { return m_dockColumn; }
  void SetDockColumn(int column) override { m_dockColumn = column; }
  bool IsInMatrixToolbar() const override { return m_inMatrix; }
  void SetInMatrixToolbar(bool on) override { m_inMatrix = on; }
  bool IsExpandedInMatrix() const override { return m_expandedInMatrix; }
  void SetExpandedInMatrix(bool on) override { m_expandedInMatrix = on; }
  int GetMatrixIndex() const override { return m_matrixIndex; }
  void SetMatrixIndex(int index) override { m_matrixIndex = index; }
  bool IsVisibleInMatrix() const override { return m_visibleInMatrix; }
  // Whether the tool bar is in the main window's tool matrix; one in a matrix that cannot be
  // seen now leaves it (its block goes) but still answers true this once.
  bool IsShownInMatrixToolbar() override;
  void SetVisibleInMatrix(bool on) override { m_visibleInMatrix = on; }

  // The Qt object name of the realised tool bar: the group's id, "_" and the UID.
  const QString& GetObjectName() const { return m_objectName; }
  void SetObjectName(const QString& name) { m_objectName = name; }

  // The realised object of a button: its action, or the widget of a control. Held weakly, so
  // an action deleted with its tool bar leaves no dangling pointer.
  void SetAction(QAction* action);
  void SetWidget(QWidget* widget);
  QObject* GetRealisedObject() const { return m_realised.data(); }
  // The button's action with its icon (large or small), tool tip and status tip refreshed from
  // its definition; null for a control, a flyout or a button not realised.
  QAction* UpdateAction(bool large);
  // The realised tool bar of a tool bar; deleted with the item.
  // A tool bar that showed the item before and is not the new one forgets the item.
  void SetRealisedToolBar(QToolBar* bar);
  QToolBar* GetRealisedToolBar() const { return m_toolBar.data(); }

  // The "toolbar" element. Top level (a group's tool bars) adds the placement attributes and
  // the tool-matrix state, which lives in the settings given (the current profile's), not in
  // the file; without settings it is neither read nor written.
  void ReadXml(const QDomElement& element, CFxUIGroupImpl* group, bool topLevel, CFxSettings* matrixSettings);
  // Appends the element; a transient item writes nothing (false).
  bool WriteXml(QDomElement& parent, bool topLevel, CFxSettings* matrixSettings) const;
  // A change record against the base item: "name" and "definition_ref" where they differ,
  // and at top level the placement attributes and the records of the buttons (also when
  // either side has none left); true when it wrote anything. ApplyChanges applies one.
  bool WriteChanges(QDomElement& record, const CFxUIToolbarItemImpl& base, bool topLevel) const;
  void ApplyChanges(const QDomElement& record, bool topLevel);
  // A "Toolbar" element of the foreign customisation format (its alias, name and buttons; the
  // buttons whose macro names no definition of the group are dropped); false: the caller does
  // not use it.
  bool ReadForeign(const QDomElement& element, CFxUIGroupImpl* group);
  // A "ToolbarButton" element; true when the button stays on the tool bar.
  bool ReadForeignButton(const QDomElement& element, CFxUIGroupImpl* group);
  // The settings group of the tool-matrix state of a UID.
  static QString MatrixSettingsGroup(const QString& uid);
  // Where a tool bar's block stands in the main window's tool matrix (-1 without a block);
  // false when there is no such matrix. The matrix installs it; writing a tool bar in the
  // matrix refreshes its index from it.
  using MatrixIndexLookup = bool (*)(const QString& uid, int* index);
  // Told of every tool bar that goes, so that no block shows a deleted item.
  using MatrixItemGoing = void (*)(CFxUIToolbarItemImpl* item);
  static void SetMatrixHooks(MatrixIndexLookup lookup, MatrixItemGoing going);
  // The current profile's settings store, or null without a current profile.
  static CFxSettings* CurrentProfileSettings();

private:
  QString m_uid;
  CFxUIGroupImpl* m_group = nullptr;
  bool m_obsolete = false;
  bool m_transient = false;
  CFxUIDefinitionRef m_definition;
  CFxUIToolbarItemImpl* m_parent = nullptr;
  CFxUIToolbarItemCollectionImpl m_items;
  QString m_name;
  QString m_definitionRef;
  QStringList m_aliases;
  QString m_objectName;
  int m_type = Button;
  QPointer<QObject> m_realised;
  QPointer<QToolBar> m_toolBar;
  bool m_visible = false;
  bool m_onByDefault = true;
  int m_orientation = Floating;
  int m_defaultX = 200;
  int m_defaultY = 200;
  int m_rows = 1;
  int m_dockRow = 0;
  int m_dockColumn = 0;
  bool m_movable = true;
  bool m_inMatrix = false;
  bool m_expandedInMatrix = true;
  int m_matrixIndex = -1;
  bool m_visibleInMatrix = false;
};
