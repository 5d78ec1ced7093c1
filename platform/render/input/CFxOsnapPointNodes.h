#pragma once
// The object-snap point nodes of one question (one prompt frame): the points object-snap
// tracking follows while it waits (a point snapped to, a temporary tracking point, an inference
// point), oldest first, each point once, at most kLimit of them (the oldest gives way). A
// question asked inside another starts with none; the outer question's are its own again when
// the inner one ends.
#include "CFxOsnapFinder.h"

#include <cstddef>
#include <vector>

class CFxOsnapPointNodes
{
public:
  static constexpr std::size_t kLimit = 7;

  // False, with nothing changed, when a node at the same point is there already.
  bool add(const CFxOsnapFinder::Snap& node)
  {
    for (const CFxOsnapFinder::Snap& n : m_nodes)
      if (n.point.isEqualTo(node.point))
        return false;
    m_nodes.push_back(node);
    if (m_nodes.size() > kLimit)
      m_nodes.erase(m_nodes.begin());
    return true;
  }
  void clear() { m_nodes.clear(); }
  bool empty() const { return m_nodes.empty(); }
  std::size_t size() const { return m_nodes.size(); }
  const std::vector<CFxOsnapFinder::Snap>& nodes() const { return m_nodes; }
  std::vector<CFxOsnapFinder::Snap>::const_iterator begin() const { return m_nodes.begin(); }
  std::vector<CFxOsnapFinder::Snap>::const_iterator end() const { return m_nodes.end(); }

private:
  std::vector<CFxOsnapFinder::Snap> m_nodes;
};
