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

  // True when the item, or one of its sub-items at any depth, gives an entry to show.
  static bool IsOffered(const CFxUIMenuItemImpl* item);
  // The label of an item and its disabled and checked marks.
  static QString Label(const CFxUIMenuItemImpl* item, bool* disabled, bool* checked);

protected:
  void mouseMoveEvent(QMouseEvent* event) override;

private:
  void OnShow();
  void OnHide();
  void OnHover(QAction* action);
  void ClearMade();
  void AddItem(CFxUIMenuItemImpl* item);
  void AddEntry(CFxUIMenuItemImpl* item);
  void AddPopup(CFxUIMenuItemImpl* item);
  void AddOpenDocuments();
  void AddRecentFiles();
  void AddDockWindows();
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

  CFxUIImpl* m_manager;
  CFxUIMenuItemImpl* m_item;
  bool m_ownsItem;
  std::vector<QPointer<QObject>> m_made;
};
