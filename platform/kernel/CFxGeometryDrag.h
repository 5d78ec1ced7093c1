#pragma once
// CFxGeometryDrag: the drag data of geometry dragged out of a drawing, written by the side
// that starts the drag and read by the drop command. No address travels in it: the data name
// the process that started the drag and a random token, under which that process keeps the
// drawing and the entities while the drag runs; another process reads the geometry from the
// temporary drawing the URL names. The temporary drawings of this process are removed a minute
// after their drag ends, and those left at exit are swept.
//
// Data: text "._DROPGEOMETRY"; one URL, the temporary drawing; "BASE_POINT", a QDataStream of
// a QVector<double> x, y, z (the drag's start in world coordinates); kSourceKey, the text
// "<process id> <token>".
#include <QString>
#include <QStringList>
#include <cstddef>
#include <memory>
#include <vector>

#include "OdDbObjectId.h"
#include "OdGePoint3d.h"
#include "OdGeVector3d.h"
#include "OdSmartPtr.h"

class OdDbDatabase;
class QMimeData;

class CFxGeometryDrag
{
public:
  // Drawings of other program runs larger than this are not read.
  static constexpr qint64 kMaxDrawingBytes = 512 * 1024 * 1024;

  static const QString& Text();       // "._DROPGEOMETRY"
  static const QString& SourceKey();  // "application/x-vexil-geometry-source"
  static const QString& BaseKey();    // "BASE_POINT"

  // A drag of this process while it runs.
  struct Live
  {
    OdDbDatabase* database = nullptr;
    std::vector<OdDbObjectId> ids;
  };

  // The drag data of a new drag (its token registered with what it drags until Finish).
  static std::unique_ptr<QMimeData> Start(const QString& temporaryDrawing, const OdGePoint3d& base, const Live& live,
                                          QString* token = nullptr);
  // Writes the drawing of the entities alone (OdDbEntityCopy::wblock, INSBASE at base) as DXF
  // into file; false, with file removed, when it cannot be written. With kept, the drawing
  // written is handed to the caller, to be released once the drag runs (releasing many
  // entities takes a while).
  static bool WriteTemporaryDrawing(OdDbDatabase* db, const std::vector<OdDbObjectId>& ids, const OdGePoint3d& base,
                                    const QString& file, OdSmartPtr<OdDbDatabase>* kept = nullptr);
  // Reads a temporary drawing (another program run's) into drawing, with the ids of its model
  // space; false with the reason when it cannot be read (a file above kMaxDrawingBytes is not read).
  static bool ReadTemporaryDrawing(const QString& file, OdSmartPtr<OdDbDatabase>& drawing,
                                   std::vector<OdDbObjectId>& ids, QString& error);
  // Reads the DXF bytes of a drawing of another program run (the temporary drawing's, or what
  // the clipboard holds) into drawing, with the ids of its model space; false with the reason
  // when they cannot be read.
  static bool ReadDrawing(const QByteArray& bytes, OdSmartPtr<OdDbDatabase>& drawing, std::vector<OdDbObjectId>& ids,
                          QString& error);
  // The drawing on the clipboard (its DXF, as any program puts it there), read as the paste
  // reads it: into drawing, with the ids of its model space and its base point (INSBASE, a
  // finite point). False with the reason, translated, when it cannot be read or is larger than
  // kMaxDrawingBytes.
  static bool ReadClipboardDrawing(const QByteArray& bytes, OdSmartPtr<OdDbDatabase>& drawing,
                                   std::vector<OdDbObjectId>& ids, OdGePoint3d& base, QString& error);
  // A copy of a drawing of another program run (the clipboard's, a dropped one) makes at most
  // this many entities for each entity the drawing holds, its blocks' included.
  static constexpr std::size_t kMaxGrowth = 4;
  // Whether the copy of the drawing's entities ids, moved by by, stays within growth times the
  // drawing's entities; false with the reason, translated, when it would make more (nothing is
  // made to find out).
  static bool CopyStaysInProportion(OdDbDatabase* drawing, const std::vector<OdDbObjectId>& ids,
                                    const OdGeVector3d& by, QString& error, std::size_t growth = kMaxGrowth);
  // The drag has ended: its token goes, and its temporary drawing is removed a minute later (a
  // drop reaches another program run after the drag has ended here; that run reads the drawing
  // then), or at once without an application object.
  static void Finish(const QString& token);

  // What drag data say. False for data that are not a geometry drag (no URL, no base point of
  // three finite numbers). live is set to this process's running drag, or null.
  struct Read
  {
    QString file;
    OdGePoint3d base;
    const Live* live = nullptr;
  };
  static bool ReadData(const QMimeData* data, Read& out);

  // Removes the temporary drawings of drags that are running or have ended (at exit).
  static void SweepTemporaryDrawings();
};
