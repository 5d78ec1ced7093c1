// The recorder on its own: its states, how commands nest and which leave a record, what each
// prompt kind records, and the steps of a selection.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QImage>
#include <QPainter>

#include "CFxActionMacro.h"
#include "CFxActionRecorderImpl.h"
#include "CFxExpressionParser.h"
#include "CFxInputPointManagerImpl.h"
#include "CFxSystemServicesFake.h"
#include "CommandContextDocument.h"
#include "EngineDatabaseScope.h"
#include "CFxMessageBox.h"
#include "FakeUserIO.h"
#include "OdEdCommand.h"
#include "OdStaticRxObject.h"

namespace {

// A command stripped to what the recorder can ask of it: names, flags and group. Its execute is
// empty because the tests never run it; they call the recorder's command callbacks themselves, in
// the order the engine would.
class Command : public OdEdCommand
{
public:
  Command(const char16_t* name, OdInt32 flags = 0, const OdString& group = OdString(u"TEST"))
      : m_name(name), m_flags(flags), m_group(group)
  {
  }
  const OdString groupName() const override { return m_group; }
  // The global name is the local one with an underscore in front, which is why LINE shows up as
  // "_LINE" in the expected trees and -LAYER as "_-LAYER".
  const OdString globalName() const override { return OdString(u"_") + m_name; }
  const OdString localName() const override { return m_name; }
  OdInt32 flags() const override { return m_flags; }
  void execute(OdEdCommandContext*) override {}

private:
  OdString m_name;
  OdInt32 m_flags;
  OdString m_group;
};

using StaticCommand = OdStaticRxObject<Command>;

// The tree of records as text: "_LINE(0 5100, 0 5000)".
QString Tree(const CFxActionRecordArray& records)
{
  // Each record becomes one part and the parts are joined with ", ". A command calls Tree again
  // for the records inside it, so nesting of any depth appears as nested brackets and an empty
  // array gives an empty string.
  QStringList parts;
  for (const CFxActionRecordPtr& r : records) {
    if (const auto* c = dynamic_cast<const CFxUserCommandImpl*>(r.get())) {
      QString text = c->NameText();
      // The star sets a macro's command apart from an ordinary one, as in "_BOXY*".
      if (c->IsActionMacro())
        text += QLatin1Char('*');
      // A command without inner records prints as its bare name, with no empty brackets.
      if (!c->GetActions().isEmpty())
        text += QLatin1Char('(') + Tree(c->GetActions()) + QLatin1Char(')');
      parts << text;
    } else if (const auto* i = dynamic_cast<const CFxUserInteractionImpl*>(r.get())) {
      const OdResBufPtr result = i->GetResult();
      // Prints mode, return status and the type of the result. A prompt that kept no result prints
      // 0 as its type, so a point prompt ended with -5002 reads "0 -5002 0".
      parts << QStringLiteral("%1 %2 %3").arg(i->GetMode()).arg(i->GetReturnStatus()).arg(result.isNull() ? 0 : result->restype());
    } else if (const auto* s = dynamic_cast<const CFxUserSelectionImpl*>(r.get())) {
      QString text = QStringLiteral("sel%1").arg(s->GetMode());
      // Each step prints as its mode and its number of points: a step of mode 2 with two corners
      // reads "2/2", a step without points "7/0".
      for (unsigned k = 0; k < s->GetStepCount(); ++k)
        text += QStringLiteral(" %1/%2").arg(s->GetStepMode(k)).arg(s->GetStepPoints(k).size());
      parts << text;
    } else if (dynamic_cast<const CFxPropertyChanged*>(r.get())) {
      parts << QStringLiteral("property");
    } else {
      parts << QStringLiteral("other");
    }
  }
  return parts.join(QStringLiteral(", "));
}

} // namespace

// Recording and listening are two separate states: a pause ends the listening while the recording
// stays open, and a stop ends both. Playing is set and cleared independently of them.
TEST(ActionRecorder, StatesFollowStartPauseResumeAndStop)
{
  CFxActionRecorderImpl recorder;
  // Pausing and resuming with no recording open must do nothing; above all, Resume must not start
  // one.
  recorder.Pause();
  recorder.Resume();
  EXPECT_FALSE(recorder.IsRecording());
  EXPECT_FALSE(recorder.IsListening());

  // The context is an opaque pointer that the recorder hands back unchanged until the stop. The
  // recorder's own address serves here as a value that is easy to recognise.
  recorder.StartRecording(true, &recorder);
  EXPECT_TRUE(recorder.IsRecording());
  EXPECT_TRUE(recorder.IsListening());
  EXPECT_TRUE(recorder.GetRecordChangesFlag());
  EXPECT_EQ(recorder.GetRecordingContext(), &recorder);
  recorder.Pause();
  EXPECT_TRUE(recorder.IsRecording());
  EXPECT_FALSE(recorder.IsListening());
  recorder.Resume();
  recorder.Resume();  // once only
  EXPECT_TRUE(recorder.IsListening());

  CFxActionRecordArray out;
  // The array starts with a record in it to show that StopRecording replaces the caller's content
  // instead of appending to it.
  out.append(NewRecord<CFxUserInteractionImpl>(0));
  recorder.StopRecording(out);
  EXPECT_TRUE(out.isEmpty());  // emptied before it is filled
  EXPECT_FALSE(recorder.IsRecording());
  EXPECT_FALSE(recorder.IsListening());
  // The stop also resets what StartRecording was given, so the flag and the context cannot leak
  // into the next recording.
  EXPECT_FALSE(recorder.GetRecordChangesFlag());
  EXPECT_EQ(recorder.GetRecordingContext(), nullptr);

  recorder.SetPlaying();
  EXPECT_TRUE(recorder.IsPlaying());
  recorder.CancelPlayback();
  EXPECT_FALSE(recorder.IsPlaying());
}

TEST(ActionRecorder, CommandsNestAndSomeLeaveNoRecord)
{
  // HIDDEN differs from the others by its flag 0x1000, BOXY by its group. The first keeps a
  // command out of the record, the second marks its record as a macro.
  StaticCommand line(u"LINE"), layer(u"LAYER"), hidden(u"HIDDEN", 0x1000), failing(u"FAIL"),
      macro(u"BOXY", 0, CFxActionMacro::GroupName()), cancelled(u"CIRCLE");
  CFxActionRecorderImpl recorder;
  recorder.StartRecording(false, nullptr);

  recorder.commandWillStart(&line, nullptr);
  // A prompt is filed in the innermost command that is open when it ends, here LINE.
  recorder.BeginGetPoint(nullptr);
  recorder.EndGetPoint(5100, nullptr, OdGePoint3d(1, 2, 0));
  // LINE is still open, so LAYER becomes its child, placed between LINE's two point prompts. Once
  // LAYER ends, the next prompt belongs to LINE again.
  recorder.commandWillStart(&layer, nullptr);  // transparent, inside the line
  recorder.BeginGetKeyword(nullptr);
  recorder.EndGetKeyword(5100, nullptr, CFxString("_Set"));
  recorder.commandEnded(&layer, nullptr);
  recorder.BeginGetPoint(nullptr);
  // The status -5002 makes the recorder leave out the result, although a point is passed in.
  recorder.EndGetPoint(-5002, nullptr, OdGePoint3d());
  recorder.commandEnded(&line, nullptr);

  recorder.commandWillStart(&hidden, nullptr);
  // The prompt of a hidden command has to vanish with it; it must not move up to the top level.
  recorder.BeginGetString(nullptr);
  recorder.EndGetString(5100, nullptr, CFxString("x"));
  recorder.commandEnded(&hidden, nullptr);

  recorder.commandWillStart(&failing, nullptr);
  // A failed command is dropped, so "_FAIL" is missing from the expected tree, whereas CIRCLE,
  // which ends normally, is kept even though it has no prompts.
  recorder.commandFailed(&failing, nullptr);
  recorder.commandWillStart(&cancelled, nullptr);
  recorder.commandEnded(&cancelled, nullptr);  // a cancel ends as an end does
  recorder.commandWillStart(&macro, nullptr);
  recorder.commandEnded(&macro, nullptr);
  recorder.commandEnded(&macro, nullptr);  // nothing open: nothing filed
  // With no command open the change is filed at the top level. It is recorded although
  // StartRecording was given false, because the call is made directly.
  recorder.RecordPropertyChange(nullptr, nullptr, CFxVariant(1), CFxVariant());

  CFxActionRecordArray out;
  recorder.StopRecording(out);
  EXPECT_EQ(Tree(out), QStringLiteral("_LINE(0 5100 5009, _LAYER(7 5100 5005), 0 -5002 0), _CIRCLE, _BOXY*, property"));
}

// Runs each Begin and End pair on its own and compares the one record it should leave. The mode is
// needed beside the result type because several prompts share a type: angle and orientation both
// give 5004, while distance, scale and real all give 5001.
TEST(ActionRecorder, EachPromptKindHasItsModeAndResultType)
{
  struct Case
  {
    const char* kind;
    std::function<void(CFxActionRecorderImpl&)> run;
    const char* tree;
  };
  // The modes run from 0 to 10 in the order of the rows. A keyword prompt that ends with -5005 and
  // an empty text still has a string result, unlike the cancelled one. A file name prompt and an
  // End without its Begin leave nothing, so their tree is empty.
  const Case cases[] = {
      {"point", [](auto& r) { r.BeginGetPoint(nullptr); r.EndGetPoint(5100, nullptr, OdGePoint3d()); }, "0 5100 5009"},
      {"angle", [](auto& r) { r.BeginGetAngle(nullptr); r.EndGetAngle(5100, nullptr, 1.0); }, "1 5100 5004"},
      {"distance", [](auto& r) { r.BeginGetDistance(nullptr); r.EndGetDistance(5100, nullptr, 1.0); }, "2 5100 5001"},
      {"orientation", [](auto& r) { r.BeginGetOrientation(nullptr); r.EndGetOrientation(5100, nullptr, 1.0); }, "3 5100 5004"},
      {"corner", [](auto& r) { r.BeginGetCorner(nullptr); r.EndGetCorner(5100, nullptr, OdGePoint3d()); }, "4 5100 5009"},
      {"scale", [](auto& r) { r.BeginGetScaleFactor(nullptr); r.EndGetScaleFactor(5100, nullptr, 2.0); }, "5 5100 5001"},
      {"string", [](auto& r) { r.BeginGetString(nullptr); r.EndGetString(5100, nullptr, CFxString("a")); }, "6 5100 5005"},
      {"keyword", [](auto& r) { r.BeginGetKeyword(nullptr); r.EndGetKeyword(-5005, nullptr, CFxString()); }, "7 -5005 5005"},
      {"colour", [](auto& r) { r.BeginGetColor(nullptr); r.EndGetColor(5100, nullptr, 1); }, "8 5100 5010"},
      {"integer", [](auto& r) { r.BeginGetInteger(nullptr); r.EndGetInteger(5100, nullptr, 3); }, "9 5100 5010"},
      {"real", [](auto& r) { r.BeginGetReal(nullptr); r.EndGetReal(5100, nullptr, 0.5); }, "10 5100 5001"},
      {"cancelled", [](auto& r) { r.BeginGetReal(nullptr); r.EndGetReal(-5002, nullptr, 0.5); }, "10 -5002 0"},
      {"file name", [](auto& r) { r.BeginGetFileName(nullptr); r.EndGetFileName(5100, nullptr, CFxString("a")); }, ""},
      {"end without begin", [](auto& r) { r.EndGetReal(5100, nullptr, 0.5); }, ""},
  };
  for (const Case& c : cases) {
    // A new recorder for each case keeps a prompt left open by one row from swallowing the next.
    CFxActionRecorderImpl recorder;
    recorder.StartRecording(false, nullptr);
    c.run(recorder);
    CFxActionRecordArray out;
    recorder.StopRecording(out);
    EXPECT_EQ(Tree(out), QString::fromUtf8(c.tree)) << c.kind;
  }
}

// Covers how answers and steps inside one selection prompt turn into recorded steps, and then what
// happens when the answer is a keyword of the command itself.
TEST(ActionRecorder, SelectionStepsAndAnswers)
{
  struct Case
  {
    const char* what;
    // Called between BeginSSGet and EndSSGet, so it supplies just the middle of the prompt.
    std::function<void(CFxActionRecorderImpl&)> steps;
    const char* chain;
  };
  const std::vector<OdGePoint3d> window{OdGePoint3d(0, 0, 0), OdGePoint3d(5, 5, 0)};
  // "_Window" and "_ALL" add no step of their own, since the step that follows them already
  // carries the mode; otherwise All would show "7/0" twice. "_Remove" and "_add" change how later
  // picks count, so they are recorded as steps without points, 12 and 11. The small "a" in "_add"
  // shows that case does not matter.
  const Case cases[] = {
      {"a window", [&](auto& r) { r.SelectionAnswer(-5005, nullptr, QStringLiteral("_Window")); r.SelectionStep(nullptr, nullptr, 2, window); },
       "sel2 2/2"},
      {"add and remove", [&](auto& r) {
         r.SelectionAnswer(-5005, nullptr, QStringLiteral("_Remove"));
         r.SelectionStep(nullptr, nullptr, 0, {OdGePoint3d(1, 1, 0)});
         r.SelectionAnswer(-5005, nullptr, QStringLiteral("_add"));
       },
       "sel2 12/0 0/1 11/0"},
      {"all", [&](auto& r) { r.SelectionAnswer(-5005, nullptr, QStringLiteral("_ALL")); r.SelectionStep(nullptr, nullptr, 7, {}); },
       "sel2 7/0"},
  };
  for (const Case& c : cases) {
    CFxActionRecorderImpl recorder;
    recorder.StartRecording(false, nullptr);
    recorder.BeginSSGet(nullptr);
    c.steps(recorder);
    recorder.EndSSGet(5100, nullptr, {});
    CFxActionRecordArray out;
    recorder.StopRecording(out);
    EXPECT_EQ(Tree(out), QString::fromUtf8(c.chain)) << c.what;
  }

  // A keyword of the command ends the prompt and is replayed after the steps.
  CFxActionRecorderImpl recorder;
  recorder.StartRecording(false, nullptr);
  recorder.BeginSSGet(nullptr);
  recorder.SelectionStep(nullptr, nullptr, 0, {OdGePoint3d(1, 2, 0)});
  // "Undo" is not a selection option, so it is kept as the closing answer and adds no step.
  recorder.SelectionAnswer(-5005, nullptr, QStringLiteral("Undo"));
  recorder.EndSSGet(-5005, nullptr, {});
  CFxActionRecordArray out;
  recorder.StopRecording(out);
  ASSERT_EQ(out.size(), 1u);
  const auto* selection = dynamic_cast<const CFxUserSelectionImpl*>(out[0].get());
  ASSERT_NE(selection, nullptr);
  // The prompt keeps the status it ended with, and the replay chain holds the pick first and the
  // keyword as its second node.
  EXPECT_EQ(selection->GetStatus(), -5005);
  const OdResBufPtr chain = selection->GetInput();
  ASSERT_FALSE(chain.isNull());
  ASSERT_NE(chain->next(), nullptr);
  EXPECT_EQ(chain->next()->getString().qstr(), QStringLiteral("Undo"));
}

// The Enter that ends a selection replays once: as the selection's answer after a pick, a box
// or All (without it the replayed prompt would wait for more), not again after a window, whose
// replay ends with Enter already.
TEST(ActionRecorder, TheEnterThatEndsASelectionReplaysOnce)
{
  // Writes a replay chain as text: P for a point, a quoted string for any other node. An Enter is
  // an empty string and so reads as two quotes with nothing between them.
  const auto text = [](const OdResBufPtr& chain) {
    QStringList parts;
    for (const OdResBuf* n = chain.get(); n; n = n->next())
      parts << (n->restype() == OdResBuf::kRtPoint3d ? QStringLiteral("P")
                                                     : QLatin1Char('"') + n->getString().qstr() + QLatin1Char('"'));
    return parts.join(QLatin1Char(' '));
  };
  const OdGePoint3d a(0, 0, 0), b(5, 5, 0);
  struct Case
  {
    const char* what;
    // The steps of the prompt in order, each a mode and the points it was given.
    std::vector<std::pair<int, std::vector<OdGePoint3d>>> steps;
    const char* chain;
  };
  // Each row expects exactly one empty string, at the very end. A second one after the window
  // would answer the prompt that follows the selection. Even a selection with no steps replays its
  // Enter.
  const Case cases[] = {
      {"a pick", {{0, {a}}}, "P \"\""},
      {"a box", {{1, {a, b}}}, "\"_BOX\" P P \"\""},
      {"a window", {{2, {a, b}}}, "\"_WINDOW\" P P \"\""},
      {"a fence", {{6, {a, b}}}, "\"_FENCE\" P P \"\""},
      {"All", {{7, {}}}, "\"_ALL\" \"\""},
      {"nothing", {}, "\"\""},
  };
  for (const Case& c : cases) {
    CFxActionRecorderImpl recorder;
    recorder.StartRecording(false, nullptr);
    recorder.BeginSSGet(nullptr);
    for (const auto& [mode, points] : c.steps)
      recorder.SelectionStep(nullptr, nullptr, mode, points);
    // An empty text with status -5005 is how the ending Enter is reported.
    recorder.SelectionAnswer(-5005, nullptr, QString());
    recorder.EndSSGet(5100, nullptr, {});
    CFxActionRecordArray out;
    recorder.StopRecording(out);
    ASSERT_EQ(out.size(), 1u) << c.what;
    EXPECT_EQ(text(out[0]->GetInput()), QString::fromUtf8(c.chain)) << c.what;
  }
}

TEST(ActionRecorder, OpenRecordsOfAnEarlierRecordingNeverTakeNewOnes)
{
  StaticCommand line(u"LINE"), circle(u"CIRCLE");
  CFxActionRecorderImpl recorder;
  recorder.StartRecording(false, nullptr);
  recorder.commandWillStart(&line, nullptr);  // still running when the recording stops
  CFxActionRecordArray out;
  recorder.StopRecording(out);
  // A command is filed when it ends, so LINE, still open at the stop, leaves nothing behind.
  EXPECT_TRUE(out.isEmpty());
  recorder.StartRecording(false, nullptr);
  recorder.commandWillStart(&circle, nullptr);
  recorder.commandEnded(&circle, nullptr);
  recorder.StopRecording(out);
  // Had LINE stayed open inside the recorder, CIRCLE would have been filed under it and would be
  // missing from the top level.
  EXPECT_EQ(Tree(out), QStringLiteral("_CIRCLE"));
}

// The layer control's change is recorded as the -LAYER command it stands for: its option, the
// layer's name, and the keyword answer that ends the command; nothing when -LAYER is not there.
// Custom actions are filed where they happen, inside the open command.
TEST(ActionRecorder, TheLayerControlRecordsALayerCommandAndCustomActionsNest)
{
  EngineDatabaseScope engine;  // the command stack
  {
    CFxActionRecorderImpl recorder;
    recorder.StartRecording(false, nullptr);
    // No -LAYER is registered yet, so the start finds no command to record and the matching end
    // has to cope with that.
    recorder.RecordLayerCommandStart(CFxString("WALLS"), CFxString("_Set"));
    recorder.RecordLayerCommandEnd(nullptr, nullptr);
    CFxActionRecordArray out;
    recorder.StopRecording(out);
    EXPECT_TRUE(out.isEmpty()) << Tree(out).toStdString();
  }
  StaticCommand layer(u"-LAYER");
  odedRegCmds()->addCommand(&layer);
  CFxActionRecorderImpl recorder;
  recorder.StartRecording(false, nullptr);
  recorder.RecordLayerCommandStart(CFxString("WALLS"), CFxString("_Set"));
  // Comes between the start and the end of the layer command, so it must appear as a child of it,
  // printed as "other".
  recorder.RecordCustomAction(&recorder, {});
  recorder.RecordLayerCommandEnd(nullptr, nullptr);
  CFxActionRecordArray out;
  recorder.StopRecording(out);
  // The command is a local object, so it is taken off the stack before it goes out of scope, and
  // ahead of the ASSERT below, which would leave the test early.
  odedRegCmds()->removeCmd(&layer);
  // In order: the option as a keyword (mode 7), the layer's name as a string (mode 6), the custom
  // action, and the keyword prompt ended with -5005 that closes the command.
  EXPECT_EQ(Tree(out), QStringLiteral("_-LAYER(7 5100 5005, 6 5100 5005, other, 7 -5005 5005)"));
  ASSERT_EQ(out.size(), 1u);
  const auto* command = static_cast<const CFxUserCommandImpl*>(out[0].get());
  const auto* option = static_cast<const CFxUserInteractionImpl*>(command->GetActions()[0].get());
  const auto* name = static_cast<const CFxUserInteractionImpl*>(command->GetActions()[1].get());
  EXPECT_EQ(option->GetResult()->getString().qstr(), QStringLiteral("_Set"));
  EXPECT_EQ(name->GetResult()->getString().qstr(), QStringLiteral("WALLS"));
}

// A control's text counts when it is a property name from the table followed by "_VALUE".
// Everything else has to pass through without a record.
TEST(ActionRecorder, ControlTextsOutsideTheTableRecordNothing)
{
  CFxActionRecorderImpl recorder;
  recorder.StartRecording(false, nullptr);
  // Each text misses in its own way: a name that is not in the table, no suffix, something after
  // the suffix, and the wrong case.
  for (const char16_t* text : {u"PROPERTY_VALUE", u"LAYER", u"LAYER_VALUE_X", u"layer_VALUE"}) {
    recorder.modelessOperationWillStart(OdString(text));
    recorder.modelessOperationEnded(OdString(text));
  }
  CFxActionRecordArray out;
  recorder.StopRecording(out);
  EXPECT_TRUE(out.isEmpty());
  // The lookup takes the bare name without the suffix, is case-sensitive, and returns null for a
  // name it does not know.
  ASSERT_NE(MapToolbarProperty(QStringLiteral("LINEWEIGHT")), nullptr);
  EXPECT_EQ(MapToolbarProperty(QStringLiteral("LINEWEIGHT"))->valueMode, 9);
  EXPECT_EQ(MapToolbarProperty(QStringLiteral("Layer")), nullptr);
}

// A prompt answered by Enter alone (no text typed, the prompt's answer a string) asks how the
// macro is to replay it: the first button records an empty answer, which replays Enter and so
// takes the default current at playback; the second, or a box closed without a button, keeps
// the value the prompt gave. Typed answers, picks and answers heard during playback never ask.
TEST(ActionRecorder, TheEnterQuestionDecidesWhatAnEnterReplays)
{
  // These texts serve twice: the hook finds the button to press by them, and the check below
  // expects the box to show them.
  const QString atPlayback = QStringLiteral("Use the value that is current at playback");
  const QString currentDefault = QStringLiteral("Use the current default value");
  struct Case
  {
    const char* what;
    QString typed;
    // Tells an Enter from a pick when no text was typed: 5005 is a string answer, 5100 is not.
    int lastResultType;
    bool playing;
    QString button;  // the button pressed; empty: the box is closed without one
    int questions;
    int resultType;  // of the record's result
  } cases[] = {
      {"Enter, value at playback", QString(), 5005, false, atPlayback, 1, OdResBuf::kRtString},
      {"Enter, current default", QString(), 5005, false, currentDefault, 1, OdResBuf::kRtPoint3d},
      {"Enter, box closed", QString(), 5005, false, QString(), 1, OdResBuf::kRtPoint3d},
      {"typed answer", QStringLiteral("3,4"), 5005, false, atPlayback, 0, OdResBuf::kRtPoint3d},
      {"a pick", QString(), 5100, false, atPlayback, 0, OdResBuf::kRtPoint3d},
      {"during playback", QString(), 5005, true, atPlayback, 0, OdResBuf::kRtPoint3d},
  };
  for (const Case& c : cases) {
    FakeUserIO io;
    io.lastInputText = c.typed;
    int questions = 0;
    QStringList texts;
    // The hook stands in for the user: it gets the box and returns the button pressed, or null for
    // a box that was closed. It also notes the message and each button with its role, so that
    // wording and order can be checked.
    CFxMessageBox::SetAnswerHook([&](CFxMessageBox& box) -> QAbstractButton* {
      ++questions;
      texts << box.text();
      for (QAbstractButton* button : box.buttons())
        texts << button->text() + QStringLiteral(" %1").arg(int(box.buttonRole(button)));
      for (QAbstractButton* button : box.buttons())
        if (!c.button.isEmpty() && button->text() == c.button)
          return button;
      return nullptr;
    });
    CFxActionRecorderImpl recorder;
    recorder.StartRecording(false, nullptr);
    // Recording and playing are on together here: the answer is still recorded, but no question
    // may interrupt the playback.
    if (c.playing)
      recorder.SetPlaying();
    recorder.BeginGetPoint(&io);
    recorder.SetLastResultType(c.lastResultType);
    // The prompt reports success and the point 3,4 in every case, even for an Enter. What makes
    // the recorder ask is the empty text together with the last result type set just before.
    recorder.EndGetPoint(5100, &io, OdGePoint3d(3, 4, 0));
    // The hook refers to locals of this round of the loop, so it is removed before they go.
    CFxMessageBox::SetAnswerHook(nullptr);
    CFxActionRecordArray out;
    recorder.StopRecording(out);

    EXPECT_EQ(questions, c.questions) << c.what;
    if (c.questions)
      EXPECT_EQ(texts, QStringList({QStringLiteral("No value was recorded when you pressed the Enter key. \n"
                                                   "What do you want to do?"),
                                    atPlayback + QStringLiteral(" %1").arg(int(QMessageBox::ActionRole)),
                                    currentDefault + QStringLiteral(" %1").arg(int(QMessageBox::ActionRole))}))
          << c.what;
    ASSERT_EQ(out.size(), 1u) << c.what;
    const auto* record = dynamic_cast<const CFxUserInteractionImpl*>(out[0].get());
    ASSERT_NE(record, nullptr) << c.what;
    // The choice changes what is replayed, not the status, which stays as the prompt reported it.
    EXPECT_EQ(record->GetReturnStatus(), 5100) << c.what;
    const OdResBufPtr replayed = record->GetInput();
    ASSERT_FALSE(replayed.isNull()) << c.what;
    EXPECT_EQ(replayed->restype(), c.resultType) << c.what;
    if (c.resultType == OdResBuf::kRtString) {
      // Enter at playback: an empty answer, and no typed text to replay in its place.
      EXPECT_TRUE(replayed->getString().isEmpty()) << c.what;
      EXPECT_TRUE(record->GetRawInput().isEmpty()) << c.what;
    } else {
      EXPECT_EQ(replayed->getPoint3d(), OdGePoint3d(3, 4, 0)) << c.what;
      // The typed text is kept beside the point, "3,4" in the typed case and empty in the others.
      EXPECT_EQ(record->GetRawInput().toQString(), c.typed) << c.what;
    }
  }
}

// The red dot beside the cursor: drawn by the document's trackers only while the recorder
// records, the view shows the cursor and no other tracker hid the view's cursor.
TEST(ActionRecorder, TheIndicatorShowsOnlyWhileRecordingBesideAVisibleCursor)
{
  struct Case
  {
    const char* name;
    bool recording;
    bool cursorHidden;
    OdGePoint3d cursor;
    bool dot;
  } cases[] = {
      {"recording", true, false, OdGePoint3d(40, 60, 0), true},
      {"not recording", false, false, OdGePoint3d(40, 60, 0), false},
      {"cursor hidden", true, true, OdGePoint3d(40, 60, 0), false},
      {"cursor left of the view", true, false, OdGePoint3d(-5, 60, 0), false},
  };
  for (const Case& c : cases) {
    CFxActionRecorderImpl recorder;
    if (c.recording)
      recorder.StartRecording(false, nullptr);
    CFxActionRecorderTracker tracker(recorder);
    // Declared after the tracker, so it is destroyed first and never outlives the tracker whose
    // address it is given.
    CFxInputPointManagerImpl manager;
    manager.AddTracker(&tracker);
    manager.UpdateTrackers(c.cursor);
    if (c.cursorHidden)
      manager.GetHitTestInfoImpl().DisableCursor();
    QImage image(100, 100, QImage::Format_ARGB32);
    // On a plain white ground, a red pixel can come from nothing but the tracker.
    image.fill(Qt::white);
    {
      // The painter lives in its own block so that painting has ended before the pixels are read.
      QPainter painter(&image);
      // The identity transform makes view coordinates and image pixels the same, so the cursor at
      // 40,60 puts the dot at 55,45; y grows downwards in an image.
      manager.DrawTrackers(painter, QTransform());
    }
    // The dot's centre is 15 pixels right of and above the cursor; nothing else is red.
    const QColor centre = image.pixelColor(55, 45);
    // For the cursor at -5,60 the dot would be centred on 10,45, well inside the image. Its
    // absence therefore shows that the cursor's own position decides, not clipping at the edge.
    EXPECT_EQ(centre == QColor(Qt::red), c.dot) << c.name;
    int red = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        red += image.pixelColor(x, y) == QColor(Qt::red);
    EXPECT_EQ(red > 0, c.dot) << c.name;
    // A circle of radius 5 covers about 79 pixels, so 120 leaves room for rounding at the rim but
    // not for a clearly larger dot.
    EXPECT_LT(red, 120) << c.name;  // a circle of radius 5, not more
    if (c.recording) {
      CFxActionRecordArray out;
      recorder.StopRecording(out);
    }
  }
}

// Escape at a prompt of a playing macro: the macro's answers still queued are dropped, so none
// answers a later prompt, while what a script sent behind the macro (chained behind the
// macro's input) is passed on as one posted chain, in order, and still runs.
TEST(ActionRecorder, CancellingAPlaybackDropsTheMacrosAnswersAndPassesOnTheScriptsRest)
{
  // Collects the posted chains instead of running them, so the test can count them and read their
  // content.
  struct PostingServices : CFxSystemServicesFake
  {
    std::vector<OdResBufPtr> posted;
    void PostCommand(OdResBufPtr& chain) override { posted.push_back(chain); }
  };
  struct Case
  {
    const char* name;
    const char16_t* script;  // null: nothing queued behind the macro
    QStringList passedOn;
  } cases[] = {
      // Each token as the parser cut it, with the blank or line end that ended it.
      {"a script's next command behind", u"CIRCLE 3,3 1\n", {"CIRCLE ", "3,3 ", "1\n"}},
      {"nothing behind", nullptr, {}},
  };
  for (const Case& c : cases) {
    PostingServices services;
    CFxSystemServices* previous = GetFxSystemServices();
    SetFxSystemServices(&services);
    CommandContextDocument document;
    // Two points stand for the macro's queued answers. The script below is text, so the node type
    // alone tells the two sources apart.
    OdResBufPtr answers = OdResBuf::newRb(OdResBuf::kRtPoint3d, OdGePoint3d(1, 1, 0));
    answers->setNext(OdResBuf::newRb(OdResBuf::kRtPoint3d, OdGePoint3d(2, 2, 0)).get());
    CFxExpressionParser macro(&document, answers);
    answers.release();
    if (c.script) {
      OdResBufPtr text = OdResBuf::newRb(OdResBuf::kDxfXdAsciiString, OdString(c.script));
      // The script gets a parser of its own, linked behind the macro's, which is how a script
      // waits for the macro to finish.
      macro.SetNextParser(new CFxExpressionParser(&document, text));
    }
    document.SetParameterParser(&macro);

    // The recorder is given the document here because cancelling has to reach the parsers queued
    // there.
    CFxActionRecorderImpl recorder(&document);
    recorder.SetPlaying();
    recorder.CancelPlayback();
    EXPECT_FALSE(recorder.IsPlaying()) << c.name;
    OdResBufPtr token;
    EXPECT_FALSE(macro.GetChainToken(token)) << c.name;  // nothing left to answer a prompt
    QStringList passed;
    for (const OdResBufPtr& chain : services.posted)
      for (const OdResBuf* node = chain.get(); node; node = node->next()) {
        EXPECT_NE(node->restype(), OdResBuf::kRtPoint3d) << c.name << ": a macro's answer was passed on";
        passed << node->getString().qstr();
      }
    // The list alone would look the same if each token had been posted separately, so the number
    // of posts is checked too. With nothing behind the macro, the empty list is what counts.
    EXPECT_LE(services.posted.size(), 1u) << c.name;
    EXPECT_EQ(passed, c.passedOn) << c.name << ": " << passed.join('|').toStdString();
    // The parser and the services are locals of this round, so the document lets go of the one and
    // the earlier services come back before either is destroyed.
    document.SetParameterParser(nullptr);
    SetFxSystemServices(previous);
  }
}
