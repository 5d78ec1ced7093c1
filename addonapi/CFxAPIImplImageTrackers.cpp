// CFxAPIImpl: the image trackers of add-ons: a picture the add-on paints itself at a rectangle
// of the drawing, drawn over the document's view until the add-on removes it (or the document
// goes). The add-on names its tracker by the address it was given; only trackers this object
// made and still holds are ever touched.
#include "CFxAPIImpl.h"

#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxDocumentManagerReactor.h"
#include "CFxInputPointManagerImpl.h"
#include "CFxSystemServices.h"
#include "CFxTracker.h"
#include "CFxUserImageTrackerMaker.h"

#include <algorithm>

namespace {

CFxDocumentManager* Manager()
{
  CFxSystemServices* services = GetFxSystemServices();
  return services ? services->GetDocumentManager() : nullptr;
}

} // namespace

void* CFxAPIImpl::CreateImageTracker(double x1, double y1, double x2, double y2, const void*,
                                     kvt_image_callback callback, int value)
{
  OnApiCall();
  CFxDocument* document = GetDocument();
  auto* points = document ? dynamic_cast<CFxInputPointManagerImpl*>(document->GetInputPointManager()) : nullptr;
  if (!points || !callback)
    return nullptr;
  const CFxAddOnImageTracker made =
      CFxUserImageTrackerMaker::Create(document, OdGePoint3d(x1, y1, 0.0), OdGePoint3d(x2, y2, 0.0), callback, value);
  if (!made.tracker)
    return nullptr;
  points->AddTracker(made.tracker, true);
  if (CFxDocumentManager* manager = Manager(); manager && made.reactor)
    manager->AddReactor(made.reactor);
  m_imageTrackers.push_back(ImageTracker{made.tracker, made.reactor, points, reinterpret_cast<const void*>(callback)});
  return made.tracker;
}

int CFxAPIImpl::RemoveImageTracker(void* tracker)
{
  OnApiCall();
  const auto it = std::find_if(m_imageTrackers.begin(), m_imageTrackers.end(),
                               [tracker](const ImageTracker& t) { return t.tracker == tracker; });
  if (!tracker || it == m_imageTrackers.end())
    return KVT_RESULT_ERROR;
  const ImageTracker found = *it;
  m_imageTrackers.erase(it);
  if (auto* points = dynamic_cast<CFxInputPointManagerImpl*>(found.drawnBy))
    points->RemoveTracker(found.tracker);
  if (CFxDocumentManager* manager = Manager(); manager && found.reactor)
    manager->RemoveReactor(found.reactor);
  delete found.tracker;
  return KVT_RESULT_OK;
}

void CFxAPIImpl::ReleaseImageTrackers()
{
  // The document's input, which drew the trackers, has gone before its interface object.
  for (const ImageTracker& t : m_imageTrackers) {
    if (CFxDocumentManager* manager = Manager(); manager && t.reactor)
      manager->RemoveReactor(t.reactor);
    delete t.tracker;
  }
  m_imageTrackers.clear();
}
