#pragma once
// CFxViewHistory: the views a document showed before its latest view changes, newest last, at
// most kRemembered of them. ZOOM Previous and the automation's ZoomPrevious go back through
// them; every zoom, of a command or of a client, remembers the view it replaces. Kept as named
// data of the document's command context, so each document has its own.
#include "OdGePoint2d.h"
#include "OdRxObject.h"

#include <deque>

class OdEdCommandContext;

class CFxViewHistory : public OdRxObject
{
public:
  static constexpr std::size_t kRemembered = 10;

  // A view: the centre and the height and width of the drawing area shown.
  struct View
  {
    OdGePoint2d center;
    double height = 0;
    double width = 0;
  };

  // The history of the context's document; null when there is none yet and create is false.
  static CFxViewHistory* Of(OdEdCommandContext* context, bool create);

  void Remember(const View& view);
  // Takes the newest view out; false when none is left.
  bool TakeNewest(View& view);
  // Drops the newest view (going back is no new view to go back to).
  void DropNewest();
  bool IsEmpty() const { return m_views.empty(); }

private:
  std::deque<View> m_views;
};
