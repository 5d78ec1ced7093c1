/*
 * Puts a drawing's selection sets on the bus, as one object for a set and one for the collection.
 * A bus handler turns its arguments into variants for an HRESULT method, and answer turns a
 * failure into an error. Work on a set begins with Live, which gives the set only while its
 * document still holds it; filtered selections then go through BuildFilterList and Filtered. The
 * collection shares the document's registry with add-ons, makes wrappers in Add and Item, and
 * discards them in DropGone once their sets have left.
 */
#include "CFxAcadSelectionSets.h"

#include "CFxAcadApplication.h"
#include "CFxAcadDocument.h"
#include "CFxAutomationValues.h"
#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "CFxDrawingView.h"
#include "CFxSelectionFilter.h"
#include "CFxSelectionSet.h"
#include "CFxUnitsFormatter.h"
#include "CFxUserIO.h"
#include "CKVTSelectionSets.h"
#include "CKVTWrapper.h"
#include "OdDbEntity.h"
#include "OdDbHandle.h"
#include "OdDbHostAppServices.h"
#include "OdDxfCode.h"
#include "OdError.h"
#include "VariantPoints.h"

#include <QCoreApplication>
#include <QDBusObjectPath>
#include <QPolygonF>
#include <QScopeGuard>
#include <QWidget>

#include <algorithm>

namespace {
QString tr(const char* text)
{
  return QCoreApplication::translate("CFxAcadSelectionSets", text);
}

// A variant's content, references followed.
const VARIANT& followed(const VARIANT& v)
{
  // Only one level is followed, and a null reference comes back as the variant itself.
  if (v.vt == (VT_BYREF | VT_VARIANT) && v.pvarVal)
    return *v.pvarVal;
  return v;
}

bool given(const VARIANT& v)
{
  return v.vt != VT_EMPTY && v.vt != VT_ERROR;
}

QString textOf(const VARIANT& v)
{
  const BSTR text = v.vt == VT_BSTR ? v.bstrVal : (v.vt == (VT_BYREF | VT_BSTR) && v.pbstrVal ? *v.pbstrVal : nullptr);
  return text ? QString::fromUtf16(text, SysStringLen(text)) : QString();
}

bool isText(const VARIANT& v)
{
  return v.vt == VT_BSTR || v.vt == (VT_BYREF | VT_BSTR);
}

// The registry of the sets the drawing's add-ons and clients hold; none without a drawing.
CKVTSelectionSets* registryOf(CFxDocument* document)
{
  auto* wrapper = document ? dynamic_cast<CKVTWrapper*>(document->GetKVTWrapper()) : nullptr;
  return wrapper ? &wrapper->SelectionSets() : nullptr;
}

// The element of a one-dimensional array as a variant (a variant element as it stands).
HRESULT elementOf(const SAFEARRAY* array, VARTYPE vt, std::int32_t index, CFxAutomationValues::Holder& out)
{
  // For the plain types the tag is set first, since SafeArrayGetElement writes only the bare value
  // into the union; for VT_VARIANT it writes a whole variant, tag included. index is the array's
  // own index, counted from its lower bound.
  switch (vt) {
  case VT_VARIANT: return SafeArrayGetElement(array, &index, static_cast<VARIANT*>(&out));
  case VT_I2: out.vt = VT_I2; return SafeArrayGetElement(array, &index, &out.iVal);
  case VT_I4: out.vt = VT_I4; return SafeArrayGetElement(array, &index, &out.lVal);
  case VT_R8: out.vt = VT_R8; return SafeArrayGetElement(array, &index, &out.dblVal);
  case VT_BSTR: out.vt = VT_BSTR; return SafeArrayGetElement(array, &index, &out.bstrVal);
  default: return E_INVALIDARG;
  }
}
} // namespace

// ---- One set -----------------------------------------------------------------------------

CFxAcadSelectionSet::CFxAcadSelectionSet(CFxDBusServer* server, CFxDocument* document, CFxSelectionSet* set,
                                         const CFxString& name, bool registered)
    : CFxAutomationObject(server, kInterface, QStringLiteral("SelectionSet"))
    , m_document(document)
    , m_set(set)
    , m_name(name)
    , m_registered(registered)
{
  // The number is taken once, at construction, and Live compares it later. The set must therefore
  // be in the registry before its wrapper is made.
  if (CKVTSelectionSets* registry = m_registered ? Registry() : nullptr)
    m_registration = registry->Registration(set);
  using Values = CFxAutomationValues;
  // E_FAIL is worded as a deleted set or closed drawing, other failures as a bad argument. Select
  // and SelectByPolygon give E_FAIL for an unknown mode too, so their handlers check the mode
  // first and throw a text of their own.
  auto answer = [](HRESULT hr, const char* member) {
    if (hr == E_FAIL)
      CFxAutomationError::Throw(CFxAutomationError::kFailed,
                                tr("%1 failed: the selection set was deleted or its drawing closed.").arg(QLatin1String(member)));
    CFxAutomationError::ThrowIfFailed(hr, tr("%1: an argument is not of the kind it must be.").arg(QLatin1String(member)));
  };
  // The optional arguments of the selections.
  auto option = [](const CFxAutomationCall& call, const char* name, Values::Holder& v) {
    const QVariant value = call.Option(name);
    if (!value.isValid()) {
      v.vt = VT_ERROR;
      v.scode = DISP_E_PARAMNOTFOUND;
      return;
    }
    Values::FromBus(value, v, name);
  };
  // Entities handed over as objects travel on as their handles; texts of handles as they are.
  auto handlesOf = [this](const QVariant& value, const char* member) {
    CFxDatabase* db = m_document ? m_document->GetFxDatabase() : nullptr;
    return db ? CFxAcadDocument::PathsAsHandles(db, value, member) : value;
  };
  Property("Count", [this, answer] {
    int count = 0;
    answer(Count(&count), "Count");
    return QVariant(count);
  });
  Property("Name", [this] { return QVariant(m_name.toQString()); });
  Property("Application", [] { return CFxAcadApplication::PathOf(CFxAcadApplication::GetAcadApplicationObject()); });
  On("Item", [this, answer](CFxAutomationCall& call) {
    Values::Holder index;
    Values::FromBus(call.in.value(0), index, "Index");
    QString handle;
    answer(Item(index, &handle), "Item");
    call.out << ObjectPath(handle);
  });
  On("List", [this, answer](CFxAutomationCall& call) {
    CFxSelectionSet* set = Live();
    // answer throws on E_FAIL, so the loop below is not reached with a null set.
    if (!set)
      answer(E_FAIL, "List");
    QList<QDBusObjectPath> paths;
    for (const OdDbObjectId& id : set->GetIdArray())
      paths << ObjectPath(CFxAcadDocument::HandleText(id)).value<QDBusObjectPath>();
    call.out << QVariant::fromValue(paths);
  });
  On("Highlight", [this, answer](CFxAutomationCall&) { answer(Live() ? S_OK : E_FAIL, "Highlight"); });
  On("Erase", [this, answer](CFxAutomationCall&) { answer(Erase(), "Erase"); });
  On("Update", [this, answer](CFxAutomationCall&) { answer(Update(), "Update"); });
  On("Clear", [this, answer](CFxAutomationCall&) { answer(Clear(), "Clear"); });
  On("Delete", [this, answer](CFxAutomationCall&) { answer(Delete(), "Delete"); });
  On("AddItems", [this, answer, handlesOf](CFxAutomationCall& call) {
    Values::Holder items;
    Values::FromBus(handlesOf(call.in.value(0), "pSelSet"), items, "pSelSet");
    answer(AddItems(items), "AddItems");
  });
  On("RemoveItems", [this, answer, handlesOf](CFxAutomationCall& call) {
    Values::Holder items;
    Values::FromBus(handlesOf(call.in.value(0), "Objects"), items, "Objects");
    answer(RemoveItems(items), "RemoveItems");
  });
  On("Select", [this, answer, option](CFxAutomationCall& call) {
    Values::AllowOptions(call, { "Point1", "Point2", "FilterType", "FilterData" });
    Values::Holder p1, p2, type, data;
    option(call, "Point1", p1);
    option(call, "Point2", p2);
    option(call, "FilterType", type);
    option(call, "FilterData", data);
    const int mode = call.in.value(0).toInt();
    if (Live() && mode != acSelectionSetWindow && mode != acSelectionSetCrossing && mode != acSelectionSetPrevious
        && mode != acSelectionSetLast && mode != acSelectionSetAll)
      CFxAutomationError::Throw(CFxAutomationError::kFailed,
                                tr("Select failed: %1 is not a selection mode (0 window, 1 crossing, 3 previous, "
                                   "4 last, 5 all).").arg(mode));
    answer(Select(mode, p1, p2, type, data), "Select");
  });
  On("SelectAtPoint", [this, answer, option](CFxAutomationCall& call) {
    Values::AllowOptions(call, { "FilterType", "FilterData" });
    Values::Holder point, type, data;
    Values::FromBus(call.in.value(0), point, "Point");
    option(call, "FilterType", type);
    option(call, "FilterData", data);
    answer(SelectAtPoint(point, type, data), "SelectAtPoint");
  });
  On("SelectByPolygon", [this, answer, option](CFxAutomationCall& call) {
    Values::AllowOptions(call, { "FilterType", "FilterData" });
    Values::Holder points, type, data;
    Values::FromBus(call.in.value(1), points, "PointsList");
    option(call, "FilterType", type);
    option(call, "FilterData", data);
    const int mode = call.in.value(0).toInt();
    if (Live() && mode != acSelectionSetFence && mode != acSelectionSetWindowPolygon
        && mode != acSelectionSetCrossingPolygon)
      CFxAutomationError::Throw(CFxAutomationError::kFailed,
                                tr("SelectByPolygon failed: %1 is not a polygon selection mode (2 fence, 6 window "
                                   "polygon, 7 crossing polygon).").arg(mode));
    answer(SelectByPolygon(mode, points, type, data), "SelectByPolygon");
  });
  On("SelectOnScreen", [this, answer, option](CFxAutomationCall& call) {
    Values::AllowOptions(call, { "FilterType", "FilterData" });
    Values::Holder type, data;
    option(call, "FilterType", type);
    option(call, "FilterData", data);
    answer(SelectOnScreen(type, data), "SelectOnScreen");
  });
}

CKVTSelectionSets* CFxAcadSelectionSet::Registry() const
{
  return registryOf(m_document);
}

// The pointer alone proves nothing, as a later set may get the same address: if this wrapper noted
// number 7 and the address is now registered as 9, the answer is null. 0 stands for no
// registration and does not match. A wrapper that is not registered serves the document's main set
// and is live while that is still the same one.
CFxSelectionSet* CFxAcadSelectionSet::Live() const
{
  if (!m_document || !m_set)
    return nullptr;
  if (m_registered) {
    CKVTSelectionSets* registry = Registry();
    return registry && m_registration != 0 && registry->Registration(m_set) == m_registration ? m_set : nullptr;
  }
  return m_document->GetMainSelectionSet() == m_set ? m_set : nullptr;
}

bool CFxAcadSelectionSet::Entities(std::vector<OdDbObjectId>& ids) const
{
  CFxSelectionSet* set = Live();
  if (!set)
    return false;
  ids = set->GetIdArray();
  return true;
}

HRESULT CFxAcadSelectionSet::Count(int* count) const
{
  CFxSelectionSet* set = Live();
  if (!set)
    return E_FAIL;
  if (!count)
    return E_INVALIDARG;
  *count = set->GetLength();
  return S_OK;
}

HRESULT CFxAcadSelectionSet::Item(const VARIANT& index, QString* handle) const
{
  CFxSelectionSet* set = Live();
  if (!set)
    return E_FAIL;
  if (!handle)
    return E_INVALIDARG;
  handle->clear();
  CFxAutomationValues::Holder number;
  const HRESULT hr = VariantChangeType(&number, &index, 0, VT_I4);
  if (FAILED(hr))
    return hr;
  // The unsigned compare refuses negative numbers too: -1 becomes 4294967295, which is beyond any
  // length. With three entities, 0 to 2 pass and 3 is refused.
  const std::uint32_t at = std::uint32_t(number.lVal);
  if (at >= std::uint32_t(set->GetLength()))
    return E_INVALIDARG;
  *handle = CFxAcadDocument::HandleText(set->GetIdArray()[at]);
  return S_OK;
}

// Makes one link of the filter chain. The group code settles which type the value must have, and
// VariantChangeType converts to it, so a number given as text can serve for a numeric code. item
// is made before the value is checked; on a failure the caller drops it.
HRESULT CFxAcadSelectionSet::MakeFilterItem(int code, const VARIANT& given, OdResBufPtr& item)
{
  const VARIANT& value = followed(given);
  item = OdResBuf::newRb(code);
  CFxAutomationValues::Holder converted;
  auto change = [&](VARTYPE vt) { return VariantChangeType(&converted, &value, 0, vt); };
  HRESULT hr = S_OK;
  const OdDxfCode::Type type = OdDxfCode::_getType(code);
  if (OdDxfCode::isReference(type)) {
    // Objects travel as handles on the bus: a number names none.
    if (!isText(value))
      return E_INVALIDARG;
    item->setHandleText(OdString(textOf(value)));
    return S_OK;
  }
  switch (type) {
  case OdDxfCode::Name:
  case OdDxfCode::String:
  case OdDxfCode::LayerName:
    if (isText(value))
      item->setString(OdString(textOf(value)));
    return S_OK;
  case OdDxfCode::Bool:
    if (SUCCEEDED(hr = change(VT_BOOL)))
      item->setBool(converted.boolVal != VARIANT_FALSE);
    return hr;
  case OdDxfCode::Integer8:
    if (SUCCEEDED(hr = change(VT_UI1)))
      item->setInt8(OdInt8(converted.bVal));
    return hr;
  case OdDxfCode::Integer16:
    // As in the other numeric cases, the result is assigned inside the condition and returned
    // either way, so a value that does not convert, such as 40000 for a 16-bit code, refuses the
    // filter instead of being cut.
    if (SUCCEEDED(hr = change(VT_I2)))
      item->setInt16(converted.iVal);
    return hr;
  case OdDxfCode::Integer32:
    if (SUCCEEDED(hr = change(VT_I4)))
      item->setInt32(converted.lVal);
    return hr;
  case OdDxfCode::Double:
  case OdDxfCode::Angle:
    if (SUCCEEDED(hr = change(VT_R8)))
      item->setDouble(converted.dblVal);
    return hr;
  case OdDxfCode::Point: {
    OdGePoint3d p;
    if (FAILED(VariantToPoint3d(value, p)))
      return E_INVALIDARG;
    item->setPoint3d(p);
    return S_OK;
  }
  default:
    return S_OK;
  }
}

// Turns the two filter arguments into a linked chain of code and value pairs, from either a single
// pair or two arrays of equal length. Without a filter type the chain stays null and the data is
// not read. After a failure the chain may hold the pairs made so far, so callers use it only on
// success.
HRESULT CFxAcadSelectionSet::BuildFilterList(const VARIANT& filterTypeArg, const VARIANT& filterDataArg,
                                             OdResBufPtr& chain)
{
  chain.release();
  const VARIANT& filterType = followed(filterTypeArg);
  const VARIANT& filterData = followed(filterDataArg);
  if (!given(filterType))
    return S_OK;
  OdResBufPtr last;
  auto append = [&](int code, const VARIANT& value) {
    OdResBufPtr item;
    // The code is cut to 16 bits and read as signed: -4 stays -4, and 65532, the same bits
    // unsigned, becomes -4 too.
    const HRESULT hr = MakeFilterItem(OdInt16(code & 0xffff), value, item);
    if (FAILED(hr))
      return hr;
    if (last.isNull())
      chain = item;
    else
      last->setNext(item);
    last = item;
    return S_OK;
  };
  // A single code takes the data whole, even when that is an array, as for the coordinates of one
  // point.
  if (!(filterType.vt & VT_ARRAY)) {
    CFxAutomationValues::Holder code;
    const HRESULT hr = VariantChangeType(&code, &filterType, 0, VT_I4);
    return FAILED(hr) ? hr : append(int(code.lVal), filterData);
  }
  if (!(filterData.vt & VT_ARRAY) || !filterType.parray || !filterData.parray ||
      SafeArrayGetDim(filterType.parray) != 1 || SafeArrayGetDim(filterData.parray) != 1)
    return E_INVALIDARG;
  std::int32_t lower = 0, upper = -1, typeLower = 0, typeUpper = -1;
  HRESULT hr = SafeArrayGetLBound(filterData.parray, 1, &lower);
  if (SUCCEEDED(hr))
    hr = SafeArrayGetUBound(filterData.parray, 1, &upper);
  if (SUCCEEDED(hr))
    hr = SafeArrayGetLBound(filterType.parray, 1, &typeLower);
  if (SUCCEEDED(hr))
    hr = SafeArrayGetUBound(filterType.parray, 1, &typeUpper);
  if (FAILED(hr))
    return hr;
  // A code without its value, or a value without its code, is no filter.
  if (std::int64_t(upper) - lower != std::int64_t(typeUpper) - typeLower)
    return E_INVALIDARG;
  // Worked out in 64 bits, because bounds from -2147483648 to 2147483647 would overflow a 32-bit
  // difference. The limit is checked before the first item is made.
  if (std::int64_t(upper) - lower + 1 > CFxSelectionFilter::kMaxPairs)
    return E_INVALIDARG;
  for (std::int32_t i = lower; i <= upper; ++i) {
    CFxAutomationValues::Holder codeValue, code, value;
    // The two arrays may start at different bounds; pairs go by position. With data at 0 to 2 and
    // types at 1 to 3, i = 0 pairs data 0 with type 1.
    hr = elementOf(filterType.parray, VARTYPE(filterType.vt & ~VT_ARRAY), typeLower + (i - lower), codeValue);
    if (SUCCEEDED(hr))
      hr = VariantChangeType(&code, &codeValue, 0, VT_I4);
    if (SUCCEEDED(hr))
      hr = elementOf(filterData.parray, VARTYPE(filterData.vt & ~VT_ARRAY), i, value);
    if (SUCCEEDED(hr))
      hr = append(int(code.lVal), value);
    if (FAILED(hr))
      return hr;
  }
  return S_OK;
}

// Runs one selection under a filter. The filter is built before the set is touched, so a malformed
// one changes nothing. select is called at once and not kept, so the callers' lambdas may capture
// their locals by reference.
template <class Selection>
HRESULT CFxAcadSelectionSet::Filtered(const VARIANT& filterType, const VARIANT& filterData, Selection select)
{
  CFxSelectionSet* set = Live();
  if (!set)
    return E_FAIL;
  OdResBufPtr chain;
  HRESULT hr = BuildFilterList(filterType, filterData, chain);
  if (FAILED(hr))
    return hr;
  set->SetObjectFilter(CFxSelectionFilter(chain.get()));
  // An OdError is turned into E_FAIL here rather than let through, because the two calls after it
  // must run: otherwise the filter would stay on the set and bear on later selections.
  try {
    hr = select(*set);
  } catch (const OdError&) {
    hr = E_FAIL;
  }
  set->ClearObjectFilters();
  set->OnSelectionEnded();
  return hr;
}

// Points are converted only for the window and crossing modes; in the others they are not looked
// at and may be omitted. An unknown mode ends in E_FAIL.
HRESULT CFxAcadSelectionSet::Select(int mode, const VARIANT& point1, const VARIANT& point2, const VARIANT& filterType,
                                    const VARIANT& filterData)
{
  if (!Live())
    return E_FAIL;
  OdGePoint3d a, b;
  if (mode == acSelectionSetWindow || mode == acSelectionSetCrossing) {
    HRESULT hr = VariantToPoint3d(point1, a);
    if (SUCCEEDED(hr))
      hr = VariantToPoint3d(point2, b);
    if (FAILED(hr))
      return hr;
  }
  CFxUserIO* io = m_document->GetFxUserIO();
  switch (mode) {
  case acSelectionSetWindow:
  case acSelectionSetCrossing:
    return Filtered(filterType, filterData, [&](CFxSelectionSet& set) {
      if (mode == acSelectionSetWindow)
        set.SelectByWindow(QPointF(a.x, a.y), QPointF(b.x, b.y));
      else
        set.SelectByCrossingWindow(QPointF(a.x, a.y), QPointF(b.x, b.y));
      return S_OK;
    });
  case acSelectionSetPrevious:
    return Filtered(filterType, filterData, [&](CFxSelectionSet& set) {
      if (io)
        set.SelectIds(io->GetPreviousSelection());
      return S_OK;
    });
  case acSelectionSetLast:
    // The last entity, whatever a filter says.
    Live()->SelectLast();
    return S_OK;
  case acSelectionSetAll:
    return Filtered(filterType, filterData, [](CFxSelectionSet& set) {
      set.SelectAll();
      return S_OK;
    });
  default:
    return E_FAIL;
  }
}

// The point comes in user coordinates and is turned into world coordinates before the set is
// searched. A drawing without a database or units formatter fails early, so db is not null in the
// lines that follow that check.
HRESULT CFxAcadSelectionSet::SelectAtPoint(const VARIANT& point, const VARIANT& filterType, const VARIANT& filterData)
{
  if (!Live())
    return E_FAIL;
  OdGePoint3d ucs, world;
  HRESULT hr = VariantToPoint3d(point, ucs);
  if (FAILED(hr))
    return hr;
  CFxDatabase* db = m_document->GetFxDatabase();
  CFxUnitsFormatter* formatter = db ? db->GetUnitsFormatter() : nullptr;
  if (!formatter || formatter->PointFromUCS(ucs, world) != 5100)
    return E_FAIL;
  // The pick box (pixels) in drawing units of the drawing's view.
  double aperture = 0;
  CFxDrawingView* view = m_document->GetDrawingView();
  QWidget* window = m_document->GetDocumentWindow();
  // The factor is the drawing units shown per pixel of window height. A pick box of 3 with 200
  // units shown in 800 pixels gives 3 * 200 / 800 = 0.75. Without a view or window, or with a
  // window of height 0, which would divide by zero, the aperture stays 0.
  if (view && window && window->height() > 0) {
    OdGePoint2d centre;
    double width = 0, height = 0;
    view->GetShownArea(centre, width, height);
    OdDbHostAppServices* host = db->appServices();
    const int pickBox = host ? host->getPICKBOX() : 3;
    aperture = pickBox * height / window->height();
  }
  return Filtered(filterType, filterData, [&](CFxSelectionSet& set) {
    set.SelectByPoint(QPointF(world.x, world.y), aperture);
    return S_OK;
  });
}

// The points are read before the mode is checked, so bad points give their own error even with an
// unknown mode. Only x and y go into the outline, in the order given.
HRESULT CFxAcadSelectionSet::SelectByPolygon(int mode, const VARIANT& points, const VARIANT& filterType,
                                             const VARIANT& filterData)
{
  if (!Live())
    return E_FAIL;
  std::vector<OdGePoint3d> list;
  const HRESULT hr = VariantToPoint3dList(points, list);
  if (FAILED(hr))
    return hr;
  if (mode != acSelectionSetFence && mode != acSelectionSetWindowPolygon && mode != acSelectionSetCrossingPolygon)
    return E_FAIL;
  QPolygonF outline;
  for (const OdGePoint3d& p : list)
    outline << QPointF(p.x, p.y);
  return Filtered(filterType, filterData, [&](CFxSelectionSet& set) {
    if (mode == acSelectionSetFence)
      set.SelectByFence(outline);
    else if (mode == acSelectionSetWindowPolygon)
      set.SelectByPolygon(outline);
    else
      set.SelectByCrossingPolygon(outline);
    return S_OK;
  });
}

// Does not use Filtered: the user picks through the input engine, and the filter chain goes to
// SSGet along with the set instead of being put on the set.
HRESULT CFxAcadSelectionSet::SelectOnScreen(const VARIANT& filterType, const VARIANT& filterData)
{
  CFxSelectionSet* set = Live();
  if (!set)
    return E_FAIL;
  CFxUserIO* io = m_document->GetFxUserIO();
  if (!io)
    return E_FAIL;
  OdResBufPtr chain;
  const HRESULT hr = BuildFilterList(filterType, filterData, chain);
  if (FAILED(hr))
    return hr;
  // The selection waits in a nested event loop, in which the set may be deleted, or the drawing
  // closed and this object with it: the document (with its input engine and its sets) stays,
  // and the set too, until the selection has ended (a closed drawing's with a cancel). Nothing
  // of this object is used after it.
  const OdSmartPtr<CFxDocument> keep(m_document);
  // Fetched now and captured by value, since this object may be gone when the wait ends. unpin is
  // declared after keep and so runs before keep lets go of the document through which the registry
  // was reached.
  CKVTSelectionSets* registry = Registry();
  if (registry)
    registry->Pin(set);
  const auto unpin = qScopeGuard([registry, set] {
    if (registry)
      registry->Unpin(set);
  });
  // The engine's own prompts; the prompt's end (also a cancel) is the member's end.
  io->SSGet(1, *set, 0x7F1FF, QString(), QString(), chain.get(), nullptr, false, 0x79, nullptr);
  return S_OK;
}

// Reads handles into ids for AddItems and RemoveItems. Only AddItems passes single as true and so
// may take one text in place of an array. The callers have asked Live, so m_document is not null.
// ids is filled as the elements are read, so after a failure or a throw it holds those before the
// refused one.
HRESULT CFxAcadSelectionSet::Ids(const VARIANT& given, bool single, std::vector<OdDbObjectId>& ids) const
{
  const VARIANT& entities = followed(given);
  CFxDatabase* db = m_document->GetFxDatabase();
  if (!db)
    return E_FAIL;
  // Only entities go into a set: a record or a dictionary there would be erased by Erase.
  auto idOf = [&](const VARIANT& v) {
    const OdDbObjectId id = CFxAcadDocument::IdOfHandle(db, QVariant(textOf(v)), "Objects");
    if (OdDbEntity::cast(id.openObject()).isNull())
      CFxAutomationError::Throw(CFxAutomationError::kInvalidArgs,
                                tr("%1 is no entity: only entities go into a selection set.")
                                    .arg(CFxAcadDocument::HandleText(id)));
    return id;
  };
  if (single && isText(entities)) {
    ids.push_back(idOf(entities));
    return S_OK;
  }
  if (entities.vt != (VT_ARRAY | VT_BSTR) && entities.vt != (VT_ARRAY | VT_VARIANT))
    return E_INVALIDARG;
  if (!entities.parray || SafeArrayGetDim(entities.parray) != 1)
    return E_INVALIDARG;
  return CFxAutomationValues::ForEachIndex(entities.parray, [&](std::int32_t i) {
    CFxAutomationValues::Holder element;
    const HRESULT hr = elementOf(entities.parray, VARTYPE(entities.vt & ~VT_ARRAY), i, element);
    if (FAILED(hr))
      return hr;
    if (!isText(element))
      return E_INVALIDARG;
    ids.push_back(idOf(element));
    return S_OK;
  });
}

HRESULT CFxAcadSelectionSet::AddItems(const VARIANT& entities)
{
  CFxSelectionSet* set = Live();
  if (!set)
    return E_FAIL;
  // Entities are added in turn: those before one that is refused stay added, also when the
  // refusal is an error thrown with its reason.
  std::vector<OdDbObjectId> ids;
  // ids is declared before this guard, so it is still there when the guard runs on return or
  // throw. With A in the set and B, C and D given, where C is no entity, the throw for C leaves A
  // and B. Repeats are not looked for here.
  const auto add = qScopeGuard([&] {
    std::vector<OdDbObjectId> members = set->GetIdArray();
    members.insert(members.end(), ids.begin(), ids.end());
    set->SetIdArray(members);
  });
  return Ids(entities, true, ids);
}

HRESULT CFxAcadSelectionSet::RemoveItems(const VARIANT& entities)
{
  CFxSelectionSet* set = Live();
  if (!set)
    return E_FAIL;
  std::vector<OdDbObjectId> ids;
  // The whole argument is read before the set is touched, so unlike AddItems a refused element
  // leaves the set as it was.
  const HRESULT hr = Ids(entities, false, ids);
  if (FAILED(hr))
    return hr;
  std::vector<OdDbObjectId> members = set->GetIdArray();
  members.erase(std::remove_if(members.begin(), members.end(),
                               [&](const OdDbObjectId& id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }),
                members.end());
  set->SetIdArray(members);
  return S_OK;
}

// The way back from the handle texts used inside to object paths for the bus. An empty handle
// stands for the null id. It throws instead of giving a result when the drawing is closed, so it
// is for use in bus handlers.
QVariant CFxAcadSelectionSet::ObjectPath(const QString& handle) const
{
  CFxAcadDocument* wrapper = CFxAcadDocument::WrapperOf(m_document);
  CFxDatabase* db = m_document ? m_document->GetFxDatabase() : nullptr;
  if (!wrapper || !db)
    CFxAutomationError::Throw(CFxAutomationError::kFailed, tr("The drawing of this selection set is closed."));
  return wrapper->ObjectPath(handle.isEmpty() ? OdDbObjectId() : db->getOdDbObjectId(OdDbHandle(OdString(handle))));
}

HRESULT CFxAcadSelectionSet::Erase()
{
  CFxSelectionSet* set = Live();
  if (!set)
    return E_FAIL;
  const std::vector<OdDbObjectId> ids = set->GetIdArray();
  try {
    for (const OdDbObjectId& id : ids) {
      // Write access is needed to erase. An entity already erased opens as null because of the
      // false argument and is passed over.
      OdDbObjectPtr object = id.openObject(OdDb::kForWrite, false);
      if (!object.isNull())
        object->erase(true);
    }
  } catch (const OdError&) {
    // Entities erased before the error stay erased, so the set is emptied here too rather than
    // left with their ids.
    set->Clear();
    return E_FAIL;
  }
  set->Clear();
  if (CFxDrawingView* view = m_document->GetDrawingView())
    view->Redraw();
  return S_OK;
}

HRESULT CFxAcadSelectionSet::Update()
{
  if (!Live())
    return E_FAIL;
  // The entities are drawn again as they now are.
  if (CFxDrawingView* view = m_document->GetDrawingView())
    view->Redraw();
  return S_OK;
}

HRESULT CFxAcadSelectionSet::Clear()
{
  CFxSelectionSet* set = Live();
  if (!set)
    return E_FAIL;
  set->Clear();
  return S_OK;
}

// Lets go of the set. A registered one is released from the registry only if still live, so a set
// that went another way is not released twice; for the main set only this wrapper's pointer is
// dropped. A second call succeeds while the document is there, but members that ask Live then
// fail.
HRESULT CFxAcadSelectionSet::Delete()
{
  if (!m_document)
    return E_FAIL;
  if (!m_set)
    return S_OK;
  if (m_registered)
    if (CFxSelectionSet* set = Live())
      Registry()->Release(set);
  m_set = nullptr;
  return S_OK;
}

// ---- The collection ------------------------------------------------------------------------

CFxAcadSelectionSets::CFxAcadSelectionSets(CFxDBusServer* server)
    : CFxAutomationObject(server, kInterface, QStringLiteral("SelectionSets"))
{
  auto answer = [](HRESULT hr, const char* member) {
    if (hr == E_FAIL)
      CFxAutomationError::Throw(CFxAutomationError::kFailed,
                                tr("%1 failed: the drawing of these selection sets is closed.").arg(QLatin1String(member)));
    CFxAutomationError::ThrowIfFailed(hr, tr("%1: there is no selection set at that index.").arg(QLatin1String(member)));
  };
  Property("Count", [this, answer] {
    int count = 0;
    answer(Count(&count), "Count");
    return QVariant(count);
  });
  Property("Application", [] { return CFxAcadApplication::PathOf(CFxAcadApplication::GetAcadApplicationObject()); });
  On("Add", [this, answer](CFxAutomationCall& call) {
    CFxAcadSelectionSet* made = nullptr;
    QString why;
    const HRESULT hr = Add(call.in.value(0).toString(), &made, &why);
    // A refused name is reported here, before answer would word its E_INVALIDARG as a missing
    // index.
    if (!why.isEmpty())
      CFxAutomationError::Throw(CFxAutomationError::kInvalidArgs, why);
    answer(hr, "Add");
    call.out << CFxAcadApplication::PathOf(made);
  });
  On("Item", [this, answer](CFxAutomationCall& call) {
    CFxAutomationValues::Holder index;
    CFxAutomationValues::FromBus(call.in.value(0), index, "Index");
    CFxAcadSelectionSet* item = nullptr;
    answer(Item(index, &item), "Item");
    call.out << CFxAcadApplication::PathOf(item);
  });
  On("List", [this](CFxAutomationCall& call) {
    DropGone();
    QList<QDBusObjectPath> paths;
    for (const auto& wrapper : m_wrappers)
      paths << QDBusObjectPath(wrapper->Path());
    call.out << QVariant::fromValue(paths);
  });
}

CFxAcadSelectionSets::~CFxAcadSelectionSets() = default;

void CFxAcadSelectionSets::SetDocument(CFxDocument* document)
{
  m_document = document;
  // Forgets the last scan, so DropGone looks again even if the next registry has the same address
  // and the same count of departures.
  m_looked = nullptr;
  for (auto& wrapper : m_wrappers)
    wrapper->SetDocument(document);
}

CKVTSelectionSets* CFxAcadSelectionSets::Registry() const
{
  return registryOf(m_document);
}

void CFxAcadSelectionSets::DropGone()
{
  // Without a drawing no registration can be asked for: the wrappers wait for the next one.
  CKVTSelectionSets* registry = Registry();
  // Scans only when the registry or its count of departures has changed since the last scan.
  if (!registry || (registry == m_looked && registry->Departures() == m_lookedDepartures))
    return;
  // A wrapper of this collection whose set is not live is over for good: its registration
  // number is never given again. One that runs a selection on screen is not used after the
  // set went (see CFxAcadSelectionSet::SelectOnScreen).
  std::erase_if(m_wrappers, [this](const std::unique_ptr<CFxAcadSelectionSet>& wrapper) {
    if (wrapper->Set())
      return false;
    // The name index holds bare pointers, so its entry goes before the wrapper does. The pointer
    // is compared because the name may now belong to a newer wrapper, whose entry must stay; a
    // wrapper made by Item has an empty name and no entry.
    const auto named = m_named.constFind(wrapper->Name().toQString().toCaseFolded());
    if (named != m_named.constEnd() && named.value() == wrapper.get())
      m_named.erase(named);
    return true;
  });
  m_looked = registry;
  m_lookedDepartures = registry->Departures();
}

HRESULT CFxAcadSelectionSets::Add(const QString& name, CFxAcadSelectionSet** made, QString* why)
{
  if (!made)
    return E_INVALIDARG;
  *made = nullptr;
  CKVTSelectionSets* registry = Registry();
  if (!m_document || !registry)
    return E_FAIL;
  // Done before the name check, so the name of a deleted set is free again.
  DropGone();
  const auto refuse = [why](const QString& reason) {
    if (why)
      *why = reason;
    return E_INVALIDARG;
  };
  if (name.isEmpty())
    return refuse(tr("A selection set needs a name."));
  if (name.size() > kMaxName)
    return refuse(tr("A selection set's name has at most %1 characters, not %2.").arg(kMaxName).arg(name.size()));
  // Names that differ only in case are the same name: with "Walls" in the collection, "WALLS" is
  // refused.
  const QString key = name.toCaseFolded();
  if (const CFxAcadSelectionSet* same = m_named.value(key); same && same->Set())
    return refuse(tr("The drawing has a selection set named \"%1\" already.").arg(same->Name().toQString()));
  CFxSelectionSet* set = m_document->CreateSelectionSet(true, false);
  if (!set)
    return E_FAIL;
  // The order matters: the wrapper's constructor asks the registry for the set's number, and a
  // wrapper made first would not get the number that Live later compares.
  registry->Add(set);
  m_wrappers.push_back(std::make_unique<CFxAcadSelectionSet>(Server(), m_document, set, CFxString(name), true));
  *made = m_wrappers.back().get();
  // m_wrappers owns the object through a unique_ptr, so this pointer stays good when the vector
  // grows.
  m_named.insert(key, *made);
  return S_OK;
}

HRESULT CFxAcadSelectionSets::Count(int* count) const
{
  CKVTSelectionSets* registry = Registry();
  if (!registry)
    return E_FAIL;
  if (!count)
    return E_INVALIDARG;
  *count = registry->Count();
  return S_OK;
}

HRESULT CFxAcadSelectionSets::Item(const VARIANT& index, CFxAcadSelectionSet** item)
{
  if (!item)
    return E_INVALIDARG;
  *item = nullptr;
  CKVTSelectionSets* registry = Registry();
  if (!registry)
    return E_FAIL;
  CFxAutomationValues::Holder number;
  // The conversion does part of the range check: -1 and 70000 do not fit VT_UI2 and fail here; At
  // settles the rest by giving null.
  const HRESULT hr = VariantChangeType(&number, &index, 0, VT_UI2);
  if (FAILED(hr))
    return hr;
  CFxSelectionSet* set = registry->At(number.uiVal);
  if (!set)
    return E_INVALIDARG;
  DropGone();
  // A set an add-on made gets its wrapper when first asked for.
  CFxAcadSelectionSet* wrapper = FindWrapper(set);
  if (!wrapper) {
    // Made without a name and not entered in m_named, so it takes no name away from Add.
    m_wrappers.push_back(std::make_unique<CFxAcadSelectionSet>(Server(), m_document, set, CFxString(), true));
    wrapper = m_wrappers.back().get();
  }
  *item = wrapper;
  return S_OK;
}

CFxAcadSelectionSet* CFxAcadSelectionSets::FindWrapper(const CFxSelectionSet* set) const
{
  // Set() is null for a wrapper whose set is gone, so without this test a null argument would
  // match such a wrapper.
  if (!set)
    return nullptr;
  for (const auto& wrapper : m_wrappers)
    if (wrapper->Set() == set)
      return wrapper.get();
  return nullptr;
}
