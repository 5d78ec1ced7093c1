// Temporary graphics, the display and colours of the add-on interface: vectors from a chain
// and one by one (gone at a regeneration), the drag mode, the last input point, extents of
// entities, sets and the drawing, colour indexes as RGB, and the colour picker.
#include "AddOnInterfaceFixture.h"
#include "AddOnViewDocument.h"

#include "CFxPreferencesImpl.h"
#include "CFxQtColorPicker.h"
#include "CFxSelectionSet.h"
#include "OdCmEntityColor.h"
#include "VxFakeProfile.h"
#include "VxFakeProfileManager.h"

#include <QApplication>
#include <QLineEdit>
#include <QTimer>

namespace {

class KVTGraphicsTest : public ::testing::Test, protected AddOnDrawingOf<AddOnViewDocument>
{
protected:
  KVTGraphicsTest() { document.Show(100.0); }

  const std::vector<CFxInputPointManagerImpl::GrVec>& Vectors() const { return document.points.GrVecs(); }

  // A registered set of the entities, by its name.
  std::array<std::uint32_t, 2> SetOf(const std::vector<OdDbObjectId>& ids)
  {
    auto* set = new CFxSelectionSet();
    set->SetIdArray(ids);
    api.SelectionSets().Add(set);
    std::array<std::uint32_t, 2> name{};
    CFxAPI::GetSSName(set, name.data());
    return name;
  }
};

kvt_resbufW* Node(int type, double x = 0, double y = 0)
{
  kvt_resbufW* node = KVTChain::NewW(type);
  if (type == KVT_RT_SHORT)
    node->value.int16 = std::int16_t(x);
  else
    node->value.point[0] = x, node->value.point[1] = y, node->value.point[2] = 0;
  return node;
}

Chain ChainOf(std::initializer_list<kvt_resbufW*> nodes)
{
  KVTChain::Builder<kvt_resbufW> b;
  for (kvt_resbufW* n : nodes)
    b.Link(n);
  return Chain(b.Take());
}

TEST_F(KVTGraphicsTest, AChainDrawsItsPairsOfPointsInTheColourLastSetAndIgnoresAnUnpairedPoint)
{
  Chain chain = ChainOf({Node(KVT_RT_SHORT, 1), Node(KVT_RT_POINT3D, 1, 2), Node(KVT_RT_POINT2D, 3, 4),
                         Node(KVT_RT_POINT3D, 9, 9)});
  ASSERT_EQ(kvt_DrawVectorsW(chain.get(), nullptr), KVT_RESULT_OK);
  ASSERT_EQ(Vectors().size(), 1u);
  EXPECT_EQ(Vectors()[0].colour, 1);
  EXPECT_EQ(Vectors()[0].start, OdGePoint3d(1, 2, 0));
  EXPECT_EQ(Vectors()[0].end, OdGePoint3d(3, 4, 0));
  EXPECT_FALSE(Vectors()[0].highlight);
  EXPECT_EQ(Vectors()[0].view, document.GetActiveFxView());

  // The matrix moves the pairs; the first colour is 7.
  double move[4][4] = {{1, 0, 0, 10}, {0, 1, 0, 20}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  Chain pair = ChainOf({Node(KVT_RT_POINT3D, 0, 0), Node(KVT_RT_POINT3D, 1, 0)});
  ASSERT_EQ(kvt_DrawVectorsW(pair.get(), move), KVT_RESULT_OK);
  ASSERT_EQ(Vectors().size(), 2u);
  EXPECT_EQ(Vectors()[1].colour, 7);
  EXPECT_EQ(Vectors()[1].start, OdGePoint3d(10, 20, 0));
  EXPECT_EQ(Vectors()[1].end, OdGePoint3d(11, 20, 0));

  // A node of another kind draws nothing of the chain.
  Chain bad = ChainOf({Node(KVT_RT_POINT3D, 0, 0), Node(KVT_RT_POINT3D, 1, 0), Node(KVT_RT_REAL)});
  EXPECT_EQ(kvt_DrawVectorsW(bad.get(), nullptr), KVT_RESULT_ERROR);
  EXPECT_EQ(Vectors().size(), 2u);

  // The 8-bit form; a chain that loops is refused.
  kvt_resbufA* narrow = KVTChain::ToNarrow(chain.get());
  ChainA ownedNarrow(narrow);
  ASSERT_EQ(kvt_DrawVectorsA(narrow, nullptr), KVT_RESULT_OK);
  EXPECT_EQ(Vectors().size(), 3u);
  kvt_resbufW* last = pair.get()->next;
  last->next = pair.get();
  EXPECT_EQ(kvt_DrawVectorsW(pair.get(), nullptr), KVT_RESULT_ERROR);
  last->next = nullptr;

  // A regeneration takes them all away.
  EXPECT_EQ(kvt_RegenDisplay(), KVT_RESULT_OK);
  EXPECT_TRUE(Vectors().empty());
}

TEST_F(KVTGraphicsTest, OneVectorKeepsItsHighlightAndPointsAreReadInTheCurrentCoordinateSystem)
{
  // A coordinate system moved to (100, 0): the add-on's (0,0) is the world's (100,0).
  document.database->setUCSORG(OdGePoint3d(100, 0, 0));
  const double a[3] = {0, 0, 0}, b[3] = {5, 5, 0};
  ASSERT_EQ(kvt_DrawVector(a, b, 3, 1), KVT_RESULT_OK);
  ASSERT_EQ(Vectors().size(), 1u);
  EXPECT_EQ(Vectors()[0].start, OdGePoint3d(100, 0, 0));
  EXPECT_EQ(Vectors()[0].end, OdGePoint3d(105, 5, 0));
  EXPECT_TRUE(Vectors()[0].highlight);
  EXPECT_EQ(kvt_DrawVector(nullptr, b, 3, 0), KVT_RESULT_ERROR);

  // The last input point comes back in the same system.
  document.points.SetPrimaryPoint(OdGePoint3d(107, 3, 0));
  double point[3] = {};
  ASSERT_EQ(kvt_GetLastInputPoint(point), KVT_RESULT_OK);
  EXPECT_DOUBLE_EQ(point[0], 7);
  EXPECT_DOUBLE_EQ(point[1], 3);
  EXPECT_EQ(kvt_GetLastInputPoint(nullptr), KVT_RESULT_ERROR);
}

TEST_F(KVTGraphicsTest, TheDragModeTakesAtMostTwoPointsAndIsResetToNone)
{
  Chain two = ChainOf({Node(KVT_RT_POINT3D, 1, 1), Node(KVT_RT_POINT2D, 4, 5)});
  ASSERT_EQ(kvt_SetDragModeW(2, two.get()), KVT_RESULT_OK);
  EXPECT_EQ(document.points.GetDragMode(), 2);
  Chain three = ChainOf({Node(KVT_RT_POINT3D), Node(KVT_RT_POINT3D), Node(KVT_RT_POINT3D)});
  EXPECT_EQ(kvt_SetDragModeW(1, three.get()), KVT_RESULT_ERROR);
  Chain wrong = ChainOf({Node(KVT_RT_SHORT, 3)});
  EXPECT_EQ(kvt_SetDragModeW(1, wrong.get()), KVT_RESULT_ERROR);
  // A rubber line needs the point it starts from; a mode the manager has not is refused.
  EXPECT_EQ(kvt_SetDragModeW(1, nullptr), KVT_RESULT_ERROR);
  EXPECT_EQ(kvt_SetDragModeW(9, two.get()), KVT_RESULT_ERROR);
  EXPECT_EQ(document.points.GetDragMode(), 2);
  kvt_resbufA* narrow = KVTChain::ToNarrow(two.get());
  ChainA ownedNarrow(narrow);
  EXPECT_EQ(kvt_SetDragModeA(1, narrow), KVT_RESULT_OK);
  EXPECT_EQ(document.points.GetDragMode(), 1);
  EXPECT_EQ(kvt_ResetDragMode(), KVT_RESULT_OK);
  EXPECT_EQ(document.points.GetDragMode(), -1);
}

TEST_F(KVTGraphicsTest, ExtentsOfAnEntityASetOrTheDrawing)
{
  OdDbDatabase* db = document.database.get();
  const OdDbObjectId first = AppendLine(db, OdGePoint3d(1, 2, 0), OdGePoint3d(5, 3, 0));
  const OdDbObjectId second = AppendLine(db, OdGePoint3d(-4, 8, 0), OdGePoint3d(0, 9, 1));
  double low[3] = {}, high[3] = {};

  std::uint32_t entity[2] = {};
  ASSERT_EQ(CFxAPI::GetADSName(first, entity), KVT_RESULT_OK);
  ASSERT_EQ(kvt_GetExtents(entity, low, high), KVT_RESULT_OK);
  EXPECT_EQ(OdGePoint3d(low[0], low[1], low[2]), OdGePoint3d(1, 2, 0));
  EXPECT_EQ(OdGePoint3d(high[0], high[1], high[2]), OdGePoint3d(5, 3, 0));

  const auto both = SetOf({first, second});
  ASSERT_EQ(kvt_GetExtents(both.data(), low, high), KVT_RESULT_OK);
  EXPECT_EQ(OdGePoint3d(low[0], low[1], low[2]), OdGePoint3d(-4, 2, 0));
  EXPECT_EQ(OdGePoint3d(high[0], high[1], high[2]), OdGePoint3d(5, 9, 1));

  // A set of nothing with extents, and a name that names nothing.
  const auto empty = SetOf({});
  EXPECT_EQ(kvt_GetExtents(empty.data(), low, high), KVT_RESULT_ERROR);
  const std::uint32_t forged[2] = {0xDEAD, 0xBEEF};
  EXPECT_EQ(kvt_GetExtents(forged, low, high), KVT_RESULT_ERROR);
  EXPECT_EQ(kvt_GetExtents(entity, nullptr, high), KVT_RESULT_ERROR);

  // Without a name: the drawing's model-space extents.
  db->updateExt(true);
  ASSERT_EQ(kvt_GetExtents(nullptr, low, high), KVT_RESULT_OK);
  EXPECT_EQ(OdGePoint3d(low[0], low[1], low[2]), db->getEXTMIN());
  EXPECT_EQ(OdGePoint3d(high[0], high[1], high[2]), db->getEXTMAX());
}

TEST_F(KVTGraphicsTest, ColourIndexesAsPackedRGB)
{
  struct Case
  {
    int index;
    int rgb;
  } cases[] = {{1, 16711680}, {2, 16776960}, {3, 65280}, {5, 255}, {7, 16777215}};
  for (const Case& c : cases) {
    EXPECT_EQ(kvt_ColorIndexToRGBValue(c.index), c.rgb) << c.index;
    int value = -1;
    EXPECT_EQ(kvt_ColorIndexToRGB(c.index, &value), KVT_RESULT_OK) << c.index;
    EXPECT_EQ(value, c.rgb) << c.index;
  }
  // By layer: the current layer's colour (layer 0 is white).
  int value = -1;
  ASSERT_EQ(kvt_ColorIndexToRGB(256, &value), KVT_RESULT_OK);
  EXPECT_EQ(value, 16777215);
  for (int bad : {-1, 257, 100000})
    EXPECT_EQ(kvt_ColorIndexToRGB(bad, &value), KVT_RESULT_ERROR) << bad;
  EXPECT_EQ(kvt_ColorIndexToRGB(1, nullptr), KVT_RESULT_ERROR);
  EXPECT_EQ(kvt_ColorIndexToRGBValue(-5), KVT_RESULT_ERROR);

  // The model-space background is black.
  ASSERT_EQ(kvt_GetBackgroundColor(&value), KVT_RESULT_OK);
  EXPECT_EQ(value, 0);
}

TEST_F(KVTGraphicsTest, DisplayKindsOneAndFiveAreAlwaysSevenAndOthersOutOfRangeAreRefused)
{
  int index = 0;
  EXPECT_EQ(kvt_GetDisplayColor(1, &index), KVT_RESULT_OK);
  EXPECT_EQ(index, 7);
  EXPECT_EQ(kvt_GetDisplayColor(5, &index), KVT_RESULT_OK);
  EXPECT_EQ(index, 7);
  EXPECT_EQ(kvt_SetDisplayColor(5, 3), KVT_RESULT_OK);
  EXPECT_EQ(kvt_GetDisplayColor(6, &index), KVT_RESULT_ERROR);
  EXPECT_EQ(kvt_GetDisplayColor(-1, &index), KVT_RESULT_ERROR);
  EXPECT_EQ(kvt_GetDisplayColor(0, nullptr), KVT_RESULT_ERROR);
  EXPECT_EQ(kvt_SetDisplayColor(0, 257), KVT_RESULT_ERROR);
  // Without a current profile there is no display colour to read or set.
  EXPECT_EQ(kvt_GetDisplayColor(2, &index), KVT_RESULT_ERROR);
  EXPECT_EQ(kvt_SetDisplayColor(2, 1), KVT_RESULT_ERROR);
}

TEST_F(KVTGraphicsTest, DisplayColoursOfTheCurrentProfileAreReadAndSetAsIndexes)
{
  CFxPreferencesImpl preferences;
  VxFakeProfile profile;
  profile.preferences = &preferences;
  VxFakeProfileManager profiles;
  profiles.current = &profile;
  services.profiles = &profiles;
  CFxPreferencesDisplay* display = preferences.GetDisplay();

  // Kept as the profile's defaults keep them: the crosshair's X axis red, Y green, Z blue.
  display->SetCrosshairXAxisColor(255);
  display->SetCrosshairYAxisColor(65280);
  display->SetCrosshairZAxisColor(16711680);
  struct Case
  {
    int kind;
    int index;
  } defaults[] = {{2, 1}, {3, 3}, {4, 5}};
  for (const Case& c : defaults) {
    int index = -1;
    ASSERT_EQ(kvt_GetDisplayColor(c.kind, &index), KVT_RESULT_OK) << c.kind;
    EXPECT_EQ(index, c.index) << c.kind;
  }
  display->SetGraphicsWinModelBackgrndColor(0);
  int dark = -1;
  ASSERT_EQ(kvt_GetDisplayColor(0, &dark), KVT_RESULT_OK);
  const OdUInt32 nearest = OdCmEntityColor::lookUpRGB(OdUInt8(dark));
  EXPECT_LT(((nearest >> 16) & 0xFF) + ((nearest >> 8) & 0xFF) + (nearest & 0xFF), 200u) << dark;
  // Set as an index, kept as the colour of that index (red in the low byte).
  ASSERT_EQ(kvt_SetDisplayColor(3, 1), KVT_RESULT_OK);
  EXPECT_EQ(display->GetCrosshairYAxisColor(), 0x0000FF);
  ASSERT_EQ(kvt_SetDisplayColor(0, 5), KVT_RESULT_OK);
  EXPECT_EQ(display->GetGraphicsWinModelBackgrndColor(), 0xFF0000);
  int index = -1;
  ASSERT_EQ(kvt_GetDisplayColor(0, &index), KVT_RESULT_OK);
  EXPECT_EQ(index, 5);
  // Index 0 of the palette is the model-space background, as packed RGB.
  int value = -1;
  ASSERT_EQ(kvt_ColorIndexToRGB(0, &value), KVT_RESULT_OK);
  EXPECT_EQ(value, 255);
  services.profiles = nullptr;
}

// Answers the colour picker once it shows: the text typed, then OK (or Cancel with an empty
// text).
void AnswerPicker(const QString& text)
{
  QTimer::singleShot(0, [text] {
    auto* picker = dynamic_cast<CFxQtColorPicker*>(QApplication::activeModalWidget());
    ASSERT_NE(picker, nullptr);
    if (text.isNull()) {
      picker->reject();
      return;
    }
    picker->findChild<QLineEdit*>(QStringLiteral("colourText"))->setText(text);
    picker->accept();
  });
}

TEST_F(KVTGraphicsTest, ThePickersAnswerIsReadAsByLayerByBlockOrAnIndex)
{
  struct Case
  {
    QString typed;
    int status;
    int colour;
  } cases[] = {
    {QStringLiteral("ByLayer"), KVT_RESULT_OK, 256},   {QStringLiteral("byblock"), KVT_RESULT_OK, 0},
    {QStringLiteral("12"), KVT_RESULT_OK, 12},         {QStringLiteral("1234"), KVT_RESULT_OK, -1},
    {QString(), KVT_RESULT_ERROR, -1},
  };
  for (const Case& c : cases) {
    int colour = -1;
    AnswerPicker(c.typed);
    EXPECT_EQ(kvt_ColorDialog(nullptr, 5, 1, &colour), c.status) << c.typed.toStdString();
    EXPECT_EQ(colour, c.colour) << c.typed.toStdString();
  }
  EXPECT_EQ(kvt_ColorDialog(nullptr, 5, 1, nullptr), KVT_RESULT_ERROR);
}

TEST_F(KVTGraphicsTest, TheFamilysEmptyOperationsAnswerFailure)
{
  int value = 3;
  EXPECT_EQ(kvt_GraphicsCall279(), KVT_RESULT_ERROR);
  EXPECT_EQ(kvt_GraphicsCall280(), KVT_RESULT_ERROR);
  EXPECT_EQ(kvt_GraphicsCall286(), KVT_RESULT_ERROR);
  EXPECT_EQ(kvt_GraphicsCall301(&value), KVT_RESULT_ERROR);
  EXPECT_EQ(kvt_GraphicsCall302(nullptr), KVT_RESULT_ERROR);
  EXPECT_EQ(value, 3);
}

} // namespace
