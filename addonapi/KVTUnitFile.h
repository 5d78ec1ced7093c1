#pragma once
// KVTUnitFile: the unit definition file of the add-on interface ("ornt.unt") and the conversion
// over what it defines. A line is one of: ";" a comment, "%" names (a synonym set, the first
// name the canonical one), "$" names (a unit), "=" number target-names (the open unit's
// factor and the unit it is defined in), ">" number (its offset). The text is a user's: the
// number of definitions is bounded, every fault is told with its line, and a walk over
// relations that go round ends.
#include <QString>

#include <functional>
#include <vector>

class CFxUnitsFormatter;

struct KVTUnitDefinition
{
  QString names;  // upper-cased names, each framed by single spaces
  QString target; // the unit it is defined in, framed alike; empty for a synonym set
  double factor = 0.0;
  double offset = 0.0;
  char kind = ' '; // 'V' synonym set, 'F' unit
};

namespace KVTUnitFile {

constexpr int kMaxDefinitions = 4096;

// Reads the text of a unit file (path names it in messages), appending its definitions in
// order: 5100; -5001 at a fault, told through tell (the definitions before it stay); the number
// reader's code at a number it refuses (no message).
int Read(const QString& text, const QString& path, const CFxUnitsFormatter& units,
         std::vector<KVTUnitDefinition>& definitions, const std::function<void(const QString&)>& tell);

// Converts a value from one named unit to another over the definitions (names in any case,
// matched as whole words): 5100 and the value; -5001 when no relation leads from one to the
// other (out then holds what the walk made of the value).
int Convert(const std::vector<KVTUnitDefinition>& definitions, double value, const QString& from, const QString& to,
            double& out);

} // namespace KVTUnitFile
