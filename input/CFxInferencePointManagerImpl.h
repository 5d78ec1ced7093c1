#pragma once
// CFxInferencePointManagerImpl: the inference points of every registered drawing, by drawing.
// The editor reactor registers a drawing when it is made and unregisters it before it goes;
// points stored in a drawing before it was registered are not known.
#include <map>
#include <vector>
#include "CFxInferencePointManager.h"
#include "OdDbObjectId.h"

class CFxInferencePointManagerImpl : public CFxInferencePointManager
{
public:
  void AddInferencePoint(OdDbDatabase* database, const OdGePoint3d& position) override;
  void OfferInferencePoints(OdDbDatabase* database, CFxView* view, CFxHitTestInfoImpl* hit) override;
  // Erases the drawing's points and the dictionary FX_INFERENCE_POINTS; the layer and the
  // application stay.
  void RemoveInferencePoints(OdDbDatabase* database) override;
  void ShowInferencePoints(OdDbDatabase* database, CFxView* view) override;
  void HideInferencePoints(OdDbDatabase* database) override;

  // A drawing already registered keeps its points.
  void RegisterDatabase(OdDbDatabase* database);
  void UnregisterDatabase(OdDbDatabase* database);
  // The ids of the drawing's points; false when it is not registered.
  bool FindDatabase(OdDbDatabase* database, std::vector<OdDbObjectId>*& ids);

private:
  // Offers one point to the hit-test information's input point manager; false when the view
  // has no coordinate system (the caller stops).
  static bool Offer(const OdGePoint3d& position, CFxView* view, CFxHitTestInfoImpl* hit);

  std::map<OdDbDatabase*, std::vector<OdDbObjectId>> m_points;
};
