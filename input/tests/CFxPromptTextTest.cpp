/*
 * Compares whole prompt strings, markup included, so one changed blank or tag fails a case.
 * Keywords turns a blank-separated list into the resolver that a CFxPromptText is built with, next
 * to a string and a units formatter. The resolver supplies the options part, the formatter the
 * text of distance and angle defaults. EnginePrompt is static and needs neither: it works on a
 * finished question and an optional default.
 */
#include <gtest/gtest.h>

#include "CFxKeywordsResolver.h"
#include "CFxPromptText.h"

namespace {
// arg() inserts its text as it is, so a case with special characters must pass them already
// escaped. The blank after the line break is part of the expected output.
const QString kDefault = QStringLiteral("Default: <font color=\"#1e90ff\"><b>%1</b></font><br> ");

CFxKeywordsResolver Keywords(const char* k)
{
  CFxKeywordArray a;
  CFxKeywordArray::ParseKeywordList(QString::fromUtf8(k), a);
  CFxKeywordsResolver r;
  r.SetKeywords(a);
  return r;
}
}  // namespace

TEST(CFxPromptText, EngineQuestionsEndInOneBlank)
{
  // The questions as the commands ask them, with or without their own blank, and as the
  // command line shows them: what is typed after them never touches the colon.
  struct Case { const char* asked; const char* shown; };
  // No blank or three after the colon give the same ending, because the single blank stands
  // outside the bold part. A question of one blank still yields an empty bold part, while the null
  // string checked after the loop yields nothing at all.
  const Case cases[] = {
    { "Enter an option [Make/Set/New/Color/Freeze/Thaw/ON/OFF]:", "Enter an option [Make/Set/New/Color/Freeze/Thaw/ON/OFF]:" },
    { "Specify first corner: ", "Specify first corner:" },
    { "Specify opposite corner:   ", "Specify opposite corner:" },
    { "File name:", "File name:" },
    { "Save changes to a<b>.dwg? [Yes/No/Cancel] <Yes>:", "Save changes to a&lt;b&gt;.dwg? [Yes/No/Cancel] &lt;Yes&gt;:" },
    { "Name? ", "Name?" },
    { " ", "" },
  };
  for (const Case& c : cases) {
    const QString asked = QString::fromUtf8(c.asked);
    EXPECT_EQ(CFxPromptText::EnginePrompt(asked), QStringLiteral("\n<b>") + QString::fromUtf8(c.shown) + QStringLiteral("</b> "))
        << c.asked;
  }
  EXPECT_TRUE(CFxPromptText::EnginePrompt(QString()).isEmpty()) << "a silent argument shows nothing";
  // The default comes before the question, and the question still loses its own trailing blank.
  EXPECT_EQ(CFxPromptText::EnginePrompt(QStringLiteral("File name: "), QStringLiteral("plan.dxf")),
            QStringLiteral("\n") + kDefault.arg(QStringLiteral("plan.dxf")) + QStringLiteral("<b>File name:</b> "));
}

TEST(CFxPromptText, Shapes)
{
  // The prompt methods take defaults by address, with nullptr for none, so these values need
  // names. fullCircle is two pi, as angles are passed in radians.
  const CFxKeywordsResolver none, some = Keywords("Undo Close");
  const CFxUnitsFormatter f;
  const double dist = 2.5, fullCircle = 6.283185307179586;
  const int count = 3;
  const QString def = QStringLiteral("a<b&c");
  struct Case { const char* name; QString got; QString expected; };
  // The expected order is default, options, then the bold question. The options label appears even
  // for a keyword prompt without keywords, and the point prompt has two blanks after it.
  const Case cases[] = {
    { "plain", CFxPromptText(none, QString(), f).Prompt(QStringLiteral("Pick <it>")),
      QStringLiteral("\n<b>Pick &lt;it&gt;&raquo;</b> ") },
    { "keywords", CFxPromptText(some, QString(), f).Prompt(QStringLiteral("Next")),
      QStringLiteral("\nOptions: [Undo/Close] or<br><b>Next&raquo;</b> ") },
    { "distance default and keywords", CFxPromptText(some, QString(), f).DistancePrompt(QStringLiteral("Radius"), &dist),
      QStringLiteral("\n") + kDefault.arg(QStringLiteral("2.5000")) + QStringLiteral("Options: [Undo/Close] or<br><b>Radius&raquo;</b> ") },
    { "escaped default", CFxPromptText(none, QString(), f).StringPrompt(QStringLiteral("Name"), &def),
      QStringLiteral("\n") + kDefault.arg(QStringLiteral("a&lt;b&amp;c")) + QStringLiteral("<b>Name&raquo;</b> ") },
    { "note dropped without a default", CFxPromptText(none, QString(), f).IntegerPromptWithNote(QStringLiteral("N"), nullptr, QStringLiteral("note")),
      QStringLiteral("\n<b>N&raquo;</b> ") },
    { "note with a default", CFxPromptText(none, QString(), f).IntegerPromptWithNote(QStringLiteral("N"), &count, QStringLiteral("1-9")),
      QStringLiteral("\n") + kDefault.arg(3) + QStringLiteral("<b>N (1-9)&raquo;</b> ") },
    { "keyword prompt without a prompt", CFxPromptText(none, QString(), f).KeywordPrompt(nullptr, nullptr),
      QStringLiteral("\nOptions: <br><b>Specify option&raquo;</b> ") },
    { "confirm", CFxPromptText(Keywords("Yes No"), QString(), f).ConfirmPrompt(QStringLiteral("Erase?"), nullptr),
      QStringLiteral("\nConfirm: <b>Erase?</b><br><b>Specify Yes or No&raquo;</b> ") },
    { "point options with a blank", CFxPromptText(some, QString(), f).PointPrompt(QStringLiteral("P"), &OdGePoint3d::kOrigin),
      QStringLiteral("\n") + kDefault.arg(QStringLiteral("0.0000,0.0000,0.0000")) + QStringLiteral("Options:  [Undo/Close] or<br><b>P&raquo;</b> ") },
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.got, c.expected) << c.name;
  // A full circle by AUNITS; other angles through the formatter.
  const char* full[] = { "360", "360d", "400g", "6.28r", "N 90d E" };
  // aunits also indexes full, so its entries must stay in the order of the values 0 to 4. A full
  // turn must not wrap to zero: it reads 360, not 0.
  for (int aunits = 0; aunits < 5; ++aunits) {
    CFxUnitsSettings s;
    s.aunits = aunits;
    s.auprec = 2;
    EXPECT_EQ(CFxPromptText(none, QString(), CFxUnitsFormatter(s)).AnglePrompt(QStringLiteral("A"), &fullCircle),
              QStringLiteral("\n") + kDefault.arg(QString::fromUtf8(full[aunits])) + QStringLiteral("<b>A&raquo;</b> "));
  }
  // With lunits 9 the distance 2.5 cannot be formatted, and the question is dropped along with its
  // default.
  CFxUnitsSettings bad;
  bad.lunits = 9;
  EXPECT_TRUE(CFxPromptText(none, QString(), CFxUnitsFormatter(bad)).DistancePrompt(QStringLiteral("R"), &dist).isEmpty())
      << "a formatter failure gives no prompt";
}
