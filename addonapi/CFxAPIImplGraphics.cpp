// CFxAPIImpl: temporary graphics, the display and colours: vectors drawn over the document's
// view until its next regeneration, the drag mode of point prompts, the last input point, the
// extents of entities or of the drawing, the colour picker, colour indexes as RGB, and the
// display colours of the current profile.
//
// Packed colours handed to add-ons are red * 65536 + green * 256 + blue. The display colours
// of a profile are kept as the settings store them, with red in the low byte.
#include "CFxAPIImpl.h"

#include "CFxCurrentProfile.h"
#include "CFxDatabase.h"
#include "CFxDisplayDeviceImpl.h"
#include "CFxDocument.h"
#include "CFxInputPointManagerImpl.h"
#include "CFxMainFrame.h"
#include "CFxPreferencesDisplay.h"
#include "CFxQtColorPicker.h"
#include "CFxSelectionSet.h"
#include "CFxSystemServices.h"
#include "CFxUnitsFormatter.h"
#include "CKVTWrapper.h"
#include "KVTChains.h"
#include "OdCmEntityColor.h"
#include "OdDbEntity.h"
#include "OdDbLayerTableRecord.h"
#include "OdError.h"
#include "OdGeExtents3d.h"
#include "OdGeMatrix3d.h"

#include <QColor>

#include <optional>
#include <vector>

namespace {

// The colour of vectors until a chain's 5003 node sets another.
constexpr int kDefaultVectorColour = 7;
// The largest colour index a display colour may be set to (256: by layer).
constexpr int kLargestIndex = 256;

// Gives null both when there is no document and when its input point manager is of another class,
// so callers need only one test before they draw or set a drag mode.
CFxInputPointManagerImpl* PointManagerOf(CFxDocument* document)
{
  return document ? dynamic_cast<CFxInputPointManagerImpl*>(document->GetInputPointManager()) : nullptr;
}

// Each channel is a byte, so the three fields cannot run into one another: red 255, green 128,
// blue 0 gives 16711680 + 32768 + 0 = 16744448.
int Packed(OdUInt8 red, OdUInt8 green, OdUInt8 blue)
{
  return red * 65536 + green * 256 + blue;
}

// A profile's stored colour (red in the low byte) as the nearest colour index, and back.
int IndexOfStored(int stored)
{
  return OdCmEntityColor::lookUpACI(OdUInt8(stored & 0xFF), OdUInt8((stored >> 8) & 0xFF),
                                    OdUInt8((stored >> 16) & 0xFF));
}

int StoredOfIndex(int index)
{
  // The look-up holds red in bits 16 to 23, while the profile wants it in the low byte. Red and
  // blue change places, green stays, and the bits above the colour are masked off: 0xFF8000
  // becomes 0x0080FF.
  const OdUInt32 rgb = OdCmEntityColor::lookUpRGB(OdUInt8(index));
  return int(((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16));
}

// The profile's stored model-space background as a packed colour.
int PackedOfStored(int stored)
{
  return Packed(OdUInt8(stored & 0xFF), OdUInt8((stored >> 8) & 0xFF), OdUInt8((stored >> 16) & 0xFF));
}

} // namespace

// Reads the drawing's unit and UCS settings at the time of the call. Without a drawing the
// formatter is built on the default settings, which lets callers create it before they test the
// drawing for null.
CFxUnitsFormatter CFxAPIImpl::UnitsOf(OdDbDatabase* drawing)
{
  CFxUnitsSettings s;
  if (drawing) {
    s.lunits = drawing->getLUNITS();
    s.luprec = drawing->getLUPREC();
    s.aunits = drawing->getAUNITS();
    s.auprec = drawing->getAUPREC();
    s.angbase = drawing->getANGBASE();
    s.angdir = drawing->getANGDIR();
    s.ucsOrigin = drawing->getUCSORG();
    s.ucsXAxis = drawing->getUCSXDIR();
    s.ucsYAxis = drawing->getUCSYDIR();
  }
  return CFxUnitsFormatter(s);
}

// --- The display ----------------------------------------------------------------------------

int CFxAPIImpl::RegenDisplay()
{
  OnApiCall();
  CFxDocument* document = GetDocument();
  if (!Drawing() || !document)
    return KVT_RESULT_ERROR;
  // The temporary vectors go with the picture they were drawn over.
  if (CFxInputPointManagerImpl* points = PointManagerOf(document))
    points->ClearGrVecs();
  // A document without a display device has nothing to regenerate, but the call still succeeds,
  // with the vectors already cleared.
  if (CFxDisplayDeviceImpl* device = document->GetFxDisplayDevice())
    device->Regenerate();
  return KVT_RESULT_OK;
}

// Answers with an error whatever the state of the program, after the same OnApiCall step as the
// working operations. The other numbered calls below do likewise.
int CFxAPIImpl::GraphicsCall279()
{
  OnApiCall();
  return KVT_RESULT_ERROR;
}

int CFxAPIImpl::GraphicsCall280()
{
  OnApiCall();
  return KVT_RESULT_ERROR;
}

int CFxAPIImpl::GraphicsCall286()
{
  OnApiCall();
  return KVT_RESULT_ERROR;
}

// The argument is left unnamed because it is not read; the call fails for any pointer, null
// included.
int CFxAPIImpl::GraphicsCall301(const void*)
{
  OnApiCall();
  return KVT_RESULT_ERROR;
}

int CFxAPIImpl::GraphicsCall302(const void*)
{
  OnApiCall();
  return KVT_RESULT_ERROR;
}

// --- Temporary vectors ----------------------------------------------------------------------

int CFxAPIImpl::DrawVector(const double* start, const double* end, int colour, int highlight)
{
  // Takes both points in the current UCS and hands them to the point manager in world coordinates.
  OnApiCall();
  CFxDatabase* drawing = GetFxDatabaseOrNull();
  CFxInputPointManagerImpl* points = PointManagerOf(GetDocument());
  const CFxUnitsFormatter units = UnitsOf(drawing);
  if (!drawing || !points)
    return KVT_RESULT_ERROR;
  OdGePoint3d from, to;
  if (GetPoint3D(start, from) != KVT_RESULT_OK || GetPoint3D(end, to) != KVT_RESULT_OK)
    return KVT_RESULT_ERROR;
  // The world points start as copies of the given ones because the results of the conversions are
  // not tested: should a conversion write nothing, the coordinates are used as they came.
  OdGePoint3d worldFrom = from, worldTo = to;
  units.PointFromUCS(from, worldFrom);
  units.PointFromUCS(to, worldTo);
  points->AddGrVecsVector(GetDocument()->GetActiveFxView(), colour, worldFrom, worldTo, highlight != 0);
  return KVT_RESULT_OK;
}

// Converts the 8-bit chain to a wide one, lets DrawVectorsW do the work and frees the copy
// afterwards, whatever the status.
int CFxAPIImpl::DrawVectorsA(const kvt_resbufA* chain, const double (*matrix)[4])
{
  // A chain that cannot be read (a loop, a bad text) draws nothing.
  kvt_resbufW* wide = KVTChain::ToWide(chain);
  // A null chain is passed on, while a chain that did not convert ends here. OnApiCall is made in
  // this branch only, since otherwise DrawVectorsW makes it.
  if (chain && !wide) {
    OnApiCall();
    return KVT_RESULT_ERROR;
  }
  const int status = DrawVectorsW(wide, matrix);
  KVTChain::Free(wide);
  return status;
}

int CFxAPIImpl::DrawVectorsW(const kvt_resbufW* chain, const double (*matrix)[4])
{
  OnApiCall();
  CFxDatabase* drawing = GetFxDatabaseOrNull();
  CFxInputPointManagerImpl* points = PointManagerOf(GetDocument());
  const CFxUnitsFormatter units = UnitsOf(drawing);
  // A negative length is refused here, before the loop below follows the next pointers.
  if (!drawing || !points || KVTChain::Length(chain) < 0)
    return KVT_RESULT_ERROR;
  // Stays empty when no matrix is given; the points are then taken as UCS coordinates without a
  // change.
  std::optional<OdGeMatrix3d> transform;
  if (matrix) {
    OdGeMatrix3d m;
    GetMatrix3D(matrix, m);
    transform = m;
  }
  // The whole chain is read before anything is drawn: a chain with a bad node draws nothing.
  struct Vector
  {
    int colour;
    OdGePoint3d start, end;
  };
  std::vector<Vector> vectors;
  int colour = kDefaultVectorColour;
  std::optional<OdGePoint3d> start, end;
  // Points pair up two by two and do not form a polyline: colour 3, p1, p2, p3, p4 gives p1-p2 and
  // p3-p4, both in colour 3. The colour is taken when a pair is complete, so a colour node between
  // two points already applies to that pair. A single point left at the end is dropped without an
  // error.
  for (const kvt_resbufW* node = chain; node; node = node->next) {
    if (node->restype == KVT_RT_SHORT) {
      colour = node->value.int16;
      continue;
    }
    if (node->restype != KVT_RT_POINT2D && node->restype != KVT_RT_POINT3D)
      return KVT_RESULT_ERROR;
    OdGePoint3d p;
    if (GetPoint3D(node->value.point, p) != KVT_RESULT_OK)
      return KVT_RESULT_ERROR;
    // The node's third coordinate has no meaning for a 2D point, so whatever was read is replaced
    // by zero.
    if (node->restype == KVT_RT_POINT2D)
      p.z = 0.0;
    (start ? end : start) = p;
    // The first point of a pair only fills start; the vector is built once end is filled too.
    if (!end)
      continue;
    OdGePoint3d a = *start, b = *end;
    // The matrix acts before the UCS conversion, so it works on UCS coordinates. Swapping the two
    // steps would move the vectors whenever the UCS differs from the world system.
    if (transform) {
      a.transformBy(*transform);
      b.transformBy(*transform);
    }
    Vector v{colour, a, b};
    units.PointFromUCS(a, v.start);
    units.PointFromUCS(b, v.end);
    // The manager keeps no more than its limit: what it would drop is not kept here either.
    if (vectors.size() < CFxInputPointManagerImpl::kGrVecLimit)
      vectors.push_back(v);
    // Both must be emptied, or the next point would overwrite end and share the old start. Reading
    // goes on past the limit as well, so a bad node further along still refuses the whole chain.
    start.reset();
    end.reset();
  }
  const CFxView* view = GetDocument()->GetActiveFxView();
  for (const Vector& v : vectors)
    points->AddGrVecsVector(view, v.colour, v.start, v.end, false);
  return KVT_RESULT_OK;
}

// --- Input points and the drag mode ---------------------------------------------------------

int CFxAPIImpl::GetLastInputPoint(double* point)
{
  OnApiCall();
  CFxDatabase* drawing = GetFxDatabaseOrNull();
  CFxInputPointManagerImpl* points = PointManagerOf(GetDocument());
  const CFxUnitsFormatter units = UnitsOf(drawing);
  if (!drawing || !points || !point)
    return KVT_RESULT_ERROR;
  OdGePoint3d ucs;
  // The stored point is in world coordinates. Here the status of the conversion is passed on, and
  // the caller's array is written only when it succeeded.
  const int converted = units.PointToUCS(points->GetPrimaryPoint(), ucs);
  if (converted != KVT_RESULT_OK)
    return converted;
  GetPointKVT(ucs, point);
  return KVT_RESULT_OK;
}

int CFxAPIImpl::SetDragModeA(int mode, const kvt_resbufA* points)
{
  const int length = KVTChain::Length(points);
  // The length is tested before the conversion, so a chain of three or more nodes, or an
  // unreadable one, is not copied at all. It leaves a null pointer, which the next test tells
  // apart from a null chain given by the caller.
  kvt_resbufW* wide = length >= 0 && length <= 2 ? KVTChain::ToWide(points) : nullptr;
  if (points && !wide) {
    OnApiCall();
    return KVT_RESULT_ERROR;
  }
  const int status = SetDragModeW(mode, wide);
  KVTChain::Free(wide);
  return status;
}

int CFxAPIImpl::SetDragModeW(int mode, const kvt_resbufW* chain)
{
  OnApiCall();
  CFxDatabase* drawing = GetFxDatabaseOrNull();
  CFxDocument* document = GetDocument();
  CFxInputPointManagerImpl* points = PointManagerOf(document);
  const CFxUnitsFormatter units = UnitsOf(drawing);
  // At most two points: a longer chain is refused whole.
  const int length = KVTChain::Length(chain);
  if (!drawing || !points || length < 0 || length > 2 || !document->GetActiveFxView())
    return KVT_RESULT_ERROR;
  // Two places are enough only because longer chains were refused above; that test must stay ahead
  // of the loop.
  OdGePoint3d world[2];
  int count = 0;
  for (const kvt_resbufW* node = chain; node; node = node->next) {
    OdGePoint3d p;
    if ((node->restype != KVT_RT_POINT2D && node->restype != KVT_RT_POINT3D)
        || GetPoint3D(node->value.point, p) != KVT_RESULT_OK)
      return KVT_RESULT_ERROR;
    world[count] = p;
    units.PointFromUCS(p, world[count]);
    ++count;
  }
  // An empty chain passes two null pointers, a single node only the first point. The pointers lead
  // into a local array and hold no longer than this call.
  return points->SetDragMode(mode, count > 0 ? &world[0] : nullptr, count > 1 ? &world[1] : nullptr);
}

int CFxAPIImpl::ResetDragMode()
{
  OnApiCall();
  CFxInputPointManagerImpl* points = PointManagerOf(GetDocument());
  if (!Drawing() || !points)
    return KVT_RESULT_ERROR;
  // Uses the same manager call as SetDragModeW, with mode -1 and no points. Unlike there, no
  // active view is required.
  return points->SetDragMode(-1, nullptr, nullptr);
}

// --- Extents --------------------------------------------------------------------------------

int CFxAPIImpl::GetExtents(const uint32_t* name, double* minimum, double* maximum)
{
  OnApiCall();
  OdDbDatabase* drawing = Drawing();
  if (!drawing || !minimum || !maximum)
    return KVT_RESULT_ERROR;
  if (!name) {
    OdGePoint3d low, high;
    // Without a name the extents stored in the drawing are returned as they stand: those of paper
    // space when a layout other than model is active, otherwise those of model space. A drawing
    // that is not a CFxDatabase counts as model space.
    if (auto* fx = dynamic_cast<CFxDatabase*>(drawing); fx && !fx->IsModelLayoutActive()) {
      low = drawing->getPEXTMIN();
      high = drawing->getPEXTMAX();
    } else {
      low = drawing->getEXTMIN();
      high = drawing->getEXTMAX();
    }
    GetPointKVT(low, minimum);
    GetPointKVT(high, maximum);
    return KVT_RESULT_OK;
  }
  // A set handed out to add-ons contributes its objects; any other name must be an entity's.
  std::vector<OdDbObjectId> ids;
  // The selection sets belong to CKVTWrapper, so an object of another class skips the search and
  // takes the name as an entity's.
  auto* self = dynamic_cast<CKVTWrapper*>(this);
  if (const CFxSelectionSet* set = self ? self->SelectionSets().Find(name) : nullptr) {
    ids = set->GetIdArray();
  } else {
    OdDbObjectId id;
    const int status = GetObjectId(name, id, drawing);
    if (status != KVT_RESULT_OK)
      return status;
    if (id.isNull() || !id.isValid())
      return KVT_RESULT_ERROR;
    ids.push_back(id);
  }
  // Starts as an invalid, empty box, so the first valid extents added define it.
  OdGeExtents3d total;
  for (const OdDbObjectId& id : ids) {
    // The try block lies inside the loop so that one failing object does not lose the extents of
    // the others.
    try {
      const OdDbObjectPtr object = id.openObject();
      // The plain pointer stays usable because object keeps the entity open until the end of this
      // pass.
      const OdDbEntity* entity = OdDbEntity::cast(object.get()).get();
      OdGeExtents3d extents;
      if (entity && entity->getGeomExtents(extents) == eOk && extents.isValidExtents())
        total.addExt(extents);
    } catch (const OdError&) {
      // An object that does not open adds nothing.
    }
  }
  // Still invalid when the set was empty or no object had valid extents; the caller's arrays are
  // then left untouched.
  if (!total.isValidExtents())
    return KVT_RESULT_ERROR;
  GetPointKVT(total.minPoint(), minimum);
  GetPointKVT(total.maxPoint(), maximum);
  return KVT_RESULT_OK;
}

// --- Colours --------------------------------------------------------------------------------

int CFxAPIImpl::ColorDialog(const void*, int initial, int pickerFlag, int* colour)
{
  OnApiCall();
  if (!colour)
    return KVT_RESULT_ERROR;
  CFxSystemServices* services = GetFxSystemServices();
  CFxMainFrame* frame = services ? services->GetMainFrame() : nullptr;
  // Without a main window the picker opens with no parent.
  CFxQtColorPicker picker(frame ? frame->GetMainWindow() : nullptr, pickerFlag != 0);
  picker.setWriteForeground(false);
  picker.SetColorIndex(initial);
  if (picker.exec() != QDialog::Accepted)
    return KVT_RESULT_ERROR;
  const QString text = picker.ColorText();
  if (text.compare(QLatin1String("ByLayer"), Qt::CaseInsensitive) == 0) {
    *colour = 256;
  } else if (text.compare(QLatin1String("ByBlock"), Qt::CaseInsensitive) == 0) {
    *colour = 0;
  } else if (text.size() <= 3) {
    // Indexes up to 255 fit in three characters. A longer text, or one that is no number, leaves
    // the caller's value as it was although the result is OK, so the caller should set it
    // beforehand.
    bool ok = false;
    const int index = text.toInt(&ok);
    if (ok)
      *colour = index;
  }
  return KVT_RESULT_OK;
}

int CFxAPIImpl::GetBackgroundColor(int* value)
{
  OnApiCall();
  CFxDocument* document = GetDocument();
  CFxDisplayDeviceImpl* device = document ? document->GetFxDisplayDevice() : nullptr;
  if (!value || !device)
    return KVT_RESULT_ERROR;
  // This is the colour the device shows now, whereas ColorIndexToRGB reads the profile's setting
  // for index 0.
  const QColor background = device->Background();
  *value = Packed(OdUInt8(background.red()), OdUInt8(background.green()), OdUInt8(background.blue()));
  return KVT_RESULT_OK;
}

int CFxAPIImpl::ColorIndexToRGB(int index, int* value)
{
  OnApiCall();
  OdDbDatabase* drawing = Drawing();
  if (!value || index < 0 || index > kLargestIndex || !drawing)
    return KVT_RESULT_ERROR;
  try {
    // Index 0 stands for the model-space background here, not for a colour of the palette, and
    // needs a profile.
    if (index == 0) {
      CFxPreferencesDisplay* display = CFxCurrentProfile::Display();
      if (!display)
        return KVT_RESULT_ERROR;
      *value = PackedOfStored(display->GetGraphicsWinModelBackgrndColor());
      return KVT_RESULT_OK;
    }
    if (index == 256) {
      // By layer: the current layer's colour.
      const OdDbObjectPtr object = drawing->getCLAYER().openObject();
      const OdDbLayerTableRecord* layer = OdDbLayerTableRecord::cast(object.get()).get();
      if (!layer)
        return KVT_RESULT_ERROR;
      // The layer's index colour (its true colour, when it has one, as it is).
      const OdInt32 trueColour = layer->trueColor();
      *value = trueColour >= 0 ? int(trueColour & 0xFFFFFF)
                               : int(OdCmEntityColor::lookUpRGB(OdUInt8(layer->colorIndex())) & 0xFFFFFF);
      return KVT_RESULT_OK;
    }
    const OdUInt32 rgb = OdCmEntityColor::lookUpRGB(OdUInt8(index));
    *value = int(rgb & 0xFFFFFF);
    return KVT_RESULT_OK;
  } catch (const OdError&) {
    return KVT_RESULT_ERROR;
  }
}

// Returns the packed colour as the result itself and needs no drawing. Indexes 0 and 256 are left
// to OdCmColor and not resolved through the profile or the current layer, as ColorIndexToRGB does.
int CFxAPIImpl::ColorIndexToRGBValue(int index)
{
  OnApiCall();
  if (index < 0 || index > kLargestIndex)
    return KVT_RESULT_ERROR;
  OdCmColor c;
  c.setColorIndex(OdInt16(index));
  return Packed(c.red(), c.green(), c.blue());
}

int CFxAPIImpl::GetDisplayColor(int kind, int* index)
{
  OnApiCall();
  CFxPreferencesDisplay* display = CFxCurrentProfile::Display();
  if (!index || kind < 0 || kind > 5)
    return KVT_RESULT_ERROR;
  // These two kinds have the fixed index 7 and are answered before the profile is tested, so they
  // work without one.
  if (kind == 1 || kind == 5) {
    *index = 7;
    return KVT_RESULT_OK;
  }
  if (!display)
    return KVT_RESULT_ERROR;
  int stored = 0;
  // Kinds 1 and 5 have returned and the range is checked, so default can only be kind 4.
  switch (kind) {
  case 0: stored = display->GetGraphicsWinModelBackgrndColor(); break;
  case 2: stored = display->GetCrosshairXAxisColor(); break;
  case 3: stored = display->GetCrosshairYAxisColor(); break;
  default: stored = display->GetCrosshairZAxisColor(); break;
  }
  *index = IndexOfStored(stored);
  return KVT_RESULT_OK;
}

int CFxAPIImpl::SetDisplayColor(int kind, int index)
{
  OnApiCall();
  if (kind < 0 || kind > 5 || index < 0 || index > kLargestIndex)
    return KVT_RESULT_ERROR;
  // Accepted without storing anything, which matches GetDisplayColor: it goes on reporting 7 for
  // these kinds.
  if (kind == 1 || kind == 5)
    return KVT_RESULT_OK;
  CFxPreferencesDisplay* display = CFxCurrentProfile::Display();
  if (!display)
    return KVT_RESULT_ERROR;
  // The profile keeps a colour, not an index, so GetDisplayColor has to look the index up again
  // from the stored value.
  const int stored = StoredOfIndex(index);
  switch (kind) {
  case 0: display->SetGraphicsWinModelBackgrndColor(stored); break;
  case 2: display->SetCrosshairXAxisColor(stored); break;
  case 3: display->SetCrosshairYAxisColor(stored); break;
  default: display->SetCrosshairZAxisColor(stored); break;
  }
  return KVT_RESULT_OK;
}
