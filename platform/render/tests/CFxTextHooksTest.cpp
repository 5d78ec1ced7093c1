// The view's text goes through the engine's database-root hook: drawn by its drawText (what the
// hook hands the geometry is what shows), laid out with the fallback font it names for the
// characters a style's font lacks, and set in the face of a collection it chooses for the
// style's descriptor.
#include "CFxDbRootExtension.h"
#include "CFxTextPainting.h"
#include "CFxTextShapes.h"
#include "FontCollection.h"
#include "OdDbHostAppServices.h"
#include "OdDbSymbolTable.h"
#include "OdDbText.h"
#include "OdDbTextStyleFonts.h"
#include "OdDbTextStyleTableRecord.h"
#include "OdGiConveyorGeometry.h"
#include "OdGiTextStyle.h"
#include "OdStaticRxObject.h"
#include "RenderTestEnvironment.h"
#include "ViewFixture.h"

#include <QFile>
#include <QFontDatabase>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A database-root hook that records what the engine asks of it. Its text is set as the library
// sets it (kSet), or not drawn (kNothing), or drawn as a filled bar over the text's box (kBar).
class RecordingHook : public CFxDbRootExtension
{
public:
  enum Drawing { kSet, kNothing, kBar };
  Drawing drawing = kSet;
  QStringList texts, fonts;
  std::vector<bool> keptAsText;
  QStringList fallbackAsked;      // the font's family, a tab, the text
  const OdTrueTypeFont* fallback = nullptr;
  QString ttcPath;
  std::vector<OdTtfDescriptor> ttcAsked;
  int face = 0;

  bool drawText(OdGiConveyorGeometry* geometry, const OdGePoint3d& position, const OdGeVector3d& u,
                const OdGeVector3d& v, const OdChar* text, OdInt32 length, bool raw, const OdGiTextStyle* style,
                const OdGeVector3d* extrusion) override
  {
    const QString string = QString::fromUtf16(text, length);
    texts << string;
    fonts << style->fileName().qstr();
    keptAsText.push_back(geometry->keepsTextAsText());
    EXPECT_TRUE(raw);
    if (drawing == kNothing)
      return false;
    if (drawing == kBar) {
      const OdGePoint3d corners[4] = { position, position + u * 4.0, position + u * 4.0 + v, position + v };
      geometry->polygonProc(4, corners);
      return true;
    }
    OdGiTextRun run;
    run.text = string;
    if (geometry->keepsTextAsText())
      run.font = CFxTextShapes::Instance().FontOf(style->fileName().qstr(), &run.fontToText);
    else
      run.outline = CFxTextShapes::Instance().Outline(string, style->fileName().qstr());
    run.origin = position;
    run.u = u;
    run.v = v;
    run.extrusion = extrusion;
    geometry->textRunProc(run);
    return true;
  }
  OdTrueTypeFont* getFallbackFont(OdTrueTypeFont* font, const OdChar* text, OdInt32 length) override
  {
    fallbackAsked << font->family() + QLatin1Char('\t') + QString::fromUtf16(text, length);
    return const_cast<OdTrueTypeFont*>(fallback);
  }
  bool resolveTtfDescriptor(const OdTtfDescriptor& in, OdTtfDescriptor& out, OdString& path) override
  {
    if (ttcPath.isEmpty())
      return false;
    out = in;
    path = OdString(ttcPath);
    return true;
  }
  int getTtcFaceIndex(const OdString& fontPath, const OdTtfDescriptor& descriptor) override
  {
    EXPECT_EQ(fontPath.qstr(), ttcPath);
    ttcAsked.push_back(descriptor);
    return face;
  }
};

// The hook installed in the engine for the scope.
struct Installed
{
  explicit Installed(CFxDbRootExtension* hook) { SetFxDbRootExtension(hook); }
  ~Installed() { SetFxDbRootExtension(nullptr); }
};

const QRgb kYellow = 0xFFFF00;

// The view of a yellow text of height 10 at (10, 40), in the style given (the drawing's
// standard style when null).
QImage viewOfText(const QString& string, const OdDbObjectId& style = OdDbObjectId(), OdDbDatabasePtr db = OdDbDatabasePtr())
{
  ViewFixture f(db.isNull() ? rendertest::newDrawing() : db);
  OdDbTextPtr text = OdDbText::createObject();
  text->setTextString(OdString(string));
  text->setHeight(10);
  text->setColorIndex(2);
  text->setPosition(OdGePoint3d(10, 40, 0));
  if (!style.isNull())
    text->setTextStyle(style);
  rendertest::addToModelSpace(f.db, text);
  f.Show();
  return f.Grab();
}

int yellowPixels(const QImage& image)
{
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      n += (image.pixel(x, y) & 0xFFFFFF) == kYellow ? 1 : 0;
  return n;
}

} // namespace

TEST(CFxTextHooksTest, TheViewsTextIsWhatTheHooksDrawTextDraws)
{
  const QImage own = viewOfText(QStringLiteral("HELLO"));
  ASSERT_GT(yellowPixels(own), 100);

  RecordingHook hook;
  Installed installed(&hook);
  // Set by the hook as the library sets it: the same pixels.
  const QImage set = viewOfText(QStringLiteral("HELLO"));
  ASSERT_FALSE(hook.texts.isEmpty());
  EXPECT_EQ(hook.texts.last(), QStringLiteral("HELLO"));
  EXPECT_FALSE(hook.keptAsText.back());
  EXPECT_EQ(set, own);
  // A hook that draws nothing: no text shows.
  hook.drawing = RecordingHook::kNothing;
  EXPECT_EQ(yellowPixels(viewOfText(QStringLiteral("HELLO"))), 0);
  // What the hook hands the geometry shows: a bar four capitals long and one high, filled.
  hook.drawing = RecordingHook::kBar;
  const QImage bar = viewOfText(QStringLiteral("HELLO"));
  EXPECT_NEAR(yellowPixels(bar), 80 * 20, 80 * 2);
}

TEST(CFxTextHooksTest, AnOutputThatKeepsTextGetsItsCharactersInTheirFont)
{
  QImage own(200, 60, QImage::Format_RGB32), set(200, 60, QImage::Format_RGB32);
  const QTransform toDevice = QTransform::fromScale(20, -20) * QTransform::fromTranslate(10, 40);
  for (QImage* image : { &own, &set }) {
    image->fill(Qt::black);
    RecordingHook hook;
    std::unique_ptr<Installed> installed(image == &set ? new Installed(&hook) : nullptr);
    QPainter painter(image);
    CFxTextPainting::Paint(painter, kYellow, true, QStringLiteral("Plan"), QString(), toDevice);
    if (image == &set) {
      ASSERT_EQ(hook.keptAsText.size(), 1u);
      EXPECT_TRUE(hook.keptAsText.front());
    }
  }
  EXPECT_GT(yellowPixels(own), 50);
  EXPECT_EQ(set, own);
}

TEST(CFxTextHooksTest, CharactersTheStylesFontLacksAreSetInTheFallbackTheHookNames)
{
  const QString math = QStringLiteral("DejaVu Math TeX Gyre");
  if (!QFontDatabase::hasFamily(math) || !QFontDatabase::hasFamily(QStringLiteral("DejaVu Sans")))
    GTEST_SKIP() << "needs the DejaVu fonts";
  const OdTrueTypeFont mathFont { OdTtfDescriptor(OdString(math), OdString()) };
  RecordingHook hook;
  hook.fallback = &mathFont;
  Installed installed(&hook);

  // Every character in the drawing font (DejaVu Sans): the hook is not asked.
  EXPECT_EQ(CFxTextPainting::FontFor(QString(), QStringLiteral("Ab 12 \u00e9\u00df")), QString());
  EXPECT_TRUE(hook.fallbackAsked.isEmpty());
  // A mathematical script capital the font lacks.
  const QString script = QStringLiteral("A") + QString::fromUcs4(U"\U0001D49C");
  const QString font = CFxTextPainting::FontFor(QString(), script);
  ASSERT_EQ(hook.fallbackAsked.size(), 1);
  EXPECT_EQ(hook.fallbackAsked.front(), QStringLiteral("DejaVu Sans\t") + script);
  EXPECT_EQ(font, CFxTextShapes::WithFallback(QString(), math));
  EXPECT_EQ(CFxTextShapes::Instance().FontOf(font, nullptr).families(), QStringList({ QStringLiteral("DejaVu Sans"), math }));
  // No answer: the style's font alone.
  hook.fallback = nullptr;
  EXPECT_EQ(CFxTextPainting::FontFor(QString(), script), QString());

  // The view lays its text out through the same question.
  hook.fallback = &mathFont;
  hook.fallbackAsked.clear();
  const QImage image = viewOfText(script);
  EXPECT_TRUE(hook.fallbackAsked.contains(QStringLiteral("DejaVu Sans\t") + script));
  ASSERT_FALSE(hook.fonts.isEmpty());
  // The standard style's font (txt), followed by the fallback.
  EXPECT_TRUE(hook.fonts.last().endsWith(CFxTextShapes::WithFallback(QString(), math)));
  EXPECT_GT(yellowPixels(image), 100);
}

TEST(CFxTextHooksTest, ACollectionIsSetInTheFaceTheHookGivesForTheStylesDescriptor)
{
  const QString sans = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  const QString serif = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf");
  if (!QFile::exists(sans) || !QFile::exists(serif))
    GTEST_SKIP() << "needs the DejaVu font files";
  // The view registers the collection's faces with the font system for the rest of the process:
  // the file stays until the tests end.
  static QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("pair.ttc"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(testsupport::fontCollection({ sans, serif }));
  file.close();

  EXPECT_EQ(CFxTextShapes::Instance().FamilyOf(CFxTextShapes::WithFace(path, 0)), QStringLiteral("DejaVu Sans"));
  EXPECT_EQ(CFxTextShapes::Instance().FamilyOf(CFxTextShapes::WithFace(path, 1)), QStringLiteral("DejaVu Serif"));

  RecordingHook hook;
  hook.ttcPath = path;
  Installed installed(&hook);
  OdStaticRxObject<OdDbHostAppServices> host;
  QImage images[2];
  for (int face = 0; face < 2; ++face) {
    SCOPED_TRACE(face);
    hook.face = face;
    hook.ttcAsked.clear();
    OdDbDatabasePtr db = rendertest::newDrawing();
    OdDbTextStyleTableRecordPtr style = OdDbTextStyleTableRecord::createObject();
    style->setName(OdString(u"PAIR"));
    style->setFileName(OdString(u"pair.ttc"));
    // The typeface and bold flag a drawing keeps beside the font file.
    OdDbXData& xdata = style->xDataItemsForWrite();
    OdDbXDataItem app, typeface, flags;
    app.code = 1001;
    app.text = OdString(u"ACAD");
    typeface.code = 1000;
    typeface.text = OdString(u"DejaVu Serif");
    flags.code = 1071;
    flags.i = 0x2000000 | 34;
    xdata.items = { app, typeface, flags };
    OdDbSymbolTablePtr styles = OdDbSymbolTable::cast(db->getTextStyleTableId().openObject(OdDb::kForWrite));
    const OdDbObjectId id = styles->add(style.get());
    OdDbTextStyleFonts::place(style.get(), &host);
    ASSERT_EQ(hook.ttcAsked.size(), 1u);
    EXPECT_EQ(hook.ttcAsked.front().typeface().qstr(), QStringLiteral("DejaVu Serif"));
    EXPECT_TRUE(hook.ttcAsked.front().isBold());
    EXPECT_FALSE(hook.ttcAsked.front().isItalic());
    EXPECT_EQ(hook.ttcAsked.front().fileName().qstr(), path);
    EXPECT_EQ(OdDbTextStyleFonts::drawnFace(style.get()), face);
    images[face] = viewOfText(QStringLiteral("HELLO"), id, db);
    EXPECT_EQ(hook.fonts.last(), CFxTextShapes::WithFace(path, face));
    EXPECT_GT(yellowPixels(images[face]), 100);
  }
  // Bold serif capitals cover more of the view than the sans ones.
  EXPECT_GT(yellowPixels(images[1]), yellowPixels(images[0]) * 11 / 10);
}
