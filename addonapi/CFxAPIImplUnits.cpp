// CFxAPIImpl: converting a value between two named units, as the unit definition file
// "ornt.unt" along the support paths defines them. The file is read once per interface object,
// at the first conversion; it is a user's file, so its size, the number of its definitions and
// the walks over them are bounded, and each fault names its line.
#include "CFxAPIImpl.h"

#include "CFxBoundedFile.h"
#include "CFxString.h"
#include "CFxSystemServices.h"
#include "CFxUnitsFormatter.h"
#include "KVTText.h"

#include <QCoreApplication>

namespace {

using KVTText::Wide;

// A unit file is a few hundred lines; these bound a hostile one.
constexpr qint64 kUnitFileCap = 1024 * 1024;
constexpr int kMaxDefinitions = 4096;
// Lines are read in pieces of at most this many characters (the line feed counted).
constexpr int kPieceLength = 80;

const QString kUnitFileName = QStringLiteral("ornt.unt");

// A name or a list of names as the definitions keep them: upper-cased, each name framed by
// single spaces.
QString Framed(const QString& names)
{
  return QLatin1Char(' ') + names.simplified().toUpper() + QLatin1Char(' ');
}

QString Translate(const char* text)
{
  return QCoreApplication::translate("CFxAPIImpl", text);
}

} // namespace

void CFxAPIImpl::ShowUnitFileError(const QString& message)
{
  AlertW(reinterpret_cast<const char16_t*>(message.utf16()));
}

int CFxAPIImpl::LoadUnitFile(const QString& fileName)
{
  CFxSystemServices* services = GetFxSystemServices();
  const QString path = services ? services->FindSupportFile(CFxString(fileName), false, nullptr, 0).toQString() : QString();
  if (path.isEmpty())
    return KVT_RESULT_ERROR;
  QByteArray bytes;
  QString error;
  if (!CFxBoundedFile::Read(path, kUnitFileCap, bytes, &error)) {
    // A file that is there but cannot be read is said; one that is simply missing was found
    // by no search and is not.
    if (QFileInfo::exists(path))
      ShowUnitFileError(error);
    return KVT_RESULT_ERROR;
  }
  QString text = QString::fromUtf8(bytes);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));

  CFxUnitsFormatter units;
  Formatter(units); // without a drawing the default formatter reads the numbers alike

  UnitDefinition open;
  bool isOpen = false;
  int lineNumber = 0;
  // Closes the open unit: kept when it has a target and a factor, an error otherwise.
  const auto close = [&]() {
    if (!isOpen)
      return KVT_RESULT_OK;
    isOpen = false;
    if (open.target.trimmed().isEmpty() || open.factor == 0.0) {
      ShowUnitFileError(Translate("Invalid relation in line %1.").arg(lineNumber));
      return KVT_RESULT_ERROR;
    }
    m_unitDefinitions.push_back(open);
    return KVT_RESULT_OK;
  };
  const auto add = [&](const UnitDefinition& definition) {
    if (int(m_unitDefinitions.size()) >= kMaxDefinitions) {
      ShowUnitFileError(Translate("Too many unit definitions in file %1 (line: %2).").arg(path).arg(lineNumber));
      return false;
    }
    if (definition.kind == 'V')
      m_unitDefinitions.push_back(definition);
    return true;
  };

  qsizetype at = 0;
  while (at < text.size()) {
    // One piece: up to the line feed, or the first kPieceLength characters of a longer line.
    qsizetype end = at;
    while (end < text.size() && end - at < kPieceLength && text.at(end) != QLatin1Char('\n'))
      ++end;
    if (end < text.size() && end - at < kPieceLength && text.at(end) == QLatin1Char('\n'))
      ++end;
    QString line = text.mid(at, end - at);
    at = end;
    ++lineNumber;
    if (line.startsWith(QLatin1Char(';')))
      continue;
    while (!line.isEmpty() && (line.endsWith(QLatin1Char(' ')) || line.endsWith(QLatin1Char('\n'))))
      line.chop(1);
    if (line.isEmpty())
      continue;
    for (qsizetype i = 1; i < line.size(); ++i)
      if (line.at(i) == QLatin1Char(','))
        line[i] = QLatin1Char(' ');
    const QChar kind = line.at(0);
    const QString rest = line.mid(1);
    if (kind == QLatin1Char('%') || kind == QLatin1Char('$')) {
      const int closed = close();
      if (closed != KVT_RESULT_OK)
        return closed;
      UnitDefinition definition;
      definition.names = Framed(rest);
      definition.kind = kind == QLatin1Char('%') ? 'V' : 'F';
      if (!add(definition))
        return KVT_RESULT_ERROR;
      if (definition.kind == 'F') {
        open = definition;
        isOpen = true;
      }
      continue;
    }
    if (kind != QLatin1Char('=') && kind != QLatin1Char('>'))
      continue;
    if (!isOpen) {
      ShowUnitFileError(Translate("Error in file %1 (line: %2).").arg(path).arg(lineNumber));
      return KVT_RESULT_ERROR;
    }
    // The number: the run of number characters at the start, the mark counting as a space.
    static const QString kNumberCharacters = QStringLiteral(" +-.0123456789");
    qsizetype run = 1;
    while (run < line.size() && kNumberCharacters.contains(line.at(run)))
      ++run;
    const QString number = line.mid(1, run - 1).trimmed();
    double value = kind == QLatin1Char('=') ? 1.0 : 0.0;
    if (!number.isEmpty()) {
      const int read = units.StringToReal(number, value, true);
      if (read != KVT_RESULT_OK) {
        isOpen = false;
        return read;
      }
    }
    if (kind == QLatin1Char('=')) {
      open.factor = value;
      open.target = Framed(line.mid(run));
    } else {
      open.offset = value;
    }
  }
  return close();
}

int CFxAPIImpl::ConvertUnitsA(double value, const char* from, const char* to, double* out)
{
  return ConvertUnitsW(value, Wide(from).get(), Wide(to).get(), out);
}

int CFxAPIImpl::ConvertUnitsW(double value, const char16_t* from, const char16_t* to, double* out)
{
  OnApiCall();
  if (!out)
    return KVT_RESULT_ERROR;
  *out = 0.0;
  if (m_unitDefinitions.empty()) {
    const int loaded = LoadUnitFile(kUnitFileName);
    if (loaded != KVT_RESULT_OK)
      return loaded;
  }
  QString fromName = Framed(KVTText::FromW(from));
  QString toName = Framed(KVTText::FromW(to));
  if (fromName == toName) {
    *out = value;
    return KVT_RESULT_OK;
  }
  double result = value;
  // Direct: a synonym resolves to its first name (both names may be synonyms, of one unit
  // too); a unit defined in the other converts at once.
  for (const UnitDefinition& unit : m_unitDefinitions) {
    if (unit.kind == 'V') {
      const QString canonical = Framed(unit.names.section(QLatin1Char(' '), 1, 1));
      if (unit.names.contains(fromName))
        fromName = canonical;
      if (unit.names.contains(toName))
        toName = canonical;
      continue;
    }
    if (unit.names.contains(fromName) && unit.target.contains(toName)) {
      *out = result * unit.factor + unit.offset;
      return KVT_RESULT_OK;
    }
    if (unit.names.contains(toName) && unit.target.contains(fromName)) {
      *out = (result - unit.offset) / unit.factor;
      return KVT_RESULT_OK;
    }
  }
  if (fromName == toName) {
    *out = value;
    return KVT_RESULT_OK;
  }
  // Through other units: up the from-unit's chain, then down the to-unit's, each ending at the
  // unit that meets the other name. A chain cannot be longer than the list without going
  // round; a file whose relations go round ends there.
  const int maxSteps = int(m_unitDefinitions.size()) + 1;
  bool found = false;
  for (int pass = 0; pass < 2 && !found; ++pass) {
    const bool up = pass == 0;
    QString& walking = up ? fromName : toName;
    const QString& goal = up ? toName : fromName;
    int steps = 0;
    for (size_t i = 0; i < m_unitDefinitions.size() && !found; ++i) {
      const UnitDefinition& unit = m_unitDefinitions[i];
      if (unit.kind != 'F' || !unit.names.contains(walking))
        continue;
      result = up ? result * unit.factor : (result - unit.offset) / unit.factor;
      if (unit.target.contains(goal)) {
        found = true;
      } else if (++steps > maxSteps) {
        break;
      } else {
        walking = unit.target;
        i = size_t(-1); // again from the first unit
      }
    }
  }
  *out = result;
  return found ? KVT_RESULT_OK : KVT_RESULT_ERROR;
}
