#pragma once
// CFxUserImageTrackerMaker: the image trackers that add-ons place (a picture the add-on paints
// itself at a rectangle of the drawing while the user places it). The input subsystem makes
// them; it installs the maker at start-up, and without one no tracker is made.
#include "OdGePoint3d.h"

#include <kvt.h>

#include <functional>

class CFxDocument;
class CFxDocumentManagerReactor;
class CFxTracker;

// One tracker: drawn by the document's input point manager and told by the document manager
// that its document goes. Both are the same object, which the caller deletes through tracker.
struct CFxAddOnImageTracker
{
  CFxTracker* tracker = nullptr;
  CFxDocumentManagerReactor* reactor = nullptr;
};

class CFxUserImageTrackerMaker
{
public:
  // For a document: the rectangle's two corners, the add-on's painter and its value.
  using Maker = std::function<CFxAddOnImageTracker(CFxDocument* document, const OdGePoint3d& first,
                                                   const OdGePoint3d& second, kvt_image_callback callback,
                                                   int value)>;
  static void SetMaker(Maker maker);
  // A new tracker from the installed maker (owned by the caller); none without a maker.
  static CFxAddOnImageTracker Create(CFxDocument* document, const OdGePoint3d& first, const OdGePoint3d& second,
                                     kvt_image_callback callback, int value);
};
