// The drawing commands against a drawing, answered from lists of typed texts.
#include "CommandHarness.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <cmath>
#include <vector>

#include "CFxMainFrame.h"
#include "CFxSystemServicesFake.h"
#include "LayerCommand.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbCircle.h"
#include "OdDbLayerTable.h"
#include "OdDbLayerTableRecord.h"
#include "OdDbLine.h"
#include "OdDbLinetypeTableRecord.h"
#include "OdDbSymbolTable.h"
#include "OdEdException.h"
#include "OdError.h"
#include "OdResBuf.h"
#include "OdSysVarInfo.h"
#include "OdDbLayout.h"

namespace {
constexpr double kPi = 3.14159265358979323846;

OdDbLinePtr asLine(const OdDbEntityPtr& e)
{
  OdDbLinePtr line = OdDbLine::cast(e.get());
  EXPECT_FALSE(line.isNull());
  return line;
}

void expectPoint(const OdGePoint3d& p, double x, double y, double z = 0)
{
  EXPECT_NEAR(p.x, x, 1e-9);
  EXPECT_NEAR(p.y, y, 1e-9);
  EXPECT_NEAR(p.z, z, 1e-9);
}

class DrawingCommandsTest : public CommandHarness
{
protected:
  OdDbLayerTableRecordPtr layer(const char* name)
  {
    OdDbLayerTablePtr table = OdDbLayerTable::cast(db->getLayerTableId().openObject());
    return OdDbLayerTableRecord::cast(table->getAt(OdString(name)).openObject());
  }
  QString currentLayer()
  {
    return OdDbLayerTableRecord::cast(db->getCLAYER().openObject())->getName().qstr();
  }
};
} // namespace

TEST_F(DrawingCommandsTest, LineChainsTypedAbsoluteRelativeAndPolarPoints)
{
  run("LINE", {"0,0", "10,0", "@0,10", "@10<180", ""});
  const auto lines = entities();
  ASSERT_EQ(lines.size(), 3u);
  expectPoint(asLine(lines[0])->startPoint(), 0, 0);
  expectPoint(asLine(lines[0])->endPoint(), 10, 0);
  expectPoint(asLine(lines[1])->endPoint(), 10, 10);
  expectPoint(asLine(lines[2])->endPoint(), 0, 10);
  EXPECT_EQ(lines[0]->layerId(), db->getCLAYER());
  // The prompts are echoed with their answers.
  EXPECT_TRUE(printed("Specify first point: 0,0"));
  EXPECT_TRUE(printed("Specify next point or [Undo/Close]: @10<180"));

  // The whole chain is one undo step.
  run("U", {});
  EXPECT_TRUE(entities().empty());
}

// New entities go where the drafter draws: on a sheet with a viewport onto the drawing active
// (CVPORT above 1) into model space at the typed model coordinates, on the sheet's own view onto
// the sheet, and in model space into model space.
TEST_F(DrawingCommandsTest, LineGoesToTheSpaceOfTheActiveView)
{
  auto linesIn = [this](const OdDbObjectId& block) {
    std::vector<OdDbLinePtr> found;
    OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(block.openObject());
    for (OdDbBlockTableRecordIteratorPtr it = space->newIterator(); !it->done(); it->step())
      if (OdDbLinePtr line = OdDbLine::cast(it->entity().get()); !line.isNull())
        found.push_back(line);
    return found;
  };
  struct Case
  {
    const char* view;
    bool tilemode;
    int cvport;
    bool inModel;
  };
  const Case cases[] = {
    { "a viewport of the sheet", false, 2, true },
    { "the sheet's own view", false, 1, false },
    { "model space", true, 2, true },
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.view);
    db->setTILEMODE(c.tilemode);
    db->setCVPORT(OdInt16(c.cvport));
    const std::size_t model = linesIn(db->getModelSpaceId()).size();
    const std::size_t paper = linesIn(db->getPaperSpaceId()).size();
    run("LINE", { "3,4", "30,40", "" });
    const auto there = linesIn(c.inModel ? db->getModelSpaceId() : db->getPaperSpaceId());
    EXPECT_EQ(linesIn(db->getModelSpaceId()).size(), model + (c.inModel ? 1 : 0));
    EXPECT_EQ(linesIn(db->getPaperSpaceId()).size(), paper + (c.inModel ? 0 : 1));
    ASSERT_FALSE(there.empty());
    expectPoint(there.back()->startPoint(), 3, 4);
    expectPoint(there.back()->endPoint(), 30, 40);
  }
}

TEST_F(DrawingCommandsTest, LineUndoTakesTheLastSegmentBackAndCloseJoinsTheFirstPoint)
{
  run("LINE", {"0,0", "1,0", "1,1", "U", "@1,1", "C"});
  const auto lines = entities();
  ASSERT_EQ(lines.size(), 3u);
  expectPoint(asLine(lines[1])->startPoint(), 1, 0);
  expectPoint(asLine(lines[1])->endPoint(), 2, 1); // relative to the point the undo went back to
  expectPoint(asLine(lines[2])->startPoint(), 2, 1);
  expectPoint(asLine(lines[2])->endPoint(), 0, 0);

  // Close needs two segments; Undo with none left says so; both go on asking.
  run("LINE", {"5,5", "C", "U", "6,5", ""});
  EXPECT_TRUE(printed("Two segments are needed"));
  EXPECT_TRUE(printed("All segments already undone."));
  EXPECT_EQ(entities().size(), 4u);
}

TEST_F(DrawingCommandsTest, LineWithABadPointFailsAndSaysWhy)
{
  EXPECT_EQ(failure("LINE", {"0,0", "1,x"}), "Invalid point: 1,x");
  EXPECT_TRUE(entities().empty());
  // No answer left: the prompt is cancelled, what was drawn stays.
  answers = QStringList{"0,0", "1,0"};
  EXPECT_THROW(command("LINE")->execute(context.get()), OdEdCancel);
  EXPECT_EQ(entities().size(), 1u);
  // Enter where an answer is needed ends the command as a cancel does, not as a failure whose
  // reason would read "Empty input".
  answers = QStringList{""};
  EXPECT_THROW(command("CIRCLE")->execute(context.get()), OdEdCancel);
  EXPECT_EQ(entities().size(), 1u);
}

TEST_F(DrawingCommandsTest, CircleByRadiusOrDiameter)
{
  run("CIRCLE", {"5,5", "3"});
  run("CIRCLE", {"@1,1", "D", "10"});
  const auto circles = entities();
  ASSERT_EQ(circles.size(), 2u);
  OdDbCirclePtr a = OdDbCircle::cast(circles[0].get()), b = OdDbCircle::cast(circles[1].get());
  expectPoint(a->center(), 5, 5);
  EXPECT_DOUBLE_EQ(a->radius(), 3);
  expectPoint(b->center(), 6, 6);
  EXPECT_DOUBLE_EQ(b->radius(), 5);

  for (const char* bad : {"0", "-2", "two", ""}) {
    EXPECT_THROW(run("CIRCLE", {"0,0", bad}), OdError) << bad;
  }
  EXPECT_EQ(entities().size(), 2u);
}

TEST_F(DrawingCommandsTest, EraseLastAllAndPrevious)
{
  run("LINE", {"0,0", "1,0", "2,0", "3,0", ""});
  ASSERT_EQ(entities().size(), 3u);
  run("ERASE", {"L", ""});
  EXPECT_TRUE(printed("1 found"));
  ASSERT_EQ(entities().size(), 2u);
  expectPoint(asLine(entities().back())->endPoint(), 2, 0);

  run("ERASE", {"all", ""});
  EXPECT_TRUE(printed("2 found"));
  EXPECT_TRUE(entities().empty());
  run("U", {});
  EXPECT_EQ(entities().size(), 2u);
  // Previous: the set the last selection gave, still there after the undo.
  run("ERASE", {"P", ""});
  EXPECT_TRUE(entities().empty());
}

// Answers from queued input alone select with every mode of the input engine's selection
// prompt: A lies inside the window 0,0 20,20, B outside it, C across its edge.
TEST_F(DrawingCommandsTest, EraseSelectsWithEveryModeOfTheInputEngine)
{
  run("LINE", {"1,1", "5,5", ""});
  run("LINE", {"30,1", "35,5", ""});
  run("LINE", {"15,15", "25,25", ""});
  const auto remaining = [this] {
    QString names;
    for (const OdDbEntityPtr& e : entities()) {
      const OdGePoint3d p = asLine(e)->startPoint();
      names += p.x == 1 ? 'A' : p.x == 30 ? 'B' : 'C';
    }
    return names;
  };
  struct Case
  {
    QStringList answers;
    const char* left;
  };
  const Case cases[] = {
    { {"W", "0,0", "20,20", ""}, "BC" },
    { {"_Window", "0,0", "20,20", ""}, "BC" },
    { {"C", "0,0", "20,20", ""}, "B" },
    { {"BOX", "20,20", "0,0", ""}, "B" },             // right to left: a crossing
    { {"0,0", "20,20", ""}, "BC" },                   // an implied window from an empty point
    { {"3,3", ""}, "BC" },                            // a pick
    // An outline ends with an Enter, the selection with the next one.
    { {"F", "32,0", "32,10", "", ""}, "AC" },
    { {"WP", "0,0", "20,0", "20,20", "0,20", "", ""}, "BC" },
    { {"CP", "0,0", "20,0", "U", "20,0", "20,20", "0,20", "", ""}, "B" },
    { {"ALL", "R", "W", "0,0", "20,20", ""}, "A" },   // all, then the window's removed again
    { {"W", "0,0", "20,20", "U", "L", ""}, "AB" },    // the window undone, then the last one
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answers.join(' ').toStdString());
    run("ERASE", c.answers);
    EXPECT_EQ(remaining(), QString::fromLatin1(c.left));
    run("U", {});
    ASSERT_EQ(remaining(), QStringLiteral("ABC"));
  }
  // An answer that is neither a point nor a keyword names the keywords and ends the command.
  const QString refused = failure("ERASE", {"Q", ""});
  EXPECT_TRUE(refused.startsWith("*Invalid selection* Specify a point or [Window/Last/Crossing/BOX/ALL/Fence/"))
      << refused.toStdString();
  EXPECT_TRUE(refused.endsWith("(answered: Q)")) << refused.toStdString();
  EXPECT_EQ(remaining(), QStringLiteral("ABC"));
}

TEST_F(DrawingCommandsTest, EraseLeavesLockedLayersAndAllSkipsFrozenOnes)
{
  run("-LAYER", {"N", "LOCKED,FROZEN", ""});
  run("-LAYER", {"S", "LOCKED", ""});
  run("LINE", {"0,0", "1,0", ""});
  run("-LAYER", {"S", "FROZEN", ""});
  run("LINE", {"0,1", "1,1", ""});
  run("-LAYER", {"S", "0", "F", "FROZEN", ""});
  run("LINE", {"0,2", "1,2", ""});
  run("-LAYER", {"LO", "LOCK*", ""});
  EXPECT_TRUE(layer("LOCKED")->isLocked());
  run("ERASE", {"ALL", ""});
  EXPECT_TRUE(printed("2 found"));
  EXPECT_TRUE(printed("1 object(s) on a locked layer."));
  EXPECT_EQ(entities().size(), 2u);
  // Unlocked, its line goes too.
  run("-LAYER", {"U", "LOCKED", ""});
  EXPECT_FALSE(layer("LOCKED")->isLocked());
  run("ERASE", {"ALL", ""});
  EXPECT_EQ(entities().size(), 1u);
}

TEST_F(DrawingCommandsTest, UndoCountsStepsAndRedoBringsTheLastBack)
{
  run("LINE", {"0,0", "1,0", ""});
  run("CIRCLE", {"0,0", "1"});
  run("LINE", {"0,0", "0,1", ""});
  run("UNDO", {"2"});
  ASSERT_EQ(entities().size(), 1u);
  run("REDO", {});
  ASSERT_EQ(entities().size(), 2u);
  EXPECT_FALSE(OdDbCircle::cast(entities().back().get()).isNull());
  run("REDO", {});
  EXPECT_EQ(entities().size(), 3u);
  run("REDO", {});
  EXPECT_TRUE(printed("Nothing to redo."));
  run("UNDO", {""}); // the default: one
  EXPECT_EQ(entities().size(), 2u);
  run("UNDO", {"5"});
  EXPECT_TRUE(printed("Everything has been undone."));
  EXPECT_TRUE(entities().empty());
  EXPECT_THROW(run("UNDO", {"-1"}), OdError);
}

TEST_F(DrawingCommandsTest, SetVarReadsTheValueByTheKindOfTheVariable)
{
  struct Case
  {
    const char* name;
    const char* typed;
    bool ok;
  };
  const Case cases[] = {
    {"LTSCALE", "2.5", true},
    {"ltscale", "", true},  // empty keeps the value
    {"LTSCALE", "big", false},
    {"AUNITS", "3", true},
    {"AUNITS", "1.5", false},
    {"INSBASE", "1,2,3", true},
    {"LIMMAX", "100,50", true},
    {"INSBASE", "1,2,3,4", false},
    {"DIMPOST", "mm", true},
    {"NOSUCHVARIABLE", nullptr, false},
  };
  for (const Case& c : cases) {
    QStringList given{c.name};
    if (c.typed)
      given << c.typed;
    if (c.ok)
      run("SETVAR", given);
    else
      EXPECT_THROW(run("SETVAR", given), OdError) << c.name;
  }
  EXPECT_DOUBLE_EQ(db->getLTSCALE(), 2.5);
  EXPECT_EQ(db->getAUNITS(), 3);
  expectPoint(db->getINSBASE(), 1, 2, 3);
  EXPECT_DOUBLE_EQ(db->getLIMMAX().x, 100);
  EXPECT_EQ(db->getDIMPOST(), OdString(u"mm"));
  EXPECT_EQ(failure("SETVAR", {"nosuchvariable"}), "Unknown variable name: NOSUCHVARIABLE");

  // Each SETVAR is an undo step of its own.
  run("U", {});
  EXPECT_EQ(db->getDIMPOST(), OdString(u""));
  EXPECT_DOUBLE_EQ(db->getLTSCALE(), 2.5);
}

// A value refused by its kind or its range is told and asked for again.
TEST_F(DrawingCommandsTest, SetVarAsksAgainAfterAWrongValue)
{
  run("SETVAR", {"LUNITS", "99", "x", "4"});
  EXPECT_EQ(db->getLUNITS(), 4);
  EXPECT_TRUE(printed("LUNITS cannot be set to 99")) << qPrintable(output.join('|'));
  EXPECT_TRUE(printed("Requires an integer value."));
  run("SETVAR", {"CLAYER", "NOSUCHLAYER", "0"});
  EXPECT_TRUE(printed("CLAYER cannot be set to NOSUCHLAYER"));
  // A number too large for the variable's kind is refused whole, not cut to its low bits
  // (65539 would be 3, a valid value of AUNITS).
  run("SETVAR", {"AUNITS", "65539", "-65534", "1"});
  EXPECT_EQ(db->getAUNITS(), 1);
  EXPECT_TRUE(printed("Requires an integer between -32768 and 32767.")) << qPrintable(output.join('|'));
}

TEST_F(DrawingCommandsTest, SetVarShowsTheCurrentValueAndRefusesReadOnlyVariables)
{
  run("SETVAR", {"LTSCALE", "3"});
  EXPECT_TRUE(printed("New value for LTSCALE <1>: 3"));
  run("SETVAR", {"DWGNAME"});
  EXPECT_TRUE(printed("(read only)"));
}

// A variable kept as an object and mapped to a name (CTAB, the current layout) is shown by its
// name, not by the object's handle, and set by a typed name; a name no layout has is refused
// and asked for again.
namespace {
void layoutNames(OdDbDatabase* db, OdResBuf* value, int direction)
{
  if (direction == 0) {
    OdDbLayoutPtr layout = OdDbLayout::cast(value->getObjectId(db).openObject());
    value->setRestype(OdResBuf::kRtString);
    value->setString(layout.isNull() ? OdString() : layout->getLayoutName());
    return;
  }
  const OdDbObjectId id = db->findLayoutNamed(value->getString());
  if (id.isNull())
    throw OdError(eKeyNotFound);
  value->setRestype(OdResBuf::kDxfSoftPointerId);
  value->setObjectId(id);
}
} // namespace

TEST_F(DrawingCommandsTest, SetVarShowsAndTakesAMappedVariableByName)
{
  OdSysVarInfoPtr ctab = odSysVarInfo(OdString(u"CTAB"));
  ASSERT_FALSE(ctab.isNull());
  const OdSysVarInfo::MapFunc kept = ctab->mapFunc();
  ctab->setMapFunc(&layoutNames);
  const auto restore = qScopeGuard([&] { ctab->setMapFunc(kept); });
  run("SETVAR", {"CTAB", "No such sheet", "Layout1"});
  EXPECT_TRUE(printed("New value for CTAB <Model>: No such sheet")) << qPrintable(output.join('|'));
  EXPECT_TRUE(printed("CTAB cannot be set to No such sheet")) << qPrintable(output.join('|'));
  EXPECT_EQ(db->currentLayoutId(), db->findLayoutNamed(OdString(u"Layout1")));
  run("SETVAR", {"CTAB", "Model"});
  EXPECT_TRUE(printed("New value for CTAB <Layout1>: Model")) << qPrintable(output.join('|'));
  EXPECT_EQ(db->currentLayoutId(), db->findLayoutNamed(OdString(u"Model")));
}

TEST_F(DrawingCommandsTest, LayerMakeSetNewAndTheirChecks)
{
  run("-LAYER", {"M", "WALLS", ""});
  EXPECT_EQ(currentLayer(), "WALLS");
  run("-LAYER", {"N", "A, B ,C,a<b,WALLS", ""});
  EXPECT_FALSE(layer("A").isNull());
  EXPECT_FALSE(layer("B").isNull());
  EXPECT_FALSE(layer("C").isNull());
  EXPECT_TRUE(printed("Invalid layer name: \"a<b\"."));
  EXPECT_TRUE(printed("Layer \"WALLS\" already exists."));
  run("-LAYER", {"S", "NOPE", "S", "b", ""});
  EXPECT_TRUE(printed("Cannot find layer \"NOPE\"."));
  EXPECT_EQ(currentLayer(), "B");
  // Make with an empty answer keeps the current layer; Make of an existing layer sets it.
  run("-LAYER", {"M", "", "M", "A", ""});
  EXPECT_EQ(currentLayer(), "A");
  EXPECT_THROW(run("-LAYER", {"Z"}), OdError);
}

TEST_F(DrawingCommandsTest, LayerColorFreezeThawOnOff)
{
  run("-LAYER", {"N", "A1,A2,B1", "C", "3", "A*", "C", "5", "", ""});
  EXPECT_EQ(layer("A1")->colorIndex(), 3);
  EXPECT_EQ(layer("A2")->colorIndex(), 3);
  EXPECT_EQ(layer("B1")->colorIndex(), 7);
  EXPECT_EQ(layer("0")->colorIndex(), 5); // the default is the current layer
  run("-LAYER", {"C", "256", "C", "0", ""});
  EXPECT_TRUE(printed("The color number must be from 1 to 255."));
  // The standard colours by name; a word that names none is asked again.
  run("-LAYER", {"C", "Red", "A1", "C", "mauve", "blue", "A2", ""});
  EXPECT_EQ(layer("A1")->colorIndex(), 1);
  EXPECT_EQ(layer("A2")->colorIndex(), 5);
  EXPECT_TRUE(printed("\"mauve\" is no color")) << qPrintable(output.join('|'));

  run("-LAYER", {"F", "A1,0,X", "OFF", "?2", ""});
  EXPECT_TRUE(layer("A1")->isFrozen());
  EXPECT_FALSE(layer("0")->isFrozen());
  EXPECT_TRUE(printed("Cannot freeze the current layer \"0\"."));
  EXPECT_TRUE(printed("Cannot find layer \"X\"."));
  EXPECT_TRUE(layer("A2")->isOff());
  run("-LAYER", {"S", "A1", ""});
  EXPECT_TRUE(printed("Cannot make the frozen layer \"A1\" current."));
  EXPECT_EQ(currentLayer(), "0");
  run("-LAYER", {"T", "A1", "ON", "A2", ""});
  EXPECT_FALSE(layer("A1")->isFrozen());
  EXPECT_FALSE(layer("A2")->isOff());
}

// The options scripts use beside the states: Ltype (a loaded linetype only, "?" lists them),
// LWeight (millimetres rounded to a standard weight, or Default) and "?" (the layers a pattern
// names with their states).
TEST_F(DrawingCommandsTest, LayerLinetypeLineweightAndList)
{
  {
    OdDbLinetypeTableRecordPtr hidden = OdDbLinetypeTableRecord::createObject();
    hidden->setName(OdString("HIDDEN"));
    OdDbSymbolTable::cast(db->getLinetypeTableId().safeOpenObject(OdDb::kForWrite))->add(hidden);
  }
  run("-LAYER", {"N", "A1,A2,B1", "LT", "DASHDOT", "?", "hidden", "A*", ""});
  EXPECT_TRUE(printed("Linetype \"DASHDOT\" is not loaded.")) << qPrintable(output.join('|'));
  EXPECT_TRUE(printed("Loaded linetypes:")) << qPrintable(output.join('|'));
  const auto linetypeOf = [&](const char* name) {
    return OdDbSymbolTableRecord::cast(layer(name)->linetypeObjectId().openObject())->getName().qstr();
  };
  EXPECT_EQ(linetypeOf("A1"), "HIDDEN");
  EXPECT_EQ(linetypeOf("A2"), "HIDDEN");
  EXPECT_EQ(linetypeOf("B1"), "Continuous");

  run("-LAYER", {"LW", "0.3", "B1", "LW", "0.27", "", "LW", "3", "x", "Default", "A1", ""});
  EXPECT_EQ(layer("B1")->lineWeight(), OdDb::kLnWt030);
  EXPECT_EQ(layer("0")->lineWeight(), OdDb::kLnWt025);  // rounded, on the current layer
  EXPECT_TRUE(printed("Lineweight rounded to the nearest valid one: 0.25mm.")) << qPrintable(output.join('|'));
  EXPECT_TRUE(printed("\"3\" is no lineweight")) << qPrintable(output.join('|'));
  EXPECT_TRUE(printed("\"x\" is no lineweight")) << qPrintable(output.join('|'));
  EXPECT_EQ(layer("A1")->lineWeight(), OdDb::kLnWtByLwDefault);

  run("-LAYER", {"OFF", "A2", "F", "B1", "LO", "B1", "?", "", ""});
  const QString all = output.join('\n');
  EXPECT_TRUE(all.contains(QRegularExpression("(^|\\n)0 \\(current\\) +On Thawed +7 +Continuous +0.25mm"))) << qPrintable(all);
  EXPECT_TRUE(all.contains(QRegularExpression("(^|\\n)A2 +Off Thawed +7 +HIDDEN +Default"))) << qPrintable(all);
  EXPECT_TRUE(all.contains(QRegularExpression("(^|\\n)B1 +On Frozen Locked +7 +Continuous +0.30mm"))) << qPrintable(all);
  EXPECT_TRUE(printed("Total layers: 4")) << qPrintable(all);
  run("-LAYER", {"?", "B*", ""});
  EXPECT_TRUE(printed("Total layers: 1"));
}

TEST(LayerWeights, TypedMillimetresGiveTheNearestStandardWeight)
{
  const struct
  {
    const char* typed;
    int weight;  // -99: refused
  } cases[] = { {"0", 0}, {"0.25", 25}, {"0.27", 25}, {"0.28", 30}, {"2.11", 211}, {"2.2", -99},
                {"-0.1", -99}, {"", -99}, {"thick", -99}, {"nan", -99}, {"0.52", 53} };
  for (const auto& c : cases) {
    int weight = -99;
    const bool ok = LayerCommand::lineWeightOf(QString::fromLatin1(c.typed), &weight);
    EXPECT_EQ(ok, c.weight != -99) << c.typed;
    EXPECT_EQ(weight, c.weight) << c.typed;
  }
}

TEST_F(DrawingCommandsTest, LayerCommandIsOneUndoStep)
{
  run("-LAYER", {"M", "WALLS", "N", "DOORS", "C", "1", "0", ""});
  run("U", {});
  EXPECT_TRUE(layer("WALLS").isNull());
  EXPECT_TRUE(layer("DOORS").isNull());
  EXPECT_EQ(layer("0")->colorIndex(), 7);
  EXPECT_EQ(currentLayer(), "0");
}

TEST(LayerNames, Validity)
{
  EXPECT_TRUE(LayerCommand::isValidName("Walls 2"));
  EXPECT_TRUE(LayerCommand::isValidName(QString(255, 'x')));
  for (const char* bad : {"", " lead", "trail ", "a<b", "a>b", "a/b", "a\\b", "a\"b", "a:b", "a;b", "a?b", "a*b",
                          "a|b", "a,b", "a=b", "a`b", "a\tb"})
    EXPECT_FALSE(LayerCommand::isValidName(QString::fromUtf8(bad))) << bad;
  EXPECT_FALSE(LayerCommand::isValidName(QString(256, 'x')));
}

TEST_F(DrawingCommandsTest, SnapGripStretchesALineEndOrMovesTheLineByItsMidpoint)
{
  run("LINE", {"0,0", "10,0", ""});
  run("LINE", {"10,0", "10,10", ""});  // shares the grip at 10,0
  run("SNAPGRIP", {"10,0", "12,3"});
  EXPECT_TRUE(printed("Specify stretch point:"));
  OdDbLinePtr first = asLine(entities()[0]), second = asLine(entities()[1]);
  expectPoint(first->startPoint(), 0, 0);
  expectPoint(first->endPoint(), 12, 3);
  expectPoint(second->startPoint(), 12, 3);
  expectPoint(second->endPoint(), 10, 10);

  run("SNAPGRIP", {"6,1.5", "6,11.5"});  // the first line's midpoint: the line moves by 0,10
  first = asLine(entities()[0]);
  expectPoint(first->startPoint(), 0, 10);
  expectPoint(first->endPoint(), 12, 13);

  run("UNDO", {""});  // one step per edit
  expectPoint(asLine(entities()[0])->startPoint(), 0, 0);
  EXPECT_EQ(failure("SNAPGRIP", {"3,3"}), QString("No grip to edit at that point."));
}

TEST_F(DrawingCommandsTest, SnapGripOnACircleMovesItByTheCentreAndSizesItByAQuadrant)
{
  run("CIRCLE", {"0,0", "5"});
  run("SNAPGRIP", {"0,5", "0,8"});  // the top quadrant
  OdDbCirclePtr circle = OdDbCircle::cast(entities()[0].get());
  expectPoint(circle->center(), 0, 0);
  EXPECT_NEAR(circle->radius(), 8, 1e-9);
  run("SNAPGRIP", {"0,0", "4,4"});
  circle = OdDbCircle::cast(entities()[0].get());
  expectPoint(circle->center(), 4, 4);
  EXPECT_NEAR(circle->radius(), 8, 1e-9);
  // A quadrant dragged onto the centre would leave no circle: refused, nothing changes.
  EXPECT_EQ(failure("SNAPGRIP", {"12,4", "4,4"}), QString("A circle's radius must be greater than zero."));
  EXPECT_NEAR(OdDbCircle::cast(entities()[0].get())->radius(), 8, 1e-9);
}

TEST_F(DrawingCommandsTest, SnapGripCancelledAtTheStretchPointLeavesTheDrawingAsItWas)
{
  run("LINE", {"0,0", "10,0", ""});
  answers = QStringList{ "10,0" };  // no answer to the stretch point: Esc
  EXPECT_THROW(command("SNAPGRIP")->execute(context.get()), OdError);
  expectPoint(asLine(entities()[0])->endPoint(), 10, 0);
  run("UNDO", {""});  // the line's own step goes: the cancelled edit left none
  EXPECT_TRUE(entities().empty());
}

namespace {
// A main frame that records how its text window is asked to show.
class TextWindowFrame : public CFxMainFrame
{
public:
  QWidget* GetMainWindow() override { return nullptr; }
  QMenuBar* GetMenuBar() override { return nullptr; }
  void ShowTextWindow(bool show) override { calls.push_back(show); }
  void ShowCommandWindow(bool show) override { commandWindowCalls.push_back(show); }
  std::vector<bool> calls;
  std::vector<bool> commandWindowCalls;
};

// The service object of the window commands' tests, with that frame as the main window.
struct TextWindowServices
{
  TextWindowServices()
  {
    services.frame = &frame;
    SetFxSystemServices(&services);
  }
  ~TextWindowServices() { SetFxSystemServices(previous); }
  TextWindowFrame frame;
  CFxSystemServicesFake services;
  CFxSystemServices* previous = GetFxSystemServices();
};
} // namespace

TEST_F(DrawingCommandsTest, TextscrShowsTheTextWindowAndGraphscrHidesIt)
{
  TextWindowServices windows;
  TextWindowFrame& frame = windows.frame;
  CFxSystemServicesFake& services = windows.services;

  run("TEXTSCR", {});
  run("GRAPHSCR", {});
  run("TEXTSCR", {});
  EXPECT_EQ(frame.calls, (std::vector<bool>{ true, false, true }));
  // Both run inside another command's prompt and without a drawing.
  for (const char* name : { "TEXTSCR", "GRAPHSCR" }) {
    EXPECT_TRUE(command(name)->flags() & OdEdCommand::kTransparent) << name;
    EXPECT_TRUE(command(name)->flags() & DrawingCommand::kNoDocumentNeeded) << name;
  }

  // Without a main window the command fails rather than pretending to show something.
  services.frame = nullptr;
  EXPECT_THROW(run("TEXTSCR", {}), OdError);
  EXPECT_EQ(frame.calls.size(), 3u);
}

// COMMANDLINE brings back the command window the user closed (Ctrl+9, as the question on
// closing it says), also inside another command's prompt and without a drawing.
TEST_F(DrawingCommandsTest, CommandlineShowsTheCommandWindowAgain)
{
  TextWindowServices windows;
  TextWindowFrame& frame = windows.frame;
  CFxSystemServicesFake& services = windows.services;

  run("COMMANDLINE", {});
  EXPECT_EQ(frame.commandWindowCalls, (std::vector<bool>{ true }));
  EXPECT_TRUE(command("COMMANDLINE")->flags() & OdEdCommand::kTransparent);
  EXPECT_TRUE(command("COMMANDLINE")->flags() & DrawingCommand::kNoDocumentNeeded);
  services.frame = nullptr;
  EXPECT_THROW(run("COMMANDLINE", {}), OdError);
  EXPECT_EQ(frame.commandWindowCalls.size(), 1u);
}
