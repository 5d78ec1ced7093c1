/*
 * Keeps one database object per drawing database and, inside it, one automation object per id, and
 * calls members on them by name. A link manager maps each database to its object and the host's
 * document; an editor reactor attaches the object at construction and releases it before
 * destruction. A request goes from the id to its database's object, whose registry makes the
 * automation object the first time. invoke finds the member in OdOxMembers and runs it only on a
 * live object. Releasing a database object detaches what it handed out, so objects clients still
 * hold refuse their calls. The undo functions mark where the open step stands and cut back what a
 * refused call's start added.
 */
#include "OdOxAutomation.h"

#include "OdOxMembers.h"

#include "OdDbDatabase.h"
#include "OdDbDatabaseImpl.h"
#include "OdDbDatabaseReactor.h"
#include "OdDbObject.h"
#include "OdDbUndoFiler.h"
#include "OdEditorImpl.h"
#include "OdStaticRxObject.h"

#include <QCoreApplication>
#include <QHash>

#include <map>

namespace {

QString tr(const char* text)
{
  return QCoreApplication::translate("OdOxAutomation", text);
}

// A link exists while it holds an object or a document. The setters create it on demand and erase
// it once both are null, so the map keeps no empty entries.
class LinkManager : public OdOxOleLinkManager
{
public:
  OdOxDatabaseObject* getIUnknown(OdDbDatabase* db) const override
  {
    auto it = m_links.find(db);
    return it == m_links.end() ? nullptr : it->second.object.get();
  }
  void setIUnknown(OdDbDatabase* db, std::shared_ptr<OdOxDatabaseObject> object) override
  {
    Link& link = m_links[db];
    // Setting the same object again must not release it, because release is final: it clears the
    // database pointer.
    if (link.object && link.object != object)
      link.object->release();
    link.object = std::move(object);
    if (!link.object && !link.document)
      m_links.erase(db);
  }
  void* getDocument(OdDbDatabase* db) const override
  {
    auto it = m_links.find(db);
    return it == m_links.end() ? nullptr : it->second.document;
  }
  void setDocument(OdDbDatabase* db, void* document) override
  {
    Link& link = m_links[db];
    link.document = document;
    if (!link.object && !link.document)
      m_links.erase(db);
  }
  void releaseAll()
  {
    for (auto& [db, link] : m_links)
      if (link.object)
        link.object->release();
    m_links.clear();
  }

private:
  struct Link
  {
    std::shared_ptr<OdOxDatabaseObject> object;
    void* document = nullptr;
  };
  std::map<OdDbDatabase*, Link> m_links;
};

LinkManager& links()
{
  static LinkManager manager;
  return manager;
}

void* g_application = nullptr;

// Gives each database constructed its database object and takes it away at the end.
class ConstructionReactor : public OdStaticRxObject<OdEditorReactor>
{
public:
  void databaseConstructed(OdDbDatabase* db) override
  {
    // An object attached earlier is kept, so OdOxLoadAutomation can name a database that already
    // has one.
    if (db && !links().getIUnknown(db))
      links().setIUnknown(db, std::make_shared<OdOxDatabaseObject>(db));
  }
  void databaseToBeDestroyed(OdDbDatabase* db) override
  {
    if (OdOxDatabaseObject* object = links().getIUnknown(db)) {
      // Released here, while the database can still take the reactor off. setIUnknown releases
      // once more, which finds nothing left to do.
      object->release();
      links().setIUnknown(db, nullptr);
    }
  }
};

ConstructionReactor* g_reactor = nullptr;

} // namespace

// ---- Objects ----------------------------------------------------------------------------------

OdOxObject::OdOxObject(OdOxDatabaseObject* owner, const OdDbObjectId& id, std::int32_t objectId, QStringList interfaces)
    : m_owner(owner)
    , m_id(id)
    , m_objectId(objectId)
    , m_interfaces(std::move(interfaces))
{
}

OdOxObject::~OdOxObject() = default;

OdDbDatabase* OdOxObject::database() const
{
  return m_owner ? m_owner->db() : nullptr;
}

bool OdOxObject::isAlive() const
{
  // Needs a real id, so the database object and DatabasePart, whose ids are null, override it.
  return m_owner && m_owner->isAlive() && !m_id.isNull() && !m_id.isErased();
}

bool OdOxObject::offers(const QString& member) const
{
  return OdOxMembers::Find(m_interfaces, member) != nullptr;
}

QVariant OdOxObject::invoke(const QString& member, const QVariantList& args)
{
  // The lookup comes before the test for life, so an unknown name is kNotSupported even on an
  // erased object. The message drops the prefix: "Get.Radius" is reported as "Radius".
  const OdOxMembers::Member* body = OdOxMembers::Find(m_interfaces, member);
  if (!body)
    OdOxError::Throw(OdOxError::kNotSupported, tr("%1 is not offered.").arg(member.section(QLatin1Char('.'), -1)));
  if (!isAlive())
    OdOxError::Throw(OdOxError::kUnknownObject, m_owner ? tr("The object was erased.") : tr("The object's drawing is closed."));
  return (*body)(*this, args);
}

// ---- The database object ------------------------------------------------------------------

class OdOxDatabaseObject::Reactor : public OdStaticRxObject<OdDbDatabaseReactor>
{
public:
  // Only has to differ from the value a list was cached with. objectErased counts whichever way
  // its flag points.
  quint64 generation = 0;
  void objectAppended(const OdDbDatabase*, const OdDbObject*) override { ++generation; }
  void objectUnAppended(const OdDbDatabase*, const OdDbObject*) override { ++generation; }
  void objectReAppended(const OdDbDatabase*, const OdDbObject*) override { ++generation; }
  void objectErased(const OdDbDatabase*, const OdDbObject*, bool) override { ++generation; }
};

OdOxDatabaseObject::OdOxDatabaseObject(OdDbDatabase* db)
    : OdOxObject(this, OdDbObjectId(), 0, { QStringLiteral("Database") })
    , m_db(db)
{
}

OdOxDatabaseObject::~OdOxDatabaseObject()
{
  release();
}

quint64 OdOxDatabaseObject::generation()
{
  if (!m_db)
    return 0;
  // Counting starts at the first call, from 0. An object's cachedGeneration starts at ~0, so its
  // first walk builds the list.
  if (!m_reactor) {
    m_reactor = std::make_unique<Reactor>();
    m_db->addReactor(m_reactor.get());
  }
  return m_reactor->generation;
}

// The reactor comes off while m_db is still known, and the objects are detached before the
// registry drops them, as clients may hold them longer. m_byObjectId has bare pointers into
// m_objects and must be cleared with it. A second call, as from the destructor, changes nothing.
void OdOxDatabaseObject::release()
{
  if (m_db && m_reactor)
    m_db->removeReactor(m_reactor.get());
  m_reactor.reset();
  for (const OdOxObjectPtr& object : std::as_const(m_objects))
    object->detach();
  m_objects.clear();
  m_byObjectId.clear();
  if (m_preferences)
    m_preferences->detach();
  m_preferences.reset();
  m_db = nullptr;
  detach();
}

OdOxObjectPtr OdOxDatabaseObject::objectOf(const OdDbObjectId& id)
{
  if (!m_db || id.isNull() || id.database() != m_db || id.isErased())
    return nullptr;
  // The entry of an erased object stays, so the same object answers again if the erasure is
  // undone.
  auto it = m_objects.constFind(id.stub());
  if (it != m_objects.constEnd())
    return it.value();
  OdDbObjectPtr object = id.openObject(OdDb::kForRead);
  if (object.isNull())
    return nullptr;
  // ObjectIDs count from 1 in the order objects are handed out; a drawing never hands out
  // more than fits.
  if (m_byObjectId.size() >= std::size_t(INT32_MAX - 1))
    OdOxError::Throw(OdOxError::kFailed, tr("The drawing has handed out too many objects."));
  // The third object gets 3 and sits at index 2. Entries are not removed singly, so a number keeps
  // its meaning until release.
  const std::int32_t objectId = std::int32_t(m_byObjectId.size() + 1);
  auto made = std::make_shared<OdOxObject>(this, id, objectId, OdOxMembers::InterfacesOf(object.get()));
  m_byObjectId.push_back(made.get());
  m_objects.insert(id.stub(), made);
  return made;
}

namespace {

// A part of the database that is no object of it: alive while its database is.
class DatabasePart : public OdOxObject
{
public:
  DatabasePart(OdOxDatabaseObject* owner, const QString& interfaceName)
      : OdOxObject(owner, OdDbObjectId(), 0, { interfaceName })
  {
  }
  bool isAlive() const override { return m_owner && m_owner->isAlive(); }
};

} // namespace

OdOxObjectPtr OdOxDatabaseObject::preferences()
{
  // After release m_db is null, nothing new is made and the result is null.
  if (!m_preferences && m_db)
    m_preferences = std::make_shared<DatabasePart>(this, QStringLiteral("DatabasePreferences"));
  return m_preferences;
}

OdOxObjectPtr OdOxDatabaseObject::objectOfObjectId(std::int32_t objectId) const
{
  if (objectId <= 0 || std::size_t(objectId) > m_byObjectId.size())
    return nullptr;
  return m_byObjectId[std::size_t(objectId) - 1]->shared_from_this();
}

// ---- The library ------------------------------------------------------------------------------

OdOxOleLinkManager* OdOxGetOleLinkManager()
{
  return &links();
}

bool OdOxLoadAutomation(void* application, const QList<OdDbDatabase*>& existing)
{
  g_application = application;
  auto* editor = dynamic_cast<OdEditorImpl*>(odedEditor());
  if (!editor)
    return false;
  if (!g_reactor) {
    g_reactor = new ConstructionReactor;
    editor->addReactor(g_reactor);
  }
  for (OdDbDatabase* db : existing)
    g_reactor->databaseConstructed(db);
  return true;
}

OdOxDatabaseObject* OdOxDatabaseObjectOf(OdDbDatabase* db)
{
  if (!db || !g_reactor)
    return nullptr;
  // A database made before the library was loaded (the drawing read while the program
  // started) gets its object when first asked for.
  if (!links().getIUnknown(db))
    g_reactor->databaseConstructed(db);
  return links().getIUnknown(db);
}

void OdOxUnloadAutomation()
{
  // The reactor goes first, so that no database is given an object after the links are dropped.
  if (g_reactor) {
    if (OdEditor* editor = odedEditor())
      editor->removeReactor(g_reactor);
    delete g_reactor;
    g_reactor = nullptr;
  }
  links().releaseAll();
  g_application = nullptr;
}

void* OdOxApplication()
{
  return g_application;
}

OdOxObjectPtr OdOxGetIUnknownOfObject(const OdDbObjectId& id, void* application)
{
  Q_UNUSED(application);
  if (id.isNull())
    return nullptr;
  OdOxDatabaseObject* owner = OdOxDatabaseObjectOf(id.database());
  return owner ? owner->objectOf(id) : nullptr;
}

OdOxUndoMark OdOxUndoMarkOf(OdDbDatabase* db)
{
  OdOxUndoMark mark;
  OdDbDatabaseImpl* impl = db ? OdDbDatabaseImpl::of(db) : nullptr;
  // A mark taken while replaying stays closed, which makes OdOxTakeBackRefusedStep do nothing.
  if (!impl || impl->replaying)
    return mark;
  mark.open = impl->stepOpen;
  mark.serial = impl->stepSerial;
  mark.length = impl->stepOpen && impl->stepFiler.get() ? impl->stepFiler->length() : 0;
  return mark;
}

void OdOxTakeBackRefusedStep(OdDbDatabase* db, const OdOxUndoMark& before, const OdOxUndoMark& begun)
{
  const OdOxUndoMark now = OdOxUndoMarkOf(db);
  if (!now.open || !begun.open || now.serial != begun.serial || now.length != begun.length)
    return;
  // A step begun for the call goes back to empty; one the call joined, to where it stood.
  const quint64 keep = begun.serial != before.serial ? 0 : before.length;
  // If the joined step held 120 bytes and the call's start made it 150, keep is 120 and 30 bytes
  // go. If nothing was added there is nothing to cut.
  if (keep >= now.length)
    return;
  OdDbDatabaseImpl* impl = OdDbDatabaseImpl::of(db);
  impl->stepFiler->finish();
  // The bytes to keep are copied out before clear empties the filer, then put back with the
  // position at the end, where recording goes on.
  const QByteArray kept = impl->stepFiler->data().left(qsizetype(keep));
  impl->stepFiler->clear();
  if (!kept.isEmpty()) {
    impl->stepFiler->setData(kept);
    impl->stepFiler->seek(0, OdDbDwgFiler::kSeekFromEnd);
  }
}
