// CFxAPIImpl: the records of the drawing's tables and dictionaries as chains, and the calls
// that walk, find, change, make, delete and test them.
//
// A record chain begins with group 0 (the table name) and group 2 (the record name); the
// groups that follow are given per table by the rows below. Values come from the record's own
// accessors where it has them, otherwise from the groups it files out (a record that keeps its
// values as its file gave them), with the default a new record has when it files none.
#include "CFxAPIImpl.h"

#include "CFxBagFilerImpl.h"
#include "CFxDatabase.h"
#include "CFxKVTCache.h"
#include "CFxUtils.h"
#include "KVTChains.h"
#include "KVTText.h"
#include "OdDbAuditInfo.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbDatabase.h"
#include "OdDbDictionary.h"
#include "OdDbDimStyleTableRecord.h"
#include "OdDbHandle.h"
#include "OdDbKeptTags.h"
#include "OdDbLayerTableRecord.h"
#include "OdDbLinetypeTableRecord.h"
#include "OdDbResBufFiler.h"
#include "OdDbSymbolTable.h"
#include "OdDbSymbolTableRecord.h"
#include "OdDbTextStyleTableRecord.h"
#include "OdDbUCSTableRecord.h"
#include "OdDbViewTableRecord.h"
#include "OdDmUtil.h"
#include "OdError.h"
#include "OdResBuf.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <map>

namespace {

constexpr int kOk = KVT_RESULT_OK;
constexpr int kFailed = KVT_RESULT_ERROR;
constexpr int kNo = 5000;
constexpr int kInvalidName = 5019;

// Frees the chain's first -3 group and everything behind it (its extended data); the rest of
// the chain, null when it began there.
kvt_resbufW* CutExtendedData(kvt_resbufW* chain)
{
  kvt_resbufW** link = &chain;
  while (*link && (*link)->restype != -3)
    link = &(*link)->next;
  KVTChain::Free(*link);
  *link = nullptr;
  return chain;
}

// A group of a record chain taken from the record's filed groups: the code, and the value
// when the record files none (a constant group has no filed value: it always gives the default).
struct FiledGroup
{
  short code;
  double fallback;
  bool constant = false;
};

// VIEW after its flags (the UCS association and the UCS record are added by the writer).
constexpr FiledGroup kViewGroups[] = {
  {40, 1.0}, {10, 0.0}, {41, 1.0}, {11, 0.0}, {12, 0.0}, {42, 50.0}, {43, 0.0}, {44, 0.0},
  {50, 0.0}, {71, 0.0, true},
};
constexpr FiledGroup kViewUcsGroups[] = {{110, 0.0}, {111, 0.0}, {112, 0.0}};
constexpr FiledGroup kViewEndGroups[] = {{79, 0.0, true}, {146, 0.0, true}};

constexpr FiledGroup kViewportGroups[] = {
  {10, 0.0}, {11, 1.0}, {12, 0.0}, {13, 0.0}, {14, 0.5}, {15, 0.5}, {16, 0.0}, {17, 0.0},
  {40, 1.0}, {41, 1.0}, {42, 50.0}, {43, 0.0}, {44, 0.0}, {50, 0.0}, {51, 0.0}, {71, 0.0},
  {72, 1000.0}, {73, 1.0}, {74, 3.0}, {75, 0.0}, {76, 0.0}, {77, 0.0}, {78, 0.0}, {65, 1.0},
  {110, 0.0}, {111, 0.0}, {112, 0.0}, {79, 0.0}, {146, 0.0},
};

// DIMSTYLE: the values of a new style (the drawing's defaults) where the record files none.
constexpr FiledGroup kDimStyleTexts[] = {{3, 0.0}, {4, 0.0}};
constexpr FiledGroup kDimStyleNumbers[] = {
  {40, 1.0}, {41, 0.18}, {42, 0.0625}, {43, 0.38}, {44, 0.18}, {45, 0.0}, {46, 0.0},
  {47, 0.0}, {48, 0.0}, {140, 0.18}, {141, 0.09}, {142, 0.0}, {143, 25.4}, {144, 1.0},
  {145, 0.0}, {146, 1.0}, {147, 0.09}, {71, 0.0}, {72, 0.0}, {73, 1.0}, {74, 1.0}, {75, 0.0},
  {76, 0.0}, {77, 0.0}, {78, 0.0}, {170, 0.0}, {171, 2.0}, {172, 0.0}, {173, 0.0}, {174, 0.0},
  {175, 0.0}, {176, 0.0}, {177, 0.0}, {178, 0.0}, {270, 2.0}, {271, 4.0}, {272, 4.0},
  {273, 2.0}, {274, 2.0},
};
constexpr FiledGroup kDimStyleUnits[] = {
  {275, 0.0}, {280, 0.0}, {281, 0.0}, {282, 0.0}, {283, 1.0}, {284, 0.0}, {285, 0.0}, {286, 0.0},
};

// The groups an object files out, by code (the first of each code, and every one in order):
// those its class writes, then those it keeps as its file gave them without reading them.
class FiledGroups
{
public:
  explicit FiledGroups(const OdDbObject* object)
  {
    OdDbDatabase* database = object->database();
    OdDbResBufFilerPtr filer = OdDbResBufFiler::createWriter(database);
    object->dxfOutFields(filer.get());
    m_chain = filer->result();
    for (OdResBuf* rb = m_chain.get(); rb; rb = rb->next())
      m_all.push_back(rb);
    const OdDbKeptTags kept(object->dxfExtraTags());
    for (std::size_t i = 0; i < kept.size();) {
      const int code = kept.code(i);
      OdResBufPtr rb;
      std::size_t next = i + 1;
      switch (KVTChain::ValueClass(code)) {
      case 5005: rb = OdResBuf::newRb(code, kept.text(i)); break;
      case 5001: case 5004: rb = OdResBuf::newRb(code, kept.real(i)); break;
      case 5003: case 5010: rb = OdResBuf::newRb(code, OdInt32(kept.integer(i))); break;
      case 5009: rb = OdResBuf::newRb(code, kept.point(i, &next)); break;
      case 5006: {
        rb = OdResBuf::newRb(code);
        const OdDbObjectId id = database ? database->getOdDbObjectId(OdDbHandle(kept.text(i))) : OdDbObjectId();
        rb->setObjectId(id);
        break;
      }
      default: break;
      }
      if (!rb.isNull()) {
        m_all.push_back(rb.get());
        m_kept.push_back(rb);
      }
      i = std::max(next, i + 1);
    }
  }
  const OdResBuf* First(int code) const
  {
    for (const OdResBuf* rb : m_all)
      if (rb->restype() == code)
        return rb;
    return nullptr;
  }
  std::vector<const OdResBuf*> All(int code) const
  {
    std::vector<const OdResBuf*> found;
    for (const OdResBuf* rb : m_all)
      if (rb->restype() == code)
        found.push_back(rb);
    return found;
  }
  double Number(int code, double fallback) const
  {
    const OdResBuf* rb = First(code);
    if (!rb)
      return fallback;
    const int cls = KVTChain::ValueClass(code);
    return cls == 5001 || cls == 5004 ? rb->getDouble() : double(rb->getInt64());
  }
  OdString Text(int code) const
  {
    const OdResBuf* rb = First(code);
    return rb ? rb->getString() : OdString();
  }

private:
  OdResBufPtr m_chain;
  std::vector<OdResBufPtr> m_kept;
  std::vector<const OdResBuf*> m_all;
};

// Builds a record chain node by node; a node that cannot be made fails the whole chain.
class RecordChain
{
public:
  ~RecordChain() { KVTChain::Free(m_chain.Take()); }
  bool Ok() const { return m_ok; }
  void Fail() { m_ok = false; }
  kvt_resbufW* Take() { return m_ok ? m_chain.Take() : nullptr; }

  void Text(int code, const QString& text)
  {
    if (kvt_resbufW* node = Node(code); node && !KVTChain::SetText(node, text))
      m_ok = false;
  }
  void Number(int code, double value)
  {
    kvt_resbufW* node = Node(code);
    if (!node)
      return;
    switch (KVTChain::ValueClass(code)) {
    case 5003: node->value.int16 = std::int16_t(value); break;
    case 5010: node->value.int32 = std::int32_t(value); break;
    case 5009: node->value.point[0] = node->value.point[1] = node->value.point[2] = value; break;
    default: node->value.real = value; break;
    }
  }
  void Point(int code, const OdGePoint3d& p) { SetPoint(code, p.x, p.y, p.z); }
  void Point(int code, const OdGeVector3d& v) { SetPoint(code, v.x, v.y, v.z); }
  // An object's entity name; false (and the chain fails) when it cannot be named.
  bool Name(int code, const OdDbObjectId& id)
  {
    kvt_resbufW* node = Node(code);
    if (node && (id.isNull() || CFxAPI::GetADSName(id, node->value.name) != kOk))
      m_ok = false;
    return m_ok;
  }
  // A group as the record files it, or its default.
  void Filed(const FiledGroups& groups, const FiledGroup& group)
  {
    const OdResBuf* rb = group.constant ? nullptr : groups.First(group.code);
    switch (KVTChain::ValueClass(group.code)) {
    case 5005:
      Text(group.code, rb ? rb->getString().qstr() : QString());
      break;
    case 5009:
      if (rb)
        Point(group.code, rb->getPoint3d());
      else
        SetPoint(group.code, group.fallback, group.fallback, group.code == 16 || group.code == 11 ? 1.0 : group.fallback);
      break;
    default:
      Number(group.code, rb ? groups.Number(group.code, group.fallback) : group.fallback);
      break;
    }
  }
  template <size_t N>
  void Filed(const FiledGroups& groups, const FiledGroup (&rows)[N])
  {
    for (const FiledGroup& group : rows)
      Filed(groups, group);
  }

private:
  kvt_resbufW* Node(int code)
  {
    if (!m_ok)
      return nullptr;
    kvt_resbufW* node = KVTChain::NewW(code);
    if (!node) {
      m_ok = false;
      return nullptr;
    }
    m_chain.Link(node);
    return node;
  }
  void SetPoint(int code, double x, double y, double z)
  {
    if (kvt_resbufW* node = Node(code)) {
      node->value.point[0] = x;
      node->value.point[1] = y;
      node->value.point[2] = z;
    }
  }

  KVTChain::Builder<kvt_resbufW> m_chain;
  bool m_ok = true;
};

int DependencyFlags(const OdDbSymbolTableRecord* record)
{
  return (record->isDependent() ? 16 : 0) | (record->isResolved() ? 32 : 0);
}

// The table name (group 0, upper-cased) and the record name (group 2) of a record chain.
int ChainNames(const kvt_resbufW* chain, QString& table, QString& record)
{
  if (!chain || KVTChain::Length(chain) < 0)
    return kFailed;
  bool haveTable = false;
  bool haveRecord = false;
  for (const kvt_resbufW* node = chain; node; node = node->next) {
    if (node->restype == 0 && !haveTable) {
      table = KVTChain::Text(node).trimmed().toUpper();
      haveTable = true;
    } else if (node->restype == 2 && !haveRecord) {
      record = KVTChain::Text(node);
      haveRecord = true;
    }
  }
  return haveTable && haveRecord && !table.isEmpty() ? kOk : kFailed;
}

// Whether a chain for a layer names a linetype the drawing lacks (group 6): a layer is never
// given one it was not asked for in place of a name that does not exist.
bool NamesMissingLinetype(OdDbDatabase* database, const QString& table, const kvt_resbufW* chain)
{
  if (table != QLatin1String("LAYER"))
    return false;
  for (const kvt_resbufW* node = chain; node; node = node->next) {
    if (node->restype != 6)
      continue;
    OdDbSymbolTablePtr linetypes = OdDbSymbolTable::cast(database->getLinetypeTableId().openObject());
    return linetypes.isNull() || !node->value.string || !linetypes->has(OdString(KVTChain::Text(node)));
  }
  return false;
}

bool IsLive(const OdDbObjectId& id, OdRxClass* kind)
{
  if (id.isNull() || id.isErased())
    return false;
  try {
    const OdDbObjectPtr object = id.openObject();
    return !object.isNull() && object->isKindOf(kind);
  } catch (const OdError&) {
    return false;
  }
}

// The audit of a record made from an add-on's chain: what it refers to is a record of the
// right table, and its sizes and axes are ones a drawing can use. Each fault is counted in
// the audit info; nothing is fixed and nothing printed.
void AuditRecord(const OdDbObject* object, OdDbAuditInfo& audit)
{
  const auto check = [&](bool sound) {
    if (!sound)
      audit.errorsFound(1);
  };
  const FiledGroups filed(object);
  if (OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::cast(object); !layer.isNull()) {
    // No linetype is the layer's default (Continuous).
    check(layer->linetypeObjectId().isNull() || IsLive(layer->linetypeObjectId(), OdDbLinetypeTableRecord::desc()));
  } else if (OdDbLinetypeTableRecordPtr linetype = OdDbLinetypeTableRecord::cast(object); !linetype.isNull()) {
    check(std::isfinite(linetype->patternLength()) && linetype->patternLength() >= 0.0);
  } else if (OdDbTextStyleTableRecordPtr style = OdDbTextStyleTableRecord::cast(object); !style.isNull()) {
    check(std::isfinite(style->textSize()) && style->textSize() >= 0.0);
    check(std::isfinite(style->xScale()) && style->xScale() > 0.0);
  } else if (OdDbUCSTableRecordPtr ucs = OdDbUCSTableRecord::cast(object); !ucs.isNull()) {
    const OdGeVector3d x = ucs->xAxis();
    const OdGeVector3d y = ucs->yAxis();
    const double lengths = x.length() * y.length();
    check(std::isfinite(lengths) && lengths > 1e-12 && std::abs(x.dotProduct(y)) <= 1e-9 * lengths);
  } else if (OdDbDimStyleTableRecordPtr dimension = OdDbDimStyleTableRecord::cast(object); !dimension.isNull()) {
    // The text style the dimensions are written in.
    if (const OdResBuf* rb = filed.First(340)) {
      const OdDbObjectId textStyle = rb->getObjectId(object->database());
      check(textStyle.isNull() || IsLive(textStyle, OdDbTextStyleTableRecord::desc()));
    }
  } else if (OdDbViewTableRecordPtr view = OdDbViewTableRecord::cast(object); !view.isNull()) {
    for (int code : {40, 41}) {
      const double size = filed.Number(code, 1.0);
      check(std::isfinite(size) && size > 0.0);
    }
  }
}

// The object's data filed out through the entity-data filer, without its binary chunks
// (310-319), which no chain handed to an add-on carries; null when it files nothing. Engine
// errors of the filing go to the caller.
kvt_resbufW* FileOut(const OdDbObject* object, bool withDefaultValues)
{
  CFxBagFilerImplPtr filer = CFxBagFilerImpl::createObject();
  filer->Attach(object->database(), OdDb::vAC24, static_cast<kvt_resbufW*>(nullptr));
  filer->SetIncludesDefaultValues(withDefaultValues);
  object->dxfOut(filer.get());
  kvt_resbufW* chain = filer->GetChain();
  for (kvt_resbufW** link = &chain; *link;) {
    kvt_resbufW* node = *link;
    if (node->restype >= 310 && node->restype <= 319) {
      *link = node->next;
      node->next = nullptr;
      KVTChain::Free(node);
    } else {
      link = &node->next;
    }
  }
  return chain;
}

} // namespace

namespace {

// The item of the entity data cache that keeps the object's chains; null when nothing is kept:
// an object open for write (or in no drawing) may change before anyone hears of it, and once
// the items are all taken, an object without one is filed out as it is (nothing is attached to
// it that would keep nothing).
CFxKVTCache* CacheItemOf(const OdDbObject* object)
{
  if (!object->isDBRO() || object->isWriteEnabled())
    return nullptr;
  const CFxObjectCache* cache = CFxObjectCache::Get(object, false);
  CFxKVTCache* item = cache ? dynamic_cast<CFxKVTCache*>(cache->GetCacheItem(CFxKVTCache::GetCacheType())) : nullptr;
  if (!item && CFxKVTCache::LiveCount() < CFxKVTCache::kMaxItems)
    item = CFxKVTCache::ForObject(object);
  return item;
}

} // namespace

kvt_resbufW* CFxAPIImpl::ObjectDataW(const OdDbObject* object)
{
  CFxKVTCache* item = CacheItemOf(object);
  if (item && item->PlainChain())
    if (kvt_resbufW* copy = item->CopyChain())
      return copy;
  kvt_resbufW* data = FileOut(object, false);
  if (!data)
    return nullptr;
  if (!item)
    return data;
  if (!item->StoreChain(object, data, this)) {
    // What it refers to could not be followed: nothing is kept that a change of those could
    // leave stale.
    item->Invalidate();
    return data;
  }
  return item->CopyChain();
}

kvt_resbufW* CFxAPIImpl::ObjectDataWithDefaultsW(const OdDbObject* object)
{
  CFxKVTCache* item = CacheItemOf(object);
  if (item && item->ChainWithDefaults())
    return const_cast<kvt_resbufW*>(item->ChainWithDefaults());
  kvt_resbufW* data = FileOut(object, true);
  if (data && item && !item->StoreChainWithDefaults(object, data, this))
    item->Invalidate();
  return data;
}

kvt_resbufW* CFxAPIImpl::EntityDataW(const OdDbObjectId& id, bool openErased, bool withExtendedData)
{
  if (id.isNull())
    return nullptr;
  try {
    OdDbObjectPtr object = id.openObject(OdDb::kForRead, openErased);
    if (object.isNull())
      return nullptr;
    kvt_resbufW* data = ObjectDataW(object.get());
    if (!withExtendedData)
      data = CutExtendedData(data);
    if (!data)
      return nullptr;
    kvt_resbufW* head = KVTChain::NewW(-1);
    if (!head || GetADSName(id, head->value.name) != kOk) {
      KVTChain::Free(head);
      KVTChain::Free(data);
      return nullptr;
    }
    head->next = data;
    return head;
  } catch (const OdError&) {
    return nullptr;
  }
}

kvt_resbufW* CFxAPIImpl::RecordToList(const OdDbObjectId& tableId, const OdDbObjectId& recordId)
{
  OdDbDatabase* database = Drawing();
  if (!database || tableId.isNull() || recordId.isNull())
    return nullptr;
  try {
    OdDbObjectPtr object = recordId.openObject(OdDb::kForRead);
    if (object.isNull())
      return nullptr;
    OdDbSymbolTableRecordPtr record = OdDbSymbolTableRecord::cast(object.get());
    const bool groupEntry = tableId == database->getGroupDictionaryId(false);
    if (record.isNull() && !groupEntry)
      return EntityDataW(recordId, false);

    RecordChain chain;
    QString tableName;
    QString recordName = record.isNull() ? QString() : record->getName().qstr();
    if (groupEntry) {
      tableName = QStringLiteral("GROUP");
      OdDbDictionaryPtr groups = OdDbDictionary::cast(tableId.openObject());
      recordName = groups.isNull() ? QString() : groups->nameAt(recordId).qstr();
    } else if (tableId == database->getBlockTableId()) {
      tableName = QStringLiteral("BLOCK");
    } else if (tableId == database->getLayerTableId()) {
      tableName = QStringLiteral("LAYER");
    } else if (tableId == database->getLinetypeTableId()) {
      tableName = QStringLiteral("LTYPE");
    } else if (tableId == database->getTextStyleTableId()) {
      tableName = QStringLiteral("STYLE");
    } else if (tableId == database->getUCSTableId()) {
      tableName = QStringLiteral("UCS");
    } else if (tableId == database->getViewTableId()) {
      tableName = QStringLiteral("VIEW");
    } else if (tableId == database->getViewportTableId()) {
      tableName = QStringLiteral("VPORT");
    } else if (tableId == database->getRegAppTableId()) {
      tableName = QStringLiteral("APPID");
    } else if (tableId == database->getDimStyleTableId()) {
      tableName = QStringLiteral("DIMSTYLE");
    } else {
      return EntityDataW(recordId, false);
    }
    chain.Text(0, tableName);
    chain.Text(2, recordName);
    const FiledGroups filed(object.get());

    if (tableName == QLatin1String("BLOCK")) {
      OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(object.get());
      if (block.isNull() || block->isLayout())
        return nullptr;
      int flags = DependencyFlags(block.get());
      flags |= block->isAnonymous() ? 1 : 0;
      flags |= block->hasAttributeDefinitions() ? 2 : 0;
      flags |= block->isFromExternalReference() ? 4 : 0;
      flags |= (block->blockFlags() & 8);
      chain.Number(70, flags);
      if (!block->comments().isEmpty())
        chain.Text(4, block->comments().qstr());
      chain.Point(10, block->origin());
      if (block->isFromExternalReference())
        chain.Text(1, block->pathName().qstr());
      OdDbObjectId first;
      for (const OdDbObjectId& id : block->entityIds())
        if (!id.isErased()) {
          first = id;
          break;
        }
      chain.Name(-2, first.isNull() ? block->blockEndId() : first);
    } else if (tableName == QLatin1String("LAYER")) {
      OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::cast(object.get());
      int flags = DependencyFlags(layer.get()) | (layer->isFrozen() ? 1 : 0) | (layer->isLocked() ? 4 : 0);
      chain.Number(70, flags);
      const int colour = std::abs(int(layer->colorIndex()));
      chain.Number(62, layer->isOff() ? -colour : colour);
      QString linetype = QStringLiteral("Continuous");
      if (OdDbSymbolTableRecordPtr lt = OdDbSymbolTableRecord::cast(layer->linetypeObjectId().openObject()); !lt.isNull())
        linetype = lt->getName().qstr();
      chain.Text(6, linetype);
    } else if (tableName == QLatin1String("LTYPE")) {
      OdDbLinetypeTableRecordPtr linetype = OdDbLinetypeTableRecord::cast(object.get());
      chain.Number(70, DependencyFlags(linetype.get()));
      chain.Text(3, linetype->comments().qstr());
      chain.Number(72, 65);
      chain.Number(73, double(linetype->dashes().size()));
      chain.Number(40, linetype->patternLength());
      for (const auto& dash : linetype->dashes())
        chain.Number(49, dash.length);
    } else if (tableName == QLatin1String("STYLE")) {
      OdDbTextStyleTableRecordPtr style = OdDbTextStyleTableRecord::cast(object.get());
      int flags = DependencyFlags(style.get()) | (style->isShapeFile() ? 1 : 0) | (style->isVertical() ? 4 : 0);
      chain.Number(70, flags);
      chain.Number(40, style->textSize());
      chain.Number(41, style->xScale());
      chain.Number(50, style->obliquingAngle());
      chain.Number(71, int(filed.Number(71, 0)) & 6);
      chain.Number(42, style->priorSize());
      chain.Text(3, style->fileName().qstr());
      chain.Text(4, style->bigFontFileName().qstr());
    } else if (tableName == QLatin1String("UCS")) {
      OdDbUCSTableRecordPtr ucs = OdDbUCSTableRecord::cast(object.get());
      chain.Point(10, ucs->origin());
      chain.Point(11, ucs->xAxis());
      chain.Point(12, ucs->yAxis());
      chain.Number(79, 0);
      chain.Number(146, 0.0);
    } else if (tableName == QLatin1String("VIEW")) {
      chain.Number(70, DependencyFlags(record.get()) | (int(filed.Number(70, 0)) & 1));
      chain.Filed(filed, kViewGroups);
      const bool withUcs = filed.Number(72, 0) != 0;
      chain.Number(72, withUcs ? 1 : 0);
      chain.Filed(filed, kViewUcsGroups);
      if (withUcs) {
        const OdResBuf* ucs = filed.First(345);
        chain.Name(340, ucs ? ucs->getObjectId(database) : OdDbObjectId());
      }
      chain.Filed(filed, kViewEndGroups);
    } else if (tableName == QLatin1String("VPORT")) {
      chain.Number(70, DependencyFlags(record.get()));
      chain.Filed(filed, kViewportGroups);
    } else if (tableName == QLatin1String("APPID")) {
      chain.Number(70, DependencyFlags(record.get()));
    } else if (tableName == QLatin1String("DIMSTYLE")) {
      chain.Number(70, DependencyFlags(record.get()));
      chain.Filed(filed, kDimStyleTexts);
      // The arrows (DIMBLK, DIMBLK1, DIMBLK2) by name: as an older file gives them, else the
      // name of the arrow's block that a newer file refers to (342, 343, 344).
      for (int code : {5, 6, 7}) {
        QString arrow = filed.Text(code).qstr();
        if (const OdResBuf* block = filed.First(337 + code); arrow.isEmpty() && block)
          try {
            arrow = OdDmUtil::arrowName(block->getObjectId(database)).qstr();
          } catch (const OdError&) {
            // A reference to anything but a block: no arrow by name.
          }
        chain.Text(code, arrow);
      }
      chain.Filed(filed, kDimStyleNumbers);
      // The text style: the style's own, else the drawing's first (the standard one).
      OdDbObjectId textStyle;
      if (const OdResBuf* rb = filed.First(340))
        textStyle = rb->getObjectId(database);
      if (textStyle.isNull())
        if (OdDbSymbolTablePtr styles = OdDbSymbolTable::cast(database->getTextStyleTableId().openObject());
            !styles.isNull())
          textStyle = styles->getAt(OdString(u"Standard"), false);
      chain.Name(340, textStyle);
      chain.Filed(filed, kDimStyleUnits);
      chain.Number(287, OdDmUtil::dimfit(int(filed.Number(289, 3)), int(filed.Number(279, 0))));
      chain.Number(288, filed.Number(288, 0));
    } else { // GROUP
      chain.Number(70, filed.Number(70, 0) != 0 ? 1 : 0);
      const QString description = filed.Text(300).qstr();
      chain.Text(3, description);
      chain.Number(71, filed.Number(71, 1) != 0 ? 1 : 0);
      chain.Text(300, description);
      for (const OdResBuf* member : filed.All(340))
        if (!chain.Name(340, member->getObjectId(database)))
          break;
    }
    return chain.Take();
  } catch (const OdError&) {
    return nullptr;
  }
}

kvt_resbufA* CFxAPIImpl::NextTableRecordA(const char* table, int rewind)
{
  kvt_resbufW* wide = NextTableRecordW(KVTText::Wide(table).get(), rewind);
  kvt_resbufA* narrow = wide ? ConvertToA(wide) : nullptr;
  KVTChain::Free(wide);
  return narrow;
}

kvt_resbufW* CFxAPIImpl::NextTableRecordW(const char16_t* table, int rewind)
{
  OnApiCall();
  if (!GetFxDatabaseOrNull() || !table)
    return nullptr;
  CKVTTableUtils& tables = TableUtils();
  OdDbObjectId tableId;
  if (tables.GetTableId(OdString(KVTText::FromW(table)), tableId) != kOk)
    return nullptr;
  OdDbObjectPtr current;
  tables.PrepareNext(tableId, rewind, current);
  OdDbObjectPtr opened;
  try {
    opened = tableId.openObject();
  } catch (const OdError&) {
    return nullptr;
  }
  int stepped = kFailed;
  if (!OdDbSymbolTable::cast(opened.get()).isNull())
    stepped = tables.NextTableRecord(tableId, rewind, current);
  else if (!OdDbDictionary::cast(opened.get()).isNull())
    stepped = tables.NextDictionaryEntry(tableId, rewind, current);
  if (stepped != kOk)
    return nullptr;
  OdDbObjectId recordId;
  tables.GetLastRecordId(recordId);
  return recordId.isNull() ? nullptr : RecordToList(tableId, recordId);
}

kvt_resbufA* CFxAPIImpl::FindTableRecordA(const char* table, const char* record, int remember)
{
  kvt_resbufW* wide = FindTableRecordW(KVTText::Wide(table).get(), KVTText::Wide(record).get(), remember);
  kvt_resbufA* narrow = wide ? ConvertToA(wide) : nullptr;
  KVTChain::Free(wide);
  return narrow;
}

kvt_resbufW* CFxAPIImpl::FindTableRecordW(const char16_t* table, const char16_t* record, int remember)
{
  std::uint32_t name[2] = {0, 0};
  if (GetTableRecordNameW(table, record, name) != kOk)
    return nullptr;
  OdDbObjectId tableId, recordId;
  if (TableUtils().GetTableId(OdString(KVTText::FromW(table)), tableId) != kOk ||
      TableUtils().FindRecord(tableId, OdString(KVTText::FromW(record)), recordId, remember ? 1 : 0) != kOk)
    return nullptr;
  return RecordToList(tableId, recordId);
}

int CFxAPIImpl::ModifyTableRecordA(const kvt_resbufA* chain)
{
  OnApiCall();
  kvt_resbufW* wide = chain ? ConvertToW(chain) : nullptr;
  if (!wide)
    return kFailed;
  const int result = ModifyTableRecordW(wide);
  KVTChain::Free(wide);
  return result;
}

int CFxAPIImpl::ModifyTableRecordW(const kvt_resbufW* chain)
{
  OnApiCall();
  if (!GetFxDatabaseOrNull())
    return kFailed;
  QString tableName, recordName;
  int result = ChainNames(chain, tableName, recordName);
  if (result != kOk)
    return result;
  OdDbObjectId tableId, recordId;
  result = TableUtils().GetTableId(OdString(tableName), tableId);
  if (result != kOk)
    return result;
  result = TableUtils().FindRecord(tableId, OdString(recordName), recordId, 0);
  if (result != kOk)
    return result;
  if (NamesMissingLinetype(GetFxDatabaseOrNull(), tableName, chain))
    return kFailed;
  BeginUndoGroup();
  try {
    OdDbObjectPtr record = recordId.openObject(OdDb::kForWrite);
    // The record keeps its name: the table and record groups only say which record it is.
    const kvt_resbufW* body = chain;
    int skipped = 0;
    while (body && skipped < 2 && (body->restype == 0 || body->restype == 2)) {
      body = body->next;
      ++skipped;
    }
    return EntityMaker().ApplyList(body, record, false);
  } catch (const OdError&) {
    return kFailed;
  }
}

int CFxAPIImpl::MakeTableRecordA(const kvt_resbufA* chain)
{
  OnApiCall();
  kvt_resbufW* wide = chain ? ConvertToW(chain) : nullptr;
  if (!wide)
    return kFailed;
  const int result = MakeTableRecordW(wide);
  KVTChain::Free(wide);
  return result;
}

int CFxAPIImpl::MakeTableRecordW(const kvt_resbufW* chain)
{
  OnApiCall();
  OdDbDatabase* database = GetFxDatabaseOrNull();
  if (!database)
    return kFailed;
  QString tableName, recordName;
  int result = ChainNames(chain, tableName, recordName);
  if (result != kOk)
    return result;
  // Blocks are made by the entity maker, with their contents. A layout is more than a
  // dictionary entry (its paper space block, its place among the tabs): it is made by the
  // layout commands, never from a chain.
  if (tableName == QLatin1String("BLOCK") || tableName == QLatin1String("LAYOUT"))
    return kFailed;
  OdDbObjectId tableId;
  result = TableUtils().GetTableId(OdString(tableName), tableId, true);
  if (result != kOk)
    return result;
  if (!CFxUtils::IsValidBlockName(recordName))
    return kInvalidName;
  OdDbObjectId existing;
  if (TableUtils().FindRecord(tableId, OdString(recordName), existing, 0) == kOk) {
    SetErrno(77);
    return kFailed;
  }
  if (NamesMissingLinetype(database, tableName, chain))
    return kFailed;
  OdDbObjectId recordId;
  result = TableUtils().CreateRecord(tableId, OdString(tableName), OdString(recordName), recordId);
  if (result != kOk)
    return result;

  // What is written into the new record: for "APPDATA" the whole chain with the record's
  // class marker after its first node; for the tables every group but the two names.
  kvt_resbufW* copy = nullptr;
  const kvt_resbufW* body = nullptr;
  if (tableName == QLatin1String("APPDATA")) {
    if (KVTChain::Copy(chain, &copy) != kOk || !copy) {
      if (OdDbObjectPtr made = recordId.openObject(OdDb::kForWrite); !made.isNull())
        made->erase(true);
      return kFailed;
    }
    kvt_resbufW* marker = KVTChain::NewW(100);
    if (!marker || !KVTChain::SetText(marker, QStringLiteral("AcDbXrecord"))) {
      KVTChain::Free(marker);
      KVTChain::Free(copy);
      if (OdDbObjectPtr made = recordId.openObject(OdDb::kForWrite); !made.isNull())
        made->erase(true);
      return kFailed;
    }
    marker->next = copy->next;
    copy->next = marker;
    // The type and record names are not the record's own groups.
    body = marker;
  } else {
    // The groups other than the table and record names, wherever these stand in the chain.
    if (chain->next && KVTChain::Copy(chain, &copy) != kOk) {
      if (OdDbObjectPtr made = recordId.openObject(OdDb::kForWrite); !made.isNull())
        made->erase(true);
      return kFailed;
    }
    for (int code : {0, 2}) {
      for (kvt_resbufW** at = &copy; *at; at = &(*at)->next) {
        if ((*at)->restype != code)
          continue;
        kvt_resbufW* names = *at;
        *at = names->next;
        names->next = nullptr;
        KVTChain::Free(names);
        break;
      }
    }
    body = copy;
  }
  BeginUndoGroup();
  try {
    OdDbObjectPtr made = recordId.openObject(OdDb::kForWrite);
    result = EntityMaker().ApplyList(body, made, false);
    if (result == kOk) {
      // A record the drawing could not use (a reference to the wrong kind of object, an axis
      // of no length) does not stay.
      OdDbAuditInfo audit;
      audit.setFixErrors(false);
      audit.setPrintDest(OdAuditInfo::kSilent);
      AuditRecord(made.get(), audit);
      if (audit.numErrors() > 0)
        result = kFailed;
    }
  } catch (const OdError&) {
    result = kFailed;
  }
  if (result != kOk) {
    // Whatever went wrong in the writing, the new record goes.
    try {
      if (OdDbObjectPtr made = recordId.openObject(OdDb::kForWrite); !made.isNull() && !made->isErased())
        made->erase(true);
    } catch (const OdError&) {
    }
  }
  KVTChain::Free(copy);
  return result;
}

int CFxAPIImpl::DeleteTableRecordA(const char* table, const char* record)
{
  return DeleteTableRecordW(KVTText::Wide(table).get(), KVTText::Wide(record).get());
}

int CFxAPIImpl::DeleteTableRecordW(const char16_t* table, const char16_t* record)
{
  OnApiCall();
  if (!GetFxDatabaseOrNull() || !table || !record)
    return kFailed;
  const QString tableName = KVTText::FromW(table).trimmed().toUpper();
  if (tableName == QLatin1String("VPORT") || tableName == QLatin1String("LAYOUT"))
    return kFailed;
  OdDbObjectId tableId;
  int result = TableUtils().GetTableId(OdString(tableName), tableId);
  if (result != kOk)
    return result;
  // Only what nothing references goes: a layer that entities use stays.
  if (IsTableRecordReferencedW(table, record) != kNo)
    return kFailed;
  OdDbObjectId recordId;
  result = TableUtils().FindRecord(tableId, OdString(KVTText::FromW(record)), recordId, 0);
  if (result != kOk)
    return result;
  BeginUndoGroup();
  try {
    OdDbObjectPtr doomed = recordId.openObject(OdDb::kForWrite);
    if (doomed.isNull())
      return kFailed;
    doomed->erase(true);
  } catch (const OdError&) {
    return kFailed;
  }
  return kOk;
}

int CFxAPIImpl::IsTableRecordReferencedA(const char* table, const char* record)
{
  return IsTableRecordReferencedW(KVTText::Wide(table).get(), KVTText::Wide(record).get());
}

int CFxAPIImpl::IsTableRecordReferencedW(const char16_t* table, const char16_t* record)
{
  OnApiCall();
  OdDbDatabase* database = GetFxDatabaseOrNull();
  if (!database || !table || !record)
    return kFailed;
  const QString tableName = KVTText::FromW(table).trimmed().toUpper();
  if (tableName == QLatin1String("VPORT") || tableName == QLatin1String("LAYOUT"))
    return kFailed;
  OdDbObjectId tableId, recordId;
  int result = TableUtils().GetTableId(OdString(tableName), tableId);
  if (result != kOk)
    return result;
  result = TableUtils().FindRecord(tableId, OdString(KVTText::FromW(record)), recordId, 0);
  if (result != kOk)
    return result;
  try {
    OdDbObjectIdArray ids;
    ids.append(recordId);
    database->purge(ids);
    return ids.empty() ? KVT_RESULT_OK : kNo;
  } catch (const OdError&) {
    return kFailed;
  }
}

int CFxAPIImpl::ValidateSymbolNameA(const char* name, int kind)
{
  return ValidateSymbolNameW(KVTText::Wide(name).get(), kind);
}

int CFxAPIImpl::ValidateSymbolNameW(const char16_t* name, int kind)
{
  OnApiCall();
  if (!GetFxDatabaseOrNull() || !name)
    return kFailed;
  const QString text = KVTText::FromW(name);
  switch (kind) {
  case 0:
    return CFxUtils::IsValidBlockName(text) ? kOk : kFailed;
  case 1:
    return CFxUtils::IsValidXRefName(text) ? kOk : kFailed;
  default:
    return kFailed;
  }
}
