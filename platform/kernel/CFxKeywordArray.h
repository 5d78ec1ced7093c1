#pragma once
// CFxKeywordArray: the keywords of one prompt, in order. Each entry pairs the global name
// (with its leading "_", the same in every language) with the local, translated name that the
// user sees: ("_Window", "Window").
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

class CFxKeywordArray
{
public:
  void push_back(const QString& global, const QString& local) { m_pairs.emplace_back(global, local); }
  void clear() { m_pairs.clear(); }
  int size() const { return int(m_pairs.size()); }
  bool empty() const { return m_pairs.empty(); }
  const QString& global(int i) const { return m_pairs[size_t(i)].first; }
  const QString& local(int i) const { return m_pairs[size_t(i)].second; }
  QStringList locals() const
  {
    QStringList out;
    for (const auto& p : m_pairs)
      out << p.second;
    return out;
  }
  // Index of the first pair whose global name equals the text regardless of case, or -1.
  int indexOfGlobal(const QString& text) const;
  bool operator==(const CFxKeywordArray& o) const { return m_pairs == o.m_pairs; }

  // Fills the array from the engine's keyword string "Local1 Local2 _Global1 Global2". A string
  // without "_" names each word as its own global name. Returns 5100, or -5001 with the array
  // empty when the two halves hold different numbers of words. An empty string leaves the
  // array untouched.
  static int ParseKeywordList(const QString& keywords, CFxKeywordArray& out);

private:
  std::vector<std::pair<QString, QString>> m_pairs;
};
