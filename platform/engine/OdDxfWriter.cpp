/*
 * Writes a drawing database to a stream as ASCII DXF, in the order HEADER, CLASSES, TABLES,
 * BLOCKS, ENTITIES, OBJECTS. OdDxfWriter::write sets up one WriterFiler and either gives it tags
 * directly or passes it to an object's dxfOut, which calls back its wr methods. The filer turns
 * each call into a group-code line and a value line in a buffer that goes to the stream in pieces,
 * so a last spill has to end the run. Views asked of the application are gathered first and
 * replace stored values while their viewport is being written.
 */
#include "OdDxfWriter.h"

#include "CFxDbExtension.h"
#include "OdCharMapper.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbDatabase.h"
#include "OdDbDatabaseImpl.h"
#include "OdDbDictionary.h"
#include "OdDbDxfFiler.h"
#include "OdDbEntity.h"
#include "OdDbHeaderVarDesc.h"
#include "OdDbLayout.h"
#include "OdDbStandardContents.h"
#include "OdDbStub.h"
#include "OdDbSymbolTable.h"
#include "OdDbSymbolTableRecord.h"
#include "OdDbTextStyleTableRecord.h"
#include "OdDbViewport.h"
#include "OdDbViewportTableRecord.h"
#include "OdDxfClassList.h"
#include "OdError.h"
#include "OdGsView.h"
#include "OdRxClass.h"
#include "OdStaticRxObject.h"
#include "OdStreamBuf.h"

#include <QTextCodec>

#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// The view a window shows of one of the drawing's viewports, written in place of the view the
// viewport keeps: the values of some of its group codes within one of its subclasses.
struct ShownView
{
  OdDbObjectId object;
  const char16_t* subclass = nullptr;
  // Pairs of group code and replacement value. DXF gives the same code other meanings in other
  // subclasses, so the pairs count only between the marker named by subclass and the next one.
  std::vector<std::pair<int, double>> values;

  // With the pair {45, 12.5}, code 45 gives 12.5 whatever the object stored, while an unlisted
  // code such as 46 keeps its stored value.
  double valueFor(int code, double stored) const
  {
    for (const auto& [c, v] : values)
      if (c == code)
        return v;
    return stored;
  }
};

// The write half of the filer interface. One instance serves the whole file, so state must not
// leak from one object to the next: setExtraTags restarts m_extras and m_subclass, and write
// clears m_shown and m_inShownSubclass.
class WriterFiler : public OdDbDxfFiler
{
public:
  OdDbDatabase* m_db = nullptr;
  int m_version = OdDb::vAC24;
  int m_precision = 16;
  bool m_utf8 = true;
  // Used only when m_utf8 is false. With a null codec, text() writes each non-ASCII character as
  // an escape.
  QTextCodec* m_codec = nullptr;
  std::string m_out;
  OdStreamBuf* m_stream = nullptr;

  // Hands what is written so far to the stream once a piece is full.
  void spill(bool all)
  {
    // With all set the threshold is one byte, so a remainder of any size goes out but an empty
    // buffer makes no call on the stream.
    if (m_out.size() >= (all ? 1 : kPiece))
    {
      m_stream->putBytes(m_out.data(), static_cast<OdUInt32>(m_out.size()));
      m_out.clear();
    }
  }
  static const size_t kPiece = 1 << 20;

  const OdDbDxfExtraTags* m_extras = nullptr;
  // One flag for each entry of m_extras, so a tag already written after its subclass is not
  // written again by flushExtraTags.
  std::vector<char> m_extraDone;
  // The last 100 marker written while extra tags are set; empty before the first marker.
  OdString m_subclass;

  // The shown view of the object being written, and whether its subclass is being written.
  const ShownView* m_shown = nullptr;
  bool m_inShownSubclass = false;

  OdDbDatabase* database() const override { return m_db; }
  int dwgVersion() const override { return m_version; }
  int precision() const override { return m_precision; }

  // This filer holds nothing to read: the item methods report the end at once, and the rd methods
  // raise.
  int nextItem() override { return -1; }
  void pushBackItem() override {}
  bool atEndOfObject() override { return true; }
  OdString currentSubclass() const override { return m_subclass; }
  OdString rdString() override { throw OdError(eNotApplicable); }
  double rdDouble() override { throw OdError(eNotApplicable); }
  OdInt64 rdInt64() override { throw OdError(eNotApplicable); }
  OdDbHandle rdHandle() override { throw OdError(eNotApplicable); }
  OdDbObjectId rdObjectId() override { throw OdError(eNotApplicable); }
  OdGePoint3d rdPoint3d() override { throw OdError(eNotApplicable); }

  // Writes the group-code line, padded on the left to three places: 0 becomes two spaces and "0",
  // 62 gets one space, 1000 gets none.
  void code(int c)
  {
    // The buffer is checked only here, before a tag begins, so a piece handed to the stream ends
    // with a whole tag. The buffer can pass kPiece by the length of one tag.
    if (m_out.size() >= kPiece)
      spill(false);
    char buf[16];
    auto r = std::to_chars(buf, buf + sizeof(buf), c);
    const std::ptrdiff_t n = r.ptr - buf;
    for (std::ptrdiff_t i = n; i < 3; ++i)
      m_out.push_back(' ');
    m_out.append(buf, static_cast<size_t>(n));
    m_out.push_back('\n');
  }

  // Writes the value line. Plain ASCII is copied unit by unit without a conversion; a non-ASCII
  // character or a line break leads to the slower path.
  void text(const OdString& s)
  {
    const QString& q = s.qstr();
    const QChar* p = q.constData();
    const qsizetype n = q.size();
    bool ascii = true;
    for (qsizetype i = 0; i < n; ++i)
    {
      const char16_t u = p[i].unicode();
      if (u >= 0x80 || u == '\n' || u == '\r')
      {
        ascii = false;
        break;
      }
    }
    if (ascii)
    {
      for (qsizetype i = 0; i < n; ++i)
        m_out.push_back(static_cast<char>(p[i].unicode()));
    }
    else
    {
      QString clean = q;
      // A value is one line: line breaks inside it would break the file.
      clean.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
      if (m_utf8)
      {
        QByteArray b = clean.toUtf8();
        m_out.append(b.constData(), static_cast<size_t>(b.size()));
      }
      else
      {
        // Encoding goes one UTF-16 unit at a time, so that a single character the code page lacks
        // becomes an escape and its neighbours keep their bytes. U+4E2D under a Western code page
        // is written as \U+4E2D; a character beyond 16 bits comes out as two escapes, one for each
        // surrogate.
        for (QChar ch : clean)
        {
          if (ch.unicode() < 0x80)
            m_out.push_back(static_cast<char>(ch.unicode()));
          else if (m_codec && m_codec->canEncode(ch))
          {
            QByteArray b = m_codec->fromUnicode(QString(ch));
            m_out.append(b.constData(), static_cast<size_t>(b.size()));
          }
          else
          {
            char buf[16];
            std::snprintf(buf, sizeof(buf), "\\U+%04X", static_cast<unsigned>(ch.unicode()));
            m_out.append(buf);
          }
        }
      }
    }
    m_out.push_back('\n');
  }

  // Writes the pending extra tags that belong to one subclass, in their stored order. It goes
  // through code and text rather than wrString, so an extra tag neither moves m_subclass nor
  // starts another flush.
  void flushExtrasOf(const OdString& subclass)
  {
    if (!m_extras)
      return;
    for (size_t i = 0; i < m_extras->size(); ++i)
    {
      if (m_extraDone[i])
        continue;
      const OdDbDxfExtraTag& t = (*m_extras)[i];
      if (t.subclass == subclass)
      {
        m_extraDone[i] = 1;
        code(t.code);
        text(t.value);
      }
    }
  }

  void wrString(int c, const OdString& value) override
  {
    // A new marker ends the subclass before it, so that subclass's extra tags must go out before
    // the marker line. At the first marker m_subclass is still empty, which brings out the tags
    // kept under an empty subclass name.
    if (c == 100 && m_extras)
    {
      flushExtrasOf(m_subclass);
      m_subclass = value;
    }
    // Set afresh at each marker, so replacement stops as soon as the next subclass begins.
    if (c == 100 && m_shown)
      m_inShownSubclass = value == OdString(m_shown->subclass);
    code(c);
    text(value);
  }

  void wrDouble(int c, double v, int prec) override
  {
    // Only reals are replaced. Points are affected as far as the base filer passes their
    // coordinates through here one by one.
    if (m_inShownSubclass)
      v = m_shown->valueFor(c, v);
    code(c);
    char buf[64];
    std::to_chars_result r;
    if (prec < 0)
      prec = m_precision;
    // At 16 or more, and at 0, to_chars gives the shortest text that reads back as the same
    // double; from 1 to 15 it gives that many significant digits.
    if (prec >= 16 || prec <= 0)
      r = std::to_chars(buf, buf + sizeof(buf), v);
    else
      r = std::to_chars(buf, buf + sizeof(buf), v, std::chars_format::general, prec);
    size_t n = static_cast<size_t>(r.ptr - buf);
    // to_chars writes 2.0 as "2", which would look like an integer, so ".0" is added. Text with a
    // point or an exponent, such as "1e+20", stays as it is; the letters n and i keep "nan" and
    // "inf" from getting the suffix.
    bool real = false;
    for (size_t i = 0; i < n; ++i)
      if (buf[i] == '.' || buf[i] == 'e' || buf[i] == 'n' || buf[i] == 'i')
        real = true;
    m_out.append(buf, n);
    if (!real)
      m_out.append(".0");
    m_out.push_back('\n');
  }

  void wrInt64(int c, OdInt64 v) override
  {
    code(c);
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof(buf), v);
    m_out.append(buf, static_cast<size_t>(r.ptr - buf));
    m_out.push_back('\n');
  }

  // A pointer code names an object of the file.
  static bool isPointerCode(int c)
  {
    return (c >= 320 && c <= 369) || (c >= 390 && c <= 399) || c == 480 || c == 481;
  }

  void wrHandle(int c, const OdDbHandle& h) override
  {
    code(c);
    char buf[24];
    // A pointer to an object the file does not hold (missing or erased) is written as the null
    // handle: the written file names nothing it lacks.
    if (m_db && isPointerCode(c) && !h.isNull())
    {
      // The stub can outlive its object or be marked erased, so both are tested as well as the
      // stub itself. Code 5, an object's own handle, is no pointer code and skips this lookup.
      const OdDbStub* stub = m_db->getOdDbObjectId(h, false).stub();
      if (!stub || !stub->object || stub->erased)
      {
        m_out.append("0\n");
        return;
      }
    }
    int n = h.getIntoAsciiBuffer(buf);
    m_out.append(buf, static_cast<size_t>(n));
    m_out.push_back('\n');
  }

  // Starts the extra tags of an object. The list is kept by pointer, so it has to stay alive and
  // unchanged in size until it is flushed or replaced; null turns the extras off.
  void setExtraTags(const OdDbDxfExtraTags* tags) override
  {
    m_extras = tags;
    m_subclass = OdString();
    if (tags)
      m_extraDone.assign(tags->size(), 0);
  }

  // Writes what no later marker brought out: the tags of the last subclass and those whose
  // subclass was never written. It has to come after the object's own tags.
  void flushExtraTags() override
  {
    if (!m_extras)
      return;
    for (size_t i = 0; i < m_extras->size(); ++i)
    {
      if (m_extraDone[i])
        continue;
      m_extraDone[i] = 1;
      code((*m_extras)[i].code);
      text((*m_extras)[i].value);
    }
  }

  // For fixed ASCII text: the value is copied without encoding or line-break cleaning, and a 100
  // marker sent this way does not touch the subclass state.
  void raw(int c, const char* value)
  {
    code(c);
    m_out.append(value);
    m_out.push_back('\n');
  }
};

// Gives null for a null id, a missing object and an erased one alike. A dynamic_cast of null is
// null too, so callers can chain lookups and test once at the end.
OdDbObject* objectOf(const OdDbObjectId& id)
{
  OdDbStub* s = id.stub();
  return s && s->object && !s->erased ? s->object : nullptr;
}

// A class record added to CLASSES when the drawing's own list lacks it. Flags go out as code 90;
// entity goes out as code 281 and also selects the application name.
struct StandardClass
{
  const char* record;
  const char* cls;
  int flags;
  int entity;
};
const StandardClass kStandardClasses[] = {
  {"LAYOUT", "AcDbLayout", 0, 0},
  {"IMAGEDEF", "AcDbRasterImageDef", 0, 0},
  {"IMAGEDEF_REACTOR", "AcDbRasterImageDefReactor", 1, 0},
  {"RASTERVARIABLES", "AcDbRasterVariables", 0, 0},
  {"IMAGE", "AcDbRasterImage", 127, 1},
};

// The values that tell a view as a viewport keeps it: its centre in the plane of view relative
// to the viewport's target (codes 12, 22), its direction from the target (16, 26, 36), its
// height and width. Nothing for a view without a usable camera.
struct ViewValues
{
  OdGePoint2d centre;
  OdGeVector3d direction;
  double height = 0;
  double width = 0;
};

// Expresses the window's camera relative to the target the viewport stores. That target is not
// among the replaced values, so any shift of the camera's target has to be carried by the centre.
std::optional<ViewValues> valuesOf(const OdGsView& view, const OdGePoint3d& target)
{
  ViewValues values;
  values.height = view.fieldHeight();
  values.width = view.fieldWidth();
  const OdGeVector3d towardsEye = view.position() - view.target();
  // Written as !(x > 0) so that a NaN is rejected along with zero and negative sizes.
  if (!(values.height > 0) || !(values.width > 0) || !std::isfinite(values.height) || !std::isfinite(values.width)
      || towardsEye.isZeroLength())
    return std::nullopt;
  values.direction = towardsEye.normal();
  // Up and direction need not be perpendicular; the two cross products build perpendicular axes
  // from them. When they are parallel there is no right-hand axis, and the view is refused.
  const OdGeVector3d right = view.upVector().crossProduct(values.direction);
  if (right.isZeroLength())
    return std::nullopt;
  const OdGeVector3d xAxis = right.normal();
  const OdGeVector3d yAxis = values.direction.crossProduct(xAxis);
  const OdGeVector3d offset = view.target() - target;
  // Looking along Z with Y up, a window target of (15, 8, 0) against a stored target of (10, 5, 0)
  // gives the centre (5, 3).
  values.centre = OdGePoint2d(offset.dotProduct(xAxis), offset.dotProduct(yAxis));
  if (!std::isfinite(values.centre.x) || !std::isfinite(values.centre.y) || !std::isfinite(values.direction.x)
      || !std::isfinite(values.direction.y) || !std::isfinite(values.direction.z))
    return std::nullopt;
  return values;
}

void addDirection(ShownView& shown, const ViewValues& values)
{
  shown.values.insert(shown.values.end(), {{12, values.centre.x},
                                           {22, values.centre.y},
                                           {16, values.direction.x},
                                           {26, values.direction.y},
                                           {36, values.direction.z}});
}

// What the windows show of the drawing's active viewports, asked of the application: a saved
// drawing opens where the drafter was looking, wherever the wheel or the middle button took the
// view since ZOOM or PAN last stored one. The drawing itself is left as it is (a save changes
// nothing the drafter could undo). Without an answer the stored views are written.
std::vector<ShownView> shownViews(OdDbDatabase* db)
{
  std::vector<ShownView> shown;
  CFxDbExtension* hook = GetFxDbExtension();
  if (!hook)
    return shown;
  // An OdError becomes a null view, which the callers treat like any other view without values: no
  // entry is added and the stored view is written.
  auto ask = [&](bool modelSpace) {
    try
    {
      return hook->getActiveViewportView(db, modelSpace);
    }
    catch (const OdError&)
    {
      // A drawing the application does not show (a copy being written): its stored views.
      return OdSmartPtr<OdGsView>();
    }
  };

  const OdDbObjectId recordId = db->getActiveViewportId();
  if (auto* record = dynamic_cast<OdDbViewportTableRecord*>(objectOf(recordId)))
  {
    const OdSmartPtr<OdGsView> view = ask(true);
    if (const std::optional<ViewValues> values = view.isNull() ? std::nullopt : valuesOf(*view, record->target()))
    {
      ShownView& model = shown.emplace_back();
      model.object = recordId;
      model.subclass = u"AcDbViewportTableRecord";
      addDirection(model, *values);
      // Code 41 is the width divided by the height: a view 20 wide and 10 high gives 40 = 10 and
      // 41 = 2. valuesOf has already refused a height of zero.
      model.values.insert(model.values.end(), {{40, values->height}, {41, values->width / values->height}});
    }
  }

  // The sheet's viewport is reached through the paper space block and its layout. A gap anywhere
  // on the way leaves a null pointer, and no sheet view is added.
  auto* paper = dynamic_cast<OdDbBlockTableRecord*>(objectOf(db->getPaperSpaceId()));
  auto* layout = paper ? dynamic_cast<OdDbLayout*>(objectOf(paper->getLayoutId())) : nullptr;
  const OdDbObjectId viewportId = layout ? layout->activeViewportId() : OdDbObjectId();
  if (auto* viewport = dynamic_cast<OdDbViewport*>(objectOf(viewportId)))
  {
    const OdSmartPtr<OdGsView> view = ask(false);
    if (const std::optional<ViewValues> values = view.isNull() ? std::nullopt : valuesOf(*view, viewport->viewTarget()))
    {
      ShownView& sheet = shown.emplace_back();
      sheet.object = viewportId;
      sheet.subclass = u"AcDbViewport";
      addDirection(sheet, *values);
      // Only the height is replaced here; the viewport's other sizes are written as stored.
      sheet.values.emplace_back(45, values->height);
    }
  }
  return shown;
}

}  // namespace

OdDxfWriter::OdDxfWriter(OdDbDatabase* db, OdDb::DwgVersion version, int precision)
  : m_db(db), m_version(version), m_precision(precision)
{
}

void OdDxfWriter::write(OdStreamBuf* stream)
{
  // Runs before anything is read from the database, so that whatever it adds is seen by all the
  // sections below.
  OdDbStandardContents::ensure(m_db);
  OdDbDatabaseImpl* impl = m_db->impl();
  const int release = odDbDxfRelease(m_version);

  OdStaticRxObject<WriterFiler> f;
  f.m_db = m_db;
  f.m_version = m_version;
  f.m_precision = m_precision;
  f.m_utf8 = m_version >= OdDb::vAC21;
  const OdCodePageId cp = m_db->OdDbDatabase::getDWGCODEPAGE();
  f.m_codec = OdCharMapper::codec(cp == CP_UNDEFINED ? CP_ANSI_1252 : cp);
  f.m_stream = stream;
  // The margin above kPiece leaves room for the tag that takes the buffer past the limit, so it
  // seldom has to grow.
  f.m_out.reserve(WriterFiler::kPiece + 65536);

  const std::vector<ShownView> shown = shownViews(m_db);
  // Writes an object, with the view shown of it in place of its stored one.
  auto writeObject = [&](OdDbObject* object, const OdDbObjectId& id) {
    // The filer keeps a pointer into the vector, so shown must not change once writing has begun.
    for (const ShownView& view : shown)
      if (view.object == id)
        f.m_shown = &view;
    object->dxfOut(&f);
    f.m_shown = nullptr;
    // Must be cleared together with m_shown: wrDouble follows m_shown whenever this flag is set,
    // and the next object would meet a null pointer.
    f.m_inShownSubclass = false;
  };

  // ---- HEADER ----
  f.raw(0, "SECTION");
  f.raw(2, "HEADER");
  f.raw(9, "$ACADVER");
  f.raw(1, odDbAcadVer(m_version));
  f.raw(9, "$ACADMAINTVER");
  f.wrInt16(70, 6);
  int count = 0;
  const OdDbHeaderVarDesc* vars = odDbHeaderVars(&count);
  for (int i = 0; i < count; ++i)
  {
    const OdDbHeaderVarDesc& d = vars[i];
    // Leaves out variables without a DXF name and those whose range of releases does not include
    // the one being written.
    if (!d.dxfName[0] || d.firstRelease > release || d.lastRelease < release)
      continue;
    OdDbHeaderValue v;
    d.getStored(m_db, v);
    std::string name = std::string("$") + d.dxfName;
    f.raw(9, name.c_str());
    const int c = d.groupCode;
    switch (d.type)
    {
    case OdDbHeaderVarDesc::kString:
      f.wrString(c, v.s);
      break;
    case OdDbHeaderVarDesc::kCodePage:
    {
      OdString desc;
      if (OdCharMapper::codepageIdToDesc(static_cast<OdCodePageId>(v.i), desc) != eOk || desc.isEmpty())
        desc = OdString(u"ANSI_1252");
      f.wrString(c, desc);
      break;
    }
    case OdDbHeaderVarDesc::kObjectId:
      // From code 320 on the variable is written as a handle; below that DXF expects the name of
      // the layer, linetype or style.
      if (c >= 320)
        f.wrObjectId(c, v.id);
      else
      {
        OdString n = OdDbSymbolTableRecord::nameOf(v.id);
        if (n.isEmpty() && !v.id.isNull())
        {
          // An entry of a dictionary (the multiline style): its name there.
          OdDbObject* obj = objectOf(v.id);
          OdDbDictionary* owner = obj ? dynamic_cast<OdDbDictionary*>(objectOf(obj->ownerId())) : nullptr;
          if (owner)
            n = owner->nameAt(v.id);
        }
        // An unresolved reference still needs a name: layer "0" for code 8, "ByLayer" for code 6,
        // "Standard" for the rest.
        if (n.isEmpty())
          n = c == 8 ? OdString(u"0") : (c == 6 ? OdString(u"ByLayer") : OdString(u"Standard"));
        f.wrString(c, n);
      }
      break;
    case OdDbHeaderVarDesc::kDouble:
    case OdDbHeaderVarDesc::kDate:
      f.wrDouble(c, v.d[0], -1);
      break;
    case OdDbHeaderVarDesc::kPoint2d:
      f.wrPoint2d(c, OdGePoint2d(v.d[0], v.d[1]));
      break;
    case OdDbHeaderVarDesc::kPoint3d:
    case OdDbHeaderVarDesc::kVector3d:
      f.wrPoint3d(c, OdGePoint3d(v.d[0], v.d[1], v.d[2]));
      break;
    default:
      f.wrInt64(c, v.i);
      break;
    }
  }
  f.raw(9, "$HANDSEED");
  // Code 5 is not a pointer code, so wrHandle writes the seed as it stands even when no object has
  // that handle.
  f.wrHandle(5, OdDbHandle(impl->handseed));
  f.raw(0, "ENDSEC");

  // ---- CLASSES ----
  f.raw(0, "SECTION");
  f.raw(2, "CLASSES");
  // Record names from the drawing's own class list, in upper case to match kStandardClasses: a
  // stored "Image" keeps the built-in IMAGE from being written a second time.
  std::vector<QString> written;
  if (impl->dxfClasses)
  {
    for (const OdDxfClassList::Entry& e : impl->dxfClasses->entries)
    {
      f.raw(0, "CLASS");
      for (const OdDbDxfExtraTag& t : e.tags)
      {
        // Code 91 is left out below release 2004, here and in the built-in records alike.
        if (t.code == 91 && release < 2004)
          continue;
        if (t.code == 1)
          written.push_back(t.value.qstr().toUpper());
        f.code(t.code);
        f.text(t.value);
      }
    }
  }
  for (const StandardClass& c : kStandardClasses)
  {
    if (std::find(written.begin(), written.end(), QString::fromLatin1(c.record)) != written.end())
      continue;
    f.raw(0, "CLASS");
    f.raw(1, c.record);
    f.raw(2, c.cls);
    f.raw(3, c.entity ? "ISM" : "ObjectDBX Classes");
    f.wrInt32(90, c.flags);
    if (release >= 2004)
      f.wrInt32(91, 0);
    f.wrInt16(280, 0);
    f.wrInt16(281, static_cast<OdInt16>(c.entity));
  }
  f.raw(0, "ENDSEC");

  // ---- TABLES ----
  f.raw(0, "SECTION");
  f.raw(2, "TABLES");
  // The tables are written in this order, block table last. One that is missing or erased is
  // skipped whole.
  const OdDbObjectId tables[] = {impl->viewportTable, impl->linetypeTable, impl->layerTable,
                                 impl->textStyleTable, impl->viewTable, impl->ucsTable,
                                 impl->regAppTable, impl->dimStyleTable, impl->blockTable};
  for (const OdDbObjectId& tid : tables)
  {
    OdDbSymbolTable* t = dynamic_cast<OdDbSymbolTable*>(objectOf(tid));
    if (!t)
      continue;
    f.raw(0, "TABLE");
    f.raw(2, t->tableName());
    // A table bypasses its own dxfOut: its head is written here by hand, with a null handle as
    // owner.
    f.wrHandle(5, t->getDbHandle());
    f.wrHandle(330, OdDbHandle());
    f.raw(100, "AcDbSymbolTable");
    f.wrInt16(70, static_cast<OdInt16>(t->numRecords()));
    for (const OdDbObjectId& rid : t->recordIds())
    {
      OdDbObject* r = objectOf(rid);
      // Text styles without a name (the shape files of complex linetypes) are written too.
      if (!r || (OdDbSymbolTableRecord::nameOf(rid).isEmpty() && !r->isKindOf(OdDbTextStyleTableRecord::desc())))
        continue;
      writeObject(r, rid);
    }
    f.raw(0, "ENDTAB");
  }
  f.raw(0, "ENDSEC");

  // Writes an entity followed at once by its subentities. The cast is unchecked, so the ids must
  // come from a block's entity list. Subentities go straight to dxfOut, without a shown view.
  auto writeEntity = [&](const OdDbObjectId& id) {
    OdDbEntity* e = static_cast<OdDbEntity*>(objectOf(id));
    if (!e)
      return;
    writeObject(e, id);
    std::vector<OdDbObjectId> subs;
    e->subEntityIds(subs);
    for (const OdDbObjectId& s : subs)
      if (OdDbObject* o = objectOf(s))
        o->dxfOut(&f);
  };

  // ---- BLOCKS ----
  f.raw(0, "SECTION");
  f.raw(2, "BLOCKS");
  if (OdDbSymbolTable* bt = dynamic_cast<OdDbSymbolTable*>(objectOf(impl->blockTable)))
  {
    for (const OdDbObjectId& bid : bt->recordIds())
    {
      OdDbBlockTableRecord* btr = dynamic_cast<OdDbBlockTableRecord*>(objectOf(bid));
      if (!btr)
        continue;
      btr->ensureBeginEnd();
      if (OdDbObject* b = objectOf(btr->blockBeginId()))
        b->dxfOut(&f);
      // The blocks of model space and of the current paper space are written with begin and end
      // only, since their entities follow in ENTITIES. Writing them here as well would put each
      // entity in the file twice. Other layouts' blocks keep their entities here.
      if (bid != impl->modelSpace && bid != impl->paperSpace)
        for (const OdDbObjectId& id : btr->entityIds())
          writeEntity(id);
      if (OdDbObject* e = objectOf(btr->blockEndId()))
        e->dxfOut(&f);
    }
  }
  f.raw(0, "ENDSEC");

  // ---- ENTITIES ----
  f.raw(0, "SECTION");
  f.raw(2, "ENTITIES");
  // Model space comes first, then paper space; a space whose block is missing adds nothing.
  for (const OdDbObjectId& space : {impl->modelSpace, impl->paperSpace})
    if (OdDbBlockTableRecord* btr = dynamic_cast<OdDbBlockTableRecord*>(objectOf(space)))
      for (const OdDbObjectId& id : btr->entityIds())
        writeEntity(id);
  f.raw(0, "ENDSEC");

  // ---- OBJECTS ----
  f.raw(0, "SECTION");
  f.raw(2, "OBJECTS");
  // The named object dictionary has to open the section, so it is written ahead of the loop, which
  // then passes over its stub.
  if (OdDbObject* nod = objectOf(impl->nod))
    nod->dxfOut(&f);
  OdRxClass* entityClass = OdDbEntity::desc();
  OdRxClass* tableClass = OdDbSymbolTable::desc();
  OdRxClass* recordClass = OdDbSymbolTableRecord::desc();
  // Goes through the whole store rather than down the dictionaries, so objects no dictionary names
  // are written too. Entities, tables and table records are left out by class, as they belong to
  // the earlier sections.
  for (OdDbStub& s : impl->stubStore)
  {
    OdDbObject* o = s.object;
    if (!o || s.erased || &s == impl->nod.stub())
      continue;
    OdRxClass* cls = o->isA();
    if (cls->isDerivedFrom(entityClass) || cls->isDerivedFrom(tableClass) || cls->isDerivedFrom(recordClass))
      continue;
    o->dxfOut(&f);
  }
  f.raw(0, "ENDSEC");
  f.raw(0, "EOF");
  // Sends the remainder, which is below the piece size for a small drawing; without this call the
  // end of the file would never reach the stream.
  f.spill(true);
}
