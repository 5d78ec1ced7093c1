// Variables by name, character tests, the wildcard match and the status text, through the C
// entries.
#include "AddOnInterfaceFixture.h"
#include "CFxMainFrame.h"
#include "CFxStatusBar.h"
#include "KVTChains.h"

#include <QStringList>
#include <QWidget>

#include <string>

namespace {

using VariablesTest = AddOnInterfaceTest;
using MessagesTest = AddOnInterfaceTest;

// A main window that notes what its text window, history and status bar are asked to do.
class NotingStatusBar : public CFxStatusBar
{
public:
  // Has to point at a list before the bar is used, because the overrides that write to it
  // dereference it without a check. NotingMainFrame sets it in its constructor.
  QStringList* log = nullptr;
  void BeginProgress(const CFxString& text) override { *log << "begin " + text.toQString(); }
  void EndProgress() override { *log << "end"; }
  void SetProgress(double value) override { *log << "progress " + QString::number(value); }
  CFxString GetText(bool) const override { return CFxString(); }
  // The flag is written as a number, so SetText("Ready", true) becomes "text 1 Ready", and an
  // empty text leaves "text 1 " with its trailing space.
  void SetText(const CFxString& text, bool left) override { *log << QStringLiteral("text %1 %2").arg(left).arg(text.toQString()); }
};

// Bar and window write into one list, so a test can compare the order of calls across both of
// them.
class NotingMainFrame : public CFxMainFrame
{
public:
  // The body runs once all members exist, so the address of log is valid here although log is
  // declared after bar.
  NotingMainFrame() { bar.log = &log; }
  QWidget window;
  NotingStatusBar bar;
  QStringList log;
  // Set by the test to stand for the user's focus; showing or hiding the text window does not
  // change it.
  bool textWindowFocused = false;
  QWidget* GetMainWindow() override { return &window; }
  QMenuBar* GetMenuBar() override { return nullptr; }
  CFxStatusBar* GetStatusBar() override { return &bar; }
  bool IsTextWindowFocused() override { return textWindowFocused; }
  void ShowTextWindow(bool show) override { log << (show ? "show text" : "hide text"); }
  void ClearCommandHistory() override { log << "clear history"; }
};

} // namespace

TEST_F(VariablesTest, ReadsAndSetsVariablesByName)
{
  kvt_resbufW node{};
  // The name is given in small letters here and in capitals further down; both spellings find the
  // variable.
  ASSERT_EQ(kvt_GetVariableW(u"clayer", &node), KVT_RESULT_OK);
  EXPECT_EQ(node.restype, KVT_RT_STRING);
  EXPECT_EQ(std::u16string(node.value.string), u"0");
  // The string handed out in the node belongs to the caller and is freed on its own; the node
  // itself lives on the stack.
  kvt_FreeStringW(node.value.string);

  kvt_resbufW value{};
  value.restype = KVT_RT_REAL;
  value.value.real = 12.5;
  EXPECT_EQ(kvt_SetVariableW(u"ELEVATION", &value), KVT_RESULT_OK);
  EXPECT_TRUE(api.IsUndoGroupOpen());
  // Set through the wide entry and read through the 8-bit one, which shows that both reach the
  // same variable.
  kvt_resbufA narrow{};
  ASSERT_EQ(kvt_GetVariableA("ELEVATION", &narrow), KVT_RESULT_OK);
  EXPECT_EQ(narrow.restype, KVT_RT_REAL);
  EXPECT_EQ(narrow.value.real, 12.5);

  // The current value again: nothing is set, no undo group is opened.
  api.ResetUndoGroupOnLispEnd();
  // The value is still 12.5 from the first call. The group was closed just before, so an open one
  // now could only come from this call.
  EXPECT_EQ(kvt_SetVariableW(u"ELEVATION", &value), KVT_RESULT_OK);
  EXPECT_FALSE(api.IsUndoGroupOpen());

  // A colour: its index, 256 by layer and 0 by block, as an integer.
  for (const std::int16_t index : {std::int16_t(1), std::int16_t(256), std::int16_t(0)}) {
    kvt_resbufW colour{};
    colour.restype = KVT_RT_SHORT;
    colour.value.int16 = index;
    ASSERT_EQ(kvt_SetVariableW(u"cecolor", &colour), KVT_RESULT_OK) << index;
    // The node is used again after its string was freed; the type is checked before the integer is
    // read, so the old pointer is never looked at.
    ASSERT_EQ(kvt_GetVariableW(u"CECOLOR", &node), KVT_RESULT_OK);
    EXPECT_EQ(node.restype, KVT_RT_SHORT);
    EXPECT_EQ(node.value.int16, index);
  }

  EXPECT_EQ(kvt_GetVariableW(u"NO_SUCH_VARIABLE", &node), KVT_RESULT_ERROR);
  EXPECT_EQ(kvt_GetVariableW(nullptr, &node), KVT_RESULT_ERROR);
}

TEST_F(VariablesTest, AReadOnlyVariableIsRefusedWithItsNameInCapitals)
{
  kvt_resbufW value{};
  value.restype = KVT_RT_STRING;
  // The value field takes a pointer to writable characters, hence the cast; the literal itself
  // must not be written to.
  value.value.string = const_cast<char16_t*>(u"x.dwg");
  // A variable that exists but may not be set answers 5019, not the KVT_RESULT_ERROR an unknown
  // name gets when read.
  EXPECT_EQ(kvt_SetVariableW(u"dwgname", &value), 5019);
  // The printed pieces are joined first, so the message is found even if it was printed in parts.
  EXPECT_TRUE(services.printed.join(QString()).contains(QStringLiteral("DWGNAME is read only.")))
    << services.printed.join(u'|').toStdString();
}

TEST_F(VariablesTest, WithoutADrawingEveryOperationFails)
{
  // Only the document is taken away. The entries are still called as before and have to notice
  // that there is no drawing to ask.
  api.SetDocument(nullptr);
  kvt_resbufW node{};
  kvt_resbufW value{};
  value.restype = KVT_RT_REAL;
  EXPECT_EQ(kvt_GetVariableW(u"CLAYER", &node), KVT_RESULT_ERROR);
  EXPECT_EQ(kvt_SetVariableW(u"ELEVATION", &value), KVT_RESULT_ERROR);
  kvt_resbufA narrow{};
  EXPECT_EQ(kvt_GetVariableA("CLAYER", &narrow), KVT_RESULT_ERROR);
}

TEST_F(MessagesTest, CharacterTestsTakeWideCharacters)
{
  struct Case
  {
    // Tests and case conversions share this signature, so one table holds both: expected is 1 or 0
    // for a test and the resulting character for a conversion.
    int (*test)(int);
    int character;
    int expected;
    const char* what;
  };
  const Case cases[] = {
    {kvt_IsDigit, '7', 1, "digit"},
    {kvt_IsDigit, -1, 0, "negative"},
    {kvt_IsDigit, 0x0667, 0, "a digit of another script is not 0-9"},
    {kvt_IsAlpha, 0x00E9, 1, "e acute"},
    {kvt_IsUpper, 0x0391, 1, "capital alpha"},
    {kvt_IsSpace, '\t', 1, "tab"},
    {kvt_IsPunct, '!', 1, "punctuation"},
    {kvt_IsAlpha, -300, 0, "far below"},
    {kvt_ToUpper, 0x03B1, 0x0391, "alpha upper-cased"},
    {kvt_ToLower, 'Q', 'q', "Q lower-cased"},
    {kvt_ToUpper, -3, -3, "no character"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.test(c.character), c.expected) << c.what;
}

TEST_F(MessagesTest, WildcardsMatchCaseSensitively)
{
  struct Case
  {
    const char16_t* text;
    const char16_t* pattern;
    int expected;
  };
  // Traced: "@#" takes A7 as a letter and then a digit, while "##" fails on the A. A leading "~"
  // turns the answer round, commas part alternatives, and "`," is a plain comma. "?" stands for
  // exactly one character, so "ab" is too long for it.
  const Case cases[] = {
    {u"abc", u"ABC", KVT_RESULT_ERROR}, {u"ABCDEF", u"ABC*", KVT_RESULT_OK}, {u"A7", u"@#", KVT_RESULT_OK},
    {u"A7", u"##", KVT_RESULT_ERROR},   {u"x.dwg", u"~*.dxf", KVT_RESULT_OK}, {u"B", u"A,B,C", KVT_RESULT_OK},
    {u"a,b", u"a`,b", KVT_RESULT_OK},   {u"k", u"[a-m]", KVT_RESULT_OK},      {u"z", u"[~a-m]", KVT_RESULT_OK},
    {u"", u"*", KVT_RESULT_OK},         {u"ab", u"?", KVT_RESULT_ERROR},
  };
  for (const Case& c : cases)
    EXPECT_EQ(kvt_MatchWildcardW(c.text, c.pattern), c.expected)
      << QString::fromUtf16(c.text).toStdString() << " ~ " << QString::fromUtf16(c.pattern).toStdString();
}

TEST_F(MessagesTest, StatusTextModes)
{
  // The mode is passed by address, so a null pointer is a case of its own beside the values 0 and
  // 5; all three answer 5019.
  const int clear = 0;
  const int other = 5;
  const int modeMacro = -1;
  EXPECT_EQ(kvt_SetStatusTextW(u"x", nullptr, 0), 5019);
  EXPECT_EQ(kvt_SetStatusTextW(u"x", &other, 0), 5019);
  EXPECT_EQ(kvt_SetStatusTextW(u"x", &clear, 0), 5019);
  EXPECT_EQ(kvt_SetStatusTextW(u"busy", &modeMacro, 0), KVT_RESULT_OK);
  // The reserved operations do nothing and say so.
  EXPECT_EQ(kvt_UnsupportedTextPairA("a", "b"), 65535);
  EXPECT_EQ(kvt_UnsupportedTextsW(u"a", u"b", u"c", 1), KVT_RESULT_ERROR);
  EXPECT_EQ(kvt_ShowGraphicsScreen(), KVT_RESULT_ERROR);
}

TEST_F(MessagesTest, TheTextWindowHistoryAndProgressMeterOfTheMainWindow)
{
  NotingMainFrame frame;
  // The services keep a plain pointer to this local frame, so it must be taken back before the
  // function ends.
  services.frame = &frame;
  EXPECT_EQ(kvt_ShowTextScreen(), KVT_RESULT_OK);
  // This call leaves no entry in the log: without focus the window is not asked to hide.
  EXPECT_EQ(kvt_ShowGraphicsScreen(), KVT_RESULT_ERROR) << "nothing hidden: the text window has no focus";
  frame.textWindowFocused = true;
  EXPECT_EQ(kvt_FlipScreen(), KVT_RESULT_OK) << "shown already";
  EXPECT_EQ(kvt_ShowGraphicsScreen(), KVT_RESULT_ERROR) << "fails even when it hid the window";
  EXPECT_EQ(kvt_ClearTextScreen(), KVT_RESULT_OK);
  EXPECT_EQ(kvt_StartProgressA("Counting"), KVT_RESULT_OK);
  EXPECT_EQ(kvt_SetProgress(40), KVT_RESULT_OK);
  EXPECT_EQ(kvt_EndProgress(), KVT_RESULT_OK);
  const int messageLabel = -2;
  EXPECT_EQ(kvt_SetStatusTextW(u"Ready", &messageLabel, 0), KVT_RESULT_OK);
  EXPECT_EQ(kvt_SetStatusTextW(u"x", nullptr, 0), 5019);
  // Comparing the whole list checks the order and that nothing else was called. The last entry,
  // "text 1 ", comes from the null mode: it answers 5019 and drops the "x", yet still empties the
  // left text.
  EXPECT_EQ(frame.log, QStringList({"show text", "hide text", "clear history", "begin Counting", "progress 40", "end",
                                    "text 1 Ready", "text 1 "}));
  // The checks above are EXPECTs, which do not leave the function on a failure, so this line is
  // reached in any case.
  services.frame = nullptr;
}
