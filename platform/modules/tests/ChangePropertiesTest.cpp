// _CHPROP and _OPTCHPROP against a drawing, answered as a user types them and as a macro
// replays them (global keywords, stored values): each option changes every selected object,
// an answer the drawing cannot take changes nothing and says why.
#include "CommandHarness.h"

#include <functional>

#include "ChangePropertiesCommand.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbLayerTable.h"
#include "OdDbLayerTableRecord.h"
#include "OdDbLine.h"
#include "OdDbText.h"
#include "OdDbTextStyleTable.h"
#include "OdDbTextStyleTableRecord.h"

namespace {

// Gives each test a drawing with a layer "Walls", a text style "Notes" and two lines, so that both
// known and unknown names can be answered.
class ChangePropertiesTest : public CommandHarness
{
protected:
  void SetUp() override
  {
    CommandHarness::SetUp();
    OdDbLayerTableRecordPtr walls = OdDbLayerTableRecord::createObject();
    walls->setName(OdString(u"Walls"));
    OdDbLayerTable::cast(db->getLayerTableId().openObject(OdDb::kForWrite))->add(walls);
    OdDbTextStyleTableRecordPtr notes = OdDbTextStyleTableRecord::createObject();
    notes->setName(OdString(u"Notes"));
    // The id is kept so that tests can compare a text's style with it directly.
    notesStyle = OdDbTextStyleTable::cast(db->getTextStyleTableId().openObject(OdDb::kForWrite))->add(notes);
    // Three points give two separate lines, and the empty answer ends the command. Two objects are
    // the least that can show a change reaching more than the first one selected.
    run("LINE", {"0,0", "1,0", "2,0", ""});
  }
  // Picks out the lines among all the entities, so other objects in the drawing do not disturb the
  // counts.
  std::vector<OdDbEntityPtr> lines()
  {
    std::vector<OdDbEntityPtr> found;
    for (const OdDbEntityPtr& e : entities())
      if (!OdDbLine::cast(e.get()).isNull())
        found.push_back(e);
    return found;
  }
  OdDbObjectId notesStyle;
};

TEST_F(ChangePropertiesTest, EachOptionChangesEverySelectedObject)
{
  // One run of the command: the answers after the selection, the condition each line must meet
  // afterwards, and a message that must be printed, or "" when none is looked for.
  struct Case
  {
    const char* what;
    QStringList answers;
    std::function<bool(const OdDbEntity*)> holds;
    const char* said;
  };
  // The layer is looked up when the check runs, and ids are compared, so the case "walls" shows
  // that a name typed in lower case finds "Walls".
  const auto layerIs = [this](const char* name) {
    return [this, name](const OdDbEntity* e) {
      return e->layerId() == OdDbLayerTable::cast(db->getLayerTableId().openObject())->getAt(OdString(name));
    };
  };
  // A refused answer returns to the option prompt: after colour 300 the option is named again
  // before 5 is given. The unknown layer leaves the lines on "0", and Enter at the colour value
  // leaves 256, ByLayer.
  const Case cases[] = {
    {"replayed colour", {"_COLOR", "1", ""}, [](const OdDbEntity* e) { return e->colorIndex() == 1; }, ""},
    {"typed colour word", {"c", "ByBlock", ""}, [](const OdDbEntity* e) { return e->colorIndex() == 0; }, ""},
    {"colour name", {"Color", "green", ""}, [](const OdDbEntity* e) { return e->colorIndex() == 3; }, ""},
    {"colour out of range, then a good one", {"_COLOR", "300", "_COLOR", "5", ""},
     [](const OdDbEntity* e) { return e->colorIndex() == 5; }, "Invalid color"},
    {"layer", {"_LAYER", "walls", ""}, layerIs("Walls"), ""},
    {"unknown layer", {"LA", "Nope", ""}, layerIs("0"), "Cannot find layer \"Nope\""},
    {"linetype", {"_LTYPE", "ByBlock", ""},
     [this](const OdDbEntity* e) { return e->linetypeId() == db->getLinetypeByBlockId(); }, ""},
    {"lineweight in millimetres", {"LW", "0.25", ""},
     [](const OdDbEntity* e) { return e->lineWeight() == OdDb::kLnWt025; }, ""},
    {"lineweight as stored", {"_LINEWEIGHT", "211", ""},
     [](const OdDbEntity* e) { return e->lineWeight() == OdDb::kLnWt211; }, ""},
    {"lineweight word", {"_LINEWEIGHT", "Default", ""},
     [](const OdDbEntity* e) { return e->lineWeight() == OdDb::kLnWtByLwDefault; }, ""},
    {"plot style by layer", {"_PLOTSTYLE", "ByLayer", ""},
     [](const OdDbEntity* e) { return e->plotStyleNameId().isNull(); }, ""},
    {"unknown plot style", {"_PLOTSTYLE", "Heavy", ""},
     [](const OdDbEntity* e) { return e->plotStyleNameId().isNull(); }, "Cannot find plot style"},
    {"Enter at the value keeps it", {"_COLOR", "", ""}, [](const OdDbEntity* e) { return e->colorIndex() == 256; }, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from freshly drawn lines; otherwise a colour or layer set by one case could
    // make a later one pass.
    run("ERASE", {"all", ""});
    run("LINE", {"0,0", "1,0", "2,0", ""});
    // Selects everything and ends the selection; the case's own answers follow, and their last
    // empty one ends the command.
    QStringList answers = {"all", ""};
    answers << c.answers;
    run("CHPROP", answers);
    // Without this count the loop below would pass on an empty drawing.
    ASSERT_EQ(lines().size(), 2u);
    for (const OdDbEntityPtr& line : lines())
      EXPECT_TRUE(c.holds(line.get()));
    if (*c.said)
      EXPECT_TRUE(printed(QString::fromUtf8(c.said))) << qPrintable(output.join('|'));
  }
}

// Covers a selection of mixed kinds: a style goes to the text that has one, and the lines are
// counted and reported instead of stopping the command.
TEST_F(ChangePropertiesTest, StylesGoToTheObjectsThatCarryThem)
{
  OdDbTextPtr text = OdDbText::createObject();
  text->setTextString(OdString(u"note"));
  // The text is added straight to model space, so "all" then selects three objects: this text and
  // the two lines from SetUp, which are the 2 in the message.
  OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite))->appendOdDbEntity(text);
  run("OPTCHPROP", {"all", "", "_TEXTSTYLE", "Notes", ""});
  // The text is opened again through its id, so the check reads what the drawing holds.
  EXPECT_EQ(OdDbText::cast(text->objectId().openObject())->textStyle(), notesStyle);
  EXPECT_TRUE(printed("2 object(s) do not have this property")) << qPrintable(output.join('|'));
  // Two bad answers in one run: the option after the unknown text style is still asked for, so
  // both messages must appear.
  run("OPTCHPROP", {"all", "", "_TEXTSTYLE", "Nope", "_RICHLINESTYLE", "Standard", ""});
  EXPECT_TRUE(printed("Cannot find text style \"Nope\""));
  // This drawing has no multiline styles.
  EXPECT_TRUE(printed("Cannot find multiline style \"Standard\""));
  // The refused name must leave the style set by the first run.
  EXPECT_EQ(OdDbText::cast(text->objectId().openObject())->textStyle(), notesStyle);
}

// Calls the two parsers directly, with no drawing or command, so each accepted form and limit can
// be checked by itself.
TEST(ChangePropertiesAnswers, LineweightsAndColours)
{
  // Weights come out in hundredths of a millimetre, and both notations are accepted: "0.25" and
  // "25" give 25, "2.11" and "211" give 211. The words give -1 and -2. A number that is not one of
  // the known weights is refused, such as 26, or 3.5, which would be 350.
  const struct
  {
    const char* text;
    bool ok;
    int weight;
  } weights[] = {{"25", true, 25},     {"0.25", true, 25},  {"2.11", true, 211}, {"211", true, 211},
                 {"0.3", true, 30},    {"0", true, 0},      {"0.0", true, 0},    {"-1", true, -1},
                 {"bylayer", true, -1}, {"BYBLOCK", true, -2}, {"26", false, 0},  {"3.5", false, 0},
                 {"-4", false, 0},     {"x", false, 0},     {"", false, 0},      {"nan", false, 0}};
  for (const auto& w : weights) {
    int weight = 0;
    EXPECT_EQ(ChangePropertiesCommand::parseLineweight(QString::fromUtf8(w.text), weight), w.ok) << w.text;
    // The result is compared only after success; what a refused text leaves in it is not tested.
    if (w.ok)
      EXPECT_EQ(weight, w.weight) << w.text;
  }
  // Indexes run from 0 to 256 with both ends accepted, so 257 and -1 lie just outside. Fractions
  // and empty text are refused too.
  const struct
  {
    const char* text;
    bool ok;
    int index;
  } colours[] = {{"0", true, 0},   {"256", true, 256}, {"bylayer", true, 256}, {"Red", true, 1}, {"white", true, 7},
                 {"257", false, 0}, {"-1", false, 0},  {"1.5", false, 0},      {"", false, 0}};
  for (const auto& c : colours) {
    // Starts outside the valid range, so the case "0" passes only if the parser really writes its
    // result.
    int index = -1;
    EXPECT_EQ(ChangePropertiesCommand::parseColor(QString::fromUtf8(c.text), index), c.ok) << c.text;
    if (c.ok)
      EXPECT_EQ(index, c.index) << c.text;
  }
}

} // namespace
