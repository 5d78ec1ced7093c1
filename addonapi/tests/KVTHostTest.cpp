// Host, profile and window operations as an add-on reaches them: the resource-module stack of
// the document manager, the dialog windows with their keyboard watch, the support folders of
// the current profile (each once, however it is written), the loaded applications, a picture
// file as a bitmap and typed values of the profile's settings store.
#include "AddOnProfileFixture.h"
#include "CFxAddOnDialogWindows.h"
#include "CFxDocumentManager.h"
#include "WinGdi.h"

#include <kvt.h>

#include <QDialogButtonBox>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <cstring>
#include <vector>

namespace {

constexpr int kOk = KVT_RESULT_OK;
constexpr int kFailed = KVT_RESULT_ERROR;

// Records pushed modules in order, so a test can compare the whole stack. A pop with nothing
// pushed is ignored, since pop_back on an empty vector is undefined.
class StackManager : public CFxDocumentManager
{
public:
  CFxDocument* GetActiveDocument() override { return nullptr; }
  void PushResourceModule(void* module) override { stack.push_back(module); }
  void PopResourceModule() override
  {
    if (!stack.empty())
      stack.pop_back();
  }
  std::vector<void*> stack;
};

class HostTest : public AddOnProfileTest
{
protected:
  // Copies the folders into QStrings in their stored order, so one comparison covers content,
  // order and spelling.
  std::vector<QString> Support()
  {
    std::vector<QString> out;
    for (const CFxString& folder : files.GetSupportPaths())
      out.push_back(folder.toQString());
    return out;
  }
};

} // namespace

TEST_F(HostTest, ResourceModulesGoOnTheDocumentManagersStack)
{
  int one = 0, two = 0;
  // No document manager is set yet, so the push has nowhere to go and must report failure.
  EXPECT_EQ(kvt_PushResourceModule(&one), kFailed);
  StackManager manager;
  services.documents = &manager;
  EXPECT_EQ(kvt_PushResourceModule(&one), kOk);
  EXPECT_EQ(kvt_PushResourceModule(&two), kOk);
  EXPECT_EQ(manager.stack, (std::vector<void*>{&one, &two}));
  EXPECT_EQ(kvt_PopResourceModule(), kOk);
  EXPECT_EQ(manager.stack, (std::vector<void*>{&one}));
  // The manager is a local variable; the pointer is cleared before it goes out of scope, which
  // also sets up the failing pop.
  services.documents = nullptr;
  EXPECT_EQ(kvt_PopResourceModule(), kFailed);
}

TEST_F(HostTest, TheKeyboardWatchLivesWhileDialogWindowsAreSet)
{
  // The watch is static, so this holds only if earlier tests removed all the windows they added.
  ASSERT_FALSE(CFxAddOnDialogWindows::IsWatching());
  EXPECT_EQ(kvt_AddDialogWindow(0, nullptr), kFailed);
  EXPECT_FALSE(CFxAddOnDialogWindows::IsWatching());
  EXPECT_EQ(kvt_AddDialogWindow(101, nullptr), kOk);
  EXPECT_EQ(kvt_AddDialogWindow(102, nullptr), kOk);
  // Adding 101 again succeeds but makes no second entry: the list stays {101, 102}, and one
  // removal is enough to take 101 out.
  EXPECT_EQ(kvt_AddDialogWindow(101, nullptr), kOk);
  EXPECT_EQ(CFxAddOnDialogWindows::Windows(), (std::vector<std::uint64_t>{101, 102}));
  EXPECT_TRUE(CFxAddOnDialogWindows::IsWatching());
  EXPECT_EQ(kvt_RemoveDialogWindow(103), kFailed);
  EXPECT_EQ(kvt_RemoveDialogWindow(101), kOk);
  // Window 102 is still set, so the watch must survive the first removal and end only with the
  // last.
  EXPECT_TRUE(CFxAddOnDialogWindows::IsWatching());
  EXPECT_EQ(kvt_RemoveDialogWindow(102), kOk);
  EXPECT_FALSE(CFxAddOnDialogWindows::IsWatching());
  EXPECT_EQ(kvt_RemoveDialogWindow(102), kFailed);
  // Adding again watches again.
  EXPECT_EQ(kvt_AddDialogWindow(104, nullptr), kOk);
  EXPECT_TRUE(CFxAddOnDialogWindows::IsWatching());
  EXPECT_EQ(kvt_RemoveDialogWindow(104), kOk);
  EXPECT_FALSE(CFxAddOnDialogWindows::IsWatching());
}

// A window set for dialog keys gets them as a dialog box has them: Return presses its default
// button, Escape its cancelling one, and a shortcut of the program's takes neither; an unset
// window, a key with Ctrl, and any key while a popup menu is open, are left as they are.
TEST_F(HostTest, ASetWindowGetsItsDialogKeys)
{
  // A plain QWidget is used because QDialog handles Return and Escape by itself, which would hide
  // whether the watch did the work.
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* field = new QLineEdit(&window);
  auto* ok = new QPushButton(QStringLiteral("OK"), &window);
  ok->setDefault(true);
  auto* box = new QDialogButtonBox(QDialogButtonBox::Cancel, &window);
  layout->addWidget(field);
  layout->addWidget(ok);
  layout->addWidget(box);
  int pressed = 0, cancelled = 0, shortcuts = 0;
  QObject::connect(ok, &QPushButton::clicked, [&] { ++pressed; });
  QObject::connect(box, &QDialogButtonBox::rejected, [&] { ++cancelled; });
  // The program's own shortcut on Escape, valid in every window.
  QShortcut escape(QKeySequence(Qt::Key_Escape), &window, [&] { ++shortcuts; }, Qt::ApplicationShortcut);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  field->setFocus();
  // One round sends Return, Escape and Ctrl+Return. If Ctrl+Return counted as Return, a round on
  // the set window would press the button twice instead of once.
  const auto keys = [&] {
    QTest::keyClick(field, Qt::Key_Return);
    QTest::keyClick(field, Qt::Key_Escape);
    QTest::keyClick(field, Qt::Key_Return, Qt::ControlModifier);
  };
  keys();
  EXPECT_EQ(pressed, 0) << "a window not set pressed its default button";
  EXPECT_EQ(cancelled, 0);
  // With the window not set, Escape goes to the application shortcut, so the count of 1 also
  // proves that the shortcut works before the watch has to hold it back.
  EXPECT_EQ(shortcuts, 1);
  // The window is identified by its native handle, and the same number is needed to remove it
  // later.
  ASSERT_EQ(kvt_AddDialogWindow(std::uint64_t(window.winId()), nullptr), kOk);
  keys();
  EXPECT_EQ(pressed, 1);
  EXPECT_EQ(cancelled, 1);
  EXPECT_EQ(shortcuts, 1) << "the program's shortcut took Escape from the set window";
  // A popup menu open: its keys.
  QMenu menu;
  menu.addAction(QStringLiteral("item"));
  menu.popup(window.mapToGlobal(QPoint(0, 0)));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
  // The key is sent straight to the field, not to the menu, so only the check for an open popup
  // keeps the button from being pressed a second time.
  QTest::keyClick(field, Qt::Key_Return);
  EXPECT_EQ(pressed, 1) << "Return reached the set window while a popup menu was open";
  menu.close();
  EXPECT_EQ(kvt_RemoveDialogWindow(std::uint64_t(window.winId())), kOk);
  // After removal the round behaves like the first one: Return presses nothing and Escape raises
  // the shortcut count from 1 to 2.
  keys();
  EXPECT_EQ(pressed, 1) << "a window taken out of the set still got its dialog keys";
  EXPECT_EQ(shortcuts, 2);
}

TEST_F(HostTest, ASupportFolderIsAddedOnceHoweverItIsWritten)
{
  files.SetSupportPaths({CFxString("/data/support/"), CFxString("/data/Fonts/")});
  struct Case { const char16_t* folder; int result; };
  // Doubled slashes, a missing final slash and ".." steps do not make a folder new, but letter
  // case does: "/data/fonts" is accepted beside "/data/Fonts/". Empty, blank and null names are
  // refused.
  const Case adds[] = {
    {u"/data/Fonts", kFailed}, {u"/data//Fonts/", kFailed}, {u"/data/x/../Fonts", kFailed},
    {u"/data/fonts", kOk},     {u"/data/new/", kOk},        {u"", kFailed},
    {nullptr, kFailed},        {u"  ", kFailed},
  };
  for (const Case& c : adds)
    EXPECT_EQ(kvt_AddSupportPathW(c.folder), c.result) << (c.folder ? QString::fromStdU16String(c.folder).toStdString() : "null");
  // New folders go to the end in the order added, and are kept with a final slash even when given
  // without one, as "/data/fonts" was.
  EXPECT_EQ(Support(), (std::vector<QString>{"/data/support/", "/data/Fonts/", "/data/fonts/", "/data/new/"}));

  // Removal matches folders the same way: the doubled slash still finds "/data/Fonts/", and
  // "/data/fonts/" stays because its case differs.
  EXPECT_EQ(kvt_RemoveSupportPathA("/data/Fonts//"), kOk);
  EXPECT_EQ(kvt_RemoveSupportPathW(u"/data/absent"), kFailed);
  EXPECT_EQ(kvt_AddSupportPathA("/data/support"), kFailed);
  EXPECT_EQ(Support(), (std::vector<QString>{"/data/support/", "/data/fonts/", "/data/new/"}));

  // Without a profile nothing changes, and the add-on is told so.
  DropProfile();
  EXPECT_EQ(kvt_AddSupportPathW(u"/data/other"), kFailed);
  EXPECT_EQ(kvt_RemoveSupportPathW(u"/data/new"), kFailed);
}

TEST_F(HostTest, LoadedApplicationsWithFlagsZeroAreThoseOfFlagsSeven)
{
  kvt_resbufW* zero = nullptr;
  kvt_resbufW* seven = nullptr;
  ASSERT_EQ(kvt_ListLoadedAppsW(0, &zero), kOk);
  ASSERT_EQ(kvt_ListLoadedAppsW(7, &seven), kOk);
  // The caller owns the returned lists, so both are handed to Chains that free them, while the raw
  // pointers serve for walking.
  Chain ownedZero(zero), ownedSeven(seven);
  QStringList a, b;
  for (const kvt_resbufW* n = zero; n; n = n->next)
    a << KVTChain::Text(n);
  for (const kvt_resbufW* n = seven; n; n = n->next)
    b << KVTChain::Text(n);
  EXPECT_EQ(a, b);
  // File names alone: nothing of a folder is left.
  kvt_resbufA* names = nullptr;
  ASSERT_EQ(kvt_ListLoadedAppsA(0x102, &names), kOk);
  ChainA ownedNames(names);
  for (const kvt_resbufA* n = names; n; n = n->next)
    EXPECT_EQ(std::strchr(n->value.string, '/'), nullptr) << n->value.string;
  EXPECT_EQ(kvt_ListLoadedAppsW(7, nullptr), kFailed);
  EXPECT_EQ(kvt_ListLoadedAppsA(7, nullptr), kFailed);
}

TEST_F(HostTest, APictureFileBecomesABottomUpBitmap)
{
  // Red in the top left and blue in the bottom right make the picture asymmetric, so a bitmap read
  // upside down or mirrored fails the pixel comparison.
  QImage picture(3, 2, QImage::Format_ARGB32);
  picture.fill(Qt::white);
  picture.setPixel(0, 0, qRgb(255, 0, 0));
  picture.setPixel(2, 1, qRgb(0, 0, 255));
  const QString path = home.filePath(QStringLiteral("picture.png"));
  ASSERT_TRUE(picture.save(path));
  void* handle = nullptr;
  ASSERT_EQ(kvt_LoadBitmapFileA(path.toLocal8Bit().constData(), &handle), kOk);
  ASSERT_NE(handle, nullptr);
  const QImage back = WinImageFromBitmap(static_cast<HBITMAP>(handle));
  ASSERT_EQ(back.size(), picture.size());
  // PNG is lossless, so colours must agree exactly; the mask drops the alpha byte and compares
  // only red, green and blue.
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x)
      EXPECT_EQ(back.pixel(x, y) & 0xFFFFFF, picture.pixel(x, y) & 0xFFFFFF) << x << "," << y;
  // The bitmap belongs to the caller, who has to delete it.
  EXPECT_TRUE(DeleteObject(handle));

  // What is no picture gives no bitmap.
  const QString text = home.filePath(QStringLiteral("text.png"));
  QFile file(text);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("not a picture");
  file.close();
  // Cleared so that the last check can show that none of the failing calls wrote to it.
  handle = nullptr;
  // The name ends in .png but the content is text, so the extension alone must not be enough. The
  // next calls try an absent file and a folder.
  EXPECT_EQ(kvt_LoadBitmapFileW(text.toStdU16String().c_str(), &handle), kFailed);
  EXPECT_EQ(kvt_LoadBitmapFileW(u"/nowhere/none.png", &handle), kFailed);
  EXPECT_EQ(kvt_LoadBitmapFileW(home.path().toStdU16String().c_str(), &handle), kFailed);
  EXPECT_EQ(kvt_LoadBitmapFileW(path.toStdU16String().c_str(), nullptr), kFailed);
  EXPECT_EQ(handle, nullptr);
}

TEST_F(HostTest, ProfileValuesAreReadAndWrittenByTheirStoredType)
{
  store->SetInt(QStringLiteral("Tools"), QStringLiteral("Count"), 3);
  store->SetValue(QStringLiteral("Tools"), QStringLiteral("Scale"), 2.5);
  store->SetString(QStringLiteral("Tools"), QStringLiteral("Name"), QStringLiteral("pen"));
  // The length is given explicitly because the value contains a zero byte, at which a plain C
  // string would end.
  store->SetByteArrayValue(QStringLiteral("Tools"), QStringLiteral("Blob"), QByteArray("\x01\x00\x02", 3));

  struct Read { const char16_t* key; int code; };
  // Each stored type comes back under its own result code. "scale" and "NAME" differ in case from
  // the stored keys, so the lookup has to ignore case.
  const Read reads[] = {{u"Count", 5010}, {u"scale", 5001}, {u"NAME", 5005}, {u"Blob", 5022}};
  for (const Read& r : reads) {
    kvt_resbufW* value = nullptr;
    ASSERT_EQ(kvt_GetProfileValueW(u"Tools", r.key, &value), kOk);
    Chain owned(value);
    ASSERT_TRUE(value);
    EXPECT_EQ(value->restype, r.code);
    EXPECT_EQ(value->next, nullptr);
  }
  kvt_resbufW* value = nullptr;
  ASSERT_EQ(kvt_GetProfileValueW(u"Tools", u"Blob", &value), kOk);
  // Compared by count, not as a string, so the byte after the embedded zero is checked too.
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(value->value.binary.bytes), value->value.binary.count),
            QByteArray("\x01\x00\x02", 3));
  // Freed by hand because no Chain owns this node and the pointer is reused as an out argument
  // further down.
  KVTChain::Free(value);
  kvt_resbufA* narrow = nullptr;
  ASSERT_EQ(kvt_GetProfileValueA("Tools", "Name", &narrow), kOk);
  ChainA ownedNarrow(narrow);
  EXPECT_STREQ(narrow->value.string, "pen");

  // A value is written only with a node of its stored type.
  Chain real(kvt_BuildList(KVT_RT_REAL, 4.0, 0));
  Chain text(kvt_BuildList(KVT_RT_STRING, u"brush", 0));
  Chain whole(kvt_BuildList(KVT_RT_LONG, 9, 0));
  // Text for a real and a real for a whole number are both refused, not converted; the final reads
  // would show a value that had slipped through.
  EXPECT_EQ(kvt_SetProfileValueW(u"Tools", u"Scale", text.get()), kFailed);
  EXPECT_EQ(kvt_SetProfileValueW(u"Tools", u"Count", real.get()), kFailed);
  EXPECT_EQ(kvt_SetProfileValueW(u"Tools", u"Scale", real.get()), kOk);
  EXPECT_EQ(kvt_SetProfileValueW(u"Tools", u"Name", text.get()), kOk);
  EXPECT_EQ(kvt_SetProfileValueW(u"Tools", u"Count", whole.get()), kOk);
  ChainA narrowText(kvt_BuildListA(KVT_RT_STRING, "marker", 0));
  // Written after the wide form stored "brush", so reading "marker" back shows that the narrow
  // form replaced it.
  EXPECT_EQ(kvt_SetProfileValueA("Tools", "Name", narrowText.get()), kOk);
  EXPECT_EQ(store->GetDouble(QStringLiteral("Tools"), QStringLiteral("Scale")), 4.0);
  EXPECT_EQ(store->GetString(QStringLiteral("Tools"), QStringLiteral("Name")), QStringLiteral("marker"));
  EXPECT_EQ(store->GetInt(QStringLiteral("Tools"), QStringLiteral("Count")), 9);

  // Missing groups and keys, no out pointer or no value fail; nothing is made.
  EXPECT_EQ(kvt_GetProfileValueW(u"Tools", u"Missing", &value), kFailed);
  EXPECT_EQ(kvt_GetProfileValueW(u"Nothing", u"Count", &value), kFailed);
  EXPECT_EQ(kvt_GetProfileValueW(u"Tools", u"Count", nullptr), kFailed);
  // The value itself is valid here; the write fails because the key does not exist, and the
  // Contains check confirms that it was not created.
  EXPECT_EQ(kvt_SetProfileValueW(u"Tools", u"Missing", real.get()), kFailed);
  EXPECT_EQ(kvt_SetProfileValueW(u"Tools", u"Scale", nullptr), kFailed);
  EXPECT_FALSE(store->Contains(CFxString("Tools"), CFxString("Missing")));
  DropProfile();
  EXPECT_EQ(kvt_GetProfileValueW(u"Tools", u"Count", &value), kFailed);
}

// Flag 4 lists the loader's loaded modules (a module loaded by LoadArx among them), upper-cased;
// a module that is not loaded and a loaded LISP file are not among them.
TEST_F(HostTest, LoadedApplicationsAreTheLoadersLoadedModules)
{
  LoaderServices loader;
  loader.applications.AddApplication(CFxString("/opt/mods/Shapes.tx"))->SetState(CFxAppInfo::kLoaded);
  loader.applications.AddApplication(CFxString("/opt/mods/Idle.tx"));
  loader.applications.AddApplication(CFxString("/opt/lisp/tools.lsp"))->SetState(CFxAppInfo::kLoaded);
  kvt_resbufW* list = nullptr;
  // Of the three applications, Idle.tx was never marked loaded and tools.lsp is loaded but is
  // LISP, which leaves one entry, given with its whole path.
  ASSERT_EQ(kvt_ListLoadedAppsW(4, &list), kOk);
  Chain owned(list);
  QStringList names;
  for (const kvt_resbufW* n = list; n; n = n->next)
    names << KVTChain::Text(n);
  EXPECT_EQ(names, QStringList({ "/OPT/MODS/SHAPES.TX" }));
}
