// Action records: which replay as input, the chains they replay as, their copies, and the
// selection keywords.
#include <gtest/gtest.h>

#include "CFxActionMacroImpl.h"
#include "CFxActionMacroManagerImpl.h"
#include "CFxSystemServices.h"
#include "CFxActionRecordsImpl.h"
#include "OdError.h"

namespace {

OdResBufPtr Node(int type) { return OdResBuf::newRb(type); }
OdResBufPtr Text(const char* text) { return OdResBuf::newRb(OdResBuf::kRtString, OdString(QString::fromUtf8(text))); }
OdResBufPtr Point(double x, double y, double z = 0)
{
  return OdResBuf::newRb(OdResBuf::kRtPoint3d, OdGePoint3d(x, y, z));
}

// The chain as text: "5005 LINE | 5009 (1,2,0) | -5002".
QString Describe(const OdResBuf* chain)
{
  // A null chain gives an empty text, since the loop body does not run and joining no parts gives
  // nothing. That is how a case can expect no chain at all.
  QStringList parts;
  for (const OdResBuf* n = chain; n; n = n->next()) {
    QString part = QString::number(n->restype());
    switch (n->restype()) {
      // The blank goes in before the text whatever its length, so an empty string node reads as
      // "5005 " with a trailing blank. The picked selection below expects exactly that at its end.
      case OdResBuf::kRtString: part += QLatin1Char(' ') + n->getString().qstr(); break;
      case OdResBuf::kRtPoint3d: {
        const OdGePoint3d p = n->getPoint3d();
        // Doubles are formatted in their shortest form, so a point at 1.0, 2.0, 0.0 reads
        // "(1,2,0)" and the expected texts need no decimals.
        part += QStringLiteral(" (%1,%2,%3)").arg(p.x).arg(p.y).arg(p.z);
        break;
      }
      case OdResBuf::kRtDouble:
      case OdResBuf::kRtAngle: part += QLatin1Char(' ') + QString::number(n->getDouble()); break;
      case OdResBuf::kRtInt32: part += QLatin1Char(' ') + QString::number(n->getInt32()); break;
      // Types without a case show their number alone, which is all there is to compare for
      // statuses such as 5000 and -5002. A value held by some other type would not show in the
      // text.
      default: break;
    }
    parts << part;
  }
  return parts.join(QStringLiteral(" | "));
}

// Builds the record a prompt would leave, without running a prompt. The status, the result and the
// typed text are set separately so that a test can make them disagree and see which one the replay
// uses.
OdSmartPtr<CFxUserInteractionImpl> Input(int mode, int status, const OdResBufPtr& result, const char* raw = "")
{
  auto r = NewRecord<CFxUserInteractionImpl>(mode);
  r->SetReturnStatus(status);
  r->SetResult(result);
  r->SetRawInput(CFxString(QString::fromUtf8(raw)));
  return r;
}

// Lets a selection step be written inline. An empty list gives an empty array, which the steps for
// keywords without points use.
OdArray<OdGePoint3d> Points(std::initializer_list<OdGePoint3d> points)
{
  OdArray<OdGePoint3d> a;
  for (const OdGePoint3d& p : points)
    a.append(p);
  return a;
}

} // namespace

TEST(ActionRecords, OnlyCommandsInputsAndSelectionsReplayAsInput)
{
  EXPECT_TRUE(NewRecord<CFxUserCommandImpl>(CFxString("_LINE"), CFxString("LINE"), false)->HasInput());
  EXPECT_TRUE(NewRecord<CFxUserInteractionImpl>(0)->HasInput());
  EXPECT_TRUE(NewRecord<CFxUserSelectionImpl>(2)->HasInput());
  const CFxActionRecordPtr others[] = {
      NewRecord<CFxPropertyChangedImpl>(), NewRecord<CFxObjectAddedImpl>(), NewRecord<CFxObjectModifiedImpl>(),
      NewRecord<CFxSysVarChangedImpl>(CFxString("CLAYER")), NewRecord<CFxCustomActionImpl>()};
  // The two answers must agree: a record that says it has no input also gives a null chain, not an
  // empty node.
  for (const CFxActionRecordPtr& r : others) {
    EXPECT_FALSE(r->HasInput());
    EXPECT_TRUE(r->GetInput().isNull());
  }
}

TEST(ActionRecords, InputChainsFollowTheStatus)
{
  // One answered prompt and the text of the chain it must replay as. An empty chain text stands
  // for a null chain, because Describe gives the same for both.
  struct Case
  {
    int mode;
    int status;
    OdResBufPtr result;
    const char* raw;
    const char* chain;
  };
  // Result and typed text differ on purpose, to show which one is replayed. The angle holds
  // 0.785398 but replays as the text 45; the keyword typed as w replays as the result's _Window;
  // the cancel has a point as its result, yet replays as -5002 alone.
  const Case cases[] = {
      {0, 5100, Point(1, 2), "1,2", "5009 (1,2,0)"},
      {1, 5100, OdResBuf::newRb(OdResBuf::kRtAngle, 0.785398), "45", "5005 45"},    // a typed angle as typed
      {2, 5100, OdResBuf::newRb(OdResBuf::kRtDouble, 45.0), "45", "5001 45"},       // a distance as its value
      {7, -5005, Text("_Window"), "w", "5005 _Window"},
      {0, -5002, Point(1, 2), "", "-5002"},                                            // a cancel, result or not
      {9, 5100, OdResBuf::newRb(OdResBuf::kRtInt32, OdInt32(7)), "7", "5010 7"},
      {6, 5000, OdResBufPtr(), "", "5000"},
      {6, 5100, OdResBufPtr(), "", ""},                                                // no result: nothing
  };
  for (const Case& c : cases) {
    const auto r = Input(c.mode, c.status, c.result, c.raw);
    EXPECT_EQ(Describe(r->GetInput().get()), QString::fromUtf8(c.chain)) << c.mode << " " << c.status;
  }
}

TEST(ActionRecords, SelectionChainsReplayEachStepByItsKeyword)
{
  // A step of mode 0 has no keyword and adds just its point. The step of mode 3 adds its keyword
  // first and then both corners in the order given, and this chain closes with an empty string.
  auto picked = NewRecord<CFxUserSelectionImpl>(2);
  picked->AddStep(0, Points({OdGePoint3d(1, 2, 0)}));
  picked->AddStep(3, Points({OdGePoint3d(0, 0, 0), OdGePoint3d(5, 5, 0)}));
  EXPECT_EQ(Describe(picked->GetInput().get()), QStringLiteral("5009 (1,2,0) | 5005 _CWINDOW | 5009 (0,0,0) | 5009 (5,5,0) | 5005 "));

  // The box step also puts its keyword before its two corners, but here the chain ends with the
  // second corner and has no closing string.
  auto box = NewRecord<CFxUserSelectionImpl>(2);
  box->AddStep(1, Points({OdGePoint3d(0, 0, 0), OdGePoint3d(5, 5, 0)}));
  EXPECT_EQ(Describe(box->GetInput().get()), QStringLiteral("5005 _BOX | 5009 (0,0,0) | 5009 (5,5,0)"));

  // Modes 7 and 12 carry no points, so each adds its keyword alone. Their place before the picked
  // point matters, because a _REMOVE changes what the picks after it do.
  auto modes = NewRecord<CFxUserSelectionImpl>(2);
  modes->AddStep(7, Points({}));
  modes->AddStep(12, Points({}));
  modes->AddStep(0, Points({OdGePoint3d(3, 4, 0)}));
  EXPECT_EQ(Describe(modes->GetInput().get()), QStringLiteral("5005 _ALL | 5005 _REMOVE | 5009 (3,4,0)"));

  // The same record goes through three statuses with its steps untouched, so the status alone
  // decides. With -5005 the steps stay and the keyword follows them; with -5001 there is no chain
  // at all; with -5002 the steps give way to the status.
  modes->SetReturnStatus(-5005);
  modes->SetResult(Text("Undo"));
  EXPECT_EQ(Describe(modes->GetInput().get()), QStringLiteral("5005 _ALL | 5005 _REMOVE | 5009 (3,4,0) | 5005 Undo"));
  modes->SetReturnStatus(-5001);
  EXPECT_TRUE(modes->GetInput().isNull());
  modes->SetReturnStatus(-5002);
  EXPECT_EQ(Describe(modes->GetInput().get()), QStringLiteral("-5002"));

  // A mode 0 step without a point can be added and counted, but it cannot be replayed, so the
  // error comes when the chain is built. With one step the valid index is 0, hence the throws for
  // 1.
  auto empty = NewRecord<CFxUserSelectionImpl>(0);
  empty->AddStep(0, Points({}));
  EXPECT_THROW(empty->GetInput(), OdError);
  EXPECT_EQ(empty->GetStepCount(), 1u);
  EXPECT_THROW(empty->GetStepMode(1), OdError);
  EXPECT_THROW(empty->GetStepPoints(1), OdError);
}

TEST(ActionRecords, CommandChainsHoldTheAnswersOfTheirInputsOnly)
{
  auto line = NewRecord<CFxUserCommandImpl>(CFxString("_LINE"), CFxString("LINE"), false);
  // Inputs and an effect are interleaved. The chain starts with the name as given first, _LINE,
  // then takes the answers in their order; the property change between them leaves no gap.
  line->GetActions().append(Input(0, 5100, Point(0, 0), "0,0"));
  line->GetActions().append(NewRecord<CFxPropertyChangedImpl>());
  line->GetActions().append(Input(0, 5100, Point(5, 5), "5,5"));
  // An input without a result still counts when its status replays by itself: 5000 becomes the
  // last node of the chain.
  line->GetActions().append(Input(0, 5000, OdResBufPtr()));
  EXPECT_EQ(Describe(line->GetInput().get()), QStringLiteral("5005 _LINE | 5009 (0,0,0) | 5009 (5,5,0) | 5000"));

  // A macro recorded while it played replays its own actions, not its name.
  auto macro = NewRecord<CFxUserCommandImpl>(CFxString("BOXY"), CFxString("BOXY"), true);
  EXPECT_TRUE(macro->GetInput().isNull());
  // The line record itself is nested, not a copy, so both chains below come from the same object.
  // They must be equal, which shows that BOXY adds nothing in front.
  macro->GetActions().append(CFxActionRecordPtr(line.get()));
  EXPECT_EQ(Describe(macro->GetInput().get()), Describe(line->GetInput().get()));
}

TEST(ActionRecords, RecordsHandedToACommandKeepTheirOrderWhereverTheyAreKept)
{
  // Handed over when the command ends (a block of the pool; more than its largest block too),
  // handed again, appended to the array: each command replays and writes as one whose records
  // were all appended.
  const std::size_t before = CFxActionRecordPool::LiveBlocks();
  // With the variable change added below, the command is handed 2, 4 and 41 records. Each round
  // makes its own commands and vectors, so everything they hold is released before the block count
  // is compared after the loop.
  for (const int count : {1, 3, 40}) {
    std::vector<CFxActionRecordPtr> handed;
    for (int i = 0; i < count; ++i)
      handed.push_back(Input(0, 5100, Point(i, 1), "x"));
    handed.push_back(NewRecord<CFxSysVarChangedImpl>(CFxString("CLAYER")));
    auto held = NewRecord<CFxUserCommandImpl>(CFxString("_LINE"), CFxString("LINE"), false);
    auto plain = NewRecord<CFxUserCommandImpl>(CFxString("_LINE"), CFxString("LINE"), false);
    // The plain command is filled before the hand-over, so the test does not depend on what
    // TakeActions leaves in the vector.
    for (const CFxActionRecordPtr& r : handed)
      plain->GetActions().append(r);
    held->TakeActions(handed.data(), handed.size());
    EXPECT_EQ(held->ActionCount(), unsigned(count + 1));
    // Writes a macro holding the one command, so two commands can be compared by their file text,
    // nested records included.
    const auto bytes = [](const CFxActionRecordPtr& command) {
      CFxActionRecordArray records;
      records.append(command);
      return CFxActionMacroImpl::ToBytes(CFxString("M"), records);
    };
    EXPECT_EQ(Describe(held->GetInput().get()), Describe(plain->GetInput().get())) << count;
    EXPECT_EQ(bytes(CFxActionRecordPtr(held.get())), bytes(CFxActionRecordPtr(plain.get()))) << count;
    // A second hand-over to a command that already holds records must add behind them, as append
    // does for the plain one.
    std::vector<CFxActionRecordPtr> more{Input(6, 5100, Text("Walls"), "Walls")};
    plain->GetActions().append(more.front());
    held->TakeActions(more.data(), more.size());
    EXPECT_EQ(bytes(CFxActionRecordPtr(held.get())), bytes(CFxActionRecordPtr(plain.get()))) << count;
    auto unasked = NewRecord<CFxUserCommandImpl>(CFxString("_LINE"), CFxString("LINE"), false);
    // The vector is refilled from the plain command, which by now holds count + 2 records. For a
    // count of 40 that makes 42 in a single hand-over.
    handed.assign(plain->GetActions().begin(), plain->GetActions().end());
    unasked->TakeActions(handed.data(), handed.size());
    // The cast picks the const GetActions, called here with nothing asked of the command since the
    // hand-over. It must still give the whole array, and comparing pointers proves these are the
    // same records in the same order.
    const CFxActionRecordArray& actions = static_cast<const CFxUserCommandImpl&>(*unasked).GetActions();
    ASSERT_EQ(actions.size(), plain->GetActions().size()) << count;
    for (unsigned i = 0; i < actions.size(); ++i)
      EXPECT_EQ(actions[i].get(), plain->GetActions()[i].get()) << count << " " << i;
  }
  // Every record and block given back with the commands.
  EXPECT_EQ(CFxActionRecordPool::LiveBlocks(), before);
}

TEST(ActionRecords, CopiesOfCommandsTakeTheirNestedRecordsOnlyThroughTheMacro)
{
  auto line = NewRecord<CFxUserCommandImpl>(CFxString("_LINE"), CFxString("LINE"), false);
  line->SetRestoreSelection(true);
  line->GetActions().append(Input(0, 5100, Point(0, 0)));
  line->GetActions().append(NewRecord<CFxObjectAddedImpl>());
  // Cloning the command by itself copies its own settings, here the restore flag, but leaves the
  // nested array empty. Code that needs the nested records has to go through CopyActions.
  const OdRxObjectPtr clone = line->clone();
  auto* copied = dynamic_cast<CFxUserCommandImpl*>(clone.get());
  ASSERT_NE(copied, nullptr);
  EXPECT_TRUE(copied->GetActions().isEmpty());
  EXPECT_TRUE(copied->GetRestoreSelection());

  CFxActionRecordArray records;
  records.append(CFxActionRecordPtr(line.get()));
  records.append(NewRecord<CFxSysVarChangedImpl>(CFxString("CLAYER")));
  const CFxActionMacroImplPtr macro = CFxActionMacroImpl::Create();
  // CopyActions filters at both levels and makes new records: the command found afterwards is
  // another object than line, yet replays as the same chain.
  macro->CopyActions(records);
  ASSERT_EQ(macro->GetActionCount(), 1u);  // the variable change is not kept
  const auto* command = dynamic_cast<const CFxUserCommand*>(macro->GetAction(0));
  ASSERT_NE(command, nullptr);
  ASSERT_EQ(command->GetActions().size(), 1u);  // the object added is not kept
  EXPECT_EQ(Describe(command->GetInput().get()), Describe(line->GetInput().get()));
  EXPECT_NE(command, line.get());
  EXPECT_THROW(macro->GetAction(1), OdError);
}

TEST(ActionRecords, SelectionStepsAreCountedAndCheckedAndCopiesOfUnansweredRecordsHaveNoResult)
{
  auto selection = NewRecord<CFxUserSelectionImpl>(2);
  // Three steps with 2, 3 and 0 points, so the count of steps cannot be confused with a count of
  // points. Index 1 is the step of mode 6, whose keyword is _FENCE; index 3 is the first one out
  // of range.
  selection->AddStep(2, Points({ OdGePoint3d(0, 0, 0), OdGePoint3d(1, 1, 0) }));
  selection->AddStep(6, Points({ OdGePoint3d(0, 0, 0), OdGePoint3d(2, 0, 0), OdGePoint3d(2, 2, 0) }));
  selection->AddStep(11, OdArray<OdGePoint3d>());
  ASSERT_EQ(selection->GetStepCount(), 3u);
  EXPECT_EQ(selection->GetStepKeyword(1).toQString(), QStringLiteral("_FENCE"));
  EXPECT_EQ(selection->GetStepPoints(1).size(), 3u);
  EXPECT_THROW(selection->GetStepMode(3), OdError);
  EXPECT_THROW(selection->GetStepKeyword(3), OdError);
  EXPECT_THROW(selection->GetStepPoints(3), OdError);
  // Without the set it was made for (a record read from a file), capturing takes nothing.
  selection->CaptureSelection();
  EXPECT_TRUE(selection->GetHandles().empty());
  EXPECT_TRUE(selection->GetClasses().empty());

  // A cancelled prompt has no result, nor has its copy.
  const auto cancelled = Input(0, -5002, OdResBufPtr());
  const OdRxObjectPtr copy = cancelled->clone();
  const auto* input = dynamic_cast<const CFxUserInteractionImpl*>(copy.get());
  ASSERT_NE(input, nullptr);
  EXPECT_TRUE(input->GetResult().isNull());
  EXPECT_EQ(input->GetReturnStatus(), -5002);
}

TEST(ActionRecords, VariableRecordsKeepTheirOwnCopyOfTheValue)
{
  auto record = NewRecord<CFxSysVarChangedImpl>(CFxString("CLAYER"));
  OdResBufPtr value = Text("Walls");
  record->SetValue(value);
  // The caller's node is changed after it was set. The record must still say Walls, so SetValue
  // cannot merely keep the pointer it was given.
  value->setString(OdString(u"Doors"));
  EXPECT_EQ(record->GetValue()->getString().qstr(), QStringLiteral("Walls"));
}

TEST(ActionRecords, SelectionKeywords)
{
  // Keywords match whatever their case, but the leading underscore is required. Modes 0 and 13
  // give an empty keyword and do not throw, unlike a step index out of range.
  EXPECT_TRUE(IsSelectionModeKeyword(OdString(u"_window")));
  EXPECT_TRUE(IsSelectionModeKeyword(OdString(u"_Remove")));
  EXPECT_FALSE(IsSelectionModeKeyword(OdString(u"WINDOW")));
  EXPECT_FALSE(IsSelectionModeKeyword(OdString()));
  EXPECT_EQ(GetSelectionModeKeyword(3).toQString(), QStringLiteral("_CWINDOW"));
  EXPECT_TRUE(GetSelectionModeKeyword(0).isEmpty());
  EXPECT_TRUE(GetSelectionModeKeyword(13).isEmpty());
}

TEST(ActionRecords, APropertyRecordWithoutAnObjectHasNoClassOrHandle)
{
  // The value and the tag are the last two arguments. Without an object the record still answers
  // from what it was built with: the handle is 0 and the value 3 comes back.
  auto record = NewRecord<CFxPropertyChangedImpl>(nullptr, nullptr, CFxVariant(3), CFxVariant());
  EXPECT_EQ(record->GetObjectClass(), nullptr);
  EXPECT_EQ(record->GetObjectHandle().value(), 0u);
  EXPECT_EQ(record->GetValue(nullptr), CFxVariant(3));
  EXPECT_TRUE(record->GetTag(nullptr).IsEmpty());
}

TEST(ActionRecords, CustomActionsHandTheirDataBack)
{
  int owner = 0;
  // The owner is compared as an address and not read, so a local variable serves. An index past
  // the data throws std::out_of_range here, not the OdError of the selection steps.
  auto record = NewRecord<CFxCustomActionImpl>(&owner, std::vector<CFxCustomActionData>{{QStringLiteral("a"), 1}});
  EXPECT_EQ(record->GetOwner(), &owner);
  ASSERT_EQ(record->GetDataCount(), 1u);
  EXPECT_EQ(record->GetData(0).GetValue().toInt(), 1);
  EXPECT_THROW(record->GetData(1), std::out_of_range);
}

// Records live in the pool while anything holds them; once the last is gone the pool keeps one
// piece at most, so a long recording's memory goes back when its records go.
TEST(ActionRecords, ThePoolGivesItsPiecesBackWhenTheLastRecordGoes)
{
  const std::size_t before = CFxActionRecordPool::LiveBlocks();
  {
    // This scope must close before the last checks, because the array holds the references that
    // keep the records alive.
    CFxActionRecordArray records;
    for (int i = 0; i < 20000; ++i) {
      auto command = NewRecord<CFxUserCommandImpl>(CFxString("_LINE"), CFxString("LINE"), false);
      auto input = NewRecord<CFxUserInteractionImpl>(0);
      input->SetResult(OdResBuf::newRb(OdResBuf::kRtPoint3d, OdGePoint3d(i, i, 0)));
      command->GetActions().append(CFxActionRecordPtr(input.get()));
      records.append(CFxActionRecordPtr(command.get()));
    }
    // Two records a round for 20000 rounds make 40000 blocks exactly, so neither the results nor
    // the nested arrays may count as blocks of this pool.
    EXPECT_EQ(CFxActionRecordPool::LiveBlocks(), before + 40000);
    EXPECT_GT(CFxActionRecordPool::HeldBytes(), 20000u * 64u);
    // The values survive the company of many others.
    const auto* last = dynamic_cast<const CFxUserCommandImpl*>(records[19999].get());
    ASSERT_NE(last, nullptr);
    // The first node of the chain is the command's name, so the answer is the second. It is kept
    // in its own smart pointer because the chain itself is a temporary.
    const OdResBufPtr answer = last->GetInput()->next();
    ASSERT_FALSE(answer.isNull());
    EXPECT_EQ(answer->getPoint3d(), OdGePoint3d(19999, 19999, 0));
  }
  EXPECT_EQ(CFxActionRecordPool::LiveBlocks(), before);
  // The limit holds just when nothing was alive before the test; blocks held elsewhere would keep
  // their own pieces in the pool.
  if (before == 0)
    EXPECT_LE(CFxActionRecordPool::HeldBytes(), 64u * 1024u);
}

// Without a profile's data folder there is no macro folder and no file path, rather than a folder
// at the top of the file system (which ACTPATH would then keep).
TEST(ActionMacroFolder, WithoutADataFolderNoMacroHasAFile)
{
  // The test depends on no services being registered, which is what leaves the manager without a
  // data folder. If something registers them earlier in the run, it stops here instead of giving
  // misleading failures.
  ASSERT_EQ(GetFxSystemServices(), nullptr);
  CFxActionMacroManagerImpl manager;
  EXPECT_EQ(manager.GetMacroFolder(), QString());
  EXPECT_EQ(manager.GetMacroFilePath(CFxString("BOXY")), QString());
}
