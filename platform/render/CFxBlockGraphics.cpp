/*
 * Keeps the display lists of blocks in a deque and finds them through a multimap from key to
 * serial, all under one mutex. The lock is not held between Find and Add, so Add searches again
 * before it keeps a list. A serial is a list's position in the deque plus a base that Clear moves
 * on.
 */
#include "CFxBlockGraphics.h"

namespace {

bool serves(const CFxBlockGraphics::List& list, double scale)
{
  return !list.dashed || list.scale == scale;
}

} // namespace

std::uint32_t CFxBlockGraphics::Find(const Key& key, double scale) const
{
  std::lock_guard<std::mutex> hold(m_lock);
  const auto range = m_byKey.equal_range(key);
  for (auto it = range.first; it != range.second; ++it)
    if (serves(m_lists[it->second - m_base - 1], scale))
      return it->second;
  return 0;
}

std::uint32_t CFxBlockGraphics::Add(const Key& key, List list)
{
  std::lock_guard<std::mutex> hold(m_lock);
  const auto range = m_byKey.equal_range(key);
  for (auto it = range.first; it != range.second; ++it)
    if (serves(m_lists[it->second - m_base - 1], list.scale))
      return it->second;
  const std::size_t points = list.graphics.points.size();
  // The new serial must also fit 32 bits, since m_base grows with each Clear while the two limits
  // start over.
  if (m_lists.size() >= kMaxLists || m_points + points > kMaxPoints
      || m_base + m_lists.size() + 1 >= std::uint32_t(0xFFFFFFFFu))
    return 0;
  m_points += points;
  m_lists.push_back(std::move(list));
  const std::uint32_t serial = m_base + std::uint32_t(m_lists.size());
  m_byKey.emplace(key, serial);
  return serial;
}

const CFxBlockGraphics::List* CFxBlockGraphics::Get(std::uint32_t serial) const
{
  std::lock_guard<std::mutex> hold(m_lock);
  if (serial <= m_base || serial - m_base > m_lists.size())
    return nullptr;
  // A deque's push_back moves no element, so the pointer stays good after the lock is released.
  return &m_lists[serial - m_base - 1];
}

void CFxBlockGraphics::Clear()
{
  std::lock_guard<std::mutex> hold(m_lock);
  // With a base of 0 and 3 lists the base becomes 3, so the next serial is 4 and Get refuses 1 to
  // 3.
  m_base += std::uint32_t(m_lists.size());
  m_lists.clear();
  m_byKey.clear();
  m_points = 0;
}

std::size_t CFxBlockGraphics::Count() const
{
  std::lock_guard<std::mutex> hold(m_lock);
  return m_lists.size();
}

std::size_t CFxBlockGraphics::MemoryBytes() const
{
  std::lock_guard<std::mutex> hold(m_lock);
  std::size_t bytes = sizeof(*this) + m_byKey.size() * 64;
  for (const List& l : m_lists) {
    bytes += sizeof(List) + l.graphics.runs.capacity() * sizeof(CFxEntityGraphics::Run)
             + l.graphics.points.capacity() * sizeof(QPointF) + l.graphics.texts.capacity() * sizeof(CFxEntityGraphics::Text)
             + l.outline.capacity() * sizeof(QPointF);
    for (const CFxEntityGraphics::Text& t : l.graphics.texts)
      bytes += std::size_t(t.text.capacity()) * sizeof(QChar) + 16;
  }
  return bytes;
}
