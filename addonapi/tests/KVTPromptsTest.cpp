// The prompts of the add-on interface, answered through the document's input engine as a
// script answers it: typed values, Enter, keywords, Escape, and wrong answers that the engine
// refuses and asks again. The add-on's points are in the drawing's current coordinate system,
// its angles from 0 up to a full circle, its texts cut to its buffer.
#include "AddOnInterfaceFixture.h"
#include "CFxUserIOImpl.h"
#include "CFxUserIOLineTracker.h"
#include "FakeUserIOSite.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbLine.h"

#include <QFileInfo>
#include <QTimer>

#include <array>
#include <cmath>
#include <functional>
#include <string>

namespace {

// The interface object of a document whose prompts go to a real input engine; answers are
// typed before each prompt, and a prompt that runs out of them is cancelled.
class PromptingWrapper : public CKVTWrapper
{
public:
  CFxUserIO* engine = nullptr;
  CFxUserIO* GetUserIO() override { return engine; }
};

class PromptsTest : public ::testing::Test
{
protected:
  PromptsTest()
  {
    document.database = EngineDatabaseScope::newDatabase();
    site.exiting = true;
    api.engine = &io;
    api.SetDocument(&document);
    CFxAPI::SetActive(&api);
  }
  ~PromptsTest() override
  {
    CFxAPI::SetActive(nullptr);
    api.SetDocument(nullptr);
  }
  void Type(const char* text) { site.Type(QString::fromUtf8(text)); }
  std::u16string InputText()
  {
    char16_t text[64] = u"#";
    const int status = kvt_GetInputTextW(text, 64);
    return status == KVT_RESULT_OK ? std::u16string(text) : u"(" + std::u16string(text) + u")";
  }

  AddOnEngineScope engine;
  RecordingServices services;
  DrawingOnlyDocument document;
  FakeUserIOSite site;
  CFxUserIOImpl io{&site};
  PromptingWrapper api;
};

constexpr double kNotWritten = -999.0;

} // namespace

TEST_F(PromptsTest, PointsCornersDistancesAndAnglesFromTypedAnswers)
{
  struct Case
  {
    const char* name;
    const char* typed;
    int flags;
    const char* keywords;
    std::function<int(double*)> ask;
    int status;
    std::array<double, 3> value; // what the prompt wrote (kNotWritten: nothing)
    const char* refusal;         // what the engine said before asking again
    std::u16string inputText;    // kvt_GetInputTextW afterwards, for keyword answers
  };
  static const double origin[3] = {0, 0, 0};
  static const double one[3] = {1, 1, 0};
  const Case cases[] = {
    {"point", "3,4\n", 0, nullptr, [](double* v) { return kvt_GetPointW(nullptr, u"Where", v); }, 5100, {3, 4, 0}, "", u""},
    {"point from base", "@2,0\n", 0, nullptr, [](double* v) { return kvt_GetPointW(one, u"To", v); }, 5100, {3, 1, 0}, "", u""},
    {"point after wrong", "abc\n1,2\n", 0, nullptr, [](double* v) { return kvt_GetPointW(nullptr, u"P", v); }, 5100, {1, 2, 0}, "Invalid point.", u""},
    {"point Enter", "\n", 0, nullptr, [](double* v) { return kvt_GetPointW(nullptr, u"P", v); }, 5000, {kNotWritten, kNotWritten, kNotWritten}, "", u""},
    {"point Enter refused", "\n5,6\n", 1, nullptr, [](double* v) { return kvt_GetPointW(nullptr, u"P", v); }, 5100, {5, 6, 0}, "", u""},
    {"point keyword", "n\n", 0, "Yes No", [](double* v) { return kvt_GetPointW(nullptr, u"P", v); }, -5005, {0, 0, 0}, "", u"No"},
    {"point Escape", "\x1b", 0, nullptr, [](double* v) { return kvt_GetPointW(nullptr, u"P", v); }, -5002, {0, 0, 0}, "", u""},
    {"point 8-bit", "7,8\n", 0, nullptr, [](double* v) { return kvt_GetPointA(nullptr, "P", v); }, 5100, {7, 8, 0}, "", u""},
    {"corner", "5,5\n", 0, nullptr, [](double* v) { return kvt_GetCornerW(origin, u"Corner", v); }, 5100, {5, 5, 0}, "", u""},
    {"corner needs a base", "5,5\n", 0, nullptr, [](double* v) { return kvt_GetCornerW(nullptr, u"Corner", v); }, -5001, {kNotWritten, kNotWritten, kNotWritten}, "", u""},
    {"distance typed", "7.5\n", 0, nullptr, [](double* v) { return kvt_GetDistanceW(nullptr, u"D", v); }, 5100, {7.5, kNotWritten, kNotWritten}, "", u""},
    {"distance to a point", "3,4\n", 0, nullptr, [](double* v) { return kvt_GetDistanceW(origin, u"D", v); }, 5100, {5, kNotWritten, kNotWritten}, "", u""},
    {"distance zero refused", "0\n2\n", 2, nullptr, [](double* v) { return kvt_GetDistanceW(nullptr, u"D", v); }, 5100, {2, kNotWritten, kNotWritten}, "Value must be nonzero.", u""},
    {"distance Enter", "\n", 0, nullptr, [](double* v) { return kvt_GetDistanceW(nullptr, u"D", v); }, 5000, {0, kNotWritten, kNotWritten}, "", u""},
    {"distance keyword", "Twice\n", 0, "Twice Half", [](double* v) { return kvt_GetDistanceW(nullptr, u"D", v); }, -5005, {0, kNotWritten, kNotWritten}, "", u"Twice"},
    {"angle", "90\n", 0, nullptr, [](double* v) { return kvt_GetAngleW(nullptr, u"A", v); }, 5100, {M_PI / 2, kNotWritten, kNotWritten}, "", u""},
    {"negative angle", "-90\n", 0, nullptr, [](double* v) { return kvt_GetAngleW(nullptr, u"A", v); }, 5100, {4.71238898038469, kNotWritten, kNotWritten}, "", u""},
    {"angle after wrong", "left\n45\n", 0, nullptr, [](double* v) { return kvt_GetAngleW(origin, u"A", v); }, 5100, {M_PI / 4, kNotWritten, kNotWritten}, "Requires valid numeric angle or second point.", u""},
    {"orientation", "180\n", 0, nullptr, [](double* v) { return kvt_GetOrientationW(nullptr, u"O", v); }, 5100, {M_PI, kNotWritten, kNotWritten}, "", u""},
    {"angle Escape", "\x1b", 0, nullptr, [](double* v) { return kvt_GetAngleA(nullptr, "A", v); }, -5002, {0, kNotWritten, kNotWritten}, "", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.keywords || c.flags)
      ASSERT_EQ(kvt_SetKeywordsA(c.flags, c.keywords ? c.keywords : ""), KVT_RESULT_OK);
    Type(c.typed);
    double value[3] = {kNotWritten, kNotWritten, kNotWritten};
    EXPECT_EQ(c.ask(value), c.status);
    for (int i = 0; i < 3; ++i)
      EXPECT_NEAR(value[i], c.value[i], 1e-9) << i;
    const QString said = site.TakeOutput();
    if (*c.refusal)
      EXPECT_TRUE(said.contains(QString::fromUtf8(c.refusal))) << said.toStdString();
    if (!c.inputText.empty())
      EXPECT_EQ(InputText(), c.inputText);
    site.queue.Clear();
  }
}

TEST_F(PromptsTest, NumbersAndTextsFromTypedAnswers)
{
  struct Case
  {
    const char* name;
    const char* typed;
    int flags;
    const char* keywords;
    std::function<int(std::string&)> ask; // the value written, as text
    int status;
    std::string value;
    const char* refusal;
  };
  auto integer = [](std::string& out) {
    int v = -7;
    const int status = kvt_GetIntegerW(u"How many", &v);
    out = std::to_string(v);
    return status;
  };
  auto real = [](std::string& out) {
    double v = -7;
    const int status = kvt_GetRealW(u"How much", &v);
    out = QString::number(v).toStdString();
    return status;
  };
  auto stringW = [](int (*ask)(const char16_t*, char16_t*, int), int size) {
    return [ask, size](std::string& out) {
      char16_t buffer[64] = u"#";
      const int status = ask(u"Name", buffer, size);
      out = QString::fromStdU16String(buffer).toStdString();
      return status;
    };
  };
  auto stringEx = [](int spaces) {
    return [spaces](std::string& out) {
      char16_t buffer[64] = u"#";
      const int status = kvt_GetStringExW(spaces, u"Text", buffer, 64);
      out = QString::fromStdU16String(buffer).toStdString();
      return status;
    };
  };
  auto stringA = [](int size) {
    return [size](std::string& out) {
      char buffer[64] = "#";
      const int status = kvt_GetStringA("Name", buffer, size);
      out = buffer;
      return status;
    };
  };
  const Case cases[] = {
    {"integer", "12\n", 0, nullptr, integer, 5100, "12", ""},
    {"integer after wrong", "1.5\n3\n", 0, nullptr, integer, 5100, "3", "Requires an integer value."},
    {"integer Enter", "\n", 0, nullptr, integer, 5000, "-7", ""},
    {"integer negative refused", "-2\n4\n", 4, nullptr, integer, 5100, "4", "Value must be positive."},
    {"integer keyword", "h\n", 0, "Twice Half", integer, -5005, "-7", ""},
    {"integer Escape", "\x1b", 0, nullptr, integer, -5002, "-7", ""},
    {"real", "2.5\n", 0, nullptr, real, 5100, "2.5", ""},
    {"real after wrong", "abc\n3\n", 0, nullptr, real, 5100, "3", "Requires numeric value."},
    {"real Enter", "\n", 0, nullptr, real, 5000, "-7", ""},
    {"string", "hello world\n", 0, nullptr, stringW(kvt_GetStringW, 64), 5100, "hello", ""},
    {"string Enter", "\n", 0, nullptr, stringW(kvt_GetStringW, 64), 5000, "", ""},
    {"string keyword", "y\n", 0, "Yes No", stringW(kvt_GetStringW, 64), 5100, "Yes", ""},
    {"string cut to the buffer", "abc\n", 0, nullptr, stringW(kvt_GetStringW, 2), 5100, "a", ""},
    {"string Escape", "\x1b", 0, nullptr, stringW(kvt_GetStringW, 64), -5002, "", ""},
    {"string with spaces", "hello world\n", 0, nullptr, stringEx(1), 5100, "hello world", ""},
    {"string without spaces", "hello world\n", 0, nullptr, stringEx(0), 5100, "hello", ""},
    {"string Enter with spaces", "\n", 0, nullptr, stringEx(1), 5100, "", ""},
    {"string keyword with spaces", "n\n", 0, "Yes No", stringEx(1), -5005, "No", ""},
    {"8-bit string", "abc\n", 0, nullptr, stringA(64), 5100, "abc", ""},
    {"8-bit string cut", "abc\n", 0, nullptr, stringA(2), 5100, "a", ""},
    {"8-bit string Enter", "\n", 0, nullptr, stringA(64), 5000, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.keywords || c.flags)
      ASSERT_EQ(kvt_SetKeywordsW(c.flags, c.keywords ? QString::fromUtf8(c.keywords).toStdU16String().c_str() : u""),
                KVT_RESULT_OK);
    Type(c.typed);
    std::string value;
    EXPECT_EQ(c.ask(value), c.status);
    EXPECT_EQ(value, c.value);
    const QString said = site.TakeOutput();
    if (*c.refusal)
      EXPECT_TRUE(said.contains(QString::fromUtf8(c.refusal))) << said.toStdString();
    site.queue.Clear();
  }
}

TEST_F(PromptsTest, KeywordsSplitIntoLocalAndGlobalNamesAndHoldForOnePrompt)
{
  ASSERT_EQ(kvt_SetKeywordsW(0, u"Yes,No _Y N"), KVT_RESULT_OK);
  // Set by the prompt's own frame: the engine shows what the next prompt offers.
  EXPECT_EQ(io.GetKeywordsResolver().GetKeywordsLocal(), (QStringList{QStringLiteral("Yes"), QStringLiteral("No")}));
  EXPECT_EQ(io.GetKeywordsResolver().GetKeywords(), (QStringList{QStringLiteral("_Y"), QStringLiteral("_N")}));
  Type("no\n");
  double point[3];
  EXPECT_EQ(kvt_GetPointW(nullptr, u"Go on", point), KVT_RESULT_KEYWORD);
  EXPECT_EQ(InputText(), u"N");
  char text[8];
  EXPECT_EQ(kvt_GetInputTextA(text, 8), KVT_RESULT_OK);
  EXPECT_STREQ(text, "N");

  // The next prompt has no keywords: "no" is no point and is refused, then the point is taken.
  Type("no\n2,2\n");
  EXPECT_EQ(kvt_GetPointW(nullptr, u"Go on", point), KVT_RESULT_OK);
  EXPECT_TRUE(site.TakeOutput().contains(QStringLiteral("Invalid point.")));

  // Without an underscore the same names are local and global.
  ASSERT_EQ(kvt_SetKeywordsA(0, "Left Right"), KVT_RESULT_OK);
  EXPECT_EQ(io.GetKeywordsResolver().GetKeywords(), (QStringList{QStringLiteral("_Left"), QStringLiteral("_Right")}));
}

TEST_F(PromptsTest, TheLastTypedTextAndItsEmptyCase)
{
  ASSERT_EQ(kvt_SetKeywordsW(128, u""), KVT_RESULT_OK);
  Type("anything goes\n");
  double value = 0;
  EXPECT_EQ(kvt_GetRealW(u"Number", &value), KVT_RESULT_KEYWORD);
  EXPECT_EQ(InputText(), u"anything");
  // A text longer than the buffer is cut to its size less one, and terminated.
  char16_t small[4] = {u'#', u'#', u'#', u'#'};
  EXPECT_EQ(kvt_GetInputTextW(small, 3), KVT_RESULT_OK);
  EXPECT_EQ(std::u16string(small), u"an");

  site.queue.Clear();
  Type("\n");
  EXPECT_EQ(kvt_GetRealW(u"Number", &value), KVT_RESULT_NONE);
  EXPECT_EQ(InputText(), u"(#)"); // the wide operation refuses an empty text
  char text[4] = "#";
  EXPECT_EQ(kvt_GetInputTextA(text, 4), KVT_RESULT_OK);
  EXPECT_STREQ(text, "");
}

TEST_F(PromptsTest, PromptTextsAreEncodedAndTheirLastLineFormatted)
{
  Type("1,1\n");
  double point[3];
  ASSERT_EQ(kvt_GetPointW(nullptr, u"\n<i>first</i> & co\nPick <here>\n\n", point), KVT_RESULT_OK);
  const QString said = site.TakeOutput();
  EXPECT_TRUE(said.startsWith(QStringLiteral("&lt;i&gt;first&lt;/i&gt; &amp; co"))) << said.toStdString();
  EXPECT_TRUE(said.contains(io.FormatPrompt(QStringLiteral("Pick <here>")))) << said.toStdString();
  EXPECT_FALSE(said.contains(QStringLiteral("<i>")));
}

TEST_F(PromptsTest, HostileArgumentsAreRefusedBeforeAnythingIsAsked)
{
  Type("1,1\n");
  char16_t buffer[8];
  EXPECT_EQ(kvt_GetPointW(nullptr, u"P", nullptr), KVT_RESULT_ERROR);
  EXPECT_EQ(kvt_GetDistanceW(nullptr, u"D", nullptr), KVT_RESULT_ERROR);
  EXPECT_EQ(kvt_GetAngleW(nullptr, u"A", nullptr), KVT_RESULT_ERROR);
  EXPECT_EQ(kvt_GetIntegerW(u"I", nullptr), KVT_RESULT_ERROR);
  EXPECT_EQ(kvt_GetRealW(u"R", nullptr), KVT_RESULT_ERROR);
  EXPECT_EQ(kvt_GetStringW(u"S", nullptr, 8), KVT_RESULT_ERROR);
  EXPECT_EQ(kvt_GetStringW(u"S", buffer, 0), KVT_RESULT_ERROR);
  EXPECT_EQ(kvt_GetStringExW(1, u"S", buffer, -1), KVT_RESULT_ERROR);
  EXPECT_EQ(kvt_GetInputTextW(nullptr, 8), KVT_RESULT_ERROR);
  // Nothing was asked: the answer is still queued. A null prompt is an empty one.
  double point[3];
  EXPECT_EQ(kvt_GetPointW(nullptr, nullptr, point), KVT_RESULT_OK);
  EXPECT_EQ(point[0], 1.0);

  // A document whose input has no drawing to take a point in: an error at once, never a wait
  // (nor a cancel), and the typed answer is left queued.
  site.database = nullptr;
  Type("3,3\n");
  EXPECT_EQ(kvt_GetPointW(nullptr, u"P", point), KVT_RESULT_ERROR);
  EXPECT_TRUE(site.queue.HasToken());
  site.database = site.drawing.get();

  // Without a drawing nothing is asked either.
  api.SetDocument(nullptr);
  Type("2,2\n");
  EXPECT_EQ(kvt_GetPointW(nullptr, u"P", point), KVT_RESULT_ERROR);
  EXPECT_EQ(kvt_SetKeywordsW(0, u"Yes"), KVT_RESULT_ERROR);
}

namespace {

// A chain as text: numbers, "texts" and (points), blank-separated.
std::string Shown(const kvt_resbufW* chain)
{
  QStringList parts;
  for (const kvt_resbufW* node = chain; node; node = node->next) {
    switch (node->restype) {
    case KVT_RT_SHORT:
      parts << QString::number(node->value.int16);
      break;
    case KVT_RT_REAL:
      parts << QString::number(node->value.real);
      break;
    case KVT_RT_STRING:
      parts << QLatin1Char('"') + QString::fromStdU16String(node->value.string ? node->value.string : u"")
                 + QLatin1Char('"');
      break;
    case KVT_RT_POINT3D:
      parts << QStringLiteral("(%1,%2,%3)").arg(node->value.point[0]).arg(node->value.point[1]).arg(node->value.point[2]);
      break;
    default:
      parts << QStringLiteral("?%1").arg(node->restype);
    }
  }
  return parts.join(QLatin1Char(' ')).toStdString();
}

} // namespace

TEST_F(PromptsTest, RawInputIsReportedAsAListOfWhatWasGiven)
{
  struct Case
  {
    const char* typed;
    const char* keywords;
    std::string list;
  };
  const Case cases[] = {
    {"3,4\n", nullptr, "4 (3,4,0) (3,4,0) \"3,4\" 3"},
    {"12.5\n", nullptr, "2 12.5 \"12.5\" 2"},
    {"\n", nullptr, "8 \"\" 2"},
    {"hello\n", nullptr, "8 \"hello\" 2"},
    {"y\n", "Yes No", "512 \"y\" \"Yes\" 1 2"},
    {"\x1b", nullptr, "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    if (c.keywords)
      ASSERT_EQ(kvt_SetKeywordsA(0, c.keywords), KVT_RESULT_OK);
    Type(c.typed);
    kvt_resbufW* list = kvt_GetInputW(u"Anything", 0);
    EXPECT_EQ(Shown(list), c.list);
    EXPECT_EQ(kvt_FreeListW(list), KVT_RESULT_OK);
    site.queue.Clear();
  }
  // The 8-bit variant gives the same list with 8-bit texts.
  Type("abc\n");
  kvt_resbufA* narrow = kvt_GetInputA("Anything", 0);
  ASSERT_NE(narrow, nullptr);
  ASSERT_NE(narrow->next, nullptr);
  EXPECT_EQ(narrow->value.int16, 8);
  EXPECT_STREQ(narrow->next->value.string, "abc");
  EXPECT_EQ(kvt_FreeListA(narrow), KVT_RESULT_OK);
}

TEST_F(PromptsTest, OneEventIsReadAsAPointOrAText)
{
  kvt_resbufW node{};
  int kind = -1;
  Type("5,6\n");
  ASSERT_EQ(kvt_TrackInputW(1, &kind, &node, 0), KVT_RESULT_OK);
  EXPECT_EQ(kind, 3);
  EXPECT_EQ(node.restype, KVT_RT_POINT3D);
  EXPECT_EQ(node.value.point[0], 5.0);
  EXPECT_EQ(node.value.point[1], 6.0);

  Type("hello\n");
  ASSERT_EQ(kvt_TrackInputW(0, &kind, &node, 0), KVT_RESULT_OK);
  EXPECT_EQ(kind, 2);
  ASSERT_EQ(node.restype, KVT_RT_STRING);
  EXPECT_EQ(std::u16string(node.value.string), u"hello");
  kvt_FreeStringW(node.value.string);

  kvt_resbufA narrow{};
  Type("hi\n");
  ASSERT_EQ(kvt_TrackInputA(0, &kind, &narrow, 0), KVT_RESULT_OK);
  ASSERT_EQ(narrow.restype, KVT_RT_STRING);
  EXPECT_STREQ(narrow.value.string, "hi");
  kvt_FreeStringA(narrow.value.string);

  Type("\x1b");
  EXPECT_EQ(kvt_TrackInputW(0, &kind, &node, 0), KVT_RESULT_CANCEL);
  // Nowhere to put the event: refused, with ERRNO 52, before anything is read.
  Type("7,7\n");
  EXPECT_EQ(kvt_TrackInputW(0, &kind, nullptr, 0), KVT_RESULT_ERROR);
  EXPECT_EQ(document.database->getERRNO(), 52);
  EXPECT_EQ(kvt_TrackInputW(0, nullptr, &node, 0), KVT_RESULT_ERROR);
  EXPECT_EQ(kvt_TrackInputW(0, &kind, &node, 0), KVT_RESULT_OK);
  EXPECT_EQ(node.value.point[0], 7.0);
}

namespace {

// Services whose file dialog answers with a chosen file and keeps what it was asked with.
class DialogServices : public CFxSystemServicesFake
{
public:
  DialogServices() : m_previous(GetFxSystemServices()) { SetFxSystemServices(this); }
  ~DialogServices() override { SetFxSystemServices(m_previous); }
  int GetFileName(int*, CFxString* file, void*, int type, const CFxString& caption, const CFxString& suffix,
                  const CFxString& filterText, const CFxString& start, int*, CFxString*, int, OdCodePageId**) override
  {
    ++shown;
    mode = type;
    title = caption.toQString();
    defaultSuffix = suffix.toQString();
    filter = filterText.toQString();
    startPath = start.toQString();
    if (answer != KVT_RESULT_OK)
      return answer;
    *file = CFxString(chosen);
    return KVT_RESULT_OK;
  }
  void GetDialogFolder(int kind, CFxString& folder, const CFxFileData*) override
  {
    folder = CFxString(kind == 5 ? QStringLiteral("/drawings/") : QString());
  }
  void SetDialogFolder(int kind, const CFxString& path) override { remembered = QString::number(kind) + QLatin1Char(' ') + path.toQString(); }
  CFxString FindSupportFile(const CFxString& name, bool, OdRxObject*, int) override
  {
    return CFxString(QStringLiteral("/support/") + QFileInfo(name.toQString()).fileName());
  }

  int answer = KVT_RESULT_OK;
  QString chosen;
  int shown = 0;
  int mode = -1;
  QString title, defaultSuffix, filter, startPath, remembered;

private:
  CFxSystemServices* m_previous;
};

std::u16string Taken(kvt_resbufW& node)
{
  std::u16string text = node.restype == KVT_RT_STRING && node.value.string ? node.value.string : u"(none)";
  if (node.restype == KVT_RT_STRING)
    kvt_FreeStringW(node.value.string);
  node = kvt_resbufW{};
  return text;
}

} // namespace

TEST_F(PromptsTest, FileDialogFiltersChecksAndRemembersItsFolder)
{
  DialogServices dialog;
  kvt_resbufW node{};

  dialog.chosen = QStringLiteral("/work/site/plan");
  ASSERT_EQ(kvt_GetFileNameW(u"Open a plan", nullptr, u"dwg;dxf", 0, &node), KVT_RESULT_OK);
  EXPECT_EQ(dialog.filter, QStringLiteral("*.dwg&*.dwg&*.dxf&*.dxf&&"));
  EXPECT_EQ(dialog.title, QStringLiteral("Open a plan"));
  EXPECT_EQ(dialog.startPath, QStringLiteral("/drawings"));
  EXPECT_EQ(dialog.mode, 0);
  EXPECT_EQ(dialog.remembered, QStringLiteral("5 /work/site/plan")); // the file, whose folder is kept
  EXPECT_EQ(Taken(node), u"/work/site/plan.dwg"); // no suffix chosen: the default one added

  // A new file: the save dialog, starting at the default name; a suffix that was not asked for
  // is warned about, and the answer stands.
  dialog.chosen = QStringLiteral("/work/site/notes.txt");
  ASSERT_EQ(kvt_GetFileNameW(u"Save", u"/work/site/plan.dxf", u"dwg,dxf", 1, &node), KVT_RESULT_OK);
  EXPECT_EQ(dialog.mode, 1);
  EXPECT_EQ(dialog.startPath, QStringLiteral("/work/site/plan.dxf"));
  EXPECT_EQ(dialog.defaultSuffix, QStringLiteral("dxf"));
  EXPECT_EQ(dialog.boxes, QStringList{QStringLiteral("plan : Invalid file type.")});
  EXPECT_EQ(Taken(node), u"/work/site/notes.txt");

  // Flag 4: no check; flag 8: the chosen file found along the support paths.
  dialog.boxes.clear();
  ASSERT_EQ(kvt_GetFileNameW(u"", nullptr, u"dwg", 4 | 8, &node), KVT_RESULT_OK);
  EXPECT_TRUE(dialog.boxes.isEmpty());
  EXPECT_EQ(Taken(node), u"/support/notes.txt");

  // No extensions: every file.
  ASSERT_EQ(kvt_GetFileNameW(u"", nullptr, u"", 0, &node), KVT_RESULT_OK);
  EXPECT_EQ(dialog.filter, QStringLiteral("*.*&*.*&&"));
  Taken(node);

  // A cancelled dialog's status is the answer; the node is left alone.
  dialog.answer = KVT_RESULT_CANCEL;
  EXPECT_EQ(kvt_GetFileNameW(u"", nullptr, u"dwg", 0, &node), KVT_RESULT_CANCEL);
  EXPECT_EQ(node.restype, 0);

  // No result node: refused with ERRNO 52, and the user is not asked.
  const int shown = dialog.shown;
  EXPECT_EQ(kvt_GetFileNameW(u"", nullptr, u"dwg", 0, nullptr), KVT_RESULT_ERROR);
  EXPECT_EQ(document.database->getERRNO(), 52);
  EXPECT_EQ(dialog.shown, shown);

  // The 8-bit variant gives an 8-bit text.
  dialog.answer = KVT_RESULT_OK;
  dialog.chosen = QStringLiteral("/work/a.dwg");
  kvt_resbufA narrow{};
  ASSERT_EQ(kvt_GetFileNameA("Open", nullptr, "dwg", 0, &narrow), KVT_RESULT_OK);
  EXPECT_STREQ(narrow.value.string, "/work/a.dwg");
  kvt_FreeStringA(narrow.value.string);
}

TEST_F(PromptsTest, PointsAreInTheDrawingsCoordinateSystem)
{
  // A coordinate system at (10, 0, 0) turned a quarter turn: its x axis is the world's y.
  site.units.ucsOrigin = OdGePoint3d(10, 0, 0);
  site.units.ucsXAxis = OdGeVector3d(0, 1, 0);
  site.units.ucsYAxis = OdGeVector3d(-1, 0, 0);
  // What is typed is in that system too, and comes back as typed.
  Type("10,3\n");
  double point[3];
  ASSERT_EQ(kvt_GetPointW(nullptr, u"P", point), KVT_RESULT_OK);
  EXPECT_NEAR(point[0], 10, 1e-12);
  EXPECT_NEAR(point[1], 3, 1e-12);
  // The base point is given in the same system: (1, 0) is the world's (10, 1), and an offset
  // runs along the system's axes.
  Type("@0,2\n");
  const double base[3] = {1, 0, 0};
  ASSERT_EQ(kvt_GetPointW(base, u"P", point), KVT_RESULT_OK);
  EXPECT_NEAR(point[0], 1, 1e-12);
  EXPECT_NEAR(point[1], 2, 1e-12);
  // Raw input gives the world point and the same point in the coordinate system: the typed
  // (10, 3) is the world's (7, 10).
  Type("10,3\n");
  kvt_resbufW* list = kvt_GetInputW(u"P", 0);
  EXPECT_EQ(Shown(list), "4 (7,10,0) (10,3,0) \"10,3\" 3");
  kvt_FreeListW(list);
  // Axes that make no coordinate system: the world's.
  site.units.ucsYAxis = OdGeVector3d(0, 2, 0);
  Type("10,3\n");
  ASSERT_EQ(kvt_GetPointW(nullptr, u"P", point), KVT_RESULT_OK);
  EXPECT_EQ(point[0], 10.0);
}

TEST_F(PromptsTest, AnEntityIsPickedByItsPointAndNamedForTheAddOn)
{
  OdDbLinePtr line = OdDbLine::createObject();
  OdDbBlockTableRecordPtr space =
    OdDbBlockTableRecord::cast(document.database->getModelSpaceId().safeOpenObject(OdDb::kForWrite).get());
  const OdDbObjectId id = space->appendOdDbEntity(line.get());
  CFxPickShape shape(id);
  shape.AddSegment({0, 0}, {10, 0});
  site.index.Insert(shape);

  // Nothing at the first point: refused, and the next answer picks the line.
  Type("20,20\n5,0\n");
  kvt_name name = {0, 0};
  double at[3] = {kNotWritten, kNotWritten, kNotWritten};
  ASSERT_EQ(kvt_PickEntityW(u"", name, at), KVT_RESULT_OK);
  OdDbObjectId picked;
  ASSERT_EQ(CFxAPI::GetObjectId(name, picked, document.database.get()), KVT_RESULT_OK);
  EXPECT_EQ(picked, id);
  EXPECT_EQ(at[0], 5.0);
  EXPECT_EQ(at[1], 0.0);
  const QString said = site.TakeOutput();
  EXPECT_TRUE(said.contains(QStringLiteral("Specify entity"))) << said.toStdString();
  EXPECT_TRUE(said.contains(QStringLiteral("Nothing selected."))) << said.toStdString();

  // The 8-bit variant, without a point out; Escape; no name out.
  Type("5,0\n");
  kvt_name again = {0, 0};
  ASSERT_EQ(kvt_PickEntityA("Which one", again, nullptr), KVT_RESULT_OK);
  EXPECT_EQ(again[0], name[0]);
  Type("\x1b");
  EXPECT_EQ(kvt_PickEntityW(u"P", again, at), KVT_RESULT_CANCEL);
  Type("5,0\n");
  EXPECT_EQ(kvt_PickEntityW(u"P", nullptr, at), KVT_RESULT_ERROR);
}

// Input control bit 0x20 asks the rubber band from the base point dashed: the band the point,
// distance and angle prompts draw while they wait is dashed then, and solid without the bit.
TEST_F(PromptsTest, ARubberBandAskedDashedIsDrawnDashed)
{
  site.exiting = false;
  static const double base[3] = {1, 1, 0};
  struct Case
  {
    const char* name;
    int flags;
    std::function<int()> ask;
    bool dashed;
  };
  double value[3] = {};
  const Case cases[] = {
    {"point", 0x20, [&] { return kvt_GetPointW(base, u"Point", value); }, true},
    {"point, no bit", 0, [&] { return kvt_GetPointW(base, u"Point", value); }, false},
    {"distance", 0x20, [&] { return kvt_GetDistanceW(base, u"Distance", value); }, true},
    {"angle", 0x20 | 0x01, [&] { return kvt_GetAngleW(base, u"Angle", value); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(kvt_SetKeywordsW(c.flags, u""), KVT_RESULT_OK);
    int bands = 0;
    bool dashed = !c.dashed;
    QTimer::singleShot(0, [&] {
      for (CFxTracker* t : io.Trackers())
        if (const auto* line = dynamic_cast<const CFxUserIOLineTracker*>(t)) {
          ++bands;
          dashed = line->IsDashed();
        }
      io.PostInput(QStringLiteral("4,5\n"));
    });
    EXPECT_EQ(c.ask(), KVT_RESULT_OK);
    EXPECT_EQ(bands, 1) << "one rubber band from the base point while the prompt waits";
    EXPECT_EQ(dashed, c.dashed);
  }
}
