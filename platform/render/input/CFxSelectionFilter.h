#pragma once
// CFxSelectionFilter: which entities a selection may take, from a chain of DXF items as a
// command, a script or an add-on gives it with its selection request. The filter language is
// the add-on interface's, evaluated by KVTFilter (typed tests by group code, relational "-4"
// operators, nested AND/OR/XOR/NOT groups, extended-data application names): there is one
// language for every selection. An entity is tested against its filed data (with all its
// extended data). A chain that cannot be read, one of more than kMaxPairs items, or a filter
// the evaluator finds in error lets nothing through: a condition that is not understood
// selects nothing rather than too much.
#include "OdDbObjectId.h"
#include "OdResBuf.h"

#include <memory>

struct kvt_resbufW;

class CFxSelectionFilter
{
public:
  static constexpr int kMaxPairs = 256;
  CFxSelectionFilter() = default; // takes every entity
  explicit CFxSelectionFilter(const OdResBuf* chain);
  bool IsEmpty() const { return !m_chain && !m_refuseAll; }
  bool Accepts(const OdDbObjectId& id) const;

private:
  std::shared_ptr<const kvt_resbufW> m_chain; // the filter as the evaluator reads it
  bool m_refuseAll = false;
};
