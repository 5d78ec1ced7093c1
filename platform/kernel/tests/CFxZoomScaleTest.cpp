/*
 * Turns zoom scale texts into factors and checks which texts are refused. CFxZoomScale::Parse
 * reads the text against a view description and returns a status; the factor goes through a
 * pointer, and in paper space a callback also receives the new view height. A refusal must change
 * neither the factor nor the viewport.
 */
#include <gtest/gtest.h>

#include "CFxZoomScale.h"

TEST(CFxZoomScale, FactorsAndRefusals)
{
  CFxZoomScaleView model;
  model.extentWidth = 100;
  model.extentHeight = 50;
  model.fieldWidth = 200;
  model.fieldHeight = 200;
  struct Case { const char* text; int status; double factor; };
  const Case cases[] = {
    { "2x", 5100, 2 },    { "2X", 5100, 2 },   { ".5x", 5100, 0.5 }, { "2xp", 5100, 2 },
    { "1", 5100, 2 },     // min(200*1/100, 200*1/50)
    { "0x", -5001, 0 },   { "-2x", -5001, 0 }, { "0xp", -5001, 0 }, { "0", -5001, 0 },
    { "2q", -5001, 0 },   { "x", -5001, 0 },   { "", -5001, 0 },    { "nan", -5001, 0 },
  };
  for (const Case& c : cases) {
    // Stays -1 when the text is refused, which the else branch checks.
    double f = -1;
    EXPECT_EQ(CFxZoomScale::Parse(&f, QString::fromUtf8(c.text), model), c.status) << c.text;
    if (c.status == 5100)
      EXPECT_DOUBLE_EQ(f, c.factor) << c.text;
    else
      EXPECT_EQ(f, -1) << c.text;
  }
  EXPECT_EQ(CFxZoomScale::Parse(nullptr, QStringLiteral("2x"), model), -5001);
  CFxZoomScaleView flat = model;
  flat.extentHeight = 0;
  double f = 0;
  EXPECT_EQ(CFxZoomScale::Parse(&f, QStringLiteral("1"), flat), -5001) << "an extent of no size";
}

TEST(CFxZoomScale, PaperScaleSetsTheViewportOnlyWhenValid)
{
  CFxZoomScaleView paper;
  paper.modelOrExempt = false;
  paper.viewportHeight = 10;
  double set = -1;
  paper.setViewHeight = [&set](double h) { set = h; };
  double f = 0;
  // The viewport height 10 divided by 4 gives 2.5 for the callback. The zoom is thereby done, so
  // the factor returned is 1.
  EXPECT_EQ(CFxZoomScale::Parse(&f, QStringLiteral("4xp"), paper), 5100);
  EXPECT_DOUBLE_EQ(f, 1.0);
  EXPECT_DOUBLE_EQ(set, 2.5);
  set = -1;
  EXPECT_EQ(CFxZoomScale::Parse(&f, QStringLiteral("0xp"), paper), -5001);
  EXPECT_EQ(CFxZoomScale::Parse(&f, QStringLiteral("-1xp"), paper), -5001);
  EXPECT_EQ(set, -1) << "no viewport changed by a refused factor";
  paper.viewportHeight = 0;
  EXPECT_EQ(CFxZoomScale::Parse(&f, QStringLiteral("2xp"), paper), -5001);
  EXPECT_EQ(set, -1);
}
