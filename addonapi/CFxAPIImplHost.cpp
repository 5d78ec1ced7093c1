// CFxAPIImpl: host, profile and window operations: the resource-module stack, add-on dialog
// windows, the support folders of the current profile, the loaded applications, a picture
// file as a bitmap, and typed values of the current profile's settings store.
#include "CFxAPIImpl.h"
#include "CFxAddOnDialogWindows.h"
#include "CKVTWrapper.h"

#include "CFxAppInfo.h"
#include "CFxApplications.h"
#include "CFxCurrentProfile.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxLISPEngine.h"
#include "CFxProfile.h"
#include "CFxSettings.h"
#include "CFxString.h"
#include "CFxSystemFiles.h"
#include "CFxSystemServices.h"
#include "KVTChains.h"
#include "KVTText.h"
#include "OdArray.h"
#include "OdError.h"
#include "OdResBuf.h"
#include "OdRxDynamicLinker.h"
#include "WinGdi.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QWidget>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPointer>

#include <algorithm>
#include <cstring>
#include <memory>

// --- Dialog windows -------------------------------------------------------------------------

namespace CFxAddOnDialogWindows {
namespace {

// The one list of registered window ids, shared by everything in this namespace. It is created on
// first use and handed out by reference, so Add and Remove change it in place, while Windows gives
// its callers a copy.
std::vector<std::uint64_t>& Set()
{
  static std::vector<std::uint64_t> windows;
  return windows;
}

// The registered window the widget lies in: the widget or the nearest of its parents whose
// window id is in the set; null for none.
QWidget* RegisteredWindowOf(QWidget* widget)
{
  const std::vector<std::uint64_t>& windows = Set();
  // A key event goes to the child that has the focus, whose own id is normally not registered,
  // hence the walk upwards. parentWidget also leads from a top-level window to its owner, so an
  // unregistered dialog owned by a registered window resolves to that window. internalWinId gives
  // 0 for a widget without a native window, where winId would create one.
  for (QWidget* w = widget; w; w = w->parentWidget())
    if (const WId id = w->internalWinId(); id && std::find(windows.begin(), windows.end(), std::uint64_t(id)) != windows.end())
      return w;
  return nullptr;
}

// Whether the widget takes the key as text of its own (a text box of many lines takes Return,
// and Tab unless Tab moves the focus).
bool TakesKeyItself(const QWidget* widget, int key)
{
  // QTextEdit and QPlainTextEdit are not related by inheritance, so both have to be tested. A
  // read-only box takes no text, which leaves Return free to press a button.
  if (const auto* text = qobject_cast<const QTextEdit*>(widget))
    return !text->isReadOnly() && (key != Qt::Key_Tab || !text->tabChangesFocus());
  if (const auto* text = qobject_cast<const QPlainTextEdit*>(widget))
    return !text->isReadOnly() && (key != Qt::Key_Tab || !text->tabChangesFocus());
  return false;
}

// The button of the window Return presses: the focused push button, else the window's default
// button, else the accepting button of a button box; Escape presses the rejecting button of a
// button box.
QAbstractButton* DialogButton(QWidget* window, QWidget* focus, bool accept)
{
  // The null test comes first because the argument may be the result of a failed cast.
  auto usable = [](QAbstractButton* b) { return b && b->isVisible() && b->isEnabled(); };
  if (accept) {
    // The focused button goes before the default one: with the focus on Cancel, Return presses
    // Cancel even when OK is the default.
    if (auto* focused = qobject_cast<QPushButton*>(focus); usable(focused))
      return focused;
    for (QPushButton* button : window->findChildren<QPushButton*>())
      if (button->isDefault() && usable(button))
        return button;
  }
  // Reached for Escape at once, and for Return when no push button was usable. Buttons are judged
  // by their role in the box, so Escape does not find a plain push button labelled Cancel that
  // stands outside a button box.
  for (QDialogButtonBox* box : window->findChildren<QDialogButtonBox*>())
    for (QAbstractButton* button : box->buttons()) {
      const QDialogButtonBox::ButtonRole role = box->buttonRole(button);
      if (usable(button) && (accept ? role == QDialogButtonBox::AcceptRole || role == QDialogButtonBox::YesRole
                                    : role == QDialogButtonBox::RejectRole || role == QDialogButtonBox::NoRole))
        return button;
    }
  return nullptr;
}

// Gives the windows add-ons set their dialog keys, as a dialog box has them: Return presses the
// window's default button, Escape its cancelling one, and no shortcut of the program takes Tab,
// Return or Escape from them. While a popup menu is open the keys are the menu's. A dialog of
// the toolkit's own already handles its keys; other windows and keys are left as they are.
class KeyboardWatch : public QObject
{
public:
  // Installed on the application, so it sees the events of all its objects and drops the unwanted
  // ones with the cheapest tests first. Returning true ends the event here; returning false lets
  // it go on to its receiver as usual.
  bool eventFilter(QObject* watched, QEvent* event) override
  {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
      return false;
    // The receiver need not be a widget, for instance a QWindow; the cast then gives null and the
    // event is let through below. The key cast needs no check because both event types accepted
    // above carry a QKeyEvent.
    auto* widget = qobject_cast<QWidget*>(watched);
    const auto* key = static_cast<QKeyEvent*>(event);
    const int code = key->key();
    const bool accept = code == Qt::Key_Return || code == Qt::Key_Enter;
    const bool dialogKey = accept || code == Qt::Key_Escape || code == Qt::Key_Tab || code == Qt::Key_Backtab;
    // Enter on the numeric pad carries the keypad modifier and a backward Tab carries Shift, so
    // these two are masked out. Ctrl+Return keeps its Ctrl bit and is left alone.
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    if (!widget || !dialogKey || modifiers != Qt::NoModifier || QApplication::activePopupWidget())
      return false;
    QWidget* window = RegisteredWindowOf(widget);
    if (!window)
      return false;
    // Qt sends ShortcutOverride before it looks for a matching shortcut. Accepting it makes Qt
    // deliver the key as an ordinary KeyPress, which then comes through this filter a second time
    // and is handled below.
    if (event->type() == QEvent::ShortcutOverride) {
      event->accept();
      return true;
    }
    // Tab and Backtab need no more than the shortcut block above: Qt's own focus handling moves
    // between the controls once the key press arrives.
    if (qobject_cast<QDialog*>(window) || code == Qt::Key_Tab || code == Qt::Key_Backtab || TakesKeyItself(widget, code))
      return false;
    QAbstractButton* button = DialogButton(window, widget, accept);
    if (!button)
      return false;
    // The click runs the connected handlers before it returns, and they may close the window or
    // unregister it. Nothing after this call may use the window, the button or this object.
    button->click();
    return true;
  }
};

// The application owns the watcher and may delete it first. The QPointer then becomes null by
// itself, so the tests in Add, Remove and IsWatching never see a dangling pointer.
QPointer<KeyboardWatch>& Watch()
{
  static QPointer<KeyboardWatch> watch;
  return watch;
}

} // namespace

// Registers a window id. An id already in the set also counts as success; 0 or a missing
// application object is a failure that leaves the set as it was.
bool Add(std::uint64_t window)
{
  if (!window)
    return false;
  if (!Watch()) {
    QCoreApplication* application = QCoreApplication::instance();
    if (!application)
      return false;
    Watch() = new KeyboardWatch();
    Watch()->setParent(application);
    application->installEventFilter(Watch());
  }
  std::vector<std::uint64_t>& windows = Set();
  // Ids are kept without duplicates, so a window added twice is gone after one Remove.
  if (std::find(windows.begin(), windows.end(), window) == windows.end())
    windows.push_back(window);
  return true;
}

bool Remove(std::uint64_t window)
{
  std::vector<std::uint64_t>& windows = Set();
  const auto it = std::find(windows.begin(), windows.end(), window);
  if (it == windows.end())
    return false;
  windows.erase(it);
  // The filter costs a call for each event of the program, so it goes with the last window.
  // Deleting it clears the QPointer, and the next Add installs a new one.
  if (windows.empty() && Watch()) {
    if (QCoreApplication* application = QCoreApplication::instance())
      application->removeEventFilter(Watch());
    delete Watch().data();
  }
  return true;
}

bool IsWatching()
{
  return !Watch().isNull();
}

std::vector<std::uint64_t> Windows()
{
  return Set();
}

} // namespace CFxAddOnDialogWindows

namespace {

using KVTText::Wide;

// Settings value types of the profile's store.
constexpr int kInteger = 1, kReal = 3, kText = 4, kBinary = 5;

CFxSystemFiles* ProfileFiles()
{
  CFxProfile* profile = CFxCurrentProfile::Profile();
  return profile ? profile->GetSystemFiles() : nullptr;
}

// A folder as the support list is compared: native separators, one separator at the end, then
// cleaned.
QString NormalFolder(const QString& folder)
{
  // Different spellings of one folder come out equal: "/opt/shx", "/opt/shx//" and
  // "/opt/fonts/../shx" all give "/opt/shx". The result is for comparing; the list itself holds
  // folders with a separator at the end.
  return QDir::cleanPath(QDir::toNativeSeparators(folder) + QDir::separator());
}

// The index of the folder in the list; -1 when absent. Folders are told apart by case, as the
// file system does.
int FindFolder(const std::vector<CFxString>& list, const QString& normal)
{
  // Stored entries are normalised here as well, since they may have been written in another
  // spelling. The first match wins.
  for (std::size_t i = 0; i < list.size(); ++i)
    if (NormalFolder(list[i].toQString()) == normal)
      return int(i);
  return -1;
}

// The current profile's settings store, while a document is bound.
CFxSettings* ProfileSettings(CFxDocument* document)
{
  // The store belongs to the profile, not to the document; the document is only required to be
  // there.
  if (!GetFxSystemServices() || !document)
    return nullptr;
  return CFxCurrentProfile::Settings();
}

} // namespace

// Hands the module to the document manager's stack; PopResourceModule is its counterpart. Without
// the services or the manager nothing is pushed and the call fails.
int CFxAPIImpl::PushResourceModule(void* module)
{
  OnApiCall();
  CFxSystemServices* services = GetFxSystemServices();
  CFxDocumentManager* documents = services ? services->GetDocumentManager() : nullptr;
  if (!documents)
    return KVT_RESULT_ERROR;
  documents->PushResourceModule(module);
  return KVT_RESULT_OK;
}

int CFxAPIImpl::PopResourceModule()
{
  OnApiCall();
  CFxSystemServices* services = GetFxSystemServices();
  CFxDocumentManager* documents = services ? services->GetDocumentManager() : nullptr;
  if (!documents)
    return KVT_RESULT_ERROR;
  documents->PopResourceModule();
  return KVT_RESULT_OK;
}

int CFxAPIImpl::AddDialogWindow(std::uint64_t window, void*)
{
  OnApiCall();
  return CFxAddOnDialogWindows::Add(window) ? KVT_RESULT_OK : KVT_RESULT_ERROR;
}

int CFxAPIImpl::RemoveDialogWindow(std::uint64_t window)
{
  OnApiCall();
  return CFxAddOnDialogWindows::Remove(window) ? KVT_RESULT_OK : KVT_RESULT_ERROR;
}

int CFxAPIImpl::AddSupportPathA(const char* folder)
{
  // The temporary wide text lives until the end of the full expression, so its pointer stays valid
  // throughout the call. Storing the pointer first and calling afterwards would leave it dangling.
  return AddSupportPathW(Wide(folder).get());
}

int CFxAPIImpl::AddSupportPathW(const char16_t* folder)
{
  OnApiCall();
  CFxSystemFiles* files = ProfileFiles();
  const QString given = KVTText::FromW(folder).trimmed();
  // Without a profile nothing can be added: that is a failure, not a success that did nothing.
  if (!files || given.isEmpty())
    return KVT_RESULT_ERROR;
  const QString normal = NormalFolder(given);
  // This is a local copy: the change takes effect when the whole list is written back with
  // SetSupportPaths. A folder already present is reported as an error and nothing is written.
  std::vector<CFxString> list = files->GetSupportPaths();
  if (FindFolder(list, normal) >= 0)
    return KVT_RESULT_ERROR;
  list.push_back(CFxString(normal + QDir::separator()));
  files->SetSupportPaths(list);
  return KVT_RESULT_OK;
}

int CFxAPIImpl::RemoveSupportPathA(const char* folder)
{
  return RemoveSupportPathW(Wide(folder).get());
}

int CFxAPIImpl::RemoveSupportPathW(const char16_t* folder)
{
  OnApiCall();
  CFxSystemFiles* files = ProfileFiles();
  const QString given = KVTText::FromW(folder).trimmed();
  if (!files || given.isEmpty())
    return KVT_RESULT_ERROR;
  std::vector<CFxString> list = files->GetSupportPaths();
  // The folder need not be spelled as it was added: "/opt//shx" removes the entry "/opt/shx/". Of
  // several equal entries the first is removed.
  const int at = FindFolder(list, NormalFolder(given));
  if (at < 0)
    return KVT_RESULT_ERROR;
  list.erase(list.begin() + at);
  files->SetSupportPaths(list);
  return KVT_RESULT_OK;
}

int CKVTWrapper::ListLoadedAppsA(int flags, kvt_resbufA** list)
{
  // The wide form, which otherwise does the per-call reset, is not reached on this path, so the
  // reset is done here.
  if (!list) {
    OnApiCall();
    return KVT_RESULT_ERROR;
  }
  kvt_resbufW* wide = nullptr;
  const int result = ListLoadedAppsW(flags, &wide);
  *list = wide ? KVTChain::ToNarrow(wide) : nullptr;
  KVTChain::Free(wide);
  // A wide list that could not be converted is an error even though the wide call succeeded. With
  // no wide list, the wide form's own result stands.
  return wide && !*list ? KVT_RESULT_ERROR : result;
}

int CKVTWrapper::ListLoadedAppsW(int flags, kvt_resbufW** list)
{
  OnApiCall();
  if (!list)
    return KVT_RESULT_ERROR;
  constexpr int kLisp = 1, kModules = 2, kApplications = 4, kFileNames = 0x100;
  // Bits outside the four known ones are dropped: 0x203 becomes 3, LISP files and modules. If
  // nothing is left, all three sources are listed. 0x100 on its own is not zero, so it picks no
  // source and adds no names.
  flags &= 0x107;
  if (flags == 0)
    flags = kLisp | kModules | kApplications;
  QStringList names;
  if (flags & kLisp) {
    if (CFxLISPEngine* engine = Engine()) {
      kvt_resbufW* files = nullptr;
      if (engine->ListAddOnFiles(&files) == KVT_RESULT_OK) {
        for (const kvt_resbufW* node = files; node; node = node->next)
          if (node->restype == 5005)
            names << KVTChain::Text(node);
      }
      KVTChain::Free(files);
    }
  }
  if (flags & kModules) {
    if (OdRxDynamicLinker* linker = odrxDynamicLinker()) {
      const OdStringArray modules = linker->loadedModuleNames();
      for (const OdString& module : modules)
        names << module.qstr();
    }
  }
  if (flags & kApplications) {
    CFxSystemServices* services = GetFxSystemServices();
    if (CFxApplications* applications = services ? services->GetApplications() : nullptr) {
      std::vector<CFxAppInfo*> modules;
      applications->GetModuleApplications(modules);
      for (const CFxAppInfo* record : modules)
        names << record->GetFile().toQString().toUpper();
    }
  }
  // The names are collected before any node is made, in the order LISP files, modules,
  // applications; a name found in two sources appears twice.
  KVTChain::Builder<kvt_resbufW> chain;
  for (const QString& name : names) {
    kvt_resbufW* node = KVTChain::NewW(5005);
    // With 0x100 set, "/opt/app/tool.so" is listed as "tool.so"; otherwise the name goes in as its
    // source gave it.
    if (!node || !KVTChain::SetText(node, flags & kFileNames ? QFileInfo(name).fileName() : name)) {
      // The failed node is not linked yet, so it has to be freed apart from the chain built so
      // far. The caller's pointer is not written on this path.
      KVTChain::Free(node);
      KVTChain::Free(chain.Take());
      return KVT_RESULT_ERROR;
    }
    chain.Link(node);
  }
  *list = chain.Take();
  return KVT_RESULT_OK;
}

int CFxAPIImpl::LoadBitmapFileA(const char* path, void** bitmap)
{
  return LoadBitmapFileW(Wide(path).get(), bitmap);
}

// On success the caller owns the bitmap and has to release it with DeleteObject. On failure the
// output is left untouched.
int CFxAPIImpl::LoadBitmapFileW(const char16_t* path, void** bitmap)
{
  if (!bitmap)
    return KVT_RESULT_ERROR;
  const QString file = KVTText::FromW(path);
  if (file.isEmpty() || !QFileInfo(file).isFile())
    return KVT_RESULT_ERROR;
  QImageReader reader(file);
  reader.setAutoTransform(false);
  // Converting a null image gives a null image, so the one test below covers both an unreadable
  // file and a failed conversion.
  const QImage image = reader.read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
  if (image.isNull())
    return KVT_RESULT_ERROR;
  // A 32-bit section with rows from the bottom up, each pixel blue, green, red, alpha.
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = image.width();
  // A positive height declares the rows bottom-up, which is why the copy below reverses them.
  info.bmiHeader.biHeight = image.height();
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP section = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!section || !bits)
    return KVT_RESULT_ERROR;
  // At four bytes a pixel a row already meets the four-byte alignment of a bitmap, so there is no
  // padding. In a picture 3 wide and 2 high a row is 12 bytes: image row 0 goes to offset 12, row
  // 1 to offset 0.
  const std::size_t row = std::size_t(image.width()) * 4;
  for (int y = 0; y < image.height(); ++y)
    std::memcpy(static_cast<unsigned char*>(bits) + row * std::size_t(image.height() - 1 - y), image.constScanLine(y), row);
  *bitmap = section;
  return KVT_RESULT_OK;
}

int CFxAPIImpl::GetProfileValueA(const char* group, const char* key, kvt_resbufA** value)
{
  // The 8-bit forms reset the call's state; their wide twins, called by the program too, do not.
  OnApiCall();
  if (!value)
    return KVT_RESULT_ERROR;
  kvt_resbufW* wide = nullptr;
  const int result = GetProfileValueW(Wide(group).get(), Wide(key).get(), &wide);
  *value = wide ? KVTChain::ToNarrow(wide) : nullptr;
  KVTChain::Free(wide);
  return wide && !*value ? KVT_RESULT_ERROR : result;
}

int CFxAPIImpl::GetProfileValueW(const char16_t* group, const char16_t* key, kvt_resbufW** value)
{
  if (!value)
    return KVT_RESULT_ERROR;
  CFxSettings* settings = ProfileSettings(GetDocument());
  const CFxString groupName(KVTText::FromW(group));
  const CFxString keyName(KVTText::FromW(key));
  if (!settings || groupName.isEmpty() || keyName.isEmpty() || !settings->HasGroup(groupName)
      || !settings->Contains(groupName, keyName))
    return KVT_RESULT_ERROR;
  try {
    // The stored type decides the node the caller gets: integer 5010, real 5001, text 5005, binary
    // 5022. Any other type is an error.
    const int type = settings->GetValueType(groupName, keyName);
    const OdResBufPtr stored = settings->GetResBufValue(groupName, keyName, type);
    if (stored.isNull())
      return KVT_RESULT_ERROR;
    // Owns the node until release, so the early returns and an OdError thrown on the way free it.
    std::unique_ptr<kvt_resbufW, void (*)(kvt_resbufW*)> node(nullptr, [](kvt_resbufW* n) { KVTChain::Free(n); });
    switch (type) {
    case kInteger:
      node.reset(KVTChain::NewW(5010));
      if (node)
        node->value.int32 = stored->getInt32();
      break;
    case kReal:
      node.reset(KVTChain::NewW(5001));
      if (node)
        node->value.real = stored->getDouble();
      break;
    case kText:
      node.reset(KVTChain::NewW(5005));
      if (node && !KVTChain::SetText(node.get(), stored->getString().qstr()))
        return KVT_RESULT_ERROR;
      break;
    case kBinary: {
      const OdBinaryData bytes = stored->getBinaryChunk();
      if (int(bytes.size()) > KVTChain::kMaxChunk)
        return KVT_RESULT_ERROR;
      node.reset(KVTChain::NewW(5022));
      if (node && !KVTChain::SetBinary(node.get(), bytes.asArrayPtr(), int(bytes.size())))
        return KVT_RESULT_ERROR;
      break;
    }
    default:
      return KVT_RESULT_ERROR;
    }
    // One check for all the cases above, each of which skips filling the node when it could not be
    // allocated.
    if (!node)
      return KVT_RESULT_ERROR;
    *value = node.release();
    return KVT_RESULT_OK;
  } catch (const OdError&) {
    return KVT_RESULT_ERROR;
  }
}

int CFxAPIImpl::SetProfileValueA(const char* group, const char* key, const kvt_resbufA* value)
{
  OnApiCall();
  kvt_resbufW* wide = value ? KVTChain::ToWide(value) : nullptr;
  // A value that was given but could not be converted fails here. A null value goes on to the wide
  // form, which refuses it.
  if (value && !wide)
    return KVT_RESULT_ERROR;
  const int result = SetProfileValueW(Wide(group).get(), Wide(key).get(), wide);
  KVTChain::Free(wide);
  return result;
}

// Overwrites an existing value and never creates one: group and key must already be there. Only
// the first node of the chain is read.
int CFxAPIImpl::SetProfileValueW(const char16_t* group, const char16_t* key, const kvt_resbufW* value)
{
  CFxSettings* settings = ProfileSettings(GetDocument());
  const CFxString groupName(KVTText::FromW(group));
  const CFxString keyName(KVTText::FromW(key));
  if (!settings || !value || KVTChain::Length(value) < 1 || groupName.isEmpty() || keyName.isEmpty()
      || !settings->HasGroup(groupName) || !settings->Contains(groupName, keyName))
    return KVT_RESULT_ERROR;
  try {
    const int type = settings->GetValueType(groupName, keyName);
    OdResBufPtr stored;
    // The node must match the stored type exactly, with no conversion: an integer node 5010 for a
    // key that holds a real is refused.
    if (value->restype == 5001 && type == kReal) {
      stored = OdResBuf::newRb(5001, value->value.real);
    } else if (value->restype == 5005 && type == kText) {
      stored = OdResBuf::newRb(5005, OdString(KVTChain::Text(value)));
    } else if (value->restype == 5010 && type == kInteger) {
      stored = OdResBuf::newRb(5010, OdInt32(value->value.int32));
    } else if (value->restype == 5022 && type == kBinary) {
      const int count = value->value.binary.count;
      // Checked before the count is used as a size: -1 cast to std::size_t would become a huge
      // length. A count of 0 is valid, needs no byte pointer and stores an empty chunk.
      if (count < 0 || (count > 0 && !value->value.binary.bytes))
        return KVT_RESULT_ERROR;
      OdBinaryData bytes;
      bytes.resize(count);
      if (count > 0)
        std::memcpy(bytes.asArrayPtr(), value->value.binary.bytes, std::size_t(count));
      stored = OdResBuf::newRb(OdResBuf::kDxfBinaryChunk);
      stored->setBinaryChunk(bytes);
    } else {
      return KVT_RESULT_ERROR;
    }
    // Reached only with a complete, matching value, so a refused call leaves the stored one as it
    // was.
    settings->SetResBufValue(groupName, keyName, stored);
    return KVT_RESULT_OK;
  } catch (const OdError&) {
    return KVT_RESULT_ERROR;
  }
}
