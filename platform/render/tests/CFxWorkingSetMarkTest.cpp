// Entities of the working set are marked in the view: while a drawing has any, every other
// entity is drawn faded; the selection-set base hands each entity that enters or leaves to its
// set one at a time.
#include "ViewFixture.h"

#include "CFxGsModel.h"
#include "CFxSelectionSetImplPrivate.h"
#include "CFxViewCanvas.h"
#include "OdDbLine.h"

#include <QDir>
#include <gtest/gtest.h>

namespace
{
// The brightest grey of the pixels in the square of half-side r around world (x, y).
int brightest(const ViewFixture& f, const QImage& image, double x, double y, int r = 1)
{
  const QPoint c = f.At(x, y);
  int best = 0;
  for (int py = c.y() - r; py <= c.y() + r; ++py)
    for (int px = c.x() - r; px <= c.x() + r; ++px)
      if (image.rect().contains(px, py))
        best = std::max(best, qGray(image.pixel(px, py)));
  return best;
}

void mark(const OdDbObjectId& id, bool in)
{
  const OdDbObjectPtr entity = id.openObject(OdDb::kForRead, true);
  CFxGsModel::get()->RedrawEntity(entity.get(), in ? CFxGsModel::kWorkingSet : 0, in ? 0 : CFxGsModel::kWorkingSet, -1);
}

// A set that records what its base hands it.
class RecordingSet : public CFxSelectionSetImplPrivate
{
public:
  RecordingSet() : CFxSelectionSetImplPrivate(nullptr, false) {}
  void OnObjectAppended(const OdDbObjectId& id) override
  {
    events.push_back("+" + std::to_string(int(id.getHandle())));
    CFxSelectionSetImplPrivate::OnObjectAppended(id);
  }
  void OnObjectRemoved(OdDbObjectId id) override
  {
    events.push_back("-" + std::to_string(int(id.getHandle())));
    CFxSelectionSetImplPrivate::OnObjectRemoved(id);
  }
  std::vector<std::string> events;
};
} // namespace

TEST(CFxWorkingSetMarkTest, OtherEntitiesAreFadedWhileTheWorkingSetHasMembers)
{
  ViewFixture f;
  const OdDbObjectId member = rendertest::addLine(f.db, 10, 20, 90, 20);
  const OdDbObjectId other = rendertest::addLine(f.db, 10, 60, 90, 60);
  f.Show();
  QImage image = f.Grab();
  const int full = brightest(f, image, 50, 20);
  ASSERT_GT(full, 150);
  EXPECT_EQ(brightest(f, image, 50, 60), full);

  mark(member, true);
  image = f.Grab();
  EXPECT_TRUE(f.widget->Canvas().GetLastPaint().full) << "the fading comes with the first member";
  EXPECT_EQ(brightest(f, image, 50, 20), full);
  const int faded = brightest(f, image, 50, 60);
  EXPECT_GT(faded, 0);
  EXPECT_LT(faded, full * 2 / 3);
  if (!qEnvironmentVariableIsEmpty("VX_SCREENSHOT_DIR"))
    image.save(QDir(qEnvironmentVariable("VX_SCREENSHOT_DIR")).filePath(QStringLiteral("working-set.png")));

  // The mark stays when the member changes and is built again.
  {
    OdDbLinePtr line = OdDbLine::cast(member.openObject(OdDb::kForWrite));
    line->setEndPoint(OdGePoint3d(80, 30, 0));
  }
  image = f.Grab();
  EXPECT_EQ(brightest(f, image, 45, 25, 2), full);
  EXPECT_LT(brightest(f, image, 50, 60), full * 2 / 3);

  // A second drawing's entity marked does nothing here.
  OdDbDatabasePtr elsewhere = rendertest::newDrawing();
  mark(rendertest::addLine(elsewhere, 0, 0, 1, 1), true);
  EXPECT_EQ(f.device->GetScene()->DisplayFlagsOf(other), 0);

  // The last member gone: everything is drawn as it is again.
  mark(member, false);
  image = f.Grab();
  EXPECT_TRUE(f.widget->Canvas().GetLastPaint().full);
  EXPECT_EQ(brightest(f, image, 50, 60), full);
  EXPECT_FALSE(f.device->GetScene()->HasWorkingSet());
}

namespace
{
// The pixels along the horizontal line at world y from x0 to x1 that are lit (brighter than half
// the lit one's grey), and all of them.
std::pair<int, int> litAlong(const ViewFixture& f, const QImage& image, double x0, double x1, double y)
{
  const QPoint a = f.At(x0, y), b = f.At(x1, y);
  int lit = 0, all = 0;
  for (int px = std::min(a.x(), b.x()); px <= std::max(a.x(), b.x()); ++px, ++all) {
    int best = 0;
    for (int py = a.y() - 1; py <= a.y() + 1; ++py)
      if (image.rect().contains(px, py))
        best = std::max(best, qGray(image.pixel(px, py)));
    lit += best > 100 ? 1 : 0;
  }
  return {lit, all};
}

void flag(const OdDbObjectId& id, int set, int clear)
{
  const OdDbObjectPtr entity = id.openObject();
  CFxGsModel::get()->RedrawEntity(entity.get(), set, clear, -1);
}
} // namespace

// An entity highlighted is drawn dashed, one hidden is not drawn, and each is drawn as it is
// again once the flag is cleared; the others are drawn as they are throughout.
TEST(CFxWorkingSetMarkTest, HighlightedEntitiesAreDashedAndHiddenOnesAreNotDrawn)
{
  ViewFixture f;
  const OdDbObjectId line = rendertest::addLine(f.db, 10, 20, 90, 20);
  rendertest::addLine(f.db, 10, 60, 90, 60);
  f.Show();
  const auto [solid, all] = litAlong(f, f.Grab(), 20, 80, 20);
  ASSERT_GT(all, 20);
  ASSERT_GT(solid, all * 9 / 10) << "the line is drawn whole";

  flag(line, CFxGsModel::kHighlighted, 0);
  QImage image = f.Grab();
  const int dashed = litAlong(f, image, 20, 80, 20).first;
  EXPECT_GT(dashed, all / 4) << "a highlighted entity is drawn";
  EXPECT_LT(dashed, all * 4 / 5) << "a highlighted entity is drawn dashed";
  EXPECT_GT(litAlong(f, image, 20, 80, 60).first, all * 9 / 10) << "the other stays solid";

  flag(line, CFxGsModel::kHidden, CFxGsModel::kHighlighted);
  image = f.Grab();
  EXPECT_EQ(litAlong(f, image, 20, 80, 20).first, 0) << "a hidden entity is drawn";
  EXPECT_GT(litAlong(f, image, 20, 80, 60).first, all * 9 / 10);

  flag(line, 0, CFxGsModel::kHidden);
  EXPECT_GT(litAlong(f, f.Grab(), 20, 80, 20).first, all * 9 / 10) << "shown again, whole";
  EXPECT_EQ(f.device->GetScene()->DisplayFlagsOf(line), 0);
}

TEST(CFxWorkingSetMarkTest, TheBaseHandsEachEntityThatEntersOrLeavesToItsSet)
{
  OdDbDatabasePtr db = rendertest::newDrawing();
  const OdDbObjectId a = rendertest::addLine(db, 0, 0, 1, 0);
  const OdDbObjectId b = rendertest::addLine(db, 0, 1, 1, 1);
  const std::string ha = std::to_string(int(a.getHandle())), hb = std::to_string(int(b.getHandle()));
  RecordingSet set;
  EXPECT_TRUE(set.Append(a, false));
  CFxTemporarySet gathered;
  gathered.AddEntity(a, {});
  gathered.AddEntity(OdDbObjectId(), {});
  gathered.AddEntity(b, {3});
  EXPECT_EQ(gathered.GetIdArray().size(), 2u);
  EXPECT_EQ(set.MergeImpl(gathered), 1) << "members already there do not enter again";
  EXPECT_EQ(set.GetIdArray(), (std::vector<OdDbObjectId>{a, b}));
  EXPECT_FALSE(set.RemoveEntity(OdDbObjectId()));
  set.InvalidateIdArray();
  EXPECT_TRUE(set.IsMember(b));
  set.RemoveAll();
  EXPECT_TRUE(set.IsEmpty());
  EXPECT_EQ(set.events, (std::vector<std::string>{"+" + ha, "+" + hb, "-" + hb, "-" + ha}));
}
