/*
 * Copies layer properties and linetype dashes out of the drawing, so that lookups open no database
 * objects. Rebuild fills the tables and the other methods only read them. Slot 0 holds a default
 * layer that belongs to no record, so the first layer read gets index 1.
 */
#include "CFxLayerTable.h"

#include "OdCmEntityColor.h"
#include "OdDbDatabase.h"
#include "OdDbLayerTableRecord.h"
#include "OdDbLinetypeTableRecord.h"
#include "OdDbSymbolTable.h"

#include <cmath>

namespace {
// The most layers a drawing can have here (indexes are 16 bits); further layers share layer 0's
// index.
const std::size_t kMaxLayers = 65535;
} // namespace

void CFxLayerTable::Rebuild(OdDbDatabase* db)
{
  // Dashes are read afresh, but m_layers and m_index are kept, because indexes handed out earlier
  // must go on meaning the same layer.
  m_dashes.clear();
  if (!db)
    return;
  OdDbSymbolTablePtr layers = OdDbSymbolTable::cast(db->getLayerTableId().openObject());
  if (!layers.isNull())
  {
    for (const OdDbObjectId& id : layers->recordIds())
    {
      OdDbLayerTableRecordPtr rec = OdDbLayerTableRecord::cast(id.openObject());
      if (rec.isNull())
        continue;
      auto it = m_index.find(id.stub());
      std::uint16_t index;
      if (it != m_index.end())
        index = it.value();
      else if (m_layers.size() < kMaxLayers)
      {
        // The limit checked above keeps the index at 65534 or less, so the cast loses nothing.
        index = static_cast<std::uint16_t>(m_layers.size());
        m_layers.emplace_back();
        m_index.insert(id.stub(), index);
      }
      else
        continue;
      Layer& l = m_layers[index];
      l.id = id;
      const OdInt16 aci = rec->colorIndex();
      l.rgb = rec->trueColor() >= 0 ? OdUInt32(rec->trueColor()) & 0xFFFFFF
                                    : OdCmEntityColor::lookUpRGB(OdUInt8(std::abs(aci) % 256));
      // A negative colour index means the layer is off.
      l.off = rec->isOff() || aci < 0;
      // Counting an erased layer as frozen makes IsVisible false for it while its slot stays.
      l.frozen = rec->isFrozen() || id.isErased();
      l.lineWeight = static_cast<std::int16_t>(rec->lineWeight());
      l.linetype = rec->linetypeObjectId();
    }
  }
  const OdDbObjectId zero = db->getLayerZeroId();
  m_zero = m_index.value(zero.stub(), 0);
  // Dash patterns of every linetype.
  OdDbSymbolTablePtr linetypes = OdDbSymbolTable::cast(db->getLinetypeTableId().openObject());
  if (!linetypes.isNull())
  {
    for (const OdDbObjectId& id : linetypes->recordIds())
    {
      OdDbLinetypeTableRecordPtr rec = OdDbLinetypeTableRecord::cast(id.openObject());
      if (rec.isNull() || rec->numDashes() == 0)
        continue;
      std::vector<double> dashes;
      double total = 0.0;
      for (const OdDbLinetypeTableRecord::Dash& d : rec->dashes())
      {
        if (!std::isfinite(d.length))
        {
          dashes.clear();
          break;
        }
        dashes.push_back(d.length);
        // Absolute lengths keep dashes and gaps from cancelling: 5, -5 totals 10. A pattern of
        // dots alone totals 0 and is not stored.
        total += std::fabs(d.length);
      }
      // A pattern without length draws continuous.
      if (total > 0.0)
        m_dashes.insert(id.stub(), dashes);
    }
  }
}

std::uint16_t CFxLayerTable::IndexOf(const OdDbObjectId& layer) const { return m_index.value(layer.stub(), m_zero); }

const CFxLayerTable::Layer& CFxLayerTable::At(std::uint16_t index) const
{
  // Slot 0 exists from construction, so an index out of range still gets a layer.
  return index < m_layers.size() ? m_layers[index] : m_layers[0];
}

std::vector<double> CFxLayerTable::DashesOf(const OdDbObjectId& linetype) const
{
  return m_dashes.value(linetype.stub());
}
