// Reads the input as a DXF file and shows every layout of it in a view: the kept tags of
// multiline text, dimensions, hatches, leaders, viewports and the rest are read by the graphics
// builder, painted into a small picture, and turned into pick shapes, as the window would.
#include "CFxDisplayDeviceImpl.h"
#include "CFxPickShapeBuilder.h"
#include "CFxTextShapes.h"
#include "OdDbDatabase.h"
#include "OdDbDictionary.h"
#include "OdError.h"
#include "OdRxInit.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace {
QImage picture() { return QImage(160, 120, QImage::Format_RGB32); }

void showLayout(CFxDisplayDeviceImpl& device, const OdDbObjectId& layout)
{
  device.InitializeLayout(layout);
  device.ZoomExtents();
  QImage image = picture();
  image.fill(Qt::black);
  {
    QPainter painter(&image);
    device.Paint(painter, image.rect());
  }
  const OdGeExtents3d ext = device.Extents();
  const QRectF all = ext.isValidExtents()
                         ? QRectF(QPointF(ext.minPoint().x, ext.minPoint().y), QPointF(ext.maxPoint().x, ext.maxPoint().y))
                         : QRectF(-1e3, -1e3, 2e3, 2e3);
  const std::vector<std::uint32_t> records = device.RecordsIn(all.normalized());
  const CFxScene::Space* space = device.GetScene()->SpaceOf(device.GetSpaceBlock());
  if (!space)
    return;
  for (std::uint32_t r : records)
    if (r < space->records.size())
      CFxPickShapeBuilder::FromGraphics(OdDbObjectId(space->records[r].id), *space, space->records[r]);
}
} // namespace

// The engine and the application started once and never ended (the font caches they hold are
// the process's to the end); the font library's caches, filled at its first use, are filled
// here rather than charged to the first input.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
  static int argc = 1;
  static char name[] = "fuzz_dxf_view";
  static char* argv[] = { name, nullptr };
  static QGuiApplication* app = new QGuiApplication(argc, argv);
  Q_UNUSED(app);
  odInitialize(nullptr);
  QImage image = picture();
  QPainter painter(&image);
  painter.drawText(QPointF(10, 10), QStringLiteral("Fuzz 1/2"));
  CFxTextShapes::Instance().Measure(QStringLiteral("Fuzz 1/2"), QString());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  try
  {
    OdDbDatabasePtr db = OdDbDatabase::createObject();
    db->readDxf(reinterpret_cast<const char*>(data), size);
    CFxDisplayDeviceImpl device(db.get());
    // Every space of more than one entity laid out with pending graphics, as large drawings are.
    device.GetScene()->SetDeferralThreshold(1);
    device.onSize(QPoint(0, 120), QPoint(160, 0));
    std::vector<OdDbObjectId> layouts;
    OdDbDictionaryPtr dict = OdDbDictionary::cast(db->getLayoutDictionaryId().openObject());
    if (!dict.isNull())
      for (OdDbDictionaryIteratorPtr it = dict->newIterator(); !it->done() && layouts.size() < 8; it->next())
        layouts.push_back(it->objectId());
    if (layouts.empty())
      layouts.push_back(OdDbObjectId());
    for (const OdDbObjectId& layout : layouts)
      showLayout(device, layout);
  }
  catch (const OdError&)
  {
  }
  return 0;
}
