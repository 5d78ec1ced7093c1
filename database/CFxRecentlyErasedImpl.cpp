#include "CFxRecentlyErasedImpl.h"

#include "CFxActiveDatabaseProvider.h"
#include "CFxDatabase.h"
#include "OdDbObject.h"

#include <array>

#include "OdEdCommand.h"
#include "OdEdCommandContext.h"
#include "OdEdCommandStack.h"
#define VX_HAVE_COMMAND_REACTOR 1

namespace {
// Views made when the program is built: their lengths are not counted at every comparison.
// Beside the commands of the command modules that erase or undelete, the drawing commands'
// own ERASE and OOPS count: the ones a drafter types.
constexpr std::array<QStringView, 6> kErasing = {QStringView(u"_DELETE"), QStringView(u"_MAKEBLOCK"),
                                                 QStringView(u"_EXPORTDRAWING"), QStringView(u"_-MAKEBLOCK"),
                                                 QStringView(u"_-EXPORTDRAWING"), QStringView(u"_ERASE")};
constexpr std::array<QStringView, 4> kDiscarding = {QStringView(u"_UNDELETE"), QStringView(u"_CLOSECOMPONENT"),
                                                    QStringView(u"_SAVECOMPONENT"), QStringView(u"_OOPS")};

template <std::size_t N>
bool isOneOf(const OdString& name, const std::array<QStringView, N>& names)
{
  // Heard at the start and end of every command: compared in place, without a string made.
  const QStringView view(name.qstr());
  for (const QStringView n : names)
    if (view == n)
      return true;
  return false;
}
} // namespace

// The reactor objects through which the notifications arrive; their counting does nothing,
// their life is this object's.
struct CFxRecentlyErasedImpl::Reactors
{
  class Db : public CFxDatabaseReactor
  {
  public:
    explicit Db(CFxRecentlyErasedImpl& owner) : m_owner(owner) {}
    void objectErased(const OdDbDatabase* db, const OdDbObject* object, bool erased) override
    {
      if (object)
        m_owner.OnObjectErased(db, object->objectId(), erased);
    }
    void objectUnAppended(const OdDbDatabase* db, const OdDbObject* object) override
    {
      if (object)
        m_owner.OnObjectUnAppended(db, object->objectId());
    }

  private:
    CFxRecentlyErasedImpl& m_owner;
  };
  OdStaticRxObject<Db> db;

#ifdef VX_HAVE_COMMAND_REACTOR
  class Commands : public OdEdCommandStackReactor
  {
  public:
    explicit Commands(CFxRecentlyErasedImpl& owner) : m_owner(owner) {}
    void commandWillStart(OdEdCommand* cmd, OdEdCommandContext* ctx) override { on(cmd, ctx, true, true); }
    void commandEnded(OdEdCommand* cmd, OdEdCommandContext* ctx) override { on(cmd, ctx, false, true); }
    void commandCancelled(OdEdCommand* cmd, OdEdCommandContext* ctx) override { on(cmd, ctx, false, false); }
    void commandFailed(OdEdCommand* cmd, OdEdCommandContext* ctx) override { on(cmd, ctx, false, false); }

  private:
    void on(OdEdCommand* cmd, OdEdCommandContext* ctx, bool starting, bool succeeded)
    {
      if (!cmd)
        return;
      // Mostly the owner's own drawing, which is known without asking the object for its class.
      OdRxObject* base = ctx ? ctx->baseDatabase() : nullptr;
      const OdDbDatabase* own = m_owner.m_db;
      const OdDbDatabase* db =
          base && own && base == static_cast<const OdRxObject*>(own) ? own : OdDbDatabase::cast(base).get();
      m_owner.OnCommand(cmd->globalName(), db, starting, succeeded);
    }
    CFxRecentlyErasedImpl& m_owner;
  };
  OdStaticRxObject<Commands> commands;
  explicit Reactors(CFxRecentlyErasedImpl& owner) : db(owner), commands(owner) {}
#else
  explicit Reactors(CFxRecentlyErasedImpl& owner) : db(owner) {}
#endif
};

CFxRecentlyErasedImpl::CFxRecentlyErasedImpl()
  : m_reactors(std::make_unique<Reactors>(*this))
{
}

CFxRecentlyErasedImpl::~CFxRecentlyErasedImpl()
{
  if (m_db)
    m_db->removeReactor(&m_reactors->db);
#ifdef VX_HAVE_COMMAND_REACTOR
  if (OdEdCommandStack* commands = odedRegCmds())
    commands->removeReactor(&m_reactors->commands);
#endif
}

void CFxRecentlyErasedImpl::Attach(CFxDatabase* db)
{
  m_db = db;
  if (db)
    db->addReactor(&m_reactors->db);
#ifdef VX_HAVE_COMMAND_REACTOR
  if (OdEdCommandStack* commands = odedRegCmds())
    commands->addReactor(&m_reactors->commands);
#endif
}

void CFxRecentlyErasedImpl::OnCommand(const OdString& globalName, const OdDbDatabase* commandDb,
                                      bool starting, bool succeeded)
{
  // Every drawing's object hears every command: only those of its own drawing count (the
  // drawing the command context names, else the active one's).
  if (!commandDb)
    commandDb = GetFxActiveDatabase();
  if (!m_db || commandDb != static_cast<const OdDbDatabase*>(m_db))
    return;
  if (isOneOf(globalName, kErasing)) {
    m_collecting = starting;
    if (!starting && succeeded)
      m_erased = m_collected;
    m_collected.clear();
  } else if (isOneOf(globalName, kDiscarding)) {
    if (!starting)
      m_erased.clear();
  }
}

void CFxRecentlyErasedImpl::OnObjectErased(const OdDbDatabase* db, const OdDbObjectId& id, bool erased)
{
  if (m_collecting && erased && m_db && db == static_cast<const OdDbDatabase*>(m_db))
    m_collected.push_back(id);
}

void CFxRecentlyErasedImpl::OnObjectUnAppended(const OdDbDatabase* db, const OdDbObjectId& id)
{
  // Undo took back the making of the object: it is no longer one that undelete may bring back
  // (it would come back out of a step the drafter undid).
  if (!m_db || db != static_cast<const OdDbDatabase*>(m_db))
    return;
  std::erase(m_erased, id);
  std::erase(m_collected, id);
}
