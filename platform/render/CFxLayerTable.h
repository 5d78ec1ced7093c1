#pragma once
// CFxLayerTable: the drawing's layers as the painter needs them, indexed by a small number that
// the scene's graphics carry: colour, lineweight, off and frozen, and the dash pattern of its
// linetype. Rebuilt from the drawing whenever a layer or linetype changes.
#include "OdDbObjectId.h"

#include <QHash>
#include <cstdint>
#include <vector>

class OdDbDatabase;

class CFxLayerTable
{
public:
  struct Layer
  {
    OdDbObjectId id;
    std::uint32_t rgb = 0xFFFFFF;
    std::int16_t lineWeight = -3;
    bool off = false;
    bool frozen = false;
    OdDbObjectId linetype;
  };

  // Reads every layer of the drawing. Layers keep their index across rebuilds; new ones are
  // appended.
  void Rebuild(OdDbDatabase* db);
  // The index of a layer, or of layer "0" for an unknown or null id.
  std::uint16_t IndexOf(const OdDbObjectId& layer) const;
  const Layer& At(std::uint16_t index) const;
  std::size_t Size() const { return m_layers.size(); }
  bool IsVisible(std::uint16_t index) const
  {
    const Layer& l = At(index);
    return !l.off && !l.frozen;
  }
  // The index of layer "0".
  std::uint16_t ZeroIndex() const { return m_zero; }

  // The dash pattern of a linetype in drawing units (> 0 dash, < 0 gap, 0 dot), empty for a
  // continuous one; ByLayer and ByBlock ids give empty.
  std::vector<double> DashesOf(const OdDbObjectId& linetype) const;

private:
  std::vector<Layer> m_layers { Layer() };
  QHash<OdDbStub*, std::uint16_t> m_index;
  std::uint16_t m_zero = 0;
  QHash<OdDbStub*, std::vector<double>> m_dashes;
};
