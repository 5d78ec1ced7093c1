// Object snaps, the text box and dragging for add-ons: snap words parsed into bits, a point
// snapped in the document's view by words or bits (ERRNO 72 for a bad word), the box of a text
// described by a chain, and a selection set dragged through a point prompt while the add-on's
// callback moves it.
#include "AddOnInterfaceFixture.h"
#include "AddOnViewDocument.h"
#include "DraggingWrapper.h"

#include "CFxCursor.h"
#include "CFxDeviceReactor.h"
#include "CFxKVTDragGenTracker.h"
#include "CFxSelectionSet.h"
#include "CFxTrackerContextImpl.h"
#include "OdSysVarInfo.h"

#include <QImage>
#include <QPainter>

#include <array>
#include <functional>
#include <utility>
#include <vector>

namespace {

class KVTSnapsTest : public ::testing::Test, protected AddOnDrawingOf<RedrawnViewDocument, DraggingWrapper>
{
protected:
  KVTSnapsTest()
  {
    line = AppendLine(document.database.get(), OdGePoint3d(10, 10, 0), OdGePoint3d(60, 10, 0));
    document.Show(100.0);
  }

  std::array<std::uint32_t, 2> SetOf(const std::vector<OdDbObjectId>& ids)
  {
    auto* set = new CFxSelectionSet();
    set->SetIdArray(ids);
    api.SelectionSets().Add(set);
    std::array<std::uint32_t, 2> name{};
    CFxAPI::GetSSName(set, name.data());
    return name;
  }

  OdDbObjectId line;
};

TEST_F(KVTSnapsTest, SnapWordsBecomeBits)
{
  struct Case
  {
    const char16_t* text;
    int status;
    int bits;
  } cases[] = {
    {u"end,mid", KVT_RESULT_OK, 3},      {u"endpoint", KVT_RESULT_OK, 1},     {u"_fro,_end", KVT_RESULT_OK, 2048},
    {u"end mid", KVT_RESULT_ERROR, 0},   {u"none", KVT_RESULT_OK, 4096},      {u"end,none", KVT_RESULT_OK, 4096},
    {u"", KVT_RESULT_OK, 0},             {u"   cen", KVT_RESULT_OK, 4},       {u"_INT,per,tan", KVT_RESULT_OK, 416},
    {u"quad,node", KVT_RESULT_OK, 24},   {u"appint", KVT_RESULT_OK, 1024},    {u"nearest,ins", KVT_RESULT_OK, 576},
    {u"end,fence", KVT_RESULT_ERROR, 0}, {u"none,end", KVT_RESULT_OK, 4097},
  };
  for (const Case& c : cases) {
    int bits = -1;
    EXPECT_EQ(kvt_ParseSnapModesW(c.text, &bits), c.status) << QString::fromUtf16(c.text).toStdString();
    EXPECT_EQ(bits, c.bits) << QString::fromUtf16(c.text).toStdString();
  }
  int bits = -1;
  EXPECT_EQ(kvt_ParseSnapModesA("mid,end", &bits), KVT_RESULT_OK);
  EXPECT_EQ(bits, 3);
  EXPECT_EQ(kvt_ParseSnapModesW(nullptr, &bits), KVT_RESULT_ERROR);
  // The 8-bit form reads a null text as an empty one.
  EXPECT_EQ(kvt_ParseSnapModesA(nullptr, &bits), KVT_RESULT_OK);
  EXPECT_EQ(bits, 0);
  EXPECT_EQ(kvt_ParseSnapModesW(u"end", nullptr), KVT_RESULT_ERROR);
}

TEST_F(KVTSnapsTest, APointSnapsToTheModeItNamesNearIt)
{
  double snapped[3] = {};
  const double nearEnd[3] = {60.4, 10.3, 0};
  ASSERT_EQ(kvt_SnapPointByBits(nearEnd, 1, snapped), KVT_RESULT_OK);
  EXPECT_EQ(OdGePoint3d(snapped[0], snapped[1], snapped[2]), OdGePoint3d(60, 10, 0));
  const double nearMiddle[3] = {35.3, 10.4, 0};
  ASSERT_EQ(kvt_SnapPointW(nearMiddle, u"mid", snapped), KVT_RESULT_OK);
  EXPECT_EQ(OdGePoint3d(snapped[0], snapped[1], snapped[2]), OdGePoint3d(35, 10, 0));
  // Pieces are tried in turn: the middle is far from here, the end is near.
  ASSERT_EQ(kvt_SnapPointA(nearEnd, "mid,end", snapped), KVT_RESULT_OK);
  EXPECT_EQ(OdGePoint3d(snapped[0], snapped[1], snapped[2]), OdGePoint3d(60, 10, 0));
  // Nothing to snap to here.
  const double away[3] = {90, 90, 0};
  EXPECT_EQ(kvt_SnapPointW(away, u"end", snapped), KVT_RESULT_ERROR);
  EXPECT_EQ(kvt_SnapPointByBits(nearEnd, 4096, snapped), KVT_RESULT_ERROR);
}

TEST_F(KVTSnapsTest, ABadSnapWordSetsErrno72AndTheWordsAfterItAreNotTried)
{
  double snapped[3] = {-1, -1, -1};
  const double nearEnd[3] = {60.4, 10.3, 0};
  for (const char16_t* modes : {u"bogus,end", u"_from,end", u"end mid,end"}) {
    document.database->setERRNO(0);
    EXPECT_EQ(kvt_SnapPointW(nearEnd, modes, snapped), KVT_RESULT_ERROR) << QString::fromUtf16(modes).toStdString();
    EXPECT_EQ(document.database->getERRNO(), 72) << QString::fromUtf16(modes).toStdString();
    EXPECT_EQ(snapped[0], -1);
  }
  const std::u16string longText(2048, u'e');
  EXPECT_EQ(kvt_SnapPointW(nearEnd, longText.c_str(), snapped), KVT_RESULT_ERROR);
  EXPECT_EQ(document.database->getERRNO(), 72);
}

// A chain of a text's data, as an add-on reads it from a text entity.
Chain TextChain(const QString& content, double height, double rotation)
{
  KVTChain::Builder<kvt_resbufW> b;
  kvt_resbufW* name = KVTChain::NewW(-1);
  name->value.name[0] = 0xDEAD; // a name from another drawing: not read
  b.Link(name);
  kvt_resbufW* type = KVTChain::NewW(0);
  KVTChain::SetText(type, QStringLiteral("TEXT"));
  b.Link(type);
  kvt_resbufW* layer = KVTChain::NewW(8);
  KVTChain::SetText(layer, QStringLiteral("0"));
  b.Link(layer);
  kvt_resbufW* place = KVTChain::NewW(10);
  place->value.point[0] = 500, place->value.point[1] = 500, place->value.point[2] = 0;
  b.Link(place);
  kvt_resbufW* size = KVTChain::NewW(40);
  size->value.real = height;
  b.Link(size);
  kvt_resbufW* text = KVTChain::NewW(1);
  KVTChain::SetText(text, content);
  b.Link(text);
  kvt_resbufW* turn = KVTChain::NewW(50);
  turn->value.real = rotation;
  b.Link(turn);
  return Chain(b.Take());
}

TEST_F(KVTSnapsTest, TheTextBoxIsMeasuredUprightAtTheOrigin)
{
  double low[3] = {}, high[3] = {};
  Chain short2 = TextChain(QStringLiteral("Hi"), 2.0, 0.0);
  ASSERT_EQ(kvt_TextBoxW(short2.get(), low, high), KVT_RESULT_OK);
  EXPECT_NEAR(low[0], 0.0, 1e-9);
  EXPECT_GE(low[1], -1.0);
  EXPECT_NEAR(high[1] - std::max(low[1], 0.0), 2.0, 0.8);
  const double shortWidth = high[0] - low[0];
  EXPECT_GT(shortWidth, 0.0);

  // A longer text is wider, a turned one measures the same, a taller one is taller.
  Chain longer = TextChain(QStringLiteral("Hello there"), 2.0, 0.0);
  ASSERT_EQ(kvt_TextBoxW(longer.get(), low, high), KVT_RESULT_OK);
  EXPECT_GT(high[0] - low[0], 3 * shortWidth);
  Chain turned = TextChain(QStringLiteral("Hi"), 2.0, 1.2);
  ASSERT_EQ(kvt_TextBoxW(turned.get(), low, high), KVT_RESULT_OK);
  EXPECT_NEAR(high[0] - low[0], shortWidth, 1e-9);
  Chain taller = TextChain(QStringLiteral("Hi"), 6.0, 0.0);
  ASSERT_EQ(kvt_TextBoxW(taller.get(), low, high), KVT_RESULT_OK);
  EXPECT_NEAR(high[0] - low[0], 3 * shortWidth, 1e-6);

  // The 8-bit form; a chain of another entity and no chain are refused.
  kvt_resbufA* narrow = KVTChain::ToNarrow(short2.get());
  ChainA ownedNarrow(narrow);
  ASSERT_EQ(kvt_TextBoxA(narrow, low, high), KVT_RESULT_OK);
  EXPECT_NEAR(high[0] - low[0], shortWidth, 1e-9);
  KVTChain::SetText(short2.get()->next, QStringLiteral("LINE"));
  EXPECT_EQ(kvt_TextBoxW(short2.get(), low, high), KVT_RESULT_ERROR);
  EXPECT_EQ(kvt_TextBoxW(nullptr, low, high), KVT_RESULT_ERROR);
}

// The callback of the drags: the set follows the cursor from (10,10).
int g_calls = 0;
int g_answer = KVT_RESULT_OK;
int FollowCursor(double* point, double (*matrix)[4])
{
  ++g_calls;
  matrix[0][3] = point[0] - 10.0;
  matrix[1][3] = point[1] - 10.0;
  return g_answer;
}

TEST_F(KVTSnapsTest, TheDraggedSetFollowsTheCallbackWhileThePromptWaits)
{
  g_calls = 0;
  g_answer = KVT_RESULT_OK;
  const auto set = SetOf({line});
  QImage overlay(400, 400, QImage::Format_RGB32);
  std::size_t trackersWhileWaiting = 0;
  api.io.promptStatus = KVT_RESULT_OK;
  api.io.answer = OdGePoint3d(30, 50, 0);
  api.io.whileWaiting = [&] {
    trackersWhileWaiting = document.points.Trackers().size();
    g_calls = 0;
    document.points.UpdateTrackers(OdGePoint3d(20, 60, 0));
    document.points.UpdateTrackers(OdGePoint3d(30, 50, 0));
    overlay.fill(Qt::black);
    QPainter painter(&overlay);
    document.points.DrawTrackers(painter, document.device->GetActiveView()->WorldToDevice());
  };
  double point[3] = {};
  ASSERT_EQ(kvt_DragSelectionW(set.data(), u"Where to", 0, FollowCursor, point), KVT_RESULT_OK);
  EXPECT_EQ(g_calls, 2);
  EXPECT_EQ(trackersWhileWaiting, 1u);
  EXPECT_TRUE(document.points.Trackers().empty());
  EXPECT_EQ(OdGePoint3d(point[0], point[1], point[2]), OdGePoint3d(30, 50, 0));

  // The line is drawn moved by (20, 40): from (30,50) to (80,50), and not where it lies.
  const QTransform toPixel = document.device->GetActiveView()->WorldToDevice();
  const QPoint moved = toPixel.map(QPointF(55, 50)).toPoint();
  const QPoint original = toPixel.map(QPointF(35, 10)).toPoint();
  auto litNear = [&](const QPoint& p) {
    for (int dy = -1; dy <= 1; ++dy)
      if (overlay.valid(p.x(), p.y() + dy) && qGray(overlay.pixel(p.x(), p.y() + dy)) > 128)
        return true;
    return false;
  };
  EXPECT_TRUE(litNear(moved));
  EXPECT_FALSE(litNear(original));

  // The pick box joins with cursor kind 2.
  api.io.whileWaiting = [&] { trackersWhileWaiting = document.points.Trackers().size(); };
  ASSERT_EQ(kvt_DragSelectionA(set.data(), "Where to", 2, FollowCursor, point), KVT_RESULT_OK);
  EXPECT_EQ(trackersWhileWaiting, 2u);
  EXPECT_TRUE(document.points.Trackers().empty());
}

// The callback of the redraw test: the number of redraws the view had when it ran.
std::vector<int> g_redrawsSeen;
int* g_redraws = nullptr;
int NoteRedraws(double*, double (*)[4])
{
  g_redrawsSeen.push_back(*g_redraws);
  return KVT_RESULT_OK;
}

TEST_F(KVTSnapsTest, WithCursorKindOneEveryMoveRedrawsTheViewBeforeTheCallback)
{
  struct Redraws : CFxDeviceReactor
  {
    int count = 0;
    void OnRedrawStarted() override { ++count; }
  } redraws;
  document.device->AddReactor(&redraws);
  g_redraws = &redraws.count;
  const auto set = SetOf({line});
  api.io.promptStatus = KVT_RESULT_OK;
  api.io.whileWaiting = [&] {
    document.points.UpdateTrackers(OdGePoint3d(20, 60, 0));
    document.points.UpdateTrackers(OdGePoint3d(30, 50, 0));
  };
  // Each move redraws first, so what the callback draws over the view stays until the next move
  // (the first call is the tracker's start at the cursor, then the two moves).
  const std::pair<int, std::vector<int>> cases[] = {{1, {1, 2, 3}}, {0, {0, 0, 0}}, {2, {0, 0, 0}}};
  for (const auto& [kind, seen] : cases) {
    redraws.count = 0;
    g_redrawsSeen.clear();
    double point[3] = {};
    ASSERT_EQ(kvt_DragSelectionW(set.data(), u"", kind, NoteRedraws, point), KVT_RESULT_OK) << kind;
    EXPECT_EQ(g_redrawsSeen, seen) << kind;
  }
  document.device->RemoveReactor(&redraws);
}

TEST_F(KVTSnapsTest, ACallbackThatGivesUpCancelsAndAForgedSetIsRefused)
{
  const auto set = SetOf({line});
  api.io.promptStatus = KVT_RESULT_OK;
  api.io.whileWaiting = [&] { document.points.UpdateTrackers(OdGePoint3d(20, 20, 0)); };
  g_answer = KVT_RESULT_ERROR;
  double point[3] = {};
  EXPECT_EQ(kvt_DragSelectionW(set.data(), u"", 0, FollowCursor, point), KVT_RESULT_CANCEL);
  g_answer = KVT_RESULT_OK;

  // Cancelled and failed prompts keep their status; text that is no keyword of the add-on is
  // answered with the keyword status as a keyword is (the add-on reads the text), never with the
  // value type 5005.
  for (int status : {KVT_RESULT_CANCEL, KVT_RESULT_ERROR})
  {
    api.io.promptStatus = status;
    EXPECT_EQ(kvt_DragSelectionW(set.data(), u"", 0, FollowCursor, point), status);
  }
  api.io.promptStatus = KVT_RESULT_KEYWORD;
  api.io.lastInputText = QStringLiteral("Other");
  EXPECT_EQ(kvt_DragSelectionW(set.data(), u"", 0, FollowCursor, point), KVT_RESULT_KEYWORD);
  ASSERT_EQ(kvt_SetKeywordsW(0, u"Other Base"), KVT_RESULT_OK);
  EXPECT_EQ(kvt_DragSelectionW(set.data(), u"", 0, FollowCursor, point), KVT_RESULT_KEYWORD);

  const std::uint32_t forged[2] = {0x1234, 0x5678};
  EXPECT_EQ(kvt_DragSelectionW(forged, u"", 0, FollowCursor, point), KVT_RESULT_ERROR);
  EXPECT_EQ(kvt_DragSelectionW(set.data(), u"", 0, nullptr, point), KVT_RESULT_ERROR);
  EXPECT_TRUE(document.points.Trackers().empty());
}

TEST_F(KVTSnapsTest, TheTrackerStartsAt5000AndKeepsWhatTheCallbackLeft)
{
  CFxSelectionSet set;
  set.SetIdArray({line});
  g_calls = 0;
  g_answer = KVT_RESULT_OK;
  CFxKVTDragGenTracker tracker(&set, FollowCursor, &document);
  EXPECT_EQ(tracker.GetLastResult(), KVT_RESULT_NONE);
  tracker.Update(OdGePoint3d(15, 12, 0));
  EXPECT_EQ(g_calls, 1);
  EXPECT_EQ(tracker.GetLastResult(), KVT_RESULT_OK);
  EXPECT_EQ(tracker.GetMatrix().translation(), OdGeVector3d(5, 2, 0));
  EXPECT_EQ(kvt_SnapCall292(nullptr, nullptr, nullptr), KVT_RESULT_ERROR);

  // With DRAGMODE 0 the callback still runs on every move, but nothing is drawn.
  const QTransform toPixel = document.device->GetActiveView()->WorldToDevice();
  auto lit = [&]() {
    QImage overlay(400, 400, QImage::Format_RGB32);
    overlay.fill(Qt::black);
    {
      QPainter painter(&overlay);
      CFxTrackerContextImpl context(&document.points, &painter, toPixel, QRectF(overlay.rect()), document.device.get());
      tracker.DrawTracker(&context, nullptr);
    }
    for (int y = 0; y < overlay.height(); ++y)
      for (int x = 0; x < overlay.width(); ++x)
        if (qGray(overlay.pixel(x, y)) > 128)
          return true;
    return false;
  };
  EXPECT_TRUE(lit());
  const OdSysVarInfoPtr dragMode = odSysVarInfo(OdString(u"DRAGMODE"));
  ASSERT_FALSE(dragMode.isNull());
  OdResBufPtr off = OdResBuf::newRb(5003, OdInt16(0));
  dragMode->setValue(document.database.get(), off.get());
  tracker.Update(OdGePoint3d(16, 12, 0));
  EXPECT_EQ(g_calls, 2);
  EXPECT_FALSE(lit());
  OdResBufPtr on = OdResBuf::newRb(5003, OdInt16(2));
  dragMode->setValue(document.database.get(), on.get());
}

} // namespace
