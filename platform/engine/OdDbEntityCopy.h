#pragma once
// Copies of entities into a drawing, the same or another, moved by a vector: what dragging
// geometry between drawings makes, and the drawing of the dragged entities alone that carries
// them to another program (wblock).
//
// A copy takes the target's layer, linetype, text style and dimension style of the same name
// (copied from the source when the target has none), and the target's block of its name for a
// block reference (copied from the source with its entities when the target has none; an
// anonymous block is always copied under a new name). A polyline's vertices and a reference's
// attributes are copied with it; a dimension's own block is copied moved with it; pointers a
// copy's kept tags or extended data hold name the target's copies of what they named (a
// pointer to something not copied names nothing; a hatch's copy is no longer associative).
// Copying into blocks nests at most kMaxDepth levels and never follows a block into itself.
//
// A copy goes into the target's current space (model space, or the sheet shown). An image's
// definition, a multileader's style and the like (objects the named dictionaries keep) come
// along unless the target has one of the same name standing for the same (an image definition
// of another file is copied under a new name). A viewport is a view of its drawing's model
// space placed on a sheet: its copy is a viewport of the same size and view on the target's
// sheet, with the next free number; into model space it is not copied (counted apart). The
// sheet's own viewport (number 1) is never copied. The drawing of the entities alone (wblock)
// carries viewports in its model space to the drawing they are dropped into.
//
// Not copied, and counted as left out: kinds this engine cannot move yet (tables, ...) when
// the vector is not zero, and entities that cannot be opened.
#include <cstddef>
#include <vector>

#include "OdDbObjectId.h"
#include "OdGePoint3d.h"
#include "OdGeVector3d.h"
#include "OdSmartPtr.h"

class OdDbDatabase;
class OdDbEntity;
typedef OdSmartPtr<OdDbDatabase> OdDbDatabasePtr;

class OdDbEntityCopy
{
public:
  static constexpr int kMaxDepth = 64;

  // Moves the entity by the vector; false, with nothing changed, for a kind this engine
  // cannot move.
  static bool displace(OdDbEntity* entity, const OdGeVector3d& by);

  // Copies the entities (of any drawing) into the target's current space, moved by `by`; the
  // copies' ids are appended to made (may be null). The number left out; of those, viewports
  // left out because the current space is no sheet go to viewportsOffSheet (may be null).
  static int copy(OdDbDatabase* target, const std::vector<OdDbObjectId>& ids, const OdGeVector3d& by,
                  std::vector<OdDbObjectId>* made, int* viewportsOffSheet = nullptr);

  // The entities of the drawing's blocks, model space and sheets included (not the attributes
  // and vertices they own): what a copy of its entities is measured against.
  static std::size_t entityCount(OdDbDatabase* db);
  // How many entities a copy of these, moved by `by`, puts in blocks at most, nested blocks'
  // included (each block counted once for each vector it is moved by, as the copy makes it),
  // counted without making anything.
  static std::size_t plannedEntities(const std::vector<OdDbObjectId>& ids, const OdGeVector3d& by);

  // A new drawing holding copies of the entities where they are, with INSBASE at base.
  // leftOut (may be null) receives the number left out.
  static OdDbDatabasePtr wblock(OdDbDatabase* source, const std::vector<OdDbObjectId>& ids, const OdGePoint3d& base,
                                int* leftOut);

private:
  static int copyInto(OdDbDatabase* target, bool carrier, const std::vector<OdDbObjectId>& ids,
                      const OdGeVector3d& by, std::vector<OdDbObjectId>* made, int* viewportsOffSheet);
};
