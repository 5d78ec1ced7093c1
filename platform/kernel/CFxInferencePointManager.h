#pragma once
// CFxInferencePointManager: the points a temporary tracking point leaves in a drawing, kept so
// that later picks can track from them. Each is a point entity of the drawing's current space on
// a locked layer of its own, marked with extended data of its own application. The program
// reaches the manager through CFxSystemServices::GetInferencePointManager, which may give none.
#include "OdGePoint3d.h"
#include "OdString.h"

class CFxHitTestInfoImpl;
class CFxView;
class OdDbDatabase;

class CFxInferencePointManager
{
public:
  // The layer of the points, the application of their extended data, and the key of a
  // dictionary of the named-object dictionary that removing the points deletes.
  static const OdString FX_POINTS_LAYER;
  static const OdString FX_POINTS_XDATA_APP;
  static const OdString FX_INFERENCE_POINTS;

  virtual ~CFxInferencePointManager() = default;
  // Each does nothing for a drawing that is not registered.
  virtual void AddInferencePoint(OdDbDatabase* database, const OdGePoint3d& position) = 0;
  // Offers the visible points to the input point manager of the hit-test information (when
  // given) as tracking base points of the node kind.
  virtual void OfferInferencePoints(OdDbDatabase* database, CFxView* view, CFxHitTestInfoImpl* hit) = 0;
  virtual void RemoveInferencePoints(OdDbDatabase* database) = 0;
  virtual void ShowInferencePoints(OdDbDatabase* database, CFxView* view) = 0;
  virtual void HideInferencePoints(OdDbDatabase* database) = 0;
};
