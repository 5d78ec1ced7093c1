// The right button's context menus, the keyword entries of a prompt, the mouse buttons and the
// double-click actions of the customisation manager.
#include "CFxUIImpl.h"

#include "realisation/CFxContextMenuChoice.h"
#include "realisation/CFxKeywordAction.h"
#include "realisation/CFxMenuImpl.h"

#include "CFxCommandContext.h"
#include "CFxCommandToken.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxKeywordsResolver.h"
#include "CFxMainFrame.h"
#include "CFxSelectionSet.h"
#include "CFxSystemServices.h"
#include "CFxUserIO.h"
#include "CFxUtils.h"
#include "NOTE_EDITOR_COMMAND_SETTINGS_CLS.h"
#include "OdDbBlockReference.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbDatabase.h"
#include "OdDbViewport.h"
#include "OdEdCommand.h"
#include "OdError.h"
#include "OdRxClass.h"
#include "OdSysVarInfo.h"

#include <QCoreApplication>
#include <QCursor>
#include <QMainWindow>
#include <QTextDocumentFragment>
#include <algorithm>

namespace {

// The command asks for its context menu whatever SHORTCUTMENU says.
constexpr OdInt32 kCommandWantsMenu = 0x10000000;

CFxDocument* ActiveDocument()
{
  CFxSystemServices* services = GetFxSystemServices();
  CFxDocumentManager* documents = services ? services->GetDocumentManager() : nullptr;
  return documents ? documents->GetActiveDocument() : nullptr;
}

CFxCommandContext* CommandContextOf(CFxDocument* document)
{
  return document ? dynamic_cast<CFxCommandContext*>(document->GetCommandContext()) : nullptr;
}

// The prompt's text as the user reads it (the prompt is HTML).
QString PlainPrompt(const CFxUserIO& io)
{
  return QTextDocumentFragment::fromHtml(io.GetPromptText()).toPlainText();
}

// The keywords the prompt text names in its "[A/B]"; a prompt of an object snap's "of " or
// "to " alone names none.
CFxKeywordArray KeywordsOfPrompt(const CFxUserIO& io)
{
  QString prompt = PlainPrompt(io);
  for (const char* word : { "of ", "to " })
    if (prompt.compare(QLatin1Char('\n') + QCoreApplication::translate("CFxUserIOImpl", word), Qt::CaseInsensitive) == 0)
      return CFxKeywordArray();
  while (!prompt.isEmpty() && (prompt.front() == QLatin1Char('\n') || prompt.front() == QLatin1Char(' ')))
    prompt.remove(0, 1);
  return CFxKeywordsResolver::GetKeywordsFromPrompt(prompt);
}

}  // namespace

CFxContextMenuState CFxUIImpl::ContextMenuState() const
{
  CFxContextMenuState s;
  s.shortcutMenu = CFxUtils::GetAppVariableInt("SHORTCUTMENU", 11);
  CFxDocument* document = ActiveDocument();
  if (!document)
    return s;
  s.commandLineText = document->GetCommandLineText().toQString();
  CFxSystemServices* services = GetFxSystemServices();
  if (CFxMainFrame* frame = services ? services->GetMainFrame() : nullptr)
    s.commandLineText = frame->GetCommandLineText().toQString();
  CFxCommandContext* context = CommandContextOf(document);
  if (const CFxCommandToken* token = context ? context->GetTopCommand() : nullptr) {
    if (OdEdCommand* command = token->GetCommand()) {
      s.commandName = command->globalName().toQString();
      s.commandAsksMenu = (command->flags() & kCommandWantsMenu) != 0;
    } else {
      s.commandName = token->GetCommandName().toQString();
    }
  }
  s.inPlaceEditing = NOTE_EDITOR_COMMAND_SETTINGS_CLS::GetEditorTrackerObject(document) != nullptr;
  s.commandRunning = document->IsCommandActive() || (context && context->HasLISPCommand());
  if (CFxUserIO* io = document->GetFxUserIO())
    s.promptHasKeywords = !KeywordsOfPrompt(*io).empty();
  const CFxSelectionSet* selection = document->GetMainSelectionSet();
  s.hasSelection = selection && selection->GetLength() > 0;
  return s;
}

bool CFxUIImpl::ShowCommandContextMenu()
{
  QMainWindow* window = MainWindow();
  if (!window)
    return false;
  const CFxContextMenuState state = ContextMenuState();
  const CFxContextMenuChoice choice = CFxContextMenuChoice::Decide(state);
  CFxSystemServices* services = GetFxSystemServices();
  switch (choice.outcome) {
    case CFxContextMenuChoice::NotShown:
      return false;
    case CFxContextMenuChoice::Consumed:
      return true;
    case CFxContextMenuChoice::SendTyped:
    case CFxContextMenuChoice::SendMacro: {
      if (!services)
        return true;
      CFxSystemServices::CFxExpressionParserData options;
      services->SendCommandString(choice.outcome == CFxContextMenuChoice::SendTyped, CFxString(choice.text), &options);
      return true;
    }
    case CFxContextMenuChoice::Gather:
      break;
  }
  CFxUIMenuItemImpl* menu = nullptr;
  if (choice.kind == CFxUIMenuItemImpl::EditContext) {
    CFxDocument* document = ActiveDocument();
    const CFxSelectionSet* selection = document ? document->GetMainSelectionSet() : nullptr;
    const std::vector<OdDbObjectId> ids = selection ? selection->GetIdArray() : std::vector<OdDbObjectId>();
    menu = GatherContextMenu(CFxUIMenuItemImpl::EditContext, QString(), QString(), ids);
    if (!menu)
      return false;
    const QString objectName = SelectionObjectName(ids);
    if (CFxUIMenuItemImpl* objects = objectName.isEmpty() ? nullptr
                                     : GatherContextMenu(CFxUIMenuItemImpl::ObjectContext, objectName, QString(), ids)) {
      CFxUIMenuItemImpl* separator = CreateTransientMenuItem(CFxUIMenuItemImpl::Plain, QString(), QString(), QString());
      separator->MakeSeparator();
      menu->GetItems().Add(separator);
      while (objects->GetItems().GetCount() > 0) {
        CFxUIMenuItemImpl* item = objects->GetItems().ItemAt(0);
        objects->GetItems().Remove(item);
        menu->GetItems().Add(item);
      }
      DeleteMenuItem(objects);
    }
  } else {
    menu = GatherContextMenu(choice.kind, QString(), choice.kind == CFxUIMenuItemImpl::CommandContext ? state.commandName : QString(),
                             {});
  }
  if (!menu || menu->IsObsolete()) {
    DeleteMenuItem(menu);
    return false;
  }
  auto* shown = new CFxMenuImpl(this, menu, window, true);
  shown->setAttribute(Qt::WA_DeleteOnClose);
  shown->SetDeletedWhenClosed();
  m_contextMenu = shown;
  shown->popup(QCursor::pos());
  return true;
}

void CFxUIImpl::DropShownContextMenu()
{
  if (auto* shown = qobject_cast<CFxMenuImpl*>(m_contextMenu.data())) {
    shown->DropItem();
    shown->hide();
  }
}

CFxUIMenuItemImpl* CFxUIImpl::GatherContextMenu(int kind, const QString& objectName, const QString& commandName,
                                                const std::vector<OdDbObjectId>& ids)
{
  CFxUIMenuItemImpl* menu = CreateTransientMenuItem(kind, objectName, commandName, QString());
  for (CFxUIGroupImpl* group : GetGroupsByName()) {
    CFxUIMenuItemCollectionImpl& menus = group->GetContextMenus();
    const CFxUIMenuItemImpl* found = nullptr;
    for (int i = 0; i < menus.GetCount() && !found; ++i) {
      const CFxUIMenuItemImpl* candidate = menus.ItemAt(i);
      if (candidate->GetType() != kind || candidate->IsObsolete())
        continue;
      if (kind == CFxUIMenuItemImpl::ObjectContext
          && (objectName.isEmpty() || candidate->GetObjectClass().compare(objectName, Qt::CaseInsensitive) != 0))
        continue;
      found = candidate;
    }
    if (!found)
      continue;
    // Copies the gathered menu owns: they go with it, and with them their uses of the
    // definitions.
    menu->GetItems().AppendCopiesOf(found->GetItems());
  }
  // The extensions of modules: every general one for the default menu, the running command's
  // for the command menu, those of the object name for the edit and object menus.
  std::vector<CFxUIContextMenuExtension*> asked;
  if (kind == CFxUIMenuItemImpl::DefaultContext) {
    asked.assign(m_extensions.begin(), m_extensions.end());
  } else if (kind == CFxUIMenuItemImpl::CommandContext) {
    // Keys are kept upper-cased: the running command's name is looked up the same way.
    if (CFxUIContextMenuExtension* extension = GetCommandContextMenuExtension(commandName))
      asked.push_back(extension);
  } else if (kind == CFxUIMenuItemImpl::EditContext || kind == CFxUIMenuItemImpl::ObjectContext) {
    for (const auto& [key, extension] : m_objectExtensions)
      if (key.compare(objectName, Qt::CaseInsensitive) == 0)
        asked.push_back(extension);
  }
  // An extension's item stays the extension's: the menu shows a copy between two separators,
  // so the extension may free its item once it is told the menu is done with it, and an item
  // that a group holds is never moved into the menu.
  // An extension taken out while another one is asked (its module may free it) is not asked.
  // Each is given the objects the menu acts on, so that its entry can be about them.
  for (CFxUIContextMenuExtension* extension : asked) {
    if (!extension || !IsContextMenuExtension(extension))
      continue;
    if (const auto* item = dynamic_cast<CFxUIMenuItemImpl*>(extension->GetContextMenuItem(CFxString(objectName), ids))) {
      auto* copy = new CFxUIMenuItemImpl(item->GetType(), item->GetObjectClass(), item->GetCommandName());
      copy->CopyFrom(*item);
      for (CFxUIMenuItemImpl* part : { new CFxUIMenuItemImpl(), copy, new CFxUIMenuItemImpl() })
        if (!menu->GetItems().Add(part))
          delete part;
    }
    if (IsContextMenuExtension(extension))
      extension->ContextMenuItemUsed();
  }
  if (menu->GetItems().GetCount() == 0) {
    DeleteMenuItem(menu);
    return nullptr;
  }
  return menu;
}

QString CFxUIImpl::SelectionObjectName(const std::vector<OdDbObjectId>& ids)
{
  if (ids.empty())
    return QString();
  // The class the selected objects share: the first one's, widened until every object is one.
  std::vector<OdDbObjectPtr> objects;
  for (const OdDbObjectId& id : ids) {
    OdDbObjectPtr object;
    try {
      object = id.openObject();
    } catch (const OdError&) {
    }
    if (object.isNull())
      return QString();
    objects.push_back(object);
  }
  OdRxClass* shared = objects.front()->isA();
  for (const OdDbObjectPtr& object : objects)
    while (shared && !object->isA()->isDerivedFrom(shared))
      shared = shared->myParent();
  if (!shared)
    return QString();
  QString name = shared->dxfName().toQString();
  OdDbDatabase* db = ids.front().database();
  int tileMode = 1;
  if (db) {
    try {
      const OdResBufPtr value = db->getSysVar(OdString(u"TILEMODE"));
      if (!value.isNull())
        tileMode = value->getInt32();
    } catch (const OdError&) {
    }
  }
  if (tileMode != 1) {
    // Viewports alone (each with its clipping outline) ask for the viewports' menu.
    int viewports = 0;
    for (const OdDbObjectPtr& object : objects)
      if (OdDbViewportPtr viewport = OdDbViewport::cast(object); !viewport.isNull())
        viewports += 1 + (viewport->isNonRectClipOn() && !viewport->nonRectClipEntityId().isNull() ? 1 : 0);
    if (viewports == int(objects.size()))
      name = OdDbViewport::desc()->dxfName().toQString();
  }
  if (shared->isDerivedFrom(OdDbBlockReference::desc())) {
    OdDbBlockReferencePtr reference = OdDbBlockReference::cast(objects.front());
    OdDbBlockTableRecordPtr block;
    try {
      block = OdDbBlockTableRecord::cast(reference->blockTableRecord().openObject());
    } catch (const OdError&) {
    }
    if (!reference->xData(OdString(u"PE_CLOUD")).isNull())
      name = QStringLiteral("CLOUD");
    else if (!block.isNull() && block->getName().toQString() == QLatin1String("VNOTE"))
      name = QStringLiteral("VNOTE");
    else if (!reference->attributeIds().empty())
      name = QStringLiteral("ATTBLOCKREF");
    else if (!block.isNull() && block->isFromExternalReference())
      name = QStringLiteral("XREF");
  }
  return name;
}

bool CFxUIImpl::BuildKeywordActions(QList<QAction*>& actions, bool keywordBar)
{
  CFxDocument* document = ActiveDocument();
  CFxUserIO* io = document ? document->GetFxUserIO() : nullptr;
  const CFxKeywordsResolver* resolver = io ? io->GetPromptKeywords() : nullptr;
  // Keywords of a prompt that no longer waits are not offered.
  if (!resolver || resolver->IsEmpty() || !io->IsPending())
    return false;
  const auto withFallbacks = [&](CFxKeywordArray keywords) {
    if (keywords.empty() && keywordBar) {
      const bool everyLocal = (io->GetPromptInitFlags() & 0x100) != 0 || CFxUtils::GetAppVariableInt("INITGETFLAG", 0) == 1;
      if (io->IsSelectionPrompt() || everyLocal)
        for (int i = 0; i < resolver->GetKeywords().size(); ++i)
          keywords.push_back(resolver->GetKeywords()[i], resolver->GetKeywordsLocal().value(i));
    }
    return keywords;
  };
  const CFxKeywordArray named = withFallbacks(KeywordsOfPrompt(*io));
  if (named.empty())
    return false;
  for (int i = 0; i < named.size(); ++i) {
    // The text sent is the prompt's own abbreviation when it names exactly this keyword.
    const QString local = named.local(i);
    QString global;
    std::vector<int> matches;
    resolver->FindKeyword(local, global, matches);
    const QString send = matches.size() == 1 ? local : named.local(i);
    if (keywordBar && named.global(i).compare(QLatin1String("_FENCE"), Qt::CaseInsensitive) == 0)
      continue;
    if (send.trimmed().isEmpty())
      continue;
    actions.append(new CFxKeywordAction(CFxString(CFxKeywordsResolver::DisplayName(local).trimmed()), CFxString(send.trimmed())));
  }
  return true;
}

void CFxUIImpl::RunMouseButton(int button, int modifiers)
{
  if (modifiers == 0) {
    // A plain press belongs to the button only where SHORTCUTMENU leaves the state's menu off;
    // otherwise it is Enter, finishing what was typed.
    const int shortcutMenu = CFxUtils::GetAppVariableInt("SHORTCUTMENU", 11);
    const CFxContextMenuState state = ContextMenuState();
    const int bits = state.commandRunning ? (4 | 8) : state.hasSelection ? 2 : 1;
    if (!(shortcutMenu & bits)) {
      if (CFxSystemServices* services = GetFxSystemServices()) {
        CFxSystemServices::CFxExpressionParserData options;
        services->SendCommandString(true, CFxString(state.commandLineText + QLatin1Char(' ')), &options);
      }
      return;
    }
  }
  if (modifiers < 0 || modifiers > 3)
    return;
  for (CFxUIGroupImpl* group : GetGroupsByName()) {
    if (CFxUIButtonImpl* assigned = group->GetMouseButtons(modifiers)->FindByNumber(button)) {
      if (!assigned->IsObsolete())
        CFxUIContextImpl::RunThroughContext(assigned->GetDefinition());
      return;
    }
  }
}

CFxUIDoubleClickActionImpl* CFxUIImpl::FindDoubleClickAction(const OdDbObjectId& id) const
{
  OdDbObjectPtr object;
  try {
    object = id.openObject();
  } catch (const OdError&) {
  }
  if (object.isNull())
    return nullptr;
  // The special names of a block reference, in their order, then the class's DXF name.
  QStringList keys;
  if (OdDbBlockReferencePtr reference = OdDbBlockReference::cast(object); !reference.isNull()) {
    OdDbBlockTableRecordPtr block;
    try {
      block = OdDbBlockTableRecord::cast(reference->blockTableRecord().openObject());
    } catch (const OdError&) {
    }
    if (!block.isNull() && block->getName().toQString() == QLatin1String("VNOTE"))
      keys << QStringLiteral("VNOTE");
    if (!reference->attributeIds().empty())
      keys << QStringLiteral("ATTBLOCKREF");
    if (!block.isNull() && block->isFromExternalReference())
      keys << QStringLiteral("XREF");
    if (!reference->xData(OdString(u"PE_CLOUD")).isNull())
      keys << QStringLiteral("CLOUD");
  }
  keys << object->isA()->dxfName().toQString();
  for (CFxUIGroupImpl* group : GetGroupsByName())
    for (const QString& key : keys)
      if (CFxUIDoubleClickActionImpl* action = group->GetDoubleClickActions().FindByClass(key))
        return action;
  return nullptr;
}

void CFxUIImpl::RunDoubleClickAction()
{
  CFxDocument* document = ActiveDocument();
  if (!document || document->IsCommandActive())
    return;
  const CFxSelectionSet* selection = document->GetMainSelectionSet();
  if (!selection || selection->GetLength() != 1)
    return;
  if (CFxUIDoubleClickActionImpl* action = FindDoubleClickAction(selection->GetIdArray().front()))
    CFxUIContextImpl::RunThroughContext(action->GetDefinition());
}

void CFxUIImpl::RunMiddleButtonDoubleClick()
{
  for (CFxUIGroupImpl* group : GetGroupsByName())
    if (CFxUIItemDefinitionImpl* definition = group->GetMiddleButtonDoubleClickAction()) {
      CFxUIContextImpl::RunThroughContext(definition);
      return;
    }
}

CFxUIButtonImpl* CFxUIImpl::CreateButton(CFxUIItemDefinition* definition, int number, const CFxString& text)
{
  (void)text;  // a button's name comes from its file or its definition
  auto* button = new CFxUIButtonImpl(number);
  button->SetDefinition(dynamic_cast<CFxUIItemDefinitionImpl*>(definition));
  return button;
}

CFxUIDoubleClickActionImpl* CFxUIImpl::CreateDoubleClickAction(const CFxString& objectClass, int unused)
{
  (void)unused;
  return new CFxUIDoubleClickActionImpl(objectClass);
}
