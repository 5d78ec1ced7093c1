// CFxAPIImpl: tool bars, customisation files and the tool matrix for add-ons. The work is the
// customisation manager's (the kernel's CFxUI), which finds tool bars by name or UID in every
// group and places them on the main window; these operations turn the add-on's texts and
// chains into its calls. The interface object keeps no state of its own for them.
#include "CFxAPIImpl.h"

#include "CFxSystemServices.h"
#include "CFxUI.h"
#include "KVTChains.h"
#include "KVTText.h"

#include <QCoreApplication>
#include <QDir>

namespace {

// Null when the system services are absent. Nothing is cached: each operation asks again and tests
// the pointer before it uses it.
CFxUI* Customisation()
{
  CFxSystemServices* services = GetFxSystemServices();
  return services ? services->GetUI() : nullptr;
}

// A list of tool bars as add-ons read it: one sub-list per tool bar (UID, name, group).
int ToolbarList(bool matrixOnly, kvt_resbufW** out)
{
  // A null out is refused before the manager is asked. After this, *out stays null unless a whole
  // list has been built.
  if (!out)
    return KVT_RESULT_ERROR;
  *out = nullptr;
  CFxUI* ui = Customisation();
  // Having no manager reads as having no tool bars: the call succeeds and *out stays null.
  if (!ui)
    return KVT_RESULT_OK;
  kvt_resbufW* list = nullptr;
  bool built = true;
  // Wraps one value for the chain. The begin and end marks carry no text, and a text node points
  // straight into the entry's QString. After one failed append, built stays false and the short
  // circuit skips all later appends.
  const auto add = [&](int code, const QString* text) {
    kvt_resbufW node{};
    if (text)
      node.value.string = const_cast<char16_t*>(reinterpret_cast<const char16_t*>(text->utf16()));
    built = built && CFxAPIImpl::AppendToListW(&list, code, node) == 0;
  };
  // Each tool bar gives five nodes, so two tool bars make a chain of ten. Readers depend on the
  // order UID, name, group.
  for (const CFxUIToolbarEntry& entry : ui->ListToolbars(matrixOnly)) {
    add(KVT_RT_LIST_BEGIN, nullptr);
    add(KVT_RT_STRING, &entry.uid);
    add(KVT_RT_STRING, &entry.name);
    add(KVT_RT_STRING, &entry.group);
    add(KVT_RT_LIST_END, nullptr);
  }
  // A chain that broke off halfway is freed here, so the caller gets either the complete list or
  // null.
  if (!built) {
    KVTChain::Free(list);
    return KVT_RESULT_ERROR;
  }
  *out = list;
  return KVT_RESULT_OK;
}

// An 8-bit list from its wide twin.
template <class Wide>
int ToolbarListA(CFxAPI& api, kvt_resbufA** out, Wide wide)
{
  // A null out is not judged here: wide is then called with null and its error code is returned.
  if (out)
    *out = nullptr;
  kvt_resbufW* list = nullptr;
  const int result = wide(out ? &list : nullptr);
  // The wide chain is only a step on the way and is freed once the 8-bit copy exists. An empty
  // result has no chain, so *out keeps its null.
  if (list) {
    *out = api.ConvertToA(list);
    KVTChain::Free(list);
  }
  return result;
}

} // namespace

int CFxAPIImpl::ListToolbarsA(kvt_resbufA** list)
{
  // The 8-bit forms in this file leave OnApiCall and the argument checks to their wide twins, so
  // both forms behave alike.
  return ToolbarListA(*this, list, [this](kvt_resbufW** wide) { return ListToolbarsW(wide); });
}

int CFxAPIImpl::ListToolbarsW(kvt_resbufW** list)
{
  OnApiCall();
  return ToolbarList(false, list);
}

int CFxAPIImpl::ListMatrixToolbarsA(kvt_resbufA** list)
{
  return ToolbarListA(*this, list, [this](kvt_resbufW** wide) { return ListMatrixToolbarsW(wide); });
}

int CFxAPIImpl::ListMatrixToolbarsW(kvt_resbufW** list)
{
  OnApiCall();
  return ToolbarList(true, list);
}

int CFxAPIImpl::LoadCustomizationFileA(const char* path)
{
  // The converted text belongs to a temporary that lives until the end of this full expression.
  // Keeping only the pointer from get() in a variable would leave it dangling before the call.
  return LoadCustomizationFileW(KVTText::Wide(path).get());
}

int CFxAPIImpl::LoadCustomizationFileW(const char16_t* path)
{
  OnApiCall();
  CFxUI* ui = Customisation();
  // Separators are turned into the platform's own first, so the manager and the failure message
  // both use that form of the path.
  const QString file = QDir::toNativeSeparators(KVTText::FromW(path));
  if (!ui || file.isEmpty())
    return KVT_RESULT_ERROR;
  QStringList report;
  const bool loaded = ui->LoadToolbarGroup(file, report);
  // What the reader found wrong is the drafter's to read, loaded or not.
  for (const QString& line : report)
    Print(QStringLiteral("\n") + line);
  if (!loaded)
    Print(QStringLiteral("\n")
          + QCoreApplication::translate("CFxAPIImpl", "The customisation file %1 was not loaded.").arg(file));
  return loaded ? KVT_RESULT_OK : KVT_RESULT_ERROR;
}

int CFxAPIImpl::UnloadCustomizationGroupA(const char* name)
{
  return UnloadCustomizationGroupW(KVTText::Wide(name).get());
}

int CFxAPIImpl::UnloadCustomizationGroupW(const char16_t* name)
{
  OnApiCall();
  CFxUI* ui = Customisation();
  const QString text = KVTText::FromW(name);
  // An empty name, like a missing manager, fails here and never reaches the manager.
  if (!ui || text.isEmpty())
    return KVT_RESULT_ERROR;
  return ui->UnloadToolbarGroup(text) ? KVT_RESULT_OK : KVT_RESULT_ERROR;
}

int CFxAPIImpl::ShowToolbarA(const char* name)
{
  return ShowToolbarW(KVTText::Wide(name).get());
}

int CFxAPIImpl::ShowToolbarW(const char16_t* name)
{
  return SetToolbarShown(name, 1);
}

int CFxAPIImpl::HideToolbarA(const char* name)
{
  return HideToolbarW(KVTText::Wide(name).get());
}

int CFxAPIImpl::HideToolbarW(const char16_t* name)
{
  return SetToolbarShown(name, 0);
}

// The common half of showing and hiding; any show other than 0 means show. The manager's own
// result code goes back unchanged.
int CFxAPIImpl::SetToolbarShown(const char16_t* name, int show)
{
  OnApiCall();
  CFxUI* ui = Customisation();
  const QString text = KVTText::FromW(name);
  if (!ui || text.isEmpty())
    return KVT_RESULT_ERROR;
  return ui->ShowToolbars(text, show != 0);
}

int CFxAPIImpl::RunToolbarConfig()
{
  OnApiCall();
  // The node below points into this string's buffer; being static, the string outlives the command
  // call.
  static const QString command = QStringLiteral("_TBCONFIG");
  // Zeroing the node leaves next null, so the chain is this one command name with no further
  // input.
  kvt_resbufW node{};
  node.restype = KVT_RT_STRING;
  node.value.string = const_cast<char16_t*>(reinterpret_cast<const char16_t*>(command.utf16()));
  return RunCommandListW(&node);
}

int CFxAPIImpl::AddToolbarToMatrixA(const char* name, int index)
{
  return AddToolbarToMatrixW(KVTText::Wide(name).get(), index);
}

int CFxAPIImpl::AddToolbarToMatrixW(const char16_t* name, int index)
{
  OnApiCall();
  CFxUI* ui = Customisation();
  // Name and index go to the manager as they come, an empty name included, and its code is
  // returned.
  return ui ? ui->AddToolbarToMatrix(KVTText::FromW(name), index) : KVT_RESULT_ERROR;
}

int CFxAPIImpl::RemoveToolbarFromMatrixA(const char* name)
{
  return RemoveToolbarFromMatrixW(KVTText::Wide(name).get());
}

int CFxAPIImpl::RemoveToolbarFromMatrixW(const char16_t* name)
{
  OnApiCall();
  CFxUI* ui = Customisation();
  return ui ? ui->RemoveToolbarFromMatrix(KVTText::FromW(name)) : KVT_RESULT_ERROR;
}

int CFxAPIImpl::GetMatrixToolbarExpandedA(const char* name, int* expanded)
{
  return GetMatrixToolbarExpandedW(KVTText::Wide(name).get(), expanded);
}

int CFxAPIImpl::GetMatrixToolbarExpandedW(const char16_t* name, int* expanded)
{
  OnApiCall();
  // expanded is required. It is set to -1 before the manager is looked up, so without a manager
  // the caller reads -1 and not a leftover value.
  if (!expanded)
    return KVT_RESULT_ERROR;
  *expanded = -1;
  CFxUI* ui = Customisation();
  return ui ? ui->GetMatrixToolbarExpanded(KVTText::FromW(name), *expanded) : KVT_RESULT_ERROR;
}

int CFxAPIImpl::ExpandMatrixToolbarA(const char* name, int expand)
{
  return ExpandMatrixToolbarW(KVTText::Wide(name).get(), expand);
}

int CFxAPIImpl::ExpandMatrixToolbarW(const char16_t* name, int expand)
{
  OnApiCall();
  CFxUI* ui = Customisation();
  // Only a positive number expands. The -1 that GetMatrixToolbarExpandedW starts from therefore
  // collapses the tool bar, while ShowAllToolbarsW would take -1 as show.
  return ui ? ui->ExpandMatrixToolbar(KVTText::FromW(name), expand > 0) : KVT_RESULT_ERROR;
}

int CFxAPIImpl::GetToolbarPositionA(const char* name, int* position)
{
  return GetToolbarPositionW(KVTText::Wide(name).get(), position);
}

int CFxAPIImpl::GetToolbarPositionW(const char16_t* name, int* position)
{
  OnApiCall();
  // The same pattern as for the expanded state: the pointer is required, and -1 stands until the
  // manager fills it.
  if (!position)
    return KVT_RESULT_ERROR;
  *position = -1;
  CFxUI* ui = Customisation();
  return ui ? ui->GetToolbarPosition(KVTText::FromW(name), *position) : KVT_RESULT_ERROR;
}

int CFxAPIImpl::PlaceToolbarA(const char* name, int position)
{
  return PlaceToolbarW(KVTText::Wide(name).get(), position);
}

int CFxAPIImpl::PlaceToolbarW(const char16_t* name, int position)
{
  // Placing without coordinates is placing at 0, 0. The closing 1 and -1 have no effect, as
  // PlaceToolbarAtW ignores its last two arguments.
  return PlaceToolbarAtW(name, position, 0, 0, 1, -1);
}

int CFxAPIImpl::PlaceToolbarAtA(const char* name, int position, int x, int y, int reserved1, int reserved2)
{
  return PlaceToolbarAtW(KVTText::Wide(name).get(), position, x, y, reserved1, reserved2);
}

// The two unnamed parameters are accepted for the signature's sake and not read; position, x and y
// go on unchanged.
int CFxAPIImpl::PlaceToolbarAtW(const char16_t* name, int position, int x, int y, int, int)
{
  OnApiCall();
  CFxUI* ui = Customisation();
  return ui ? ui->PlaceToolbar(KVTText::FromW(name), position, x, y) : KVT_RESULT_ERROR;
}

int CFxAPIImpl::GetMatrixDockStateA(int* state)
{
  // There is no text to convert in the dock state calls, so the 8-bit form just forwards.
  return GetMatrixDockStateW(state);
}

int CFxAPIImpl::GetMatrixDockStateW(int* state)
{
  OnApiCall();
  if (!state)
    return KVT_RESULT_ERROR;
  *state = -1;
  CFxUI* ui = Customisation();
  return ui ? ui->GetMatrixDockState(*state) : KVT_RESULT_ERROR;
}

int CFxAPIImpl::SetMatrixDockStateA(int state)
{
  return SetMatrixDockStateW(state);
}

int CFxAPIImpl::SetMatrixDockStateW(int state)
{
  OnApiCall();
  CFxUI* ui = Customisation();
  return ui ? ui->SetMatrixDockState(state) : KVT_RESULT_ERROR;
}

int CFxAPIImpl::ShowAllToolbarsA(int show)
{
  return ShowAllToolbarsW(show);
}

int CFxAPIImpl::ShowAllToolbarsW(int show)
{
  OnApiCall();
  // A missing manager is no error here: nothing is shown or hidden and the call still succeeds.
  if (CFxUI* ui = Customisation())
    ui->ShowAllToolbars(show != 0);
  return KVT_RESULT_OK;
}

int CFxAPIImpl::ToolbarExistsA(const char* name, unsigned char* exists)
{
  return ToolbarExistsW(KVTText::Wide(name).get(), exists);
}

int CFxAPIImpl::ToolbarExistsW(const char16_t* name, unsigned char* exists)
{
  OnApiCall();
  CFxUI* ui = Customisation();
  // Without a manager no tool bar exists, and the short circuit avoids the null call.
  const bool found = ui && ui->ToolbarExists(KVTText::FromW(name));
  // The answer travels only through exists, since the result code is success either way; a null
  // pointer merely drops the answer.
  if (exists)
    *exists = found ? 1 : 0;
  return KVT_RESULT_OK;
}
