#pragma once
// CFxHistoryList: values remembered oldest first, with a browse position from 0 to the number
// of values (at the end except while the user browses). A value equal to the newest one is
// not added again. The list keeps at most its limit of values: adding beyond it drops the
// oldest, so a document's lists do not grow for the document's whole life.
#include <deque>
#include <functional>

template <class T>
class CFxHistoryList
{
public:
  using Equal = std::function<bool(const T&, const T&)>;

  explicit CFxHistoryList(size_t limit = 1000, Equal equal = [](const T& a, const T& b) { return a == b; })
      : m_limit(limit ? limit : 1), m_equal(std::move(equal))
  {
  }

  void Add(const T& value)
  {
    if (!m_values.empty() && m_equal(m_values.back(), value))
      return;
    m_values.push_back(value);
    while (m_values.size() > m_limit)
      m_values.pop_front();
    m_pos = m_values.size();
  }
  // Back one step; at the oldest value it stays there. False for an empty list.
  bool Previous(T& value)
  {
    if (m_values.empty())
      return false;
    if (m_pos > m_values.size())
      m_pos = m_values.size();
    if (m_pos > 0)
      --m_pos;
    value = m_values[m_pos];
    return true;
  }
  // Forward one step; past the newest value nothing is given and the position stays at the end.
  bool Next(T& value)
  {
    if (m_values.empty())
      return false;
    if (m_pos < m_values.size())
      ++m_pos;
    if (m_pos >= m_values.size()) {
      m_pos = m_values.size();
      return false;
    }
    value = m_values[m_pos];
    return true;
  }
  void ResetPosition() { m_pos = m_values.size(); }
  size_t Position() const { return m_pos; }
  size_t Size() const { return m_values.size(); }
  bool IsEmpty() const { return m_values.empty(); }
  const T& Newest() const { return m_values.back(); }
  const T& At(size_t i) const { return m_values[i]; }
  void Clear() { m_values.clear(); }

private:
  std::deque<T> m_values;
  size_t m_pos = 0;
  size_t m_limit;
  Equal m_equal;
};
