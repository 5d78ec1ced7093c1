/*
 * Collects stateless helpers for text, angles, fonts, names and drawing settings, beside one piece
 * of shared state: the application and working directory paths. The path getters return a value
 * stored by the matching free setter function and otherwise ask Qt, both sides taking the same
 * mutex. The conversions report bad input through a status, a fallback or an empty result, so
 * callers must check what they get back.
 */
#include "CFxUtils.h"

#include "OdDbDatabase.h"

#include "OdArray.h"
#include "OdDbStub.h"
#include "OdDxfCode.h"
#include "OdError.h"
#include "OdResBuf.h"
#include "OdSysVarInfo.h"

#include <QLocale>
#include <cmath>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

namespace {

// Overrides for the three paths. Each has its own flag because an empty string is also a valid
// override, so emptiness cannot mean "not set".
struct Paths
{
  QMutex mutex;
  QString appDir;
  QString appFile;
  QString workingDir;
  bool appDirSet = false;
  bool appFileSet = false;
  bool workingDirSet = false;
};

Paths& paths()
{
  static Paths p;
  return p;
}

} // namespace

CFxString CFxUtils::applicationDirPath()
{
  Paths& p = paths();
  QMutexLocker lock(&p.mutex);
  if (p.appDirSet)
    return p.appDir;
  // Qt needs an application object to know this path; before one exists the answer is empty.
  return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
}

CFxString CFxUtils::applicationFilePath()
{
  Paths& p = paths();
  QMutexLocker lock(&p.mutex);
  if (p.appFileSet)
    return p.appFile;
  return QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
}

CFxString CFxUtils::workingDirPath()
{
  Paths& p = paths();
  QMutexLocker lock(&p.mutex);
  // Without an override the process's current directory is read afresh on each call, so the answer
  // follows later changes of it.
  return p.workingDirSet ? p.workingDir : QDir::currentPath();
}

namespace {
QString realText(double v)
{
  // A whole number below 100,000 (most values a drafter types) is written as the integer it
  // is, which is the shortest form's text at a small part of its cost; from 100,000 on the
  // shortest form may take an exponent ("1e+05").
  if (v == std::trunc(v) && std::abs(v) < 100000.0)
    return QString::number(qint64(v));
  return QString::number(v, 'g', QLocale::FloatingPointShortest);
}
} // namespace

bool CFxUtils::IsModelModeActive(const OdDbDatabase* db)
{
  // A missing drawing counts as model mode. In a layout, viewport number 1 is the sheet itself, so
  // only a higher number means work inside a model viewport.
  return !db || db->getTILEMODE() || db->getCVPORT() > 1;
}

CFxString CFxUtils::getDWGVersion(OdDb::DwgVersion version, bool code)
{
  if (code) {
    const char* acadver = odDbAcadVer(version);
    return (acadver && *acadver) ? CFxString(acadver) : CFxString(u"Unknown");
  }
  const int release = odDbDxfRelease(version);
  if (release <= 0)
    return CFxString(u"Unknown");
  if (release < 100) // releases before 2000 are written with an R
    return CFxString(QStringLiteral("R%1").arg(release));
  return CFxString(QString::number(release));
}

int CFxUtils::ConvertToOSMODE(int osnapMode)
{
  // Mode n becomes bit n-1: 1 gives 1, 3 gives 4, 15 gives 16384. Zero, negative and larger modes
  // give 0, which also keeps the shift in range.
  return (osnapMode >= 1 && osnapMode <= 15) ? (1 << (osnapMode - 1)) : 0;
}

double CFxUtils::getRemAngleOf(double angle, bool angdir, double angbase)
{
  constexpr double kTwoPi = 6.283185307179586476925286766559;
  // Measures from the base angle, in the reverse sense when angdir is set. With angle 0 and base
  // pi/2, the plain sense gives -pi/2, wrapped below to 3pi/2; the reverse sense gives pi/2.
  double user = angdir ? angbase - angle : angle - angbase;
  user = std::fmod(user, kTwoPi);
  // fmod keeps the sign of its first operand, so a negative remainder needs one turn added to land
  // in the range from 0 up to a full turn.
  if (user < 0.0)
    user += kTwoPi;
  // fmod of a value just below a whole turn can round up to the turn itself.
  return user >= kTwoPi ? 0.0 : user;
}

// Turns a value in the given AUNITS mode into radians: 90 in the degree modes 0, 1 and 4, or 100
// in the gradian mode 2, both give pi/2. On -5001 the output is left untouched.
int CFxUtils::ConvertAngle(double value, int aunits, double& out)
{
  constexpr double kPi = 3.14159265358979323846264338327950288;
  if (!std::isfinite(value))
    return -5001;
  switch (aunits) {
    case 0:
    case 1:
    case 4: out = value * kPi / 180.0; return 5100;
    case 2: out = value * kPi / 200.0; return 5100;
    case 3: out = value; return 5100;
    default: return -5001;
  }
}

bool CFxUtils::isChineseSimplified()
{
  const QLocale locale = QLocale::system();
  // An explicit script decides first; the territory is consulted only when the locale names
  // neither Han script.
  if (locale.language() != QLocale::Chinese)
    return false;
  if (locale.script() == QLocale::SimplifiedHanScript)
    return true;
  if (locale.script() == QLocale::TraditionalHanScript)
    return false;
  return locale.territory() == QLocale::China || locale.territory() == QLocale::Singapore;
}

OdResult CFxUtils::ConvertToString(const OdResBuf* rb, CFxString& text, const CFxUnitsFormatter*, int)
{
  // Cleared before any check, so a failed conversion never leaves the caller's old text behind.
  text = CFxString();
  if (!rb || !rb->hasValue())
    return eInvalidResBuf;
  const int code = rb->restype();
  // Object ids are handled before the type switch and written as the handle of the object; an id
  // without a stub is an error.
  if (OdDxfCode::isObjectId(code)) {
    const OdDbStub* stub = rb->getObjectStub();
    if (!stub)
      return eInvalidResBuf;
    text = stub->handle.ascii();
    return eOk;
  }
  switch (OdDxfCode::_getType(code)) {
  case OdDxfCode::Bool:
    text = CFxString(rb->getBool() ? u"1" : u"0");
    return eOk;
  case OdDxfCode::Integer8:
  case OdDxfCode::Integer16:
  case OdDxfCode::Integer32:
  case OdDxfCode::Integer64:
    text = QString::number(rb->getInt64());
    return eOk;
  case OdDxfCode::Double:
  case OdDxfCode::Angle:
    text = realText(rb->getDouble());
    return eOk;
  case OdDxfCode::Name:
  case OdDxfCode::String:
  case OdDxfCode::LayerName:
    text = rb->getString();
    return eOk;
  case OdDxfCode::Point:
    // The exact restype, not the general Point type, tells how many coordinates to write: a 2D
    // point (1.5, 2) becomes "1.5,2", others get a third number.
    if (code == OdResBuf::kRtPoint2d) {
      const OdGePoint2d p = rb->getPoint2d();
      text = realText(p.x) + QLatin1Char(',') + realText(p.y);
    } else {
      const OdGePoint3d p = rb->getPoint3d();
      text = realText(p.x) + QLatin1Char(',') + realText(p.y) + QLatin1Char(',') + realText(p.z);
    }
    return eOk;
  case OdDxfCode::Handle:
    text = rb->getHandleText();
    return eOk;
  default:
    return eInvalidResBuf;
  }
}

OdBinaryData CFxUtils::ConvertToBinaryData(const QByteArray& bytes)
{
  return OdBinaryData(reinterpret_cast<const OdUInt8*>(bytes.constData()), OdBinaryData::size_type(bytes.size()));
}

QByteArray CFxUtils::ConvertToByteArray(const OdBinaryData& data)
{
  // Passing the size keeps zero bytes inside the data, and the byte array makes its own copy.
  return QByteArray(reinterpret_cast<const char*>(data.asArrayPtr()), qsizetype(data.size()));
}

CFxString CFxUtils::ConvertFromArray(const std::vector<CFxString>& entries, const CFxString& separator)
{
  QString out;
  for (size_t i = 0; i < entries.size(); ++i) {
    // The separator goes before every entry but the first, and empty entries keep their place:
    // "a", "" and "b" joined with a comma give "a,,b".
    if (i)
      out += separator.toQString();
    out += entries[i].toQString();
  }
  return out;
}

void SetApplicationDirPath(const CFxString& path)
{
  Paths& p = paths();
  QMutexLocker lock(&p.mutex);
  p.appDir = path.toQString();
  // The flag is set even for an empty path, which then replaces Qt's answer.
  p.appDirSet = true;
}

void SetApplicationFilePath(const CFxString& path)
{
  Paths& p = paths();
  QMutexLocker lock(&p.mutex);
  p.appFile = path.toQString();
  p.appFileSet = true;
}

void SetWorkingDirPath(const CFxString& path)
{
  Paths& p = paths();
  QMutexLocker lock(&p.mutex);
  p.workingDir = path.toQString();
  p.workingDirSet = true;
}

QString CFxUtils::getBaseString(int type)
{
  switch (type) {
    case kCommandFailedText:
      return QCoreApplication::translate("CFxUtils", "The command failed.");
    default:
      return QString();
  }
}

CFxString CFxUtils::quoteString(const CFxString& text, bool html)
{
  const QString quoted = QLatin1Char('*') + QString(text) + QLatin1Char('*');
  // Escaping comes last, so it covers the whole quoted text; the asterisks themselves are
  // unaffected by it.
  return CFxString(html ? quoted.toHtmlEscaped() : quoted);
}

int CFxUtils::GetAppVariableInt(const char* name, int fallback)
{
  try {
    const OdSysVarInfoPtr info = odSysVarInfo(OdString(QString::fromLatin1(name)));
    // Read without a drawing. A variable with no getter yields a null value, which ends at the
    // fallback just as a non-integer value does.
    const OdResBufPtr value = info.isNull() || !info->getFunc() ? OdResBufPtr() : info->getValue(nullptr);
    if (!value.isNull() && OdDxfCode::isInteger(value->restype()))
      return int(value->getInt32());
  } catch (const OdError&) {
    // A variable that cannot be read counts as its fallback.
  }
  return fallback;
}

int CFxUtils::ValidateFontType(int fontType, const QString& path)
{
  QFile file(path);
  if (path.isEmpty() || !QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
    return kFontUnreadable;
  // 32 bytes cover the longest signature tested, 19 characters. A shorter file gives a shorter
  // head that simply fails to match.
  const QByteArray head = file.read(32);
  // The length is spelled out because this signature starts with a zero byte: as a plain C string
  // it would be empty, and every file starts with an empty prefix.
  const bool trueType = head.startsWith(QByteArray("\x00\x01\x00\x00", 4)) || head.startsWith("true") ||
                        head.startsWith("ttcf") || head.startsWith("OTTO");
  // Compiled shape files: "AutoCAD-86 shapes 1.0" (or 1.1), "AutoCAD-86 unifont 1.0",
  // "AutoCAD-86 bigfont 1.0".
  const bool shapes = head.startsWith("AutoCAD-86 shapes ");
  const bool unifont = head.startsWith("AutoCAD-86 unifont ");
  const bool bigfont = head.startsWith("AutoCAD-86 bigfont ");
  bool fits = false;
  // Type 1 accepts shapes or unifont files, while type 3 accepts shapes alone; a type outside 1 to
  // 4 accepts any recognised format.
  switch (fontType)
  {
  case 1: fits = shapes || unifont; break;
  case 2: fits = trueType; break;
  case 3: fits = shapes; break;
  case 4: fits = bigfont; break;
  default: fits = trueType || shapes || unifont || bigfont; break;
  }
  return fits ? kFontValid : kFontWrongType;
}

bool CFxUtils::IsValidBlockName(const QString& name)
{
  // Blanks at either end are refused rather than trimmed, and a length of exactly 255 still
  // passes.
  if (name.trimmed().isEmpty() || name.size() > 255 || name != name.trimmed())
    return false;
  static const QString kForbidden = QStringLiteral("<>/\\\":;?*|,=`");
  // Codes below 32 are control characters, so a tab or line feed inside the name is refused too.
  for (const QChar c : name)
    if (kForbidden.contains(c) || c.unicode() < 32)
      return false;
  return true;
}
