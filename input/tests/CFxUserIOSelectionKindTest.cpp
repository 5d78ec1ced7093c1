// What a waiting selection prompt tells of itself: asked with mode flags and a filter or as
// the plain selection of entities, and whether it has gone on to the points of a fence or
// polygon.
#include <gtest/gtest.h>

#include "CFxUserIOImpl.h"
#include "FakeUserIOSite.h"
#include "TestObjectIds.h"

namespace {

CFxUserIOImpl* g_io = nullptr;

// Notes, at every prompt shown, the kind of the waiting selection.
class ObservingSite : public FakeUserIOSite
{
public:
  void WriteToCommandWindow(const QString& html) override
  {
    FakeUserIOSite::WriteToCommandWindow(html);
    if (g_io && g_io->IsSelectionPrompt())
      seen << QStringLiteral("%1 option=%2 polygon=%3")
                  .arg(html.contains(QLatin1String("polygon"), Qt::CaseInsensitive) ||
                               html.contains(QLatin1String("next point"), Qt::CaseInsensitive)
                           ? QStringLiteral("outline")
                           : QStringLiteral("other"))
                  .arg(g_io->IsOptionSelectionPrompt())
                  .arg(g_io->IsPolygonSelectionPrompt());
  }
  QStringList seen;
};

struct Selecting
{
  Selecting()
  {
    site.exiting = true;
    CFxPickShape line(TestObjectId(1));
    line.AddSegment({0, 0}, {10, 0});
    site.index.Insert(line);
    g_io = &io;
  }
  ~Selecting() { g_io = nullptr; }
  ObservingSite site;
  CFxUserIOImpl io{&site};
};

} // namespace

TEST(CFxUserIOSelectionKind, ThePlainSelectionIsNoOptionSelectionAndPolygonPointsAreToldApart)
{
  Selecting s;
  s.site.Type(QStringLiteral("wp\n-1,-1\n12,-1\n-1,12\n\n\n"));
  CFxSelectionSet set;
  s.io.GetSelection(QStringLiteral("Select entities"), set);
  ASSERT_FALSE(s.site.seen.isEmpty());
  EXPECT_EQ(s.site.seen.first(), QStringLiteral("other option=0 polygon=0"));
  EXPECT_TRUE(s.site.seen.contains(QStringLiteral("outline option=0 polygon=1"))) << s.site.seen.join('|').toStdString();
  EXPECT_FALSE(s.io.IsSelectionPrompt());
  EXPECT_FALSE(s.io.IsPolygonSelectionPrompt());
}

TEST(CFxUserIOSelectionKind, TheSelectionWithModeFlagsIsAnOptionSelection)
{
  Selecting s;
  s.site.Type(QStringLiteral("5,0\n\n"));
  CFxSelectionSet set;
  s.io.GetSelection(CFxUserIOImpl::kSelectAuto, set, CFxUserIOImpl::kSelectionKeywords, QString(), QString(),
                    nullptr, nullptr, false, 0, nullptr);
  ASSERT_FALSE(s.site.seen.isEmpty());
  for (const QString& kind : s.site.seen)
    EXPECT_EQ(kind, QStringLiteral("other option=1 polygon=0"));

  // The plain selection afterwards is plain again.
  s.site.seen.clear();
  s.site.Type(QStringLiteral("5,0\n\n"));
  s.io.GetSelection(QStringLiteral("Select entities"), set);
  ASSERT_FALSE(s.site.seen.isEmpty());
  EXPECT_EQ(s.site.seen.first(), QStringLiteral("other option=0 polygon=0"));
}
