/*
 * Checks the record of one application file from its path to its unloading. Name, type and default
 * reasons come from the path alone, and settings can replace them later. Load and Unload move the
 * state between not loaded, loaded and failed, and what they need depends on the type: a Lisp file
 * or an add-on goes into the engine of the document passed in, while a module file loads without a
 * document and is announced to listeners. The record has one state even when several drawings hold
 * the file, so the add-on tests look into the engines as well.
 */
#include "CFxAppInfoImpl.h"
#include "CFxDocumentManager.h"
#include "CFxModuleEvents.h"
#include "CommandsTestDoubles.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <ostream>

// Texts in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << "\"" << s.toStdString() << "\""; }

TEST(AppInfo, NameAndTypeFollowThePath)
{
  struct Case
  {
    const char* path;
    const char* name;
    int type;
  };
  // The text after the last dot decides the type, in either letter case, and the name is the last
  // path part in capitals: "/some/folder/My.App.lsp" gives "MY.APP.LSP" and kLisp. The .vlx and
  // .fas files stay kUnknown, just like a file with no extension.
  const Case cases[] = {
    {"/some/folder/My.App.lsp", "MY.APP.LSP", CFxAppInfo::kLisp},
    {"/folder/noext", "NOEXT", CFxAppInfo::kUnknown},
    {"C:/x/Tools.DLL", "TOOLS.DLL", CFxAppInfo::kDll},
    {"mod.tx", "MOD.TX", CFxAppInfo::kTx},
    {"menu.MNL", "MENU.MNL", CFxAppInfo::kLisp},
    {"compiled.vlx", "COMPILED.VLX", CFxAppInfo::kUnknown},
    {"compiled.fas", "COMPILED.FAS", CFxAppInfo::kUnknown},
  };
  for (const Case& c : cases) {
    CFxAppInfoImpl record{CFxString(c.path)};
    EXPECT_EQ(record.GetName().toQString(), QString(c.name)) << c.path;
    EXPECT_EQ(record.GetType(), c.type) << c.path;
    // These are the values of a fresh record whatever its type: kLoad as the one reason, and not
    // loaded.
    EXPECT_EQ(record.GetReasons(), CFxAppInfo::kLoad);
    EXPECT_EQ(record.GetState(), CFxAppInfo::kNotLoaded);
  }
}

TEST(AppInfo, SettingsKeepCombinedReasons)
{
  MemorySettings settings;
  CFxAppInfoImpl written{CFxString("/apps/tool.lsp")};
  written.SetReasons(CFxAppInfo::kStartup | CFxAppInfo::kLoad);
  written.SetDescription(CFxString("Drawing tools"));
  written.WriteToSettings(&settings, CFxString("/Applications/Item1"));
  // The section was written as "/Applications/Item1" but is looked up here in small letters and
  // without the leading slash, which is the form of the keys in the settings double.
  EXPECT_EQ(settings.values.value("applications/item1/reasons"), "STARTUP|LOAD");
  EXPECT_EQ(settings.values.value("applications/item1/type"), "LISP");
  // The "name" entry holds the path as it was given, not the capitalised file name that GetName
  // returns.
  EXPECT_EQ(settings.values.value("applications/item1/name"), "/apps/tool.lsp");

  CFxAppInfoImpl read{CFxString("/apps/tool.lsp")};
  read.ReadFromSettings(&settings, CFxString("/Applications/Item1"));
  EXPECT_EQ(read.GetReasons(), CFxAppInfo::kStartup | CFxAppInfo::kLoad);
  EXPECT_EQ(read.GetType(), CFxAppInfo::kLisp);
  EXPECT_EQ(read.GetDescription().toQString(), "Drawing tools");

  // A single reason is written as its one word; missing or unknown words read as DISABLE.
  EXPECT_EQ(CFxAppInfoImpl::ReasonsText(CFxAppInfo::kCommand).toQString(), "COMMAND");
  EXPECT_EQ(CFxAppInfoImpl::ReasonsFromText(CFxString("TRANSPARENT")), CFxAppInfo::kTransparent);
  EXPECT_EQ(CFxAppInfoImpl::ReasonsFromText(CFxString()), CFxAppInfo::kDisable);
  // The words are matched with their letter case, so "load" is as unknown as an empty text.
  EXPECT_EQ(CFxAppInfoImpl::ReasonsFromText(CFxString("load")), CFxAppInfo::kDisable);
  // The path alone would make this record kLisp with reason kLoad. Reading a section that has no
  // entries replaces both, and clears the file too, instead of leaving the old values.
  CFxAppInfoImpl empty{CFxString("x.lsp")};
  empty.ReadFromSettings(&settings, CFxString("/Applications/Item9"));
  EXPECT_EQ(empty.GetType(), CFxAppInfo::kUnknown);
  EXPECT_EQ(empty.GetReasons(), CFxAppInfo::kDisable);
  EXPECT_TRUE(empty.GetFile().isEmpty());
}

TEST(AppInfo, LispFileWithoutADocumentIsNotLoaded)
{
  CFxAppInfoImpl record{CFxString("tools.lsp")};
  // Lisp text needs a document's engine to run in. Without a document the attempt counts as a
  // failure, so the state becomes kLoadFailed rather than staying kNotLoaded.
  EXPECT_FALSE(record.Load(nullptr));
  EXPECT_EQ(record.GetState(), CFxAppInfo::kLoadFailed);
  // A failed record unloads at once.
  EXPECT_TRUE(record.Unload(nullptr));
}

TEST(AppInfo, LispFileLoadsIntoTheDocumentsEngine)
{
  QTemporaryDir dir;
  QFile file(dir.filePath("tools.lsp"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("(setq toolsLoaded 42)");
  // Closing flushes the text to disk; Load opens the file by its path and would otherwise find it
  // incomplete.
  file.close();
  // Declared before the document, which is given its address: locals are destroyed in reverse
  // order, so the module outlives the document.
  TestLISPModule module;
  TestDocument document(true, &module);
  CFxAppInfoImpl record{CFxString(file.fileName())};
  EXPECT_TRUE(record.Load(&document));
  EXPECT_EQ(record.GetState(), CFxAppInfo::kLoaded);
  auto* engine = static_cast<CFxLISPEngineImpl*>(document.kernel.GetEngine());
  // Asking the document's own interpreter for the variable shows that the file was evaluated in
  // that engine, not merely marked as loaded.
  EXPECT_EQ(engine->Interpreter().Print(engine->Interpreter().EvaluateText("toolsLoaded"), true), "42");
  EXPECT_TRUE(record.Unload(&document));
  EXPECT_EQ(record.GetState(), CFxAppInfo::kNotLoaded);
}

TEST(AppInfo, ModuleEventsOnlyForAModuleThatLoaded)
{
  QStringList events;
  const int id = CFxModuleEvents::AddListener([&](int event, OdRxModule* module, void*) {
    // Each event becomes its number and a sign for whether a module came with it, so "1+" is event
    // 1 with a module pointer.
    events << QString::number(event) + (module ? "+" : "-");
  });
  CFxAppInfoImpl missing{CFxString("/no/such/module.tx")};
  EXPECT_FALSE(missing.Load(nullptr));
  EXPECT_EQ(missing.GetState(), CFxAppInfo::kLoadFailed);
  EXPECT_TRUE(events.isEmpty());

  QTemporaryDir dir;
  const QString path = dir.filePath("mymod.tx");
  // The built test module is copied under a .tx name because the record takes its type from the
  // extension.
  ASSERT_TRUE(QFile::copy(QString(VX_BIN_DIR) + "/engine_testmodule.so", path));
  CFxAppInfoImpl module{CFxString(path)};
  EXPECT_TRUE(module.Load(nullptr));
  EXPECT_EQ(module.GetState(), CFxAppInfo::kLoaded);
  // The order counts: a load announces event 1 and then event 3, and the unload further down adds
  // event 2.
  EXPECT_EQ(events, QStringList({"1+", "3+"}));
  // Loading again changes nothing and announces nothing.
  EXPECT_TRUE(module.Load(nullptr));
  EXPECT_EQ(events.size(), 2);
  EXPECT_TRUE(module.Unload(nullptr));
  EXPECT_EQ(module.GetState(), CFxAppInfo::kNotLoaded);
  EXPECT_EQ(events, QStringList({"1+", "3+", "2+"}));
  // The listener writes to the local list by reference, so it has to be removed before that list
  // goes out of scope.
  CFxModuleEvents::RemoveListener(id);
}

TEST(AppInfo, AddOnLibrariesAreRefusedWithoutTheAddOnInterface)
{
  TestDocument document;
  CFxAppInfoImpl record{CFxString("addon.dll")};
  // Here a document is passed, unlike in the Lisp case above, and the library is still refused;
  // the refusal leaves the same kLoadFailed state.
  EXPECT_FALSE(record.Load(&document));
  EXPECT_EQ(record.GetState(), CFxAppInfo::kLoadFailed);
}

namespace {
// An engine that keeps the add-on libraries it was asked to load, without loading any.
class AddOnRecordingEngine : public CFxLISPEngineImpl
{
public:
  QStringList loaded;
  bool LoadAddOn(const CFxString& path, CFxString&) override
  {
    loaded << path.toQString();
    return true;
  }
  // removeOne answers whether the path was in the list. Unloading a library that this engine does
  // not hold is therefore refused with false, which the ERRNO test relies on.
  bool UnloadAddOn(const CFxString& path) override { return loaded.removeOne(path.toQString()); }
};
class AddOnRecordingModule : public CFxLISPModule
{
public:
  // The engine is allocated here and freed in DeleteEngine, so the two must stay a matching pair.
  CFxLISPEngine* CreateEngine() override { return new AddOnRecordingEngine; }
  void DeleteEngine(CFxLISPEngine* engine) override { delete engine; }
};
} // namespace

TEST(AppInfo, AnAddOnLoadedIntoTwoDrawingsIsUnloadedFromEach)
{
  AddOnRecordingModule module;
  TestDocument first(true, &module);
  TestDocument second(true, &module);
  // Returns a copy of the list, so it has to be called again after each unload to see the current
  // content.
  const auto loadedIn = [](TestDocument& document) {
    return static_cast<AddOnRecordingEngine*>(document.kernel.GetEngine())->loaded;
  };
  CFxAppInfoImpl record{CFxString("/addons/tools.so")};
  EXPECT_TRUE(record.Load(&first));
  EXPECT_TRUE(record.Load(&second));
  EXPECT_TRUE(record.Unload(&first));
  // One state serves both drawings: it drops to kNotLoaded after the first unload although the
  // second engine has not been asked yet. Unload therefore must not take this state as proof that
  // nothing is left to do.
  EXPECT_EQ(record.GetState(), CFxAppInfo::kNotLoaded);
  EXPECT_TRUE(loadedIn(first).isEmpty());
  // The record reads not loaded now; the second drawing's copy still goes.
  EXPECT_TRUE(record.Unload(&second));
  EXPECT_TRUE(loadedIn(second).isEmpty());
  EXPECT_EQ(record.GetState(), CFxAppInfo::kNotLoaded);
}

namespace {
class ActiveOnly : public CFxDocumentManager
{
public:
  CFxDocument* GetActiveDocument() override { return active; }
  CFxDocument* active = nullptr;
};
} // namespace

// With no drawing open there is no engine to unload an add-on library from: the unload is
// done. A refusal of the drawing's engine counts as done only when the active drawing's ERRNO
// says the library is gone already (51).
TEST(AppInfo, AnAddOnUnloadsWithoutADrawingAndARefusalCountsOnlyWithERRNO51)
{
  AddOnRecordingModule module;
  TestDocument document(true, &module);
  auto* engine = static_cast<AddOnRecordingEngine*>(document.kernel.GetEngine());
  CFxAppInfoImpl record{CFxString("/addons/tools.so")};
  ASSERT_TRUE(record.Load(&document));
  EXPECT_TRUE(record.Unload(nullptr));
  EXPECT_EQ(record.GetState(), CFxAppInfo::kNotLoaded);

  RecordingServices services;
  ActiveOnly documents;
  // The document passed to Unload is also the active one, so the ERRNO set on its database below
  // is the one that gets consulted.
  documents.active = &document;
  services.documents = &documents;
  ServicesScope scope(&services);
  ASSERT_TRUE(record.Load(&document));
  engine->loaded.clear();   // the engine no longer holds it: it refuses the unload
  // The emptied list makes the engine answer false, and ERRNO is not yet 51, so the unload fails
  // and the record stays loaded.
  EXPECT_FALSE(record.Unload(&document));
  EXPECT_EQ(record.GetState(), CFxAppInfo::kLoaded);
  document.database->setERRNO(51);
  EXPECT_TRUE(record.Unload(&document));
  EXPECT_EQ(record.GetState(), CFxAppInfo::kNotLoaded);
}
