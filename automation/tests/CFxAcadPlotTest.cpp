// The plot object's options and its list of layouts, as a client sets them; without a drawing
// every plot fails and reports no success.
#include "CFxAcadPlot.h"
#include "CFxAutomationValues.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// A one-dimensional array of texts from lower bound `lower`; a null entry stays null.
void setTexts(VARIANT& v, std::int32_t lower, std::initializer_list<const char16_t*> texts)
{
  v.vt = VT_ARRAY | VT_BSTR;
  v.parray = SafeArrayCreateVector(VT_BSTR, lower, std::uint32_t(texts.size()));
  // Array indices count from the lower bound, not from 0: three texts from bound 1 go to the
  // indices 1, 2 and 3.
  std::int32_t i = lower;
  for (const char16_t* t : texts) {
    BSTR text = t ? SysAllocString(t) : nullptr;
    SafeArrayPutElement(v.parray, &i, &text);
    // The array holds its own copy of the text, so this one has to be freed here. Freeing a null
    // text does nothing.
    SysFreeString(text);
    ++i;
  }
}

QStringList names(const CFxAcadPlot& plot)
{
  QStringList out;
  for (const CFxString& s : plot.LayoutsToPlot())
    out << s.toQString();
  return out;
}

} // namespace

TEST(CFxAcadPlot, OptionsStartAsAClientExpectsAndTakeOnlyWhatTheyAllow)
{
  CFxAcadPlot plot(nullptr);
  EXPECT_TRUE(plot.QuietErrorMode());
  EXPECT_EQ(plot.NumberOfCopies(), 1);
  EXPECT_FALSE(plot.BatchPlotProgress());
  // Only VARIANT_TRUE (-1) is true.
  plot.SetQuietErrorMode(1);
  // The mode was on before, so the 1 was not ignored: it counts as false and switched the mode
  // off.
  EXPECT_FALSE(plot.QuietErrorMode());
  plot.SetQuietErrorMode(VARIANT_TRUE);
  EXPECT_TRUE(plot.QuietErrorMode());
  plot.SetBatchPlotProgress(1);
  EXPECT_FALSE(plot.BatchPlotProgress());
  plot.SetBatchPlotProgress(VARIANT_TRUE);
  EXPECT_TRUE(plot.BatchPlotProgress());
  EXPECT_EQ(plot.SetNumberOfCopies(3), S_OK);
  // The count was set to 3 first, so a refused value that reset it to the starting 1 would be
  // noticed.
  for (int refused : { 0, -5 }) {
    EXPECT_EQ(plot.SetNumberOfCopies(refused), E_INVALIDARG) << refused;
    EXPECT_EQ(plot.NumberOfCopies(), 3) << refused;
  }
  EXPECT_EQ(plot.DisplayPlotPreview(), E_FAIL) << "a preview while batch progress is set";
}

TEST(CFxAcadPlot, TheLayoutsToPlotAreAnArrayOfTextsInOrderAndNothingElse)
{
  struct Case {
    const char* label;
    std::function<void(VARIANT&)> make;
    HRESULT result;
    // The list after the call. It is empty for the refused rows too, because a refusal also drops
    // the earlier list.
    QStringList stored;
  };
  // An array without elements is a valid, empty list, while a null array is refused; only the
  // result code tells the two apart. The element type must be text itself: an array of variants is
  // refused whatever it could hold.
  const Case cases[] = {
    { "from bound 0", [](VARIANT& v) { setTexts(v, 0, { u"Model", u"Layout1" }); }, S_OK, { "Model", "Layout1" } },
    { "from bound 1", [](VARIANT& v) { setTexts(v, 1, { u"A", u"B", u"C" }); }, S_OK, { "A", "B", "C" } },
    { "a null text is an empty name", [](VARIANT& v) { setTexts(v, 0, { u"A", nullptr }); }, S_OK, { "A", "" } },
    { "no element", [](VARIANT& v) { setTexts(v, 0, {}); }, S_OK, {} },
    { "a single text", [](VARIANT& v) { v.vt = VT_BSTR; v.bstrVal = SysAllocString(u"Model"); }, E_INVALIDARG, {} },
    { "an empty value", [](VARIANT& v) { v.vt = VT_EMPTY; }, E_INVALIDARG, {} },
    { "an array of variants", [](VARIANT& v) {
        v.vt = VT_ARRAY | VT_VARIANT;
        v.parray = SafeArrayCreateVector(VT_VARIANT, 0, 1);
      }, E_INVALIDARG, {} },
    { "an array of numbers", [](VARIANT& v) {
        v.vt = VT_ARRAY | VT_I4;
        v.parray = SafeArrayCreateVector(VT_I4, 0, 2);
      }, E_INVALIDARG, {} },
    { "a reference to an array", [](VARIANT& v) { v.vt = VT_ARRAY | VT_BSTR | VT_BYREF; }, E_INVALIDARG, {} },
    { "a null array", [](VARIANT& v) { v.vt = VT_ARRAY | VT_BSTR; v.parray = nullptr; }, E_INVALIDARG, {} },
  };
  for (const Case& c : cases) {
    CFxAcadPlot plot(nullptr);
    // Whatever came before is gone, also when the new list is refused.
    CFxAutomationValues::Holder earlier;
    setTexts(earlier, 0, { u"Earlier" });
    // Without this stored list, the empty result of a refused row would prove nothing, as a new
    // plot might be empty anyway.
    ASSERT_EQ(plot.SetLayoutsToPlot(earlier), S_OK);
    CFxAutomationValues::Holder list;
    c.make(list);
    EXPECT_EQ(plot.SetLayoutsToPlot(list), c.result) << c.label;
    EXPECT_EQ(names(plot), c.stored) << c.label;
    // The row set the by-reference flag without supplying a reference. The type is reset so that
    // the Holder does not end its life marked as holding one.
    if (list.vt & VT_BYREF)
      list.vt = VT_EMPTY;
  }
}

TEST(CFxAcadPlot, WithoutADrawingEveryPlotFailsWithoutSuccessAndKeepsTheList)
{
  CFxAcadPlot plot(nullptr);
  CFxAutomationValues::Holder list;
  setTexts(list, 0, { u"Model" });
  ASSERT_EQ(plot.SetLayoutsToPlot(list), S_OK);
  CFxAutomationValues::Holder none;
  // Starts as true, so the false seen afterwards can only come from the call; it is set again
  // before the next one.
  VARIANT_BOOL success = VARIANT_TRUE;
  EXPECT_EQ(plot.PlotToFile(QStringLiteral("out.pdf"), none, &success), E_FAIL);
  EXPECT_EQ(success, VARIANT_FALSE);
  success = VARIANT_TRUE;
  EXPECT_EQ(plot.PlotToDevice(none, &success), E_FAIL);
  EXPECT_EQ(success, VARIANT_FALSE);
  // The success pointer may be null: the call still returns its failure code.
  EXPECT_EQ(plot.PlotToDevice(none, nullptr), E_FAIL);
  EXPECT_EQ(plot.DisplayPlotPreview(), E_FAIL);
  // A failed plot does not use up the list, so a client can try again without setting it anew.
  EXPECT_EQ(names(plot), QStringList{ "Model" });
}
