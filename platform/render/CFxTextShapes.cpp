#include "CFxTextShapes.h"

#include "CFxFontFaces.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>

#include <algorithm>

namespace {
const int kPixelSize = 100;
const char* const kDrawingFont = "DejaVu Sans";
// Separators inside a font name: before a collection's face number, before a fallback family.
// Neither is found in the names of fonts drawings give.
const QChar kFaceMark(0x1);
const QChar kFallbackMark(0x2);
} // namespace

QString CFxTextShapes::WithFace(const QString& path, int face)
{
  return face > 0 ? path + kFaceMark + QString::number(face) : path;
}

QString CFxTextShapes::WithFallback(const QString& styleFont, const QString& family)
{
  return family.isEmpty() ? styleFont : styleFont + kFallbackMark + family;
}

CFxTextShapes& CFxTextShapes::Instance()
{
  static CFxTextShapes shapes;
  return shapes;
}

const CFxTextShapes::Face& CFxTextShapes::FaceOf(const QString& styleFont)
{
  // Texts in a row mostly share their style's font name, and the builder hands every text of a
  // style the same string: the same characters answer without hashing them.
  if (m_lastFace && styleFont.size() == m_lastFaceName.size()
      && (styleFont.constData() == m_lastFaceName.constData() || styleFont == m_lastFaceName))
    return *m_lastFace;
  auto it = m_faces.find(styleFont);
  if (it != m_faces.end())
  {
    m_lastFaceName = styleFont;
    m_lastFace = &it.value();
    return it.value();
  }
  if (const qsizetype mark = styleFont.indexOf(kFallbackMark); mark >= 0) {
    // The style font's face, with the fallback family after its own: the characters the font
    // lacks are set in the fallback, the rest as in the font alone.
    Face face = FaceOf(styleFont.left(mark));
    const QString fallback = styleFont.mid(mark + 1);
    if (!fallback.isEmpty() && QFontDatabase::hasFamily(fallback))
      face.font.setFamilies({ face.font.family(), fallback });
    Face& made = m_faces.insert(styleFont, face).value();
    m_lastFaceName = styleFont;
    m_lastFace = &made;
    return made;
  }
  QString path = styleFont;
  int faceNumber = 0;
  if (const qsizetype mark = styleFont.indexOf(kFaceMark); mark >= 0) {
    path = styleFont.left(mark);
    faceNumber = std::max(0, styleFont.mid(mark + 1).toInt());
  }
  const QFileInfo file(path);
  QString family = file.completeBaseName();
  QString styleName;
  if (!family.isEmpty() && (faceNumber > 0 || !QFontDatabase::hasFamily(family)) && file.isAbsolute() && file.isFile()) {
    // A TrueType font the host services placed by its file: the view draws with that file, in
    // the face of a collection the engine chose.
    const int loaded = QFontDatabase::addApplicationFont(path);
    const QStringList families = loaded >= 0 ? QFontDatabase::applicationFontFamilies(loaded) : QStringList();
    if (!families.isEmpty())
      family = families.first();
    if (faceNumber > 0 || file.suffix().compare(QLatin1String("ttc"), Qt::CaseInsensitive) == 0) {
      const std::vector<CFxFontFaces::Face> faces = CFxFontFaces::FacesOf(path);
      if (std::size_t(faceNumber) < faces.size() && !faces[std::size_t(faceNumber)].family.isEmpty()) {
        family = faces[std::size_t(faceNumber)].family;
        styleName = faces[std::size_t(faceNumber)].style;
      }
    }
  }
  if (family.isEmpty() || !QFontDatabase::hasFamily(family))
    family = QString::fromLatin1(kDrawingFont);
  Face face;
  face.font = QFont(family);
  if (!styleName.isEmpty())
    face.font.setStyleName(styleName);
  face.font.setPixelSize(kPixelSize);
  face.font.setKerning(false);
  face.font.setHintingPreference(QFont::PreferNoHinting);
  face.font.setStyleStrategy(QFont::ForceOutline);
  const QFontMetricsF fm(face.font);
  face.capHeight = fm.capHeight() > 0 ? fm.capHeight() : fm.ascent() * 0.7;
  face.descent = fm.descent();
  const double zero = fm.horizontalAdvance(QLatin1Char('0'));
  face.tabularDigits = zero > 0 && fm.horizontalAdvance(QStringLiteral("0123456789")) == 10 * zero;
  for (char d = '1'; face.tabularDigits && d <= '9'; ++d)
    face.tabularDigits = fm.horizontalAdvance(QLatin1Char(d)) == zero;
  // Inserting may move the faces already there.
  Face& made = m_faces.insert(styleFont, face).value();
  m_lastFaceName = styleFont;
  m_lastFace = &made;
  return made;
}

void CFxTextShapes::Prepare(const QString& styleFont)
{
  std::lock_guard<std::shared_mutex> hold(m_lock);
  FaceOf(styleFont);
}

namespace {
// The look-up key of a string's width: the font's name, a null and the string, with every digit
// a zero in a font of tabular digits. Made in a buffer of the calling thread's, kept between
// calls (the cache holds copies of its own): a look-up that finds its string allocates nothing.
const QString& widthKey(const QString& text, const QString& styleFont, bool tabularDigits)
{
  thread_local QString key;
  key.truncate(0);
  key.reserve(styleFont.size() + 1 + text.size());
  key.append(styleFont).append(QChar(0)).append(text);
  if (tabularDigits)
  {
    QChar* c = key.data() + styleFont.size() + 1;
    for (QChar* end = key.data() + key.size(); c != end; ++c)
      if (c->unicode() >= '1' && c->unicode() <= '9')
        *c = QLatin1Char('0');
  }
  return key;
}
} // namespace

CFxTextShapes::Metrics CFxTextShapes::Measure(const QString& text, const QString& styleFont)
{
  if (text.size() > kMaxShownCharacters)
    return Measure(Shown(text), styleFont);
  // The last width this thread looked up, by its key: texts in a row mostly give the same one
  // ("Item 17" and "Item 42" in a font of tabular digits), which is then answered without the
  // instance's lock, whose line every thread measuring at once would otherwise pass between
  // them. A face and the width of a key never change once made, so what is kept stays true.
  struct LastWidth
  {
    const CFxTextShapes* shapes = nullptr;
    QString styleFont;
    bool tabularDigits = false;
    QString key;
    Metrics metrics;
  };
  thread_local LastWidth last;
  if (last.shapes == this && styleFont == last.styleFont)
  {
    const QString& key = widthKey(text, styleFont, last.tabularDigits);
    if (key == last.key)
      return last.metrics;
  }
  const auto remember = [&](bool tabularDigits, const QString& key, const Metrics& metrics) {
    last.shapes = this;
    last.styleFont = styleFont;
    last.tabularDigits = tabularDigits;
    last.key = QString(key.constData(), key.size());
    last.metrics = metrics;
    return metrics;
  };
  {
    // Most strings were measured before: the threads that lay out a view look them up at the
    // same time, and only a font or string seen for the first time takes the instance alone.
    std::shared_lock<std::shared_mutex> read(m_lock);
    const auto face = m_faces.constFind(styleFont);
    if (face != m_faces.constEnd())
    {
      const QString& key = widthKey(text, styleFont, face->tabularDigits);
      const auto it = m_widths.constFind(key);
      if (it != m_widths.constEnd())
        return remember(face->tabularDigits, key, it.value());
    }
  }
  std::lock_guard<std::shared_mutex> hold(m_lock);
  const Face& face = FaceOf(styleFont);
  const QString& key = widthKey(text, styleFont, face.tabularDigits);
  auto it = m_widths.constFind(key);
  if (it != m_widths.constEnd())
    return remember(face.tabularDigits, key, it.value());
  if (m_widths.size() >= kMaxCachedWidths)
  {
    m_widths.clear();
    m_widthBytes = 0;
  }
  const QFontMetricsF fm(face.font);
  Metrics m;
  m.width = fm.horizontalAdvance(text) / face.capHeight;
  m.descent = face.descent / face.capHeight;
  m_widths.insert(QString(key.constData(), key.size()), m);
  m_widthBytes += std::size_t(key.size()) * 2 + sizeof(Metrics) + 48;
  return remember(face.tabularDigits, key, m);
}

QPainterPath CFxTextShapes::Outline(const QString& text, const QString& styleFont)
{
  if (text.size() > kMaxShownCharacters)
    return Outline(Shown(text), styleFont);
  std::lock_guard<std::shared_mutex> hold(m_lock);
  const QString key = styleFont + QChar(0) + text;
  auto it = m_shapes.find(key);
  if (it != m_shapes.end())
    return it.value();
  if (m_shapes.size() >= kMaxCachedShapes)
  {
    m_shapes.clear();
    m_shapeBytes = 0;
  }
  const Face& face = FaceOf(styleFont);
  QPainterPath path;
  path.addText(0, 0, face.font, text);
  // Font space has y down; text units have y up and a capital height of 1.
  const QPainterPath shape = QTransform::fromScale(1.0 / face.capHeight, -1.0 / face.capHeight).map(path);
  m_shapeBytes += std::size_t(shape.elementCount()) * sizeof(QPainterPath::Element) + std::size_t(key.size()) * 2 + 64;
  return m_shapes.insert(key, shape).value();
}

QFont CFxTextShapes::FontOf(const QString& styleFont, QTransform* toTextUnits)
{
  std::lock_guard<std::shared_mutex> hold(m_lock);
  const Face& face = FaceOf(styleFont);
  if (toTextUnits)
    *toTextUnits = QTransform::fromScale(1.0 / face.capHeight, -1.0 / face.capHeight);
  return face.font;
}

QString CFxTextShapes::FamilyOf(const QString& styleFont)
{
  std::lock_guard<std::shared_mutex> hold(m_lock);
  return FaceOf(styleFont).font.family();
}

std::uint32_t CFxTextShapes::FamilyNumber(const QString& styleFont)
{
  std::lock_guard<std::shared_mutex> hold(m_lock);
  // The builder hands the texts of a style the same string: the same characters answer without
  // hashing them.
  if (styleFont.constData() == m_lastFamily.constData() && styleFont.size() == m_lastFamily.size())
    return m_lastFamilyNumber;
  auto it = m_familyNumbers.constFind(styleFont);
  std::uint32_t number;
  if (it != m_familyNumbers.constEnd())
    number = it.value();
  else
  {
    number = std::uint32_t(m_familyNames.size());
    m_familyNames.push_back(styleFont);
    m_familyNumbers.insert(styleFont, number);
  }
  m_lastFamily = styleFont;
  m_lastFamilyNumber = number;
  return number;
}

QString CFxTextShapes::FamilyName(std::uint32_t number) const
{
  std::lock_guard<std::shared_mutex> hold(m_lock);
  return number < m_familyNames.size() ? m_familyNames[number] : m_familyNames.front();
}

std::size_t CFxTextShapes::MemoryBytes() const
{
  std::lock_guard<std::shared_mutex> hold(m_lock);
  return m_shapeBytes + m_widthBytes;
}

int CFxTextShapes::CachedShapes() const
{
  std::lock_guard<std::shared_mutex> hold(m_lock);
  return int(m_shapes.size());
}
