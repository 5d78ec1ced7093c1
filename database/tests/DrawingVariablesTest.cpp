// The per-drawing variables: defaults, acceptance rules, the set procedure's notifications
// and undo records.
#include "DatabaseTestEnvironment.h"

#include "CFxFileData.h"
#include "CFxGsModel.h"
#include "CFxUndoControllerImpl.h"
#include "CFxUnitsFormatter.h"
#include "OdDbLayerTable.h"
#include "OdDbLayerTableRecord.h"
#include "OdError.h"
#include "OdRxClass.h"

#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <functional>
#include <limits>

namespace {

// Records every notification of the program's database reactors.
class RecordingReactor : public CFxDatabaseReactor
{
public:
  // Holds one string per callback in the order they arrive: "will X" before a change, "changed X"
  // after it, and the suffix "own" for the callbacks that belong to CIRCLERAD alone. Tests clear
  // it before the step they measure.
  QStringList events;
  void headerSysVarWillChange(const OdDbDatabase*, const OdString& name) override { events << "will " + name.qstr(); }
  void headerSysVarChanged(const OdDbDatabase*, const OdString& name) override { events << "changed " + name.qstr(); }
  void headerSysVar_CIRCLERAD_WillChange(const OdDbDatabase*) override { events << "will CIRCLERAD own"; }
  void headerSysVar_CIRCLERAD_Changed(const OdDbDatabase*) override { events << "changed CIRCLERAD own"; }
  void objectAppended(const OdDbDatabase*, const OdDbObject*) override { ++appended; }
  // Kept apart from the events list, so appending an object does not disturb the size checks on
  // variable notifications.
  int appended = 0;
  // Reference counting is switched off because the tests hold reactors as plain members or locals;
  // a count reaching zero must not delete them.
  void addRef() override {}
  void release() override {}
};

// Gives each test a fresh database with one recording reactor attached. A test that detaches the
// reactor puts it back, since TearDown removes it once more.
class DrawingVariables : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // The database is built before the reactor is added, so nothing that happens during creation
    // is recorded.
    db = newDatabase();
    db->AddFxReactor(&reactor);
  }
  // Members are destroyed in reverse order, the reactor before the database. Without this removal
  // the database would still hold a pointer to a destroyed reactor while it is torn down itself.
  void TearDown() override { db->RemoveFxReactor(&reactor); }

  CFxDatabaseImplPtr db;
  RecordingReactor reactor;
};

} // namespace

TEST_F(DrawingVariables, NewDrawingDefaults)
{
  EXPECT_EQ(db->getHPNAME(), OdString("ANSI31"));
  // Bit 8 is masked out, so both 21 (16 + 4 + 1) and 29 pass; the remaining bits must match
  // exactly.
  EXPECT_EQ(db->getUNDOCTL() & ~8, 21);
  EXPECT_EQ(db->getLOGFILENAME(), OdString("output.log"));
  EXPECT_EQ(db->getDONUTID(), 0.5);
  EXPECT_EQ(db->getDONUTOD(), 1.0);
  EXPECT_EQ(db->getHPDRAWORDER(), 3);
  EXPECT_EQ(db->getCMDECHO(), 1);
  EXPECT_TRUE(db->isTitled());
  EXPECT_TRUE(db->getDWGTITLED());
  EXPECT_TRUE(db->currentUndoLabel().isEmpty());
  // Its owned parts are there from the start.
  EXPECT_NE(db->GetFileData(), nullptr);
  EXPECT_NE(db->GetHistory(), nullptr);
  EXPECT_NE(db->GetRecentlyErased(), nullptr);
  // The model is compared with the one the static get() returns, so the drawing is expected to
  // refer to that one and not to a model of its own.
  EXPECT_EQ(db->GetGsModel(), CFxGsModel::get());
}

// The user timer counts while USRTIMER is on, stands while it is off, and goes on from where
// it stood when it is switched on again.
TEST_F(DrawingVariables, UserTimerCountsOnlyWhileOn)
{
  // The clock's next tick, however coarse it is.
  const auto tick = [] {
    // Spins until the clock reads strictly later than at the start. The strict comparisons after
    // each tick would fail if two readings fell within the same clock step.
    const OdDbDate start = OdDbDate::universalNow();
    while (!(OdDbDate::universalNow() > start)) {
    }
  };
  db->setUSRTIMER(true);
  const OdDbDate first = db->GetUserElapsedTime();
  // Dates count in days, so 1.0 / 24 is one hour: a generous limit for a slow machine, yet far
  // below what a timer without a proper start date would show.
  EXPECT_TRUE(first < OdDbDate(1.0 / 24)) << "a new drawing's timer starts near zero";
  tick();
  const OdDbDate running = db->GetUserElapsedTime();
  EXPECT_TRUE(running > first);

  db->setUSRTIMER(false);
  const OdDbDate stopped = db->GetUserElapsedTime();
  tick();
  EXPECT_TRUE(db->GetUserElapsedTime() == stopped) << "the timer ran on while off";
  // Written as "not less" because the two readings may be equal when the clock has not moved
  // between them.
  EXPECT_FALSE(stopped < running);

  // Switching it off again changes nothing; on again it goes on from the stopped time.
  db->setUSRTIMER(false);
  // A second switch-off must not add the time since the first one to the stored total.
  EXPECT_TRUE(db->GetUserElapsedTime() == stopped);
  db->setUSRTIMER(true);
  tick();
  const OdDbDate resumed = db->GetUserElapsedTime();
  EXPECT_TRUE(resumed > stopped);
  EXPECT_TRUE(resumed - stopped < OdDbDate(1.0 / 24)) << "not started from the beginning of time";
}

// TDUSRTIMER set with undo restarts the timer from the date given; the document switches
// restart it only for the active document's drawing, and every drawing reads its stored date.
TEST_F(DrawingVariables, TheUserTimerRestartsFromItsDateAndOnlyTheActiveDrawingsIsReset)
{
  db->setUSRTIMER(true);
  // One whole day back, so the elapsed time must come out near 1.0. The limits 0.99 and 1.01 leave
  // about 14 minutes on either side for the time the test itself takes.
  const OdDbDate dayAgo = OdDbDate::universalNow() - OdDbDate(1.0);
  EXPECT_TRUE(db->SetTDUSRTIMERWithUndo(dayAgo));
  EXPECT_TRUE(db->getTDUSRTIMER() == dayAgo);
  const OdDbDate elapsed = db->GetUserElapsedTime();
  EXPECT_TRUE(elapsed > OdDbDate(0.99) && elapsed < OdDbDate(1.01));

  // No document has been made active for this drawing yet, so the call must leave the stored date
  // as it was.
  db->ResetUserTimer();
  EXPECT_TRUE(db->getTDUSRTIMER() == dayAgo) << "a drawing in the background was reset";
  {
    // The drawing counts as active just for this block; the reset has to happen before the guard
    // goes out of scope.
    ActiveDatabase active(db.get());
    db->ResetUserTimer();
  }
  EXPECT_TRUE(db->getTDUSRTIMER() > dayAgo);
  EXPECT_TRUE(db->GetUserElapsedTime() < OdDbDate(1.0 / 24));
}

TEST_F(DrawingVariables, AcceptanceRules)
{
  struct Case
  {
    const char* what;
    // Returns what the setter returned, so accepted and refused values go through the same check.
    std::function<bool(CFxDatabaseImpl&)> set;
    bool accepted;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // All cases run in order on one database, so a value accepted early stays for the later ones.
  // The two HPANG literals near 2pi are neighbouring doubles, which pins the upper limit as
  // inclusive with no tolerance. CIRCLERAD 0 also stores 2.0, giving the refused -1 and NaN
  // something to leave untouched.
  const Case cases[] = {
    {"HPANG 2pi", [](CFxDatabaseImpl& d) { return d.setHPANG(6.283185307179586); }, true},
    {"HPANG above 2pi", [](CFxDatabaseImpl& d) { return d.setHPANG(6.2831853071795872); }, false},
    {"HPANG -0.5", [](CFxDatabaseImpl& d) { return d.setHPANG(-0.5); }, false},
    {"CIRCLERAD 0", [](CFxDatabaseImpl& d) { return d.setCIRCLERAD(0.0) && d.setCIRCLERAD(2.0); }, true},
    {"CIRCLERAD -1", [](CFxDatabaseImpl& d) { return d.setCIRCLERAD(-1.0); }, false},
    {"CIRCLERAD NaN", [nan](CFxDatabaseImpl& d) { return d.setCIRCLERAD(nan); }, false},
    {"FILLETRAD3D infinity", [](CFxDatabaseImpl& d) { return d.setFILLETRAD3D(-std::numeric_limits<double>::infinity()); }, false},
    {"CMDACTIVE 127", [](CFxDatabaseImpl& d) { return d.setCMDACTIVE(127); }, true},
    {"CMDACTIVE 128", [](CFxDatabaseImpl& d) { return d.setCMDACTIVE(128); }, false},
    {"HPDRAWORDER 4", [](CFxDatabaseImpl& d) { return d.setHPDRAWORDER(4); }, true},
    {"HPDRAWORDER 5", [](CFxDatabaseImpl& d) { return d.setHPDRAWORDER(5); }, false},
    {"CMDECHO -1", [](CFxDatabaseImpl& d) { return d.setCMDECHO(-1); }, false},
    {"WRITESTAT 0", [](CFxDatabaseImpl& d) { return d.setWRITESTAT(0); }, true},
    {"CTAB null id", [](CFxDatabaseImpl& d) { return d.changeCTAB(OdDbObjectId()); }, true /* equal to the stored null */},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.set(*db), c.accepted) << c.what;
  // These four reads show that a refused value leaves the stored one alone: HPANG keeps 2pi after
  // the larger value and -0.5, HPDRAWORDER keeps 4 after 5, and CMDECHO still has its default 1.
  EXPECT_EQ(db->getHPANG(), 6.283185307179586);
  EXPECT_EQ(db->getCIRCLERAD(), 2.0);
  EXPECT_EQ(db->getHPDRAWORDER(), 4);
  EXPECT_EQ(db->getCMDECHO(), 1);
}

TEST_F(DrawingVariables, ChangeNotifiesInOrderAndUnchangedValueNotifiesNobody)
{
  EXPECT_TRUE(db->setCIRCLERAD(5.0));
  // The general callback comes before the variable's own one in both phases, and both "will" calls
  // finish before the first "changed".
  EXPECT_EQ(reactor.events, (QStringList{"will CIRCLERAD", "will CIRCLERAD own", "changed CIRCLERAD",
                                          "changed CIRCLERAD own"}));
  reactor.events.clear();
  EXPECT_TRUE(db->setCIRCLERAD(5.0));
  // A refused value must be as silent as an unchanged one; the empty list below covers both calls.
  EXPECT_TRUE(db->setCMDECHO(7) == false);
  EXPECT_TRUE(reactor.events.isEmpty());
  // Text compares code unit by code unit: another case is a change.
  EXPECT_TRUE(db->setHPNAME(OdString("ansi31")));
  // Two entries and not four, because the recorder overrides own callbacks for CIRCLERAD alone;
  // HPNAME leaves just the general pair.
  EXPECT_EQ(reactor.events.size(), 2);
}

// A reactor added through AddFxReactor hears the engine's notifications and the per-variable
// ones; one added only to the engine's list hears none of the per-variable ones.
TEST_F(DrawingVariables, OnlyTheDrawingsOwnReactorsHearPerVariableChanges)
{
  // A local object, so it has to be taken off the engine's list before the test returns.
  RecordingReactor engineOnly;
  db->addReactor(&engineOnly);
  EXPECT_TRUE(db->setCIRCLERAD(2.5));
  EXPECT_TRUE(engineOnly.events.isEmpty());
  EXPECT_EQ(reactor.events.size(), 4);
  db->removeReactor(&engineOnly);

  // Added twice, told once; removed, told nothing, and off the engine's list too.
  db->AddFxReactor(&reactor);
  reactor.events.clear();
  EXPECT_TRUE(db->setCIRCLERAD(3.5));
  // Four again: a reactor listed twice would have recorded eight.
  EXPECT_EQ(reactor.events.size(), 4);
  // The engine's own notifications reach it too, while it is added.
  const auto appendLayer = [&](const char* name) {
    // The smart pointers are local to the lambda, so the table and the new layer are released on
    // return, before the counter is read.
    OdDbLayerTablePtr table = OdDbLayerTable::cast(db->getLayerTableId().openObject(OdDb::kForWrite));
    OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
    layer->setName(OdString(name));
    table->add(layer.get());
  };
  appendLayer("HEARD");
  EXPECT_EQ(reactor.appended, 1);
  // One removal is enough although the reactor was added twice, which the empty list confirms.
  db->RemoveFxReactor(&reactor);
  EXPECT_TRUE(db->fxReactors().empty());
  reactor.events.clear();
  EXPECT_TRUE(db->setCIRCLERAD(4.5));
  appendLayer("UNHEARD");
  EXPECT_TRUE(reactor.events.isEmpty());
  EXPECT_EQ(reactor.appended, 1);
  // Restores the state the fixture set up, so that TearDown finds a reactor to remove.
  db->AddFxReactor(&reactor);
}

TEST_F(DrawingVariables, OwnSetters)
{
  EXPECT_TRUE(db->setERRNO(-3));
  EXPECT_EQ(db->getERRNO(), -3);
  EXPECT_TRUE(db->setDBMOD(5));
  EXPECT_EQ(db->getDBMOD(), 5);
  // Both setters above store their value without telling the reactors, unlike the variables that
  // go through the will/changed pair.
  EXPECT_TRUE(reactor.events.isEmpty());

  // UNDOCTL switches recording by its bit 1 even when the value does not change.
  db->disableUndoRecording(false);
  // 20 is 16 + 4, so bit 1 is clear and recording must stop; 21 further down is the same value
  // with that bit set.
  EXPECT_TRUE(db->setUNDOCTL(20));
  EXPECT_TRUE(db->isUndoRecordingDisabled());
  EXPECT_EQ(db->getUNDOCTL() & 1, 0);
  // Recording is turned on directly while the variable still holds 20. Setting 20 again must turn
  // it off, so the setter may not return early on an equal value before applying the bit.
  db->disableUndoRecording(false);
  EXPECT_TRUE(db->setUNDOCTL(20));
  EXPECT_TRUE(db->isUndoRecordingDisabled());
  EXPECT_TRUE(db->setUNDOCTL(21));
  EXPECT_FALSE(db->isUndoRecordingDisabled());
}

TEST_F(DrawingVariables, LastPointWithinToleranceIsUnchanged)
{
  EXPECT_TRUE(db->setLASTPOINT(OdGePoint3d(1, 2, 3)));
  reactor.events.clear();
  // The difference of 1e-12 in z is within the point comparison's tolerance, so the call succeeds
  // but counts as no change.
  EXPECT_TRUE(db->setLASTPOINT(OdGePoint3d(1, 2, 3 + 1e-12)));
  EXPECT_TRUE(reactor.events.isEmpty());
  // This point is clearly different, yet nobody is notified; both getters must still return it.
  EXPECT_TRUE(db->SetLastPointNoUndo(OdGePoint3d(4, 5, 6)));
  EXPECT_TRUE(reactor.events.isEmpty());
  EXPECT_EQ(db->getLASTPOINT(), OdGePoint3d(4, 5, 6));
  EXPECT_EQ(db->GetLastPoint(), OdGePoint3d(4, 5, 6));
}

TEST_F(DrawingVariables, HeaderVariableWithoutEngineFunctionsKeepsItsOwnCopy)
{
  ASSERT_TRUE(CFxDatabaseImpl::savedEngineAccessors(4480));
  // An id with no entry, here 4579, yields null, so callers have to test the result before using
  // it.
  EXPECT_EQ(CFxDatabaseImpl::savedEngineAccessors(4479 + 100), nullptr);
  EXPECT_TRUE(db->changeUCSICON(3));
  EXPECT_EQ(db->getUCSICON(), 3);
  // The variable's own copy goes through the usual will/changed pair, in contrast to the engine
  // path tested next.
  EXPECT_EQ(reactor.events.size(), 2);
}

TEST_F(DrawingVariables, HeaderVariableGoesToTheEngineFunctionsWhenKept)
{
  // Static, because the lambdas below capture nothing and can still reach variables of static
  // duration.
  static short engineValue = 0;
  static int engineSets = 0;
  CFxDatabaseImpl::EngineAccessors* saved = CFxDatabaseImpl::savedEngineAccessors(4456);   // CVPORT
  // The entry is reached through a static function and not through this database, so a replacement
  // left in place would affect later tests. The copy is written back before the last check.
  const CFxDatabaseImpl::EngineAccessors before = *saved;
  saved->get = [](const OdDbDatabase*) { return OdResBuf::newRb(5003, OdInt16(engineValue)); };
  saved->set = [](OdDbDatabase*, const OdResBuf* rb) {
    engineValue = rb->getInt16();
    ++engineSets;
  };
  db->setCVPORT(4);
  EXPECT_EQ(engineSets, 1);
  EXPECT_EQ(db->getCVPORT(), 4);
  EXPECT_TRUE(db->changeCVPORT(4));     // no comparison on this path
  EXPECT_EQ(engineSets, 2);
  // On the engine path the setter does not send the program's own notifications, even though the
  // value went from 0 to 4.
  EXPECT_TRUE(reactor.events.isEmpty());
  *saved = before;
  EXPECT_EQ(db->getCVPORT(), 0);        // the program's copy was never touched
}

TEST_F(DrawingVariables, ComputedValuesFromTheFileData)
{
  QTemporaryDir dir;
  const QString path = dir.filePath("plan.dxf");
  {
    QFile file(path);   // the prefix is the folder of a file that is there
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  std::unique_ptr<CFxFileData> data(CFxFileData::Create(CFxString(path)));
  // The contents are copied into the drawing's own file data; the temporary object stays with its
  // unique_ptr.
  db->GetFileData()->CopyFrom(*data);
  EXPECT_EQ(db->getDWGNAME(), OdString("plan.dxf"));
  // The expected prefix is the canonical folder, with links resolved, in native separators and
  // ending in one. The full file name on the next line is compared with the path exactly as it was
  // given.
  EXPECT_EQ(db->getDWGPREFIX().qstr(), QDir::toNativeSeparators(QFileInfo(dir.path()).canonicalFilePath()) + QDir::separator());
  EXPECT_EQ(db->getFilename().qstr(), path);
  db->setTitled(false);
  EXPECT_FALSE(db->getDWGTITLED());
}

TEST_F(DrawingVariables, MarkedObjects)
{
  const OdDbObjectId id = db->getLayerZeroId();
  EXPECT_EQ(db->SetObjectMarked(id, true), 5100);
  // Marking twice returns the same code as marking once and leaves a single entry.
  EXPECT_EQ(db->SetObjectMarked(id, true), 5100);
  EXPECT_EQ(db->GetMarkedObjects().size(), 1u);
  // Unmarking an object that was never marked also returns 5100 and must not drop the other
  // object's mark.
  EXPECT_EQ(db->SetObjectMarked(db->getModelSpaceId(), false), 5100);
  EXPECT_EQ(db->GetMarkedObjects().size(), 1u);
  EXPECT_EQ(db->SetObjectMarked(id, false), 5100);
  EXPECT_TRUE(db->GetMarkedObjects().empty());
}

TEST_F(DrawingVariables, ClassRegistration)
{
  EXPECT_EQ(db->isA(), CFxDatabaseImpl::desc());
  EXPECT_TRUE(db->isKindOf(CFxDatabase::desc()));
  EXPECT_TRUE(db->isKindOf(OdDbDatabase::desc()));
  try {
    // The class is registered already, since desc() was used above, so this call must throw and
    // leave the existing registration usable, as the name check at the end shows.
    CFxDatabaseImpl::rxInit();
    FAIL() << "a second registration must raise";
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), eExtendedError);
  }
  EXPECT_EQ(CFxDatabaseImpl::desc()->name(), OdString("CFxDatabaseImpl"));
}

TEST(DrawingUnits, TheUnitsFormatterWritesWithTheDrawingsUnitsAsTheyAreNow)
{
  CFxDatabaseImplPtr db = newDatabase();
  QString text;
  ASSERT_NE(db->GetUnitsFormatter(), nullptr);
  ASSERT_EQ(db->GetUnitsFormatter()->PointToString(text, OdGePoint3d(1.5, 2, 0)), 5100);
  EXPECT_EQ(text, QStringLiteral("1.5000,2.0000,0.0000"));
  // The formatter is not rebuilt here by the test. The same call must now write one decimal where
  // it wrote four, so 1.5000 becomes 1.5, which shows the precision is read when formatting.
  db->setLUPREC(1);
  ASSERT_EQ(db->GetUnitsFormatter()->PointToString(text, OdGePoint3d(1.5, 2, 0)), 5100);
  EXPECT_EQ(text, QStringLiteral("1.5,2.0,0.0"));
}

// USERS1..USERS5 and BINDTYPE keep no copy of their own: what is set through the database is
// what the dictionary answers by name, and the other way round.
TEST_F(DrawingVariables, PassThroughPairsGoByName)
{
  // Ties a variable's name to its setter and getter as member pointers, so one loop can check both
  // directions for each of them.
  struct Pair
  {
    const char16_t* name;
    void (CFxDatabaseImpl::*set)(OdString);
    OdString (CFxDatabaseImpl::*get)() const;
  };
  const Pair pairs[] = {
    {u"USERS1", &CFxDatabaseImpl::setUSERS1, &CFxDatabaseImpl::getUSERS1},
    {u"USERS2", &CFxDatabaseImpl::setUSERS2, &CFxDatabaseImpl::getUSERS2},
    {u"USERS3", &CFxDatabaseImpl::setUSERS3, &CFxDatabaseImpl::getUSERS3},
    {u"USERS4", &CFxDatabaseImpl::setUSERS4, &CFxDatabaseImpl::getUSERS4},
    {u"USERS5", &CFxDatabaseImpl::setUSERS5, &CFxDatabaseImpl::getUSERS5},
  };
  for (const Pair& pair : pairs) {
    const OdString name(pair.name);
    SCOPED_TRACE(name.qstr().toStdString());
    // The text contains the variable's name, for example "note of USERS1", so a setter wired to
    // the wrong variable would show up as a mismatch.
    const OdString value(QStringLiteral("note of ") + name.qstr());
    (db.get()->*pair.set)(value);
    EXPECT_EQ(db->getSysVar(name)->getString(), value);
    // The other direction: the value is written by name and read back through the member getter.
    db->setSysVar(name, OdResBuf::newRb(OdResBuf::kRtString, OdString(u"by name")).get());
    EXPECT_EQ((db.get()->*pair.get)(), OdString(u"by name"));
  }
  db->setBINDTYPE(1);
  EXPECT_EQ(db->getSysVar(OdString(u"BINDTYPE"))->getInt16(), 1);
  EXPECT_EQ(db->getBINDTYPE(), 1);
}

TEST_F(DrawingVariables, AnEngineErrorReadingGridOrSnapModeIsToldNotReadAsOff)
{
  for (const int id : {4464, 4474}) {   // GRIDMODE, SNAPMODE
    CFxDatabaseImpl::EngineAccessors* saved = CFxDatabaseImpl::savedEngineAccessors(id);
    ASSERT_TRUE(saved) << id;
    const CFxDatabaseImpl::EngineAccessors before = *saved;
    // The getter's failure must reach the caller as the same error; turning it into false would
    // make it look as if the mode were off.
    saved->get = [](const OdDbDatabase*) -> OdResBufPtr { throw OdError(eNotApplicable); };
    try {
      const bool on = id == 4464 ? db->getGRIDMODE() : db->getSNAPMODE();
      // A non-fatal failure, so the loop goes on to write the saved entry back; FAIL would return
      // and leave the throwing getter in place.
      ADD_FAILURE() << id << " read as " << on;
    } catch (const OdError& e) {
      EXPECT_EQ(e.code(), eNotApplicable) << id;
    }
    // With the getter now answering 1 the mode must read as on, which shows that the value does
    // come through the replaced entry.
    saved->get = [](const OdDbDatabase*) { return OdResBuf::newRb(5003, OdInt16(1)); };
    EXPECT_TRUE(id == 4464 ? db->getGRIDMODE() : db->getSNAPMODE()) << id;
    *saved = before;
  }
}
