#include "CFxDIESELEvaluator.h"
#include "CFxDIESELParser.h"
#include "CommandsTestEnvironment.h"

#include <QDateTime>
#include <gtest/gtest.h>

#include <ostream>

// Texts in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << "\"" << s.toStdString() << "\""; }
#include <cstdio>

namespace {

QString eval(const QString& text, OdDbDatabase* db = nullptr)
{
  QString out;
  CFxDIESELEvaluator(db).Evaluate(text, out);
  return out;
}

struct Case
{
  const char* text;
  const char* expected;
};

} // namespace

TEST(DIESELEvaluator, CaseTable)
{
  const Case cases[] = {
    {"$(+,1,2)", "3"},
    {"$(/,1,4)", "0.25"},
    {"$(*)", "1"},
    {"$(-,10)", "10"},
    {"$(+)", "0"},
    {"$(-)", "0"},
    {"$(/)", "1"},
    {"$(-,10,2,3)", "5"},
    {"$(=,1,1.00000000001)", "1"},
    {"$(!=,1,1.00000000001)", "0"},
    {"$(<,1,2)$(>,1,2)$(<=,2,2)$(>=,1,2)", "1010"},
    {"$(if,0,A)", ""},
    {"$(if,1,A,B)$(if,0,A,B)", "AB"},
    {"$(if,1,A,$(nosuch))", "A"},
    {"$(nth,1,A,B,C)", "B"},
    {"$(nth,3,A,B,C)", " $(NTH,?\?) "},
    {"$(nth,-1,A,B,C)", " $(NTH,?\?) "},
    {"$(index,2,\"A,B,C\")", "C"},
    {"$(index,5,\"A,B,C\")", ""},
    {"$(substr,ABCDEF,2,3)", "BCD"},
    {"$(substr,ABCDEF,3)", "CDEF"},
    {"$(substr,ABCDEF,0,3)", ""},
    {"$(substr,ABCDEF,7)", ""},
    {"$(strfill,AB,3)", "ABABAB"},
    {"$(strfill,AB,0)", ""},
    {"$(strlen,abcd)", "4"},
    {"$(upper,abc)", "ABC"},
    {"$(foo,1)", " $(FOO)?? "},
    {"$(and,12,10)", "8"},
    {"$(or,010,1)", "9"},
    {"$(xor,6,3)", "5"},
    {"$(and)$(or)$(xor)", "100"},
    {"$(eq,abc,abc)$(eq,abc,ABC)", "10"},
    {"$(fix,2.9)$(fix,-2.9)", "2-2"},
    {"$(eval,\"$(+,1,2)\")", "3"},
    {"$(+,a,1)", " $(+,?\?) "},
    {"$(strlen,a,b)", " $(STRLEN,?\?) "},
    {"$(time,1)", " $(TIME,?\?) "},
    {"left $(+,1", "left $?"},
    {"$(+,1,1,1,1,1,1,1,1,1)", "9"},
    {"$(+,1,1,1,1,1,1,1,1,1,1)", "$?"},
    {"a\"b,$(+,1,2)\"c", "ab,$(+,1,2)c"},
    {"\"say \"\"hi\"\"\"", "say \"hi\""},
    {"$($(upper,st)rlen,xyz)", "3"},
    {"x $(+,1,2) y $(*,2,3)", "x 3 y 6"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(eval(QString::fromUtf8(c.text)), QString::fromUtf8(c.expected)) << c.text;
}

TEST(DIESELEvaluator, DivisionByZeroIsRefused)
{
  EXPECT_EQ(eval("$(/,1,0)"), " $(/,?\?) ");
  EXPECT_EQ(eval("a$(/,5,0.0)b"), "a $(/,?\?) ");
  EXPECT_EQ(eval("$(fix,$(/,1,0))"), " $(FIX,?\?) ");
  // Reals the C library reads as infinite are not numbers either.
  EXPECT_EQ(eval("$(fix,inf)"), " $(FIX,?\?) ");
  EXPECT_EQ(eval("$(*,1e300,1e300)"), " $(*,?\?) ");
}

// Integers read like the C library's "%i", reals like "%lf", written like "%d" and "%.12f".
TEST(DIESELEvaluator, NumbersFollowTheCLibrary)
{
  const char* integers[] = {"010", "0x1F", "-12", "  42abc", "+7", "0", "2147483647", "-2147483648"};
  for (const char* text : integers) {
    int expected = 0;
    ASSERT_EQ(std::sscanf(text, "%i", &expected), 1) << text;
    char printed[32];
    std::snprintf(printed, sizeof printed, "%d", expected);
    EXPECT_EQ(eval(QStringLiteral("$(or,%1)").arg(QString::fromLatin1(text))), QString::fromLatin1(printed)) << text;
  }
  EXPECT_EQ(eval("$(or,99999999999)"), " $(OR,?\?) ");
  EXPECT_EQ(eval("$(or,abc)"), " $(OR,?\?) ");

  struct RealCase
  {
    const char* text;
    const char* expected;
  };
  const RealCase reals[] = {{"2.5", "2.5"},  {"3", "3"},         {"0", "0"},       {"1e3", "1000"},
                            {"0x10", "16"},  {"0.1", "0.1"},     {"-0.5", "-0.5"}, {"1.23456789012345", "1.234567890123"},
                            {"7.25xyz", "7.25"}, {"100", "100"}, {"0.000000000001", "0.000000000001"}};
  for (const RealCase& r : reals) {
    double v = 0;
    ASSERT_EQ(std::sscanf(r.text, "%lf", &v), 1) << r.text;
    char printed[64];
    std::snprintf(printed, sizeof printed, "%.12f", v);
    const QString full = QString::fromLatin1(printed);
    // Only trailing zeros (and a bare ".0") are dropped from the C library's text.
    ASSERT_TRUE(full.startsWith(QString::fromLatin1(r.expected))) << printed;
    EXPECT_TRUE(full.mid(int(qstrlen(r.expected))).remove(QLatin1Char('0')).remove(QLatin1Char('.')).isEmpty()) << printed;
    EXPECT_EQ(eval(QStringLiteral("$(+,%1)").arg(QString::fromLatin1(r.text))), QString::fromLatin1(r.expected)) << r.text;
  }
}

TEST(DIESELEvaluator, LengthLimits)
{
  const QString longText(300, QLatin1Char('x'));
  EXPECT_EQ(eval(longText), QString(236, QLatin1Char('x')) + " $(++)");
  EXPECT_EQ(eval(QString(236, QLatin1Char('x'))), QString(236, QLatin1Char('x')));
  // STRFILL stops before its value passes 235 characters.
  EXPECT_EQ(eval("$(strfill,0123456789,23)"), QString("0123456789").repeated(23));
  EXPECT_EQ(eval("ab$(strfill,0123456789,24)cd"), "ab $(++)");
  // A value that would make the output too long is replaced by the overflow mark.
  EXPECT_EQ(eval(QString(230, QLatin1Char('y')) + "$(strfill,ab,5)"), QString(230, QLatin1Char('y')) + " $(++)");
  // Items of a call longer than 236 characters cannot be parsed.
  EXPECT_EQ(eval("$(strlen," + QString(240, QLatin1Char('z')) + ")"), "$?");
}

TEST(DIESELEvaluator, EvalNestingIsBounded)
{
  // A text that evaluates to itself would loop for ever without the nesting limit.
  EXPECT_EQ(eval("$(eval,$(eval,$(eval,1)))"), "1");
  // A text that evaluates to itself again would recurse for ever without the nesting limit.
  qputenv("VX_DIESEL_LOOP", "$(eval,$(getenv,VX_DIESEL_LOOP))");
  EXPECT_EQ(eval("$(eval,$(getenv,VX_DIESEL_LOOP))"), " $(EVAL,?\?) ");
  // The count is back at zero afterwards.
  EXPECT_EQ(eval("$(eval,7)"), "7");
  qunsetenv("VX_DIESEL_LOOP");
}

// Julian dates: the day number and the fraction of the day past midnight, universal time shown
// as local time. Published day numbers: 2451545 is 1 January 2000, 2440588 is 1 January 1970,
// 2299161 is 15 October 1582, 2460311 is 1 January 2024.
TEST(DIESELEvaluator, EdTimeTakesJulianDates)
{
  struct JulianCase
  {
    double date;
    int year, month, day;
  };
  const JulianCase cases[] = {{2451545.5, 2000, 1, 1}, {2440588.5, 1970, 1, 1}, {2299161.5, 1582, 10, 15},
                              {2460311.5, 2024, 1, 1}, {2460341.5, 2024, 1, 31}};
  for (const JulianCase& c : cases) {
    const QDateTime local = QDateTime(QDate(c.year, c.month, c.day), QTime(12, 0), Qt::UTC).toLocalTime();
    const QString picture = "$(edtime," + QString::number(c.date, 'f', 1) + ",YYYY-MO-DD HH:MM:SS)";
    EXPECT_EQ(eval(picture), local.toString("yyyy-MM-dd HH:mm:ss")) << c.date;
  }
  // The fraction is the time of day: a quarter past midnight is 06:00 universal time.
  const QDateTime six = QDateTime(QDate(2000, 1, 1), QTime(6, 0), Qt::UTC).toLocalTime();
  EXPECT_EQ(eval("$(edtime,2451545.25,H:MM)"), six.toString("H:mm"));
  EXPECT_EQ(eval("$(edtime,-5,YYYY)"), " $(EDTIME,?\?) ");
}

TEST(DIESELEvaluator, EdTimePictureCodes)
{
  const QDateTime local = QDateTime(QDate(2024, 3, 5), QTime(12, 0), Qt::UTC).toLocalTime();
  const QString date = "2460375.5"; // 5 March 2024, noon
  const char* months[] = {"", "January", "February", "March", "April", "May", "June", "July", "August",
                          "September", "October", "November", "December"};
  const char* days[] = {"", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
  const QString month = QString::fromLatin1(months[local.date().month()]);
  const QString day = QString::fromLatin1(days[local.date().dayOfWeek()]);
  EXPECT_EQ(eval("$(edtime," + date + ",MONTH MON DDDD DDD)"), month + " " + month.left(3) + " " + day + " " + day.left(3));
  EXPECT_EQ(eval("$(edtime," + date + ",D.M.YY)"), local.toString("d.M.yy"));
  const int h12 = local.time().hour() % 12 == 0 ? 12 : local.time().hour() % 12;
  const QString ap = local.time().hour() >= 12 ? "P" : "A";
  EXPECT_EQ(eval("$(edtime," + date + ",H AM/PM)"), QString::number(h12) + " " + ap + "M");
  EXPECT_EQ(eval("$(edtime," + date + ",H am/pm)"), QString::number(h12) + " " + ap.toLower() + "m");
  EXPECT_EQ(eval("$(edtime," + date + ",H a/p)"), QString::number(h12) + " " + ap.toLower());
  // Without a 12-hour code the hour is on the 24-hour clock.
  EXPECT_EQ(eval("$(edtime," + date + ",HH)"), local.toString("HH"));
}

TEST(DIESELEvaluator, EdTimeOfDateZeroIsNow)
{
  const QDateTime before = QDateTime::currentDateTime();
  const QString shown = eval("$(edtime,0,DD/MO/YYYY H:MM AM/PM)");
  const QDateTime after = QDateTime::currentDateTime();
  QStringList accepted;
  for (const QDateTime& t : {before, after}) {
    const int h = t.time().hour() % 12 == 0 ? 12 : t.time().hour() % 12;
    accepted << t.toString("dd/MM/yyyy ") + QString::number(h) + t.toString(":mm ") + (t.time().hour() >= 12 ? "PM" : "AM");
  }
  EXPECT_TRUE(accepted.contains(shown)) << shown.toStdString();
}

TEST(DIESELEvaluator, GetVarReadsTheVariableDictionary)
{
  CFxDatabaseImplPtr db = newCommandsDatabase();
  db->setLTSCALE(2.5);
  EXPECT_EQ(eval("$(getvar,LTSCALE)", db.get()), "2.5");
  EXPECT_EQ(eval("$(getvar,\" 'ltscale' \")", db.get()), "2.5");
  EXPECT_EQ(eval("$(getvar,$(upper,lt)scale)", db.get()), "2.5");
  EXPECT_EQ(eval("$(getvar,NOSUCHVARIABLE)", db.get()), " $(GETVAR,?\?) ");
  EXPECT_EQ(eval("$(*,$(getvar,ltscale),4)", db.get()), "10");
  // Without a drawing there is nothing to read, and that is no error.
  EXPECT_EQ(eval("[$(getvar,LTSCALE)]"), "[]");
}

TEST(DIESELEvaluator, GetEnv)
{
  qputenv("VX_DIESEL_TEST", "hello");
  EXPECT_EQ(eval("$(getenv,VX_DIESEL_TEST)"), "hello");
  EXPECT_EQ(eval("[$(getenv,VX_DIESEL_UNSET_NAME)]"), "[]");
  qputenv("VX_DIESEL_TEST", QByteArray(240, 'e'));
  EXPECT_EQ(eval("a$(getenv,VX_DIESEL_TEST)b"), "a $(++)");
  qunsetenv("VX_DIESEL_TEST");
}

TEST(DIESELParser, EvaluatesWithoutDocumentOrEcho)
{
  commandsServices().printed.clear();
  CFxDIESELParser parser(nullptr, false);
  EXPECT_EQ(parser.Evaluate(CFxString("$(+,2,2)")).toQString(), "4");
  // No document is active, so nothing is echoed whatever MENUECHO says.
  EXPECT_TRUE(commandsServices().printed.isEmpty());
}
