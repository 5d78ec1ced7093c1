/*
 * Supplies the default behaviour of the add-on interface and tracks which interface object is
 * active. Slot bodies are generated from the operation table and return their failure value, while
 * the chain conversions and static helpers pass work on to KVTChain and KVTNames. Create builds
 * objects through the installed maker, SetActive publishes one together with the calling thread,
 * and FXAPI and OnItsThread then answer from that shared state. The state has no lock, so
 * activation and use belong on one thread.
 */
#include "CFxAPI.h"

#include "KVTChains.h"
#include "KVTNames.h"
#include "OdGeMatrix3d.h"
#include "OdGePoint2d.h"
#include "OdGePoint3d.h"
#include "OdGeVector3d.h"

#include <QThread>

namespace {

// A function-local static is built on first use, so a maker can be installed even during static
// initialisation.
CFxAPI::Maker& InstalledMaker()
{
  static CFxAPI::Maker maker;
  return maker;
}

CFxAPI* g_active = nullptr;
// The thread the interface objects are made active on: the program's main thread, the one
// thread whose calls are served.
Qt::HANDLE g_thread = nullptr;

} // namespace

// Withdraws the object if it is still the active one, so FXAPI() does not return a dangling
// pointer.
CFxAPI::~CFxAPI()
{
  ClearActive(this);
}

// Every slot answers as an operation this build does not offer, until the program overrides it.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#define VX_KVT(slot, owner, name, ret, params, args, exp, fail) ret CFxAPI::name params { return fail; }
#define VX_KVT_A(slot, owner, name, ret, params, args, exp, fail, target) ret CFxAPI::name params { return fail; }
#define VX_KVT_VA(slot, owner, name, ret, params, vname, last, fail) ret CFxAPI::name params { return fail; }
// Expands to nothing, because slots listed this way need hand-written bodies; a new one without a
// body would leave a virtual undefined.
#define VX_KVT_NAMED(slot, owner, name, cname, ret, params, args, fail)
#define VX_KVT_LATER(slot, owner, name) int CFxAPI::name() { return KVT_RESULT_ERROR; }
#include "KVTSlots.def"
#include "KVTSlotsEnd.h"
#pragma GCC diagnostic pop

int CFxAPI::ConvertToW(const kvt_resbufA* node, kvt_resbufW* wide)
{
  return KVTChain::ToWide(node, wide);
}

kvt_resbufW* CFxAPI::ConvertToW(const kvt_resbufA* chain)
{
  return KVTChain::ToWide(chain);
}

int CFxAPI::ConvertToA(const kvt_resbufW* node, kvt_resbufA* narrow)
{
  return KVTChain::ToNarrow(node, narrow);
}

kvt_resbufA* CFxAPI::ConvertToA(const kvt_resbufW* chain)
{
  return KVTChain::ToNarrow(chain);
}

int CFxAPI::GetObjectId(const std::uint32_t* name, OdDbObjectId& id, const OdDbDatabase* database)
{
  return KVTNames::Resolve(name, id, database) ? KVT_RESULT_OK : KVT_RESULT_ERROR;
}

int CFxAPI::GetADSName(const OdDbObjectId& id, std::uint32_t* name)
{
  if (!name)
    return KVT_RESULT_ERROR;
  KVTNames::NameOf(id, name);
  return KVT_RESULT_OK;
}

void CFxAPI::GetSSName(const void* selectionSet, std::uint32_t* name)
{
  if (name)
    KVTNames::NameOfSet(selectionSet, name);
}

void* CFxAPI::GetSSPtr(const std::uint32_t* name)
{
  return KVTNames::ResolveSet(name);
}

int CFxAPI::GetResBuf(kvt_resbufW* chain, int code, kvt_resbufW*& node)
{
  // Cleared first, so a failed search does not leave the caller with an old node.
  node = nullptr;
  // A negative length refuses the chain before the walk, which ends only at a match or a null
  // next. With codes 10, 40, 40, a search for 40 gives the second node.
  if (KVTChain::Length(chain) < 0)
    return KVT_RESULT_ERROR;
  for (kvt_resbufW* each = chain; each; each = each->next)
    if (each->restype == code) {
      node = each;
      return KVT_RESULT_OK;
    }
  return KVT_RESULT_ERROR;
}

int CFxAPI::GetPoint3D(const double* point, OdGePoint3d& out)
{
  if (!point)
    return KVT_RESULT_ERROR;
  out = OdGePoint3d(point[0], point[1], point[2]);
  return KVT_RESULT_OK;
}

int CFxAPI::GetPoint3D(const double* point, OdGeVector3d& out)
{
  if (!point)
    return KVT_RESULT_ERROR;
  out = OdGeVector3d(point[0], point[1], point[2]);
  return KVT_RESULT_OK;
}

// The array must have room for three doubles, also in the overload for 2D points, which sets the
// third to 0.
void CFxAPI::GetPointKVT(const OdGePoint3d& point, double* out)
{
  out[0] = point.x;
  out[1] = point.y;
  out[2] = point.z;
}

void CFxAPI::GetPointKVT(const OdGeVector3d& vector, double* out)
{
  out[0] = vector.x;
  out[1] = vector.y;
  out[2] = vector.z;
}

void CFxAPI::GetPointKVT(const OdGePoint2d& point, double* out)
{
  out[0] = point.x;
  out[1] = point.y;
  out[2] = 0.0;
}

void CFxAPI::GetMatrix3D(const double (*matrix)[4], OdGeMatrix3d& out)
{
  // Indices are kept as they are, with no transposing: [0][3] stays [0][3].
  for (unsigned row = 0; row < 4; ++row)
    for (unsigned column = 0; column < 4; ++column)
      out.entry[row][column] = matrix[row][column];
}

void CFxAPI::GetMatrixKVT(const OdGeMatrix3d& matrix, double (*out)[4])
{
  for (unsigned row = 0; row < 4; ++row)
    for (unsigned column = 0; column < 4; ++column)
      out[row][column] = matrix.entry[row][column];
}

void CFxAPI::FireDatabaseHooks(int, const OdDbObjectId&) {}

void CFxAPI::SetLastEntity(const OdDbObjectId& id)
{
  m_lastEntity = id;
}

OdDbObjectId CFxAPI::GetLastEntity() const
{
  return m_lastEntity;
}

void CFxAPI::SetMaker(Maker maker)
{
  InstalledMaker() = std::move(maker);
}

std::unique_ptr<CFxAPI> CFxAPI::Create()
{
  const Maker& maker = InstalledMaker();
  // Calling an empty std::function would throw, so a missing maker is turned into null here.
  return maker ? maker() : nullptr;
}

void CFxAPI::SetActive(CFxAPI* api)
{
  g_active = api;
  // Passing null keeps the last recorded thread, so OnItsThread gives the same answer while no
  // object is active.
  if (api)
    g_thread = QThread::currentThreadId();
}

bool CFxAPI::OnItsThread()
{
  return QThread::currentThreadId() == g_thread;
}

void CFxAPI::ClearActive(const CFxAPI* api)
{
  // If B became active before A is destroyed, A's call leaves B in place.
  if (g_active == api)
    g_active = nullptr;
}

CFxAPI* FXAPI()
{
  return g_active;
}
