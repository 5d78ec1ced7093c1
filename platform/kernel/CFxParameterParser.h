#pragma once
// CFxParameterParser: a document's active input parser. Only the switch that silences the
// messages of commands run by it (scripts, menu macros with output suppressed) is declared.
class CFxParameterParser
{
public:
  virtual ~CFxParameterParser() = default;
  // True while the commands this parser runs must not write messages.
  virtual bool IsCommandOutputSuppressed() const = 0;
};
