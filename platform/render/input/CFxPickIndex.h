#pragma once
// CFxPickIndex: pick shapes of a drawing over the render library's spatial index: the index
// finds the candidates by their boxes, the shapes decide. Shapes are kept in insertion order
// for "All" and "Last"; removing one keeps the order of the others.
#include <map>
#include <unordered_map>
#include "CFxPickSource.h"
#include "CFxSpatialIndex.h"

class CFxPickIndex : public CFxPickSource
{
public:
  // Adds the shape (an empty shape is not indexed); a shape of the same id is replaced and
  // becomes the newest.
  void Insert(const CFxPickShape& shape);
  // Replaces the whole content by these shapes, oldest first (empty ones left out; of two of
  // one id the later stays). The index is packed in one go: faster to make than by insertions
  // one after another, and faster to query.
  void Load(std::vector<CFxPickShape> shapes);
  bool Remove(OdDbObjectId id);
  void Clear();
  size_t Size() const { return m_shapes.size(); }
  // The shape of the id, or null when it is not indexed.
  const CFxPickShape* Find(OdDbObjectId id) const;

  void Query(const QRectF& box, std::vector<const CFxPickShape*>& out) const override;
  void QueryInside(const QRectF& box, std::vector<OdDbObjectId>& inside,
                   std::vector<const CFxPickShape*>& others) const override;
  void All(std::vector<const CFxPickShape*>& out) const override;
  const CFxPickShape* Last() const override;

private:
  struct Entry
  {
    CFxPickShape shape;
    quint64 order = 0;
  };
  CFxSpatialIndex m_index;
  std::unordered_map<OdDbStub*, Entry> m_shapes;
  std::map<quint64, const CFxPickShape*> m_byOrder;
  quint64 m_next = 0;
};
