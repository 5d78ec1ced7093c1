#include "CFxTokenSelection.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>

#include "CFxKeywordsResolver.h"
#include "CFxPickIndex.h"
#include "CFxPickShapeBuilder.h"
#include "CFxSelectionModes.h"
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

// The pick shapes of one drawing's current space, kept from one selection prompt to the next (a
// script selects many times): the drawing tells which of the space's entities were appended,
// changed or erased, and only those are looked at again. A change that may move many shapes at
// once (a layer, a block's definition, a style, another space made current) has the whole
// space indexed again.
class SpaceShapes : public OdDbDatabaseReactor
{
public:
  // The shapes of the drawing's current space, brought up to date; null without one.
  static SpaceShapes* Of(OdDbDatabase* db)
  {
    if (!db)
      return nullptr;
    Registry& all = Kept();
    std::unique_ptr<SpaceShapes>& kept = all.map[db];
    if (!kept) {
      kept.reset(new SpaceShapes(db));
      db->addReactor(kept.get());
    }
    kept->Refresh();
    return kept->m_space.isNull() ? nullptr : kept.get();
  }

  const CFxPickIndex& Index() const { return m_index; }
  const OdDbObjectId& Space() const { return m_space; }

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
    Kept().map.erase(db);
  }

private:
  struct Registry
  {
    std::unordered_map<const OdDbDatabase*, std::unique_ptr<SpaceShapes>> map;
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

  explicit SpaceShapes(OdDbDatabase* db) : m_db(db) {}

  void Refresh()
  {
    const OdDbObjectId space = m_db->getActiveLayoutBTRId();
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
    if (changed.size() > std::max<std::size_t>(1024, m_index.Size() / 4)) {
      IndexWhole();  // packed again: many insertions make a slower tree
      return;
    }
    for (OdDbStub* stub : changed) {
      const OdDbObjectId id(stub);
      const OdDbEntityPtr entity = Selectable(id);
      if (entity.isNull() || entity->ownerId() != m_space)
        m_index.Remove(id);
      else
        m_index.Insert(CFxPickShapeBuilder::FromEntity(id, entity.get()));
    }
  }

  void IndexWhole()
  {
    m_index.Clear();
    OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(m_space.openObject());
    if (space.isNull()) {
      m_space = OdDbObjectId();
      return;
    }
    std::vector<CFxPickShape> shapes;
    shapes.reserve(space->entityIds().size());
    for (const OdDbObjectId& id : space->entityIds())
      if (const OdDbEntityPtr entity = Selectable(id); !entity.isNull())
        shapes.push_back(CFxPickShapeBuilder::FromEntity(id, entity.get()));
    m_index.Load(std::move(shapes));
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
  CFxPickIndex m_index;
  std::vector<OdDbStub*> m_changed;
  bool m_whole = true;
};

// The selection's view of the kept shapes: places through the index; "All" and "Last" in the
// order of the space's entity list, as the drawing holds them now.
class SpaceSource : public CFxPickSource
{
public:
  explicit SpaceSource(const SpaceShapes* shapes) : m_shapes(shapes) {}

  void Query(const QRectF& box, std::vector<const CFxPickShape*>& out) const override
  {
    if (m_shapes)
      m_shapes->Index().Query(box, out);
  }
  void QueryInside(const QRectF& box, std::vector<OdDbObjectId>& inside,
                   std::vector<const CFxPickShape*>& others) const override
  {
    if (m_shapes)
      m_shapes->Index().QueryInside(box, inside, others);
  }
  void All(std::vector<const CFxPickShape*>& out) const override
  {
    OdDbBlockTableRecordPtr space = SpaceBlock();
    if (space.isNull())
      return;
    for (const OdDbObjectId& id : space->entityIds())
      if (const CFxPickShape* shape = m_shapes->Index().Find(id))
        out.push_back(shape);
  }
  const CFxPickShape* Last() const override
  {
    OdDbBlockTableRecordPtr space = SpaceBlock();
    if (space.isNull())
      return nullptr;
    const std::vector<OdDbObjectId>& ids = space->entityIds();
    for (auto it = ids.rbegin(); it != ids.rend(); ++it)
      if (const CFxPickShape* shape = m_shapes->Index().Find(*it))
        return shape;
    return nullptr;
  }

private:
  OdDbBlockTableRecordPtr SpaceBlock() const
  {
    return m_shapes ? OdDbBlockTableRecord::cast(m_shapes->Space().openObject()) : OdDbBlockTableRecordPtr();
  }
  const SpaceShapes* m_shapes;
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
  const SpaceSource source(SpaceShapes::Of(db));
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
