// The dialog-definition library's C functions: the loaded files and the dialogs made, each
// under a number handed out here, the list and the picture being filled, and why the last
// call failed.
#include "DialogDefinition.h"

#include "DclDialog.h"
#include "DclFile.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QPainter>

#include <algorithm>
#include <map>
#include <memory>

namespace {

constexpr int kOk = kDialogDefinitionOk;
constexpr int kRefused = kDialogDefinitionRefused;
// Counted in UTF-16 units, for names, keys, attribute names and paths. List items and tile values
// can be longer, so their functions pass a bound of 65536 instead.
constexpr int kMaxKeyLength = 4096;

QString tr(const char* text)
{
  return QCoreApplication::translate("DialogDefinition", text);
}

// The list between dlg_start_list and dlg_end_list. It works on a copy of the tile's items, so the
// tile keeps showing its old list until the end call hands the copy over. The dialog is kept by
// number and looked up again at the end, since it may be destroyed in between.
struct OpenList
{
  std::intptr_t dialog = 0;
  int tile = -1;
  int operation = 0;
  // The item the next change replaces; it moves on with each replacement and has no meaning for
  // operations 2 and 3.
  int index = 0;
  QStringList items;
};

// The drawing counterpart of OpenList: strokes go to this picture, and the tile gets it only at
// dlg_end_image.
struct OpenPicture
{
  std::intptr_t dialog = 0;
  int tile = -1;
  QImage picture;
};

// All state shared by the C functions. Both counters start at 1 and only go up, so 0 never names
// anything and the number of a closed dialog or unloaded file is never given to a later one. There
// is one open list and one open picture for the whole library, not one per dialog; starting
// another drops the unfinished one.
struct Library
{
  std::map<std::intptr_t, std::shared_ptr<const DclFile>> files;
  // Guarded pointers, because a dialog has a parent window and Qt deletes it with that window,
  // without telling this map.
  std::map<std::intptr_t, QPointer<DclDialog>> dialogs;
  std::intptr_t nextFile = 1;
  std::intptr_t nextDialog = 1;
  std::unique_ptr<OpenList> list;
  std::unique_ptr<OpenPicture> picture;
  QString error;
};

// Built at the first call, so the library works whether or not dlg_initialize was called.
Library& State()
{
  static Library library;
  return library;
}

// Returns the refusal code so that a caller can record the reason and leave in one statement. The
// FindTile functions record their own reason, and their callers return kRefused directly to keep
// it.
int Fail(const QString& why)
{
  State().error = why;
  return kRefused;
}

int Ok()
{
  State().error.clear();
  return kOk;
}

// Accepts null, so a function can reset its out values before it checks any argument. That order
// is what makes a refused call hand out 0 rather than what the caller had there.
template <class T>
void Zero(T* out)
{
  if (out)
    *out = T();
}

void NoText(char16_t* text, int size)
{
  if (text && size > 0)
    text[0] = u'\0';
}

// A text of the caller's, read up to a bound (a key or name runs to its terminator).
QString Text(const char16_t* text, int limit = kMaxKeyLength)
{
  if (!text)
    return QString();
  // The bound is tested before the character is read, so no unit at or past the limit is touched.
  // A longer text is cut at the limit without an error.
  int length = 0;
  while (length < limit && text[length])
    ++length;
  return QString::fromUtf16(text, length);
}

// Copies at most size - 1 units and terminates: with size 4, "width" becomes "wid". A cut text
// still counts as success, and a size of 1 gives just the terminator.
int CopyOut(const QString& value, char16_t* text, int size)
{
  if (!text || size < 1)
    return Fail(tr("No buffer was given for the text."));
  const int length = std::min<qsizetype>(value.size(), size - 1);
  std::copy_n(reinterpret_cast<const char16_t*>(value.utf16()), length, text);
  text[length] = u'\0';
  return Ok();
}

// The one way from a number to a dialog. It also drops the entry of a dialog that Qt has already
// destroyed, so a lookup may erase from the map; do not call it while iterating over the dialogs.
DclDialog* FindDialog(std::intptr_t handle)
{
  auto it = State().dialogs.find(handle);
  if (it == State().dialogs.end())
    return nullptr;
  if (!it->second) {
    // Destroyed with a window it belonged to.
    State().dialogs.erase(it);
    return nullptr;
  }
  return it->second.data();
}

// The dialog and the index of the tile with that key; false (with the reason) when either is
// not there.
bool FindTile(std::intptr_t handle, const char16_t* key, DclDialog** dialog, int* index)
{
  *dialog = FindDialog(handle);
  if (!*dialog) {
    Fail(tr("There is no dialog %1.").arg(handle));
    return false;
  }
  // The key is kept as a QString because the failure message below needs it too.
  const QString name = Text(key);
  *index = (*dialog)->Find(name);
  if (*index < 0) {
    Fail(tr("The dialog has no tile \"%1\".").arg(name));
    return false;
  }
  return true;
}

// A tile handle of an action's packet.
bool FindTile(std::intptr_t tile, DclDialog** dialog, int* index)
{
  // A tile handle is the dialog's number times kTilesPerDialog, plus the tile's index, plus 1. For
  // dialog 2 and index 5, taking off the 1 and dividing gives 2 with remainder 5. The added 1
  // keeps 0 free to mean no tile.
  if (tile <= 0) {
    Fail(tr("There is no tile %1.").arg(tile));
    return false;
  }
  *dialog = FindDialog((tile - 1) / DclDialog::kTilesPerDialog);
  *index = int((tile - 1) % DclDialog::kTilesPerDialog);
  // The dialog is tested first, since the tile count can be asked only of one that exists.
  if (!*dialog || *index >= (*dialog)->TileCount()) {
    Fail(tr("There is no tile %1.").arg(tile));
    return false;
  }
  return true;
}

// Shared by the four functions that make a dialog. The tile tree is built and checked before the
// widget exists, so a faulty definition leaves nothing to undo and uses up no number. x and y are
// ignored unless positioned is set.
int NewDialog(const char16_t* name, std::intptr_t file, dlg_action action, bool positioned, int x, int y,
              std::intptr_t* dialog)
{
  Zero(dialog);
  if (!dialog)
    return Fail(tr("No place was given for the dialog's handle."));
  auto found = State().files.find(file);
  if (found == State().files.end())
    return Fail(tr("There is no loaded dialog file %1.").arg(file));
  // Widgets need a QApplication; the cast gives null for a plain QCoreApplication as well as for
  // no application at all.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
    return Fail(tr("Dialogs cannot be shown without a window system."));
  DclTile tree;
  QString error;
  if (!found->second->MakeDialog(Text(name), &tree, &error))
    return Fail(error);
  const std::intptr_t handle = State().nextDialog++;
  // The active window becomes the parent, so the dialog may be deleted with it before anyone calls
  // Forget.
  auto* made = new DclDialog(handle, tree, action, QApplication::activeWindow());
  if (positioned)
    made->SetPosition(x, y);
  State().dialogs[handle] = made;
  *dialog = handle;
  return Ok();
}

// Removes the entry before deleting, so that anything reached from the destructor no longer finds
// the dialog under its number. The guarded pointer is null if Qt deleted the dialog earlier, and
// deleting null does nothing. An unknown number is ignored.
void Forget(std::intptr_t handle)
{
  auto it = State().dialogs.find(handle);
  if (it == State().dialogs.end())
    return;
  QPointer<DclDialog> dialog = it->second;
  State().dialogs.erase(it);
  delete dialog.data();
}

// The picture being drawn and the colour of a palette index; null without one.
QImage* Picture(int colour, QColor* paint)
{
  // The dialog must still exist even though the picture is held here, because the palette index is
  // turned into a colour by the dialog.
  OpenPicture* open = State().picture.get();
  DclDialog* dialog = open ? FindDialog(open->dialog) : nullptr;
  if (!open || !dialog) {
    Fail(tr("No image is being drawn."));
    return nullptr;
  }
  *paint = dialog->Colour(colour);
  // Points into the open picture, so it is valid just until that is ended or replaced; callers use
  // it at once.
  return &open->picture;
}

// Keeps coordinates small enough for Qt's int arithmetic: even x = 32767 with the largest width of
// 32767 ends at 65533, far from overflow.
int Clamp(int value)
{
  return std::clamp(value, -32768, 32767);
}

} // namespace

extern "C" {

int dlg_initialize(void)
{
  return Ok();
}

// Closes dialogs before dropping files. The number counters are not reset, so old handles stay
// unknown after a new dlg_initialize.
int dlg_uninitialize(void)
{
  dlg_term_dialog();
  State().files.clear();
  return Ok();
}

// Leaves the stored reason as it is, so it can be asked for repeatedly. The pointer is into the
// stored string, which the next Ok or Fail changes.
const char16_t* dlg_last_error(void)
{
  return reinterpret_cast<const char16_t*>(State().error.utf16());
}

int dlg_load_dialog(const char16_t* fileName, std::intptr_t* file)
{
  Zero(file);
  if (!file)
    return Fail(tr("No place was given for the file's handle."));
  QString path = Text(fileName);
  if (path.isEmpty())
    return Fail(tr("No dialog file was named."));
  // The suffix is added only if the plain name is no file and the longer one is: "door" reads
  // door.dcl when just that exists. If neither exists the name stays as given, and the error shows
  // what the caller wrote.
  if (!QFileInfo(path).isFile() && QFileInfo(path + QStringLiteral(".dcl")).isFile())
    path += QStringLiteral(".dcl");
  QString error;
  std::unique_ptr<DclFile> read = DclFile::Read(path, &error);
  if (!read)
    return Fail(error);
  const std::intptr_t handle = State().nextFile++;
  State().files[handle] = std::move(read);
  *file = handle;
  return Ok();
}

// Dialogs are made from a tree built for them, not from the file's definitions, so they do not
// depend on this entry.
int dlg_unload_dialog(std::intptr_t file)
{
  if (State().files.erase(file) == 0)
    return Fail(tr("There is no loaded dialog file %1.").arg(file));
  return Ok();
}

int dlg_new_dialogA(const char16_t* name, std::intptr_t file, dlg_action action, std::intptr_t* dialog)
{
  return NewDialog(name, file, action, false, -1, -1, dialog);
}

int dlg_new_dialogW(const char16_t* name, std::intptr_t file, dlg_action action, std::intptr_t* dialog)
{
  return NewDialog(name, file, action, false, -1, -1, dialog);
}

int dlg_new_positioned_dialogA(const char16_t* name, std::intptr_t file, dlg_action action, int x, int y,
                               std::intptr_t* dialog)
{
  return NewDialog(name, file, action, true, x, y, dialog);
}

int dlg_new_positioned_dialogW(const char16_t* name, std::intptr_t file, dlg_action action, int x, int y,
                               std::intptr_t* dialog)
{
  return NewDialog(name, file, action, true, x, y, dialog);
}

// Blocks while the dialog runs; tile actions called in that time may call back into this library,
// dlg_done_dialog included. After Run the dialog is reached again by number and not through the
// pointer, since it may have been deleted meanwhile.
int dlg_start_dialog(std::intptr_t dialog, int* status)
{
  Zero(status);
  DclDialog* shown = FindDialog(dialog);
  if (!shown)
    return Fail(tr("There is no dialog %1.").arg(dialog));
  if (shown->IsRunning())
    return Fail(tr("The dialog %1 is already shown.").arg(dialog));
  QPointer<DclDialog> guard(shown);
  const int result = shown->Run();
  // The dialog is gone once it was shown (unless its window went with another one already).
  Forget(dialog);
  if (status)
    *status = result;
  // Also clears any reason left by calls that the actions made while the dialog ran.
  return Ok();
}

int dlg_done_dialog(std::intptr_t dialog, int status)
{
  DclDialog* shown = FindDialog(dialog);
  if (!shown || !shown->Finish(status))
    return Fail(tr("The dialog %1 is not shown.").arg(dialog));
  return Ok();
}

int dlg_done_positioned_dialog(std::intptr_t dialog, int status, int* x, int* y)
{
  Zero(x);
  Zero(y);
  DclDialog* shown = FindDialog(dialog);
  if (!shown || !shown->IsRunning())
    return Fail(tr("The dialog %1 is not shown.").arg(dialog));
  // Read before Finish, while the dialog is still on the screen.
  const QPoint at = shown->Position();
  shown->Finish(status);
  if (x)
    *x = at.x();
  if (y)
    *y = at.y();
  return Ok();
}

int dlg_term_dialog(void)
{
  // Shown dialogs are closed (their start functions forget them as they return); the others
  // go now.
  std::vector<std::intptr_t> handles;
  for (const auto& entry : State().dialogs)
    handles.push_back(entry.first);
  for (std::intptr_t handle : handles) {
    DclDialog* dialog = FindDialog(handle);
    // A running dialog has its Run call still on the stack, so it is asked to finish and must not
    // be deleted here.
    if (dialog && dialog->IsRunning())
      dialog->Finish(0);
    else
      Forget(handle);
  }
  State().list.reset();
  State().picture.reset();
  return Ok();
}

int dlg_start_list(std::intptr_t dialog, const char16_t* key, int operation, int index)
{
  DclDialog* made = nullptr;
  int tile = -1;
  if (!FindTile(dialog, key, &made, &tile))
    return kRefused;
  const DclDialog::Tile& list = made->TileAt(tile);
  if (list.type != QLatin1String("list_box") && list.type != QLatin1String("popup_list"))
    return Fail(tr("The tile \"%1\" is no list.").arg(list.key));
  if (operation < 1 || operation > 3)
    return Fail(tr("%1 is no list operation (1 change, 2 append, 3 new).").arg(operation));
  // A change must begin at an existing item: a list of 3 accepts 0 to 2, and an empty list accepts
  // no change. The index is not looked at for the other operations.
  if (operation == 1 && (index < 0 || index >= list.list.size()))
    return Fail(tr("The list \"%1\" has no item %2.").arg(list.key).arg(index));
  auto open = std::make_unique<OpenList>();
  open->dialog = dialog;
  open->tile = tile;
  open->operation = operation;
  open->index = index;
  // Changing and appending start from the tile's present items, a new list from none.
  open->items = operation == 3 ? QStringList() : list.list;
  State().list = std::move(open);
  return Ok();
}

int dlg_add_list(const char16_t* item)
{
  OpenList* list = State().list.get();
  if (!list)
    return Fail(tr("No list is being filled."));
  // A replacement leaves the number of items as it is, so it is allowed on a full list; a text
  // that would make the list longer is refused.
  if (list->items.size() >= DclDialog::kMaxListItems && !(list->operation == 1 && list->index < list->items.size()))
    return Fail(tr("A list holds at most %1 items.").arg(DclDialog::kMaxListItems));
  const QString text = Text(item, 1 << 16);
  if (list->operation == 1 && list->index < list->items.size())
    list->items[list->index++] = text;
  else
    list->items.append(text);
  return Ok();
}

int dlg_end_list(void)
{
  // Taken out of the shared state first, so the list is closed even when the call fails because
  // its dialog is gone.
  std::unique_ptr<OpenList> list = std::move(State().list);
  if (!list)
    return Fail(tr("No list is being filled."));
  DclDialog* dialog = FindDialog(list->dialog);
  if (!dialog || !dialog->SetList(list->tile, list->items))
    return Fail(tr("The list's dialog is gone."));
  return Ok();
}

int dlg_get_list_string(std::intptr_t dialog, const char16_t* key, char16_t* text, int size, int index)
{
  NoText(text, size);
  DclDialog* made = nullptr;
  int tile = -1;
  if (!FindTile(dialog, key, &made, &tile))
    return kRefused;
  const QStringList& items = made->TileAt(tile).list;
  if (index < 0 || index >= items.size())
    return Fail(tr("The list \"%1\" has no item %2.").arg(made->TileAt(tile).key).arg(index));
  return CopyOut(items.at(index), text, size);
}

int dlg_get_attr(std::intptr_t dialog, const char16_t* key, const char16_t* attribute, char16_t* text, int size)
{
  NoText(text, size);
  DclDialog* made = nullptr;
  int tile = -1;
  if (!FindTile(dialog, key, &made, &tile))
    return kRefused;
  // Attribute names are stored in lower case, so "Label" and "LABEL" find the same entry.
  const QString name = Text(attribute).toLower();
  const auto& attributes = made->TileAt(tile).attributes;
  // Tells a missing attribute, which is refused, from one whose value is empty, which succeeds
  // with an empty text.
  if (!attributes.contains(name))
    return Fail(tr("The tile \"%1\" has no attribute \"%2\".").arg(made->TileAt(tile).key, name));
  return CopyOut(attributes.value(name), text, size);
}

int dlg_get_attr_string(std::intptr_t tile, const char16_t* attribute, char16_t* text, int size)
{
  NoText(text, size);
  DclDialog* made = nullptr;
  int index = -1;
  if (!FindTile(tile, &made, &index))
    return kRefused;
  const QString name = Text(attribute).toLower();
  const auto& attributes = made->TileAt(index).attributes;
  if (!attributes.contains(name))
    return Fail(tr("The tile \"%1\" has no attribute \"%2\".").arg(made->TileAt(index).key, name));
  return CopyOut(attributes.value(name), text, size);
}

int dlg_get_tile_key(std::intptr_t tile, char16_t* text, int size)
{
  NoText(text, size);
  DclDialog* made = nullptr;
  int index = -1;
  if (!FindTile(tile, &made, &index))
    return kRefused;
  return CopyOut(made->TileAt(index).key, text, size);
}

int dlg_get_tile(std::intptr_t dialog, const char16_t* key, char16_t* text, int size)
{
  NoText(text, size);
  DclDialog* made = nullptr;
  int tile = -1;
  if (!FindTile(dialog, key, &made, &tile))
    return kRefused;
  return CopyOut(made->TileAt(tile).value, text, size);
}

int dlg_set_tile(std::intptr_t dialog, const char16_t* key, const char16_t* value)
{
  DclDialog* made = nullptr;
  int tile = -1;
  if (!FindTile(dialog, key, &made, &tile))
    return kRefused;
  if (!made->SetValue(tile, Text(value, 1 << 16)))
    return Fail(tr("The tile \"%1\" has no value to set.").arg(made->TileAt(tile).key));
  return Ok();
}

int dlg_action_tileA(std::intptr_t dialog, const char16_t* key, dlg_action action)
{
  return dlg_action_tileW(dialog, key, action);
}

int dlg_action_tileW(std::intptr_t dialog, const char16_t* key, dlg_action action)
{
  DclDialog* made = nullptr;
  int tile = -1;
  if (!FindTile(dialog, key, &made, &tile))
    return kRefused;
  made->TileAt(tile).action = action;
  return Ok();
}

int dlg_mode_tile(std::intptr_t dialog, const char16_t* key, int mode)
{
  DclDialog* made = nullptr;
  int tile = -1;
  if (!FindTile(dialog, key, &made, &tile))
    return kRefused;
  if (!made->Mode(tile, mode))
    return Fail(tr("Mode %1 does not apply to the tile \"%2\".").arg(mode).arg(made->TileAt(tile).key));
  return Ok();
}

// Sizes are limited to what a short holds: a width of 40000 is given as 32767.
int dlg_dimensions_tile(std::intptr_t dialog, const char16_t* key, short* width, short* height)
{
  Zero(width);
  Zero(height);
  DclDialog* made = nullptr;
  int tile = -1;
  if (!FindTile(dialog, key, &made, &tile))
    return kRefused;
  if (!width || !height)
    return Fail(tr("No place was given for the size."));
  const QSize size = made->TileSize(tile);
  *width = short(std::clamp(size.width(), 0, 32767));
  *height = short(std::clamp(size.height(), 0, 32767));
  return Ok();
}

int dlg_client_data_tileA(std::intptr_t dialog, const char16_t* key, void* data)
{
  return dlg_client_data_tileW(dialog, key, data);
}

int dlg_client_data_tileW(std::intptr_t dialog, const char16_t* key, void* data)
{
  DclDialog* made = nullptr;
  int tile = -1;
  if (!FindTile(dialog, key, &made, &tile))
    return kRefused;
  // Just the pointer is stored; the caller keeps what it points to alive for as long as actions
  // may use it.
  made->TileAt(tile).clientData = data;
  return Ok();
}

int dlg_start_image(std::intptr_t dialog, const char16_t* key)
{
  DclDialog* made = nullptr;
  int tile = -1;
  if (!FindTile(dialog, key, &made, &tile))
    return kRefused;
  // A tile without a picture is neither an image nor an image button. Their picture exists before
  // anything is drawn.
  if (made->TileAt(tile).picture.isNull())
    return Fail(tr("The tile \"%1\" is no image.").arg(made->TileAt(tile).key));
  auto open = std::make_unique<OpenPicture>();
  open->dialog = dialog;
  open->tile = tile;
  // QImage shares its pixels until one copy is changed, so the first stroke separates this picture
  // from the tile's. Drawing starts from what the tile shows now, not from a blank image.
  open->picture = made->TileAt(tile).picture;
  State().picture = std::move(open);
  return Ok();
}

int dlg_fill_image(int x, int y, int width, int height, int colour)
{
  QColor paint;
  QImage* picture = Picture(colour, &paint);
  if (!picture)
    return kRefused;
  // A width or height of zero or less draws nothing and still succeeds, provided an image is open.
  if (width > 0 && height > 0) {
    QPainter painter(picture);
    painter.fillRect(QRect(Clamp(x), Clamp(y), std::min(width, 32767), std::min(height, 32767)), paint);
  }
  return Ok();
}

int dlg_vector_image(int x1, int y1, int x2, int y2, int colour)
{
  QColor paint;
  QImage* picture = Picture(colour, &paint);
  if (!picture)
    return kRefused;
  QPainter painter(picture);
  painter.setPen(paint);
  painter.drawLine(Clamp(x1), Clamp(y1), Clamp(x2), Clamp(y2));
  return Ok();
}

int dlg_slide_image(int, int, int, int, const char16_t* slide)
{
  return Fail(tr("Slides cannot be shown: \"%1\" was not read.").arg(Text(slide)));
}

int dlg_end_image(void)
{
  // As in dlg_end_list, the picture is closed whatever the outcome, and the strokes are lost if
  // the dialog no longer exists.
  std::unique_ptr<OpenPicture> open = std::move(State().picture);
  DclDialog* dialog = open ? FindDialog(open->dialog) : nullptr;
  if (!open || !dialog)
    return Fail(tr("No image is being drawn."));
  dialog->SetPicture(open->tile, open->picture);
  return Ok();
}

} // extern "C"
