/*
 * Builds menus from the customisation's menu items afresh at each showing, so that labels, check
 * marks and enabled states fit the active drawing. OnShow calls Fill, which clears the previous
 * content and hands the items in order to AddToMenu; that picks a builder by the definition's
 * identifier, or adds a plain command entry or a nested menu that fills itself when it opens. The
 * objects recorded in m_made last until the next filling, DropItem or the destructor. Hovering and
 * hiding keep the status bar's text in step.
 */
#include "CFxMenuImpl.h"

#include "CFxDefinitionAction.h"
#include "CFxRecentInputAction.h"
#include "CFxToolbarAction.h"
#include "CFxUIImpl.h"
#include "model/CFxUIGroupImpl.h"
#include "model/CFxUIMenuItemImpl.h"
#include "model/CFxUIToolbarItemImpl.h"

#include "CFxCommandHistoryProvider.h"
#include "CFxDIESELProvider.h"
#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxDocumentRequest.h"
#include "CFxDocumentWindowManager.h"
#include "CFxFileData.h"
#include "CFxMainFrame.h"
#include "CFxProfile.h"
#include "CFxProfileManager.h"
#include "CFxRecentFiles.h"
#include "CFxStatusBar.h"
#include "CFxSystemServices.h"
#include "CFxUtils.h"
#include "OdResBuf.h"

#include <QCoreApplication>
#include <QDir>
#include <QDockWidget>
#include <QKeySequence>
#include <QMdiArea>
#include <QPointer>
#include <QMouseEvent>

namespace {
QString Tr(const char* text) { return QCoreApplication::translate("CFxUIMenuItemImpl", text); }

CFxDocumentManager* Documents()
{
  CFxSystemServices* services = GetFxSystemServices();
  return services ? services->GetDocumentManager() : nullptr;
}

// Dynamic entries are chosen by their definition's identifier.
bool IsDynamic(const QString& id)
{
  // These must stay the same identifiers that AddToMenu branches on; one known only there would be
  // judged by its macro in IsOffered.
  return id == QLatin1String("menu_MOD") || id == QLatin1String("menu_MRU") || id == QLatin1String("menu_MTW")
         || id == QLatin1String("ID_REPEAT") || id == QLatin1String("ID_TOOLBAR")
         || id == QLatin1String("ID_WINDOWCASCADE") || id == QLatin1String("ID_WINDOWTILE")
         || id == QLatin1String("ID_WINDOWNEXT") || id == QLatin1String("ID_WINDOWPREVIOUS");
}
} // namespace

CFxMenuImpl::CFxMenuImpl(CFxUIImpl* manager, CFxUIMenuItemImpl* item, QWidget* parent, bool ownsItem)
    : QMenu(parent), m_manager(manager), m_item(item), m_ownsItem(ownsItem)
{
  if (item)
    setObjectName(item->GetName());
  connect(this, &QMenu::aboutToShow, this, &CFxMenuImpl::OnShow);
  connect(this, &QMenu::aboutToHide, this, &CFxMenuImpl::OnHide);
  connect(this, &QMenu::hovered, this, &CFxMenuImpl::OnHover);
}

CFxMenuImpl::~CFxMenuImpl()
{
  // The nested popups go first, because they point at child items of m_item, which may be deleted
  // next.
  ClearMade();
  if (m_ownsItem)
    delete m_item;
}

void CFxMenuImpl::ClearMade()
{
  // clear() deletes the actions this menu owns, which nulls their QPointers, and only removes
  // those owned elsewhere, such as the docks' toggles. The loop then deletes what is left, such as
  // submenus; deleting a null pointer does nothing.
  clear();
  for (QPointer<QObject>& object : m_made)
    delete object.data();
  m_made.clear();
}

// Cuts the menu loose from its item while the menu itself lives on. Afterwards m_item is null, so
// a later showing only clears the menu and leaves it empty.
void CFxMenuImpl::DropItem()
{
  for (QPointer<QObject>& object : m_made) {
    // The nested popup must let go of its item now, since deleteLater keeps it alive until control
    // returns to the event loop. Deferring the deletion lets a popup or action that is still on
    // the call stack finish.
    if (auto* popup = qobject_cast<CFxMenuImpl*>(object.data()))
      popup->DropItem();
    if (object)
      object->deleteLater();
  }
  m_made.clear();
  if (m_ownsItem)
    delete m_item;
  m_item = nullptr;
}

void CFxMenuImpl::OnShow() { Fill(); }

void CFxMenuImpl::SetDeletedWhenClosed()
{
  m_deletedWhenClosed = true;
  // Deletion is deferred because the signal comes from this very object while it is still closing.
  connect(this, &QMenu::aboutToHide, this, &QObject::deleteLater);
}

bool CFxMenuImpl::IsDeletedWhenClosed() const
{
  // A nested popup is a child of the menu that made it, so the mark on the outermost menu holds
  // for every level below. AddEntry and AddRepeat hand the answer to SetQueued on their actions.
  for (const QObject* o = this; o; o = o->parent())
    if (const auto* menu = qobject_cast<const CFxMenuImpl*>(o); menu && menu->m_deletedWhenClosed)
      return true;
  return false;
}

void CFxMenuImpl::Fill()
{
  ClearMade();
  if (!m_item)
    return;
  // Handlers are told before the items are read, so changes they make to the item's entries appear
  // in this same showing.
  if (m_manager) {
    CFxUIMenuItemImpl* item = m_item;
    m_manager->Notify([item](CFxUIEventHandler* h) { h->OnMenuShowing(item); });
  }
  // A context menu offers the values last given at the prompt that waits, before its first
  // separator (at the end without one), while INPUTHISTORYMODE keeps them (bits 1, 2 or 4).
  const int type = m_item->GetType();
  // With the default 15 the mask gives 15 & 7 = 7 and the submenu is wanted; a value of 8 gives 0
  // and it is not.
  bool recentWanted = (type == CFxUIMenuItemImpl::DefaultContext || type == CFxUIMenuItemImpl::EditContext
                       || type == CFxUIMenuItemImpl::CommandContext
                       || type == CFxUIMenuItemImpl::CommandSpecificContext)
                      && (CFxUtils::GetAppVariableInt("INPUTHISTORYMODE", 15) & (1 | 2 | 4));
  CFxUIMenuItemCollectionImpl& items = m_item->GetItems();
  for (int i = 0; i < items.GetCount(); ++i) {
    CFxUIMenuItemImpl* item = items.ItemAt(i);
    // An obsolete separator is passed over, as AddToMenu would not show it. Clearing the flag
    // keeps the submenu from being added again at later separators or at the end.
    if (recentWanted && item && !item->IsObsolete() && item->IsSeparator()) {
      AddRecentInputMenu(Tr("Recent Input"));
      recentWanted = false;
    }
    if (item)
      item->AddToMenu(*this);
  }
  if (recentWanted)
    AddRecentInputMenu(Tr("Recent Input"));
  AddKeywords();
}

void CFxMenuImpl::AddRecentInputMenu(const QString& title)
{
  CFxDocument* active = CFxUIContextImpl::ActiveDocument();
  CFxCommandHistoryProvider* history = GetFxCommandHistoryProvider();
  if (!active || !history)
    return;
  const std::vector<CFxString> values = history->GetRecentInput(active, 10);
  // Leaving before the submenu is made avoids an empty "Recent Input" entry.
  if (values.empty())
    return;
  auto* submenu = Made(new QMenu(title, this));
  for (const CFxString& value : values) {
    auto* action = new CFxRecentInputAction(value.toQString());
    // The submenu owns its actions, so recording the submenu alone is enough for ClearMade to
    // remove them all.
    action->setParent(submenu);
    submenu->addAction(action);
  }
  addMenu(submenu);
}

void CFxMenuImpl::AddKeywords()
{
  // A command's menu offers the keywords of the prompt that waits, after a separator.
  const int type = m_item->GetType();
  if (!m_manager || (type != CFxUIMenuItemImpl::CommandContext && type != CFxUIMenuItemImpl::CommandSpecificContext))
    return;
  // Bits 4 and 8 both admit the keywords: the default 11 gives 11 & 12 = 8 and they are offered,
  // while 3 gives 0 and they are not.
  if (!(CFxUtils::GetAppVariableInt("SHORTCUTMENU", 11) & (4 | 8)))
    return;
  QList<QAction*> keywords;
  // The separator is made only after this test, so a prompt without keywords leaves no stray line.
  if (!m_manager->BuildKeywordActions(keywords, false) || keywords.isEmpty())
    return;
  Made(addSeparator());
  for (QAction* action : keywords) {
    // Keyword actions arrive without a parent, so this menu has to take ownership of them.
    action->setParent(this);
    addAction(Made(action));
  }
}

// Adds what this item stands for and returns whether the menu gained anything. The order of the
// tests matters: items with children become popups before the definition is required, and only a
// leaf that is no separator goes on to the choice by identifier.
bool CFxUIMenuItemImpl::AddToMenu(CFxMenuImpl& menu)
{
  if (IsObsolete())
    return false;
  CFxUIItemDefinitionImpl* definition = GetDefinition();
  // The VSTA manager is offered only while the VSTA integration's component is loaded.
  if (!CFxUIContextImpl::IsOfferedDefinition(definition))
    return false;
  if (!HasNoItems()) {
    // A popup none of whose descendants is offered is left out rather than shown empty.
    if (!CFxMenuImpl::IsOffered(this))
      return false;
    menu.AddPopup(this);
    return true;
  }
  if (IsSeparator()) {
    menu.addSeparator();
    return true;
  }
  if (!definition)
    return false;
  const QString& id = definition->GetId();
  // Builders may add nothing, so success is measured by the number of actions: an entry whose
  // command does not exist leaves 5 at 5 and gives false, while the open-documents list adds at
  // least its separator and gives true.
  const int before = int(menu.actions().size());
  if (id == QLatin1String("menu_MOD"))
    menu.AddOpenDocuments();
  else if (id == QLatin1String("menu_MRU"))
    menu.AddRecentFiles();
  else if (id == QLatin1String("menu_MTW"))
    menu.AddDockWindows();
  else if (id == QLatin1String("ID_REPEAT"))
    menu.AddRepeat(this);
  else if (id == QLatin1String("ID_TOOLBAR"))
    menu.AddStartupToolbars(this);
  else if (id == QLatin1String("ID_WINDOWCASCADE") || id == QLatin1String("ID_WINDOWTILE"))
    menu.AddArrangeWindows(this, id == QLatin1String("ID_WINDOWTILE"));
  else if (id == QLatin1String("ID_WINDOWNEXT") || id == QLatin1String("ID_WINDOWPREVIOUS"))
    menu.AddSwitchDocument(this, id == QLatin1String("ID_WINDOWNEXT"));
  else
    menu.AddEntry(this);
  return int(menu.actions().size()) > before;
}

// Decides whether an item justifies showing the popup that holds it. A popup counts when at least
// one item at any depth below it does, and the search stops at the first one found.
bool CFxMenuImpl::IsOffered(const CFxUIMenuItemImpl* item)
{
  if (!item || item->IsObsolete())
    return false;
  if (!item->HasNoItems()) {
    const CFxUIMenuItemCollectionImpl& items = item->GetItems();
    for (int i = 0; i < items.GetCount(); ++i)
      if (IsOffered(items.ItemAt(i)))
        return true;
    return false;
  }
  const CFxUIItemDefinitionImpl* definition = item->GetDefinition();
  if (!definition)
    return false;
  const QString& id = definition->GetId();
  // Repeat may end up adding nothing, so it cannot justify a popup by itself. This test must come
  // before IsDynamic, which also lists the identifier.
  if (id == QLatin1String("ID_REPEAT"))
    return false;
  if (IsDynamic(id))
    return true;
  return CFxUIContextImpl::CommandExists(definition->GetMacro());
}

QString CFxMenuImpl::Label(const CFxUIMenuItemImpl* item, bool* disabled, bool* checked)
{
  return LabelOf(item->GetName(), disabled, checked);
}

QString CFxMenuImpl::LabelOf(const QString& text, bool* disabled, bool* checked)
{
  // A label may be a DIESEL string (a mark that follows a variable, a text that names the
  // current layer): it is evaluated at every showing for the active drawing, or for none.
  // Text without "$" has no DIESEL function in it and is its own value.
  QString name = text;
  // When the evaluation yields no value, the unevaluated text stays as the label.
  if (name.contains(QLatin1Char('$')))
    if (const std::optional<CFxString> value = EvaluateFxDIESEL(CFxUIContextImpl::ActiveDocument(), CFxString(name), false))
      name = value->toQString();
  // Parsing comes after the evaluation because the DIESEL result may itself carry the marks that
  // disable or check the entry.
  return CFxUIMenuItemImpl::ParseMenuLabel(name, disabled, checked);
}

QString CFxMenuImpl::ShortcutText(const CFxUIMenuItemImpl* item) const
{
  // Without a manager the text is empty, and AddEntry then appends no tab.
  return m_manager ? item->GetShortcutText(*m_manager, CFxUIContextImpl::HasActiveDocument()) : QString();
}

void CFxMenuImpl::AddEntry(CFxUIMenuItemImpl* item)
{
  CFxUIItemDefinitionImpl* definition = item->GetDefinition();
  // A command that does not exist is left out, not greyed. The definition must not be null here;
  // AddToMenu has checked it.
  if (!CFxUIContextImpl::CommandExists(definition->GetMacro()))
    return;
  auto* action = Made(new CFxDefinitionAction(*definition, this));
  action->SetQueued(IsDeletedWhenClosed());
  bool disabled = false;
  bool checked = false;
  QString label = Label(item, &disabled, &checked);
  const QString shortcut = ShortcutText(item);
  // QMenu shows the text after a tab in its shortcut column. This is display only and binds no
  // key.
  if (!shortcut.isEmpty())
    label += QLatin1Char('\t') + shortcut;
  action->setText(label);
  if (disabled || (definition->NeedsDocument() && !CFxUIContextImpl::HasActiveDocument()))
    action->setEnabled(false);
  if (checked) {
    // The icon could take the place of the check mark in the same column, so a checked entry gives
    // it up.
    action->setIcon(QIcon());
    action->setCheckable(true);
    action->setChecked(true);
  }
  addAction(action);
}

void CFxMenuImpl::AddPopup(CFxUIMenuItemImpl* item)
{
  // The new popup is still empty at this point; its own OnShow fills it when the user opens it.
  auto* popup = Made(new CFxMenuImpl(m_manager, item, this));
  if (CFxUIItemDefinitionImpl* definition = item->GetDefinition())
    popup->setIcon(definition->GetSmallIcon());
  bool disabled = false;
  popup->setTitle(Label(item, &disabled, nullptr));
  addMenu(popup);
  if (!disabled)
    return;
  // A popup marked disabled is disabled; without a drawing it stays open when one of its
  // entries needs no drawing.
  const CFxUIMenuItemCollectionImpl& items = item->GetItems();
  // With a drawing open the loop ends before its first pass and the popup is disabled. Only direct
  // children are examined, and null ones are skipped.
  for (int i = 0; i < items.GetCount() && !CFxUIContextImpl::HasActiveDocument(); ++i) {
    const CFxUIItemDefinitionImpl* definition = items.ItemAt(i) ? items.ItemAt(i)->GetDefinition() : nullptr;
    if (definition && !definition->NeedsDocument())
      return;
  }
  popup->setEnabled(false);
}

void CFxMenuImpl::AddOpenDocuments()
{
  addSeparator();
  CFxDocumentManager* documents = Documents();
  const int count = documents ? documents->GetDocumentCount() : 0;
  CFxDocument* active = documents ? documents->GetActiveDocument() : nullptr;
  for (int i = 0; i < count; ++i) {
    CFxDocument* document = documents->GetDocument(static_cast<unsigned short>(i));
    CFxDatabase* database = document ? document->GetFxDatabase() : nullptr;
    if (!database)
      return; // a document still being made ends the list
    // Numbers start at 1 and the ampersand makes the digit a mnemonic: i = 0 gives a label
    // starting with "&1 ".
    QString label = QStringLiteral("&%1 ").arg(i + 1) + QDir::toNativeSeparators(database->getFilename().qstr());
    if (const CFxFileData* file = database->GetFileData(); file && file->IsReadOnly())
      label += Tr(" - Read Only");
    auto* action = Made(new QAction(label, this));
    action->setToolTip(QCoreApplication::translate("CFxOpenedDocumentAction", "Activate this window"));
    // The active drawing gets a check mark and no handler, since there is nothing to switch to.
    if (document == active) {
      action->setCheckable(true);
      action->setChecked(true);
    } else {
      // The number is captured instead of the document pointer, so the handler holds nothing that
      // could dangle once the drawing closes. For number 3 it sends "^C^C_SETACTIVEDOCUMENT _NU 3
      // ", where the last blank ends the input.
      const int number = document->GetFxNumber();
      connect(action, &QAction::triggered, action, [number] {
        if (CFxSystemServices* services = GetFxSystemServices())
          services->SendCommandString(CFxString(QStringLiteral("^C^C_SETACTIVEDOCUMENT _NU %1 ").arg(number)), nullptr);
      });
    }
    addAction(action);
  }
  addSeparator();
}

void CFxMenuImpl::AddRecentFiles()
{
  CFxSystemServices* services = GetFxSystemServices();
  CFxProfileManager* profiles = services ? services->GetProfileManager() : nullptr;
  CFxProfile* fixed = profiles ? profiles->GetFixedProfile() : nullptr;
  CFxRecentFiles* recent = fixed ? fixed->GetRecentFiles() : nullptr;
  // The separators are added even when there is no list of files; QMenu by default collapses
  // separators that meet or stand at an edge.
  addSeparator();
  if (recent) {
    int number = 0;
    for (const CFxString& file : recent->GetFiles()) {
      const QString path = file.toQString();
      auto* action = Made(new QAction(QStringLiteral("&%1 ").arg(++number) + QDir::toNativeSeparators(path), this));
      action->setToolTip(QCoreApplication::translate("CFxRecentFileAction", "Open this drawing"));
      // The path is captured by value, because the loop's strings are gone by the time the entry
      // is clicked. The document manager is looked up again at that moment.
      connect(action, &QAction::triggered, action, [path] {
        if (CFxDocumentManager* documents = Documents())
          documents->OpenDocument(CFxString(path), nullptr, CFxDocumentRequest::InteractiveOpen(), OdString());
      });
      addAction(action);
    }
  }
  addSeparator();
}

void CFxMenuImpl::AddDockWindows()
{
  CFxSystemServices* services = GetFxSystemServices();
  CFxMainFrame* frame = services ? services->GetMainFrame() : nullptr;
  QWidget* window = frame ? frame->GetMainWindow() : nullptr;
  // The toggles added below are not recorded in m_made, as ClearMade would otherwise delete
  // actions that the docks still use.
  if (!window)
    return;
  // The docks' own toggle actions: they belong to the docks, not to this menu.
  for (QDockWidget* dock : window->findChildren<QDockWidget*>(QString(), Qt::FindDirectChildrenOnly))
    addAction(dock->toggleViewAction());
}

void CFxMenuImpl::AddArrangeWindows(CFxUIMenuItemImpl* item, bool tile)
{
  CFxSystemServices* services = GetFxSystemServices();
  CFxMainFrame* frame = services ? services->GetMainFrame() : nullptr;
  QMdiArea* area = frame ? frame->GetMdiArea() : nullptr;
  if (!area)
    return;
  auto* action = Made(new QAction(Label(item, nullptr, nullptr), this));
  action->setStatusTip(item->GetDefinition()->GetDescription());
  // The state is settled when the menu fills: without any subwindow there is nothing to arrange.
  action->setEnabled(!area->subWindowList().isEmpty());
  // The area may be destroyed between filling and click; the QPointer then turns null and the
  // handler returns.
  QPointer<QMdiArea> target(area);
  connect(action, &QAction::triggered, action, [target, tile] {
    if (!target)
      return;
    if (tile)
      target->tileSubWindows();
    else
      target->cascadeSubWindows();
  });
  addAction(action);
}

void CFxMenuImpl::AddSwitchDocument(CFxUIMenuItemImpl* item, bool forward)
{
  CFxSystemServices* services = GetFxSystemServices();
  CFxMainFrame* frame = services ? services->GetMainFrame() : nullptr;
  CFxDocumentWindowManager* windows = frame ? frame->GetDocumentWindowManager() : nullptr;
  if (!windows)
    return;
  // The keys are only written into the label here; they are not set as the action's shortcut.
  const QKeySequence keys(forward ? QStringLiteral("Ctrl+F6") : QStringLiteral("Ctrl+Shift+F6"));
  auto* action = Made(new QAction(Label(item, nullptr, nullptr) + QLatin1Char('\t') + keys.toString(QKeySequence::NativeText), this));
  action->setStatusTip(item->GetDefinition()->GetDescription());
  CFxDocumentManager* documents = Documents();
  CFxDocument* active = documents ? documents->GetActiveDocument() : nullptr;
  // Switching needs an active drawing, at least one other and no command running in the active
  // one. A non-null active drawing also proves that documents is not null.
  action->setEnabled(active && documents->GetDocumentCount() > 1 && !active->IsCommandActive());
  connect(action, &QAction::triggered, action, [forward] {
    CFxSystemServices* services = GetFxSystemServices();
    CFxMainFrame* frame = services ? services->GetMainFrame() : nullptr;
    if (CFxDocumentWindowManager* windows = frame ? frame->GetDocumentWindowManager() : nullptr)
      windows->ActivateNextDocument(forward);
  });
  addAction(action);
}

void CFxMenuImpl::AddRepeat(CFxUIMenuItemImpl* item)
{
  // The active drawing's last command runs again; before any command (or without a drawing)
  // the entry offers help, when help exists. The stored definition is never changed: the
  // action carries the command.
  CFxDocument* active = CFxUIContextImpl::ActiveDocument();
  CFxCommandHistoryProvider* history = GetFxCommandHistoryProvider();
  // The name is put in capitals for both label and command: a last command "line" shows as "Repeat
  // LINE" and runs as "LINE " with the closing blank.
  QString command = active && history ? history->GetLastCommand(active).toQString().toUpper() : QString();
  QString label;
  if (command.isEmpty()) {
    command = QStringLiteral("_HELP");
    // Without a help command no entry is added at all, which is why IsOffered does not count this
    // item.
    if (!CFxUIContextImpl::CommandExists(command))
      return;
    label = command;
  } else {
    label = Tr("Repeat ") + command;
  }
  auto* action = Made(new CFxDefinitionAction(*item->GetDefinition(), this));
  action->SetQueued(IsDeletedWhenClosed());
  action->SetCommand(command + QLatin1Char(' '));
  action->setText(label);
  addAction(action);
}

void CFxMenuImpl::AddStartupToolbars(CFxUIMenuItemImpl* item)
{
  // Its check mark follows the first start-up tool bar; with a drawing open it does nothing
  // (the start-up tool bars are not shown then).
  auto* action = Made(new CFxToolbarAction(m_manager, item->GetName(), item->GetDefinition()->GetDescription(), this));
  // Without a manager, a start-up group or a tool bar in it, the entry is still added, but no
  // check mark is set and no handler connected here.
  CFxUIGroupImpl* startup = m_manager ? m_manager->GetStartupGroup() : nullptr;
  if (startup && startup->GetToolbars().GetCount() > 0) {
    action->setChecked(startup->GetToolbars().ItemAt(0)->IsVisible());
    CFxDocumentManager* documents = Documents();
    if (documents && documents->GetDocumentCount() > 0)
      action->setChecked(false);
    else
      connect(action, &QAction::triggered, action, &CFxToolbarAction::OnTriggered);
  }
  addAction(action);
}

void CFxMenuImpl::ShowStatus(const QString& text)
{
  CFxSystemServices* services = GetFxSystemServices();
  CFxMainFrame* frame = services ? services->GetMainFrame() : nullptr;
  if (CFxStatusBar* bar = frame ? frame->GetStatusBar() : nullptr)
    bar->ShowMessage(CFxString(text), true);
}

// An empty text clears the tip of the entry last hovered, which would otherwise stay in the status
// bar after the menu closes.
void CFxMenuImpl::OnHide() { ShowStatus(QString()); }

void CFxMenuImpl::OnHover(QAction* action)
{
  if (action)
    ShowStatus(action->statusTip());
}

void CFxMenuImpl::mouseMoveEvent(QMouseEvent* event)
{
  QAction* action = actionAt(event->position().toPoint());
  // OnHover replaces the text only when an action is hovered, so moving onto a separator or an
  // empty part would leave the previous entry's tip standing; it is cleared here.
  if (!action || action->isSeparator())
    ShowStatus(QString());
  // The base handler must still run, as it does the highlighting and opens submenus.
  QMenu::mouseMoveEvent(event);
}
