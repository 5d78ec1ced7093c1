// The editor reactor's undo group per command and its pickfirst rule, on a real drawing.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include "CFxCommandContextImpl.h"
#include "CFxDatabaseImpl.h"
#include "CFxExpressionParser.h"
#include "CFxDocument.h"
#include "CFxDocumentInputImpl.h"
#include "CFxEditorReactorImpl.h"
#include "CFxMainFrame.h"
#include "CFxPropertiesPalette.h"
#include "CFxUI.h"
#include "CFxUndoControllerImpl.h"
#include "CFxUtils.h"
#include "OdEdCommand.h"
#include "OdStaticRxObject.h"
#include "ReactorTestDoubles.h"
#include "TestObjectIds.h"
#include "VxFakeProfile.h"
#include "VxFakeProfileManager.h"
#include "VxFakeSystemFiles.h"

#include <QWidget>
#include <QMouseEvent>
#include <QTimer>
#include "CFxUserIOImpl.h"
#include "FakeUserIOSite.h"

namespace {

using reactortest::Command;

// A document that is its own command context, as the program's is.
class Document : public CFxDocument, public CFxCommandContextImpl
{
public:
  CFxDatabase* GetFxDatabase() override { return db.get(); }
  CFxInputPointManager* GetInputPointManager() override { return nullptr; }
  QWidget* GetDocumentWindow() override { return nullptr; }
  QWidget* GetViewWidget() override { return nullptr; }
  CFxCommandContext* GetCommandContext() override { return this; }
  OdEdUserIO* userIO() override { return nullptr; }
  OdRxObject* baseDatabase() override { return nullptr; }
  void addRef() override {}
  void release() override {}
  CFxDatabaseImplPtr db;
};

struct Fixture
{
  Fixture()
  {
    document.db = CFxDatabaseImpl::createObject();
    document.db->initialize();
    controller = CFxUndoControllerImpl::createObject(CFxUndoRecordStore::kDefaultByteLimit, dir.path());
    document.db->setUndoController(controller.get());
    document.db->disableUndoRecording(false);
  }
  // A command that runs and changes CIRCLERAD; commands started meanwhile run inside it.
  void Run(OdEdCommand& command, double radius, const std::function<void()>& inside = {})
  {
    reactor.commandWillStart(&command, nullptr);
    ASSERT_TRUE(document.db->setCIRCLERAD(radius));
    if (inside)
      inside();
    reactor.commandEnded(&command, nullptr);
  }

  Document document;
  reactortest::Services services{ &document };
  QTemporaryDir dir;
  OdDbUndoControllerPtr controller;
  OdStaticRxObject<CFxEditorReactorImpl> reactor;
};

}  // namespace

TEST(CFxEditorReactorImpl, EachCommandIsOneUndoStep)
{
  Fixture f;
  Command circle("CIRCLE", 0), zoom("ZOOM", OdEdCommand::kTransparent), own("OWN", OdEdCommand::kNoUndoMarker);
  f.Run(circle, 1.0);
  EXPECT_EQ(f.document.db->currentUndoLabel().toQString(), QStringLiteral("CIRCLE"));
  // A command inside another is part of the outer one's step.
  f.Run(circle, 2.0, [&] { f.Run(zoom, 3.0); });
  EXPECT_EQ(f.document.db->currentUndoLabel().toQString(), QStringLiteral("CIRCLE"));
  // A command that opens its own step gets none from the reactor.
  f.Run(own, 4.0);
  EXPECT_EQ(f.document.db->currentUndoLabel().toQString(), QStringLiteral("CIRCLE"));

  f.document.db->undo();  // the second CIRCLE with the ZOOM inside and the OWN change after it
  EXPECT_EQ(f.document.db->getCIRCLERAD(), 1.0);
  f.document.db->undo();
  EXPECT_EQ(f.document.db->getCIRCLERAD(), 0.0);
}

TEST(CFxEditorReactorImpl, CommandsThatDoNotTakeThePickfirstSetEmptyIt)
{
  Fixture f;
  CFxDocumentInputImpl input(&f.document);
  CFxSelectionSet& pickfirst = *input.Site().PickfirstSet();
  Command erase("ERASE", OdEdCommand::kUsePickset), line("LINE", 0), select("_MAINSELECT", 0);
  pickfirst.SetIdArray({ TestObjectId(1), TestObjectId(2) });

  f.Run(erase, 1.0);
  EXPECT_EQ(pickfirst.GetLength(), 2) << "a command that takes the set leaves it to the command";
  f.Run(select, 1.0);
  EXPECT_EQ(pickfirst.GetLength(), 2) << "the idle selection keeps the set it fills";
  // Inside another command (transparent), a command leaves the set alone.
  f.Run(erase, 1.0, [&] { f.Run(line, 2.0); });
  EXPECT_EQ(pickfirst.GetLength(), 2);
  f.Run(line, 1.0);
  EXPECT_TRUE(pickfirst.IsEmpty());

  // From LISP, a command empties it even inside another.
  pickfirst.SetIdArray({ TestObjectId(3) });
  f.reactor.lispWillStart(nullptr, OdString(u"(command \"LINE\")"));
  f.Run(erase, 1.0, [&] { f.Run(line, 2.0); });
  f.reactor.lispEnded(nullptr);
  EXPECT_TRUE(pickfirst.IsEmpty());
}

// A view change sent by the mouse (a middle double click's zoom) is sent with changes of the
// selection prohibited: it keeps the pickfirst set that the same command typed would empty.
TEST(CFxEditorReactorImpl, InputThatMayNotChangeTheSelectionKeepsThePickfirstSet)
{
  Fixture f;
  CFxDocumentInputImpl input(&f.document);
  CFxSelectionSet& pickfirst = *input.Site().PickfirstSet();
  Command zoom("ZOOM", OdEdCommand::kTransparent);
  pickfirst.SetIdArray({ TestObjectId(1) });
  for (const bool prohibited : { true, false }) {
    CFxExpressionParser parser(&f.document, OdResBufPtr());
    parser.ProhibitSelectionSetModifications(prohibited);
    f.document.PushCommand(CFxCommandToken(CFxString(QStringLiteral("'._ZOOM")), &parser));
    f.Run(zoom, 1.0);
    f.document.PopCommand();
    EXPECT_EQ(pickfirst.GetLength(), prohibited ? 1 : 0) << prohibited;
  }
}

namespace {
// The properties palette as the reactor reaches it: it counts what it is asked.
class CountingPalette : public CFxPropertiesPalette
{
public:
  void Refresh() override { ++refreshes; }
  void UpdatePickAddButton() override { ++pickAddShown; }
  int refreshes = 0;
  int pickAddShown = 0;
};

class PaletteFrame : public CFxMainFrame
{
public:
  QWidget* GetMainWindow() override { return nullptr; }
  QMenuBar* GetMenuBar() override { return nullptr; }
  CFxPropertiesPalette* GetPropertiesPalette() override { return palette; }
  CFxPropertiesPalette* palette = nullptr;
};
}  // namespace

// The palette's PICKADD button follows the variable, and the palette is rebuilt at once when a
// starting command empties the selection it shows (an empty one is left alone).
TEST(CFxEditorReactorImpl, ThePaletteHearsOfPICKADDAndOfTheSelectionACommandEmpties)
{
  Fixture f;
  CountingPalette palette;
  PaletteFrame frame;
  frame.palette = &palette;
  f.services.frame = &frame;
  CFxDocumentInputImpl input(&f.document);
  CFxSelectionSet& pickfirst = *input.Site().PickfirstSet();

  f.reactor.sysVarChanged(f.document.db.get(), OdString(u"PICKADD"));
  EXPECT_EQ(palette.pickAddShown, 1);
  f.reactor.sysVarChanged(f.document.db.get(), OdString(u"PICKBOX"));
  EXPECT_EQ(palette.pickAddShown, 1);

  Command line("LINE", 0), erase("ERASE", OdEdCommand::kUsePickset);
  f.Run(line, 1.0);
  EXPECT_EQ(palette.refreshes, 0) << "nothing was selected";
  pickfirst.SetIdArray({ TestObjectId(1) });
  f.Run(erase, 1.0);
  EXPECT_EQ(palette.refreshes, 0) << "the command takes the selection";
  f.Run(line, 1.0);
  EXPECT_EQ(palette.refreshes, 1);
  f.services.frame = nullptr;
}

TEST(CFxEditorReactorImpl, AValueAppliedInThePropertiesPaletteIsAnUndoStepOfItsOwn)
{
  Fixture f;
  Command circle("CIRCLE", 0);
  f.Run(circle, 1.0);
  // Another modeless operation joins the step before it; "PROPERTY_VALUE" opens its own.
  f.reactor.modelessOperationWillStart(OdString(u"SOMETHING_ELSE"));
  EXPECT_EQ(f.document.db->currentUndoLabel().toQString(), QStringLiteral("CIRCLE"));
  f.reactor.modelessOperationWillStart(OdString(u"PROPERTY_VALUE"));
  ASSERT_TRUE(f.document.db->setCIRCLERAD(5.0));
  f.reactor.modelessOperationEnded(OdString(u"PROPERTY_VALUE"));
  EXPECT_EQ(f.document.db->currentUndoLabel().toQString(), QStringLiteral("Properties"));
  f.document.db->undo();
  EXPECT_EQ(f.document.db->getCIRCLERAD(), 1.0);
}

// Nested attaches (a reference inside a reference) keep the drawing that received the first
// one until the last attach has ended; a stray end changes nothing.
TEST(CFxEditorReactorImpl, TheAttachingDrawingLastsUntilEveryAttachHasEnded)
{
  OdStaticRxObject<CFxEditorReactorImpl> reactor;
  CFxDatabaseImplPtr host = CFxDatabaseImpl::createObject();
  CFxDatabaseImplPtr nested = CFxDatabaseImpl::createObject();
  EXPECT_EQ(reactor.GetAttachingDatabase(), nullptr);
  reactor.endAttach(host.get());
  EXPECT_EQ(reactor.GetAttachingDatabase(), nullptr);

  reactor.beginAttach(host.get(), OdString(u"a.dxf"), nullptr);
  reactor.beginAttach(nested.get(), OdString(u"b.dxf"), nullptr);
  EXPECT_EQ(reactor.GetAttachingDatabase(), host.get());
  reactor.endAttach(nested.get());
  EXPECT_EQ(reactor.GetAttachingDatabase(), host.get());
  reactor.endAttach(host.get());
  EXPECT_EQ(reactor.GetAttachingDatabase(), nullptr);
}

TEST(CFxEditorReactorImpl, AnAbortedAttachEndsLikeACompletedOne)
{
  OdStaticRxObject<CFxEditorReactorImpl> reactor;
  CFxDatabaseImplPtr host = CFxDatabaseImpl::createObject();
  CFxDatabaseImplPtr nested = CFxDatabaseImpl::createObject();
  reactor.beginAttach(host.get(), OdString(u"a.dxf"), nullptr);
  reactor.beginAttach(nested.get(), OdString(u"b.dxf"), nullptr);
  reactor.abortAttach(nested.get());
  EXPECT_EQ(reactor.GetAttachingDatabase(), host.get()) << "the outer attachment goes on";
  reactor.abortAttach(host.get());
  EXPECT_EQ(reactor.GetAttachingDatabase(), nullptr);
  reactor.abortAttach(nullptr);  // a stray abort changes nothing
  reactor.beginAttach(nested.get(), OdString(u"c.dxf"), nullptr);
  EXPECT_EQ(reactor.GetAttachingDatabase(), nested.get());
}

// A failed command leaves the kernel's failure line on a new line of the command window (the
// command's own reason follows from command processing); an ended or cancelled one leaves none.
TEST(CFxEditorReactorImpl, AFailedCommandPrintsTheKernelsFailureLine)
{
  Fixture f;
  Command line("LINE", 0);
  f.reactor.commandWillStart(&line, nullptr);
  f.reactor.commandEnded(&line, nullptr);
  f.reactor.commandWillStart(&line, nullptr);
  f.reactor.commandCancelled(&line, nullptr);
  EXPECT_TRUE(f.services.printed.isEmpty()) << f.services.printed.join('|').toStdString();
  f.reactor.commandWillStart(&line, nullptr);
  f.reactor.commandFailed(&line, nullptr);
  ASSERT_EQ(f.services.printed.size(), 1);
  EXPECT_EQ(f.services.printed.first(), QStringLiteral("\n") + CFxUtils::getBaseString(CFxUtils::kCommandFailedText));
  EXPECT_FALSE(CFxUtils::getBaseString(CFxUtils::kCommandFailedText).isEmpty());
  EXPECT_TRUE(CFxUtils::getBaseString(0).isEmpty()) << "no text of that kind";
}

namespace {
class WindowFrame : public CFxMainFrame
{
public:
  QWidget* GetMainWindow() override { return window; }
  QMenuBar* GetMenuBar() override { return nullptr; }
  QWidget* window = nullptr;
};

class SavingUI : public CFxUI
{
public:
  bool IsWindowGeometryEmpty() const override { return false; }
  bool SaveAll() override
  {
    ++saves;
    return true;
  }
  int saves = 0;
};
}  // namespace

// With the window up, a new LANGUAGE leaves the texts as they are: the customisation is written
// back and the profile's menu file goes back to the new language's default for the next start.
TEST(CFxEditorReactorImpl, ANewLanguageWhileTheWindowIsUpTakesEffectAtTheNextStart)
{
  Fixture f;
  VxFakeSystemFiles files;
  files.SetMenuFile(CFxString(u"/home/drafter/my.cuix"));
  VxFakeProfile profile;
  profile.files = &files;
  VxFakeProfileManager profiles;
  profiles.current = &profile;
  SavingUI ui;
  WindowFrame frame;
  f.services.profiles = &profiles;
  f.services.ui = &ui;
  f.services.frame = &frame;

  // Before the window exists the change is the start-up's own: nothing is written.
  f.reactor.sysVarChanged(nullptr, OdString(u"LANGUAGE"));
  EXPECT_EQ(ui.saves, 0);
  EXPECT_EQ(files.GetMenuFile().toQString(), QStringLiteral("/home/drafter/my.cuix"));

  QWidget window;
  frame.window = &window;
  f.reactor.sysVarChanged(nullptr, OdString(u"LANGUAGE"));
  EXPECT_EQ(ui.saves, 1);
  EXPECT_TRUE(files.GetMenuFile().isEmpty());
  f.services.frame = nullptr;
  f.services.ui = nullptr;
  f.services.profiles = nullptr;
}

namespace {
// A drawing window whose input engine the reactor finds through the document.
class PromptingDocument : public FakeUserIOSite
{
public:
  CFxInputPointManager* GetInputPointManager() override { return &io; }
  CFxUserIOImpl io{ this };
};
}  // namespace

TEST(CFxEditorReactorImpl, OrthoTurnedOnSetsTheWaitingRubberBandLevelAtOnce)
{
  PromptingDocument document;
  reactortest::Services services{ &document };
  OdStaticRxObject<CFxEditorReactorImpl> reactor;
  ASSERT_TRUE(CFxEditorReactorImpl::VariablesHeard().contains(QStringLiteral("ORTHOMODE")));
  // From (0,0) the cursor rests at (10,4); ortho turns on while the mouse stays where it is.
  OdGePoint3d before, after, answer;
  QTimer::singleShot(0, [&] {
    const QPointF at(document.Pixel(10, 4));
    QMouseEvent move(QEvent::MouseMove, at, at, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&document.view, &move);
    before = document.io.GetRubberLinePoint();
    document.drawing->setORTHOMODE(1);
    reactor.sysVarChanged(document.drawing.get(), OdString(u"ORTHOMODE"));
    after = document.io.GetRubberLinePoint();
    document.io.PostInput(QStringLiteral("\x1b"));
  });
  const OdGePoint3d base(0, 0, 0);
  document.io.GetPoint(QStringLiteral("Next point"), nullptr, &base, answer);
  EXPECT_TRUE(before.isEqualTo(OdGePoint3d(10, 4, 0))) << before.x << "," << before.y;
  EXPECT_TRUE(after.isEqualTo(OdGePoint3d(10, 0, 0))) << after.x << "," << after.y;
}
