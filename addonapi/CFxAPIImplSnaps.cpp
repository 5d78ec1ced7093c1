// CFxAPIImpl: object snaps for add-ons (a point snapped by mode words or by snap bits, mode
// words parsed into bits), the box of a text described by a chain, and the drag of a selection
// set that the add-on's callback moves.
#include "CFxAPIImpl.h"

#include "CFxDatabase.h"
#include "CFxDisplayDeviceImpl.h"
#include "CFxDocument.h"
#include "CFxInputPointManagerImpl.h"
#include "CFxKVTDragGenTracker.h"
#include "CFxOsnapFinder.h"
#include "CFxSelectionSet.h"
#include "CFxUnitsFormatter.h"
#include "CFxUserCoordinates.h"
#include "CFxUserIO.h"
#include "CFxViewPickSource.h"
#include "CKVTWrapper.h"
#include "CFxCursor.h"
#include "KVTChains.h"
#include "KVTText.h"
#include "OdDbHatch.h"
#include "OdDbText.h"
#include "OdError.h"
#include "OdGeExtents3d.h"
#include "OdSysVarInfo.h"

#include <QStringList>

#include <algorithm>
#include <memory>

namespace {

using KVTText::Wide;

// ERRNO: an invalid object-snap mode; an operation that needs a document found none.
constexpr int kErrnoBadSnapMode = 72;
constexpr int kErrnoNoDocument = 74;
// A mode text of this many characters or more is refused.
constexpr int kModeTextLimit = 2048;

// The add-on's snap bits.
constexpr int kBitFrom = 2048;
constexpr int kBitNone = 4096;

struct SnapWord
{
  const char* word; // the first four characters of a global word
  int bit;
};
constexpr SnapWord kSnapWords[] = {
  {"_end", 1},   {"_mid", 2},   {"_cen", 4},    {"_nod", 8},    {"_qua", 16},   {"_int", 32},
  {"_ins", 64},  {"_per", 128}, {"_tan", 256},  {"_nea", 512},  {"_nxt", 512},  {"_app", 1024},
  {"_fro", 2048}, {"_pnt", 8},  {"_nex", 512},  {"_imp", 1024}, {"_non", kBitNone},
};

// Local words and the global words they stand for, position by position.
const QStringList& LocalWords()
{
  static const QStringList words = QStringLiteral("cen ins mid nea nod int per qua tan end appint from none nxt pnt imp")
                                       .split(QLatin1Char(' '));
  return words;
}
const QStringList& GlobalWords()
{
  static const QStringList words =
      QStringLiteral("_cen _ins _mid _nea _nod _int _per _qua _tan _end _appint _from _none _nxt _pnt _imp")
          .split(QLatin1Char(' '));
  return words;
}

// A word as its global form: a word beginning with a local word becomes the global word of the
// same position (the last matching position wins); other words stay.
QString Global(const QString& word)
{
  QString global = word;
  const QStringList& locals = LocalWords();
  for (int i = 0; i < locals.size(); ++i)
    if (word.startsWith(locals[i], Qt::CaseInsensitive))
      global = GlobalWords()[i];
  return global;
}

// The bit of a word; 0 when it names no snap.
int BitOf(const QString& word)
{
  const QString head = Global(word).left(4);
  for (const SnapWord& w : kSnapWords)
    if (head.compare(QLatin1String(w.word), Qt::CaseInsensitive) == 0)
      return w.bit;
  return 0;
}

// The add-on's snap bits as OSMODE bits: the apparent intersection is 1024 for add-ons and
// 2048 in OSMODE; "from" and "none" are no running snaps.
int OsmodeOf(int bits)
{
  const int apparent = 1 << (CFxOsnapFinder::kApparent - 1);
  int osmode = bits & 0x3FF;
  if (bits & 1024)
    osmode |= apparent;
  return osmode;
}

// An application or drawing variable as a number (fallback when it cannot be read).
double Number(OdDbDatabase* drawing, const char16_t* name, double fallback)
{
  try {
    const OdSysVarInfoPtr info = odSysVarInfo(OdString(name));
    if (info.isNull() || !info->getFunc())
      return fallback;
    const OdResBufPtr value = info->getFunc()(drawing);
    if (value.isNull())
      return fallback;
    switch (value->restype()) {
    case 40: case 5001: return value->getDouble();
    case 290: return value->getBool() ? 1.0 : 0.0;
    default: return double(value->getInt64());
    }
  } catch (const OdError&) {
    return fallback;
  }
}

} // namespace

// --- Snap modes -----------------------------------------------------------------------------

int CFxAPIImpl::ParseSnapModesA(const char* modes, int* bits)
{
  // As every 8-bit text, a null one reads as empty.
  return ParseSnapModesW(Wide(modes).get(), bits);
}

int CFxAPIImpl::ParseSnapModesW(const char16_t* modes, int* bits)
{
  OnApiCall();
  if (!modes || !bits)
    return KVT_RESULT_ERROR;
  *bits = 0;
  const QString text = KVTText::FromW(modes);
  int at = 0;
  while (at < text.size() && text[at] == QLatin1Char(' '))
    ++at;
  int result = 0;
  while (at < text.size()) {
    int end = text.indexOf(QLatin1Char(','), at);
    if (end < 0)
      end = text.size();
    const QString word = text.mid(at, end - at);
    const int bit = word.contains(QLatin1Char(' ')) ? 0 : BitOf(word);
    if (bit == 0) {
      // A word of no snap, or words parted by a space.
      *bits = 0;
      return KVT_RESULT_ERROR;
    }
    result = bit == kBitNone ? kBitNone : (result | bit);
    at = end + 1;
  }
  *bits = (result & kBitFrom) ? kBitFrom : result;
  return KVT_RESULT_OK;
}

int CFxAPIImpl::SnapCall292(const void*, const void*, const void*)
{
  OnApiCall();
  return KVT_RESULT_ERROR;
}

// --- Snapping a point -----------------------------------------------------------------------

int CFxAPIImpl::SnapPointA(const double* point, const char* modes, double* result)
{
  return SnapPointW(point, Wide(modes).get(), result);
}

int CFxAPIImpl::SnapPointW(const double* point, const char16_t* modes, double* result)
{
  OnApiCall();
  if (!Drawing())
    return KVT_RESULT_ERROR;
  if (!GetDocument()) {
    SetErrno(kErrnoNoDocument);
    return KVT_RESULT_ERROR;
  }
  const QString text = KVTText::FromW(modes);
  if (text.size() >= kModeTextLimit) {
    SetErrno(kErrnoBadSnapMode);
    return KVT_RESULT_ERROR;
  }
  // Each piece between commas is a try of its own; the first that snaps wins.
  for (const QString& piece : text.split(QLatin1Char(','))) {
    int bits = 0;
    const int parsed = ParseSnapModesW(reinterpret_cast<const char16_t*>(piece.utf16()), &bits);
    if (parsed != KVT_RESULT_OK || bits == 0 || bits == kBitFrom) {
      SetErrno(kErrnoBadSnapMode);
      return KVT_RESULT_ERROR;
    }
    if (SnapPointByBits(point, bits, result) == KVT_RESULT_OK)
      return KVT_RESULT_OK;
  }
  return KVT_RESULT_ERROR;
}

int CFxAPIImpl::SnapPointByBits(const double* point, int bits, double* result)
{
  OnApiCall();
  CFxDatabase* drawing = GetFxDatabaseOrNull();
  CFxDocument* document = GetDocument();
  CFxDisplayDeviceImpl* device = document ? document->GetFxDisplayDevice() : nullptr;
  const CFxUnitsFormatter units = UnitsOf(drawing);
  const int osmode = OsmodeOf(bits);
  if (!drawing || !device || !result || osmode == 0 || (bits & kBitNone))
    return KVT_RESULT_ERROR;
  OdGePoint3d given;
  if (GetPoint3D(point, given) != KVT_RESULT_OK)
    return KVT_RESULT_ERROR;
  OdGePoint3d world = given;
  units.PointFromUCS(given, world);
  // The aperture: APERTURE pixels of the active view in drawing units.
  const double scale = device->GetActiveView()->Scale();
  if (!(scale > 0.0))
    return KVT_RESULT_ERROR;
  const double aperture = Number(drawing, u"APERTURE", 10.0) / scale;
  // The candidates: the entities within the aperture of the point in the view, hatches only
  // while OSNAPHATCH is on.
  const QPointF pick(world.x, world.y);
  const CFxViewPickSource source(device);
  std::vector<OdDbObjectId> candidates;
  source.QueryIds(QRectF(pick.x() - aperture, pick.y() - aperture, 2 * aperture, 2 * aperture), candidates);
  if (Number(drawing, u"OSNAPHATCH", 0.0) == 0.0)
    candidates.erase(std::remove_if(candidates.begin(), candidates.end(),
                                    [](const OdDbObjectId& id) {
                                      try {
                                        return !OdDbHatch::cast(id.openObject().get()).isNull();
                                      } catch (const OdError&) {
                                        return true;
                                      }
                                    }),
                     candidates.end());
  if (candidates.empty())
    return KVT_RESULT_ERROR;
  CFxOsnapFinder::Context context;
  context.base = CFxUserCoordinates::UcsToWorld(drawing, drawing->getLASTPOINT());
  const std::optional<CFxOsnapFinder::Snap> snap = CFxOsnapFinder::FindAmong(candidates, osmode, pick, aperture, context);
  if (!snap)
    return KVT_RESULT_ERROR;
  OdGePoint3d ucs = snap->point;
  units.PointToUCS(snap->point, ucs);
  GetPointKVT(ucs, result);
  return KVT_RESULT_OK;
}

// --- The box of a text ----------------------------------------------------------------------

int CFxAPIImpl::TextBoxA(const kvt_resbufA* chain, double* lowerLeft, double* upperRight)
{
  kvt_resbufW* wide = KVTChain::ToWide(chain);
  if (chain && !wide) {
    OnApiCall();
    return KVT_RESULT_ERROR;
  }
  const int status = TextBoxW(wide, lowerLeft, upperRight);
  KVTChain::Free(wide);
  return status;
}

int CFxAPIImpl::TextBoxW(const kvt_resbufW* chain, double* lowerLeft, double* upperRight)
{
  OnApiCall();
  OdDbDatabase* drawing = Drawing();
  if (!drawing || !chain || !lowerLeft || !upperRight || KVTChain::Length(chain) < 0)
    return KVT_RESULT_ERROR;
  // The text's own data: the names of an entity, its handle and its owner, which belong to a
  // drawing object, and the type name are left out of a copy of the chain.
  kvt_resbufW* list = nullptr;
  if (KVTChain::Copy(chain, &list) != KVT_RESULT_OK)
    return KVT_RESULT_ERROR;
  for (kvt_resbufW** link = &list; *link;) {
    kvt_resbufW* node = *link;
    const int code = node->restype;
    const bool notText = code == 0 && KVTChain::Text(node).compare(QLatin1String("TEXT"), Qt::CaseInsensitive) != 0;
    if (notText) {
      KVTChain::Free(list);
      return KVT_RESULT_ERROR; // the box of a text only
    }
    if (code == -1 || code == 5 || code == 330 || code == 0) {
      *link = node->next;
      node->next = nullptr;
      KVTChain::Free(node);
    } else {
      link = &node->next;
    }
  }
  int status = KVT_RESULT_ERROR;
  try {
    OdSmartPtr<OdDbText> text = OdDbText::createObject();
    text->setDatabaseDefaults(drawing);
    const double height = drawing->getTEXTSIZE();
    if (height > 0.0)
      text->setHeight(height);
    text->setTextStyle(drawing->getTEXTSTYLE());
    status = EntityMaker().ApplyList(list, OdDbObjectPtr(text.get()), true);
    if (status == KVT_RESULT_OK) {
      // The box in the text's own frame: upright, at the origin, left aligned on the baseline.
      text->setRotation(0.0);
      text->setPosition(OdGePoint3d());
      text->setAlignmentPoint(OdGePoint3d());
      text->setHorizontalMode(OdDb::kTextLeft);
      text->setVerticalMode(OdDb::kTextBase);
      text->setNormal(OdGeVector3d(0.0, 0.0, 1.0));
      OdGeExtents3d box;
      if (text->getGeomExtents(box) == eOk && box.isValidExtents()) {
        GetPointKVT(box.minPoint(), lowerLeft);
        GetPointKVT(box.maxPoint(), upperRight);
      } else {
        status = KVT_RESULT_ERROR;
      }
    }
  } catch (const OdError&) {
    status = KVT_RESULT_ERROR;
  }
  KVTChain::Free(list);
  return status;
}

// --- Dragging a selection set ---------------------------------------------------------------

int CFxAPIImpl::DragSelectionA(const uint32_t* set, const char* prompt, int cursor, kvt_drag_callback callback,
                               double* point)
{
  return DragSelectionW(set, Wide(prompt).get(), cursor, callback, point);
}

int CFxAPIImpl::DragSelectionW(const uint32_t* set, const char16_t* prompt, int cursor, kvt_drag_callback callback,
                               double* point)
{
  OnApiCall();
  CFxDatabase* drawing = GetFxDatabaseOrNull();
  CFxDocument* document = GetDocument();
  auto* self = dynamic_cast<CKVTWrapper*>(this);
  const CFxSelectionSet* selection = self && set ? self->SelectionSets().Find(set) : nullptr;
  CFxUserIO* io = PromptEngine();
  auto* points = document ? dynamic_cast<CFxInputPointManagerImpl*>(document->GetInputPointManager()) : nullptr;
  if (!drawing || !selection || !io || !points || !callback)
    return KVT_RESULT_ERROR;

  CFxKVTDragGenTracker tracker(selection, callback, document);
  if (cursor == 1)
    tracker.RequestRedraw([document] {
      if (CFxDrawingView* view = document->GetDrawingView())
        view->Redraw();
    });
  std::unique_ptr<CFxPickboxCursor> pickbox;
  if (cursor == 2)
    pickbox = std::make_unique<CFxPickboxCursor>(int(Number(drawing, u"PICKBOX", 3.0)));
  // The trackers follow the cursor for as long as the prompt waits, and not a moment longer
  // (they live on this stack).
  struct Installed
  {
    CFxInputPointManagerImpl* manager;
    std::vector<CFxTracker*> trackers;
    ~Installed()
    {
      for (CFxTracker* t : trackers)
        manager->RemoveTracker(t);
    }
  } installed{points, {}};
  installed.trackers.push_back(&tracker);
  if (pickbox)
    installed.trackers.push_back(pickbox.get());
  for (CFxTracker* t : installed.trackers)
    points->AddTracker(t);

  OdGePoint3d picked;
  const int status = io->GetPoint(PromptText(*io, KVTText::FromW(prompt)), nullptr, nullptr, picked);
  if (point) {
    OdGePoint3d ucs = picked;
    UnitsOf(drawing).PointToUCS(picked, ucs);
    GetPointKVT(ucs, point);
  }
  if (tracker.GetLastResult() == KVT_RESULT_ERROR)
    return KVT_RESULT_CANCEL;
  switch (status) {
  case KVT_RESULT_OK:
  case KVT_RESULT_ERROR:
  case KVT_RESULT_CANCEL:
    return status;
  case KVT_RESULT_KEYWORD:
    // A keyword of the add-on's, or any other text the prompt took (arbitrary input): the
    // add-on reads which with its input call. A status in both cases, never a value type.
    return KVT_RESULT_KEYWORD;
  default:
    return KVT_RESULT_ERROR;
  }
}
