/*
 * Loads and unloads a small test module through the dynamic linker, and checks the counting of
 * loads, the notices sent to reactors and the errors for files that cannot be used. How often the
 * module was set up or shut down is read from counters in the system registry. The linker is
 * shared by the whole process, so a test that loads the module must unload it again: one test
 * expects a module count of zero.
 */
#include <gtest/gtest.h>
#include <QStringList>
#include <functional>
#include <QDir>
#include "OdError.h"
#include "OdResBuf.h"
#include "OdRxDictionary.h"
#include "OdRxDynamicLinker.h"
#include "OdRxObjectImpl.h"
#include "TestSupport.h"

namespace {
// A key that is not there counts as 0, so a test can ask before the module was ever loaded. The
// cast is unchecked and relies on the entry being a result buffer that holds an integer.
int counter(const OdChar* key)
{
  OdRxObjectPtr obj = odrxSysRegistry()->getAt(key);
  return obj.isNull() ? 0 : static_cast<OdResBuf*>(obj.get())->getInt32();
}
int inits() { return counter(OD_T("EngineTestModule.init")); }
int uninits() { return counter(OD_T("EngineTestModule.uninit")); }

// Writes each notice as "event:name" in the order of arrival, so one list comparison checks the
// kind, the module and the sequence.
class Recorder : public OdRxDynamicLinkerReactor
{
public:
  QStringList events;
  void rxAppWillBeLoaded(const OdString& n) override { events << "willLoad:" + n.qstr(); }
  void rxAppLoaded(OdRxModule* m) override { events << "loaded:" + m->moduleName().qstr(); }
  void rxAppLoadAborted(const OdString& n) override { events << "aborted:" + n.qstr(); }
  void rxAppWillBeUnloaded(OdRxModule* m) override { events << "willUnload:" + m->moduleName().qstr(); }
  void rxAppUnloaded(const OdString& n) override { events << "unloaded:" + n.qstr(); }
};

// Runs the test with the program folder's modules in the current folder.
class DynamicLinkerTest : public ::testing::Test
{
protected:
  // The current folder belongs to the whole process, so the old one is saved before the change and
  // put back in TearDown.
  void SetUp() override
  {
    m_oldDir = QDir::currentPath();
    QDir::setCurrent(vxtest::binDir());
  }
  void TearDown() override { QDir::setCurrent(m_oldDir); }
  QString m_oldDir;
};
} // namespace

TEST_F(DynamicLinkerTest, LoadsByNameCountsLoadsAndUnloads)
{
  OdRxDynamicLinker* linker = odrxDynamicLinker();
  OdSmartPtr<Recorder> rec = OdRxObjectImpl<Recorder>::createObject();
  linker->addReactor(rec.get());
  // Tests compare with these starting values, not with zero, because another test in the same
  // process may have loaded the module already.
  const int initsBefore = inits();
  const int uninitsBefore = uninits();
  const OdString name(OD_T("engine_testmodule"));

  {
    // m lives only in this block, so the test holds no pointer into the module when it is
    // unloaded. The false asks for an error on failure, where true would give a null pointer.
    OdRxModulePtr m = linker->loadModule(name, false);
    ASSERT_FALSE(m.isNull());
    EXPECT_EQ(m->moduleName(), name);
    EXPECT_TRUE(m->modulePath().qstr().endsWith(QStringLiteral("/engine_testmodule.so")));
  }
  EXPECT_EQ(inits(), initsBefore + 1);
  // a second load is counted, not initialised again
  EXPECT_FALSE(linker->loadModule(name).isNull());
  EXPECT_EQ(inits(), initsBefore + 1);
  EXPECT_TRUE(linker->loadedModuleNames().contains(name));
  EXPECT_FALSE(linker->getModule(name).isNull());

  // Two loads need two unloads: the count goes from 2 to 1 without shutting the module down, then
  // to 0, which does. A third call finds nothing and returns false.
  EXPECT_TRUE(linker->unloadModule(name));
  EXPECT_EQ(uninits(), uninitsBefore); // one load is left
  EXPECT_TRUE(linker->unloadModule(name));
  EXPECT_EQ(uninits(), uninitsBefore + 1);
  EXPECT_TRUE(linker->getModule(name).isNull());
  EXPECT_FALSE(linker->unloadModule(name));

  linker->removeReactor(rec.get());
  // Only the first load and the last unload are announced, so two of each give four events, not
  // eight.
  EXPECT_EQ(rec->events, QStringList({ "willLoad:engine_testmodule", "loaded:engine_testmodule",
                                       "willUnload:engine_testmodule", "unloaded:engine_testmodule" }));
}

TEST_F(DynamicLinkerTest, LoadsByFileNameWithAFolder)
{
  const OdString path(vxtest::binDir() + QStringLiteral("/engine_testmodule.so"));
  OdRxModulePtr m = odrxDynamicLinker()->loadModule(path, false);
  ASSERT_FALSE(m.isNull());
  // Drops the test's own reference before the library that holds the object's code is unloaded.
  m.release();
  EXPECT_TRUE(odrxDynamicLinker()->unloadModule(path));
}

TEST_F(DynamicLinkerTest, RefusesAMissingModule)
{
  OdRxDynamicLinker* linker = odrxDynamicLinker();
  OdSmartPtr<Recorder> rec = OdRxObjectImpl<Recorder>::createObject();
  linker->addReactor(rec.get());
  EXPECT_TRUE(linker->loadModule(OdString(OD_T("no_such_module")), true).isNull());
  try {
    linker->loadModule(OdString(OD_T("no_such_module")), false);
    FAIL() << "a missing module loaded";
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), eFileNotFound);
    EXPECT_TRUE(e.description().qstr().contains(QStringLiteral("no_such_module")));
  }
  linker->removeReactor(rec.get());
  // Both ways of failing, the quiet null and the raised error, tell the reactors, hence two
  // notices.
  EXPECT_EQ(rec->events.count(QStringLiteral("aborted:no_such_module")), 2);
  EXPECT_EQ(linker->getModuleCount(), 0u);
}

TEST_F(DynamicLinkerTest, RefusesALibraryWithoutEntryPoint)
{
  // The engine library itself is a shared library but no module.
  const OdString path(vxtest::binDir() + QStringLiteral("/libvx_engine.so"));
  EXPECT_TRUE(odrxDynamicLinker()->loadModule(path, true).isNull());
  try {
    odrxDynamicLinker()->loadModule(path, false);
    FAIL();
  } catch (const OdError& e) {
    // A file that exists but lacks the entry point has its own code, apart from eFileNotFound for
    // a missing one, and the description names the function that was looked for.
    EXPECT_EQ(e.code(), eCantOpenFile);
    EXPECT_TRUE(e.description().qstr().contains(QStringLiteral("odrxCreateModuleObject")));
  }
}
