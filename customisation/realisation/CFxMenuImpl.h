#pragma once
// CFxMenuImpl: a popup menu of the customisation. It fills itself from its menu item's
// sub-items every time it is about to show: separators, nested popups, one action per entry
// and the dynamic lists (open drawings, recent files, dockable windows). What one showing
// made belongs to the menu and is deleted at the next showing or with the menu, so opening a
// menu again and again costs no memory. Entries whose command is not registered are left out.
#include <QMenu>
#include <QPointer>
#include <vector>

class CFxUIImpl;
class CFxUIMenuItemImpl;

class CFxMenuImpl : public QMenu
{
  Q_OBJECT
public:
  // The menu keeps the item while it lives; with ownsItem it deletes the item with itself.
  CFxMenuImpl(CFxUIImpl* manager, CFxUIMenuItemImpl* item, QWidget* parent, bool ownsItem = false);
  ~CFxMenuImpl() override;

  CFxUIMenuItemImpl* GetMenuItem() const { return m_item; }
  // Fills the menu now (what showing it does).
  void Fill();
  // Lets the item go at once (deleting it when the menu owns it), with what the showings made
  // for it; the menu shows nothing from then on. What was made goes once control is back in the
  // event loop, as one of its entries may be the one being triggered.
  void DropItem();
  // The menu is deleted once it closes: the entries of it and of its submenus run their macros
  // once control is back in the event loop, not under the menu's own handling of the choice.
  void SetDeletedWhenClosed();

  // True when the item, or one of its sub-items at any depth, gives an entry to show.
  static bool IsOffered(const CFxUIMenuItemImpl* item);
  // The label of an item and its disabled and checked marks.
  static QString Label(const CFxUIMenuItemImpl* item, bool* disabled, bool* checked);
  // The same for any text: DIESEL evaluated for the active drawing, then the label prefixes.
  static QString LabelOf(const QString& text, bool* disabled, bool* checked);

protected:
  void mouseMoveEvent(QMouseEvent* event) override;

private:
  void OnShow();
  void OnHide();
  void OnHover(QAction* action);
  void ClearMade();
  // An item adds its own entries (CFxUIMenuItemImpl::AddToMenu) through the helpers below.
  friend class CFxUIMenuItemImpl;
  void AddEntry(CFxUIMenuItemImpl* item);
  void AddPopup(CFxUIMenuItemImpl* item);
  void AddOpenDocuments();
  void AddRecentFiles();
  void AddDockWindows();
  // Cascades or tiles the drawing windows of the main window's area (none in top-level mode,
  // where each drawing has a frame of its own).
  void AddArrangeWindows(CFxUIMenuItemImpl* item, bool tile);
  // Activates the next or previous drawing, as Ctrl+F6 and Ctrl+Shift+F6 do (the keys are
  // shown beside the entry; the document window manager takes them).
  void AddSwitchDocument(CFxUIMenuItemImpl* item, bool forward);
  void AddRepeat(CFxUIMenuItemImpl* item);
  // The entry that shows or hides the start-up menu's tool bars (CFxToolbarAction).
  void AddStartupToolbars(CFxUIMenuItemImpl* item);
  void AddKeywords();
  // The submenu of the values last given at the prompt that waits (CFxRecentInputAction).
  void AddRecentInputMenu(const QString& title);
  QString ShortcutText(const CFxUIMenuItemImpl* item) const;
  template <class T> T* Made(T* object)
  {
    m_made.emplace_back(object);
    return object;
  }
  static void ShowStatus(const QString& text);
  // A menu deleted once it closes (a context menu, a popup area's menu), or a submenu of one:
  // its entries run queued.
  bool IsDeletedWhenClosed() const;

  CFxUIImpl* m_manager;
  CFxUIMenuItemImpl* m_item;
  bool m_ownsItem;
  bool m_deletedWhenClosed = false;
  std::vector<QPointer<QObject>> m_made;
};
