#pragma once
// CFxHistoryArg: the answer given to one prompt of a recorded command, kept as a copy of the
// answer's result buffer.
#include "CFxCommandHistoryItem.h"
#include "OdResBuf.h"

class CFxHistoryArg : public CFxCommandHistoryItem
{
public:
  // A new item holding a copy of the buffer (not its chain); the caller owns it.
  static CFxHistoryArg* Create(const OdResBuf* answer);
  const OdResBuf* GetValue() const { return m_value.get(); }
  void AppendText(QString& text, const CFxUnitsFormatter* formatter) const override;
  // An answer as the user would type it: an angle (kept in radians) as angles are typed
  // (AUNITS), so that the text means the same value when sent again; a cancel as "*Cancel*";
  // anything else in the formatter's units.
  static QString AnswerText(const OdResBuf* value, const CFxUnitsFormatter* formatter);

private:
  CFxHistoryArg() = default;
  OdResBufPtr m_value;
};
