#include "CFxTokenSelection.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>
#include <deque>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "CFxKeywordsResolver.h"
#include "CFxPickShape.h"
#include "CFxPickShapeBuilder.h"
#include "CFxSelectionModes.h"
#include "CFxSpatialIndex.h"
#include "CFxUtils.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbDatabase.h"
#include "OdDbDatabaseReactor.h"
#include "OdDbLayerTableRecord.h"
#include "OdDbSelectionSet.h"
#include "OdEdException.h"

namespace {
QString Tr(const char* text, int n = -1)
{
  return QCoreApplication::translate("CFxTokenUserIO", text, nullptr, n);
}

// The entity, when a selection may take it: live and not on a frozen layer.
OdDbEntityPtr Selectable(const OdDbObjectId& id)
{
  OdDbEntityPtr entity = CFxPickShapeBuilder::LiveEntity(id);
  if (entity.isNull())
    return OdDbEntityPtr();
  OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::cast(entity->layerId().openObject());
  if (!layer.isNull() && layer->isFrozen())
    return OdDbEntityPtr();
  return entity;
}

// The boxes of the pick shapes of one drawing's current space, kept from one selection prompt to
// the next (a script selects many times): the drawing tells which of the space's entities were
// appended, changed or erased, and only those are looked at again. A change that may move many
// shapes at once (a layer, a block's definition, a style, another space made current) has the
// whole space indexed again. Only boxes are kept (a tenth of what the shapes take); a selection
// makes the shapes it needs from the entities.
class SpaceBoxes : public OdDbDatabaseReactor
{
public:
  // The shapes of the drawing's current space, brought up to date; null without one.
  static SpaceBoxes* Of(OdDbDatabase* db)
  {
    if (!db)
      return nullptr;
    Registry& all = Kept();
    SpaceBoxes* kept = nullptr;
    {
      const std::lock_guard<std::mutex> lock(all.mutex);
      std::unique_ptr<SpaceBoxes>& slot = all.map[db];
      if (!slot) {
        slot.reset(new SpaceBoxes(db));
        db->addReactor(slot.get());
      }
      kept = slot.get();
    }
    kept->Refresh();
    return kept->m_space.isNull() ? nullptr : kept;
  }

  const CFxSpatialIndex& Index() const { return m_index; }
  const OdDbObjectId& Space() const { return m_space; }
  bool Holds(const OdDbObjectId& id) const { return m_boxes.count(id.stub()) != 0; }

  void addRef() override {}
  void release() override {}
  void objectAppended(const OdDbDatabase*, const OdDbObject* object) override { Note(object); }
  void objectUnAppended(const OdDbDatabase*, const OdDbObject* object) override { Note(object); }
  void objectReAppended(const OdDbDatabase*, const OdDbObject* object) override { Note(object); }
  void objectOpenedForModify(const OdDbDatabase*, const OdDbObject* object) override { Note(object); }
  void objectModified(const OdDbDatabase*, const OdDbObject* object) override { Note(object); }
  void objectErased(const OdDbDatabase*, const OdDbObject* object, bool) override { Note(object); }
  void goodbye(const OdDbDatabase* db) override
  {
    // The drawing goes: so do its shapes (this object among them).
    const_cast<OdDbDatabase*>(db)->removeReactor(this);
    Registry& all = Kept();
    std::unique_ptr<SpaceBoxes> gone;
    const std::lock_guard<std::mutex> lock(all.mutex);
    if (const auto it = all.map.find(db); it != all.map.end()) {
      gone = std::move(it->second);  // deleted as this returns, after the lock is let go
      all.map.erase(it);
    }
  }

private:
  // Drawings may be closed on other threads than the one that selects.
  struct Registry
  {
    std::mutex mutex;
    std::unordered_map<const OdDbDatabase*, std::unique_ptr<SpaceBoxes>> map;
    ~Registry()
    {
      for (auto& [db, kept] : map)
        const_cast<OdDbDatabase*>(db)->removeReactor(kept.get());
    }
  };
  static Registry& Kept()
  {
    static Registry registry;
    return registry;
  }

  explicit SpaceBoxes(OdDbDatabase* db) : m_db(db) {}

  void Refresh()
  {
    // With a viewport active on a sheet the prompts work in model space, as picks there do.
    const OdDbObjectId space =
      CFxUtils::IsModelModeActive(m_db) ? m_db->getModelSpaceId() : m_db->getActiveLayoutBTRId();
    if (space != m_space || m_whole) {
      m_space = space;
      m_whole = false;
      m_changed.clear();
      IndexWhole();
      return;
    }
    std::vector<OdDbStub*> changed;
    changed.swap(m_changed);
    std::sort(changed.begin(), changed.end());
    changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
    if (changed.size() > std::max<std::size_t>(1024, m_boxes.size() / 4)) {
      IndexWhole();  // packed again: many insertions make a slower tree
      return;
    }
    for (OdDbStub* stub : changed) {
      const OdDbObjectId id(stub);
      if (const auto it = m_boxes.find(stub); it != m_boxes.end()) {
        m_index.Remove(id, it->second);
        m_boxes.erase(it);
      }
      const OdDbEntityPtr entity = Selectable(id);
      CFxSpatialIndex::Box box;
      if (!entity.isNull() && entity->ownerId() == m_space && BoxOf(id, entity.get(), box)
          && m_index.Insert(id, box))
        m_boxes.emplace(stub, box);
    }
  }

  // The box of the entity's pick shape; false when it has none (it cannot be found by place).
  static bool BoxOf(const OdDbObjectId& id, const OdDbEntity* entity, CFxSpatialIndex::Box& box)
  {
    const CFxPickShape shape = CFxPickShapeBuilder::FromEntity(id, entity);
    if (shape.IsEmpty())
      return false;
    const QRectF& b = shape.Bounds();
    box = CFxSpatialIndex::Box::FromCorners(b.left(), b.top(), b.right(), b.bottom());
    return box.IsValid();
  }

  void IndexWhole()
  {
    m_index.Clear();
    m_boxes.clear();
    OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(m_space.openObject());
    if (space.isNull()) {
      m_space = OdDbObjectId();
      return;
    }
    std::vector<std::pair<OdDbObjectId, CFxSpatialIndex::Box>> entries;
    entries.reserve(space->entityIds().size());
    m_boxes.reserve(space->entityIds().size());
    for (const OdDbObjectId& id : space->entityIds()) {
      const OdDbEntityPtr entity = Selectable(id);
      CFxSpatialIndex::Box box;
      if (!entity.isNull() && BoxOf(id, entity.get(), box) && m_boxes.emplace(id.stub(), box).second)
        entries.emplace_back(id, box);
    }
    m_index.Rebuild(std::move(entries));  // packed in one go
  }

  void Note(const OdDbObject* object)
  {
    if (!object || m_whole || m_space.isNull())
      return;
    if (!OdDbEntity::cast(object).get()) {
      // The space's own record changes with every entity appended to it: the entities say
      // that themselves. Any other record (layers, styles, blocks) may change many shapes.
      if (object->objectId() != m_space)
        m_whole = true;
      return;
    }
    // A vertex or an attribute changes the entity that holds it: up to the entity a block
    // holds (bounded: owners form no long chains).
    OdDbObjectId id = object->objectId();
    OdDbObjectId owner = object->ownerId();
    for (int step = 0; step < 4 && !owner.isNull(); ++step) {
      if (owner == m_space) {
        m_changed.push_back(id.stub());  // looked at again before the next selection
        if (m_changed.size() > 2 * m_boxes.size() + 4096) {
          // Changes by the thousand without a selection between: the space is indexed
          // again, and the list is not kept growing.
          m_whole = true;
          std::vector<OdDbStub*>().swap(m_changed);
        }
        return;
      }
      OdDbObjectPtr o = owner.openObject(OdDb::kForRead, true);
      if (o.isNull())
        break;
      if (const OdDbBlockTableRecord* block = OdDbBlockTableRecord::cast(o).get()) {
        // Another layout's space does not matter; a block's definition changes its references.
        if (!block->isLayout())
          m_whole = true;
        return;
      }
      id = owner;
      owner = o->ownerId();
    }
    // No owner (a drawing read without them), an owner not found or a chain too long: nothing
    // is taken on trust.
    m_whole = true;
  }

  OdDbDatabase* m_db;
  OdDbObjectId m_space;
  CFxSpatialIndex m_index;
  std::unordered_map<OdDbStub*, CFxSpatialIndex::Box> m_boxes;  // what the index holds
  std::vector<OdDbStub*> m_changed;
  bool m_whole = true;
};

// The selection's view of the kept boxes: places through the index, the shapes of the entities
// that need them made as they are asked for (valid until the next query); "All" and "Last" in
// the order of the space's entity list, as the drawing holds them now.
class SpaceSource : public CFxPickSource
{
public:
  explicit SpaceSource(const SpaceBoxes* boxes) : m_boxes(boxes) {}

  void Query(const QRectF& box, std::vector<const CFxPickShape*>& out) const override
  {
    m_shapes.clear();
    if (!m_boxes)
      return;
    const QRectF r = box.normalized();
    const std::vector<OdDbObjectId> ids =
      m_boxes->Index().Intersecting(CFxSpatialIndex::Box::FromCorners(r.left(), r.top(), r.right(), r.bottom()));
    out.reserve(out.size() + ids.size());
    for (const OdDbObjectId& id : ids)
      if (const CFxPickShape* shape = Shape(id))
        out.push_back(shape);
  }
  void QueryInside(const QRectF& box, std::vector<OdDbObjectId>& inside,
                   std::vector<const CFxPickShape*>& others) const override
  {
    m_shapes.clear();
    if (!m_boxes)
      return;
    const QRectF r = box.normalized();
    std::vector<OdDbObjectId> crossing;
    const std::size_t given = inside.size();
    m_boxes->Index().Classify(CFxSpatialIndex::Box::FromCorners(r.left(), r.top(), r.right(), r.bottom()), inside,
                              crossing);
    // One erased since the boxes were brought up to date (by a command run at this prompt)
    // is no longer there to take.
    inside.erase(std::remove_if(inside.begin() + std::ptrdiff_t(given), inside.end(),
                                [](const OdDbObjectId& id) { return id.isErased(); }),
                 inside.end());
    others.reserve(others.size() + crossing.size());
    for (const OdDbObjectId& id : crossing)
      if (const CFxPickShape* shape = Shape(id))
        others.push_back(shape);
  }
  void All(std::vector<const CFxPickShape*>& out) const override
  {
    m_shapes.clear();
    OdDbBlockTableRecordPtr space = SpaceBlock();
    if (space.isNull())
      return;
    for (const OdDbObjectId& id : space->entityIds())
      if (m_boxes->Holds(id))
        if (const CFxPickShape* shape = Shape(id))
          out.push_back(shape);
  }
  const CFxPickShape* Last() const override
  {
    m_shapes.clear();
    OdDbBlockTableRecordPtr space = SpaceBlock();
    if (space.isNull())
      return nullptr;
    const std::vector<OdDbObjectId>& ids = space->entityIds();
    for (auto it = ids.rbegin(); it != ids.rend(); ++it)
      if (m_boxes->Holds(*it))
        if (const CFxPickShape* shape = Shape(*it))
          return shape;
    return nullptr;
  }

private:
  OdDbBlockTableRecordPtr SpaceBlock() const
  {
    return m_boxes ? OdDbBlockTableRecord::cast(m_boxes->Space().openObject()) : OdDbBlockTableRecordPtr();
  }
  // The pick shape of an entity the index holds (every one has a shape that is not empty).
  const CFxPickShape* Shape(const OdDbObjectId& id) const
  {
    const OdDbEntityPtr entity = CFxPickShapeBuilder::LiveEntity(id);
    if (entity.isNull())
      return nullptr;
    CFxPickShape shape = CFxPickShapeBuilder::FromEntity(id, entity.get());
    if (shape.IsEmpty())
      return nullptr;
    m_shapes.push_back(std::move(shape));
    return &m_shapes.back();
  }

  const SpaceBoxes* m_boxes;
  mutable std::deque<CFxPickShape> m_shapes;
};

// The selection loop's questions answered by the token reader's next answers: a text is a
// keyword of the question (local or global name), an Enter, or a typed point; point and
// entity-name tokens are taken as they are. Anything else is refused, which ends the command.
class TokenPrompt : public CFxSelectionModes::Prompt
{
public:
  TokenPrompt(CFxTokenUserIO& io, const OdString& callerKeywords) : m_io(io), m_callerKeywords(callerKeywords) {}

  int Ask(const QString& prompt, const QString& invalid, Feedback, const QStringList& globals,
          const QStringList& locals, Answer& answer) override
  {
    CFxKeywordsResolver keywords;
    keywords.SetKeywords(globals, locals);
    return Read(prompt, invalid, keywords, answer, true);
  }

  int AskPoint(const QString& prompt, const QString& invalid, Feedback, const std::vector<OdGePoint3d>&, bool undo,
               Answer& answer) override
  {
    CFxKeywordsResolver keywords;
    if (undo)
      keywords.SetKeywords({ QStringLiteral("_Undo") }, { QCoreApplication::translate("CFxUserIOImpl", "Undo") });
    // The implied window's corner is dragged on a view, without a question; here it is asked.
    const QString shown = prompt.isEmpty() ? Format(QCoreApplication::translate("CFxUserIOImpl", "Specify opposite corner"))
                                           : prompt;
    return Read(shown, invalid, keywords, answer, false);
  }

  int AskText(const QString& prompt, QString& text) override
  {
    m_last = m_io.nextAnswer(OdString(prompt));
    if (!m_last.isText)
      CFxTokenUserIO::refuse(Tr("Requires a name."));
    text = m_last.text;
    return 5100;
  }

  QString Format(const QString& question) const override { return question + QLatin1Char(':'); }
  void Report(const CFxSelectionSet&, int found) override { m_io.putString(OdString(Tr("%n found", found))); }
  void Tell(const QString& message) override { m_io.putString(OdString(message.trimmed())); }
  // A typed point picks what lies on it: the aperture is a rounding error's width.
  double Aperture() const override { return 1e-9 * std::max({ 1.0, std::fabs(m_at.x), std::fabs(m_at.y) }); }
  // Answers from a list add up: nobody holds a key to start a new set.
  bool MergesPicks(const CFxSelectionSet&) const override { return true; }
  bool RemovesPicks() const override { return false; }
  OdDbDatabase* Database() const override { return m_io.currentDatabase(); }
  void ForgetInput() override { m_last = CFxTokenUserIO::Answer(); }

  // The last answer, when it was a keyword of the caller.
  const CFxTokenUserIO::Answer& Last() const { return m_last; }

private:
  int Read(const QString& prompt, const QString& invalid, const CFxKeywordsResolver& keywords, Answer& answer,
           bool takesEntities)
  {
    m_last = m_io.nextAnswer(OdString(prompt));
    if (m_last.isText) {
      if (m_last.text.isEmpty()) {
        answer.input.clear();
        return -5005;
      }
      QString global;
      std::vector<int> indices;
      keywords.FindKeyword(m_last.text, global, indices);
      if (!indices.empty()) {
        answer.input = indices.size() == 1 ? global : keywords.GetKeywords()[indices.front()];
        return -5005;
      }
      if (takesEntities && CFxTokenUserIO::matchKeyword(m_callerKeywords.qstr(), m_last.text) >= 0) {
        answer.input = m_last.text;
        return -5005;
      }
    } else if (takesEntities && m_last.token->restype() == OdResBuf::kRtEntName) {
      answer.entity = m_last.token->getObjectId(m_io.currentDatabase());
      if (CFxPickShapeBuilder::LiveEntity(answer.entity).isNull())
        CFxTokenUserIO::refuse(Tr("Invalid selection: not an entity of this drawing."));
      return kEntity;
    }
    if (!m_io.pointOf(m_last, answer.point)) {
      const QString what = m_last.isText ? m_last.text : Tr("a value");
      CFxTokenUserIO::refuse(invalid.isEmpty() ? Tr("Requires a point, not %1.").arg(what)
                                               : Tr("%1 (answered: %2)").arg(invalid.trimmed(), what));
    }
    m_io.setLastPoint(answer.point);
    m_at = answer.point;
    return 5100;
  }

  CFxTokenUserIO& m_io;
  const OdString m_callerKeywords;
  CFxTokenUserIO::Answer m_last;
  OdGePoint3d m_at{ 0, 0, 0 };
};
} // namespace

void CFxTokenSelection::Install()
{
  CFxTokenUserIO::setSelector(&CFxTokenSelection::Select);
}

OdDbSelectionSetPtr CFxTokenSelection::Select(CFxTokenUserIO& io, const OdString& prompt, const OdString& keywords)
{
  OdDbDatabase* db = io.currentDatabase();
  const SpaceSource source(SpaceBoxes::Of(db));
  CFxSelectionSet set(&source);
  TokenPrompt questions(io, keywords);
  CFxSelectionModes::Request request;
  request.prompt = prompt.isEmpty() ? Tr("Select objects:") : prompt.qstr();
  request.removePrompt = questions.Format(QCoreApplication::translate("CFxUserIOImpl", "Remove entities"));
  for (const OdDbObjectId& id : io.previousSelection())
    if (!CFxPickShapeBuilder::LiveEntity(id).isNull())
      request.previous.push_back(id);
  std::vector<OdGePoint3d> points;
  const int status = CFxSelectionModes::Run(questions, request, set, points);
  if (status == -5005 && questions.Last().isText && !questions.Last().text.isEmpty())
    io.checkKeyword(questions.Last(), keywords);  // a keyword of the caller ends the prompt with it
  if (status == -5002)
    throw OdEdCancel();
  io.setPreviousSelection(set.GetIdArray());
  OdDbSelectionSetPtr result = OdDbSelectionSet::createObject(db);
  for (const OdDbObjectId& id : set.GetIdArray())
    result->append(id);
  return result;
}
