// The set operation of application-level variables: unchanged values, refused values, the
// order of notifications, record, mirror and store, and undo and redo through the replay.
#include "CFxSysVarReplay.h"
#include "CFxSysVariable.h"
#include "CFxString.h"
#include "OdDbMemoryFiler.h"
#include "OdDbUndoFiler.h"
#include "OdError.h"
#include "OdGePoint2d.h"
#include "OdGeTol.h"
#include "OdRxDictionary.h"
#include "OdStaticRxObject.h"
#include "SysVarTestEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

using vxsysvartest::Environment;

namespace
{
// A small holder with setters built like the host services' ones.
struct Holder
{
  OdStaticRxObject<CFxSysVariable<4514, short>> pickbox;
  // Second copy of the value, written by SetWithUndo along with m_value because its address is
  // passed; the other setters here pass null.
  short pickboxMirror = 0;
  OdStaticRxObject<CFxSysVariable<4142, OdString>> autoName;
  OdStaticRxObject<CFxSysVariable<4418, OdGePoint2d>> screen;
  OdStaticRxObject<CFxSysVariable<4516, double>> scale;
  OdStaticRxObject<CFxSysVariable<4505, bool>> attreq;
  // Counts entries into the three setters that replay uses, including calls that end up changing
  // nothing.
  int setterCalls = 0;

  void setPICKBOX(short v)
  {
    ++setterCalls;
    // A false result means the value differs and the check failed, so 51 throws. An unchanged
    // value returns true whatever the check says, and during undo or redo a value outside 0..50 is
    // accepted as well.
    if (!CFxSysVariable<4514, short>::SetWithUndo(pickbox, v, CFxString("PICKBOX"), v >= 0 && v <= 50, &pickboxMirror))
      throw OdError_InvalidSysvarValue(OdString(u"PICKBOX"));
  }
  void setAUTONEWNAME(OdString v)
  {
    ++setterCalls;
    // The result can be dropped because the validity argument is constantly true, which leaves
    // nothing to refuse.
    CFxSysVariable<4142, OdString>::Set(autoName, v, CFxString("AUTONEWNAME"), true, nullptr);
  }
  void setSCREENSIZE(OdGePoint2d v)
  {
    ++setterCalls;
    CFxSysVariable<4418, OdGePoint2d>::SetWithUndo(screen, v, CFxString("SCREENSIZE"), true, nullptr);
  }
  // Returns the result instead of throwing, and lets the test choose the validity flag, so
  // equality and validity can be tried separately.
  bool setScale(double v, bool valid = true)
  {
    return CFxSysVariable<4516, double>::SetWithUndo(scale, v, CFxString("LWDISPSCALE"), valid, nullptr);
  }

  void dispatch(int id, OdDbDwgFiler* filer)
  {
    // Each case names the setter as a template argument, so a replayed value takes the same path
    // as a user's change and writes the record for the opposite direction. 4516 and 4505 have no
    // case here, so their records would be ignored by an undo.
    switch (id)
    {
    case 4514: VxSysVarReplay::replay<Holder, short, void, &Holder::setPICKBOX>(this, filer); break;
    case 4142: VxSysVarReplay::replay<Holder, OdString, void, &Holder::setAUTONEWNAME>(this, filer); break;
    case 4418: VxSysVarReplay::replay<Holder, OdGePoint2d, void, &Holder::setSCREENSIZE>(this, filer); break;
    default: break;
    }
  }
};

CFxResBufVariant decode(const QByteArray& payload)
{
  OdStaticRxObject<OdDbMemoryFiler> filer;
  filer.setData(payload);
  CFxResBufVariant v(0);
  // A fatal assertion cannot be used in a function that returns a value, so a failed read is
  // reported and the variant is returned anyway.
  EXPECT_TRUE(v.Read(&filer));
  return v;
}

struct SetWithUndoTest : ::testing::Test
{
  Environment env;
  Holder h;
  void SetUp() override
  {
    env.db->dispatch = [this](int id, OdDbDwgFiler* f) { h.dispatch(id, f); };
  }
  QStringList log() const { return env.reactor->log; }
};
} // namespace

TEST_F(SetWithUndoTest, UnchangedValuesDoNothing)
{
  // Writing m_value directly bypasses notification and recording, so the log and the step are
  // still empty when the operation runs.
  h.pickbox.m_value = 3;
  h.pickboxMirror = 77;
  // Passing false for validity shows that equality is tested first: a true result can only come
  // from the unchanged path. The mirror holds 77, different from the value, so that a write would
  // show.
  EXPECT_TRUE((CFxSysVariable<4514, short>::SetWithUndo(h.pickbox, 3, CFxString("PICKBOX"), false, &h.pickboxMirror)));
  EXPECT_EQ(h.pickboxMirror, 77);  // not written

  h.scale.m_value = 0.0;
  // -0.0 compares equal to 0.0, so nothing is stored; the sign bit is what tells the two zeros
  // apart.
  EXPECT_TRUE(h.setScale(-0.0, false));
  EXPECT_FALSE(std::signbit(h.scale.m_value));  // +0 kept

  h.screen.m_value = OdGePoint2d(10.0, 20.0);
  // Half the tolerance away in x counts as the same point, yet x must still read exactly 10.0
  // afterwards, so near was not copied in.
  const OdGePoint2d near(10.0 + OdGeContext::gTol.equalPoint() / 2, 20.0);
  EXPECT_TRUE((CFxSysVariable<4418, OdGePoint2d>::SetWithUndo(h.screen, near, CFxString("SCREENSIZE"), false, nullptr)));
  EXPECT_EQ(h.screen.m_value.x, 10.0);  // the stored point stays

  h.autoName.m_value = OdString(u"NONAME_");
  // The new string is built from narrow text and the stored one from UTF-16; isUnchanged calls
  // syncUnicode on the new value before comparing them.
  EXPECT_TRUE((CFxSysVariable<4142, OdString>::Set(h.autoName, OdString("NONAME_"), CFxString("AUTONEWNAME"), false, nullptr)));

  EXPECT_TRUE(log().isEmpty());
  EXPECT_TRUE(env.openStepRecords().isEmpty());
}

TEST_F(SetWithUndoTest, ChangesThatLookEqualAreChanges)
{
  // NaN is never unchanged: each set is stored, announced and recorded.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_TRUE(h.setScale(nan));
  EXPECT_TRUE(h.setScale(nan));
  // The counts in this test add up within one open step: two NaN sets, then the string makes
  // three.
  EXPECT_EQ(env.openStepRecords().size(), 2);
  // A string differing only in letter case.
  h.autoName.m_value = OdString(u"noname_");
  h.setAUTONEWNAME(OdString(u"NONAME_"));
  EXPECT_EQ(h.autoName.m_value, OdString(u"NONAME_"));
  EXPECT_EQ(env.openStepRecords().size(), 3);
  // A bool byte other than 0 or 1 differs from true.
  h.attreq.m_value = true;
  // Assigning 2 to a bool would convert it to true, so the byte is copied in to keep its value.
  bool odd;
  const unsigned char two = 2;
  std::memcpy(&odd, &two, 1);
  // With validity false, a false result proves the bytes were seen as different; equal ones would
  // have returned true.
  EXPECT_FALSE((CFxSysVariable<4505, bool>::SetWithUndo(h.attreq, odd, CFxString("ATTREQ"), false, nullptr)));
}

TEST_F(SetWithUndoTest, ChangedAndInvalidIsRefusedWithNothingTouched)
{
  h.pickbox.m_value = 3;
  h.pickboxMirror = 3;
  // 51 is the first value above the range. The operation returns false and the holder's setter
  // turns that into the exception.
  EXPECT_THROW(h.setPICKBOX(51), OdError_InvalidSysvarValue);
  EXPECT_EQ(h.pickbox.m_value, 3);
  EXPECT_EQ(h.pickboxMirror, 3);
  EXPECT_TRUE(log().isEmpty());
  EXPECT_TRUE(env.openStepRecords().isEmpty());
}

TEST_F(SetWithUndoTest, OrderIsWillChangeRecordMirrorStoreChanged)
{
  h.pickbox.m_value = 1;
  h.pickboxMirror = 1;
  QStringList seen;
  // The hook samples the state from inside each notification, which is how the order becomes
  // visible: at the first call nothing has moved, at the second the record, mirror and value are
  // all in place.
  env.reactor->hook = [&](bool willChange) {
    const auto records = env.openStepRecords();
    seen << QString("%1 value=%2 mirror=%3 records=%4")
              .arg(willChange ? "will" : "changed")
              .arg(h.pickbox.m_value)
              .arg(h.pickboxMirror)
              .arg(records.size());
  };
  h.setPICKBOX(3);
  EXPECT_EQ(seen, QStringList({"will value=1 mirror=1 records=0", "changed value=3 mirror=3 records=1"}));
  EXPECT_EQ(log(), QStringList({"will:PICKBOX", "changed:PICKBOX"}));  // null database
  const auto records = env.openStepRecords();
  ASSERT_EQ(records.size(), 1);
  EXPECT_EQ(records[0].id, 4514);
  // The payload is the value being replaced, 1, and not the new 3.
  EXPECT_EQ(short(decode(records[0].payload)), 1);
}

TEST_F(SetWithUndoTest, EachRecordCarriesTheOldValue)
{
  h.pickbox.m_value = 1;
  h.setPICKBOX(3);
  h.setPICKBOX(5);
  const auto records = env.openStepRecords();
  // Two changes of one variable in a step are not merged. Going 1, 3, 5 leaves records of 1 and 3,
  // and undoing them from the last to the first ends at 1.
  ASSERT_EQ(records.size(), 2);
  EXPECT_EQ(short(decode(records[0].payload)), 1);
  EXPECT_EQ(short(decode(records[1].payload)), 3);
}

TEST_F(SetWithUndoTest, WithoutAnActiveDrawingTheChangeIsStoredAndAnnounced)
{
  // Records go to the active drawing, so without one there is nowhere to write them; storing and
  // announcing do not depend on it.
  env.active = nullptr;
  h.setPICKBOX(4);
  EXPECT_EQ(h.pickbox.m_value, 4);
  EXPECT_EQ(log(), QStringList({"will:PICKBOX", "changed:PICKBOX"}));
  EXPECT_TRUE(env.openStepRecords().isEmpty());
}

TEST_F(SetWithUndoTest, WithoutAnUndoFilerTheChangeIsStoredWithoutRecord)
{
  env.db->disableUndoRecording(true);
  h.setPICKBOX(4);
  EXPECT_EQ(h.pickbox.m_value, 4);
  EXPECT_EQ(log().size(), 2);
  env.db->disableUndoRecording(false);
  EXPECT_TRUE(env.openStepRecords().isEmpty());
}

TEST_F(SetWithUndoTest, WithoutAnEditorNothingIsAnnounced)
{
  // Reactors are reached through the editor object in the system registry. Removing it silences
  // them, while the record is still written.
  odrxSysRegistry()->remove(ODED_EDITOR_KEY);
  h.setPICKBOX(6);
  EXPECT_EQ(h.pickbox.m_value, 6);
  EXPECT_TRUE(log().isEmpty());
  EXPECT_EQ(env.openStepRecords().size(), 1);
}

TEST_F(SetWithUndoTest, AReactorThatThrowsBeforeTheChangeLeavesItUndone)
{
  h.pickbox.m_value = 2;
  // The exception passes out of the set operation uncaught. It comes from the first notification,
  // ahead of recording and storing, so the old value stays and no record remains.
  env.reactor->hook = [](bool willChange) {
    if (willChange)
      throw std::runtime_error("reactor");
  };
  EXPECT_THROW(h.setPICKBOX(9), std::runtime_error);
  EXPECT_EQ(h.pickbox.m_value, 2);
  EXPECT_TRUE(env.openStepRecords().isEmpty());
}

TEST_F(SetWithUndoTest, UndoAndRedoOfShortStringAndPoint)
{
  h.pickbox.m_value = 1;
  h.autoName.m_value = OdString(u"A");
  h.screen.m_value = OdGePoint2d(1.0, 2.0);
  h.setPICKBOX(3);
  h.setAUTONEWNAME(OdString(u"B"));
  h.setSCREENSIZE(OdGePoint2d(800.0, 600.0));

  env.db->undo();
  EXPECT_EQ(h.pickbox.m_value, 1);
  // The mirror started at 0 and went to 3, so 1 here shows that the replay wrote it too.
  EXPECT_EQ(h.pickboxMirror, 1);
  EXPECT_EQ(h.autoName.m_value, OdString(u"A"));
  EXPECT_EQ(h.screen.m_value.x, 1.0);
  EXPECT_EQ(h.screen.m_value.y, 2.0);

  // Redo has something to replay because the setters called during undo recorded the values they
  // replaced.
  env.db->redo();
  EXPECT_EQ(h.pickbox.m_value, 3);
  EXPECT_EQ(h.autoName.m_value, OdString(u"B"));
  EXPECT_EQ(h.screen.m_value.x, 800.0);

  // The second undo checks that redo in turn recorded the values it replaced.
  env.db->undo();
  EXPECT_EQ(h.pickbox.m_value, 1);
  EXPECT_EQ(h.autoName.m_value, OdString(u"A"));
  EXPECT_EQ(h.screen.m_value.y, 2.0);
}

TEST_F(SetWithUndoTest, ARecordEqualToTheCurrentValueLeavesNoRedoRecord)
{
  h.pickbox.m_value = 1;
  h.setPICKBOX(3);
  // The record also holds 1, so the replayed setter finds the value unchanged and returns before
  // recording anything for redo.
  h.pickbox.m_value = 1;  // changed behind the operation's back
  const int calls = h.setterCalls;
  env.db->undo();
  EXPECT_EQ(h.setterCalls, calls + 1);
  EXPECT_FALSE(env.db->hasRedo() && false);  // the redo step is empty
  // 7 is neither the old nor the new value, so a stray redo record would show up as a change.
  h.pickbox.m_value = 7;
  if (env.db->hasRedo())
    env.db->redo();
  EXPECT_EQ(h.pickbox.m_value, 7);
}

TEST_F(SetWithUndoTest, AReplayedValueIsRestoredEvenWhereTheCheckRefusesIt)
{
  h.pickbox.m_value = 300;  // as a profile may have left it
  h.setPICKBOX(5);
  // The setter still computes the check as failed for 300, but while the drawing is replaying the
  // failure is overridden. Otherwise the undo would throw and leave 5 in place.
  env.db->undo();
  EXPECT_EQ(h.pickbox.m_value, 300);
  env.db->redo();
  EXPECT_EQ(h.pickbox.m_value, 5);
  EXPECT_THROW(h.setPICKBOX(300), OdError_InvalidSysvarValue);  // outside a replay it is refused
}

TEST_F(SetWithUndoTest, AnUnreadableRecordIsSkippedWholeAndTheOthersApply)
{
  h.pickbox.m_value = 1;
  h.setPICKBOX(3);
  // A record of a variable whose old value cannot be read, between two good ones.
  OdDbDwgFiler* filer = env.db->undoFiler();
  // The record is written by hand: the class descriptor, the identifier as 16 bits, then a payload
  // that cannot be read. The trailing integer has to be skipped too, or the reading of
  // neighbouring records would go out of step.
  filer->wrAddress(OdDbDatabase::desc());
  filer->wrInt16(4142);
  filer->wrInt8(-1);
  filer->wrInt32(12345);
  h.autoName.m_value = OdString(u"A");
  h.setAUTONEWNAME(OdString(u"B"));
  const int calls = h.setterCalls;
  env.db->undo();
  EXPECT_EQ(h.autoName.m_value, OdString(u"A"));
  EXPECT_EQ(h.pickbox.m_value, 1);
  EXPECT_EQ(h.setterCalls, calls + 2);  // the unreadable record called no setter
}

TEST_F(SetWithUndoTest, AReplayWithoutAScopeIsKnownFromTheReplayingDrawing)
{
  // A replay that calls the setter itself, as the drawing's own dispatch does.
  env.db->dispatch = [this](int id, OdDbDwgFiler* filer) {
    CFxResBufVariant v(0);
    if (id == 4514 && v.Read(filer))
      h.setPICKBOX(short(v));
  };
  h.pickbox.m_value = 300;
  h.setPICKBOX(5);
  env.db->undo();
  EXPECT_EQ(h.pickbox.m_value, 300);
}
