// CKVTWrapper: selection sets made by the selection methods a user has at a prompt, the
// entity-name check, the nested pick, the pickfirst set given by an add-on, and the members
// the program reads (the image list, the selection-set registry).
#include "CKVTWrapper.h"

#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "CFxSelectionSet.h"
#include "CFxUserIO.h"
#include "KVTChains.h"
#include "KVTText.h"
#include "OdDb2dPolyline.h"
#include "OdDbAttribute.h"
#include "OdDbEntity.h"
#include "OdError.h"
#include "OdGeMatrix3d.h"
#include "OdSysVarInfo.h"

#include <QCoreApplication>

#include <memory>

namespace {

constexpr int kOk = KVT_RESULT_OK;
constexpr int kFailed = KVT_RESULT_ERROR;

QString Tr(const char* text)
{
  return QCoreApplication::translate("CKVTWrapper", text);
}

// The mode string read token by token: a method ("W", "CP", ...), a marker ("+A", "-L", ...)
// or a colon option (":S", ...). A token is in its literal form when an underscore leads it
// (or the token before it, with nothing between them: "_W:S"), and is then compared with the
// form itself; otherwise with the form's translation. A marker or option is a sign or colon
// with the one character after it; a method runs up to the next underscore, sign, colon or
// blank. Tokens that name nothing are passed over.
class ModeTokens
{
public:
  explicit ModeTokens(const QString& upperMode)
  {
    bool literal = false;
    for (qsizetype i = 0; i < upperMode.size();) {
      const QChar c = upperMode.at(i);
      if (c == QLatin1Char('_')) {
        literal = true;
        ++i;
        continue;
      }
      if (c.isSpace()) {
        literal = false;
        ++i;
        continue;
      }
      qsizetype length = 1;
      if (c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char(':')) {
        length = i + 1 < upperMode.size() ? 2 : 1;
      } else {
        while (i + length < upperMode.size() && !IsBreak(upperMode.at(i + length)))
          ++length;
      }
      m_tokens.push_back({ upperMode.mid(i, length), literal });
      i += length;
    }
  }

  bool Has(const char* form) const
  {
    const QString literal = QLatin1String(form);
    const QString local = Tr(form).toUpper();
    for (const Token& t : m_tokens)
      if (t.literal ? t.text == literal : t.text == local)
        return true;
    return false;
  }
  // Forms that have no translation ("+#", "-#") count only with their underscore.
  bool HasLiteral(const char* form) const
  {
    for (const Token& t : m_tokens)
      if (t.literal && t.text == QLatin1String(form))
        return true;
    return false;
  }

private:
  static bool IsBreak(QChar c)
  {
    return c == QLatin1Char('_') || c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char(':')
           || c.isSpace();
  }
  struct Token
  {
    QString text;
    bool literal;
  };
  std::vector<Token> m_tokens;
};

// The restrictions handed to the selection prompt, from the markers of the mode string.
int OptionsWord(const ModeTokens& mode)
{
  const bool plusA = mode.Has("+A"), plusM = mode.Has("+M"), plusL = mode.Has("+L"), plusP = mode.Has("+P");
  if (mode.HasLiteral("+#"))
    return 0x5B10A;
  if (plusA)
    return 0x53008 | (plusM ? 0x4000 : 0) | (plusL ? 0x2 : 0) | (plusP ? 0x8000 : 0);
  if (plusM)
    return 0x57000 | (plusL ? 0x2 : 0) | (plusP ? 0x8000 : 0);
  if (plusL)
    return 0x53002 | (plusP ? 0x8000 : 0);
  if (plusP)
    return 0x5B000;
  const bool noAll = mode.HasLiteral("-#");
  int word = (mode.Has("-L") || noAll) ? 0x53001 : 0x53003;
  word |= 0x4 | 0xE0 | 0x8000;
  if (!mode.Has("-B"))
    word |= 0x10 | 0x20000;
  if (!mode.Has("-A") && !noAll)
    word |= 0x8;
  if (!noAll)
    word |= 0x100;
  if (!mode.Has("-M") && !noAll)
    word |= 0x4000;
  return word;
}

// The selection method: the first of these that the mode string names (so that "WP" beside a
// "W" of another token still selects by window polygon).
struct Method
{
  const char* form;
  int code;
};
constexpr Method kMethods[] = { { "CL", 4 }, { "CP", 5 },  { "WP", 10 }, { "I", 2 },  { "C", 3 },  { "F", 6 },
                                { "L", 7 },  { "P", 8 },   { "W", 9 },   { "X", 11 }, { "A", 11 } };

bool NamesPointList(const ModeTokens& mode)
{
  return mode.Has("CP") || mode.Has("WP") || mode.Has("F");
}

bool IsZeroName(const uint32_t* name)
{
  return !name || (name[0] == 0 && name[1] == 0);
}

// PICKAUTO off for a prompt that asks for one entity; put back when it ends.
class PickAutoOff
{
public:
  explicit PickAutoOff(OdDbDatabase* database) : m_database(database)
  {
    try {
      m_info = odSysVarInfo(OdString(u"PICKAUTO"));
      if (m_info.isNull() || !m_info->getFunc() || m_info->isReadOnly())
        return;
      m_saved = m_info->getValue(m_database);
      if (!m_saved.isNull())
        m_info->setValue(m_database, OdResBuf::newRb(OdResBuf::kRtInt16, OdInt16(0)).get());
    } catch (const OdError&) {
      m_saved = OdResBufPtr();
    }
  }
  ~PickAutoOff()
  {
    try {
      if (!m_saved.isNull())
        m_info->setValue(m_database, m_saved.get());
    } catch (const OdError&) {
      // The variable keeps whatever it holds.
    }
  }
  PickAutoOff(const PickAutoOff&) = delete;
  PickAutoOff& operator=(const PickAutoOff&) = delete;

private:
  OdDbDatabase* m_database;
  OdSysVarInfoPtr m_info;
  OdResBufPtr m_saved;
};

} // namespace

int CKVTWrapper::IsEntityName(const uint32_t* name)
{
  OnApiCall();
  OdDbDatabase* database = GetFxDatabaseOrNull();
  if (!database)
    return kFailed;
  // Both words of a name make it (the first is no flag here): a name that names nothing of this
  // drawing (forged, stale, of another drawing) is refused as the set operations refuse it.
  OdDbObjectId id;
  if (!name || GetObjectId(name, id, database) != kOk) {
    SetErrno(2);
    return kFailed;
  }
  if (id.isNull())
    return kFailed;
  try {
    OdDbObjectPtr object = id.openObject();
    if (object.isNull())
      return kFailed;
    if (!object->isKindOf(OdDbEntity::desc())) {
      SetErrno(2);
      return kFailed;
    }
  } catch (const OdError&) {
    return kFailed;
  }
  return kOk;
}

int CKVTWrapper::SelectEntitiesA(const char* mode, const void* first, const double* second, const kvt_resbufA* filter,
                                 uint32_t* set)
{
  const QString wideMode = KVTText::FromA(mode);
  struct Free
  {
    void operator()(kvt_resbufW* chain) const { KVTChain::Free(chain); }
  };
  std::unique_ptr<kvt_resbufW, Free> wideFilter(filter ? ConvertToW(filter) : nullptr);
  std::unique_ptr<kvt_resbufW, Free> points;
  if (first && NamesPointList(ModeTokens(wideMode.toUpper()))) {
    points.reset(ConvertToW(static_cast<const kvt_resbufA*>(first)));
    first = points.get();
  }
  return SelectEntitiesW(reinterpret_cast<const char16_t*>(wideMode.utf16()), first, second, wideFilter.get(), set);
}

int CKVTWrapper::SelectEntitiesW(const char16_t* modeText, const void* first, const double* second,
                                 const kvt_resbufW* filter, uint32_t* setName)
{
  OnApiCall();
  CFxUserIO* io = PromptEngine();
  if (!io || !m_document || !setName)
    return kFailed;
  const ModeTokens mode(KVTText::FromW(modeText).toUpper());
  std::unique_ptr<CFxSelectionSet> set(m_document->CreateSelectionSet(true, false));
  if (!set)
    return kFailed;
  // The set tells the add-on how each member came in.
  set->KeepWays(true);
  bool single = mode.Has(":S");
  const bool customPrompts = mode.Has(":$");
  const int options = OptionsWord(mode);

  QString prompt = Tr("\nSelect entities: ");
  QString removePrompt = Tr("\nRemove entities: ");
  if (customPrompts) {
    const auto* texts = static_cast<const char* const*>(first);
    if (!texts)
      return kFailed;
    prompt = KVTText::FromA(texts[0]);
    removePrompt = KVTText::FromA(texts[1]);
  }

  int method = 0;
  for (const Method& candidate : kMethods)
    if (mode.Has(candidate.form)) {
      method = candidate.code;
      break;
    }
  // "A" selects everything, without the filter; "X" with it.
  const bool dropFilter = method == 11 && !mode.Has("X");
  if (!method)
    method = first && !customPrompts ? 14 : 1;

  // The points, from the current UCS to the world.
  const CFxUnitsFormatter units = io->GetUnitsFormatter();
  std::vector<OdGePoint3d> points;
  bool pointsOk = true;
  const auto take = [&](const double* p) {
    OdGePoint3d ucs(p[0], p[1], p[2]), world;
    if (units.PointFromUCS(ucs, world) != kOk)
      pointsOk = false;
    points.push_back(world);
  };
  switch (method) {
  case 3:
  case 9:
    if (!first || !second || customPrompts)
      return kFailed;
    take(static_cast<const double*>(first));
    take(second);
    break;
  case 5:
  case 6:
  case 10: {
    if (customPrompts)
      return kFailed;
    const auto* node = static_cast<const kvt_resbufW*>(first);
    // A list that loops or runs past any sensible length is refused before it is walked.
    if (node && KVTChain::Length(node) < 0)
      return kFailed;
    for (; node; node = node->next) {
      if (node->restype != KVT_RT_POINT3D) {
        single = true;
        break;
      }
      take(node->value.point);
    }
    break;
  }
  case 14:
    take(static_cast<const double*>(first));
    break;
  default: break;
  }
  if (!pointsOk)
    return kFailed;

  OdResBufPtr engineFilter;
  if (filter && !dropFilter && AddOnChainToEngine(filter, engineFilter) != kOk)
    return kFailed;
  const int result = io->SSGet(method, *set, options, PromptText(*io, prompt), PromptText(*io, removePrompt),
                               engineFilter.get(),
                               points.empty() ? nullptr : &points, single, method == 1 ? 121 : 0, nullptr);
  if (result != KVT_RESULT_KEYWORD && set->IsEmpty())
    return kFailed;
  if (result != kOk)
    return result;
  CFxSelectionSet* kept = set.release();
  m_selectionSets.Add(kept);
  GetSSName(kept, setName);
  return kOk;
}

int CKVTWrapper::PickNestedEntityA(const char* prompt, uint32_t* name, double* point, int flags,
                                   double (*matrix)[4], kvt_resbufA** containers)
{
  if (containers)
    *containers = nullptr;
  kvt_resbufW* wide = nullptr;
  const int result =
      PickNestedEntityW(KVTText::Wide(prompt).get(), name, point, flags, matrix, containers ? &wide : nullptr);
  if (wide) {
    *containers = ConvertToA(wide);
    KVTChain::Free(wide);
  }
  return result;
}

int CKVTWrapper::PickNestedEntityW(const char16_t* prompt, uint32_t* name, double* point, int flags,
                                   double (*matrix)[4], kvt_resbufW** containers)
{
  OnApiCall();
  if (containers)
    *containers = nullptr;
  if (matrix)
    GetMatrixKVT(OdGeMatrix3d::kIdentity, matrix);
  CFxUserIO* io = PromptEngine();
  if (!io || !m_document || !name || !point)
    return kFailed;
  QString text = KVTText::FromW(prompt);
  if (text.isEmpty())
    text = Tr("Specify entity: ");
  const CFxUnitsFormatter units = io->GetUnitsFormatter();
  OdGePoint3d picked;
  if (units.PointFromUCS(OdGePoint3d(point[0], point[1], point[2]), picked) != kOk)
    return kFailed;
  std::unique_ptr<CFxSelectionSet> set(m_document->CreateSelectionSet(true, true));
  if (!set)
    return kFailed;
  OdGeMatrix3d transform;
  std::vector<OdDbObjectId> path;
  int result = kFailed;
  {
    const PickAutoOff pickAuto(Drawing());
    result = io->SelectNestedEntity(PromptText(*io, text), *set, picked, flags, transform, path);
  }
  if (result != kOk)
    return result;
  if (set->IsEmpty())
    return kFailed;
  OdGePoint3d ucs;
  if (units.PointToUCS(picked, ucs) != kOk)
    return kFailed;
  OdDbObjectId id = set->GetIdArray().back();
  bool attribute = false;
  try {
    OdDbObjectPtr object = id.openObject();
    if (object.isNull())
      return kFailed;
    attribute = object->isKindOf(OdDbAttribute::desc());
    // A 2D polyline is named by its first vertex.
    if (object->isKindOf(OdDb2dPolyline::desc())) {
      const std::vector<OdDbObjectId>& vertices = static_cast<const OdDb2dPolyline*>(object.get())->vertexIds();
      if (!vertices.empty())
        id = vertices.front();
    }
  } catch (const OdError&) {
    return kFailed;
  }
  if (GetADSName(id, name) != kOk)
    return kFailed;
  GetPointKVT(ucs, point);
  if (matrix)
    GetMatrixKVT(transform, matrix);
  if (containers) {
    // The innermost container first; an attribute's own reference is left out.
    kvt_resbufW* list = nullptr;
    const std::size_t count = attribute && !path.empty() ? path.size() - 1 : path.size();
    for (std::size_t i = count; i-- > 0;) {
      kvt_resbufW node{};
      if (GetADSName(path[i], node.value.name) != kOk || AppendToListW(&list, KVT_RT_ENAME, node) != 0) {
        KVTChain::Free(list);
        return kFailed;
      }
    }
    *containers = list;
  }
  return kOk;
}

int CKVTWrapper::SetPickfirstSelection(const uint32_t* setName)
{
  OnApiCall();
  if (!GetFxDatabaseOrNull() || !m_document)
    return kFailed;
  CFxSelectionSet* pickfirst = m_document->GetMainSelectionSet();
  if (!pickfirst)
    return kFailed;
  CFxSelectionSet* given = IsZeroName(setName) ? nullptr : m_selectionSets.Find(setName);
  if (given)
    pickfirst->SetIdArray(given->GetIdArray());
  else
    pickfirst->Clear();
  // The grips and views follow the set as after a selection of the user's.
  pickfirst->OnSelectionEnded();
  NotifyApplicationsCode(12, 1);
  return kOk;
}

CFxImages* CKVTWrapper::GetImages()
{
  return &m_images;
}

CKVTSelectionSets* CKVTWrapper::GetSelectionSets()
{
  return &m_selectionSets;
}
