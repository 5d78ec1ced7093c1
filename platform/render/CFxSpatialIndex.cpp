#include "CFxSpatialIndex.h"

#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>
#include <boost/iterator/function_output_iterator.hpp>
#include <boost/iterator/transform_iterator.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;

namespace {
typedef bg::model::point<double, 2, bg::cs::cartesian> Point;
typedef bg::model::box<Point> RBox;
typedef std::pair<RBox, OdDbStub*> Value;
typedef bgi::rtree<Value, bgi::rstar<16>> Tree;

RBox toRBox(const CFxSpatialIndex::Box& b)
{
  return RBox(Point(b.minX, b.minY), Point(b.maxX, b.maxY));
}

// Ids in ascending id order. Each id's handle is read once: a comparison of ids reads both
// handles through the id table, which costs more than the sort itself on large answers.
typedef std::pair<OdUInt64, OdDbStub*> Keyed;

// Sorts by handle, then stub: a radix sort over the bytes that the largest handle uses (a
// drawing's handles are small numbers), the rare runs of one handle (ids of several drawings)
// then by stub.
void sortKeyed(std::vector<Keyed>& keyed)
{
  if (keyed.size() < 256) {
    std::sort(keyed.begin(), keyed.end());
    return;
  }
  OdUInt64 largest = 0;
  for (const Keyed& k : keyed)
    largest = std::max(largest, k.first);
  std::vector<Keyed> other(keyed.size());
  for (int shift = 0; shift < 64 && (largest >> shift) != 0; shift += 8) {
    std::size_t counts[257] = {};
    for (const Keyed& k : keyed)
      ++counts[((k.first >> shift) & 0xff) + 1];
    for (int b = 0; b < 256; ++b)
      counts[b + 1] += counts[b];
    for (const Keyed& k : keyed)
      other[counts[(k.first >> shift) & 0xff]++] = k;
    keyed.swap(other);
  }
  for (auto run = keyed.begin(); run != keyed.end();) {
    auto end = std::find_if(run + 1, keyed.end(), [&run](const Keyed& k) { return k.first != run->first; });
    if (end - run > 1)
      std::sort(run, end);
    run = end;
  }
}

// A drawing's handles are distinct and most of their range is taken: a large answer is put in
// order by setting each id in its handle's place in a table over the answer's range and reading
// the table back, without comparing or moving the ids a second time. False, with ids untouched,
// when the range is much wider than the answer or two ids share a handle (ids of several
// drawings): the sort decides those.
bool placeByHandle(const std::vector<Keyed>& keyed, std::vector<OdDbObjectId>& ids)
{
  if (keyed.size() < 256)
    return false;
  OdUInt64 smallest = keyed.front().first, largest = smallest;
  for (const Keyed& k : keyed) {
    smallest = std::min(smallest, k.first);
    largest = std::max(largest, k.first);
  }
  if (largest - smallest >= 4 * OdUInt64(keyed.size()))
    return false;
  std::vector<OdDbStub*> places(std::size_t(largest - smallest) + 1, nullptr);
  for (const Keyed& k : keyed) {
    OdDbStub*& slot = places[std::size_t(k.first - smallest)];
    if (slot)
      return false;
    slot = k.second;
  }
  ids.reserve(ids.size() + keyed.size());
  for (OdDbStub* stub : places)
    if (stub)
      ids.emplace_back(stub);
  return true;
}

void appendSorted(std::vector<Keyed>& keyed, std::vector<OdDbObjectId>& ids)
{
  if (placeByHandle(keyed, ids))
    return;
  sortKeyed(keyed);
  ids.reserve(ids.size() + keyed.size());
  for (const auto& k : keyed)
    ids.emplace_back(k.second);
}

Keyed keyOf(OdDbStub* stub)
{
  return { OdDbObjectId(stub).getHandle().value(), stub };
}

std::vector<OdDbObjectId> sortedIds(const std::vector<Value>& values)
{
  std::vector<Keyed> keyed;
  keyed.reserve(values.size());
  for (const Value& v : values)
    keyed.push_back(keyOf(v.second));
  std::vector<OdDbObjectId> ids;
  appendSorted(keyed, ids);
  return ids;
}
} // namespace

struct CFxSpatialIndex::Data
{
  Tree tree;
};

CFxSpatialIndex::Box CFxSpatialIndex::Box::FromCorners(double x1, double y1, double x2, double y2)
{
  return { std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2) };
}

bool CFxSpatialIndex::Box::IsValid() const
{
  return std::isfinite(minX) && std::isfinite(minY) && std::isfinite(maxX) && std::isfinite(maxY) && minX <= maxX
         && minY <= maxY;
}

CFxSpatialIndex::CFxSpatialIndex() : d(new Data) {}

CFxSpatialIndex::~CFxSpatialIndex() = default;

bool CFxSpatialIndex::Insert(const OdDbObjectId& id, const Box& box)
{
  if (id.isNull() || !box.IsValid())
    return false;
  d->tree.insert(Value(toRBox(box), id.stub()));
  return true;
}

bool CFxSpatialIndex::Remove(const OdDbObjectId& id, const Box& box)
{
  return box.IsValid() && d->tree.remove(Value(toRBox(box), id.stub())) > 0;
}

namespace {
std::vector<Value> valuesOf(const std::vector<std::pair<OdDbObjectId, CFxSpatialIndex::Box>>& entries)
{
  std::vector<Value> values;
  values.reserve(entries.size());
  for (const auto& e : entries)
    if (!e.first.isNull() && e.second.IsValid())
      values.emplace_back(toRBox(e.second), e.first.stub());
  return values;
}
} // namespace

void CFxSpatialIndex::Rebuild(const std::vector<std::pair<OdDbObjectId, Box>>& entries)
{
  const std::vector<Value> values = valuesOf(entries);
  d->tree = Tree(values.begin(), values.end());   // packed bulk load
}

void CFxSpatialIndex::Rebuild(std::vector<std::pair<OdDbObjectId, Box>>&& entries)
{
  // The entries are the caller's to spend: those left out are dropped in place, and the tree is
  // packed from the rest through a view that makes each one's value as it is read, without a
  // second array of them all.
  entries.erase(std::remove_if(entries.begin(), entries.end(),
                               [](const std::pair<OdDbObjectId, Box>& e) { return e.first.isNull() || !e.second.IsValid(); }),
                entries.end());
  d->tree.clear();
  const auto toValue = [](const std::pair<OdDbObjectId, Box>& e) { return Value(toRBox(e.second), e.first.stub()); };
  d->tree = Tree(boost::make_transform_iterator(entries.cbegin(), toValue),
                 boost::make_transform_iterator(entries.cend(), toValue));
  std::vector<std::pair<OdDbObjectId, Box>>().swap(entries);
}

void CFxSpatialIndex::Rebuild(std::size_t count, const std::function<std::pair<OdDbObjectId, Box>(std::size_t)>& entry)
{
  // Entries left out are skipped by a first pass over the numbers, so that the pack reads only
  // usable ones.
  std::vector<std::uint32_t> usable;
  usable.reserve(count);
  for (std::size_t i = 0; i < count; ++i)
  {
    const std::pair<OdDbObjectId, Box> e = entry(i);
    if (!e.first.isNull() && e.second.IsValid())
      usable.push_back(std::uint32_t(i));
  }
  d->tree.clear();
  // An iterator the pack keeps copies of: its function is assignable.
  struct ToValue
  {
    const std::function<std::pair<OdDbObjectId, Box>(std::size_t)>* entry;
    Value operator()(std::uint32_t i) const
    {
      const std::pair<OdDbObjectId, Box> e = (*entry)(i);
      return Value(toRBox(e.second), e.first.stub());
    }
  };
  const ToValue toValue{ &entry };
  d->tree = Tree(boost::make_transform_iterator(usable.cbegin(), toValue),
                 boost::make_transform_iterator(usable.cend(), toValue));
}

void CFxSpatialIndex::Clear() { d->tree.clear(); }

std::size_t CFxSpatialIndex::Size() const { return d->tree.size(); }

CFxSpatialIndex::Box CFxSpatialIndex::Bounds() const
{
  if (d->tree.empty())
    return { 1.0, 1.0, -1.0, -1.0 };
  const RBox b = d->tree.bounds();
  return { b.min_corner().get<0>(), b.min_corner().get<1>(), b.max_corner().get<0>(), b.max_corner().get<1>() };
}

std::vector<OdDbObjectId> CFxSpatialIndex::Intersecting(const Box& box) const
{
  std::vector<Value> found;
  if (box.IsValid())
    d->tree.query(bgi::intersects(toRBox(box)), std::back_inserter(found));
  return sortedIds(found);
}

std::vector<OdDbObjectId> CFxSpatialIndex::Within(const Box& box) const
{
  std::vector<Value> found;
  if (box.IsValid())
    d->tree.query(bgi::covered_by(toRBox(box)), std::back_inserter(found));
  return sortedIds(found);
}

void CFxSpatialIndex::Classify(const Box& box, std::vector<OdDbObjectId>& within,
                               std::vector<OdDbObjectId>& crossing) const
{
  if (!box.IsValid())
    return;
  const RBox query = toRBox(box);
  std::vector<Keyed> in, across;
  d->tree.query(bgi::intersects(query), boost::make_function_output_iterator([&](const Value& v) {
                  (bg::covered_by(v.first, query) ? in : across).push_back(keyOf(v.second));
                }));
  appendSorted(in, within);
  appendSorted(across, crossing);
}

std::vector<OdDbObjectId> CFxSpatialIndex::AtPoint(double x, double y, double tolerance) const
{
  const double t = std::fabs(tolerance);
  return Intersecting({ x - t, y - t, x + t, y + t });
}

std::vector<OdDbObjectId> CFxSpatialIndex::Nearest(double x, double y, std::size_t count) const
{
  std::vector<Value> found;
  if (count > 0 && std::isfinite(x) && std::isfinite(y))
    d->tree.query(bgi::nearest(Point(x, y), static_cast<unsigned>(std::min<std::size_t>(count, d->tree.size()))),
                  std::back_inserter(found));
  // Closest first.
  std::sort(found.begin(), found.end(), [&](const Value& a, const Value& b) {
    const double da = bg::comparable_distance(Point(x, y), a.first), db = bg::comparable_distance(Point(x, y), b.first);
    return da != db ? da < db : OdDbObjectId(a.second) < OdDbObjectId(b.second);
  });
  std::vector<OdDbObjectId> ids;
  for (const Value& v : found)
    ids.emplace_back(v.second);
  return ids;
}
