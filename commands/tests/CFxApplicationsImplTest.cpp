/*
 * Checks the list of application records and the points at which it loads them. Records enter the
 * list by hand, from settings, from the startup modules file or through a load request for an
 * unlisted file, and their reasons decide whether they are saved and when they load. Loading at
 * document start has an order to keep: LoadStartupApplications must have run before
 * LoadDocumentStartupFiles does anything for a document. The services installed by a ServicesScope
 * supply the support folder and the menu files and record the commands sent.
 */
#include "CFxApplicationsImpl.h"
#include "CFxAppInfoImpl.h"
#include "CFxUI.h"
#include "CommandsTestDoubles.h"
#include "LispInterpreter.h"
#include "LispReader.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <ostream>

// Texts in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << "\"" << s.toStdString() << "\""; }

namespace {

// Gives the paths in list order, so that a comparison checks the order of the records as well as
// their presence.
QStringList Files(const CFxApplicationsImpl& apps)
{
  QStringList files;
  for (int i = 0; i < apps.GetCount(); ++i)
    files << apps.GetAt(i)->GetFile().toQString();
  return files;
}

// ASSERT_TRUE leaves with a plain return, so it needs a function returning void, and it ends this
// helper rather than the calling test. The text is flushed when the local QFile is destroyed.
void WriteFile(const QString& path, const QByteArray& text)
{
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(text);
}

class GroupsUI : public CFxUI
{
public:
  std::vector<CFxString> files;
  bool IsWindowGeometryEmpty() const override { return true; }
  std::vector<CFxString> GetGroupFilePaths() const override { return files; }
};

} // namespace

TEST(Applications, WritesEveryRecordButThoseLoadedOnRequest)
{
  CFxApplicationsImpl apps;
  apps.AddApplication(CFxString("a.lsp"))->SetReasons(CFxAppInfo::kStartup);
  apps.AddApplication(CFxString("b.lsp"))->SetReasons(CFxAppInfo::kCommand);
  apps.AddApplication(CFxString("c.tx"))->SetReasons(CFxAppInfo::kLoad);
  MemorySettings settings;
  // A leftover entry from an earlier, longer list. Writing has to clear the group first, or item7
  // would come back as a record at the next read.
  settings.values.insert("applications/item7/name", "stale");
  apps.WriteApplications(&settings, CFxString(CFxApplicationsImpl::kGroup));
  EXPECT_EQ(settings.values.value("applications/item1/file"), "a.lsp");
  // Numbers go to the written records without gaps: b.lsp is skipped for its kCommand reason, so
  // c.tx, third in the list, becomes item2.
  EXPECT_EQ(settings.values.value("applications/item2/file"), "c.tx");
  EXPECT_FALSE(settings.values.contains("applications/item3/file"));
  EXPECT_FALSE(settings.values.contains("applications/item7/name"));
}

TEST(Applications, TwelveRecordsRoundTripInOrderWithTheirReasons)
{
  CFxApplicationsImpl written;
  // Sorted as text, Item10 would come before Item2, so twelve records tell number order from text
  // order. Odd ones carry two reasons and even ones a single reason.
  for (int i = 1; i <= 12; ++i)
    written.AddApplication(CFxString(QString("/apps/tool%1.lsp").arg(i)))
      ->SetReasons(i % 2 ? CFxAppInfo::kStartup | CFxAppInfo::kLoad : CFxAppInfo::kLoad);
  MemorySettings settings;
  written.WriteApplications(&settings, CFxString(CFxApplicationsImpl::kGroup));

  CFxApplicationsImpl read;
  // Reading replaces the saved part of the list but keeps records loaded on request, since those
  // are not written to settings. So requested.lsp survives in front and old.lsp is dropped.
  read.AddApplication(CFxString("requested.lsp"))->SetReasons(CFxAppInfo::kCommand);
  read.AddApplication(CFxString("old.lsp"))->SetReasons(CFxAppInfo::kStartup);
  read.ReadApplications(&settings, CFxString(CFxApplicationsImpl::kGroup));
  QStringList expected{"requested.lsp"};
  for (int i = 1; i <= 12; ++i)
    expected << QString("/apps/tool%1.lsp").arg(i);
  EXPECT_EQ(Files(read), expected);
  // The kept record sits at index 0, so tool1 to tool12 are found at indexes 1 to 12.
  for (int i = 1; i <= 12; ++i)
    EXPECT_EQ(read.GetAt(i)->GetReasons(), i % 2 ? CFxAppInfo::kStartup | CFxAppInfo::kLoad : CFxAppInfo::kLoad) << i;
}

TEST(Applications, FindsByFileOrModuleName)
{
  CFxApplicationsImpl apps;
  CFxAppInfo* lisp = apps.AddApplication(CFxString("/Apps/Tools.lsp"));
  CFxAppInfo* module = apps.AddApplication(CFxString("/mods/MyMod.tx"));
  EXPECT_EQ(apps.FindApplication(CFxString("/apps/tools.LSP")), lisp);
  // A module is also found by its bare file name, with or without the extension and in any letter
  // case. A Lisp file needs its path: "tools" does not find /Apps/Tools.lsp.
  EXPECT_EQ(apps.FindApplication(CFxString("mymod")), module);
  EXPECT_EQ(apps.FindApplication(CFxString("MYMOD.tx")), module);
  EXPECT_EQ(apps.FindApplication(CFxString("tools")), nullptr);
  EXPECT_EQ(apps.GetAt(0), lisp);
  // With two records the valid indexes are 0 and 1; an index outside the range gives null instead
  // of failing.
  EXPECT_EQ(apps.GetAt(2), nullptr);
  EXPECT_EQ(apps.GetAt(-1), nullptr);
  apps.RemoveApplication(lisp);
  EXPECT_EQ(apps.GetCount(), 1);
}

TEST(Applications, LoadingAnUnlistedFileAddsItOnRequest)
{
  CFxApplicationsImpl apps;
  CFxAppInfo* listed = apps.AddApplication(CFxString("listed.lsp"));
  listed->SetReasons(CFxAppInfo::kStartup);
  // The result is the record, not a sign of success: without a document this Lisp file cannot
  // load, yet its record comes back. Callers have to look at the state, and a listed record keeps
  // its own reasons.
  EXPECT_EQ(apps.LoadApplication(nullptr, CFxString("listed.lsp")), listed);
  EXPECT_EQ(listed->GetReasons(), CFxAppInfo::kStartup);
  // An unlisted file is added with reason kCommand and stays in the list even when its load fails.
  CFxAppInfo* added = apps.LoadApplication(nullptr, CFxString("/no/such.tx"));
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->GetReasons(), CFxAppInfo::kCommand);
  EXPECT_EQ(added->GetState(), CFxAppInfo::kLoadFailed);
  EXPECT_FALSE(apps.UnloadApplication(nullptr, CFxString("unknown.lsp")));
}

TEST(Applications, StartupModulesFileNamesEachModuleOnce)
{
  QTemporaryDir dir;
  // The first three lines name the same module, so they give one record. The extension .tx is
  // appended when it is absent and does not replace another one: "other.dll" is looked up as
  // "other.dll.tx". "missing" has no file and the last line is blank, so neither gives a record,
  // which leaves two.
  WriteFile(dir.filePath("startup.rx"), "mymod\nmymod.tx\nMYMOD.TX\nother.dll\nmissing\n\n");
  // Empty files are enough, because the checks look at the records in the list and not at whether
  // a module loads.
  WriteFile(dir.filePath("mymod.tx"), "");
  WriteFile(dir.filePath("other.dll.tx"), "");
  RecordingServices services;
  services.supportDir = dir.path();
  ServicesScope scope(&services);
  CFxApplicationsImpl apps;
  apps.ReadStartupModules(nullptr);
  ASSERT_EQ(apps.GetCount(), 2);
  EXPECT_EQ(apps.GetAt(0)->GetName().toQString(), "MYMOD.TX");
  EXPECT_EQ(apps.GetAt(0)->GetType(), CFxAppInfo::kTx);
  EXPECT_EQ(apps.GetAt(0)->GetReasons(), CFxAppInfo::kLoad);
  EXPECT_EQ(apps.GetAt(0)->GetFile().toQString(), dir.filePath("mymod.tx"));
  EXPECT_EQ(apps.GetAt(1)->GetFile().toQString(), dir.filePath("other.dll.tx"));
}

TEST(Applications, LoadExpressionKeepsThePathWhole)
{
  // After C++ unescaping the last path holds a double backslash inside and a single one at its
  // end. Left unescaped in the expression, that final backslash would swallow the closing quote.
  const QString paths[] = {"C:\\drawings\\start up.lsp", "/tmp/a \"quoted\" name.lsp", "back\\\\slash\\"};
  LispInterpreter lisp;
  for (const QString& path : paths) {
    LispReader reader(lisp, CFxApplicationsImpl::LoadExpression(CFxString(path)).toQString());
    LispValue form;
    ASSERT_TRUE(reader.Next(form));
    ASSERT_EQ(form.type(), LispType::Cons);
    // The form is a call with the path as its first argument: cdr skips the function name and car
    // takes the argument.
    const LispValue arg = AsCons(AsCons(form)->cdr)->car;
    ASSERT_EQ(arg.type(), LispType::String);
    EXPECT_EQ(AsString(arg)->text, path);
    // Nothing may follow the form. A quote in the path that ended the string early would leave
    // text to read here.
    EXPECT_FALSE(reader.Next(form)) << path.toStdString();
  }
}

TEST(Applications, DocumentStartLoadsLispFilesLspaloadScriptAndMenuFiles)
{
  QTemporaryDir dir;
  WriteFile(dir.filePath("startup tool.lsp"), "(setq startupTool 1)");
  WriteFile(dir.filePath("auto \"load\".lsp"), "(setq autoLoaded 2)");
  WriteFile(dir.filePath("custom.cui"), "");
  // The user interface reports only custom.cui; the Lisp file is found beside it through the
  // shared base name.
  WriteFile(dir.filePath("custom.mnl"), "(setq menuLisp 3)");
  RecordingServices services;
  GroupsUI ui;
  ui.files.push_back(CFxString(dir.filePath("custom.cui")));
  services.ui = &ui;
  ServicesScope scope(&services);

  CFxApplicationsImpl apps;
  apps.AddApplication(CFxString(dir.filePath("startup tool.lsp")))->SetReasons(CFxAppInfo::kStartup);
  // This file is never created. A record with only kLoad is not touched at document start, so its
  // state stays kNotLoaded instead of turning into kLoadFailed.
  apps.AddApplication(CFxString(dir.filePath("later.lsp")))->SetReasons(CFxAppInfo::kLoad);
  CFxString script(dir.filePath("my script.scr"));
  // The callback hands out a pointer to the script path so that the list can empty it after
  // sending. The second document then finds nothing to run, and one script is sent for the two
  // documents.
  apps.SetStartupScript([&script]() { return &script; });
  apps.LoadStartupApplications();

  TestLISPModule module;
  TestDocument first(true, &module), second(true, &module);
  // Set on the first drawing only, which is why autoLoaded is 2 there and nil in the second.
  first.database->setLSPALOAD(OdString(dir.filePath("auto \"load\".lsp")));
  apps.LoadDocumentStartupFiles(&first);
  apps.LoadDocumentStartupFiles(&second);

  // Evaluates the name in the given document's own interpreter; a variable that was never set
  // there prints as nil.
  auto value = [](TestDocument& d, const char* name) {
    auto* engine = static_cast<CFxLISPEngineImpl*>(d.kernel.GetEngine());
    return engine->Interpreter().Print(engine->Interpreter().EvaluateText(name), true);
  };
  EXPECT_EQ(value(first, "startupTool"), "1");
  EXPECT_EQ(value(second, "startupTool"), "1");
  EXPECT_EQ(value(first, "autoLoaded"), "2");
  EXPECT_EQ(value(second, "autoLoaded"), "nil");
  EXPECT_EQ(value(first, "menuLisp"), "3");
  EXPECT_EQ(apps.GetAt(1)->GetState(), CFxAppInfo::kNotLoaded);
  // The script runs once, its path one item, with command and system output suppressed.
  ASSERT_EQ(services.sent.size(), 1);
  EXPECT_EQ(services.sent[0].items, QStringList({"5005:_LOADSCRIPT", "5005:" + dir.filePath("my script.scr")}));
  EXPECT_TRUE(services.sent[0].options.m_bSuppressCommandOutput);
  EXPECT_TRUE(services.sent[0].options.m_bSuppressSystemOutput);
  EXPECT_TRUE(script.isEmpty());

  // At shutdown every document gives its files back before loading is switched off.
  apps.UnloadAllApplications();
  EXPECT_FALSE(apps.IsLoadingEnabled());
  EXPECT_EQ(apps.GetAt(0)->GetState(), CFxAppInfo::kNotLoaded);
}

TEST(Applications, NothingLoadsBeforeStartupCompletes)
{
  CFxApplicationsImpl apps;
  TestLISPModule module;
  TestDocument document(true, &module);
  apps.AddApplication(CFxString("/no/file.lsp"))->SetReasons(CFxAppInfo::kStartup);
  // An attempt to load this absent file would end in kLoadFailed, so kNotLoaded shows that no
  // attempt was made before LoadStartupApplications.
  apps.LoadApplications(&document, 15, 63);
  EXPECT_EQ(apps.GetAt(0)->GetState(), CFxAppInfo::kNotLoaded);
  // Without a drawing a document's start loads nothing.
  TestDocument empty(false, &module);
  apps.LoadStartupApplications();
  apps.LoadDocumentStartupFiles(&empty);
  EXPECT_EQ(apps.GetAt(0)->GetState(), CFxAppInfo::kNotLoaded);
}

TEST(Applications, FileFilterAndDescriptions)
{
  CFxApplicationsImpl apps;
  const QString filter = apps.GetFileFilter().toQString();
  // Labels and patterns alternate, separated by "&", and "&&" closes the list. The first pair
  // joins the patterns of the pairs after it.
  EXPECT_TRUE(filter.startsWith("All supported Formats (*.lsp;*.mnl;*.so;*.tx)&*.lsp;*.mnl;*.so;*.tx&Lisp Files (*.lsp *.mnl)&*.lsp;*.mnl&Add-on Libraries (*.so)&*.so&"));
  EXPECT_TRUE(filter.endsWith(" TX Files (*.tx)&*.tx&&"));
  EXPECT_EQ(apps.GetDefaultExtension().toQString(), "lsp");
  // The description goes by its own rule: .fas is called a Lisp file here although a record for
  // such a path has type kUnknown. An extension without a description is returned as it is, as
  // "abc" shows.
  EXPECT_EQ(apps.GetFileDescription(CFxString("a.FAS")).toQString(), "Lisp file");
  EXPECT_EQ(apps.GetFileDescription(CFxString("a.so")).toQString(), "Add-on library");
  EXPECT_EQ(apps.GetFileDescription(CFxString("a.tx")).toQString(), "TX file");
  EXPECT_EQ(apps.GetFileDescription(CFxString("a.abc")).toQString(), "abc");
}
