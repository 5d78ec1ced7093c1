#pragma once
// A bounded walk over the entities of a block and, through its block references, of the
// blocks they insert: what extents, regeneration and drawing use so that no drawing can make
// them loop or take time out of proportion to its size.
//
// The walk goes depth first. For every entity it calls the visitor with the entity and the
// matrix from the walked block's coordinates to the coordinates the walk started in; for a
// block reference the visitor decides whether to go into its block (true), and the walk then
// goes on with the reference's block transform applied. Three bounds hold:
// - a block already on the way down (a block that inserts itself, directly or through others)
//   is not entered again: the cycle is cut and noted;
// - nesting deeper than maxDepth levels is not entered (no unbounded recursion);
// - at most `budget` entities are visited in all, counted over every walk() of one walker; a
//   walker shared by the walks of a whole space bounds the whole (eight references per level
//   over twelve levels would otherwise cost 8^12 visits).
// When a bound cuts the walk, cut() tells so and what stays is the part walked.
//
// Extents go through Outline instead of walking every nested entity: each block is measured
// once per walker (its outline in its own coordinates) and every reference of it transforms
// that outline, so that blocks that each insert the next eight times twelve deep cost one
// measure per block, not 8^12 visits.
#include "OdGeMatrix3d.h"
#include "OdGePoint3d.h"

#include <cstddef>
#include <functional>
#include <unordered_map>
#include <vector>

class OdDbBlockTableRecord;
class OdDbBlockReference;
class OdDbEntity;

class OdDbBlockWalk
{
public:
  static constexpr std::size_t kDefaultBudget = 4000000;
  static constexpr int kDefaultMaxDepth = 64;

  // entity, its transform, and the nesting level (0 for the entities of the walked block).
  // The return value counts for block references only: true walks into the block.
  using Visitor = std::function<bool(const OdDbEntity* entity, const OdGeMatrix3d& toWorld, int depth)>;

  explicit OdDbBlockWalk(std::size_t budget = kDefaultBudget, int maxDepth = kDefaultMaxDepth);

  // Walks the entities of block (erased ones left out) under the transform.
  void walk(const OdDbBlockTableRecord* block, const OdGeMatrix3d& toWorld, const Visitor& visit);
  // Walks one block reference: the visitor sees the reference itself at level 0, then, when it
  // answers true, the entities of its block.
  void walkReference(const OdDbBlockReference* reference, const OdGeMatrix3d& toWorld, const Visitor& visit);

  // Adds the corners of an entity's own box (not entering a block) to the points.
  using Measure = std::function<void(const OdDbEntity* entity, std::vector<OdGePoint3d>& points)>;
  // The outline of what a block holds, in the block's coordinates, measured once per walker:
  // the corners of the convex hull (in its plane) of its entities' boxes, of its references'
  // attributes and of the outlines of the blocks they insert, each at its lowest and highest z.
  // Transformed by a reference's matrix, its box is the box of the reference's contents. Each
  // entity of each block measured counts once against the budget; cycles and the depth bound
  // cut as in a walk.
  const std::vector<OdGePoint3d>& outline(const OdDbBlockTableRecord* block, const Measure& measure);

  // Whether a bound cut the walk: the budget spent, a cycle met or the depth reached.
  bool cut() const { return m_budgetSpent || m_cycle || m_tooDeep; }
  bool budgetSpent() const { return m_budgetSpent; }
  bool cycleFound() const { return m_cycle; }
  bool tooDeep() const { return m_tooDeep; }
  std::size_t visited() const { return m_visited; }

private:
  void walkBlock(const OdDbBlockTableRecord* block, const OdGeMatrix3d& toWorld, int depth, const Visitor& visit);
  void visitEntity(const OdDbEntity* entity, const OdGeMatrix3d& toWorld, int depth, const Visitor& visit);
  const std::vector<OdGePoint3d>& outlineAt(const OdDbBlockTableRecord* block, int depth, const Measure& measure);

  std::size_t m_budget;
  int m_maxDepth;
  std::size_t m_visited = 0;
  bool m_budgetSpent = false;
  bool m_cycle = false;
  bool m_tooDeep = false;
  std::vector<const OdDbBlockTableRecord*> m_path;  // the blocks on the way down
  std::unordered_map<const OdDbBlockTableRecord*, std::vector<OdGePoint3d>> m_outlines;
};
