#include "OdDxfReader.h"

#include "OdCharMapper.h"
#include "OdDbBlockBegin.h"
#include "OdDbBlockEnd.h"
#include "OdDbBlockReference.h"
#include "OdDbBlockTable.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbDatabase.h"
#include "OdDbAuditInfo.h"
#include "OdDbDatabaseImpl.h"
#include "OdDbDictionary.h"
#include "OdDbDimStyleTable.h"
#include "OdDbDimStyleTableRecord.h"
#include "OdDbDxfFiler.h"
#include "OdDbEntity.h"
#include "OdDbHeaderVarDesc.h"
#include "OdDbLayerTable.h"
#include "OdDbLayerTableRecord.h"
#include "OdDbLayout.h"
#include "OdDbLinetypeTable.h"
#include "OdDbLinetypeTableRecord.h"
#include "OdDbRegAppTable.h"
#include "OdDbRegAppTableRecord.h"
#include "OdDbSequenceEnd.h"
#include "OdDbStandardContents.h"
#include "OdDbStub.h"
#include "OdDbSymbolTable.h"
#include "OdDbText.h"
#include "OdDbTextStyleTable.h"
#include "OdDbTextStyleTableRecord.h"
#include "OdDbUCSTable.h"
#include "OdDbUCSTableRecord.h"
#include "OdDbUnknownEntity.h"
#include "OdDbUnknownObject.h"
#include "OdDbViewTable.h"
#include "OdDbViewTableRecord.h"
#include "OdDbViewportTable.h"
#include "OdDbViewportTableRecord.h"
#include "OdDxfClassList.h"
#include "OdDxfTagReader.h"
#include "OdError.h"
#include "OdRxClass.h"
#include "OdStaticRxObject.h"

#include <QCoreApplication>
#include <QHash>

#include <charconv>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

using std::string_view;

// The filer over the tags of one record.
class RecordFiler : public OdDbDxfFiler
{
public:
  OdDbDatabase* m_db = nullptr;
  OdDbDatabaseImpl* m_impl = nullptr;
  OdDxfTagReader* m_reader = nullptr;
  int m_version = OdDb::vAC24;
  std::vector<OdDxfTag> m_tags;
  std::vector<char> m_taken;  // tags read out of order as a point's Y or Z
  bool m_anyTaken = false;
  size_t m_pos = 0;
  bool m_pushed = false;
  const OdDxfTag* m_cur = nullptr;
  string_view m_subclass;
  QHash<QByteArray, OdDbObjectId> m_symbols[5];

  void begin(size_t from)
  {
    m_pos = from;
    m_pushed = false;
    m_cur = nullptr;
    m_subclass = string_view();
    if (m_anyTaken)
    {
      m_taken.assign(m_tags.size(), 0);
      m_anyTaken = false;
    }
  }

  OdDbDatabase* database() const override { return m_db; }
  int dwgVersion() const override { return m_version; }

  int nextItem() override
  {
    if (m_pushed)
    {
      m_pushed = false;
      return m_cur ? m_cur->code : -1;
    }
    if (m_anyTaken)
      while (m_pos < m_tags.size() && m_taken[m_pos])
        ++m_pos;
    if (m_pos >= m_tags.size())
    {
      m_cur = nullptr;
      return -1;
    }
    m_cur = &m_tags[m_pos++];
    if (m_cur->code == 100)
      m_subclass = m_cur->text;
    return m_cur->code;
  }
  void pushBackItem() override { m_pushed = true; }
  bool atEndOfObject() override
  {
    if (m_pushed)
      return false;
    if (m_anyTaken)
      while (m_pos < m_tags.size() && m_taken[m_pos])
        ++m_pos;
    return m_pos >= m_tags.size();
  }
  std::size_t itemsLeft() const override { return m_pos < m_tags.size() ? m_tags.size() - m_pos : 0; }
  bool atSubclass(const char* name) const override { return m_subclass == string_view(name); }
  OdString currentSubclass() const override
  {
    // Every kept tag of a record names its subclass: one shared string per marker, not one each.
    if (m_subclass.data() != m_subclassText.data() || m_subclass.size() != m_subclassText.size())
    {
      m_subclassText = m_subclass;
      m_subclassString = OdString(QString::fromLatin1(m_subclass.data(), static_cast<int>(m_subclass.size())));
    }
    return m_subclassString;
  }
  mutable string_view m_subclassText;
  mutable OdString m_subclassString;

  // A binary chunk of a binary file as the hex digits an ASCII file holds.
  static OdString hexOf(string_view bytes)
  {
    static const char digits[] = "0123456789ABCDEF";
    QString s;
    s.reserve(static_cast<qsizetype>(bytes.size() * 2));
    for (char c : bytes)
    {
      const unsigned char b = static_cast<unsigned char>(c);
      s += QLatin1Char(digits[b >> 4]);
      s += QLatin1Char(digits[b & 15]);
    }
    return OdString(s);
  }
  OdString rdString() override
  {
    if (!m_cur)
      return OdString();
    return m_cur->binaryChunk ? hexOf(m_cur->text) : m_reader->toText(m_cur->text);
  }
  OdString rdRawText() override
  {
    if (!m_cur)
      return OdString();
    if (m_cur->binaryChunk)
      return hexOf(m_cur->text);
    if (m_cur->binaryNumber)
    {
      char buf[64];
      auto r = std::to_chars(buf, buf + sizeof(buf), m_cur->number);
      return OdString(QString::fromLatin1(buf, static_cast<int>(r.ptr - buf)));
    }
    return m_reader->toText(m_cur->text);
  }
  double rdDouble() override { return m_cur ? m_cur->asDouble() : 0.0; }
  OdInt64 rdInt64() override { return m_cur ? m_cur->asInt() : 0; }
  OdDbHandle rdHandle() override { return OdDbHandle(m_cur ? m_cur->asHandle() : 0); }
  OdDbObjectId rdObjectId() override
  {
    OdUInt64 h = m_cur ? m_cur->asHandle() : 0;
    return h ? OdDbObjectId(m_impl->stubFor(h, true)) : OdDbObjectId();
  }
  OdGePoint3d rdPoint3d() override
  {
    if (!m_cur)
      return OdGePoint3d();
    const int c = m_cur->code;
    OdGePoint3d p(m_cur->asDouble(), 0.0, 0.0);
    if (m_pos < m_tags.size() && m_tags[m_pos].code == c + 10 && !(m_anyTaken && m_taken[m_pos]))
    {
      p.y = m_tags[m_pos++].asDouble();
      if (m_pos < m_tags.size() && m_tags[m_pos].code == c + 20 && !(m_anyTaken && m_taken[m_pos]))
        p.z = m_tags[m_pos++].asDouble();
      return p;
    }
    // Old writers give the coordinates of several points interleaved (10, 11, 20, 21, 30, 31):
    // Y and Z are the next tags of their codes before the next point of this code.
    takeAhead(c, c + 10, p.y);
    takeAhead(c, c + 20, p.z);
    return p;
  }
  void takeAhead(int xCode, int code, double& value)
  {
    const size_t limit = std::min(m_tags.size(), m_pos + 16);
    for (size_t i = m_pos; i < limit; ++i)
    {
      if (m_anyTaken && m_taken[i])
        continue;
      const int c = m_tags[i].code;
      if (c == xCode || c == 100 || c >= 1000)
        return;
      if (c != code)
        continue;
      if (!m_anyTaken)
      {
        m_taken.assign(m_tags.size(), 0);
        m_anyTaken = true;
      }
      m_taken[i] = 1;
      value = m_tags[i].asDouble();
      return;
    }
  }
  OdDbObjectId rdSymbolRef(SymbolKind kind) override
  {
    if (!m_cur)
      return OdDbObjectId();
    QByteArray key = QByteArray::fromRawData(m_cur->text.data(), static_cast<qsizetype>(m_cur->text.size()));
    auto& cache = m_symbols[kind];
    auto it = cache.constFind(key);
    if (it != cache.constEnd())
      return *it;
    OdDbObjectId id = OdDbStandardContents::lookupSymbol(m_db, kind, rdString(), kind == kLayerRef);
    cache.insert(QByteArray(key.constData(), key.size()), id);
    return id;
  }

  // Writing is not this filer's job.
  void wrString(int, const OdString&) override { throw OdError(eNotApplicable); }
  void wrDouble(int, double, int) override { throw OdError(eNotApplicable); }
  void wrInt64(int, OdInt64) override { throw OdError(eNotApplicable); }
  void wrHandle(int, const OdDbHandle&) override { throw OdError(eNotApplicable); }
};

enum Section { kNone, kHeader, kClasses, kTables, kBlocks, kEntities, kObjects, kOther };

}  // namespace

class OdDxfReader::Impl
{
public:
  explicit Impl(OdDbDatabase* db) : m_db(db), m_impl(db->impl())
  {
    m_filer.m_db = db;
    m_filer.m_impl = m_impl;
  }

  void read(const char* data, std::size_t size);

  OdDbDatabase* m_db;
  OdDbDatabaseImpl* m_impl;
  std::unique_ptr<OdDxfTagReader> m_tags;
  OdStaticRxObject<RecordFiler> m_filer;
  string_view m_name;                       // record name (after 0)
  OdDbSymbolTable* m_curTable = nullptr;
  OdRxClass* m_curRecordClass = nullptr;    // the kind of record the current table holds
  OdDbBlockTableRecord* m_curBlock = nullptr;
  OdDbEntity* m_complex = nullptr;          // POLYLINE or INSERT taking VERTEX/ATTRIB
  const char16_t* m_vertexClass = nullptr;  // the class of the open polyline's vertices (not 2D)
  OdDbStub* m_lastOwnerStub = nullptr;
  OdDbBlockTableRecord* m_lastOwner = nullptr;
  QHash<QByteArray, OdRxClass*> m_classes[2];  // by record name: objects [0], entities [1]
  QHash<QString, OdDbStub*> m_blockPlaceholders;
  struct PendingName
  {
    const OdDbHeaderVarDesc* desc;
    OdString name;
  };
  std::vector<PendingName> m_pendingNames;
  // The root dictionary the reader made itself (a file without tables, whose entities came
  // first), and the file's own root read after it: the file's is adopted at the end.
  bool m_rootRead = false;
  OdDbObjectId m_madeRoot;
  OdDbObjectId m_fileRoot;
  void adoptFileRoot();
  bool m_utf8 = false;
  OdDbAuditInfo* m_audit = nullptr;
  bool m_recordDamaged = false;
  std::size_t m_damageLine = 0;
  std::size_t m_recordPos = 0;              // line or byte of the current record's start

  // A fault of the file's structure: the plain read fails naming it and its place; recovery
  // leaves the record out and reports it.
  void structureFault(const QString& what);
  // What structureFault tells of a record (or block) whose name is too long to keep.
  QString tooLongName(const OdString& name) const;

  bool nextRecord();
  void noteDamage(bool inRecord);
  void reportDamage(const OdString& what, bool removed);
  bool isStructural() const
  {
    return m_name == "SECTION" || m_name == "ENDSEC" || m_name == "TABLE" || m_name == "ENDTAB" ||
           m_name == "BLOCK" || m_name == "ENDBLK" || m_name == "EOF";
  }
  void readHeader();
  void readClass();
  void tableRecord();
  void blockRecord();
  void entityRecord(bool inBlock);
  void objectRecord();
  void finish();

  OdUInt64 recordHandle() const;
  OdDbObjectPtr create(bool entity);
  OdDbObjectId bind(OdDbObject* obj);
  void readFields(OdDbObject* obj)
  {
    m_filer.begin(0);
    obj->dxfIn(&m_filer);
  }
  OdDbBlockTableRecord* ownerBlock(OdDbEntity* ent);
  OdDbSymbolTable* blockTable();
  OdString text(string_view s) const { return m_tags->toText(s); }
  int findCode(int code) const
  {
    for (size_t i = 0; i < m_filer.m_tags.size(); ++i)
      if (m_filer.m_tags[i].code == code)
        return static_cast<int>(i);
    return -1;
  }
};

void OdDxfReader::Impl::noteDamage(bool inRecord)
{
  std::size_t line = 0;
  bool startsRecord = false;
  if (!m_audit || !m_tags->takeDamage(line, startsRecord))
    return;
  if (inRecord && !startsRecord)
  {
    m_recordDamaged = true;
    m_damageLine = line;
  }
  else
  {
    m_damageLine = line;
    reportDamage(OdString(u"DXF data"), true);
  }
}

QString OdDxfReader::Impl::tooLongName(const OdString& name) const
{
  return QCoreApplication::translate("OdDxfReader", "a %1 named with %2 characters (at most %3)")
    .arg(QString::fromLatin1(m_name.data(), static_cast<qsizetype>(m_name.size())))
    .arg(name.getLength())
    .arg(OdDbSymbolTableRecord::kMaxNameLength);
}

void OdDxfReader::Impl::structureFault(const QString& what)
{
  const OdString place = m_tags->where(m_recordPos);
  if (!m_audit)
    throw OdError(eBadDxfFile, OdString(QCoreApplication::translate("OdDxfReader", "Bad DXF file: %1 at %2")
                                          .arg(what, place.qstr())));
  m_audit->errorsFound(1);
  m_audit->printError(text(m_name), OdString(what + QLatin1String(" at ") + place.qstr()),
                      OdString(u"a sound drawing structure"), OdString(u"removed"));
  m_audit->errorsFixed(1);
}

void OdDxfReader::Impl::reportDamage(const OdString& what, bool removed)
{
  m_audit->errorsFound(1);
  m_audit->printError(what, OdString(QStringLiteral("damaged at %1 %2")
                                       .arg(m_tags->format() == OdDxfTagReader::kAscii ? QStringLiteral("line")
                                                                                      : QStringLiteral("byte"))
                                       .arg(qulonglong(m_damageLine))),
                      OdString(u"readable group codes"),
                      OdString(removed ? u"removed" : u"kept what could be read"));
  m_audit->errorsFixed(1);
}

bool OdDxfReader::Impl::nextRecord()
{
  std::vector<OdDxfTag>& tags = m_filer.m_tags;
  tags.clear();
  m_recordDamaged = false;
  for (;;)
  {
    const bool more = m_tags->next();
    noteDamage(false);
    if (!more)
      return false;
    const OdDxfTag& t = m_tags->tag();
    if (t.code == 0)
      break;
    if (t.code == 999)
      continue;
    // Tags before any record (or stray ones) are skipped.
  }
  m_name = m_tags->tag().text;
  m_recordPos = m_tags->tagStart();
  while (!m_name.empty() && (m_name.back() == ' ' || m_name.back() == '\t' || m_name.back() == '\r'))
    m_name.remove_suffix(1);
  if (m_name == "EOF")
    return true;  // whatever follows the end (old files carry padding) is not read
  for (;;)
  {
    const bool more = m_tags->next();
    noteDamage(true);
    if (!more)
      break;
    const OdDxfTag& t = m_tags->tag();
    if (t.code == 0)
    {
      m_tags->pushBack();
      break;
    }
    if (t.code == 999)
      continue;
    tags.push_back(t);
  }
  return true;
}

OdUInt64 OdDxfReader::Impl::recordHandle() const
{
  const auto& tags = m_filer.m_tags;
  const bool dimstyle = m_name == "DIMSTYLE";
  const size_t n = tags.size() < 4 ? tags.size() : 4;
  for (size_t i = 0; i < n; ++i)
  {
    if (tags[i].code == 105 || (!dimstyle && tags[i].code == 5))
      return tags[i].asHandle();
  }
  return 0;
}

OdDbObjectPtr OdDxfReader::Impl::create(bool entity)
{
  QByteArray key = QByteArray::fromRawData(m_name.data(), static_cast<qsizetype>(m_name.size()));
  OdRxClass* cls = nullptr;
  // The same name may come as an entity and as an object (a LAYER record among entities): each
  // kind has its own answer.
  QHash<QByteArray, OdRxClass*>& classes = m_classes[entity ? 1 : 0];
  auto it = classes.constFind(key);
  if (it != classes.constEnd())
    cls = *it;
  else
  {
    cls = odrxGetClassByDxfName(OdString(QString::fromLatin1(key)));
    if (cls && (!cls->constructor() || !cls->isDerivedFrom(OdDbObject::desc()) ||
                entity != cls->isDerivedFrom(OdDbEntity::desc())))
      cls = nullptr;
    classes.insert(QByteArray(key.constData(), key.size()), cls);
  }
  if (cls)
    return OdDbObjectPtr(cls->create());
  if (entity)
  {
    OdDbUnknownEntityPtr e(new OdDbUnknownEntity(), kOdRxObjAttach);
    e->setRecordName(text(m_name));
    return OdDbObjectPtr(e.get());
  }
  OdDbUnknownObjectPtr o(new OdDbUnknownObject(), kOdRxObjAttach);
  o->setRecordName(text(m_name));
  return OdDbObjectPtr(o.get());
}

OdDbObjectId OdDxfReader::Impl::bind(OdDbObject* obj) { return m_impl->attach(obj, recordHandle()); }

void OdDxfReader::Impl::readHeader()
{
  const auto& tags = m_filer.m_tags;
  size_t i = 0;
  // The first tag is the section's name (2 HEADER).
  while (i < tags.size() && tags[i].code != 9)
    ++i;
  while (i < tags.size())
  {
    string_view name = tags[i].text;
    size_t first = ++i;
    while (i < tags.size() && tags[i].code != 9)
      ++i;
    size_t last = i;  // value tags are [first, last)
    if (first == last)
      continue;
    const OdDxfTag& v = tags[first];
    if (name == "$ACADVER")
    {
      std::string ver(v.text);
      while (!ver.empty() && (ver.back() == ' ' || ver.back() == '\r'))
        ver.pop_back();
      OdDb::DwgVersion dv = odDbVersionFromAcadVer(ver.c_str());
      if (dv == OdDb::kDHL_Unknown)
        dv = OdDb::kDHL_CURRENT;
      m_impl->originalVersion = dv;
      m_filer.m_version = dv;
      m_utf8 = dv >= OdDb::vAC21;
      m_tags->setUtf8(m_utf8);
      continue;
    }
    if (name == "$HANDSEED")
    {
      OdUInt64 h = v.asHandle();
      if (h > m_impl->handseed)
        m_impl->handseed = h;
      continue;
    }
    const OdDbHeaderVarDesc* d = odDbFindHeaderVarByDxfName(name.data(), name.size());
    if (!d)
      continue;
    OdDbHeaderValue hv;
    switch (d->type)
    {
    case OdDbHeaderVarDesc::kString:
      hv.s = text(v.text);
      break;
    case OdDbHeaderVarDesc::kCodePage:
    {
      OdCodePageId cp = CP_ANSI_1252;
      if (OdCharMapper::codepageDescToId(text(v.text), cp) != eOk)
        cp = CP_ANSI_1252;
      hv.i = cp;
      if (!m_utf8)
        m_tags->setCodePage(cp);
      break;
    }
    case OdDbHeaderVarDesc::kObjectId:
      if (d->groupCode >= 320)
        hv.id = OdDbObjectId(m_impl->stubFor(v.asHandle(), true));
      else
      {
        m_pendingNames.push_back(PendingName{d, text(v.text)});
        continue;
      }
      break;
    case OdDbHeaderVarDesc::kDouble:
    case OdDbHeaderVarDesc::kDate:
      hv.d[0] = v.asDouble();
      break;
    case OdDbHeaderVarDesc::kPoint2d:
    case OdDbHeaderVarDesc::kPoint3d:
    case OdDbHeaderVarDesc::kVector3d:
      for (size_t k = first; k < last; ++k)
      {
        const int c = tags[k].code;
        if (c >= 10 && c < 40 && (c % 10) == 0)
          hv.d[(c - 10) / 10] = tags[k].asDouble();
      }
      break;
    default:
      hv.i = v.asInt();
      break;
    }
    d->setStored(m_db, hv);
  }
}

OdDbSymbolTable* OdDxfReader::Impl::blockTable()
{
  if (!m_impl->blockTable.isValid())
  {
    OdSmartPtr<OdDbBlockTable> t(new OdDbBlockTable(), kOdRxObjAttach);
    m_impl->blockTable = m_impl->attach(t, 0);
  }
  return static_cast<OdDbSymbolTable*>(m_impl->blockTable.stub()->object);
}

void OdDxfReader::Impl::tableRecord()
{
  if (m_name == "TABLE")
  {
    int i = findCode(2);
    string_view type = i >= 0 ? m_filer.m_tags[static_cast<size_t>(i)].text : string_view();
    OdDbObjectId* slot = nullptr;
    OdSmartPtr<OdDbSymbolTable> t;
    OdRxClass* records = nullptr;
    if (type == "LAYER")
      slot = &m_impl->layerTable, t = OdSmartPtr<OdDbSymbolTable>(new OdDbLayerTable(), kOdRxObjAttach), records = OdDbLayerTableRecord::desc();
    else if (type == "LTYPE")
      slot = &m_impl->linetypeTable, t = OdSmartPtr<OdDbSymbolTable>(new OdDbLinetypeTable(), kOdRxObjAttach), records = OdDbLinetypeTableRecord::desc();
    else if (type == "STYLE")
      slot = &m_impl->textStyleTable, t = OdSmartPtr<OdDbSymbolTable>(new OdDbTextStyleTable(), kOdRxObjAttach), records = OdDbTextStyleTableRecord::desc();
    else if (type == "DIMSTYLE")
      slot = &m_impl->dimStyleTable, t = OdSmartPtr<OdDbSymbolTable>(new OdDbDimStyleTable(), kOdRxObjAttach), records = OdDbDimStyleTableRecord::desc();
    else if (type == "UCS")
      slot = &m_impl->ucsTable, t = OdSmartPtr<OdDbSymbolTable>(new OdDbUCSTable(), kOdRxObjAttach), records = OdDbUCSTableRecord::desc();
    else if (type == "VIEW")
      slot = &m_impl->viewTable, t = OdSmartPtr<OdDbSymbolTable>(new OdDbViewTable(), kOdRxObjAttach), records = OdDbViewTableRecord::desc();
    else if (type == "VPORT")
      slot = &m_impl->viewportTable, t = OdSmartPtr<OdDbSymbolTable>(new OdDbViewportTable(), kOdRxObjAttach), records = OdDbViewportTableRecord::desc();
    else if (type == "APPID")
      slot = &m_impl->regAppTable, t = OdSmartPtr<OdDbSymbolTable>(new OdDbRegAppTable(), kOdRxObjAttach), records = OdDbRegAppTableRecord::desc();
    else if (type == "BLOCK_RECORD")
      slot = &m_impl->blockTable, t = OdSmartPtr<OdDbSymbolTable>(new OdDbBlockTable(), kOdRxObjAttach), records = OdDbBlockTableRecord::desc();
    m_curRecordClass = records;
    if (!slot)
    {
      m_curTable = nullptr;
      return;
    }
    if (slot->isValid())
    {
      // A second table of the same kind: its records join the first.
      m_curTable = static_cast<OdDbSymbolTable*>(slot->stub()->object);
      return;
    }
    *slot = bind(t);
    readFields(t);
    t->bindOwner(OdDbObjectId());
    m_curTable = t.get();
    return;
  }
  if (m_name == "ENDTAB")
  {
    m_curTable = nullptr;
    return;
  }
  if (!m_curTable)
    return;
  OdDbObjectPtr obj = create(false);
  OdDbSymbolTableRecord* rec = dynamic_cast<OdDbSymbolTableRecord*>(obj.get());
  if (!rec || !rec->isKindOf(m_curRecordClass))
  {
    // A record of another kind inside a table (a LAYER in the BLOCK_RECORD table): the table
    // would hand it out as one of its own.
    structureFault(QCoreApplication::translate("OdDxfReader", "a %1 record in the %2 table")
                       .arg(QString::fromLatin1(m_name.data(), static_cast<qsizetype>(m_name.size())),
                            QString::fromLatin1(m_curTable->tableName())));
    return;
  }
  OdDbObjectId id = bind(rec);
  readFields(rec);
  if (rec->getName().getLength() > OdDbSymbolTableRecord::kMaxNameLength)
  {
    // Left out of the table, as a record of another kind is.
    structureFault(tooLongName(rec->getName()));
    return;
  }
  if (rec->ownerId().isNull() || rec->ownerId() != m_curTable->objectId())
    rec->bindOwner(m_curTable->objectId());
  // Text styles without a name stand for the shape files of complex linetypes: kept, though
  // no name finds them.
  if (!rec->getName().isEmpty() || rec->isKindOf(OdDbTextStyleTableRecord::desc()))
    m_curTable->appendRecordId(id, rec->getName());
}

OdDbBlockTableRecord* OdDxfReader::Impl::ownerBlock(OdDbEntity* ent)
{
  OdDbObjectId owner = ent->ownerId();
  OdDbStub* s = owner.stub();
  if (s && s == m_lastOwnerStub)
    return m_lastOwner;
  OdDbBlockTableRecord* btr = s && s->object ? dynamic_cast<OdDbBlockTableRecord*>(s->object) : nullptr;
  if (btr)
  {
    m_lastOwnerStub = s;
    m_lastOwner = btr;
  }
  return btr;
}

void OdDxfReader::Impl::blockRecord()
{
  if (m_name == "BLOCK")
  {
    OdDbBlockBeginPtr begin(new OdDbBlockBegin(), kOdRxObjAttach);
    OdDbObjectId beginId = bind(begin);
    readFields(begin);
    if (begin->m_name.getLength() > OdDbSymbolTableRecord::kMaxNameLength)
    {
      // Its entities are left out up to its end, as those of no block are.
      structureFault(tooLongName(begin->m_name));
      m_curBlock = nullptr;
      m_complex = nullptr;
      return;
    }
    OdString name = begin->m_name;
    if (name.iCompare(OdString(u"$MODEL_SPACE")) == 0)
      name = OdDbBlockTableRecord::modelSpaceStr();
    else if (name.iCompare(OdString(u"$PAPER_SPACE")) == 0)
      name = OdDbBlockTableRecord::paperSpaceStr();
    OdDbSymbolTable* table = blockTable();
    OdDbBlockTableRecord* btr = nullptr;
    OdDbStub* ownerStub = begin->ownerId().stub();
    if (ownerStub && ownerStub->object)
      btr = dynamic_cast<OdDbBlockTableRecord*>(ownerStub->object);
    if (!btr)
    {
      OdDbObjectId id = table->getAt(name);
      if (id.isValid())
        btr = dynamic_cast<OdDbBlockTableRecord*>(id.stub()->object);
    }
    if (!btr)
    {
      OdSmartPtr<OdDbBlockTableRecord> r(new OdDbBlockTableRecord(), kOdRxObjAttach);
      r->setName(name);
      OdDbStub* placeholder = m_blockPlaceholders.value(name.qstr().toUpper(), nullptr);
      OdDbObjectId id = m_impl->attach(r, placeholder && !placeholder->object ? placeholder->handle.value() : 0);
      r->bindOwner(table->objectId());
      table->appendRecordId(id, name);
      btr = r.get();
    }
    if (btr->getName().isEmpty())
      btr->setName(name);
    // Copy what the BLOCK entity says into the block, without undo (the block is not open).
    btr->bindBlockDefinition(begin->m_flags, begin->m_origin, begin->m_path, begin->m_description);
    begin->bindOwner(btr->objectId());
    btr->setBlockBeginEnd(beginId, btr->blockEndId());
    m_curBlock = btr;
    m_complex = nullptr;
    return;
  }
  if (m_name == "ENDBLK")
  {
    OdDbBlockEndPtr end(new OdDbBlockEnd(), kOdRxObjAttach);
    OdDbObjectId endId = bind(end);
    readFields(end);
    if (m_curBlock)
    {
      end->bindOwner(m_curBlock->objectId());
      m_curBlock->setBlockBeginEnd(m_curBlock->blockBeginId(), endId);
    }
    m_curBlock = nullptr;
    m_complex = nullptr;
    return;
  }
  if (m_curBlock)
    entityRecord(true);
}

void OdDxfReader::Impl::entityRecord(bool inBlock)
{
  const bool vertex = m_name == "VERTEX";
  const bool attrib = m_name == "ATTRIB";
  const bool seqend = m_name == "SEQEND";
  if ((vertex || attrib || seqend) && !m_complex)
    return;  // a sub-entity without its polyline or block reference: nothing to attach it to
  // POLYLINE and VERTEX stand for 2D and 3D polylines and meshes alike: the flags decide.
  const auto flagsOf = [&]() {
    const int i = findCode(70);
    return i >= 0 ? m_filer.m_tags[static_cast<size_t>(i)].asInt() : OdInt64(0);
  };
  const char16_t* className = nullptr;
  const char16_t* vertexClass = nullptr;
  if (m_name == "POLYLINE")
  {
    const OdInt64 flags = flagsOf();
    if (flags & 64)
      className = u"OdDbPolyFaceMesh", vertexClass = u"OdDbPolyFaceMeshVertex";
    else if (flags & 16)
      className = u"OdDbPolygonMesh", vertexClass = u"OdDbPolygonMeshVertex";
    else if (flags & 8)
      className = u"OdDb3dPolyline", vertexClass = u"OdDb3dPolylineVertex";
  }
  else if (vertex && m_vertexClass)
  {
    // A polyface mesh's face records are vertices of flag 128 without flag 64.
    const OdInt64 flags = flagsOf();
    const bool face = std::u16string_view(m_vertexClass) == u"OdDbPolyFaceMeshVertex" && (flags & 128) && !(flags & 64);
    className = face ? u"OdDbFaceRecord" : m_vertexClass;
  }
  else if (m_name == "INSERT")
  {
    // An INSERT of more than one column or row is a multiple insert.
    for (int code : {70, 71})
    {
      const int i = findCode(code);
      if (i >= 0 && m_filer.m_tags[static_cast<size_t>(i)].asInt() > 1)
        className = u"OdDbMInsertBlock";
    }
  }
  OdDbObjectPtr obj;
  if (className)
  {
    OdRxClass* cls = odrxGetClass(OdString(className));
    if (cls)
      obj = OdDbObjectPtr(cls->create());
  }
  if (obj.isNull())
    obj = create(true);
  OdDbEntity* ent = static_cast<OdDbEntity*>(obj.get());
  OdDbObjectId id = bind(ent);
  readFields(ent);

  if (vertex || attrib || seqend)
  {
    ent->bindOwner(m_complex->objectId());
    if (seqend)
    {
      m_complex->setSeqEndId(id);
      m_complex = nullptr;
    }
    else
      m_complex->appendSubEntityId(id);
    return;
  }

  OdDbBlockTableRecord* owner = inBlock ? m_curBlock : ownerBlock(ent);
  if (!owner)
  {
    // R12 and other files without owners: the space flag (67) decides.
    int i = findCode(67);
    const bool paper = i >= 0 && m_filer.m_tags[static_cast<size_t>(i)].asInt() != 0;
    OdDbObjectId space = paper ? m_impl->paperSpace : m_impl->modelSpace;
    owner = space.isValid() ? dynamic_cast<OdDbBlockTableRecord*>(space.stub()->object) : nullptr;
    if (!owner)
    {
      // A file without the space's block (R12 files, or one that left it out).
      OdDbStandardContents::ensure(m_db);
      space = paper ? m_impl->paperSpace : m_impl->modelSpace;
      owner = dynamic_cast<OdDbBlockTableRecord*>(space.stub()->object);
    }
  }
  ent->bindOwner(owner->objectId());
  owner->appendEntityId(id);

  m_complex = nullptr;
  if (m_name == "POLYLINE" || m_name == "INSERT")
  {
    m_complex = ent;
    m_vertexClass = vertexClass;
  }
}

void OdDxfReader::Impl::objectRecord()
{
  OdDbObjectPtr obj = create(false);
  OdDbObjectId id = bind(obj);
  readFields(obj);
  if (obj->ownerId().isNull() && dynamic_cast<OdDbDictionary*>(obj.get()) && !m_rootRead)
  {
    // The file's first dictionary without an owner is its root. One there already was made
    // for the entities read before it (a file without tables).
    m_rootRead = true;
    if (!m_impl->nod.isNull())
    {
      m_madeRoot = m_impl->nod;
      m_fileRoot = id;
    }
    else
      m_impl->nod = id;
  }
}

void OdDxfReader::Impl::adoptFileRoot()
{
  auto* made = m_madeRoot.isValid() ? dynamic_cast<OdDbDictionary*>(m_madeRoot.stub()->object) : nullptr;
  auto* file = m_fileRoot.isValid() ? dynamic_cast<OdDbDictionary*>(m_fileRoot.stub()->object) : nullptr;
  if (!made || !file || m_impl->nod != m_madeRoot)
    return;
  auto erase = [](const OdDbObjectId& id) {
    if (OdDbObjectPtr o = id.openObject(OdDb::kForWrite); !o.isNull())
      o->erase();
  };
  auto dictionaryOf = [](const OdDbObjectId& id) {
    return id.isValid() && !id.isErased() ? dynamic_cast<OdDbDictionary*>(id.stub()->object) : nullptr;
  };
  // What the file's root lacks comes over from the one made; what both hold is the file's, with
  // the entries of the made one's sub-dictionaries that the file's lack. A layout of the file
  // whose block the file left out takes the block of the made layout of its name.
  const std::vector<OdDbDictionary::Entry> entries = made->entries();
  for (const OdDbDictionary::Entry& e : entries)
  {
    const OdDbObjectId theirs = file->getAt(e.name);
    if (theirs.isNull() || !theirs.isValid())
    {
      if (!theirs.isNull())
        file->rebindEntry(e.name, e.id);
      else
        file->appendEntry(e.name, e.id);
      if (e.id.isValid())
        e.id.stub()->object->bindOwner(m_fileRoot);
      continue;
    }
    OdDbDictionary* ourSub = dictionaryOf(e.id);
    OdDbDictionary* theirSub = dictionaryOf(theirs);
    if (ourSub && theirSub)
    {
      const std::vector<OdDbDictionary::Entry> inner = ourSub->entries();
      for (const OdDbDictionary::Entry& i : inner)
      {
        if (!i.id.isValid())
          continue;
        OdDbObject* ours = i.id.stub()->object;
        const OdDbObjectId other = theirSub->getAt(i.name);
        if (other.isNull())
        {
          theirSub->appendEntry(i.name, i.id);
          ours->bindOwner(theirs);
          continue;
        }
        auto* ourLayout = dynamic_cast<OdDbLayout*>(ours);
        auto* theirLayout = other.isValid() ? dynamic_cast<OdDbLayout*>(other.stub()->object) : nullptr;
        if (ourLayout && theirLayout)
        {
          const OdDbObjectId block = ourLayout->getBlockTableRecordId();
          auto* btr = block.isValid() ? dynamic_cast<OdDbBlockTableRecord*>(block.stub()->object) : nullptr;
          if (btr && !theirLayout->getBlockTableRecordId().isValid())
          {
            theirLayout->setBlockTableRecordId(block);
            btr->bindLayout(other);
          }
        }
        erase(i.id);
      }
    }
    erase(e.id);
  }
  erase(m_madeRoot);
  m_impl->nod = m_fileRoot;
}

void OdDxfReader::Impl::readClass()
{
  OdDxfClassList::Entry e;
  for (const OdDxfTag& t : m_filer.m_tags)
  {
    OdDbDxfExtraTag tag;
    tag.code = t.code;
    if (t.binaryNumber)
    {
      char buf[64];
      auto r = std::to_chars(buf, buf + sizeof(buf), t.number);
      tag.value = OdString(QString::fromLatin1(buf, static_cast<int>(r.ptr - buf)));
    }
    else
      tag.value = text(t.text);
    e.tags.push_back(tag);
  }
  OdDxfClassList::of(m_db).entries.push_back(std::move(e));
}

void OdDxfReader::Impl::finish()
{
  auto ownerless = [](const OdDbObjectId& id) -> OdDbObject* {
    OdDbStub* s = id.stub();
    return s && s->object && s->object->ownerId().isNull() ? s->object : nullptr;
  };
  std::vector<OdDbText*> styleless;
  for (OdDbStub& s : m_impl->stubStore)
  {
    OdDbObject* obj = s.object;
    if (!obj)
      continue;
    // Block references to blocks the file defined after them. (The kinds are told by their
    // run-time classes: a C++ cast compares type names at every level, for every object.)
    if (obj->isKindOf(OdDbBlockReference::desc()))
    {
      OdDbBlockReference* ref = static_cast<OdDbBlockReference*>(obj);
      if (ref->blockTableRecord().isNull())
        ref->resolvePendingBlock();
    }
    else if (obj->isKindOf(OdDbDictionary::desc()))
    {
      OdDbDictionary* dict = static_cast<OdDbDictionary*>(obj);
      // Objects whose owner the file left out belong to the dictionary that lists them.
      for (const OdDbDictionary::Entry& e : dict->entries())
        if (OdDbObject* entry = ownerless(e.id); entry && entry != obj && e.id != m_impl->nod)
          entry->bindOwner(OdDbObjectId(&s));
    }
    else if (obj->isKindOf(OdDbText::desc()))
    {
      // A text (attributes and their definitions too) whose record named no style, or a style
      // the file lacks, is written in the Standard style: it is in that style from the start.
      OdDbText* text = static_cast<OdDbText*>(obj);
      if (text->textStyle().isNull())
        styleless.push_back(text);
    }
    if (OdDbObject* xdict = ownerless(obj->extensionDictionary()); xdict && xdict != obj)
      xdict->bindOwner(OdDbObjectId(&s));
    // So do those that an object of a kind kept as read owns by a tag (a dictionary with a
    // default names its entries and its default so, 350 to 369), as a dictionary's entries do.
    if (const OdDbDxfExtraTags* tags = obj->dxfExtraTags())
      for (const OdDbDxfExtraTag& tag : *tags)
        if (tag.code >= 350 && tag.code <= 369)
          if (OdDbStub* target = m_impl->stubFor(OdDbHandle(tag.value).value(), false);
              target && target != m_impl->nod.stub())
            if (OdDbObject* owned = ownerless(OdDbObjectId(target)); owned && owned != obj)
              owned->bindOwner(OdDbObjectId(&s));
  }
  adoptFileRoot();
  OdDbStandardContents::ensure(m_db);
  for (OdDbText* text : styleless)
    text->bindTextStyle(m_impl->styleStandard);
  OdDbHeaderValues& h = m_impl->header;
  for (const PendingName& p : m_pendingNames)
  {
    OdDbObjectId id;
    const char* n = p.desc->name;
    if (std::strcmp(n, "CLAYER") == 0)
      id = OdDbStandardContents::lookupSymbol(m_db, OdDbDxfFiler::kLayerRef, p.name, false);
    else if (std::strcmp(n, "CELTYPE") == 0)
      id = OdDbStandardContents::lookupSymbol(m_db, OdDbDxfFiler::kLinetypeRef, p.name, false);
    else if (std::strcmp(n, "TEXTSTYLE") == 0 || std::strcmp(n, "DIMTXSTY") == 0)
      id = OdDbStandardContents::lookupSymbol(m_db, OdDbDxfFiler::kTextStyleRef, p.name, false);
    else if (std::strcmp(n, "DIMSTYLE") == 0)
      id = OdDbStandardContents::lookupSymbol(m_db, OdDbDxfFiler::kDimStyleRef, p.name, false);
    else if (std::strcmp(n, "CMLSTYLE") == 0)
    {
      OdDbObjectId dictId = OdDbStandardContents::namedDictionary(m_db, OdString(u"ACAD_MLINESTYLE"), false);
      OdDbStub* s = dictId.stub();
      if (s && s->object)
        if (OdDbDictionary* d = dynamic_cast<OdDbDictionary*>(s->object))
          id = d->getAt(p.name);
    }
    if (id.isNull())
      continue;
    OdDbHeaderValue v;
    v.id = id;
    p.desc->setStored(m_db, v);
  }
  // Well-known references that the file left out.
  if (!h.m_CLAYER.isValid())
    h.m_CLAYER = m_impl->layerZero;
  m_impl->assignDeferredHandles();
}

void OdDxfReader::Impl::read(const char* data, std::size_t size)
{
  m_tags = std::make_unique<OdDxfTagReader>(data, size);
  m_tags->setTolerant(m_audit != nullptr);
  m_filer.m_reader = m_tags.get();
  m_impl->originalVersion = OdDb::vAC12;   // a file without $ACADVER is an old one
  m_filer.m_version = OdDb::vAC12;
  // A rough count of records: reserve the id table.
  m_impl->reserveObjects(size / 200);
  // What the reader makes itself (the tables and dictionaries of a file without them, made at
  // its first entity) would otherwise take handles the file may use further on.
  // A read that fails still leaves no object without a handle, unless memory ran out for the
  // index too (the drawing is thrown away then).
  struct DeferredHandles
  {
    OdDbDatabaseImpl* impl;
    ~DeferredHandles()
    {
      try
      {
        impl->assignDeferredHandles();
      }
      catch (...)
      {
      }
    }
  } deferred{m_impl};
  m_impl->deferNewHandles();

  Section section = kNone;
  bool sawEof = false;
  while (nextRecord())
  {
    if (m_recordDamaged)
    {
      // A damaged record is left out; the structure around it is kept with what was read.
      const bool removed = !isStructural();
      reportDamage(text(m_name), removed);
      if (removed)
        continue;
    }
    if (m_name == "EOF")
    {
      sawEof = true;
      break;
    }
    if (m_name == "SECTION")
    {
      int i = findCode(2);
      string_view s = i >= 0 ? m_filer.m_tags[static_cast<size_t>(i)].text : string_view();
      section = s == "HEADER" ? kHeader
                : s == "CLASSES" ? kClasses
                : s == "TABLES" ? kTables
                : s == "BLOCKS" ? kBlocks
                : s == "ENTITIES" ? kEntities
                : s == "OBJECTS" ? kObjects
                : kOther;
      if (section == kHeader)
        readHeader();
      continue;
    }
    if (m_name == "ENDSEC")
    {
      if (section == kTables)
      {
        // Blocks and entities refer to these by id from now on.
        OdDbSymbolTable* blocks = blockTable();
        m_impl->modelSpace = blocks->getAt(OdDbBlockTableRecord::modelSpaceStr());
        m_impl->paperSpace = blocks->getAt(OdDbBlockTableRecord::paperSpaceStr());
      }
      if (section == kBlocks)
      {
        OdDbSymbolTable* blocks = blockTable();
        m_impl->modelSpace = blocks->getAt(OdDbBlockTableRecord::modelSpaceStr());
        m_impl->paperSpace = blocks->getAt(OdDbBlockTableRecord::paperSpaceStr());
      }
      section = kNone;
      m_complex = nullptr;
      continue;
    }
    switch (section)
    {
    case kClasses:
      readClass();
      break;
    case kTables:
      tableRecord();
      break;
    case kBlocks:
      blockRecord();
      break;
    case kEntities:
      entityRecord(false);
      break;
    case kObjects:
      objectRecord();
      break;
    default:
      break;
    }
  }
  if (!sawEof && !m_audit)
  {
    // A file cut short would read as a drawing with part of its content: saved, it would
    // replace the whole.
    throw OdError(eBadDxfFile, OdString(QCoreApplication::translate(
                                   "OdDxfReader", "Bad DXF file: the file ends at %1 without its end-of-file record (EOF); "
                                   "it may be cut short")
                                   .arg(m_tags->where(m_tags->position()).qstr())));
  }
  if (!sawEof && m_audit)
  {
    // A file cut short: what was read is kept.
    m_audit->errorsFound(1);
    m_audit->printError(OdString(u"DXF file"), OdString(u"no end of file"), OdString(u"EOF record"),
                        OdString(u"kept what was read"));
    m_audit->errorsFixed(1);
  }
  finish();
}

OdDxfReader::OdDxfReader(OdDbDatabase* db) : m_impl(std::make_unique<Impl>(db)) {}

OdDxfReader::~OdDxfReader() = default;

void OdDxfReader::read(const char* data, std::size_t size) { m_impl->read(data, size); }

void OdDxfReader::setAuditInfo(OdDbAuditInfo* auditInfo)
{
  m_impl->m_audit = auditInfo;
}

bool OdDxfReader::isBinary() const { return m_impl->m_tags && m_impl->m_tags->format() == OdDxfTagReader::kBinary; }
