/*
 * Checks how the editor passes events to its reactors: who hears which event, what happens when
 * the list changes or a handler throws during a notification, and how a reactor can be limited to
 * certain system variables. Handlers write to the shared g_log, the event and editor reactors with
 * their tag in front, so a comparison shows who was called and in what order. The tests work on
 * the editor that odedEditor() returns, which outlives a single test, so the fixture removes the
 * reactors afterwards.
 */
#include <gtest/gtest.h>
#include <QStringList>
#include <functional>
#include "OdEditorImpl.h"
#include "OdError.h"
#include "OdRxObjectImpl.h"
#include "OdStaticRxObject.h"

namespace {

QStringList g_log;

// Derives from OdRxEventReactor and not from OdEditorReactor, so it stands for a listener that
// gets save events but no system variable events.
class EventReactor : public OdRxEventReactor
{
public:
  QString tag;
  void beginSave(OdDbDatabase*, const OdString& name) override { g_log << tag + ":beginSave:" + name.qstr(); }
  void saveComplete(OdDbDatabase*, const OdString&) override { g_log << tag + ":saveComplete"; }
};

class EditorReactor : public OdEditorReactor
{
public:
  QString tag;
  // Runs inside sysVarWillChange once the entry is logged, which lets a test change the reactor
  // list or throw in the middle of a notification.
  std::function<void()> onWillChange;
  void beginSave(OdDbDatabase*, const OdString&) override { g_log << tag + ":beginSave"; }
  void sysVarWillChange(OdDbDatabase* db, const OdString& name) override
  {
    // The suffix :app records that the database argument was null; the changed entry below does
    // not record it.
    g_log << tag + ":will:" + name.qstr() + (db ? "" : ":app");
    if (onWillChange)
      onWillChange();
  }
  void sysVarChanged(OdDbDatabase*, const OdString& name) override { g_log << tag + ":changed:" + name.qstr(); }
};

class LispReactor : public OdEdLispEngineReactor
{
public:
  void lispWillStart(OdEdCommandContext*, const OdString& line) override { g_log << "lisp:" + line.qstr(); }
};

// The tests need the fire functions of the implementation class. The cast gives null if the
// registered editor is of another class, which RegistryHoldsTheEditor checks.
OdEditorImpl* editor()
{
  return dynamic_cast<OdEditorImpl*>(odedEditor());
}

// T must have a tag field. The returned pointer keeps the reactor alive for as long as the test
// holds it, whatever the editor does with its own reference.
template <class T>
OdSmartPtr<T> make(const char* tag)
{
  OdSmartPtr<T> r = OdRxObjectImpl<T>::createObject();
  r->tag = QString::fromLatin1(tag);
  return r;
}

class EditorTest : public ::testing::Test
{
protected:
  void SetUp() override { g_log.clear(); }
  void TearDown() override
  {
    // Reactors leave while the loop walks the result of reactors(), so that result must not change
    // with the removals.
    for (const auto& r : editor()->reactors())
      editor()->removeReactor(r.get());
  }
};

} // namespace

TEST_F(EditorTest, RegistryHoldsTheEditor)
{
  ASSERT_NE(editor(), nullptr);
  // The cast to the base class lets both sides be compared as the same object.
  EXPECT_EQ(static_cast<OdRxEvent*>(editor()), odrxEvent().get());
  EXPECT_TRUE(editor()->isKindOf(OdEditor::desc()));
}

TEST_F(EditorTest, SaveEventsReachEveryReactorVariableEventsOnlyEditorReactors)
{
  auto plain = make<EventReactor>("plain");
  auto ed = make<EditorReactor>("ed");
  editor()->addReactor(plain.get());
  editor()->addReactor(ed.get());
  editor()->addReactor(ed.get()); // registered once
  editor()->fire_beginSave(nullptr, OdString(u"a.dxf"));
  editor()->fire_sysVarWillChange(nullptr, OdString(u"ORTHOMODE"));
  editor()->fire_sysVarChanged(nullptr, OdString(u"ORTHOMODE"));
  // The reactor tagged ed was added twice but has one entry per event, and plain has none for the
  // variable.
  EXPECT_EQ(g_log, QStringList({ "plain:beginSave:a.dxf", "ed:beginSave", "ed:will:ORTHOMODE:app",
                                 "ed:changed:ORTHOMODE" }));
}

TEST_F(EditorTest, ReactorRemovedDuringNotificationIsSkippedAndNewOneWaits)
{
  auto first = make<EditorReactor>("first");
  auto second = make<EditorReactor>("second");
  auto late = make<EditorReactor>("late");
  // The first reactor removes the second and itself, and adds a third.
  first->onWillChange = [&]() {
    editor()->removeReactor(second.get());
    editor()->removeReactor(first.get());
    editor()->addReactor(late.get());
  };
  editor()->addReactor(first.get());
  editor()->addReactor(second.get());
  // Only first is called here: second is taken off before its turn, and late joins after the
  // notification began. The next notification reaches late alone.
  editor()->fire_sysVarWillChange(nullptr, OdString(u"CLAYER"));
  EXPECT_EQ(g_log, QStringList({ "first:will:CLAYER:app" }));
  g_log.clear();
  editor()->fire_sysVarWillChange(nullptr, OdString(u"CLAYER"));
  EXPECT_EQ(g_log, QStringList({ "late:will:CLAYER:app" }));
}

TEST_F(EditorTest, AReactorRemovedInsideItsHandlerStaysAliveUntilTheHandlerEnds)
{
  // Made with new and not with make(), since a smart pointer held by the test would keep the
  // reactor alive and hide a deletion that comes too early.
  OdRxObjectImpl<EditorReactor>* raw = new OdRxObjectImpl<EditorReactor>();
  raw->tag = QStringLiteral("self");
  raw->onWillChange = [raw]() {
    editor()->removeReactor(raw);
    // Reads the reactor after its removal, from a lambda that is itself stored in the reactor.
    // This works only if the notification holds a reference until the handler returns.
    g_log << raw->tag + ":still here";
  };
  editor()->addReactor(raw);
  raw->release(); // the editor holds the only reference now
  editor()->fire_sysVarWillChange(nullptr, OdString(u"X"));
  EXPECT_EQ(g_log, QStringList({ "self:will:X:app", "self:still here" }));
  EXPECT_TRUE(editor()->reactors().isEmpty());
}

TEST_F(EditorTest, ExceptionFromAReactorStopsTheFanOutAndPassesOn)
{
  auto thrower = make<EditorReactor>("thrower");
  auto after = make<EditorReactor>("after");
  thrower->onWillChange = []() { throw OdError(eInvalidInput); };
  editor()->addReactor(thrower.get());
  editor()->addReactor(after.get());
  // The reactor named after was registered later, so the exception must keep it from being called;
  // its absence from the log shows that.
  EXPECT_THROW(editor()->fire_sysVarWillChange(nullptr, OdString(u"X")), OdError);
  EXPECT_EQ(g_log, QStringList({ "thrower:will:X:app" }));
  // the editor is usable again (its lock was released)
  thrower->onWillChange = nullptr;
  editor()->fire_sysVarChanged(nullptr, OdString(u"X"));
  // One entry from before the exception and one changed entry from each of the two reactors make
  // 3.
  EXPECT_EQ(g_log.size(), 3);
}

TEST_F(EditorTest, StaticReactorsAndLispReactors)
{
  // Lives on the test's own stack, so it must be taken off the editor before the test returns, or
  // the editor would keep a dangling pointer.
  OdStaticRxObject<LispReactor> lisp;
  editor()->addLispEngineReactor(&lisp);
  editor()->fire_lispWillStart(nullptr, OdString(u"(+ 1 2)"));
  editor()->removeLispEngineReactor(&lisp);
  editor()->fire_lispWillStart(nullptr, OdString(u"(+ 3 4)"));
  EXPECT_EQ(g_log, QStringList({ "lisp:(+ 1 2)" }));
}

TEST_F(EditorTest, ReplacementEditorTakesTheReactorsOver)
{
  auto ed = make<EditorReactor>("ed");
  editor()->addReactor(ed.get());
  // Only this second editor fires, so one entry is expected.
  OdSmartPtr<OdEditorImpl> other = OdEditorImpl::createObject();
  other->copyReactorsFrom(editor());
  other->fire_sysVarChanged(nullptr, OdString(u"V"));
  EXPECT_EQ(g_log, QStringList({ "ed:changed:V" }));
}

// A reactor that names its variables hears of those alone (in any case), before and after the
// change; one that names none hears every variable; other events reach both.
TEST_F(EditorTest, AReactorThatNamesItsVariablesHearsOfThoseAlone)
{
  auto named = make<EditorReactor>("named");
  auto all = make<EditorReactor>("all");
  editor()->addReactor(named.get(), { QStringLiteral("LTSCALE"), QStringLiteral("OSMODE") });
  editor()->addReactor(all.get());
  // LASTPROMPT is not on the list, ltscale differs from a listed name only in case, and LTSCALEX
  // merely begins like one. So named hears the first and third names and all hears the four, each
  // logged in the case it was fired with.
  for (const char16_t* name : { u"LTSCALE", u"LASTPROMPT", u"ltscale", u"LTSCALEX" }) {
    editor()->fire_sysVarWillChange(nullptr, OdString(name));
    editor()->fire_sysVarChanged(nullptr, OdString(name));
  }
  editor()->fire_beginSave(nullptr, OdString(u"a.dxf"));
  EXPECT_EQ(g_log, QStringList({ "named:will:LTSCALE:app", "all:will:LTSCALE:app", "named:changed:LTSCALE",
                                 "all:changed:LTSCALE", "all:will:LASTPROMPT:app", "all:changed:LASTPROMPT",
                                 "named:will:ltscale:app", "all:will:ltscale:app", "named:changed:ltscale",
                                 "all:changed:ltscale", "all:will:LTSCALEX:app", "all:changed:LTSCALEX",
                                 "named:beginSave", "all:beginSave" }));
}

// The variables heard change in place, go with the reactor to a replacing editor, and are
// forgotten when it leaves: registered again, it hears every variable.
TEST_F(EditorTest, TheVariablesHeardChangeInPlaceAndGoWithTheReactor)
{
  auto first = make<EditorReactor>("first");
  auto second = make<EditorReactor>("second");
  editor()->addReactor(first.get());
  editor()->addReactor(second.get());
  editor()->addReactor(first.get(), { QStringLiteral("GRIDMODE") }); // keeps its place
  EXPECT_EQ(editor()->sysVarsHeard(first.get()), QStringList({ "GRIDMODE" }));
  // No value means no limit, as second was added without a list. The empty list set next is the
  // opposite: second then hears no variable, so only first answers to GRIDMODE.
  EXPECT_EQ(editor()->sysVarsHeard(second.get()), std::nullopt);
  editor()->setSysVarsHeard(second.get(), QStringList());
  editor()->fire_sysVarChanged(nullptr, OdString(u"GRIDMODE"));
  EXPECT_EQ(g_log, QStringList({ "first:changed:GRIDMODE" }));

  g_log.clear();
  OdSmartPtr<OdEditorImpl> other = OdEditorImpl::createObject();
  other->copyReactorsFrom(editor());
  // Reaches neither reactor: first is limited to GRIDMODE and second to an empty list, and both
  // limits came along with the copy.
  other->fire_sysVarChanged(nullptr, OdString(u"LASTPROMPT"));
  other->fire_sysVarChanged(nullptr, OdString(u"GRIDMODE"));
  EXPECT_EQ(g_log, QStringList({ "first:changed:GRIDMODE" }));
  // TearDown clears only the registered editor, so the copy is emptied here.
  other->removeAllReactors();

  g_log.clear();
  // Lifts the limit on second. Then first leaves and returns without a list, so it hears
  // LASTPROMPT too and now stands behind second, as the order in the log shows.
  editor()->setSysVarsHeard(second.get(), std::nullopt);
  editor()->removeReactor(first.get());
  editor()->addReactor(first.get());
  editor()->fire_sysVarChanged(nullptr, OdString(u"LASTPROMPT"));
  EXPECT_EQ(g_log, QStringList({ "second:changed:LASTPROMPT", "first:changed:LASTPROMPT" }));
  // An unregistered reactor is given no variables.
  auto stranger = make<EditorReactor>("stranger");
  // The list is not kept for a reactor that was never added. An answer without a value can
  // therefore mean either an unlimited reactor or an unknown one.
  editor()->setSysVarsHeard(stranger.get(), QStringList({ "X" }));
  EXPECT_EQ(editor()->sysVarsHeard(stranger.get()), std::nullopt);
}
