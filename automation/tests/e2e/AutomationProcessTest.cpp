// The whole program driven over a private session bus by a Python client of the same user,
// started under a virtual display: drawings made, drawn, changed, saved, reopened; the drawing
// written is read back with ezdxf.
#include "../FilesBelow.h"
#include "../PrivateBus.h"
#include "Ezdxf.h"
#include "FreshHome.h"
#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// A fresh home with a runtime folder of its own; the display and the bus are the ones the test
// starts the client under.
QProcessEnvironment freshHome(const QString& home)
{
  QProcessEnvironment env = vxtest::FreshHome(home);
  env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/run"));
  QDir(home).mkpath(QStringLiteral("run"));
  QFile::setPermissions(home + QStringLiteral("/run"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  env.remove(QStringLiteral("QT_QPA_PLATFORM"));
  env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
  env.remove(QStringLiteral("DISPLAY"));
  return env;
}

QString program()
{
  return QStringLiteral(VX_BIN_DIR "/vexil");
}

// Runs a program to its end (ten minutes at most): its exit code, -1 when it did not end, and
// what it wrote on both channels.
int runProgram(const QString& path, const QStringList& args, const QProcessEnvironment& env, QString* output)
{
  QProcess p;
  p.setProcessEnvironment(env);
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(path, args);
  if (!p.waitForFinished(600000))
    return -1;
  if (output)
    *output = QString::fromUtf8(p.readAll());
  return p.exitCode();
}

// Runs a Python client with its arguments on a private session bus under a virtual display, in
// a fresh home: its exit code and what it wrote.
int runClient(const QString& script, const QStringList& args, const QString& home, QString* output)
{
  return runProgram(QStringLiteral("dbus-run-session"),
                    QStringList{ QStringLiteral("--"), QStringLiteral("xvfb-run"), QStringLiteral("-a"),
                                 vxtest::Python(), script } + args,
                    freshHome(home), output);
}

TEST(AutomationProcess, AClientMakesDrawsSavesReopensAndQuits)
{
  QTemporaryDir home;
  ASSERT_TRUE(home.isValid());
  QDir(home.path()).mkpath(QStringLiteral("work"));
  const QString work = home.filePath(QStringLiteral("work"));
  QString output;
  ASSERT_EQ(runClient(QStringLiteral(VX_TEST_DATA_DIR "/drive_vexil.py"), { program(), work }, home.path(), &output), 0)
      << output.toStdString();

  // ezdxf reads exactly what the client made.
  QProcess read;
  read.start(QStringLiteral("/usr/bin/python3"),
             { QStringLiteral("-c"),
               QStringLiteral("import ezdxf,sys\n"
                              "d=ezdxf.readfile(sys.argv[1])\n"
                              "h=d.header\n"
                              "print(d.dxfversion, h['$LUPREC'], h['$TEXTSIZE'], tuple(h['$INSBASE']))\n"
                              "for e in d.modelspace():\n"
                              "  t=e.dxftype()\n"
                              "  if t=='LINE': print('LINE %g %g %g %g'%(e.dxf.start.x,e.dxf.start.y,e.dxf.end.x,e.dxf.end.y))\n"
                              "  elif t=='CIRCLE': print('CIRCLE %g %g %g'%(e.dxf.center.x,e.dxf.center.y,e.dxf.radius))\n"
                              "  else: print(t)\n"),
               QDir(work).filePath(QStringLiteral("driven.dxf")) });
  ASSERT_TRUE(read.waitForFinished(60000));
  ASSERT_EQ(read.exitCode(), 0) << read.readAllStandardError().toStdString();
  const QStringList lines = QString::fromUtf8(read.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  EXPECT_EQ(lines.join(QLatin1Char('|')).toStdString(),
            "AC1021 3 4.5 (1.0, 2.0, 0.0)|LINE 0 0 100 0|LINE 100 0 100 50|CIRCLE 50 25 10|LINE 0 50 0 100");
}

// A client script of the test data, run by /usr/bin/python3 on a private bus under a virtual
// display with the program and a fresh work folder; it ends with 0 when everything held, else it
// prints what did not.
struct ClientCase
{
  const char* script;
  const char* name;
};

void PrintTo(const ClientCase& client, std::ostream* os)
{
  *os << client.script;
}

class AutomationClient : public ::testing::TestWithParam<ClientCase>
{
};

TEST_P(AutomationClient, EverythingTheClientChecksHolds)
{
  QTemporaryDir home;
  ASSERT_TRUE(home.isValid());
  QDir(home.path()).mkpath(QStringLiteral("work"));
  QString output;
  EXPECT_EQ(runClient(QStringLiteral(VX_TEST_DATA_DIR "/") + QLatin1String(GetParam().script),
                      { program(), home.filePath(QStringLiteral("work")) }, home.path(), &output),
            0)
      << output.toStdString();
}

const ClientCase kClients[] = {
  // The name appears only once the start-up has its first drawing (held here by the message
  // about a missing drawing named on the command line): a client's drawing comes after it and
  // stays active.
  { "startup_order.py", "TheProgramIsOnTheBusOnlyOnceItsFirstDrawingIsOpen" },
  // A start-up script runs with the name on the bus: a client listening by the name hears its
  // commands from the first.
  { "startup_script.py", "AStartUpScriptIsHeardByAClientListeningForTheName" },
  { "drawing_members.py", "TheDrawingsRecordsUndoMarksAndViewsAnswerAClient" },
  // Model space walked and drawn in, layers, objects by handle, deletion, selection sets and
  // picks as objects, bad input refused; checked on the screen and in the file saved.
  { "drawing_objects.py", "TheDrawingsObjectsAreWalkedDrawnAndChanged" },
  // Multiline text and the other kinds a block adds, changed, moved and saved; the database's
  // own members; what was saved read back with ezdxf.
  { "drawing_kinds.py", "MoreKindsOfObjectsAreAddedChangedAndSaved" },
  // A drawing named on the command line, opened by OPEN, made by NEW from a template or handed
  // over by a second start hands out its objects and lists them in a selection set.
  { "drawing_roads.py", "EveryDrawingHasItsObjectsHoweverItWasOpened" },
  // Layouts plotted to files and to their devices through a document's plot object, its
  // options, its list of layouts kept after a failure, and the plots it refuses.
  { "plot.py", "LayoutsArePlottedThroughTheDocumentsPlotObject" },
  // Conversions, geometry, coordinate systems and typed arrays of a drawing's utility object,
  // and its prompts answered by typing, cancelled, answered with a keyword or left empty.
  { "utility.py", "TheUtilityObjectConvertsAndAsksTheUser" },
  // Named selection sets made, filled by every kind of selection with filters, on screen and
  // by handles, erased, cleared and deleted.
  { "selection_sets.py", "NamedSelectionSetsAreFilledErasedAndDeleted" },
  // The customisation manager's groups as a client sees them, one loaded and one unloaded by
  // the user meanwhile.
  { "menu_groups.py", "TheMenuGroupsAreListedLoadedAndAGroupUnloadedSaysSo" },
  // The menu bar, a group's menus and tool bars, their entries and buttons read and a few texts
  // changed; objects of a group the user unloads answer Failed.
  { "menus_toolbars.py", "MenusAndToolBarsAreReadThroughTheBus" },
  // Menus, entries, tool bars and buttons added, placed, taken out, shown and hidden through the
  // bus: a new menu's entry chosen with the keyboard runs its macro, a tool bar shown is seen.
  { "menu_changes.py", "MenusAndToolBarsChangedThroughTheBusAreWhatTheUserSees" },
  // Commands cancelled, failed or refused close their BeginCommand, long command texts,
  // ObjectSnapMode's one bit, a read-only variable, another client's application object going
  // with its client, and the application's names with no drawing open.
  { "document_edges.py", "CommandsAlwaysEndAndTextsBitsAndNamesHoldAtTheirEdges" },
  // Started in another locale: LocaleId follows it; ListDrx names the engine's modules by file.
  { "application_lists.py", "TheLocaleAndTheLoadedModulesAreTheProgramsOwn" },
  // Close over changed or not, SaveChanges absent, false or true, and FileName absent or given:
  // only a changed drawing told to save is written, and a save that fails keeps it open.
  { "close_matrix.py", "CloseSavesOnlyAChangedDrawingItIsToldToAndAFailedSaveKeepsItOpen" },
  // What a client changed in the menus, seen by the next run of the program: what the client
  // made is gone without a trace, a shipped menu it took off the menu bar stays off until put back.
  { "menu_restart.py", "TheNextRunHasNothingAClientMadeAndKeepsWhatItChangedInTheShippedMenus" },
  // A support path a client set, the old list and a folder whose name holds a blank, is the
  // list of the next run.
  { "support_path_restart.py", "ASupportPathSetByAClientOutlivesARestart" },
  // The preferences' nine groups: every member on its own key, variable or bit with its
  // conversions, refused values that change nothing, and profiles copied, switched (the groups
  // held read the new profile), renamed, exported and imported; refusals name what they concern.
  { "preferences.py", "ThePreferencesReadAndWriteTheCurrentProfileAndFollowASwitch" },
  // The pick waits in a prompt that no command asked: typed corners answer it, a cancel ends it,
  // and closing its drawing or quitting meanwhile ends it too, without a crash.
  { "pick_window.py", "APickedWindowIsTypedCancelledOrEndedByItsDrawingClosing" },
  // A profile asking for large tool-bar buttons and another model-space background, made
  // current, shows the tool bars' icons large and the view in its colour at once; the first
  // profile made current again shows them small, on its own background.
  { "large_buttons.py", "ToolbarButtonsAndBackgroundFollowTheCurrentProfileAtOnce" },
  // Display options a client sets, seen at once on the screen: the crosshair's colours in
  // model space and on a sheet and its size, the count of lines the docked command window
  // shows, and a sheet's paper and shadow switched off and on.
  { "display_options.py", "DisplayOptionsActOnTheWindowAtOnce" },
  // A damaged drawing opened by a client answers at once with an error saying why (no box
  // waits for an answer), and the program goes on serving.
  { "corrupt_open.py", "ADamagedDrawingOpenedByAClientFailsWithItsReason" },
  // PDF underlays of small hostile files (forms nested deep, a stream that inflates a
  // thousandfold) and page numbers that name no page: the open answers at once, every call is
  // answered while the pages are worked on, and each one that cannot be shown is told once.
  { "pdf_underlay_answers.py", "HostilePdfUnderlaysNeverHoldTheBusAndAreTold" },
  // A drawing closed while a command it was sent waits at a prompt: the command ends, its
  // SendCommand answers, and the program serves on.
  // A drawing saved with SaveAs or Save counts as saved, and quitting asks nothing.
  { "saved_after_save.py", "ADrawingSavedByAClientHasNoUnsavedChanges" },
  // A drawing closed while the user has its SAVEAS dialog open: Save then writes nothing and
  // the program serves on.
  { "close_during_save_dialog.py", "ADrawingClosedWhileItsSaveDialogIsOpenIsNotSaved" },
  { "close_at_prompt.py", "ADrawingClosedWhileItsCommandWaitsEndsTheCommandAndTheProgramServesOn" },
  // Commands waiting at prompts in two drawings, sent by two clients: each call answers when
  // its own command ends, in either order.
  { "two_drawings_at_prompts.py", "EachSendCommandAnswersWhenItsOwnCommandEnds" },
  // PASTECLIP from a clipboard whose owner never answers: a new client is answered before the
  // paste gives up, and the paste says the owner did not deliver; nested dimension blocks paste
  // once each, and a drawing handed over in pieces pastes whole.
  { "paste_unanswered.py", "APasteWaitingForTheClipboardsOwnerLeavesTheBusServing" },
  // The program quits while a command a client sent waits at a prompt: the call is answered
  // with an error saying so.
  { "quit_while_command_waits.py", "ASendCommandWaitingWhenTheProgramQuitsIsAnsweredWithAnError" },
  // Thousands of refused calls with large and ragged arrays keep nothing, and window sizes far
  // beyond the screens are fitted to them; a second client is answered throughout.
  { "refused_calls.py", "RefusedCallsKeepNoMemoryAndWindowSizesFitTheScreens" },
  // NaN, infinities, huge, tiny and negative-zero numbers given to every number property and
  // argument of the drawing's objects: each refused naming its member or kept sensibly, each
  // answered at once (an arc's end angle of -1e17 once froze the program), the file clean.
  { "hostile_numbers.py", "HostileNumbersAreRefusedOrKeptAndAnsweredAtOnce" },
  // Delete of what the drawing uses (blocks inserted, layers, line types, styles, applications,
  // the current and standard ones, the drawing's dictionaries, parts of blocks and polylines) is
  // refused naming the user; whatever is deleted leaves a drawing ezdxf audits clean.
  { "delete_in_use.py", "DeletingWhatTheDrawingUsesIsRefusedAndNothingIsLeftDangling" },
  // An erased entity whose layer, line type, text style or block was deleted since is not
  // brought back by OOPS; U takes the Delete back first.
  { "oops_after_delete.py", "OopsLeavesErasedWhatUsesARecordDeletedSince" },
  // Quit while drawings with unsaved changes each wait in a command a client sent: the waiting
  // calls are answered first saying the program ends, then Quit answers when the questions are
  // decided (Failed when the user cancels).
  { "quit_with_unsaved.py", "QuitCancelsWaitingCommandsThenAnswersWhenTheQuestionsAreDecided" },
  // A call that started LINE is answered when LINE ends, though another call's input that ended
  // it also started a CIRCLE that still waits.
  { "own_command_answers.py", "ACallIsAnsweredWhenTheCommandItStartedEnds" },
  // Every member of the introspection files called with wrong counts and types and with empty,
  // huge, nested and non-finite values, in one program that answers each and serves on.
  { "sweep.py", "EveryMemberTakesHostileCallsAndTheProgramServesOn" },
};

INSTANTIATE_TEST_SUITE_P(AutomationProcess, AutomationClient, ::testing::ValuesIn(kClients),
                         [](const ::testing::TestParamInfo<ClientCase>& info) { return std::string(info.param.name); });

} // namespace

namespace {

TEST(AutomationProcess, TheBusStartsTheProgramForAClientAndItEndsAfterTheClientLeaves)
{
  QTemporaryDir home;
  ASSERT_TRUE(home.isValid());
  // The program is reached through a folder whose name has blanks and both kinds of quotes.
  const QString odd = home.filePath(QStringLiteral("it's a \"test\" folder"));
  ASSERT_TRUE(QDir().mkpath(odd));
  ASSERT_TRUE(QFile::link(QStringLiteral(VX_BIN_DIR), odd + QStringLiteral("/bin")));
  const QString linked = odd + QStringLiteral("/bin/vexil");
  QProcessEnvironment env = freshHome(home.path());
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  const QString data = env.value(QStringLiteral("XDG_DATA_HOME"));
  QDir().mkpath(data);
  const QStringList before = FilesBelow(data);

  QString output;
  ASSERT_EQ(runProgram(linked, { QStringLiteral("-RegServerPerUser") }, env, &output), 0) << output.toStdString();
  QFile service(data + QStringLiteral("/dbus-1/services/org.vexil.Vexil.service"));
  ASSERT_TRUE(service.open(QIODevice::ReadOnly));
  EXPECT_TRUE(service.readAll().contains("it'\"'\"'s a \"test\" folder/bin/vexil' -embedding"));

  EXPECT_EQ(runProgram(QStringLiteral("dbus-run-session"),
                       { QStringLiteral("--"), QStringLiteral("/usr/bin/python3"),
                         QStringLiteral(VX_TEST_DATA_DIR "/activate_vexil.py") },
                       env, &output),
            0)
      << output.toStdString();

  ASSERT_EQ(runProgram(linked, { QStringLiteral("-UnregServerPerUser") }, env, &output), 0) << output.toStdString();
  EXPECT_EQ(FilesBelow(data), before);
}

} // namespace

namespace {

TEST(AutomationProcess, TheDocumentedPythonExampleRuns)
{
  QFile doc(QStringLiteral(VX_SOURCE_DIR "/docs/automation.md"));
  ASSERT_TRUE(doc.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(doc.readAll());
  const QString start = QStringLiteral("```python\n");
  const qsizetype from = text.indexOf(start);
  ASSERT_GE(from, 0);
  const qsizetype to = text.indexOf(QStringLiteral("```"), from + start.size());
  ASSERT_GT(to, from);
  QTemporaryDir home;
  const QString example = home.filePath(QStringLiteral("example.py"));
  QFile script(example);
  ASSERT_TRUE(script.open(QIODevice::WriteOnly));
  script.write(text.mid(from + start.size(), to - from - start.size()).toUtf8());
  script.close();

  const QString out = home.filePath(QStringLiteral("example.dxf"));
  QString output;
  EXPECT_EQ(runClient(QStringLiteral(VX_TEST_DATA_DIR "/run_example.py"), { program(), example, out }, home.path(),
                      &output),
            0)
      << output.toStdString();
  EXPECT_TRUE(output.contains(QLatin1String("LUPREC is 2"))) << output.toStdString();
  EXPECT_TRUE(QFileInfo::exists(out));
}

} // namespace

namespace {

// Runs a client script of the owner, with the arguments, on a private bus that admits every
// user (the script has another user's client try the program): its exit code and output.
int runOnOpenBus(const QString& script, const QStringList& args, QString* output)
{
  PrivateBus bus(true);
  if (bus.Address().isEmpty()) {
    *output = QStringLiteral("no bus could be started");
    return -1;
  }
  QTemporaryDir home;
  QDir(home.path()).mkpath(QStringLiteral("run"));
  QProcessEnvironment env = freshHome(home.path());
  env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.Address());
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  return runProgram(QStringLiteral("/usr/bin/python3"), QStringList{ script, program() } + args, env, output);
}

TEST(AutomationProcess, AnotherUsersProgramIsDeniedEverything)
{
  if (::getuid() != 0)
    GTEST_SKIP() << "only root can run a client as another user";
  QString output;
  EXPECT_EQ(runOnOpenBus(QStringLiteral(VX_TEST_DATA_DIR "/gate_owner.py"),
                         { QStringLiteral(VX_SOURCE_DIR "/automation/interfaces") }, &output),
            0)
      << output.toStdString();
}

// Signals carry command names and saved paths: another user listening on the bus hears none.
TEST(AutomationProcess, AnotherUserOnTheBusHearsNoSignal)
{
  if (::getuid() != 0)
    GTEST_SKIP() << "only root can run a client as another user";
  QTemporaryDir work;
  QString output;
  EXPECT_EQ(runOnOpenBus(QStringLiteral(VX_TEST_DATA_DIR "/signals_stay_with_owner.py"), { work.path() }, &output), 0)
      << output.toStdString();
}

} // namespace
