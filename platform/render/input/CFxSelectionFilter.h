#pragma once
// CFxSelectionFilter: which entities a selection may take, from a chain of DXF pairs as a
// command or a script gives it with its selection request. Every pair must hold: 0 names the
// entity's record name ("LINE"), 8 its layer; each value is a comma-separated list of wildcard
// patterns (* and ?), compared without case, and a pattern beginning with "~" excludes. A pair
// of any other code or a chain of more than kMaxPairs pairs lets
// nothing through: a condition that is not understood selects nothing rather than too much.
#include <QRegularExpression>
#include <vector>
#include "OdDbObjectId.h"
#include "OdResBuf.h"

class CFxSelectionFilter
{
public:
  static constexpr int kMaxPairs = 256;
  CFxSelectionFilter() = default;  // takes every entity
  explicit CFxSelectionFilter(const OdResBuf* chain);
  bool IsEmpty() const { return m_conditions.empty() && !m_refuseAll; }
  bool Accepts(const OdDbObjectId& id) const;

private:
  struct Condition
  {
    int code = 0;
    std::vector<QRegularExpression> take;
    std::vector<QRegularExpression> exclude;
  };
  static bool Matches(const Condition& c, const QString& value);
  std::vector<Condition> m_conditions;
  bool m_refuseAll = false;
};
