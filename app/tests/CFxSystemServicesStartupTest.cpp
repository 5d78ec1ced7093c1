// The service object's start-up and shutdown inside the test process: what the start-up puts
// into the engine (system registry, variable, class and service dictionaries, command groups,
// editor and its reactors, overrules, protocol extensions, modules) is exactly gone again after
// the shutdown; the count, the exit request and a start-up cut short by an engine error.
//
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QLocale>
#include <QMessageBox>
#include <QTimer>

#include <map>
#include <memory>

#include "CFxAbstractViewPE.h"
#include "CFxApplicationsImpl.h"
#include "CFxBagFilerImpl.h"
#include "CFxEditor.h"
#include "CFxEditorReactorImpl.h"
#include "CFxFileBuf.h"
#include "CFxHostAppServicesImpl.h"
#include "CFxPreferences.h"
#include "CFxPreferencesSystem.h"
#include "CFxProfile.h"
#include "CFxProfileManager.h"
#include "CFxSystemFiles.h"
#include "CFxSystemServicesImpl.h"
#include "OdAbstractViewPE.h"
#include "OdDbAbstractViewportData.h"
#include "KVTChains.h"
#include "OdDbLayout.h"
#include "OdDbLine.h"
#include "OdDbLayoutPaperPE.h"
#include "OdDbRasterImage.h"
#include "OdDbViewTableRecord.h"
#include "OdDbViewport.h"
#include "OdDbViewportTableRecord.h"
#include "OdEdCommandStack.h"
#include "OdEditorImpl.h"
#include "OdGsView.h"
#include "OdRxClass.h"
#include "OdRxDictionary.h"
#include "OdRxDynamicLinker.h"
#include "OdRxInit.h"
#include "OdRxOverrule.h"
#include "OdStaticRxObject.h"
#include "OdError.h"
#include "OdWinNTCrypt.h"
#include "ServiceStartupEnvironment.h"
#include "SysVarCallbacks.h"
#include "TestSupport.h"

namespace {

// Closes every message box that becomes modal, keeping its text.
class MessageBoxCloser
{
public:
  // The timer fires every 20 ms inside whichever event loop is running, including the nested one
  // that a modal box opens. A box shown by blocking code is therefore closed from within, and the
  // blocked call returns; without this the test would hang.
  MessageBoxCloser()
  {
    // The lambda captures this without a context object. The connection ends with m_timer, its
    // sender, which is a member of the same object, so the slot cannot run after the closer is
    // gone.
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        // The text is copied before done() ends the box, because the caller may destroy the box as
        // soon as its modal loop returns.
        m_texts << box->text();
        box->done(QMessageBox::Ok);
      }
    });
    m_timer.start(20);
  }
  const QStringList& texts() const { return m_texts; }

private:
  QTimer m_timer;
  QStringList m_texts;
};

// What the start-up may change in the engine, as names and object addresses.
struct EngineState
{
  // The maps are ordered by name, so two snapshots compare equal whatever order the engine
  // iterates in. The address beside each name makes an object replaced under the same name count
  // as a difference.
  std::map<QString, const void*> registry, sysVars, services;
  QStringList classes, commandGroups, modules;
  const void* editor = nullptr;
  // Kept as a vector in the editor's own order, so a shutdown that brought the same reactors back
  // in another sequence would also differ.
  std::vector<const void*> editorReactors;
  bool overruling = false;
  size_t rasterOverrules = 0;
  std::vector<const void*> extensions;

  bool operator==(const EngineState&) const = default;
};

// A null dictionary gives an empty map, so one that is not in the registry yet compares as having
// no entries. The addresses are raw and hold no reference: they are good for comparing, not for
// use later.
std::map<QString, const void*> entries(OdRxDictionary* dictionary)
{
  std::map<QString, const void*> out;
  if (!dictionary)
    return out;
  for (OdRxDictionaryIteratorPtr it = dictionary->newIterator(); !it->done(); it->next())
    out[it->getKey().qstr()] = it->object().get();
  return out;
}

// Going through the map of entries() gives the names in sorted order, which makes the resulting
// lists directly comparable.
QStringList keys(OdRxDictionary* dictionary)
{
  QStringList out;
  for (const auto& [key, object] : entries(dictionary))
    out << key;
  return out;
}

QStringList toList(const OdStringArray& names)
{
  QStringList out;
  for (const OdString& n : names)
    out << n.qstr();
  // Sorting takes the order of loading or registration out of the comparison, leaving only which
  // names are present.
  out.sort();
  return out;
}

// Takes the whole snapshot in one call. The order of the steps matters: the registry is read after
// the dictionaries, and the overrule switch is saved, changed and put back within the function, so
// that taking a snapshot leaves the switch as it was.
EngineState engineState()
{
  EngineState s;
  s.sysVars = entries(OdRxDictionary::cast(odrxSysRegistry()->getAt(ODDB_SYSVARDICT)).get());
  s.services = entries(odrxServiceDictionary().get());
  s.classes = keys(odrxClassDictionary().get());
  s.commandGroups = toList(odedRegCmds()->groupNames());
  s.modules = toList(odrxDynamicLinker()->loadedModuleNames());
  OdEditorImplPtr editor = OdEditorImpl::cast(odedEditor());
  s.editor = editor.get();
  for (const OdRxEventReactorPtr& r : editor->reactors())
    s.editorReactors.push_back(r.get());
  // Last, as the other dictionaries are made in the registry on first use.
  s.registry = entries(odrxSysRegistry());
  // Read before the switch is forced on below, so the snapshot holds the engine's own setting and
  // not the one used for counting.
  s.overruling = OdRxOverrule::isOverruling();
  // The overrules are counted with the switch on in each snapshot. Counts taken before, during and
  // after a run are thus comparable even if the switch itself stood differently.
  OdRxOverrule::setIsOverruling(true);
  OdRxObjectPtr image = OdDbRasterImage::createObject();
  s.rasterOverrules = OdRxOverrule::applicableOverrules(image.get(), OdRxOverrule::desc()).size();
  OdRxOverrule::setIsOverruling(s.overruling);
  // Each slot stands for one fixed pair of class and protocol extension, and a pair without an
  // extension leaves a null there. The running check wants every slot filled, while the later
  // comparison wants each slot to hold what it held before.
  s.extensions = {
    OdDbLayout::desc()->getX(OdDbLayoutPaperPE::desc()).get(),
    OdGsView::desc()->getX(OdAbstractViewPE::desc()).get(),
    OdDbViewport::desc()->getX(OdAbstractViewPE::desc()).get(),
    OdDbViewportTableRecord::desc()->getX(OdAbstractViewPE::desc()).get(),
    OdDbViewTableRecord::desc()->getX(OdAbstractViewPE::desc()).get(),
    OdDbViewport::desc()->getX(OdDbAbstractViewportData::desc()).get(),
    OdDbViewportTableRecord::desc()->getX(OdDbAbstractViewportData::desc()).get(),
    OdDbViewTableRecord::desc()->getX(OdDbAbstractViewportData::desc()).get(),
  };
  return s;
}

// The modules the shutdown leaves to the engine's own end (the underlay modules and the 3D
// mouse module), unloaded here as the engine's last uninitialisation would.
void unloadModulesLeftToTheEngine()
{
  for (const char16_t* name : { u"PdfModuleVI_3.05_9", u"TD_DgnUnderlay_3.05_9", u"Fx3DMouse_3.05_9" })
    odrxDynamicLinker()->unloadModule(OdString(name));
}

class ServiceStartup : public ::testing::Test
{
protected:
  // A member of the fixture, so it is made anew for each test and outlives the locals of the test
  // body, including the services objects.
  ServiceStartupEnvironment m_environment;
};

TEST_F(ServiceStartup, ShutdownPutsEveryRegistryBackAsTheStartUpFoundIt)
{
  // Taken before the services object is constructed, so that anything the constructor itself left
  // in the engine would show up as a difference too.
  const EngineState before = engineState();
  OdEditor* engineEditor = odedEditor();
  {
    // The inner block ends this object's life before the second snapshot, which therefore covers
    // the destructor as well as the shutdown.
    CFxSystemServicesImpl services;
    services.Initialize(nullptr, nullptr, nullptr);
    // A start-up that fails does not throw to the caller: the count stays 0 and the reason is kept
    // as text. Each test therefore asserts on the count and prints that text.
    ASSERT_EQ(services.InitializationCount(), 1) << services.GetStartupError().toStdString();
    EXPECT_FALSE(services.IsExiting());
    EXPECT_EQ(GetFxSystemServices(), &services);

    // Running: the program's editor in the engine's place, with the program's reactors.
    OdRxObjectPtr registered = odrxSysRegistry()->getAt(ODED_EDITOR_KEY);
    ASSERT_FALSE(CFxEditor::cast(registered.get()).isNull());
    // The engine finds its editor under two registry keys. Both must name the same object while
    // running, and both are checked again after the shutdown.
    EXPECT_EQ(odrxSysRegistry()->getAt(ODRX_EVENT_KEY).get(), registered.get());
    EXPECT_EQ(services.GetEditor().get(), registered.get());
    {
      // (The copy is dropped before the shutdown deletes the profiles' own reactors.)
      const OdArray<OdRxEventReactorPtr> reactors = CFxEditor::cast(registered.get())->reactors();
      EXPECT_TRUE(reactors.contains(OdRxEventReactorPtr(static_cast<OdEditorReactor*>(services.GetEditorReactor()))));
      // The reactors found on the engine's editor are carried over, and at least two of the
      // program's own join them. With none before, for example, at least 2 are expected.
      EXPECT_GE(reactors.size(), before.editorReactors.size() + 2);
    }
    // The LANGUAGE notification reached the program's editor reactor once.
    EXPECT_EQ(services.GetEditorReactor()->TranslationLoads(), 1);

    const EngineState running = engineState();
    // Counts the rows of the callback table whose name is in the system variable dictionary,
    // adding 1 or 0 per row. The total below is exact, so adding or removing a registered row
    // means changing that number too.
    int variables = 0;
    for (const VxSysVarCallbackEntry& row : SysVarCallbacks::entries())
      variables += running.sysVars.count(QString::fromLatin1(row.name)) ? 1 : 0;
    EXPECT_EQ(variables, 436);
    for (const char* name : { "CFxModule", "CFxDatabaseImpl", "CFxEditor", "CFxUndoControllerImpl", "CFxDocumentImpl",
                              "CFxAbstractViewTableRecordPE", "CFxTextEngine", "OdWinNTCrypt" })
      EXPECT_TRUE(running.classes.contains(QString::fromLatin1(name))) << name;
    // The kernel's file buffer is registered as its own class, which casts to it rely on.
    EXPECT_EQ(odrxGetClass(OdString(u"CFxFileBuf")), CFxFileBuf::desc());
    // An assertion rather than an expectation, because at() on the next line throws when the key
    // is missing.
    ASSERT_EQ(running.services.count(QStringLiteral("OdCrypt")), 1u);
    EXPECT_EQ(running.services.at(QStringLiteral("OdCrypt")), odrxGetClass(OdString(u"OdWinNTCrypt")));
    for (const char* group : { "FXGRIPPOINTS", "FXDRAWINGCOMMANDS", "FXDIMENSIONCOMMANDS", "FXAPI" })
      EXPECT_TRUE(running.commandGroups.contains(QString::fromLatin1(group))) << group;
    EXPECT_FALSE(running.commandGroups.contains(QStringLiteral("PdfUnderlay")));
    // Exactly one more than before, not merely some: a second overrule registered for raster
    // images would fail here.
    EXPECT_EQ(running.rasterOverrules, before.rasterOverrules + 1);
    EXPECT_TRUE(running.overruling);
    for (const void* x : running.extensions)
      EXPECT_NE(x, nullptr);

    // Stopped by an explicit call rather than by the destructor, so that the checks below can
    // still ask the living object what it gives out once stopped.
    services.Uninitialize();
    EXPECT_EQ(services.InitializationCount(), 0);
    EXPECT_EQ(GetFxSystemServices(), nullptr);
    EXPECT_TRUE(services.GetEditor().isNull());
    EXPECT_EQ(odedEditor(), engineEditor);
    EXPECT_EQ(odrxSysRegistry()->getAt(ODRX_EVENT_KEY).get(), static_cast<OdRxObject*>(engineEditor));
  }
  // Must come before the second snapshot; a module still loaded would make the module lists
  // differ.
  unloadModulesLeftToTheEngine();
  const EngineState after = engineState();
  // The members are compared one by one instead of as whole snapshots, so that a failure names the
  // part of the engine that was not restored.
  EXPECT_EQ(after.registry, before.registry);
  EXPECT_EQ(after.sysVars, before.sysVars);
  EXPECT_EQ(after.services, before.services);
  EXPECT_EQ(after.classes, before.classes);
  EXPECT_EQ(after.commandGroups, before.commandGroups);
  EXPECT_EQ(after.modules, before.modules);
  EXPECT_EQ(after.editorReactors, before.editorReactors);
  EXPECT_EQ(after.overruling, before.overruling);
  EXPECT_EQ(after.rasterOverrules, before.rasterOverrules);
  EXPECT_EQ(after.extensions, before.extensions);
}

TEST_F(ServiceStartup, EngineEditorReactorsMoveToTheProgramEditorAndBack)
{
  struct Reactor : OdEditorReactor {};
  // A static object lives on the stack and is not deleted when its reference count drops. It must
  // therefore be taken off the editor, as the last line does, before the scope ends.
  OdStaticRxObject<Reactor> reactor;
  // Added before Initialize, so it sits on the engine's editor and has to be carried to the
  // program's editor and back.
  odedEditor()->addReactor(&reactor);
  CFxSystemServicesImpl services;
  services.Initialize(nullptr, nullptr, nullptr);
  ASSERT_EQ(services.InitializationCount(), 1) << services.GetStartupError().toStdString();
  EXPECT_TRUE(services.GetEditor()->reactors().contains(OdRxEventReactorPtr(&reactor)));
  services.Uninitialize();
  OdEditorImplPtr engineEditor = OdEditorImpl::cast(odedEditor());
  EXPECT_TRUE(engineEditor->reactors().contains(OdRxEventReactorPtr(&reactor)));
  // The program's reactors do not stay behind on the engine's editor.
  EXPECT_EQ(engineEditor->reactors().size(), 1u);
  odedEditor()->removeReactor(&reactor);
}

TEST_F(ServiceStartup, InitializeIsReferenceCountedAndRegistersTheObject)
{
  CFxSystemServicesImpl services;
  // Constructing the object does not publish it; the global pointer is set only by a successful
  // Initialize.
  EXPECT_EQ(GetFxSystemServices(), nullptr);
  services.Initialize(nullptr, nullptr, nullptr);
  // The second call only raises the count, here from 1 to 2. The first Uninitialize takes it back
  // to 1 and changes nothing else that is checked; the second reaches 0 and does the real
  // shutdown.
  services.Initialize(nullptr, nullptr, nullptr);
  EXPECT_EQ(GetFxSystemServices(), &services);
  services.Uninitialize();
  // Still running after one of two stops.
  EXPECT_EQ(GetFxSystemServices(), &services);
  EXPECT_FALSE(CFxEditor::cast(odedEditor()).isNull());
  EXPECT_NE(services.GetHostAppServices(), nullptr);
  services.Uninitialize();
  EXPECT_EQ(GetFxSystemServices(), nullptr);
  EXPECT_TRUE(CFxEditor::cast(odedEditor()).isNull());
  // One stop too many is harmless: the count stays at 0 instead of going to -1, which would spoil
  // a later start.
  services.Uninitialize();
  EXPECT_EQ(services.InitializationCount(), 0);
}

TEST_F(ServiceStartup, ExitSetsAFlagThatNeverClears)
{
  CFxSystemServicesImpl services;
  EXPECT_FALSE(services.IsExiting());
  services.Exit(0);
  // The later call replaces the exit code, so 0 and then 3 leaves 3, while the flag is set from
  // the first call on.
  services.Exit(3);
  EXPECT_TRUE(services.IsExiting());
  EXPECT_EQ(services.GetExitCode(), 3);
  services.Initialize(nullptr, nullptr, nullptr);
  services.Uninitialize();
  EXPECT_TRUE(services.IsExiting());
}

// Save dialogs propose the type of file last chosen to open (OPENFILTERINDEX), when this build
// writes it: DXF; a type it cannot write (DWG, DWF, a template, SHP) proposes DXF.
TEST_F(ServiceStartup, DefaultSaveExtensionFollowsTheLastOpenedFileTypeItCanWrite)
{
  CFxSystemServicesImpl services;
  services.Initialize(nullptr, nullptr, nullptr);
  ASSERT_EQ(services.InitializationCount(), 1) << services.GetStartupError().toStdString();
  auto* host = static_cast<CFxHostAppServicesImpl*>(services.GetHostAppServices());
  for (const int index : {0, 1, 2, 3, 4, 5, 6}) {
    host->setOPENFILTERINDEX(index);
    EXPECT_EQ(services.GetDefaultSaveExtension().toQString(), ".dxf") << index;
  }
  services.Uninitialize();
}

TEST_F(ServiceStartup, ServicesMadeAtStartUpExistOnlyWhileRunning)
{
  CFxSystemServicesImpl services;
  // A lambda, so that each call asks the getters afresh. The same list then serves for before,
  // during and after the run.
  auto startUpMade = [&] {
    return std::vector<const void*> { services.GetHostAppServices(), services.GetNetworkAccessManager(),
                                      services.GetObjectManager(), services.GetGeomUtils(), services.GetVSTA() };
  };
  for (const void* p : startUpMade())
    EXPECT_EQ(p, nullptr);
  EXPECT_TRUE(services.GetEditor().isNull());
  // These getters answer without a start-up, and while nothing runs they give the built-in objects
  // rather than null.
  EXPECT_EQ(services.GetApplications(), services.GetBuiltInApplications());
  EXPECT_EQ(services.GetActionMacroManager(), services.GetMacroManager());

  services.Initialize(nullptr, nullptr, nullptr);
  ASSERT_EQ(services.InitializationCount(), 1) << services.GetStartupError().toStdString();
  for (const void* p : startUpMade())
    EXPECT_NE(p, nullptr);
  EXPECT_EQ(services.GetHttp(), nullptr);
  EXPECT_NE(services.GetProfileManager()->GetCurrentProfile(), nullptr);
  services.Uninitialize();
  for (const void* p : startUpMade())
    EXPECT_EQ(p, nullptr);
  // The profile manager itself outlives the shutdown and can still be asked; it is the current
  // profile that goes away.
  EXPECT_EQ(services.GetProfileManager()->GetCurrentProfile(), nullptr);
}

TEST_F(ServiceStartup, EntityDataFilersAreMadeThroughTheirClassWhileRunning)
{
  CFxSystemServicesImpl services;
  // Turns the exception into its error code, so that the same call can be checked before the start
  // and after the stop. eOk comes back only if nothing was thrown.
  auto madeOutsideStartUp = [&] {
    try {
      services.CreateBagFiler(nullptr, OdDb::vAC24, nullptr, false);
    } catch (const OdError& error) {
      return error.code();
    }
    return eOk;
  };
  EXPECT_EQ(madeOutsideStartUp(), eNotInitializedYet);

  services.Initialize(nullptr, nullptr, nullptr);
  ASSERT_EQ(services.InitializationCount(), 1) << services.GetStartupError().toStdString();
  ASSERT_NE(CFxBagFilerImpl::desc(), nullptr);
  EXPECT_EQ(CFxBagFilerImpl::desc()->myParent(), CFxBagFiler::desc());
  {
    // The lines, filers and the chain to read live in this block so that they are released before
    // Uninitialize removes the filer's class.
    OdDbLinePtr line = OdDbLine::createObject();
    line->setStartPoint(OdGePoint3d(1, 2, 3));
    // Its fields filed out with default values: the colour by layer is written too.
    OdSmartPtr<CFxBagFiler> out = services.CreateBagFiler(nullptr, OdDb::vAC24, nullptr, true);
    ASSERT_FALSE(out.isNull());
    EXPECT_EQ(out->isA(), CFxBagFilerImpl::desc());
    EXPECT_TRUE(out->includesDefaultValues());
    line->dxfOutFields(out.get());
    std::map<int, const kvt_resbufW*> nodes;
    kvt_resbufW* chain = out->GetChain();
    // emplace keeps the first node of each group code and ignores later ones, so the checks below
    // look at the first group 10 and the first group 62 of the chain.
    for (const kvt_resbufW* node = chain; node; node = node->next)
      nodes.emplace(node->restype, node);
    ASSERT_EQ(nodes.count(10), 1u);
    // The third coordinate of the start point (1, 2, 3) set above, which shows that the whole
    // point arrived and not just its first values.
    EXPECT_EQ(nodes[10]->value.point[2], 3.0);
    ASSERT_EQ(nodes.count(62), 1u);
    EXPECT_EQ(nodes[62]->value.int16, 256);
    // The test frees the chain itself. The pointers in nodes lead into it, so this has to stay
    // after their last use.
    KVTChain::Free(chain);

    // An engine chain to read, filed into another line.
    OdResBufPtr tags = OdResBuf::newRb(100, OdString(u"AcDbLine"));
    tags->setNext(OdResBuf::newRb(10, OdGePoint3d(4, 5, 6)));
    OdSmartPtr<CFxBagFiler> in = services.CreateBagFiler(nullptr, OdDb::vAC12, tags.get(), false);
    EXPECT_EQ(in->dwgVersion(), OdDb::vAC12);
    EXPECT_FALSE(in->includesDefaultValues());
    OdDbLinePtr other = OdDbLine::createObject();
    ASSERT_EQ(other->dxfInFields(in.get()), eOk);
    EXPECT_EQ(other->startPoint(), OdGePoint3d(4, 5, 6));
  }
  services.Uninitialize();
  EXPECT_EQ(CFxBagFilerImpl::desc(), nullptr);
  EXPECT_EQ(CFxBagFiler::desc(), nullptr);
  EXPECT_EQ(madeOutsideStartUp(), eNotInitializedYet);
}

TEST_F(ServiceStartup, ShutdownStoresTheSystemLanguageInTheProfile)
{
  const int system = int(QLocale::system().language());
  {
    CFxSystemServicesImpl services;
    services.Initialize(nullptr, nullptr, nullptr);
    ASSERT_EQ(services.InitializationCount(), 1) << services.GetStartupError().toStdString();
    CFxPreferencesSystem* options = services.GetProfileManager()->GetCurrentProfile()->GetPreferences()->GetSystem();
    // A value that is surely not the system's, so that a shutdown which stored nothing would be
    // noticed. If the system's number were 31, the profile would hold 32 here and the next session
    // must read 31.
    options->SetSavedSystemLanguage(system + 1);
    services.Uninitialize();
  }
  CFxSystemServicesImpl services;
  services.Initialize(nullptr, nullptr, nullptr);
  ASSERT_EQ(services.InitializationCount(), 1) << services.GetStartupError().toStdString();
  EXPECT_EQ(services.GetProfileManager()->GetCurrentProfile()->GetPreferences()->GetSystem()->GetSavedSystemLanguage(),
            system);
  services.Uninitialize();
}

// A start under another system language than the one stored at the last end: the profile's
// language-dependent files (menu and help file) are cleared so that the new language's
// defaults apply; under the same language they stay.
TEST_F(ServiceStartup, NewSystemLanguageClearsTheLanguageDependentFiles)
{
  const int system = int(QLocale::system().language());
  auto currentFiles = [](CFxSystemServicesImpl& services) {
    return services.GetProfileManager()->GetCurrentProfile()->GetSystemFiles();
  };
  {
    CFxSystemServicesImpl services;
    services.Initialize(nullptr, nullptr, nullptr);
    ASSERT_EQ(services.InitializationCount(), 1) << services.GetStartupError().toStdString();
    // Files of the user's own that exist.
    for (const char* name : { "custom.xml", "custom.chm" }) {
      QFile own(vxtest::homeDir() + u'/' + QLatin1String(name));
      ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    }
    currentFiles(services)->SetMenuFile(CFxString(vxtest::homeDir() + QStringLiteral("/custom.xml")));
    currentFiles(services)->SetHelpFile(CFxString(vxtest::homeDir() + QStringLiteral("/custom.chm")));
    services.Uninitialize();
  }
  QStringList profiles;
  // The hidden filter also lets the search enter hidden folders, where a profile may lie. Exactly
  // one match is required, since the first one found is edited below.
  QDirIterator it(vxtest::homeDir(), { QStringLiteral("profile.xml") }, QDir::Files | QDir::Hidden,
                  QDirIterator::Subdirectories);
  while (it.hasNext())
    profiles << it.next();
  ASSERT_EQ(profiles.size(), 1) << profiles.join(u' ').toStdString();

  // The order matters. The first round keeps the language and must find the files still set; the
  // second clears them, so running it first would leave nothing for the other to find.
  for (const bool otherLanguage : { false, true }) {
    SCOPED_TRACE(otherLanguage);
    if (otherLanguage) {
      QFile file(profiles[0]);
      ASSERT_TRUE(file.open(QIODevice::ReadOnly));
      QString xml = QString::fromUtf8(file.readAll());
      file.close();
      const QRegularExpression stored(QStringLiteral("(name=\"SavedSystemLanguage\" type=\"int\" value=\")\\d+"));
      const QRegularExpressionMatch m = stored.match(xml);
      ASSERT_TRUE(m.hasMatch());
      // Group 1 is everything up to the number and the match ends after its last digit, so only
      // the digits are exchanged: value="31" becomes value="32", with the closing quote coming
      // from the rest of the text.
      xml = xml.left(m.capturedStart(0)) + m.captured(1) + QString::number(system + 1) + xml.mid(m.capturedEnd(0));
      ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
      file.write(xml.toUtf8());
      file.close();
    }
    CFxSystemServicesImpl services;
    services.Initialize(nullptr, nullptr, nullptr);
    ASSERT_EQ(services.InitializationCount(), 1) << services.GetStartupError().toStdString();
    // With the same language the path must still contain "custom"; with the other one it must not.
    // Comparing with !otherLanguage covers both rounds.
    EXPECT_EQ(currentFiles(services)->GetMenuFile().toQString().contains(QStringLiteral("custom")), !otherLanguage);
    EXPECT_EQ(currentFiles(services)->GetHelpFile().toQString().contains(QStringLiteral("custom")), !otherLanguage);
    services.Uninitialize();
  }
}

TEST_F(ServiceStartup, MainWindowAnnouncesTheDisplayVariables)
{
  struct Recorder : OdEditorReactor
  {
    QStringList seen;
    // Both notifications go into one list, the earlier one marked with "will ", so the expected
    // list also fixes how they interleave.
    void sysVarWillChange(OdDbDatabase*, const OdString& name) override { seen << QStringLiteral("will ") + name.qstr(); }
    void sysVarChanged(OdDbDatabase*, const OdString& name) override { seen << name.qstr(); }
  };
  OdStaticRxObject<Recorder> recorder;
  CFxSystemServicesImpl services;
  services.Initialize(nullptr, nullptr, nullptr);
  ASSERT_EQ(services.InitializationCount(), 1) << services.GetStartupError().toStdString();
  // Added after the start-up, so it joins the program's editor and hears none of the start-up's
  // own notifications.
  odedEditor()->addReactor(&recorder);
  services.OnMainWindowCreated();
  // Three variables are announced with a pair of notifications each, LOCKUI only as changed.
  EXPECT_EQ(recorder.seen, QStringList({ "will DYNASNAP", "DYNASNAP", "will OSMODE", "OSMODE", "will DYNMODE",
                                         "DYNMODE", "LOCKUI" }));
  odedEditor()->removeReactor(&recorder);
  services.OnMainWindowDestroyed();

  auto* applications = dynamic_cast<CFxApplicationsImpl*>(services.GetBuiltInApplications());
  ASSERT_NE(applications, nullptr);
  services.OnStartupComplete();
  EXPECT_TRUE(applications->IsLoadingEnabled());
  services.OnShutdownStarting();
  EXPECT_FALSE(applications->IsLoadingEnabled());
  services.Uninitialize();
}

// The encryption service: its class in the class dictionary and under "OdCrypt" in the service
// dictionary, from which the engine makes its service; the engine's errors for a second
// registration and a removal of nothing.
TEST_F(ServiceStartup, CryptServiceIsRegisteredOnceAndRemovedOnce)
{
  RegisterCryptService();
  OdRxClass* cls = odrxGetClass(OdString(u"OdWinNTCrypt"));
  ASSERT_NE(cls, nullptr);
  EXPECT_EQ(cls->myParent(), OdCrypt::desc());
  EXPECT_EQ(odrxServiceDictionary()->getAt(ODCRYPT_SERVICE_NAME).get(), cls);
  // The dictionary entry is the class object itself; an actual service comes from its create().
  OdCryptPtr crypt = OdCrypt::cast(cls->create().get());
  ASSERT_FALSE(crypt.isNull());
  // Parameters that name no provider are refused: no key, nothing encrypted.
  OdUInt8 bytes[4] = { 1, 2, 3, 4 };
  EXPECT_FALSE(crypt->initialize(OdSecurityParams()));
  EXPECT_FALSE(crypt->encryptData(bytes, 4));
  // The instance is let go before its class is unregistered further down.
  crypt.release();

  try {
    RegisterCryptService();
    // Reached only if the call above did not throw, so a registration that is silently accepted
    // fails the test as well.
    ADD_FAILURE() << "a second registration was accepted";
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), eExtendedError);
  }
  UnregisterCryptService();
  EXPECT_EQ(odrxGetClass(OdString(u"OdWinNTCrypt")), nullptr);
  EXPECT_FALSE(odrxServiceDictionary()->has(ODCRYPT_SERVICE_NAME));
  try {
    UnregisterCryptService();
    ADD_FAILURE() << "removing an unregistered class was accepted";
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), eNotInitializedYet);
  }
}

// An engine error part-way through the start-up: reported once, everything done so far taken
// down again, not counted as running, and the program asked to end with a failure code.
TEST_F(ServiceStartup, EngineErrorDuringStartUpIsReportedAndUndone)
{
  // A class the start-up registers early (first class step) and one it registers late (after
  // profiles, modules, editor and crypt service).
  for (const char16_t* taken : { u"CFxModule", u"CFxTextEngine" }) {
    const OdString name(taken);
    // A foreign class that already occupies the name makes the start-up's own registration of it
    // fail. It is made before the snapshot and deleted after the last comparison, so it counts as
    // present on both sides.
    OdRxClass* blocker = newOdRxClass(name, OdRxObject::desc());
    const EngineState before = engineState();
    OdEditor* engineEditor = odedEditor();
    {
      // Must exist before Initialize, which shows its error box and does not return until that is
      // closed.
      MessageBoxCloser boxes;
      CFxSystemServicesImpl services;
      services.Initialize(nullptr, nullptr, nullptr);
      EXPECT_EQ(services.InitializationCount(), 0) << name.qstr().toStdString();
      EXPECT_TRUE(services.IsExiting());
      EXPECT_NE(services.GetExitCode(), 0);
      EXPECT_FALSE(services.GetStartupError().isEmpty());
      // Asserted, because the next line reads the first text. Exactly one box means the error was
      // not reported again while the start-up was being undone.
      ASSERT_EQ(boxes.texts().size(), 1) << name.qstr().toStdString();
      EXPECT_TRUE(boxes.texts()[0].contains(QStringLiteral("could not start its services"))) << boxes.texts()[0].toStdString();
      EXPECT_EQ(GetFxSystemServices(), nullptr);
      EXPECT_EQ(odedEditor(), engineEditor);
      EXPECT_EQ(services.GetHostAppServices(), nullptr);
      // The stop that main still calls changes nothing more.
      services.Uninitialize();
      EXPECT_EQ(services.InitializationCount(), 0);
    }
    unloadModulesLeftToTheEngine();
    const EngineState after = engineState();
    EXPECT_EQ(after.registry, before.registry) << name.qstr().toStdString();
    EXPECT_EQ(after.sysVars, before.sysVars) << name.qstr().toStdString();
    EXPECT_EQ(after.services, before.services) << name.qstr().toStdString();
    EXPECT_EQ(after.classes, before.classes) << name.qstr().toStdString();
    EXPECT_EQ(after.commandGroups, before.commandGroups) << name.qstr().toStdString();
    EXPECT_EQ(after.modules, before.modules) << name.qstr().toStdString();
    EXPECT_EQ(after.editorReactors, before.editorReactors) << name.qstr().toStdString();
    EXPECT_EQ(after.rasterOverrules, before.rasterOverrules) << name.qstr().toStdString();
    EXPECT_EQ(after.extensions, before.extensions) << name.qstr().toStdString();
    deleteOdRxClass(blocker);
    // The failed start asked the application to quit. That request outlives the services object,
    // so it is withdrawn before the next round and the tests that follow.
    ServiceStartupEnvironment::ClearQuitRequest();
  }
}

} // namespace
