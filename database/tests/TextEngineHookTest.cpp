// The database-root hook's text: outlines drawn through the program's text engine into the
// engine's geometry, placed by the position and directions given or by the style's size, the
// %% codes read unless the text is raw; and the fallback font for the characters a font lacks.
#include "CFxDbRootExtensionImpl.h"
#include "CFxTextEngine.h"
#include "OdGiConveyorGeometry.h"
#include "OdGiTextStyle.h"

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <algorithm>
#include <limits>
#include <vector>

namespace {

// Keeps every polyline drawn; the box of all their points.
class Recorder : public OdGiConveyorGeometry, public OdGiCommonDraw
{
public:
  // The points are copied, as the array belongs to the caller. The normal may be null and is then
  // left out, so normals can hold fewer entries than lines.
  void polylineProc(OdInt32 n, const OdGePoint3d* points, const OdGeVector3d* normal, const OdGeVector3d*,
                    OdGsMarker) override
  {
    lines.emplace_back(points, points + n);
    if (normal)
      normals.push_back(*normal);
  }
  void polygonProc(OdInt32 n, const OdGePoint3d* points, const OdGeVector3d*, const OdGeVector3d*) override
  {
    lines.emplace_back(points, points + n);
  }
  // The method is const but has to give out a writable geometry, hence the cast. Text drawn
  // through the OdGiCommonDraw side thus lands in the same lines as text drawn through the
  // geometry side.
  OdGiConveyorGeometry& rawGeometry() const override { return const_cast<Recorder&>(*this); }

  struct Box
  {
    // Starts inside out, with the minimum at the largest double and the maximum at its negative,
    // so the first point replaces all four values. With nothing drawn it stays that way, and minX
    // is greater than maxX.
    double minX = std::numeric_limits<double>::max(), minY = minX, maxX = -minX, maxY = -minX;
  };
  Box box() const
  {
    Box b;
    for (const auto& line : lines)
      for (const OdGePoint3d& p : line) {
        b.minX = std::min(b.minX, p.x);
        b.maxX = std::max(b.maxX, p.x);
        b.minY = std::min(b.minY, p.y);
        b.maxY = std::max(b.maxY, p.y);
      }
    return b;
  }
  std::vector<std::vector<OdGePoint3d>> lines;
  std::vector<OdGeVector3d> normals;
};

bool drawn(CFxDbRootExtension& hook, Recorder& out, const char16_t* text, bool raw, const OdGePoint3d& at = OdGePoint3d(),
           const OdGeVector3d& u = OdGeVector3d(1, 0, 0), const OdGeVector3d& v = OdGeVector3d(0, 1, 0))
{
  OdGiTextStyle style;
  // Recorder has two bases and the hook has a drawText for each, so the cast picks the one that
  // takes a position and directions. The length -1 stands for text that ends at its zero
  // character.
  return hook.drawText(static_cast<OdGiConveyorGeometry*>(&out), at, u, v, reinterpret_cast<const OdChar*>(text), -1,
                       raw, &style, nullptr);
}

} // namespace

TEST(TextEngineHook, OutlinesArePlacedByThePositionAndTheDirections)
{
  CFxDbRootExtensionImpl hook;
  EXPECT_EQ(hook.textEngine(), CFxTextEngine::Instance());
  // The unit drawing is the measure for the other two: their boxes are computed from its box, so
  // the test does not depend on the widths of a certain font.
  Recorder unit, placed, turned;
  ASSERT_TRUE(drawn(hook, unit, u"HE", false));
  ASSERT_FALSE(unit.lines.empty());
  for (const auto& line : unit.lines)
    EXPECT_TRUE(line.size() >= 3 && line.front() == line.back()) << "an outline is not closed";
  // A capital's top is at cap height 1.
  const Recorder::Box b = unit.box();
  EXPECT_NEAR(b.maxY, 1.0, 0.05);
  EXPECT_NEAR(b.minY, 0.0, 0.05);
  EXPECT_GT(b.maxX, 1.0);
  for (const OdGeVector3d& n : unit.normals)
    EXPECT_TRUE(n == OdGeVector3d(0, 0, 1));

  ASSERT_TRUE(drawn(hook, placed, u"HE", false, OdGePoint3d(10, 5, 2), OdGeVector3d(3, 0, 0), OdGeVector3d(0, 2, 0)));
  const Recorder::Box p = placed.box();
  // A point (x, y) of the unit text lands at the position plus x times the first direction plus y
  // times the second. If maxX were 1.5, the right edge would be at 10 + 3 * 1.5 = 14.5; a top at 1
  // goes to 5 + 2 * 1 = 7.
  EXPECT_NEAR(p.minX, 10 + 3 * b.minX, 1e-6);
  EXPECT_NEAR(p.maxX, 10 + 3 * b.maxX, 1e-6);
  EXPECT_NEAR(p.maxY, 5 + 2 * b.maxY, 1e-6);
  EXPECT_DOUBLE_EQ(placed.lines.front().front().z, 2.0);

  // Written upwards: the text's length runs along y, its height to the left.
  ASSERT_TRUE(drawn(hook, turned, u"HE", false, OdGePoint3d(), OdGeVector3d(0, 1, 0), OdGeVector3d(-1, 0, 0)));
  const Recorder::Box t = turned.box();
  // With these directions a point (x, y) becomes (-y, x). The right end of the unit text turns
  // into the top, and its top into the left edge.
  EXPECT_NEAR(t.maxY, b.maxX, 1e-6);
  EXPECT_NEAR(t.minX, -b.maxY, 1e-6);
}

TEST(TextEngineHook, CodesAreReadUnlessTheTextIsRaw)
{
  CFxDbRootExtensionImpl hook;
  Recorder coded, degree, raw;
  ASSERT_TRUE(drawn(hook, coded, u"45%%d", false));
  ASSERT_TRUE(drawn(hook, degree, u"45\u00B0", true));
  ASSERT_TRUE(drawn(hook, raw, u"45%%d", true));
  // Compared point for point: the code %%d must give the very outlines of the degree sign. Read
  // raw, the same text is five characters and not three, and so it reaches further right.
  EXPECT_EQ(coded.lines, degree.lines);
  EXPECT_NE(raw.lines, coded.lines);
  EXPECT_GT(raw.box().maxX, coded.box().maxX);
}

TEST(TextEngineHook, TheDrawablesFormSetsTheTextAtTheStylesSizeAndWidth)
{
  CFxDbRootExtensionImpl hook;
  OdGiTextStyle style;
  style.setTextSize(2.0);
  style.setXScale(1.5);
  Recorder viaDraw, direct;
  const OdChar* text = reinterpret_cast<const OdChar*>(u"%%dA");
  ASSERT_TRUE(hook.drawText(static_cast<OdGiCommonDraw*>(&viaDraw), OdGePoint3d(1, 1, 0), text, 4, &style, 0));
  // The direct form is given the sizes the style stands for: height 2.0 as the length of the
  // second direction, and 2.0 * 1.5 = 3 for the first. This form passes no raw flag, so the %%
  // code is read in both.
  ASSERT_TRUE(hook.drawText(static_cast<OdGiConveyorGeometry*>(&direct), OdGePoint3d(1, 1, 0), OdGeVector3d(3, 0, 0),
                            OdGeVector3d(0, 2, 0), text, 4, false, &style, nullptr));
  EXPECT_EQ(viaDraw.lines, direct.lines);
  Recorder rawDraw;
  ASSERT_TRUE(hook.drawText(static_cast<OdGiCommonDraw*>(&rawDraw), OdGePoint3d(1, 1, 0), text, 4, &style, kOdGiRawText));
  EXPECT_NE(rawDraw.lines, direct.lines);
}

TEST(TextEngineHook, RefusesWhatItCannotDraw)
{
  CFxDbRootExtensionImpl hook;
  OdGiTextStyle style;
  Recorder out;
  const OdChar* text = reinterpret_cast<const OdChar*>(u"A");
  const OdGePoint3d at;
  const OdGeVector3d x(1, 0, 0), y(0, 1, 0);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Each call spoils one argument and leaves the others valid, so a refusal can be put down to
  // that one. The casts on the null pointers are needed to choose between the two forms.
  EXPECT_FALSE(hook.drawText(static_cast<OdGiConveyorGeometry*>(nullptr), at, x, y, text, 1, false, &style, nullptr));
  EXPECT_FALSE(hook.drawText(static_cast<OdGiConveyorGeometry*>(&out), at, x, y, text, 1, false, nullptr, nullptr));
  // -1 is the one negative length with a meaning, as used by drawn() above; -2 is refused.
  EXPECT_FALSE(hook.drawText(static_cast<OdGiConveyorGeometry*>(&out), at, x, y, text, -2, false, &style, nullptr));
  EXPECT_FALSE(hook.drawText(static_cast<OdGiConveyorGeometry*>(&out), at, x, y, nullptr, 3, false, &style, nullptr));
  EXPECT_FALSE(hook.drawText(static_cast<OdGiConveyorGeometry*>(&out), OdGePoint3d(nan, 0, 0), x, y, text, 1, false,
                             &style, nullptr));
  EXPECT_FALSE(hook.drawText(static_cast<OdGiCommonDraw*>(nullptr), at, text, 1, &style, 0));
  // A refusal must come before anything reaches the geometry, not after part of the text was
  // drawn.
  EXPECT_TRUE(out.lines.empty());
  // No text at all draws nothing and is no failure.
  EXPECT_TRUE(hook.drawText(static_cast<OdGiConveyorGeometry*>(&out), at, x, y, nullptr, 0, false, &style, nullptr));
  EXPECT_TRUE(out.lines.empty());
}

TEST(TextEngineHook, FallbackFontHasTheCharactersTheFontLacks)
{
  CFxDbRootExtensionImpl hook;
  OdTrueTypeFont sans(OdTtfDescriptor(OdString(u"DejaVu Sans"), OdString()));
  OdTrueTypeFont math(OdTtfDescriptor(OdString(u"DejaVu Math TeX Gyre"), OdString()));
  const OdChar* cyrillic = reinterpret_cast<const OdChar*>(u"\u0416");
  // The case needs one font with the Cyrillic letter and one without it. On a machine where a
  // missing font is replaced by another, this may not hold and the test would say nothing.
  if (!sans.hasCharacter(U'\u0416') || math.hasCharacter(U'\u0416'))
    GTEST_SKIP() << "the fonts of this machine do not make the case";

  EXPECT_EQ(hook.getFallbackFont(&sans, cyrillic, 1), nullptr) << "the font has the character itself";
  // The blank and the tab must not start a search for another font.
  EXPECT_EQ(hook.getFallbackFont(&sans, reinterpret_cast<const OdChar*>(u"A \t"), 3), nullptr);
  OdTrueTypeFont* fallback = hook.getFallbackFont(&math, cyrillic, 1);
  ASSERT_NE(fallback, nullptr);
  EXPECT_TRUE(fallback->hasCharacter(U'\u0416'));
  EXPECT_NE(fallback->family().compare(math.family(), Qt::CaseInsensitive), 0);
  // Compares the pointers and not the families: asking again must not make a new font object.
  EXPECT_EQ(hook.getFallbackFont(&math, cyrillic, 1), fallback) << "the same answer is the same font";

  // A character no installed font has, and what cannot be read, give none.
  EXPECT_EQ(hook.getFallbackFont(&math, reinterpret_cast<const OdChar*>(u"\U0010FFFD"), 2), nullptr);
  EXPECT_EQ(hook.getFallbackFont(nullptr, cyrillic, 1), nullptr);
  EXPECT_EQ(hook.getFallbackFont(&math, nullptr, 1), nullptr);
}
