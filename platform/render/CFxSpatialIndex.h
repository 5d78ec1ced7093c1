#pragma once
// CFxSpatialIndex: the extents of a drawing's entities in the plane of the view (world x and y),
// for hit tests and window selection. One index per drawing space; the scene keeps it up to
// date as entities are appended, changed and erased.
//
// Query API (results are ids of entities whose box was inserted; the first three give them in
// ascending id order, so that a caller gets the same answer for the same drawing every time):
//   Intersecting(box)      entities whose box touches the box: crossing selection;
//   Within(box)            entities whose box lies entirely inside the box: window selection;
//   Classify(box, w, c)    in one pass, the entities of Within (w) and the others of
//                          Intersecting (c): a window's sure members and its candidates;
//   AtPoint(x, y, tol)     entities whose box touches the square of half-side tol around the
//                          point: candidates of a pick (the caller tests the true geometry);
//   Nearest(x, y, n)       the n entities whose boxes are closest to the point, closest first
//                          (a point inside a box is at distance 0).
// Boxes are candidates only: an entity's box may hold points that are not on the entity.
#include "OdDbObjectId.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

class CFxSpatialIndex
{
public:
  struct Box
  {
    double minX = 0.0, minY = 0.0, maxX = 0.0, maxY = 0.0;
    // A box from two corners in any order.
    static Box FromCorners(double x1, double y1, double x2, double y2);
    bool IsValid() const;   // finite, min <= max
  };

  CFxSpatialIndex();
  ~CFxSpatialIndex();
  CFxSpatialIndex(const CFxSpatialIndex&) = delete;
  CFxSpatialIndex& operator=(const CFxSpatialIndex&) = delete;

  // Puts the entity in with its box. The owner keeps the box: an entity that moves is taken
  // out with its old box and put in with its new one. An invalid box (not finite, min above
  // max) is refused (false): an entity without extents cannot be found by place.
  bool Insert(const OdDbObjectId& id, const Box& box);
  // Takes out the entity that was put in with this box; false when there is no such entry.
  bool Remove(const OdDbObjectId& id, const Box& box);
  // Replaces the whole content at once (faster than one insertion after another); entries with
  // invalid boxes are left out.
  void Rebuild(const std::vector<std::pair<OdDbObjectId, Box>>& entries);
  // The same, giving the entries' memory back before the tree is made.
  void Rebuild(std::vector<std::pair<OdDbObjectId, Box>>&& entries);
  // The same from count entries that entry(i) gives, each asked for as the tree is packed (no
  // array of them all is made); entry must answer the same for the same i until this returns.
  void Rebuild(std::size_t count, const std::function<std::pair<OdDbObjectId, Box>(std::size_t)>& entry);
  void Clear();
  // Exchanges the contents of two indexes (one made on another thread, say).
  void Swap(CFxSpatialIndex& other) { d.swap(other.d); }

  std::size_t Size() const;
  // The box around every entry; invalid (min above max) when empty.
  Box Bounds() const;

  std::vector<OdDbObjectId> Intersecting(const Box& box) const;
  std::vector<OdDbObjectId> Within(const Box& box) const;
  void Classify(const Box& box, std::vector<OdDbObjectId>& within, std::vector<OdDbObjectId>& crossing) const;
  std::vector<OdDbObjectId> AtPoint(double x, double y, double tolerance) const;
  std::vector<OdDbObjectId> Nearest(double x, double y, std::size_t count) const;

private:
  struct Data;
  std::unique_ptr<Data> d;
};
