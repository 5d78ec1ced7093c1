// Converting between named units through the unit definition file, as a C add-on asks: the
// file is found along the support paths, read once, and a fault of it is said with its line.
#include "AddOnInterfaceFixture.h"

#include <QFile>
#include <algorithm>
#include <cmath>
#include <QTemporaryDir>

#include <kvt.h>

namespace {

constexpr int kOk = 5100;
constexpr int kFailed = -5001;
constexpr double kPi = 3.14159265358979323846;

// Finds "ornt.unt" where the test put it.
class UnitFileServices : public RecordingServices
{
public:
  QString path;
  CFxString FindSupportFile(const CFxString& fileName, bool, OdRxObject*, int) override
  {
    ++searches;
    return fileName.toQString() == QLatin1String("ornt.unt") ? CFxString(path) : CFxString();
  }
  int searches = 0;
};

const char* const kUnits = R"(; units of length
%millimeter,mm,millimeters
$inch,in,inches
=25.4 millimeter
$foot,ft,feet
=304.8 millimeter
%kelvin,k
$celsius,centigrade
=1 kelvin
>273.15
$fahrenheit
=0.5555555555555556 celsius
>-17.77777777777778
)";

class UnitsTest : public AddOnInterfaceTest
{
protected:
  // Writes the unit file the search finds.
  void unitFile(const QByteArray& text)
  {
    files.path = dir.filePath(QStringLiteral("ornt.unt"));
    QFile file(files.path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
  }
  double convert(double value, const char* from, const char* to, int expected = kOk)
  {
    double out = -1.0;
    EXPECT_EQ(kvt_ConvertUnitsA(value, from, to, &out), expected) << from << " to " << to;
    return out;
  }

  QTemporaryDir dir;
  UnitFileServices files;
};

} // namespace

TEST_F(UnitsTest, DirectRelationsSynonymsAndChains)
{
  unitFile(kUnits);
  struct Case { double value; const char* from; const char* to; double expected; };
  const Case cases[] = {
    {2.0, "inch", "millimeter", 50.8},        // defined directly
    {50.8, "MM", "in", 2.0},                  // backwards, through a synonym and any case
    {1.0, "millimeters", "inches", 1 / 25.4}, // synonyms on both sides
    {24.0, "inch", "foot", 2.0},              // up the inch's chain and down the foot's
    {3.0, "ft", "in", 36.0},
    {100.0, "celsius", "kelvin", 373.15},     // a direct relation uses its offset
    {373.15, "k", "centigrade", 100.0},
    {212.0, "fahrenheit", "celsius", 100.0},
    {5.0, "mm", "millimeters", 5.0},          // two synonyms of one unit
    {3.0, "feet", "ft", 3.0},                 // two names of one unit
  };
  for (const Case& c : cases)
    EXPECT_NEAR(convert(c.value, c.from, c.to), c.expected, 1e-9) << c.from << " to " << c.to;
  // Read once, at the first conversion.
  EXPECT_EQ(files.searches, 1);
}

// A conversion whose result is no number the program can hold fails; it never answers infinity.
TEST_F(UnitsTest, AConversionThatOverflowsFails)
{
  unitFile(kUnits);
  EXPECT_EQ(convert(1e307, "inch", "millimeter", kFailed), 0.0);
  EXPECT_EQ(convert(-1e308, "foot", "inch", kFailed), 0.0);
  EXPECT_NEAR(convert(1e300, "inch", "millimeter"), 2.54e301, 1e290);
}

TEST_F(UnitsTest, NamesMatchAsWholeWordsAndUnknownUnitsFail)
{
  unitFile(kUnits);
  // "in" is a name of inch; "i" and "inc" are parts of names, not names.
  EXPECT_NEAR(convert(1.0, "in", "mm"), 25.4, 1e-12);
  convert(1.0, "inc", "mm", kFailed);
  convert(1.0, "i", "mm", kFailed);
  convert(1.0, "furlong", "mm", kFailed);
  // The same unit is the value itself, even a name the file does not know, and the wide call
  // answers alike.
  EXPECT_EQ(convert(7.5, "furlong", "FURLONG"), 7.5);
  double out = 0.0;
  EXPECT_EQ(kvt_ConvertUnitsW(3.0, u"foot", u"inch", &out), kOk);
  EXPECT_NEAR(out, 36.0, 1e-12);
  EXPECT_EQ(kvt_ConvertUnitsW(3.0, u"foot", u"inch", nullptr), kFailed);
  EXPECT_TRUE(files.boxes.isEmpty());
}

TEST_F(UnitsTest, NoFileFailsEveryConversionAndIsLookedForAgain)
{
  files.path = dir.filePath(QStringLiteral("missing.unt"));
  convert(1.0, "inch", "mm", kFailed);
  // Even a unit to itself needs the file read first.
  convert(1.0, "inch", "inch", kFailed);
  EXPECT_EQ(files.searches, 2);
  EXPECT_TRUE(files.boxes.isEmpty());
  // Once the file is there, the next conversion reads it.
  unitFile(kUnits);
  EXPECT_NEAR(convert(1.0, "inch", "mm"), 25.4, 1e-12);
}

TEST_F(UnitsTest, FaultsOfTheFileNameTheirLine)
{
  struct Case { QByteArray text; QString message; };
  const QString path = dir.filePath(QStringLiteral("ornt.unt"));
  const Case cases[] = {
    // A relation before any unit; the comment and the blank line count.
    {"; comment\n\n=25.4 millimeter\n", QStringLiteral("Error in file %1 (line: 3).").arg(path)},
    {"; comment\n>3\n", QStringLiteral("Error in file %1 (line: 2).").arg(path)},
    // A unit without a relation, closed by the next unit, and one closed by the file's end.
    {"$inch\n$foot\n=304.8 mm\n", QStringLiteral("Invalid relation in line 2.")},
    {"%mm\n$inch\n=0 mm\n", QStringLiteral("Invalid relation in line 3.")},
    // A relation with a number and no unit to relate to.
    {"$inch\n=25.4\n%mm\n", QStringLiteral("Invalid relation in line 3.")},
  };
  for (const Case& c : cases) {
    // A new interface object of the document reads the file anew.
    CKVTWrapper fresh;
    fresh.SetDocument(&document);
    CFxAPI::SetActive(&fresh);
    files.boxes.clear();
    unitFile(c.text);
    double out = 0.0;
    EXPECT_EQ(kvt_ConvertUnitsA(1.0, "inch", "mm", &out), kFailed) << c.text.constData();
    EXPECT_EQ(files.boxes, QStringList{c.message}) << c.text.constData();
    CFxAPI::SetActive(&api);
    fresh.SetDocument(nullptr);
  }
}

TEST_F(UnitsTest, DefinitionsBeforeAFaultStayAndTheFileIsNotReadAgain)
{
  unitFile("%millimeter mm\n$inch\n=25.4 millimeter\n$foot\n;no relation\n$yard\n=3 foot\n");
  convert(1.0, "inch", "mm", kFailed);
  EXPECT_EQ(files.boxes, QStringList{QStringLiteral("Invalid relation in line 6.")});
  // The inch came before the fault and is kept; the foot went with it, the yard was never read.
  EXPECT_NEAR(convert(1.0, "inch", "mm"), 25.4, 1e-12);
  convert(1.0, "yard", "foot", kFailed);
  EXPECT_EQ(files.searches, 1);
}

TEST_F(UnitsTest, NumbersAndLinesAsTheGrammarReadsThem)
{
  // "=" without a number is a factor of 1, ">" without one an offset of 0; commas are spaces;
  // a line longer than 80 characters goes on as another line (here: a comment's tail, which
  // does not start with ";" but with a character that is no kind of line).
  const QByteArray longComment = ";" + QByteArray(85, 'x') + "\n";
  unitFile(longComment + "%metre,m\n$meter,mtr\n= metre\n>\n$dm\n=0.1,metre\n");
  EXPECT_NEAR(convert(2.0, "mtr", "m"), 2.0, 1e-12);
  EXPECT_NEAR(convert(5.0, "dm", "meter"), 0.5, 1e-12);
  EXPECT_TRUE(files.boxes.isEmpty());
}

TEST_F(UnitsTest, ABadNumberEndsTheReadingWithoutAMessage)
{
  unitFile("$inch\n=25.4.4 mm\n");
  convert(1.0, "inch", "mm", kFailed);
  EXPECT_TRUE(files.boxes.isEmpty());
}

TEST_F(UnitsTest, RelationsThatGoRoundEndTheWalk)
{
  unitFile("$a\n=2 b\n$b\n=3 c\n$c\n=5 a\n");
  // a to d: up a's chain (a, b, c, a, ...) never meets d, nor down d's; the walk stops.
  convert(1.0, "a", "d", kFailed);
  convert(1.0, "d", "a", kFailed);
  // A direct relation is found before any chain: one c is five a.
  EXPECT_NEAR(convert(1.0, "a", "c"), 0.2, 1e-12);
}

TEST_F(UnitsTest, AnOversizedFileIsRefusedAndSaid)
{
  unitFile(QByteArray(2 * 1024 * 1024, ';'));
  convert(1.0, "inch", "mm", kFailed);
  ASSERT_EQ(files.boxes.size(), 1);
}

// The file the program ships among its Support files: read whole without a fault, it converts
// between the units of each kind that drafters use, temperatures with their offsets.
TEST_F(UnitsTest, TheShippedFileConvertsEveryKindOfUnit)
{
  QFile shipped(QStringLiteral(VX_TEST_DATA_DIR "/../../../resources/defaultfiles/Support/ornt.unt"));
  ASSERT_TRUE(shipped.open(QIODevice::ReadOnly)) << shipped.fileName().toStdString();
  unitFile(shipped.readAll());
  struct Case { double value; const char* from; const char* to; double expected; };
  const Case cases[] = {
    {1.0, "inch", "mm", 25.4},           {1.0, "ft", "in", 12.0},             {1.0, "mile", "km", 1.609344},
    {1000.0, "mm", "m", 1.0},            {1.0, "yd", "ft", 3.0},              {1.0, "m", "in", 1 / 0.0254},
    {180.0, "degrees", "radians", kPi},  {1.0, "rev", "deg", 360.0},          {100.0, "grad", "deg", 90.0},
    {60.0, "arcmin", "degree", 1.0},     {1.0, "sq_ft", "sq_in", 144.0},      {1.0, "hectare", "m2", 10000.0},
    {1.0, "acre", "sq_ft", 43560.0},     {1.0, "m3", "l", 1000.0},            {1.0, "cu_ft", "cu_in", 1728.0},
    {1.0, "gal", "l", 3.785411784},      {1.0, "lb", "kg", 0.45359237},       {16.0, "oz", "lb", 1.0},
    {1.0, "tonne", "kg", 1000.0},        {1.0, "hour", "s", 3600.0},          {1.0, "day", "min", 1440.0},
    {100.0, "celsius", "fahrenheit", 212.0}, {32.0, "degf", "degc", 0.0},     {0.0, "celsius", "kelvin", 273.15},
    {0.0, "kelvin", "fahrenheit", -459.67},  {491.67, "rankine", "celsius", 0.0}, {0.0, "fahrenheit", "rankine", 459.67},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(convert(c.value, c.from, c.to), c.expected, 1e-9 * std::max(1.0, std::abs(c.expected)))
      << c.from << " to " << c.to;
  EXPECT_TRUE(files.boxes.isEmpty()) << files.boxes.join(u'\n').toStdString();
}
