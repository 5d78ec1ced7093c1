#pragma once
// CFxPickIndex: pick shapes in an R-tree on their bounds, in insertion order for "All" and
// "Last". Removing a shape keeps the order of the others.
#include <memory>
#include <unordered_map>
#include "CFxPickSource.h"

class CFxPickIndex : public CFxPickSource
{
public:
  CFxPickIndex();
  ~CFxPickIndex() override;
  // Adds the shape (an empty shape is not indexed); a shape of the same id is replaced.
  void Insert(const CFxPickShape& shape);
  bool Remove(OdDbObjectId id);
  void Clear();
  size_t Size() const;

  void Query(const QRectF& box, std::vector<const CFxPickShape*>& out) const override;
  void All(std::vector<const CFxPickShape*>& out) const override;
  const CFxPickShape* Last() const override;

private:
  struct Tree;
  std::unique_ptr<Tree> m_tree;
};
