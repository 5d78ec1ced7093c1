#include "KVTUnitFile.h"

#include "CFxUnitsFormatter.h"

#include <QCoreApplication>

#include <kvt.h>

namespace {

// Lines are read in pieces of at most this many characters (the line feed counted).
constexpr int kPieceLength = 80;

// A name or a list of names as the definitions keep them: upper-cased, each name framed by
// single spaces.
QString Framed(const QString& names)
{
  return QLatin1Char(' ') + names.simplified().toUpper() + QLatin1Char(' ');
}

} // namespace

int KVTUnitFile::Read(const QString& source, const QString& path, const CFxUnitsFormatter& units,
                      std::vector<KVTUnitDefinition>& definitions, const std::function<void(const QString&)>& tell)
{
  QString text = source;
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));

  KVTUnitDefinition open;
  bool isOpen = false;
  int lineNumber = 0;
  // Closes the open unit: kept when it has a target and a factor, an error otherwise.
  const auto close = [&]() {
    if (!isOpen)
      return KVT_RESULT_OK;
    isOpen = false;
    if (open.target.trimmed().isEmpty() || open.factor == 0.0) {
      tell(QCoreApplication::translate("CFxAPIImpl", "Invalid relation in line %1.").arg(lineNumber));
      return KVT_RESULT_ERROR;
    }
    definitions.push_back(open);
    return KVT_RESULT_OK;
  };
  const auto add = [&](const KVTUnitDefinition& definition) {
    if (int(definitions.size()) >= kMaxDefinitions) {
      tell(QCoreApplication::translate("CFxAPIImpl", "Too many unit definitions in file %1 (line: %2).").arg(path).arg(lineNumber));
      return false;
    }
    if (definition.kind == 'V')
      definitions.push_back(definition);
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
      KVTUnitDefinition definition;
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
      tell(QCoreApplication::translate("CFxAPIImpl", "Error in file %1 (line: %2).").arg(path).arg(lineNumber));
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

int KVTUnitFile::Convert(const std::vector<KVTUnitDefinition>& definitions, double value, const QString& from,
                         const QString& to, double& out)
{
  QString fromName = Framed(from);
  QString toName = Framed(to);
  if (fromName == toName) {
    out = value;
    return KVT_RESULT_OK;
  }
  double result = value;
  // Direct: a synonym resolves to its first name (both names may be synonyms, of one unit
  // too); a unit defined in the other converts at once.
  for (const KVTUnitDefinition& unit : definitions) {
    if (unit.kind == 'V') {
      const QString canonical = Framed(unit.names.section(QLatin1Char(' '), 1, 1));
      if (unit.names.contains(fromName))
        fromName = canonical;
      if (unit.names.contains(toName))
        toName = canonical;
      continue;
    }
    if (unit.names.contains(fromName) && unit.target.contains(toName)) {
      out = result * unit.factor + unit.offset;
      return KVT_RESULT_OK;
    }
    if (unit.names.contains(toName) && unit.target.contains(fromName)) {
      out = (result - unit.offset) / unit.factor;
      return KVT_RESULT_OK;
    }
  }
  if (fromName == toName) {
    out = value;
    return KVT_RESULT_OK;
  }
  // Through other units: up the from-unit's chain, then down the to-unit's, each ending at the
  // unit that meets the other name. A chain cannot be longer than the list without going
  // round; a file whose relations go round ends there.
  const int maxSteps = int(definitions.size()) + 1;
  bool found = false;
  for (int pass = 0; pass < 2 && !found; ++pass) {
    const bool up = pass == 0;
    QString& walking = up ? fromName : toName;
    const QString& goal = up ? toName : fromName;
    int steps = 0;
    for (size_t i = 0; i < definitions.size() && !found; ++i) {
      const KVTUnitDefinition& unit = definitions[i];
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
  out = result;
  return found ? KVT_RESULT_OK : KVT_RESULT_ERROR;
}
