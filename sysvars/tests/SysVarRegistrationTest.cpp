// Registration of the system variables in the engine's dictionary, and reading and setting
// every variable by name through it.
#include <limits>
#include "CFxDatabaseImpl.h"
#include "CFxHostAppServicesImpl.h"
#include "CFxResBufVariant.h"
#include "CFxSystemServices.h"
#include "OdError.h"
#include "OdResBuf.h"
#include "OdRxDictionary.h"
#include "OdRxObjectImpl.h"
#include "OdSysVarInfo.h"
#include "SysVarCallbacks.h"
#include "SysVarCatalogue.h"
#include "SysVarRegistration.h"
#include "SysVarTestEngine.h"
#include "CFxSystemServicesFake.h"

#include <QMap>
#include <gtest/gtest.h>
#include <tuple>

namespace
{
using Snapshot = QMap<QString, std::tuple<const void*, OdSysVarInfo::GetFunc, OdSysVarInfo::SetFunc,
                                          OdSysVarInfo::MapFunc>>;

OdRxDictionaryPtr dictionary()
{
  return OdRxDictionaryPtr(
      dynamic_cast<OdRxDictionary*>(odrxSysRegistry()->getAt(OdString(ODDB_SYSVARDICT)).get()));
}

OdSysVarInfo* entry(const char* name)
{
  return dynamic_cast<OdSysVarInfo*>(dictionary()->getAt(OdString(name)).get());
}

// Every key with its object and, for entries, their functions.
Snapshot snapshot()
{
  Snapshot s;
  for (OdRxDictionaryIteratorPtr it = dictionary()->newIterator(); !it->done(); it->next()) {
    OdRxObjectPtr obj = it->object();
    auto* info = dynamic_cast<OdSysVarInfo*>(obj.get());
    s.insert(it->getKey().qstr(),
             {obj.get(), info ? info->getFunc() : nullptr, info ? info->setFunc() : nullptr,
              info ? info->mapFunc() : nullptr});
  }
  return s;
}

struct SysVarRegistrationTest : ::testing::Test
{
  vxsysvartest::Environment env;
  CFxSystemServicesFake services;
  OdSmartPtr<CFxHostAppServicesImpl> host;
  Snapshot before;

  void SetUp() override
  {
    if (!CFxDatabaseImpl::desc())
      CFxDatabaseImpl::rxInit();
    host = OdRxObjectImpl<CFxHostAppServicesImpl>::createObject();
    services.hostServices = host.get();
    SetFxSystemServices(&services);
    before = snapshot();
  }
  void TearDown() override
  {
    UnregisterSysVars();
    SetFxSystemServices(nullptr);
  }

  static CFxDatabaseImplPtr newDrawing()
  {
    CFxDatabaseImplPtr db = CFxDatabaseImpl::createObject();
    db->initialize();
    return db;
  }

  void registerAll()
  {
    QString error;
    ASSERT_TRUE(RegisterSysVars(&error)) << error.toStdString();
    EXPECT_TRUE(error.isEmpty());
  }
};

OdResBufPtr rbOf(const CFxResBufVariant& v) { return v.GetResBuf(); }

TEST_F(SysVarRegistrationTest, RegistersEveryNameWithItsFunctions)
{
  registerAll();
  int names = 0, withoutSet = 0;
  for (const VxSysVarCallbackEntry& row : SysVarCallbacks::entries()) {
    OdSysVarInfo* info = entry(row.name);
    ASSERT_NE(info, nullptr) << row.name;
    ++names;
    EXPECT_EQ(info->getFunc(), row.get) << row.name;
    EXPECT_EQ(info->setFunc(), row.readOnly ? nullptr : row.set) << row.name;
    EXPECT_NE(info->getFunc(), nullptr) << row.name;
    if (!info->setFunc())
      ++withoutSet;
    if (std::string(row.name) != "CTAB")
      EXPECT_EQ(info->mapFunc(), nullptr) << row.name;
  }
  EXPECT_EQ(names, 436);
  EXPECT_EQ(withoutSet, 89);
  EXPECT_NE(entry("RE-INIT"), nullptr);
  EXPECT_FALSE(dictionary()->has(OdString("RE_INIT")));
  EXPECT_EQ(entry("CTAB")->mapFunc(), &SysVarCallbacks::SysVarMap);
  // A second call while registered changes nothing.
  const Snapshot after = snapshot();
  EXPECT_TRUE(RegisterSysVars());
  EXPECT_EQ(snapshot(), after);
}

TEST_F(SysVarRegistrationTest, UnregistrationRestoresTheEnginesDictionary)
{
  registerAll();
  EXPECT_NE(snapshot(), before);
  UnregisterSysVars();
  EXPECT_FALSE(AreSysVarsRegistered());
  EXPECT_EQ(snapshot(), before);
  for (int id = 4453; id <= 4502; ++id) {
    const CFxDatabaseImpl::EngineAccessors* kept = CFxDatabaseImpl::savedEngineAccessors(id);
    EXPECT_EQ(kept->get, nullptr);
    EXPECT_EQ(kept->set, nullptr);
  }
}

TEST_F(SysVarRegistrationTest, TakeOverKeepsTheEnginesFunctionsAndReadOnlyHasNoSetter)
{
  OdSysVarInfo* engineBackz = entry("BACKZ");
  OdSysVarInfo* engineViewctr = entry("VIEWCTR");
  OdSysVarInfo* engineMenu = entry("MENUNAME");
  ASSERT_NE(engineBackz, nullptr);
  const OdSysVarInfo::GetFunc engineGet = engineBackz->getFunc();
  const bool menuHadSetter = engineMenu && engineMenu->setFunc();
  registerAll();
  EXPECT_NE(entry("BACKZ"), engineBackz);
  EXPECT_EQ(CFxDatabaseImpl::savedEngineAccessors(4453)->get, engineGet);
  EXPECT_EQ(entry("BACKZ")->setFunc(), nullptr);
  if (engineViewctr)
    EXPECT_EQ(entry("VIEWCTR")->setFunc(), nullptr);
  // A reused entry of a read-only variable loses the set function it had.
  if (engineMenu) {
    EXPECT_EQ(entry("MENUNAME"), engineMenu);
    EXPECT_EQ(engineMenu->setFunc(), nullptr);
  }
  UnregisterSysVars();
  if (engineMenu)
    EXPECT_EQ(entry("MENUNAME")->setFunc() != nullptr, menuHadSetter);
}

// Values of a type to try, in order; the first one the variable accepts is read back.
QList<CFxResBufVariant> candidates(const CFxResBufVariant& current)
{
  switch (current.type()) {
  case CFxResBufVariant::kString:
    return {CFxResBufVariant(OdString("vx_value")), current};
  case CFxResBufVariant::kDouble: {
    const double d = current;
    return {CFxResBufVariant(d + 0.25), CFxResBufVariant(0.5), CFxResBufVariant(1.0), current};
  }
  case CFxResBufVariant::kBool:
    return {CFxResBufVariant(!bool(current)), current};
  case CFxResBufVariant::kPoint2d:
    return {CFxResBufVariant(OdGePoint2d(1.5, 2.5)), current};
  case CFxResBufVariant::kPoint3d:
    return {CFxResBufVariant(OdGePoint3d(1.5, 2.5, 3.5)), current};
  default: {
    const double d = current;
    QList<CFxResBufVariant> list;
    for (double v : {d + 1, d - 1, 0.0, 1.0, 2.0, 5.0, 25.0, 100.0})
      list << CFxResBufVariant(static_cast<short>(v));
    list << current;
    return list;
  }
  }
}

TEST_F(SysVarRegistrationTest, EveryWritableVariableSetsAndReadsBackByName)
{
  registerAll();
  CFxDatabaseImplPtr db = newDrawing();
  env.active = db.get();
  int checked = 0;
  for (const VxSysVarCallbackEntry& row : SysVarCallbacks::entries()) {
    if (row.readOnly || std::string(row.name) == "CTAB")
      continue;
    const VxSysVarEntry* cat = SysVarCatalogue::findById(row.undoId);
    ASSERT_NE(cat, nullptr) << row.name;
    OdSysVarInfo* info = entry(row.name);
    const CFxResBufVariant current(info->getFunc()(db.get()).get());
    bool stored = false;
    for (const CFxResBufVariant& value : candidates(current)) {
      try {
        info->setFunc()(db.get(), rbOf(value).get());
      } catch (const OdError_InvalidSysvarValue& e) {
        EXPECT_EQ(e.name().qstr(), QString::fromLatin1(row.name));
        continue;
      }
      const CFxResBufVariant read(info->getFunc()(db.get()).get());
      if (!cat->computed)
        EXPECT_TRUE(read == CFxResBufVariant(rbOf(value).get()) || double(read) == double(value))
            << row.name;
      stored = true;
      break;
    }
    // A computed variable may depend on a profile or window the test has not got: it may refuse
    // every value, but only with the error that names it (checked above).
    if (!cat->computed)
      EXPECT_TRUE(stored) << row.name << " accepts no value, not even its current one";
    ++checked;
  }
  EXPECT_EQ(checked, 436 - 89 - 1);
  env.active = env.db.get();
}

struct Refusal
{
  const char* name;
  CFxResBufVariant value;
};

TEST_F(SysVarRegistrationTest, RefusedValuesRaiseWithTheNameAndChangeNothing)
{
  registerAll();
  CFxDatabaseImplPtr db = newDrawing();
  env.active = db.get();
  const Refusal cases[] = {
      {"PICKBOX", CFxResBufVariant(short(51))},              // short out of range
      {"COORDS", CFxResBufVariant(OdString("1"))},          // text for a number
      {"OSMODE", CFxResBufVariant(long(70000))},            // does not fit a short
      {"ATTREQ", CFxResBufVariant(short(2))},               // a switch is 0 or 1
      {"LWDISPSCALE", CFxResBufVariant(5.0)},               // double out of range
      {"FONTALT", CFxResBufVariant(short(3))},              // number for text
      {"CIRCLERAD", CFxResBufVariant(-1.0)},                // drawing: negative radius
      {"CMDECHO", CFxResBufVariant(short(7))},              // drawing: short out of range
      {"HPNAME", CFxResBufVariant(1.5)},                    // drawing: number for text
      {"LASTPOINT", CFxResBufVariant(OdString("0,0"))},     // drawing: text for a point
      {"SNAPUNIT", CFxResBufVariant(short(1))},             // header: number for a point
      {"GRIDMODE", CFxResBufVariant(short(2))},             // header switch
      {"CTAB", CFxResBufVariant(OdDbObjectId())},           // header: a null layout id
      // Infinity and NaN: the drawing's file could not hold them.
      {"USERR1", CFxResBufVariant(std::numeric_limits<double>::quiet_NaN())},
      {"INSBASE", CFxResBufVariant(OdGePoint3d(std::numeric_limits<double>::infinity(), 0.0, 0.0))},
      {"LASTPOINT", CFxResBufVariant(OdGePoint3d(0.0, std::numeric_limits<double>::quiet_NaN(), 0.0))},
      {"SNAPUNIT", CFxResBufVariant(OdGePoint2d(1.0, -std::numeric_limits<double>::infinity()))},
  };
  for (const Refusal& c : cases) {
    OdSysVarInfo* info = entry(c.name);
    ASSERT_NE(info, nullptr) << c.name;
    const CFxResBufVariant old(info->getFunc()(db.get()).get());
    try {
      info->setFunc()(db.get(), c.value.GetResBuf().get());
      ADD_FAILURE() << c.name << " accepted a refused value";
    } catch (const OdError_InvalidSysvarValue& e) {
      EXPECT_EQ(e.name().qstr(), QString::fromLatin1(c.name));
    } catch (const OdError& e) {
      ADD_FAILURE() << c.name << ": " << e.description().qstr().toStdString();
    } catch (...) {
      ADD_FAILURE() << c.name << ": another exception";
    }
    EXPECT_TRUE(CFxResBufVariant(info->getFunc()(db.get()).get()) == old) << c.name;
  }
  // By name through the engine, too.
  EXPECT_THROW(db->setSysVar(OdString("CIRCLERAD"), CFxResBufVariant(-2.0).GetResBuf().get()),
               OdError_InvalidSysvarValue);
  // A read-only variable has no set function: a write by name is refused and changes nothing.
  const OdGePoint3d viewCtr = CFxResBufVariant(db->getSysVar(OdString("VIEWCTR")).get());
  EXPECT_THROW(db->setSysVar(OdString("VIEWCTR"), CFxResBufVariant(OdGePoint3d(9, 9, 9)).GetResBuf().get()),
               OdError);
  EXPECT_TRUE(OdGePoint3d(CFxResBufVariant(db->getSysVar(OdString("VIEWCTR")).get())) == viewCtr);
  EXPECT_THROW(db->setSysVar(OdString("DBMOD"), CFxResBufVariant(short(0)).GetResBuf().get()), OdError);
  env.active = env.db.get();
}

TEST_F(SysVarRegistrationTest, EachDrawingKeepsItsOwnValues)
{
  registerAll();
  CFxDatabaseImplPtr a = newDrawing();
  CFxDatabaseImplPtr b = newDrawing();
  env.active = a.get();
  a->setSysVar(OdString("CIRCLERAD"), CFxResBufVariant(2.5).GetResBuf().get());
  a->setSysVar(OdString("SNAPANG"), CFxResBufVariant(0.25).GetResBuf().get());
  env.active = b.get();
  b->setSysVar(OdString("CIRCLERAD"), CFxResBufVariant(7.0).GetResBuf().get());
  b->setSysVar(OdString("SNAPANG"), CFxResBufVariant(0.75).GetResBuf().get());
  EXPECT_EQ(double(CFxResBufVariant(a->getSysVar(OdString("CIRCLERAD")).get())), 2.5);
  EXPECT_EQ(double(CFxResBufVariant(b->getSysVar(OdString("CIRCLERAD")).get())), 7.0);
  EXPECT_EQ(double(CFxResBufVariant(a->getSysVar(OdString("SNAPANG")).get())), 0.25);
  EXPECT_EQ(double(CFxResBufVariant(b->getSysVar(OdString("SNAPANG")).get())), 0.75);
  // An application variable is the same whatever drawing, or none, is asked.
  entry("PICKBOX")->setFunc()(nullptr, CFxResBufVariant(short(9)).GetResBuf().get());
  EXPECT_EQ(short(CFxResBufVariant(a->getSysVar(OdString("PICKBOX")).get())), 9);
  EXPECT_EQ(short(CFxResBufVariant(entry("PICKBOX")->getFunc()(nullptr).get())), 9);
  env.active = env.db.get();
}

TEST_F(SysVarRegistrationTest, DrawingFunctionsRefuseAMissingDrawing)
{
  registerAll();
  EXPECT_THROW(entry("CIRCLERAD")->getFunc()(nullptr), OdError);
  EXPECT_THROW(entry("SNAPANG")->setFunc()(nullptr, CFxResBufVariant(1.0).GetResBuf().get()), OdError);
  EXPECT_THROW(entry("MENUNAME")->getFunc()(nullptr), OdError);
}

TEST_F(SysVarRegistrationTest, AFailurePartWayLeavesNothingRegistered)
{
  // An object of another class under a name stops the run at that variable.
  for (const char* name : {"ZOOMFACTOR", "SNAPANG"}) {
    OdRxObjectPtr previous = dictionary()->getAt(OdString(name));
    dictionary()->putAt(OdString(name), odrxCreateRxDictionary().get());
    const Snapshot start = snapshot();
    QString error;
    EXPECT_FALSE(RegisterSysVars(&error)) << name;
    EXPECT_TRUE(error.contains(QString::fromLatin1(name))) << error.toStdString();
    EXPECT_FALSE(AreSysVarsRegistered());
    EXPECT_EQ(snapshot(), start) << name;
    if (previous.isNull())
      dictionary()->remove(OdString(name));
    else
      dictionary()->putAt(OdString(name), previous.get());
  }
  EXPECT_EQ(snapshot(), before);
  registerAll();
}

TEST_F(SysVarRegistrationTest, AMissingDictionaryIsReported)
{
  OdRxObjectPtr dict = odrxSysRegistry()->remove(OdString(ODDB_SYSVARDICT));
  QString error;
  const bool ok = RegisterSysVars(&error);
  if (!dict.isNull())
    odrxSysRegistry()->putAt(OdString(ODDB_SYSVARDICT), dict.get());
  EXPECT_FALSE(ok);
  EXPECT_FALSE(AreSysVarsRegistered());
  EXPECT_TRUE(error.contains(QStringLiteral("ODDB_SYSVARDICT")));
}

TEST_F(SysVarRegistrationTest, GridAndSnapModeFallBackToTheStoredValueWithoutEngineEntry)
{
  OdRxObjectPtr grid = dictionary()->remove(OdString("GRIDMODE"));
  registerAll();
  EXPECT_EQ(CFxDatabaseImpl::savedEngineAccessors(4464)->get, nullptr);
  CFxDatabaseImplPtr db = newDrawing();
  env.active = db.get();
  db->setSysVar(OdString("GRIDMODE"), CFxResBufVariant(true).GetResBuf().get());
  EXPECT_TRUE(bool(CFxResBufVariant(db->getSysVar(OdString("GRIDMODE")).get())));
  db->setSysVar(OdString("GRIDMODE"), CFxResBufVariant(false).GetResBuf().get());
  EXPECT_FALSE(bool(CFxResBufVariant(db->getSysVar(OdString("GRIDMODE")).get())));
  env.active = env.db.get();
  UnregisterSysVars();
  EXPECT_FALSE(dictionary()->has(OdString("GRIDMODE")));
  if (!grid.isNull())
    dictionary()->putAt(OdString("GRIDMODE"), grid.get());
}

TEST_F(SysVarRegistrationTest, CtabMapsBetweenLayoutIdAndName)
{
  registerAll();
  CFxDatabaseImplPtr db = newDrawing();
  OdResBufPtr value = entry("CTAB")->getFunc()(db.get());
  const OdDbObjectId id = CFxResBufVariant(value.get());
  ASSERT_FALSE(id.isNull());
  SysVarCallbacks::SysVarMap(db.get(), value.get(), 0);
  const OdString name = CFxResBufVariant(value.get());
  EXPECT_FALSE(name.isEmpty());
  SysVarCallbacks::SysVarMap(db.get(), value.get(), 1);
  EXPECT_EQ(OdDbObjectId(CFxResBufVariant(value.get())), id);
  OdResBufPtr unknown = CFxResBufVariant(OdString("no such layout")).GetResBuf();
  EXPECT_THROW(SysVarCallbacks::SysVarMap(db.get(), unknown.get(), 1), OdError_InvalidSysvarValue);
}
} // namespace

// A drawing variable the engine keeps (the snap, grid and ortho switches) is heard by the
// editor's reactors when it is set by name and when its change is undone, as the program's own
// variables are: the status bar's toggles follow a typed GRIDMODE, a script and an undo.
TEST_F(SysVarRegistrationTest, TheEditorHearsTheEnginesVariablesSetAndUndone)
{
  registerAll();
  CFxDatabaseImplPtr db = newDrawing();
  env.active = db.get();
  // GRIDMODE and SNAPMODE have the program's entries over the engine's; ORTHOMODE and
  // LWDISPLAY are the engine's own.
  for (const char* name : { "GRIDMODE", "SNAPMODE", "ORTHOMODE", "LWDISPLAY" }) {
    const QString changed = QStringLiteral("changed:%1:db").arg(QLatin1String(name));
    env.reactor->log.clear();
    db->startUndoRecord();
    db->setSysVar(OdString(name), CFxResBufVariant(true).GetResBuf().get());
    EXPECT_EQ(env.reactor->log.count(changed), 1) << env.reactor->log.join(' ').toStdString();
    EXPECT_EQ(env.reactor->log.value(env.reactor->log.size() - 1), changed);
    // The same value again changes nothing and tells nobody.
    env.reactor->log.clear();
    db->setSysVar(OdString(name), CFxResBufVariant(true).GetResBuf().get());
    EXPECT_TRUE(env.reactor->log.isEmpty()) << env.reactor->log.join(' ').toStdString();
    db->undo();
    EXPECT_FALSE(bool(CFxResBufVariant(db->getSysVar(OdString(name)).get()))) << name;
    EXPECT_EQ(env.reactor->log.count(changed), 1) << env.reactor->log.join(' ').toStdString();
  }
  env.active = env.db.get();
}

// Application variables by name (one of the program's, SUNSTATUS, and a standard one,
// PICKSTYLE): the caller's buffer keeps its count whether the set succeeds or is refused; a
// refused value names the variable and tells nobody; a buffer the conversion refuses never
// reaches the setter; the value the variable has already changes nothing and is not recorded.
TEST_F(SysVarRegistrationTest, ApplicationVariablesByNameRefuseAndRepeatWithoutATrace)
{
  registerAll();
  struct Row { const char* name; short valid; short refused; };
  for (const Row& r : {Row{"SUNSTATUS", 1, 2}, Row{"PICKSTYLE", 3, 4}}) {
    SCOPED_TRACE(r.name);
    OdSysVarInfo* info = entry(r.name);
    ASSERT_NE(info, nullptr);
    ASSERT_NE(info->setFunc(), nullptr);
    env.db->startUndoRecord();
    OdResBufPtr good = CFxResBufVariant(r.valid).GetResBuf();
    const long refs = good->numRefs();
    info->setFunc()(nullptr, good.get());
    EXPECT_EQ(good->numRefs(), refs);
    EXPECT_EQ(short(CFxResBufVariant(info->getFunc()(nullptr).get())), r.valid);

    env.reactor->log.clear();
    const int records = env.openStepRecords().size();
    for (const OdResBufPtr& bad : {CFxResBufVariant(r.refused).GetResBuf(),
                                   CFxResBufVariant(OdString("1")).GetResBuf()}) {
      const long badRefs = bad->numRefs();
      try {
        info->setFunc()(nullptr, bad.get());
        ADD_FAILURE() << "a refused value was taken";
      } catch (const OdError_InvalidSysvarValue& e) {
        EXPECT_EQ(e.name().qstr(), QString::fromLatin1(r.name));
      }
      EXPECT_EQ(bad->numRefs(), badRefs);
    }
    info->setFunc()(nullptr, good.get());   // the same value again
    EXPECT_TRUE(env.reactor->log.isEmpty()) << env.reactor->log.join(' ').toStdString();
    EXPECT_EQ(env.openStepRecords().size(), records);
    EXPECT_EQ(short(CFxResBufVariant(info->getFunc()(nullptr).get())), r.valid);
  }
  // The standard names of mixed case are registered as they are spelled, each with both functions.
  for (const char* name : {"R12SaveDeviation", "R12SaveAccuracy", "AcisSaveAsMode", "DxfTextAdjustAlignment",
                           "PREVIEW_WIDTH"}) {
    ASSERT_NE(entry(name), nullptr) << name;
    EXPECT_NE(entry(name)->setFunc(), nullptr) << name;
  }
}
