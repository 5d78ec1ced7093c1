#include "CFxEntityMaker.h"

#include "CFxAPIImpl.h"
#include "CFxBagFilerImpl.h"
#include "CFxDatabase.h"
#include "CFxUtils.h"
#include "KVTChains.h"
#include "OdDb2dPolyline.h"
#include "OdDb3dPolyline.h"
#include "OdDbAttribute.h"
#include "OdDbBlockBegin.h"
#include "OdDbBlockEnd.h"
#include "OdDbBlockReference.h"
#include "OdDbBlockTable.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbDatabase.h"
#include "OdDbDimension.h"
#include "OdDbLayout.h"
#include "OdDbPolyFaceMesh.h"
#include "OdDbPolygonMesh.h"
#include "OdDbSymbolTable.h"
#include "OdError.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

constexpr int kOk = 5100;
constexpr int kFailed = -5001;
constexpr int kBlockDone = -5005;

// A chain the maker may walk: not null, no loop, not longer than any chain may be.
bool Walkable(const kvt_resbufW* list) { return list && KVTChain::Length(list) >= 0; }

kvt_resbufW* CopyOf(const kvt_resbufW* list)
{
  kvt_resbufW* copy = nullptr;
  if (!list || KVTChain::Copy(list, &copy) != KVT_RESULT_OK)
    return nullptr;
  return copy;
}

const kvt_resbufW* Find(const kvt_resbufW* list, int code)
{
  for (; list; list = list->next)
    if (list->restype == code)
      return list;
  return nullptr;
}

// The first group 70 (or 70 or 71) after the first node, as a signed 16-bit value.
const kvt_resbufW* FindFlags(const kvt_resbufW* list, bool orColumns)
{
  for (const kvt_resbufW* n = list ? list->next : nullptr; n; n = n->next)
    if (n->restype == 70 || (orColumns && n->restype == 71))
      return n;
  return nullptr;
}

int Flags(const kvt_resbufW* list)
{
  const kvt_resbufW* n = FindFlags(list, false);
  return n ? (n->value.int16 & 0xFF) : 0;
}

// The engine class of a polyline and of its vertices by their flags.
QString PolylineClass(int flags)
{
  if (flags & 0x40)
    return QStringLiteral("OdDbPolyFaceMesh");
  if (flags & 0x10)
    return QStringLiteral("OdDbPolygonMesh");
  return (flags & 0x08) ? QStringLiteral("OdDb3dPolyline") : QStringLiteral("OdDb2dPolyline");
}

QString VertexClass(int flags)
{
  if (flags & 0x80)
    return (flags & 0x40) ? QStringLiteral("OdDbPolyFaceMeshVertex") : QStringLiteral("OdDbFaceRecord");
  if (flags & 0x40)
    return QStringLiteral("OdDbPolygonMeshVertex");
  return (flags & 0x20) ? QStringLiteral("OdDb3dPolylineVertex") : QStringLiteral("OdDb2dVertex");
}

// The insert's class: a multiple insert when the first 70 or 71 is above 1; whether a group 2
// comes before it.
QString InsertClass(const kvt_resbufW* list, bool& hasName)
{
  hasName = false;
  for (const kvt_resbufW* n = list ? list->next : nullptr; n; n = n->next) {
    if (n->restype == 2)
      hasName = true;
    if (n->restype == 70 || n->restype == 71)
      return n->value.int16 > 1 ? QStringLiteral("OdDbMInsertBlock") : QStringLiteral("OdDbBlockReference");
  }
  return QStringLiteral("OdDbBlockReference");
}

template <class T>
OdSmartPtr<T> Create(const QString& className)
{
  return T::cast(odrxCreateObject(OdString(className)).get());
}

void FreeChains(std::vector<kvt_resbufW*>& chains)
{
  for (kvt_resbufW* chain : chains)
    KVTChain::Free(chain);
  chains.clear();
}

// Appends a vertex to a polyline of the matching class; other pairs append nothing.
void AppendVertex(OdDbEntity* polyline, OdDbEntity* vertex, OdDbDatabase* database)
{
  try {
    vertex->setDatabaseDefaults(database);
    if (OdDb2dPolyline* p2 = dynamic_cast<OdDb2dPolyline*>(polyline)) {
      if (OdDb2dVertex* v = dynamic_cast<OdDb2dVertex*>(vertex))
        p2->appendVertex(v);
    } else if (OdDb3dPolyline* p3 = dynamic_cast<OdDb3dPolyline*>(polyline)) {
      if (OdDb3dPolylineVertex* v = dynamic_cast<OdDb3dPolylineVertex*>(vertex))
        p3->appendVertex(v);
    } else if (OdDbPolyFaceMesh* faces = dynamic_cast<OdDbPolyFaceMesh*>(polyline)) {
      if (OdDbPolyFaceMeshVertex* v = dynamic_cast<OdDbPolyFaceMeshVertex*>(vertex))
        faces->appendVertex(v);
      else if (OdDbFaceRecord* face = dynamic_cast<OdDbFaceRecord*>(vertex))
        faces->appendFaceRecord(face);
    } else if (OdDbPolygonMesh* mesh = dynamic_cast<OdDbPolygonMesh*>(polyline)) {
      if (OdDbPolygonMeshVertex* v = dynamic_cast<OdDbPolygonMeshVertex*>(vertex))
        mesh->appendVertex(v, v->vertexType());
    }
  } catch (const OdError&) {
  }
}

const std::vector<OdDbObjectId>* VertexIds(OdDbEntity* polyline)
{
  if (OdDb2dPolyline* p2 = dynamic_cast<OdDb2dPolyline*>(polyline))
    return &p2->vertexIds();
  if (OdDb3dPolyline* p3 = dynamic_cast<OdDb3dPolyline*>(polyline))
    return &p3->vertexIds();
  if (OdDbMeshBase* mesh = dynamic_cast<OdDbMeshBase*>(polyline))
    return &mesh->vertexIds();
  return nullptr;
}

} // namespace

// ---- Pending records ------------------------------------------------------------------------

CFxEntityMaker::PendingRecord::PendingRecord(int recordKind, const kvt_resbufW* chain)
  : kind(recordKind), list(CopyOf(chain))
{
}

CFxEntityMaker::PendingRecord::PendingRecord(const PendingRecord& other)
  : api(other.api), kind(other.kind), list(CopyOf(other.list))
{
  for (const kvt_resbufW* sub : other.subLists)
    subLists.push_back(CopyOf(sub));
}

CFxEntityMaker::PendingRecord& CFxEntityMaker::PendingRecord::operator=(const PendingRecord& other)
{
  if (this != &other) {
    FreeAll();
    api = other.api;
    kind = other.kind;
    list = CopyOf(other.list);
    for (const kvt_resbufW* sub : other.subLists)
      subLists.push_back(CopyOf(sub));
  }
  return *this;
}

CFxEntityMaker::PendingRecord::~PendingRecord() { FreeAll(); }

bool CFxEntityMaker::PendingRecord::AddSubList(const kvt_resbufW* chain)
{
  kvt_resbufW* copy = CopyOf(chain);
  if (!copy)
    return false;
  subLists.push_back(copy);
  return true;
}

void CFxEntityMaker::PendingRecord::FreeAll()
{
  KVTChain::Free(list);
  list = nullptr;
  FreeChains(subLists);
}

// ---- The maker ------------------------------------------------------------------------------

CFxEntityMaker::CFxEntityMaker(CFxAPIImpl* api) : m_api(api)
{
  const std::pair<const char*, Kind> kinds[] = {
    {"DIMENSION", kDimension}, {"VERTEX", kVertex}, {"ATTRIB", kAttribute}, {"SEQEND", kSequenceEnd},
    {"ENDBLK", kBlockEnd}, {"POLYLINE", kPolyline}, {"INSERT", kInsert}, {"BLOCK", kBlock},
  };
  for (const auto& [name, kind] : kinds)
    m_kinds.insert(QString::fromLatin1(name), kind);
}

CFxEntityMaker::~CFxEntityMaker()
{
  KVTChain::Free(m_blockHeader);
  delete m_polyline;
  delete m_blockPolyline;
  delete m_blockInsert;
  FreeChains(m_attributes);
}

OdDbDatabase* CFxEntityMaker::Drawing() const { return m_api ? m_api->GetFxDatabaseOrNull() : nullptr; }

OdDbObjectId CFxEntityMaker::CurrentSpace() const
{
  OdDbDatabase* database = Drawing();
  if (!database)
    return OdDbObjectId();
  OdDbLayoutPtr layout = OdDbLayout::cast(database->currentLayoutId().openObject());
  return layout.isNull() ? database->getModelSpaceId() : layout->getBlockTableRecordId();
}

void CFxEntityMaker::BeginUndoGroup()
{
  if (m_api)
    m_api->BeginUndoGroup();
}

int CFxEntityMaker::TypeName(const kvt_resbufW* list, QString& name)
{
  name.clear();
  if (!Walkable(list))
    return kFailed;
  const kvt_resbufW* node = Find(list, 0);
  if (!node || !node->value.string)
    return kFailed;
  name = KVTChain::Text(node).toUpper();
  return kOk;
}

int CFxEntityMaker::Classify(const kvt_resbufW* list, std::uint32_t* kind)
{
  if (!kind)
    return kFailed;
  *kind = kRefused;
  QString name;
  if (const int status = TypeName(list, name); status != kOk)
    return status;
  if (auto it = m_kinds.constFind(name); it != m_kinds.constEnd()) {
    *kind = *it;
    return kOk;
  }
  // A table's name (asked without making a dictionary the drawing does not have yet).
  *kind = Drawing() && !CKVTTableUtils::RecordClassName(name).isEmpty() ? kTableRecord : kOrdinary;
  return kOk;
}

int CFxEntityMaker::Add(const std::uint32_t* kindIn)
{
  const std::uint32_t kind = kindIn ? *kindIn : 0;
  const std::uint32_t k = kind & 0xFF;
  if (k == kRefused || !Walkable(m_currentList)) {
    m_state = 1;
    return kFailed;
  }
  std::uint32_t context = m_state & ContextMask;
  std::uint32_t next = kind | context;
  if ((context & InsertOpen) && k != kAttribute && k != kSequenceEnd) {
    m_state &= ~static_cast<std::uint32_t>(InsertOpen);
    context = m_state & ContextMask;
    next = kind | context;
    if (context & BlockOpen)
      EndInsert();
    FreeChains(m_attributes);
    m_pendingInsert = OdDbObjectId();
  }
  int result = kFailed;
  if (context & PolylineOpen)
    result = AddInPolyline(&next);
  else if (context & InsertOpen)
    result = AddInInsert(&next);
  else if (context & BlockOpen)
    result = AddInBlock(&next);
  else if (k == kOrdinary || k == kDimension) {
    BeginUndoGroup();
    result = MakeNow(&next);
  } else if (k == kPolyline)
    result = AddInPolyline(&next);
  else if (k == kInsert)
    result = AddInInsert(&next);
  else if (k == kBlock)
    result = AddInBlock(&next);
  m_state = result == kOk ? next : 1;
  return result;
}

int CFxEntityMaker::AddInPolyline(std::uint32_t* state)
{
  const std::uint32_t context = m_state & ContextMask;
  switch (*state & 0xFF) {
  case kVertex:
    return AddVertex();
  case kSequenceEnd:
    *state &= ~static_cast<std::uint32_t>(PolylineOpen);
    return (context & PolylineOpen) ? EndPolyline() : kFailed;
  case kPolyline:
    if (context & PolylineOpen) {
      *state &= ~static_cast<std::uint32_t>(PolylineOpen);
      return kFailed;
    }
    *state |= PolylineOpen;
    return BeginPolyline();
  default:
    return kFailed;
  }
}

int CFxEntityMaker::AddInInsert(std::uint32_t* state)
{
  switch (*state & 0xFF) {
  case kAttribute:
    return AddAttribute();
  case kSequenceEnd:
    *state &= ~static_cast<std::uint32_t>(InsertOpen);
    return EndInsert();
  case kInsert:
    *state |= InsertOpen;
    return BeginInsert();
  default:
    return kFailed;
  }
}

int CFxEntityMaker::AddInBlock(std::uint32_t* state)
{
  const std::uint32_t context = m_state & ContextMask;
  switch (*state & 0xFF) {
  case kOrdinary:
  case kDimension:
    return QueueForBlock();
  case kBlockEnd:
    *state &= ~static_cast<std::uint32_t>(BlockOpen);
    return (context & BlockOpen) ? CommitBlock() : kFailed;
  case kPolyline:
    return AddInPolyline(state);
  case kInsert:
    return AddInInsert(state);
  case kBlock:
    if (context & BlockOpen) {
      *state &= ~static_cast<std::uint32_t>(BlockOpen);
      return kFailed;
    }
    *state |= BlockOpen;
    return BeginBlock();
  default:
    return kFailed;
  }
}

int CFxEntityMaker::MakeNow(std::uint32_t* state)
{
  switch (*state & 0xFF) {
  case kOrdinary:
    return MakeOrdinary();
  case kDimension: {
    OdDbObjectId id;
    const int result = MakeDimension(m_currentList, id);
    m_lastId = result == kOk ? id : OdDbObjectId();
    return result;
  }
  default:
    return kFailed;
  }
}

int CFxEntityMaker::MakeOrdinary()
{
  OdDbObjectPtr object;
  OdDbObjectId id;
  const int result = CreateFromList(m_currentList, CurrentSpace(), object, id);
  m_lastId = id;
  return result;
}

// ---- Polylines --------------------------------------------------------------------------------

int CFxEntityMaker::BeginPolyline()
{
  QString name;
  if (const int status = TypeName(m_currentList, name); status != kOk)
    return status;
  PendingRecord*& slot = (m_state & BlockOpen) ? m_blockPolyline : m_polyline;
  delete slot;
  slot = new PendingRecord(2, m_currentList);
  slot->api = m_api;
  return slot->list ? kOk : kFailed;
}

int CFxEntityMaker::AddVertex()
{
  QString name;
  if (const int status = TypeName(m_currentList, name); status != kOk)
    return status;
  PendingRecord* record = (m_state & BlockOpen) ? m_blockPolyline : m_polyline;
  if (!record)
    return kFailed;
  return record->AddSubList(m_currentList) ? kOk : kFailed;
}

int CFxEntityMaker::EndPolyline()
{
  if (m_state & BlockOpen) {
    if (!m_blockPolyline)
      return kFailed;
    m_blockQueue.push_back(*m_blockPolyline);
    delete m_blockPolyline;
    m_blockPolyline = nullptr;
    return kOk;
  }
  BeginUndoGroup();
  std::unique_ptr<PendingRecord> record(m_polyline);
  m_polyline = nullptr;
  if (!record || record->subLists.empty())
    return kFailed;
  OdDbObjectId id;
  const int result = BuildPolyline(*record, CurrentSpace(), id);
  if (result == kOk)
    m_lastId = id;
  return result;
}

int CFxEntityMaker::BuildPolyline(const PendingRecord& record, const OdDbObjectId& owner, OdDbObjectId& id)
{
  id = OdDbObjectId();
  OdDbDatabase* database = Drawing();
  if (!database || record.subLists.empty() || !record.list)
    return kFailed;
  OdDbObjectId made;
  try {
    OdDbEntityPtr polyline = Create<OdDbEntity>(PolylineClass(Flags(record.list)));
    OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(owner.openObject(OdDb::kForWrite));
    if (polyline.isNull() || space.isNull())
      return kFailed;
    polyline->setDatabaseDefaults(database);
    made = space->appendOdDbEntity(polyline.get());
    space.release();
    if (ApplyList(record.list->next, polyline, false) != kOk) {
      polyline->erase(true);
      return kFailed;
    }
    // The vertices join the polyline once it is in the drawing, each written from its chain.
    for (const kvt_resbufW* chain : record.subLists) {
      OdDbEntityPtr vertex = Create<OdDbEntity>(VertexClass(Flags(chain)));
      if (vertex.isNull())
        continue;
      AppendVertex(polyline.get(), vertex.get(), database);
    }
    const std::vector<OdDbObjectId>* vertices = VertexIds(polyline.get());
    const size_t count = vertices ? std::min(vertices->size(), record.subLists.size()) : 0;
    for (size_t i = 0; i < count; ++i) {
      if (ApplyList(record.subLists[i], (*vertices)[i].openObject(OdDb::kForWrite), false) != kOk) {
        polyline->erase(true);
        return kFailed;
      }
    }
  } catch (const OdError&) {
    if (!made.isNull())
      if (OdDbObjectPtr stray = made.openObject(OdDb::kForWrite); !stray.isNull())
        stray->erase(true);
    return kFailed;
  }
  id = made;
  return kOk;
}

// ---- Inserts ----------------------------------------------------------------------------------

int CFxEntityMaker::BeginInsert()
{
  if (m_state & BlockOpen) {
    delete m_blockInsert;
    m_blockInsert = new PendingRecord(3, m_currentList);
    m_blockInsert->api = m_api;
    return m_blockInsert->list ? kOk : kFailed;
  }
  BeginUndoGroup();
  // Attributes left over from an insert abandoned by a refusal never reach this one.
  ForgetAttributes();
  OdDbObjectId id;
  const int result = BuildInsert(m_currentList, {}, CurrentSpace(), id);
  if (result != kOk)
    return result;
  m_pendingInsert = id;
  m_lastId = id;
  return kOk;
}

int CFxEntityMaker::BuildInsert(const kvt_resbufW* list, const std::vector<kvt_resbufW*>& attributes,
                                const OdDbObjectId& owner, OdDbObjectId& id)
{
  id = OdDbObjectId();
  OdDbDatabase* database = Drawing();
  bool hasName = false;
  const QString className = InsertClass(list, hasName);
  if (!database || !hasName)
    return kFailed;
  OdDbBlockReferencePtr insert = Create<OdDbBlockReference>(className);
  OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(owner.openObject(OdDb::kForWrite));
  if (insert.isNull() || space.isNull())
    return kFailed;
  try {
    insert->setDatabaseDefaults(database);
    id = space->appendOdDbEntity(insert.get());
  } catch (const OdError&) {
    id = OdDbObjectId();
    return kFailed;
  }
  space.release();
  // An insert of a block the drawing does not have would draw nothing and name nothing.
  if (ApplyList(list->next, insert, false) != kOk || insert->blockTableRecord().isNull()) {
    insert->erase(true);
    id = OdDbObjectId();
    return kFailed;
  }
  for (const kvt_resbufW* chain : attributes) {
    OdDbAttributePtr attribute = OdDbAttribute::createObject();
    try {
      insert->appendAttribute(attribute.get());
      ApplyList(chain ? chain->next : nullptr, attribute, false);
    } catch (const OdError&) {
    }
  }
  return kOk;
}

int CFxEntityMaker::AddAttribute()
{
  if (m_state & BlockOpen) {
    return m_blockInsert && m_blockInsert->AddSubList(m_currentList) ? kOk : kFailed;
  }
  kvt_resbufW* copy = CopyOf(m_currentList);
  if (!copy)
    return kFailed;
  m_attributes.push_back(copy);
  return kOk;
}

int CFxEntityMaker::EndInsert()
{
  if (m_state & BlockOpen) {
    if (m_blockInsert)
      m_blockQueue.push_back(*m_blockInsert);
    delete m_blockInsert;
    m_blockInsert = nullptr;
    return kOk;
  }
  if (m_pendingInsert.isNull())
    return kFailed;
  BeginUndoGroup();
  OdDbBlockReferencePtr insert = OdDbBlockReference::cast(m_pendingInsert.openObject(OdDb::kForWrite));
  if (insert.isNull()) {
    ForgetAttributes();
    return kFailed;
  }
  {
    for (const kvt_resbufW* chain : m_attributes) {
      OdDbAttributePtr attribute = OdDbAttribute::createObject();
      try {
        insert->appendAttribute(attribute.get());
        ApplyList(chain->next, attribute, false);
      } catch (const OdError&) {
      }
    }
    // The SEQEND item's data (its layer, say) goes into the insert's sequence end, made for it
    // when it has no attributes and so none yet: the item is not accepted for nothing. What
    // the data gives is the sequence end's own business, as that of the attributes is theirs.
    bool ended = false;
    try {
      const OdDbObjectId endId = insert->sequenceEndId(true);
      if (OdDbEntityPtr end = OdDbEntity::cast(endId.openObject(OdDb::kForWrite)); !end.isNull()) {
        if (m_attributes.empty())
          end->setPropertiesFrom(insert.get());
        if (m_currentList)
          ApplyList(m_currentList->restype == 0 ? m_currentList->next : m_currentList, end, false);
        ended = true;
      }
    } catch (const OdError&) {
      ended = false;
    }
    if (!ended) {
      ForgetAttributes();
      return kFailed;
    }
  }
  m_lastId = m_pendingInsert;
  ForgetAttributes();
  return kOk;
}

void CFxEntityMaker::ForgetAttributes()
{
  FreeChains(m_attributes);
  m_pendingInsert = OdDbObjectId();
}

// ---- Block definitions ------------------------------------------------------------------------

int CFxEntityMaker::BeginBlock()
{
  QString name;
  if (const int status = TypeName(m_currentList, name); status != kOk)
    return status;
  m_pendingBlock = OdDbBlockTableRecord::createObject();
  const kvt_resbufW* nameNode = Find(m_currentList, 2);
  // A name no table record may have is refused here, not written into the drawing; an
  // anonymous block's name is its star and a valid name.
  const QString blockName = nameNode && nameNode->value.string ? KVTChain::Text(nameNode) : QString();
  if (!CFxUtils::IsValidBlockName(blockName)
      && !(blockName.startsWith(u'*') && CFxUtils::IsValidBlockName(blockName.mid(1))))
    return kFailed;
  m_pendingBlock->setName(OdString(KVTChain::Text(nameNode)));
  KVTChain::Free(m_blockHeader);
  m_blockHeader = CopyOf(m_currentList);
  if (!m_blockHeader)
    return kFailed;
  m_blockQueue.clear();
  return kOk;
}

int CFxEntityMaker::QueueForBlock()
{
  PendingRecord record(1, m_currentList);
  if (!record.list)
    return kFailed;
  record.api = m_api;
  m_blockQueue.push_back(record);
  return kOk;
}

int CFxEntityMaker::CommitBlock()
{
  BeginUndoGroup();
  QString endName;
  if (const int status = TypeName(m_currentList, endName); status != kOk)
    return status;
  OdDbDatabase* database = Drawing();
  if (m_pendingBlock.isNull() || !database)
    return kFailed;
  OdDbBlockTablePtr table = OdDbBlockTable::cast(database->getBlockTableId().openObject(OdDb::kForWrite));
  if (table.isNull())
    return kFailed;
  // An anonymous block ("*U", "*D", ... with or without a number) is always a new one: the
  // next number free in the drawing is its own.
  const QString given = m_pendingBlock->getName().qstr();
  static const QRegularExpression anonymous(QStringLiteral("^\\*([A-Za-z])\\d*$"));
  if (const QRegularExpressionMatch match = anonymous.match(given); match.hasMatch()) {
    const QString prefix = QLatin1Char('*') + match.captured(1).toUpper();
    QString name;
    for (qint64 n = 1; name.isEmpty(); ++n)
      if (!table->has(OdString(prefix + QString::number(n))))
        name = prefix + QString::number(n);
    m_pendingBlock->setName(OdString(name));
  }
  std::vector<OdDbObjectId> former;
  bool added = false;
  OdDbObjectId block = table->getAt(m_pendingBlock->getName());
  try {
    if (!block.isNull()) {
      OdDbBlockTableRecordPtr existing = OdDbBlockTableRecord::cast(block.openObject());
      // A layout's own block is never redefined from an add-on.
      if (existing.isNull() || existing->isLayout())
        return kFailed;
      for (auto it = existing->newIterator(); !it->done(); it->step())
        former.push_back(it->objectId());
    } else {
      block = table->add(m_pendingBlock.get());
      added = true;
    }
  } catch (const OdError&) {
    return kFailed;
  }
  table.release();
  const QString blockName = m_pendingBlock->getName().qstr();
  m_pendingBlock.release();
  // A new definition that cannot be completed leaves no empty block behind.
  const auto refuse = [&]() {
    if (added)
      if (OdDbObjectPtr fresh = block.openObject(OdDb::kForWrite); !fresh.isNull())
        fresh->erase(true);
    return kFailed;
  };
  // The BLOCK item's data (layer, flags, description, base point) goes into the block's BLOCK
  // entity and from there to the block; the ENDBLK item's into its ENDBLK entity.
  OdDbObjectId beginId, endId;
  {
    OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::cast(block.openObject(OdDb::kForWrite));
    if (record.isNull())
      return refuse();
    record->ensureBeginEnd();
    beginId = record->blockBeginId();
    endId = record->blockEndId();
  }
  OdDbBlockBeginPtr begin = OdDbBlockBegin::cast(beginId.openObject(OdDb::kForWrite));
  if (begin.isNull())
    return refuse();
  const kvt_resbufW* header = m_blockHeader && m_blockHeader->restype == 0 ? m_blockHeader->next : m_blockHeader;
  if (ApplyList(header, begin, false) != kOk)
    return refuse();
  // The ENDBLK item's data goes in before the contents: a definition whose end is refused
  // leaves a redefined block as it was (and a new one not at all).
  OdDbBlockEndPtr end = OdDbBlockEnd::cast(endId.openObject(OdDb::kForWrite));
  if (end.isNull() || ApplyList(m_currentList && m_currentList->restype == 0 ? m_currentList->next : m_currentList,
                                end, false) != kOk)
    return refuse();
  end.release();
  {
    OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::cast(block.openObject(OdDb::kForWrite));
    if (record.isNull())
      return refuse();
    record->setOrigin(begin->m_origin);
    record->setComments(begin->m_description);
    // Anonymous (1) and holding attribute definitions (2); the flags of external references
    // name a file that an add-on's definition does not have.
    record->setBlockFlags(OdInt16((begin->m_flags & 3) | (blockName.startsWith(u'*') ? 1 : 0)));
  }
  begin.release();
  // The add-on reads the name the block was given (an anonymous one's number) as its input.
  m_api->SetInputText(blockName);

  for (const PendingRecord& piece : m_blockQueue) {
    OdDbObjectId made;
    if (piece.kind == 1) {
      OdDbObjectPtr object;
      CreateFromList(piece.list, block, object, made);
    } else if (piece.kind == 2) {
      BuildPolyline(piece, block, made);
    } else if (piece.kind == 3) {
      BuildInsert(piece.list, piece.subLists, block, made);
    }
  }
  for (const OdDbObjectId& id : former)
    if (OdDbObjectPtr stale = id.openObject(OdDb::kForWrite); !stale.isNull())
      stale->erase(true);
  m_blockQueue.clear();
  KVTChain::Free(m_blockHeader);
  m_blockHeader = nullptr;
  m_lastId = block;
  return kBlockDone;
}

// ---- Objects from chains ----------------------------------------------------------------------

int CFxEntityMaker::ClassForTypeName(const QString& upperName, OdRxClassPtr& cls)
{
  cls.release();
  if (auto it = m_classes.constFind(upperName); it != m_classes.constEnd()) {
    cls = *it;
    return cls.isNull() ? kFailed : kOk;
  }
  OdRxClass* found = nullptr;
  if (upperName == QLatin1String("ACAD_ZOMBIE_ENTITY"))
    found = odrxGetClass(OdString(u"OdDbProxyEntity"));
  else if (upperName == QLatin1String("ACAD_ZOMBIE_OBJECT"))
    found = odrxGetClass(OdString(u"OdDbProxyObject"));
  else if (upperName == QLatin1String("3DLINE"))
    found = odrxGetClass(OdString(u"OdDbLine"));
  else if (upperName == QLatin1String("ATTBLOCKREF") || upperName == QLatin1String("BLOCKREF"))
    found = odrxGetClass(OdString(u"OdDbBlockReference"));
  else if (!upperName.isEmpty()) {
    found = odrxGetClassByDxfName(OdString(upperName));
    if (found && found->dxfName().qstr() != upperName)
      found = nullptr;
  }
  cls = found;
  // Only a class found is remembered: a module loaded later may register the one not found.
  if (!cls.isNull())
    m_classes.insert(upperName, cls);
  return cls.isNull() ? kFailed : kOk;
}

int CFxEntityMaker::CreateFromList(const kvt_resbufW* list, const OdDbObjectId& owner,
                                   OdDbObjectPtr& object, OdDbObjectId& id)
{
  object.release();
  id = OdDbObjectId();
  QString name;
  if (const int status = TypeName(list, name); status != kOk)
    return status;
  OdRxClassPtr cls;
  if (ClassForTypeName(name, cls) != kOk)
    return kFailed;
  OdDbDatabase* database = Drawing();
  object = OdDbObject::cast(cls->create().get());
  if (object.isNull() || !database)
    return kFailed;
  try {
    OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(owner.isNull() ? OdDbObjectPtr()
                                                                              : owner.openObject(OdDb::kForWrite));
    if (OdDbEntity* entity = dynamic_cast<OdDbEntity*>(object.get())) {
      if (space.isNull())
        return kFailed; // an entity belongs to a space or a block
      entity->setDatabaseDefaults(space->database());
      id = space->appendOdDbEntity(entity);
    } else {
      id = database->addOdDbObject(object.get());
    }
  } catch (const OdError&) {
    id = OdDbObjectId();
    return kFailed;
  }
  // The chain goes in without its type name; an object whose data the engine refuses does not
  // stay half made.
  if (ApplyList(list == Find(list, 0) ? list->next : list, object, false) != kOk) {
    object->erase(true);
    id = OdDbObjectId();
    return kFailed;
  }
  return kOk;
}

int CFxEntityMaker::MakeDimension(const kvt_resbufW* list, OdDbObjectId& id)
{
  id = OdDbObjectId();
  QString name;
  if (const int status = TypeName(list, name); status != kOk)
    return status;
  if (name != QLatin1String("DIMENSION"))
    return kFailed;
  const kvt_resbufW* flags = FindFlags(list, false);
  const int type = (flags ? flags->value.int16 : 0) & 15;
  if (type > 6)
    return kFailed;
  // One class makes every type of dimension: the type is its group 70, written with its data.
  OdDbDimensionPtr dimension = OdDbDimension::createObject();
  OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(CurrentSpace().openObject(OdDb::kForWrite));
  if (dimension.isNull() || space.isNull())
    return kFailed;
  dimension->setDatabaseDefaults(Drawing());
  const OdDbObjectId made = space->appendOdDbEntity(dimension.get());
  space.release();
  if (ApplyList(list->next, dimension, false) != kOk) {
    dimension->erase(true);
    return kFailed;
  }
  // Its picture is made anew from its points, not taken from a block the data may name.
  try {
    dimension->setDimBlockName(OdString());
  } catch (const OdError&) {
    dimension->erase(true);
    return kFailed;
  }
  id = made;
  return kOk;
}

namespace {

// The data an add-on read of an object and hands back names the object itself before its
// fields: its type (a leading group 0) and its owner (group 330 before the first subclass
// marker). Neither is a field to change (the object keeps its owner in any case): both are
// left out of what the object reads.
OdResBufPtr WithoutIdentity(OdResBufPtr chain)
{
  if (!chain.isNull() && chain->restype() == 0)
    chain = chain->nextPtr();
  OdResBuf* previous = nullptr;
  for (OdResBufPtr rb = chain; !rb.isNull() && rb->restype() != 100;) {
    OdResBufPtr after = rb->nextPtr();
    if (rb->restype() == 330) {
      if (previous)
        previous->setNext(after.get());
      else
        chain = after;
    } else {
      previous = rb.get();
    }
    rb = after;
  }
  return chain;
}

// Cuts the extended data off a chain: everything from its -3 marker (the marker itself left out)
// or, without a marker, from its first application name on. Null when the chain has none.
OdResBufPtr TakeExtendedData(OdResBufPtr& chain)
{
  OdResBuf* previous = nullptr;
  for (OdResBufPtr rb = chain; !rb.isNull(); rb = rb->nextPtr()) {
    if (rb->restype() == -3 || rb->restype() == 1001) {
      OdResBufPtr xdata = rb->restype() == -3 ? rb->nextPtr() : rb;
      if (previous)
        previous->setNext(nullptr);
      else
        chain = OdResBufPtr();
      return xdata;
    }
    previous = rb.get();
  }
  return OdResBufPtr();
}

// The extended data an object is to hold once the chain's sections are filed in: the chain's
// sections in their order, then the sections the object holds of applications the chain does
// not name (without regard to case), in the order the object holds them. Filed in in this order,
// each section takes the place of the object's own of that application and goes behind the rest.
// Extended data is kept only for applications the drawing registers (its APPID table): one it
// does not know is the engine's "invalid application" error, raised before anything changes.
void RequireRegisteredApplications(OdDbDatabase* database, const OdResBuf* xdata)
{
  if (!xdata)
    return;
  OdDbSymbolTablePtr applications =
    database ? OdDbSymbolTable::cast(database->getRegAppTableId().openObject()) : OdDbSymbolTablePtr();
  for (const OdResBuf* rb = xdata; rb; rb = rb->next())
    if (rb->restype() == 1001 && (applications.isNull() || !applications->has(rb->getString())))
      throw OdError(eRegappIdNotFound);
}

OdResBufPtr WithStoredSections(const OdResBufPtr& given, const OdDbObject* object)
{
  if (given.isNull())
    return given;
  std::vector<OdString> named;
  OdResBuf* last = nullptr;
  for (OdResBuf* rb = given.get(); rb; rb = rb->next()) {
    if (rb->restype() == 1001)
      named.push_back(rb->getString());
    last = rb;
  }
  const auto isNamed = [&named](const OdString& application) {
    return std::any_of(named.begin(), named.end(),
                       [&application](const OdString& name) { return name.iCompare(application) == 0; });
  };
  // The object's sections, each a chain of its own (a fresh copy: its nodes may be relinked).
  std::vector<OdResBufPtr> sections;
  OdResBuf* previous = nullptr;
  for (OdResBufPtr rb = object->xData(); !rb.isNull();) {
    OdResBufPtr after = rb->nextPtr();
    if (rb->restype() == 1001) {
      if (previous)
        previous->setNext(nullptr);
      sections.push_back(rb);
    }
    previous = rb.get();
    rb = after;
  }
  // A section filed in again without data would be dropped: one the object holds without data
  // stays where it is.
  for (const OdResBufPtr& section : sections)
    if (section->next() && !isNamed(section->getString())) {
      last->setNext(section.get());
      while (last->next())
        last = last->next();
    }
  return given;
}

// The DWG version a chain is read as: the current one when it carries subclass markers (100),
// else that of R12, whose tags had none. (The filer reads a point whole in either case.)
int ReadingVersion(const OdResBuf* chain)
{
  for (const OdResBuf* rb = chain; rb; rb = rb->next())
    if (rb->restype() == 100)
      return OdDb::vAC24;
  return OdDb::vAC12;
}

// Whether every number of a chain is finite: an infinite or undefined coordinate, length or
// angle is no value of a drawing (its file could not be read back).
bool AllFinite(const kvt_resbufW* list)
{
  for (; list; list = list->next) {
    const int valueClass = KVTChain::ValueClass(list->restype);
    if ((valueClass == KVT_RT_REAL || valueClass == KVT_RT_ANGLE || valueClass == KVT_RT_ORIENT)
        && !std::isfinite(list->value.real))
      return false;
    if ((valueClass == KVT_RT_POINT2D || valueClass == KVT_RT_POINT3D)
        && !(std::isfinite(list->value.point[0]) && std::isfinite(list->value.point[1])
             && (valueClass == KVT_RT_POINT2D || std::isfinite(list->value.point[2]))))
      return false;
  }
  return true;
}

} // namespace

int CFxEntityMaker::ApplyList(const kvt_resbufW* list, OdDbObjectPtr object, bool)
{
  if (object.isNull())
    return kFailed;
  if (list && (!Walkable(list) || !AllFinite(list)))
    return kFailed;
  OdDbDatabase* database = object->database();
  const OdDbObjectId owner = object->ownerId();
  try {
    if (list) {
      OdResBufPtr chain;
      if (KVTChain::ToEngine(list, chain, database) != KVT_RESULT_OK)
        return kFailed;
      chain = WithoutIdentity(chain);
      // The extended data of the applications the chain names takes the place of what the
      // object holds for them; that of the others stays. Filed in with the rest, it would be
      // added to what is there, and every chain handed back would double it.
      const OdResBufPtr xdata = TakeExtendedData(chain);
      if (!xdata.isNull() && xdata->restype() != 1001)
        return kFailed; // data after the marker that no application name opens
      RequireRegisteredApplications(database, xdata.get());
      // Filing in changes the object as its setters would: its old state goes to undo, and
      // whoever keeps something of it hears of the change when it is closed.
      object->assertWriteEnabled();
      CFxBagFilerImplPtr filer = CFxBagFilerImpl::createObject();
      filer->Attach(database, ReadingVersion(chain.get()), chain.get());
      if (object->dxfInFields(filer.get()) != eOk) {
        object->setOwnerId(owner);
        return kFailed;
      }
      if (!xdata.isNull())
        object->setXData(WithStoredSections(xdata, object.get()).get());
    }
    object->setOwnerId(owner);
  } catch (const OdError& error) {
    if (error.code() == static_cast<OdResult>(126))
      if (CFxDatabase* fx = dynamic_cast<CFxDatabase*>(database))
        fx->setERRNO(33);
    return kFailed;
  }
  return kOk;
}
