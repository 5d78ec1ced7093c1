#include "CFxPickIndex.h"

#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>
#include <boost/iterator/function_output_iterator.hpp>
#include <map>

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;
using BgPoint = bg::model::point<double, 2, bg::cs::cartesian>;
using BgBox = bg::model::box<BgPoint>;

namespace {
BgBox ToBox(const QRectF& r)
{
  return BgBox(BgPoint(r.left(), r.top()), BgPoint(r.right(), r.bottom()));
}
}  // namespace

struct CFxPickIndex::Tree
{
  using Value = std::pair<BgBox, const CFxPickShape*>;
  bgi::rtree<Value, bgi::rstar<16>> rtree;
  // Insertion order, then the shape; the id leads to the order number.
  std::map<quint64, std::unique_ptr<CFxPickShape>> byOrder;
  std::unordered_map<OdDbStub*, quint64> orderOf;
  quint64 next = 0;
};

CFxPickIndex::CFxPickIndex() : m_tree(std::make_unique<Tree>()) {}
CFxPickIndex::~CFxPickIndex() = default;

void CFxPickIndex::Insert(const CFxPickShape& shape)
{
  Remove(shape.Id());
  if (shape.IsEmpty())
    return;
  auto owned = std::make_unique<CFxPickShape>(shape);
  m_tree->rtree.insert({ ToBox(owned->Bounds()), owned.get() });
  const quint64 order = m_tree->next++;
  m_tree->orderOf[shape.Id().stub()] = order;
  m_tree->byOrder[order] = std::move(owned);
}

bool CFxPickIndex::Remove(OdDbObjectId id)
{
  const auto it = m_tree->orderOf.find(id.stub());
  if (it == m_tree->orderOf.end())
    return false;
  const auto shape = m_tree->byOrder.find(it->second);
  m_tree->rtree.remove(Tree::Value(ToBox(shape->second->Bounds()), shape->second.get()));
  m_tree->byOrder.erase(shape);
  m_tree->orderOf.erase(it);
  return true;
}

void CFxPickIndex::Clear()
{
  m_tree = std::make_unique<Tree>();
}

size_t CFxPickIndex::Size() const
{
  return m_tree->byOrder.size();
}

void CFxPickIndex::Query(const QRectF& box, std::vector<const CFxPickShape*>& out) const
{
  const QRectF r = box.normalized();
  m_tree->rtree.query(bgi::intersects(ToBox(r)),
                      boost::make_function_output_iterator([&out](const Tree::Value& v) { out.push_back(v.second); }));
}

void CFxPickIndex::All(std::vector<const CFxPickShape*>& out) const
{
  out.reserve(out.size() + m_tree->byOrder.size());
  for (const auto& [order, shape] : m_tree->byOrder)
    out.push_back(shape.get());
}

const CFxPickShape* CFxPickIndex::Last() const
{
  return m_tree->byOrder.empty() ? nullptr : m_tree->byOrder.rbegin()->second.get();
}
