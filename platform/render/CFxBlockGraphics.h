#pragma once
// CFxBlockGraphics: the display lists of a drawing's blocks. A block's list is the graphics of
// its entities in the block's own coordinates, made once; a block reference's graphics are then
// a run that names the list and the reference's transformation (CFxEntityGraphics::kReference),
// which the painter and the pick outlines follow, so that the memory of a drawing grows with
// its blocks, not with how many times nested references repeat them.
//
// A list holds what its entities take from the reference that shows them (the layer of those
// on layer "0", ByBlock colour, lineweight and linetype) and, when it has dashed curves, the
// scale at which their dashes (world units) were cut: a block shown with other properties or,
// dashed, at another scale has a list of its own. Lists are numbered by serials never used
// again, so that a reference built before the lists were dropped (a block or a layer changed)
// finds none and draws nothing until it is built again.
//
// Lists are looked up and added under a lock: the builders of several threads share them.
#include "CFxEntityGraphics.h"
#include "OdDbObjectId.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>
#include <vector>

class CFxBlockGraphics
{
public:
  // The most lists kept; a reference whose list would be one more is drawn expanded.
  static const std::size_t kMaxLists = 65536;
  // The most points of all lists together.
  static const std::size_t kMaxPoints = 16000000;

  struct List
  {
    CFxEntityGraphics graphics;   // in the block's coordinates
    // The corners of the convex hull of what it draws, in the block's coordinates: a reference's
    // box is the box of these transformed (its graphics' box transformed would grow with each
    // level of turned references). Empty: the graphics' box stands for it.
    std::vector<QPointF> outline;
    bool dashed = false;          // its dashes were cut for its scale
    double scale = 1.0;
  };
  // What a list is made for besides its block (the inherited properties of the reference).
  struct Key
  {
    OdDbStub* block = nullptr;
    std::uint16_t layer = 0;
    bool colorByLayer = false;
    std::uint32_t rgb = 0;
    bool lineWeightByLayer = false;
    std::int16_t lineWeight = 0;
    OdDbStub* linetype = nullptr;
    auto Tie() const { return std::tie(block, layer, colorByLayer, rgb, lineWeightByLayer, lineWeight, linetype); }
    bool operator<(const Key& other) const { return Tie() < other.Tie(); }
  };

  // The serial of the list made for the key at the scale (one without dashes serves any), or 0.
  std::uint32_t Find(const Key& key, double scale) const;
  // Keeps a list just made and gives its serial; another thread's list of the same key and
  // scale, when one came first, is kept in its place. 0 when the limits are reached.
  std::uint32_t Add(const Key& key, List list);
  // The list of a serial, or null (dropped, or never made). A list lives until Clear.
  const List* Get(std::uint32_t serial) const;
  // Drops every list (a block or a layer changed): their references are to be built again.
  void Clear();

  std::size_t Count() const;
  std::size_t MemoryBytes() const;

private:
  mutable std::mutex m_lock;
  std::deque<List> m_lists;                             // serial m_base + 1 + i at i
  std::multimap<Key, std::uint32_t> m_byKey;
  std::uint32_t m_base = 0;
  std::size_t m_points = 0;
};
