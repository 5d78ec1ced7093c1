#include "OdEdCommandStack.h"
#include "OdEdException.h"
#include "OdRxDictionary.h"
#include "OdRxObjectImpl.h"
#include "OdRxSystemRegistry.h"
#include "OdRxRegistryEntryCache.h"
#include <QHash>
#include <QRecursiveMutex>
#include <memory>
#include <vector>
#include <QCoreApplication>

ODRX_NO_CONS_DEFINE_MEMBERS(OdEdCommand, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OdEdCommandStackReactor, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OdEdCommandStack, OdRxObject)

namespace {

// The key of a name in the index: each code point folded as a comparison without regard to
// case folds it (QString::compare with Qt::CaseInsensitive), so that names equal there have
// one key. A name that is its own key is returned as it is; any other is written into buffer
// (whose room is used again from one name to the next) and buffer returned.
const QString& nameKey(const OdString& name, QString& buffer)
{
  const QString& text = name.qstr();
  // Names are mostly ASCII: those without capitals are their own key, the others are lowered
  // in one pass.
  bool ascii = true;
  bool lower = true;
  for (const QChar c : text) {
    ascii = ascii && c.unicode() < 0x80;
    lower = lower && !(c.unicode() >= u'A' && c.unicode() <= u'Z');
  }
  if (ascii && lower)
    return text;
  if (ascii) {
    buffer.resize(text.size());
    QChar* out = buffer.data();
    for (const QChar c : text)
      *out++ = QChar(c.unicode() >= u'A' && c.unicode() <= u'Z' ? c.unicode() + 32 : c.unicode());
    return buffer;
  }
  buffer.clear();
  buffer.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
      const char32_t folded = QChar::toCaseFolded(QChar::surrogateToUcs4(c, text.at(i + 1)));
      buffer += QChar(QChar::highSurrogate(folded));
      buffer += QChar(QChar::lowSurrogate(folded));
      ++i;
    } else {
      buffer += c.toCaseFolded();
    }
  }
  return buffer;
}

QString nameKey(const OdString& name)
{
  QString buffer;
  return nameKey(name, buffer);
}

// Whether two names are equal without regard to case (OdString::iCompare), ASCII names
// compared in place.
bool sameName(const OdString& a, const OdString& b)
{
  const QString& x = a.qstr();
  const QString& y = b.qstr();
  if (x.size() != y.size())
    return false;
  const QChar* p = x.constData();
  const QChar* q = y.constData();
  for (qsizetype i = 0; i < x.size(); ++i) {
    char16_t c = p[i].unicode();
    char16_t d = q[i].unicode();
    if (c >= 0x80 || d >= 0x80)
      return a.iCompare(b) == 0;
    if (c >= u'A' && c <= u'Z')
      c += 32;
    if (d >= u'A' && d <= u'Z')
      d += 32;
    if (c != d)
      return false;
  }
  return true;
}

class CommandIterator : public OdRxIterator
{
public:
  void init(std::vector<OdEdCommandPtr>&& commands) { m_commands = std::move(commands); }
  bool done() const override { return m_pos >= m_commands.size(); }
  bool next() override
  {
    if (m_pos < m_commands.size())
      ++m_pos;
    return !done();
  }
  OdRxObjectPtr object() const override { return done() ? OdRxObjectPtr() : OdRxObjectPtr(m_commands[m_pos].get()); }

private:
  std::vector<OdEdCommandPtr> m_commands;
  size_t m_pos = 0;
};

class CommandStack : public OdEdCommandStack
{
public:
  void addReactor(OdEdCommandStackReactor* reactor) override
  {
    if (!reactor)
      return;
    QMutexLocker lock(&m_mutex);
    for (const auto& r : m_reactors)
      if (r.get() == reactor)
        return;
    m_reactors.emplace_back(reactor);
    renewSnapshot();
  }

  void removeReactor(OdEdCommandStackReactor* reactor) override
  {
    OdEdCommandStackReactorPtr keep;
    QMutexLocker lock(&m_mutex);
    for (auto it = m_reactors.begin(); it != m_reactors.end(); ++it) {
      if (it->get() == reactor) {
        keep = *it;
        m_reactors.erase(it);
        renewSnapshot();
        break;
      }
    }
  }

  void addCommand(OdEdCommand* command) override
  {
    if (!command || command->globalName().isEmpty())
      throw OdError(eInvalidInput);
    const OdString group = command->groupName();
    const OdString name = command->globalName();
    {
      QMutexLocker lock(&m_mutex);
      // The index is kept up to date from one command to the next: commands defined by the
      // thousand (an add-on's) cost each the same.
      if (!m_indexed)
        makeIndex();
      Group* g = findGroup(group);
      if (!g) {
        m_groups.push_back(Group { group, {}, 0 });
        g = &m_groups.back();
      }
      const size_t gi = size_t(g - m_groups.data());
      const auto same = m_index.constFind(nameKey(name, m_lookupKey));
      if (same != m_index.constEnd())
        for (const Indexed& entry : same.value())
          if (entry.group == gi && (entry.kinds & kGlobal) && !g->commands[entry.command].isNull()
              && sameName(g->commands[entry.command]->globalName(), name))
            throw OdError(eDuplicateKey, OdString(QCoreApplication::translate("OdError", "Command %1 is already in group %2")
                                                    .arg(name.qstr(), group.qstr())));
      g->commands.emplace_back(command);
      addToIndex(gi, g->commands.size() - 1);
    }
    fire([&](OdEdCommandStackReactor* r) { r->commandAdded(command); });
  }

  OdEdCommandPtr lookupCmd(const OdString& commandName, int lookupFlags, const OdString& groupName) override
  {
    if (lookupFlags == 0)
      lookupFlags = kBoth;
    QMutexLocker lock(&m_mutex);
    // Every command typed or run by a script is looked up here, often more than once: through
    // the index of names rather than by asking every command for its names. A command keeps
    // its names while it is on the stack (a rename takes it off and puts it back); one whose
    // names changed all the same is caught by the check below and the index made again.
    for (int attempt = 0; attempt < 2; ++attempt) {
      if (!m_indexed)
        makeIndex();
      const auto found = m_index.constFind(nameKey(commandName, m_lookupKey));
      if (found == m_index.constEnd())
        return OdEdCommandPtr();
      bool stale = false;
      for (const Indexed& entry : found.value()) {
        if (!(entry.kinds & lookupFlags))
          continue;
        const Group& g = m_groups[entry.group];
        if (!groupName.isEmpty() && !sameName(g.name, groupName))
          continue;
        const OdEdCommandPtr& c = g.commands[entry.command];
        if (c.isNull())
          continue;
        if (((lookupFlags & kGlobal) && sameName(c->globalName(), commandName)) ||
            ((lookupFlags & kLocal) && sameName(c->localName(), commandName)))
          return c;
        stale = true;
        break;
      }
      if (!stale)
        return OdEdCommandPtr();
      m_indexed = false;
    }
    // Names that keep changing: the commands are asked one by one.
    for (const Group& g : m_groups) {
      if (!groupName.isEmpty() && g.name.iCompare(groupName) != 0)
        continue;
      for (const auto& c : g.commands) {
        if (c.isNull())
          continue;
        if ((lookupFlags & kGlobal) && c->globalName().iCompare(commandName) == 0)
          return c;
        if ((lookupFlags & kLocal) && c->localName().iCompare(commandName) == 0)
          return c;
      }
    }
    return OdEdCommandPtr();
  }

  void executeCommand(OdEdCommand* command, OdEdCommandContext* context) override
  {
    if (!command)
      throw OdError(eInvalidInput);
    OdEdCommandPtr keep(command);
    fire_commandWillStart(command, context);
    try {
      command->execute(context);
    } catch (const OdEdCancel&) {
      fire_commandCancelled(command, context);
      throw;
    } catch (...) {
      fire_commandFailed(command, context);
      throw;
    }
    fire_commandEnded(command, context);
  }

  void removeCmd(const OdString& groupName, const OdString& globalName) override
  {
    OdEdCommandPtr cmd;
    {
      QMutexLocker lock(&m_mutex);
      if (Group* g = findGroup(groupName))
        for (const auto& c : g->commands)
          if (!c.isNull() && c->globalName().iCompare(globalName) == 0)
            cmd = c;
    }
    if (cmd.isNull())
      throw OdError(eKeyNotFound, OdString(QCoreApplication::translate("OdError", "No command %1 in group %2")
                                             .arg(globalName.qstr(), groupName.qstr())));
    removeCmd(cmd.get());
  }

  void removeCmd(OdEdCommand* command) override
  {
    OdEdCommandPtr keep(command);
    {
      QMutexLocker lock(&m_mutex);
      if (!m_indexed)
        makeIndex();
      if (!m_where.contains(command))
        throw OdError(eKeyNotFound);
    }
    fire([&](OdEdCommandStackReactor* r) { r->commandWillBeRemoved(command); });
    QMutexLocker lock(&m_mutex);
    if (!m_indexed)
      makeIndex();
    // Its place is left empty (no other command moves, so the index stays true); a group
    // mostly empty is closed up, and one wholly empty goes.
    const QList<Place> places = m_where.values(command);
    m_where.remove(command);
    bool groupsChanged = false;
    for (const Place& place : places) {
      Group& g = m_groups[place.group];
      removeFromIndex(place.group, place.command, command);
      g.commands[place.command].release();
      ++g.holes;
      groupsChanged = groupsChanged || g.holes == g.commands.size() || (g.holes > 64 && 2 * g.holes > g.commands.size());
    }
    if (groupsChanged) {
      for (Group& g : m_groups)
        if (g.holes > 0 && g.holes < g.commands.size() && 2 * g.holes > g.commands.size()) {
          std::erase_if(g.commands, [](const OdEdCommandPtr& c) { return c.isNull(); });
          g.holes = 0;
        }
      std::erase_if(m_groups, [](const Group& g) { return g.holes == g.commands.size(); });
      m_indexed = false;
    }
  }

  void removeGroup(const OdString& groupName) override
  {
    std::vector<OdEdCommandPtr> commands;
    {
      QMutexLocker lock(&m_mutex);
      Group* g = findGroup(groupName);
      if (!g)
        throw OdError(eKeyNotFound, OdString(QCoreApplication::translate("OdError", "No command group %1").arg(groupName.qstr())));
      for (const auto& c : g->commands)
        if (!c.isNull())
          commands.push_back(c);
    }
    for (const auto& c : commands)
      fire([&](OdEdCommandStackReactor* r) { r->commandWillBeRemoved(c.get()); });
    QMutexLocker lock(&m_mutex);
    m_indexed = false;
    std::erase_if(m_groups, [&](const Group& g) { return g.name.iCompare(groupName) == 0; });
  }

  OdRxIteratorPtr newIterator() override
  {
    std::vector<OdEdCommandPtr> all;
    {
      QMutexLocker lock(&m_mutex);
      for (const Group& g : m_groups)
        for (const auto& c : g.commands)
          if (!c.isNull())
            all.push_back(c);
    }
    return makeIterator(std::move(all));
  }

  OdRxIteratorPtr newGroupIterator(const OdString& groupName) override
  {
    std::vector<OdEdCommandPtr> cmds;
    {
      QMutexLocker lock(&m_mutex);
      if (Group* g = findGroup(groupName))
        for (const auto& c : g->commands)
          if (!c.isNull())
            cmds.push_back(c);
    }
    return makeIterator(std::move(cmds));
  }

  OdStringArray groupNames() const override
  {
    QMutexLocker lock(&m_mutex);
    OdStringArray names;
    for (const Group& g : m_groups)
      names.append(g.name);
    return names;
  }

  void fire_commandWillStart(OdEdCommand* command, OdEdCommandContext* context) override
  {
    fire([&](OdEdCommandStackReactor* r) { r->commandWillStart(command, context); });
  }
  void fire_commandEnded(OdEdCommand* command, OdEdCommandContext* context) override
  {
    fire([&](OdEdCommandStackReactor* r) { r->commandEnded(command, context); });
  }
  void fire_commandCancelled(OdEdCommand* command, OdEdCommandContext* context) override
  {
    fire([&](OdEdCommandStackReactor* r) { r->commandCancelled(command, context); });
  }
  void fire_commandFailed(OdEdCommand* command, OdEdCommandContext* context) override
  {
    fire([&](OdEdCommandStackReactor* r) { r->commandFailed(command, context); });
  }
  OdEdCommandPtr fire_unknownCommand(const OdString& commandName, OdEdCommandContext* context) override
  {
    OdEdCommandPtr answer;
    fire([&](OdEdCommandStackReactor* r) {
      if (answer.isNull())
        answer = r->unknownCommand(commandName, context);
    });
    return answer;
  }

  void clear()
  {
    QMutexLocker lock(&m_mutex);
    m_groups.clear();
    m_indexed = false;
    m_where.clear();
    m_reactors.clear();
    renewSnapshot();
  }

private:
  struct Group
  {
    OdString name;
    std::vector<OdEdCommandPtr> commands; // null where a command was removed
    size_t holes = 0;                     // how many are null
  };

  // A command's place under one of its names: its group and its position there (the order in
  // which lookupCmd finds commands), and which of its names this is (kGlobal, kLocal or both).
  struct Indexed
  {
    size_t group;
    size_t command;
    int kinds;
  };

  // Where a command stands: its group and its position there.
  struct Place
  {
    size_t group;
    size_t command;
  };

  // Called under the lock.
  void makeIndex()
  {
    m_index.clear();
    m_where.clear();
    for (size_t gi = 0; gi < m_groups.size(); ++gi)
      for (size_t ci = 0; ci < m_groups[gi].commands.size(); ++ci)
        if (!m_groups[gi].commands[ci].isNull())
          addToIndex(gi, ci);
    m_indexed = true;
  }

  // Enters the command at (gi, ci) under each of its names, in the order of groups and
  // commands (called under the lock).
  void addToIndex(size_t gi, size_t ci)
  {
    OdEdCommand* command = m_groups[gi].commands[ci].get();
    m_where.insert(command, Place { gi, ci });
    const QString global = nameKey(command->globalName());
    const QString local = nameKey(command->localName());
    const auto enter = [&](const QString& key, int kinds) {
      std::vector<Indexed>& entries = m_index[key];
      auto at = entries.end();
      while (at != entries.begin() && (at - 1)->group > gi)
        --at;
      entries.insert(at, Indexed { gi, ci, kinds });
    };
    if (global == local) {
      enter(global, kBoth);
    } else {
      enter(global, kGlobal);
      enter(local, kLocal);
    }
  }

  // Takes the command at (gi, ci) out of the index under its present names (called under the
  // lock). Entries under names it had before are found empty by lookups and passed over.
  void removeFromIndex(size_t gi, size_t ci, OdEdCommand* command)
  {
    for (const QString& key : { nameKey(command->globalName()), nameKey(command->localName()) }) {
      const auto found = m_index.find(key);
      if (found == m_index.end())
        continue;
      std::erase_if(found.value(), [&](const Indexed& e) { return e.group == gi && e.command == ci; });
      if (found.value().empty())
        m_index.erase(found);
    }
  }

  Group* findGroup(const OdString& name)
  {
    for (Group& g : m_groups)
      if (g.name.iCompare(name) == 0)
        return &g;
    return nullptr;
  }

  static OdRxIteratorPtr makeIterator(std::vector<OdEdCommandPtr>&& cmds)
  {
    OdSmartPtr<CommandIterator> it = OdRxObjectImpl<CommandIterator>::createObject();
    it->init(std::move(cmds));
    return OdRxIteratorPtr(it.get());
  }

  // What an event is sent to, made again only when a reactor comes or goes (called under the
  // lock): every command run fires twice, and a copy of the list at each would take a
  // reference to every reactor.
  using Snapshot = std::shared_ptr<const std::vector<OdEdCommandStackReactorPtr>>;
  void renewSnapshot()
  {
    m_snapshot = m_reactors.empty() ? Snapshot() : std::make_shared<const std::vector<OdEdCommandStackReactorPtr>>(m_reactors);
  }

  // Notifies from the snapshot under the re-entrant lock; a reactor removed before its turn is
  // skipped. The snapshot keeps its reactors alive while it is sent to.
  template <class F>
  void fire(F f)
  {
    QMutexLocker lock(&m_mutex);
    const Snapshot snapshot = m_snapshot;
    if (!snapshot)
      return;
    for (const auto& r : *snapshot) {
      if (m_snapshot != snapshot) {
        bool registered = false;
        for (const auto& cur : m_reactors)
          registered = registered || cur.get() == r.get();
        if (!registered)
          continue;
      }
      f(r.get());
    }
  }

  std::vector<Group> m_groups;
  // The commands by the key of each of their names, in the order of the groups and of the
  // commands in them; kept up to date as commands come and go, made again after a group goes
  // or is closed up.
  QHash<QString, std::vector<Indexed>> m_index;
  QMultiHash<const OdEdCommand*, Place> m_where; // each command's place, kept with the index
  bool m_indexed = false;
  std::vector<OdEdCommandStackReactorPtr> m_reactors;
  Snapshot m_snapshot;
  QString m_lookupKey;   // the key of the name looked up last (its room is used again)
  mutable QRecursiveMutex m_mutex;
};

} // namespace

OdEdCommandStack* odedRegCmds()
{
  // Asked for by every command looked up and run: each thread keeps what it found until a
  // dictionary changes, as odedEditor does.
  thread_local OdRxRegistryEntryCache<OdEdCommandStack> stack;
  return stack.get(ODED_COMMAND_STACK_KEY);
}

OdEdCommandPtr odedFireUnknownCommand(const OdString& commandName, OdEdCommandContext* context)
{
  OdEdCommandStack* stack = odedRegCmds();
  return stack ? stack->fire_unknownCommand(commandName, context) : OdEdCommandPtr();
}

// Used by odInitialize: a new empty command stack.
OdEdCommandStackPtr odedCreateCommandStack()
{
  return OdEdCommandStackPtr(OdRxObjectImpl<CommandStack>::createObject().get());
}
