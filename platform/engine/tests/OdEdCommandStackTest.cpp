/*
 * Exercises the command stack that odedRegCmds() returns: adding commands, looking them up by
 * global or local name and group, removing them, running them, and the notifications sent along
 * the way. Commands and reactor append short tagged strings to one shared log, g_log, so comparing
 * it with a list checks the order of the calls as well as the calls themselves. The fixture
 * attaches its reactor before a test, then detaches it and empties the stack afterwards, because
 * commands left behind would be met by the next test.
 */
#include <gtest/gtest.h>
#include <QStringList>
#include <functional>
#include <vector>
#include "OdEdCommandStack.h"
#include "OdEdException.h"
#include "OdEditorImpl.h"
#include "OdRxObjectImpl.h"

namespace {

// Written by the commands and the reactor, read by the tests. The unnamed namespace gives it
// internal linkage, so the log of the same name in the editor tests is a separate object.
QStringList g_log;

// A command whose names are plain fields, so a test can change them even while the command is
// registered, and whose action is supplied as a function.
class TestCommand : public OdEdCommand
{
public:
  OdString group, global, local;
  std::function<void()> body;
  const OdString groupName() const override { return group; }
  const OdString globalName() const override { return global; }
  // Without a local name the global one stands in, so the command made as EDIT, _MOVE reports
  // _MOVE for both.
  const OdString localName() const override { return local.isEmpty() ? global : local; }
  void execute(OdEdCommandContext*) override
  {
    // Logged before the body runs, so a body that throws still leaves its run entry between the
    // start entry and the cancelled or failed one.
    g_log << "run:" + global.qstr();
    if (body)
      body();
  }
};

// The returned smart pointer is the creator's reference. Where a test writes command(...).get()
// inside addCommand, that pointer is gone at the end of the statement, so the test relies on the
// stack holding a reference of its own.
OdSmartPtr<TestCommand> command(const char16_t* group, const char16_t* global, const char16_t* local = u"")
{
  OdSmartPtr<TestCommand> c = OdRxObjectImpl<TestCommand>::createObject();
  c->group = OdString(group);
  c->global = OdString(global);
  c->local = OdString(local);
  return c;
}

class StackReactor : public OdEdCommandStackReactor
{
public:
  // Handed back by unknownCommand for whatever name is asked; while it is null the reactor offers
  // no command.
  OdEdCommandPtr replacement;
  void commandAdded(OdEdCommand* c) override { g_log << "added:" + c->globalName().qstr(); }
  void commandWillBeRemoved(OdEdCommand* c) override { g_log << "removing:" + c->globalName().qstr(); }
  void commandWillStart(OdEdCommand* c, OdEdCommandContext*) override { g_log << "start:" + c->globalName().qstr(); }
  void commandEnded(OdEdCommand* c, OdEdCommandContext*) override { g_log << "ended:" + c->globalName().qstr(); }
  void commandCancelled(OdEdCommand* c, OdEdCommandContext*) override { g_log << "cancelled:" + c->globalName().qstr(); }
  void commandFailed(OdEdCommand* c, OdEdCommandContext*) override { g_log << "failed:" + c->globalName().qstr(); }
  OdEdCommandPtr unknownCommand(const OdString& name, OdEdCommandContext*) override
  {
    g_log << "unknown:" + name.qstr();
    return replacement;
  }
};

class CommandStackTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    g_log.clear();
    reactor = OdRxObjectImpl<StackReactor>::createObject();
    stack()->addReactor(reactor.get());
  }
  void TearDown() override
  {
    // The reactor comes off first, so emptying the stack below logs nothing.
    stack()->removeReactor(reactor.get());
    // Groups disappear while the loop runs, so the list that groupNames() gives must not change
    // with the removals.
    for (const OdString& g : stack()->groupNames())
      stack()->removeGroup(g);
  }
  static OdEdCommandStack* stack() { return odedRegCmds(); }
  OdSmartPtr<StackReactor> reactor;
};

} // namespace

TEST_F(CommandStackTest, LooksCommandsUpByGlobalAndLocalNameAndGroup)
{
  stack()->addCommand(command(u"DRAW", u"_LINE", u"LINIE").get());
  stack()->addCommand(command(u"DRAW", u"_CIRCLE", u"KREIS").get());
  stack()->addCommand(command(u"EDIT", u"_MOVE").get());
  stack()->addCommand(command(u"EDIT", u"_CHANGE", u"\u00c4NDERN").get());
  EXPECT_EQ(g_log, QStringList({ "added:_LINE", "added:_CIRCLE", "added:_MOVE", "added:_CHANGE" }));

  // Each row holds the name, flags and group passed to lookupCmd and the global name expected
  // back; nullptr marks a lookup that must find nothing.
  struct Case { const char16_t* name; int flags; const char16_t* group; const char16_t* found; };
  const Case cases[] = {
    { u"_line", OdEdCommandStack::kGlobal, u"", u"_LINE" },
    { u"linie", OdEdCommandStack::kLocal, u"", u"_LINE" },
    { u"LINIE", OdEdCommandStack::kGlobal, u"", nullptr },  // a local name is not a global one
    { u"_LINE", OdEdCommandStack::kLocal, u"", nullptr },
    { u"kreis", 0, u"", u"_CIRCLE" },                        // 0 looks at both
    { u"Kreis", 3, u"draw", u"_CIRCLE" },
    { u"_MOVE", 3, u"DRAW", nullptr },                       // wrong group
    { u"_MOVE", 3, u"EDIT", u"_MOVE" },
    { u"NOSUCH", 3, u"", nullptr },
    { u"\u00e4ndern", OdEdCommandStack::kLocal, u"", u"_CHANGE" }, // case beyond ASCII
    { u"_CHANGE", OdEdCommandStack::kGlobal, u"edit", u"_CHANGE" },
    { u"_m", 3, u"", nullptr },                               // no prefix matching
  };
  for (const Case& c : cases) {
    OdEdCommandPtr cmd = stack()->lookupCmd(OdString(c.name), c.flags, OdString(c.group));
    // The null check is fatal because the next statement dereferences cmd.
    if (c.found)
      ASSERT_FALSE(cmd.isNull()) << QString::fromUtf16(c.name).toStdString();
    if (c.found)
      EXPECT_EQ(cmd->globalName(), OdString(c.found));
    else
      EXPECT_TRUE(cmd.isNull()) << QString::fromUtf16(c.name).toStdString();
  }

  // Walking the stack must meet the four commands added above, and walking DRAW only its two.
  int n = 0;
  for (OdRxIteratorPtr it = stack()->newIterator(); !it->done(); it->next())
    ++n;
  EXPECT_EQ(n, 4);
  n = 0;
  for (OdRxIteratorPtr it = stack()->newGroupIterator(OdString(u"DRAW")); !it->done(); it->next())
    ++n;
  EXPECT_EQ(n, 2);
}

TEST_F(CommandStackTest, LookupsFollowTheCommandsAddedAndRemoved)
{
  // The first command of a name, in the order of the groups, answers; commands added or
  // removed after a lookup count at the next one.
  stack()->addCommand(command(u"FIRST", u"_ERASE", u"WEG").get());
  // These lookups come before the additions below, so a result remembered from them, the miss on
  // _ZOOM included, would show up as a wrong answer later.
  ASSERT_FALSE(stack()->lookupCmd(OdString(u"weg")).isNull());
  EXPECT_TRUE(stack()->lookupCmd(OdString(u"_ZOOM")).isNull());
  stack()->addCommand(command(u"SECOND", u"WEG").get());
  stack()->addCommand(command(u"SECOND", u"_ZOOM").get());
  EXPECT_FALSE(stack()->lookupCmd(OdString(u"_zoom")).isNull());
  const auto globalOf = [](const OdEdCommandPtr& c) { return c.isNull() ? QString() : c->globalName().qstr(); };
  // WEG is the local name of _ERASE in FIRST and the global name of the command in SECOND.
  // Restricted to global names the lookup passes over _ERASE; with the default flags FIRST is
  // asked before SECOND and _ERASE wins.
  EXPECT_EQ(globalOf(stack()->lookupCmd(OdString(u"weg"), OdEdCommandStack::kGlobal)), "WEG");
  EXPECT_EQ(globalOf(stack()->lookupCmd(OdString(u"WEG"))), "_ERASE");
  // With FIRST gone the same name falls through to SECOND, and _ERASE gives a null pointer, which
  // globalOf turns into an empty string.
  stack()->removeGroup(OdString(u"FIRST"));
  EXPECT_EQ(globalOf(stack()->lookupCmd(OdString(u"WEG"))), "WEG");
  EXPECT_EQ(globalOf(stack()->lookupCmd(OdString(u"_ERASE"))), "");

  // A command whose name changed while it was on the stack is no longer found by its old one.
  OdSmartPtr<TestCommand> renamed = command(u"SECOND", u"_OLD");
  stack()->addCommand(renamed.get());
  ASSERT_FALSE(stack()->lookupCmd(OdString(u"_OLD")).isNull());
  // No call tells the stack of this change, so a lookup has to go by the name the command reports
  // at that moment.
  renamed->global = OdString(u"_NEW");
  EXPECT_TRUE(stack()->lookupCmd(OdString(u"_OLD")).isNull());
  EXPECT_EQ(stack()->lookupCmd(OdString(u"_NEW")).get(), renamed.get());
}

// Commands by the hundred, as an add-on defines and drops them, removed one by one in two
// rounds: every lookup, listing and duplicate check follows each step, and a group whose last
// command goes is gone.
TEST_F(CommandStackTest, ManyCommandsComeAndGoOneByOne)
{
  stack()->addCommand(command(u"BEFORE", u"C7").get());
  // Keeps a reference to each command, so the pointers can still be compared or passed to
  // removeCmd after the stack has let the commands go.
  std::vector<OdSmartPtr<TestCommand>> bulk;
  for (int i = 0; i < 300; ++i) {
    // The QString made here lives to the end of the full expression, so the pointer from utf16()
    // stays valid throughout the call to command().
    bulk.push_back(command(u"BULK", reinterpret_cast<const char16_t*>(QStringLiteral("C%1").arg(i).utf16())));
    stack()->addCommand(bulk.back().get());
  }
  stack()->addCommand(command(u"AFTER", u"C8").get());
  // Duplicates are judged without regard to case: c299 collides with C299, the last command the
  // loop added.
  EXPECT_THROW(stack()->addCommand(command(u"BULK", u"c299").get()), OdError);
  const auto count = [](const char16_t* group) {
    int n = 0;
    for (OdRxIteratorPtr it = stack()->newGroupIterator(OdString(group)); !it->done(); it->next())
      ++n;
    return n;
  };
  // Asks with a small c although the names were registered with a capital, so a hit also depends
  // on matching without regard to case.
  const auto found = [](int i, const char16_t* group = u"") {
    return stack()->lookupCmd(OdString(reinterpret_cast<const char16_t*>(QStringLiteral("c%1").arg(i).utf16())), 0,
                              OdString(group));
  };
  EXPECT_EQ(count(u"BULK"), 300);
  // C7 of the earlier group answers first; C8 of BULK before the later group's.
  EXPECT_EQ(found(7).get(), stack()->newGroupIterator(OdString(u"BEFORE"))->object().get());
  EXPECT_EQ(found(8).get(), bulk[8].get());
  // Round 0 removes the even numbers and round 1 the odd ones. After round 0 a lookup in BULK
  // gives bulk[i] for odd i and null for even i, with 150 commands left; after round 1 each lookup
  // there gives null.
  for (int round = 0; round < 2; ++round) {
    for (int i = round; i < 300; i += 2)
      stack()->removeCmd(bulk[size_t(i)].get());
    for (int i = 0; i < 300; ++i)
      EXPECT_EQ(found(i, u"BULK").get(), i % 2 == 1 && round == 0 ? bulk[size_t(i)].get() : nullptr) << i;
    EXPECT_EQ(count(u"BULK"), round == 0 ? 150 : 0);
  }
  EXPECT_FALSE(stack()->groupNames().contains(OdString(u"BULK")));
  // C7 of BEFORE and C8 of AFTER still answer, since only the entries of BULK were removed.
  EXPECT_FALSE(found(7).isNull());
  EXPECT_FALSE(found(8).isNull());
  // Removing a command that is no longer registered is an error; the pointer itself is still valid
  // because bulk holds the command.
  EXPECT_THROW(stack()->removeCmd(bulk[0].get()), OdError);
  // The name is free again.
  stack()->addCommand(command(u"BULK", u"C299").get());
  EXPECT_FALSE(found(299, u"BULK").isNull());
}

TEST_F(CommandStackTest, DuplicatesAndMissingEntriesAreErrors)
{
  stack()->addCommand(command(u"G", u"_A").get());
  // Caught by hand because the error code is compared too; FAIL() covers the case where nothing is
  // thrown.
  try {
    stack()->addCommand(command(u"G", u"_a").get());
    FAIL();
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), eDuplicateKey);
  }
  stack()->addCommand(command(u"H", u"_A").get()); // the same name in another group is fine
  EXPECT_THROW(stack()->removeCmd(OdString(u"G"), OdString(u"_B")), OdError);
  EXPECT_THROW(stack()->removeGroup(OdString(u"NONE")), OdError);
  EXPECT_THROW(stack()->addCommand(nullptr), OdError);
}

TEST_F(CommandStackTest, RemovesCommandsAndGroupsWithNotifications)
{
  stack()->addCommand(command(u"PdfUnderlay", u"_PDFATTACH").get());
  stack()->addCommand(command(u"PdfUnderlay", u"_PDFCLIP").get());
  stack()->addCommand(command(u"OTHER", u"_KEEP").get());
  // Drops the three added entries, so the comparison below sees the removals alone.
  g_log.clear();
  stack()->removeGroup(OdString(u"PdfUnderlay"));
  EXPECT_EQ(g_log, QStringList({ "removing:_PDFATTACH", "removing:_PDFCLIP" }));
  EXPECT_TRUE(stack()->lookupCmd(OdString(u"_PDFCLIP")).isNull());
  EXPECT_FALSE(stack()->lookupCmd(OdString(u"_KEEP")).isNull());
  // Group and name are given in another case than they were registered in, and the command is
  // still found.
  stack()->removeCmd(OdString(u"other"), OdString(u"_keep"));
  EXPECT_TRUE(stack()->lookupCmd(OdString(u"_KEEP")).isNull());
}

TEST_F(CommandStackTest, ExecuteNotifiesStartAndEndCancelAndFailure)
{
  // These commands go to executeCommand directly and are not added to the stack first.
  auto ok = command(u"G", u"_OK");
  auto cancel = command(u"G", u"_CANCEL");
  cancel->body = []() { throw OdEdCancel(); };
  auto fail = command(u"G", u"_FAIL");
  fail->body = []() { throw OdError(eInvalidInput); };
  g_log.clear();
  stack()->executeCommand(ok.get(), nullptr);
  // The exception reaches the caller, but the reactor is told as well: OdEdCancel leads to
  // commandCancelled and the OdError below to commandFailed. Neither command gets an ended entry.
  EXPECT_THROW(stack()->executeCommand(cancel.get(), nullptr), OdEdCancel);
  EXPECT_THROW(stack()->executeCommand(fail.get(), nullptr), OdError);
  EXPECT_EQ(g_log, QStringList({ "start:_OK", "run:_OK", "ended:_OK", "start:_CANCEL", "run:_CANCEL",
                                 "cancelled:_CANCEL", "start:_FAIL", "run:_FAIL", "failed:_FAIL" }));
}

TEST_F(CommandStackTest, EditorForwardsCommandEventsAndUnknownNamesAskTheReactors)
{
  auto c = command(u"G", u"_X");
  g_log.clear();
  // Fired on the editor and not on the stack, yet the reactor attached to the stack hears it.
  dynamic_cast<OdEditorImpl*>(odedEditor())->fire_commandWillStart(c.get(), nullptr);
  EXPECT_EQ(g_log, QStringList({ "start:_X" }));
  // With no replacement set the answer is null; once the reactor offers c, that same object comes
  // back to the caller.
  EXPECT_TRUE(odedFireUnknownCommand(OdString(u"FOO"), nullptr).isNull());
  reactor->replacement = c;
  EXPECT_EQ(odedFireUnknownCommand(OdString(u"FOO"), nullptr).get(), c.get());
  reactor->replacement = nullptr;
}

TEST_F(CommandStackTest, UndefinedCommandKeepsItsFlag)
{
  auto c = command(u"G", u"_U");
  EXPECT_FALSE(c->isUndefined());
  // The flag is kept by the command object, which is on no stack here, and undefine(false) takes
  // it back.
  c->undefine(true);
  EXPECT_TRUE(c->flags() & OdEdCommand::kUndefined);
  c->undefine(false);
  EXPECT_FALSE(c->isUndefined());
}
