#pragma once
// The engine's drawing-object automation library: the automation objects of everything inside
// a drawing database. Each database gets one database object when the engine's editor reports
// it constructed (OdOxLoadAutomation registers the reactor that does so) and lets go of it when
// the database is destroyed; the OLE link manager keeps, per database, that attached object and
// the document object of the host. OdOxGetIUnknownOfObject gives the object of a database id:
// one object per id for the database's life, answering the interfaces of its kind.
//
// An object holds the id of what it stands for, never a pointer to it: every member opens the
// object afresh and refuses one that was erased, and once its database is gone every member is
// refused by name (kUnknownObject), nothing is dereferenced.
//
// Members are called by name with Qt values: "Name" for a method, "Get.Name" and "Set.Name"
// for a property. Points are QList<double> of three finite numbers (x, y, z), objects
// OdOxObjectPtr, lists of objects OdOxObjectList. Errors are thrown as OdOxError (or the
// engine's OdError).
#include "OdDbObjectId.h"

#include <QHash>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdint>
#include <memory>
#include <vector>

class OdDbDatabase;
class OdDbObject;
class OdOxDatabaseObject;
class OdOxObject;

using OdOxObjectPtr = std::shared_ptr<OdOxObject>;
using OdOxObjectList = QList<OdOxObjectPtr>;
Q_DECLARE_METATYPE(OdOxObjectPtr)
Q_DECLARE_METATYPE(OdOxObjectList)

struct OdOxError
{
  enum Kind { kInvalidArgs, kFailed, kNotSupported, kUnknownObject };
  Kind kind;
  QString text;
  [[noreturn]] static void Throw(Kind kind, const QString& text) { throw OdOxError{ kind, text }; }
};

class OdOxObject : public std::enable_shared_from_this<OdOxObject>
{
public:
  OdOxObject(OdOxDatabaseObject* owner, const OdDbObjectId& id, std::int32_t objectId, QStringList interfaces);
  virtual ~OdOxObject();
  OdOxObject(const OdOxObject&) = delete;
  OdOxObject& operator=(const OdOxObject&) = delete;

  OdDbObjectId id() const { return m_id; }
  // The 32-bit value that stands for the id (ObjectID); 0 for the database object.
  std::int32_t objectId() const { return m_objectId; }
  // The database object the object belongs to; null once its database is gone.
  OdOxDatabaseObject* owner() const { return m_owner; }
  OdDbDatabase* database() const;
  // Its database is there and it is not erased.
  virtual bool isAlive() const;
  // "Object", "Entity", "Line"... in that order: the interfaces of its kind.
  const QStringList& interfaces() const { return m_interfaces; }
  // Whether the member ("Name", "Get.Name", "Set.Name") is offered by the object.
  bool offers(const QString& member) const;
  // Calls a member; OdOxError kNotSupported for one that is not offered, kUnknownObject when
  // the object is gone.
  QVariant invoke(const QString& member, const QVariantList& args);

  // The database object's end: the object no longer answers.
  void detach() { m_owner = nullptr; }

  // A list the members keep with the object (a block's entities that are not erased) and the
  // generation of the database it was made in.
  std::vector<OdDbObjectId>& cachedIds() { return m_cachedIds; }
  quint64& cachedGeneration() { return m_cachedGeneration; }

protected:
  OdOxDatabaseObject* m_owner;
  OdDbObjectId m_id;
  std::int32_t m_objectId;
  QStringList m_interfaces;
  std::vector<OdDbObjectId> m_cachedIds;
  quint64 m_cachedGeneration = ~quint64(0);
};

// The database object: the members of a drawing's database, and the registry of the objects
// handed out for the drawing.
class OdOxDatabaseObject : public OdOxObject
{
public:
  explicit OdOxDatabaseObject(OdDbDatabase* db);
  ~OdOxDatabaseObject() override;

  OdDbDatabase* db() const { return m_db; }
  bool isAlive() const override { return m_db != nullptr; }
  // The object of an id of this database (made at the first request); null for a null id, an
  // id of another database or an erased object.
  OdOxObjectPtr objectOf(const OdDbObjectId& id);
  // The object of an ObjectID handed out; null when none.
  OdOxObjectPtr objectOfObjectId(std::int32_t objectId) const;
  // The database's preferences (no object of the database itself: no id, no ObjectID): one
  // object, answering while the database lives.
  OdOxObjectPtr preferences();
  // Counts every object appended, erased or brought back, so that walks by index can keep
  // their list while nothing changed.
  quint64 generation();
  // The database is going: every object handed out is detached.
  void release();

private:
  class Reactor;
  OdDbDatabase* m_db;
  std::unique_ptr<Reactor> m_reactor;
  QHash<const void*, OdOxObjectPtr> m_objects;
  std::vector<OdOxObject*> m_byObjectId;
  OdOxObjectPtr m_preferences;
};

// The OLE link manager: one attached automation object and one document object per database.
class OdOxOleLinkManager
{
public:
  virtual ~OdOxOleLinkManager() = default;
  // The object attached to the database, or null (no reference added).
  virtual OdOxDatabaseObject* getIUnknown(OdDbDatabase* db) const = 0;
  // Attaches an object (null: none); the previous one is released.
  virtual void setIUnknown(OdDbDatabase* db, std::shared_ptr<OdOxDatabaseObject> object) = 0;
  // The host's document object of the database (the last call counts; null: none).
  virtual void* getDocument(OdDbDatabase* db) const = 0;
  virtual void setDocument(OdDbDatabase* db, void* document) = 0;
};

OdOxOleLinkManager* OdOxGetOleLinkManager();

// Registers the editor reactor that gives every database constructed from now on its
// database object (and releases it at the database's destruction); the databases given get
// theirs at once. False when the engine has no editor to hear it from. The application object
// is handed to the objects as their application.
bool OdOxLoadAutomation(void* application, const QList<OdDbDatabase*>& existing = {});
// Takes the reactor down and releases every database object.
void OdOxUnloadAutomation();
// The database object of a database while the library is loaded, attached when asked for if
// the database was made before the library was loaded; null when the library is not loaded.
OdOxDatabaseObject* OdOxDatabaseObjectOf(OdDbDatabase* db);

// The object of a database id with the application as its application: null for a null or
// erased id, or a database without a database object.
OdOxObjectPtr OdOxGetIUnknownOfObject(const OdDbObjectId& id, void* application);
// The application handed to OdOxLoadAutomation.
void* OdOxApplication();

// Where the database's open undo step stands: a call that begins its step (with its label)
// and is then refused before it changed anything takes the step back, so that the user's next
// U undoes what was changed last, not the refused call.
struct OdOxUndoMark
{
  bool open = false;
  quint32 serial = 0;
  quint64 length = 0;
};
OdOxUndoMark OdOxUndoMarkOf(OdDbDatabase* db);
// before: taken before the step was begun; begun: right after. Nothing happens when anything
// was recorded since begun.
void OdOxTakeBackRefusedStep(OdDbDatabase* db, const OdOxUndoMark& before, const OdOxUndoMark& begun);
