#pragma once
// CFxOleServer: the program's side of exchanging drawings with other programs. It fills the
// clipboard data of a copy with the drawing itself and with pictures of it, in MIME types
// that other Linux programs read:
//   image/vnd.dxf   the drawing as ASCII DXF, its bytes (never an address of this process);
//   image/svg+xml   its active layout fitted into the size asked for, white paper, colour 7 black;
//   image/png       the same picture as pixels.
// The pictures are drawn by a view of their own over the drawing given: no window's view is
// opened, zoomed or changed, and nothing is recorded for undo.
//
// No other program can embed a drawing here as a live object, so the server lists no
// embedded drawings: HasObjects is false and FindObject finds none. The server is made at
// start-up (Register) and kept by the service object, which passes clipboard copies to it.
#include <QByteArray>
#include <QImage>
#include <QString>

#include "OdSmartPtr.h"

class OdDbDatabase;
class QMimeData;
typedef OdSmartPtr<OdDbDatabase> OdDbDatabasePtr;

// An embedded drawing the server would serve; none exists on this platform.
class CFxOleObject;

class CFxOleServer
{
public:
  // Larger pictures than this on either side are not drawn (the drawing still goes as DXF).
  static constexpr int kMaxPictureSide = 16384;

  static const QString& DxfType();   // "image/vnd.dxf"
  static const QString& SvgType();   // "image/svg+xml"
  static const QString& PngType();   // "image/png"

  // Makes the server; the service object keeps it (SetOleServer) and passes it to Revoke at
  // shut-down. No class object is registered with the system.
  static CFxOleServer* Register();
  // Releases the server (null: nothing). The clipboard's data stay with the clipboard: Qt hands
  // them to the desktop's clipboard manager when the program ends.
  static void Revoke(CFxOleServer* server);

  // Whether any embedded drawing exists (never here).
  bool HasObjects() const { return false; }
  // The embedded drawing whose drawing is the database (never here).
  CFxOleObject* FindObject(const OdDbDatabase* database) const
  {
    (void)database;
    return nullptr;
  }

  // Puts the database on the MIME data: the DXF, and the pictures of width x height pixels when
  // the drawing can be drawn at that size (something in its active layout to draw, a size
  // from 1 to kMaxPictureSide). True when the DXF is there; false, with nothing put, when the
  // DXF cannot be written.
  bool CopyToMimeData(QMimeData* data, const OdDbDatabasePtr& database, int width, int height);

  // The database as ASCII DXF in memory; false when the engine cannot write it.
  static bool WriteDxf(OdDbDatabase* database, QByteArray& dxf);
  // The pictures of the database (either output may be null); false when it cannot be drawn.
  static bool DrawPictures(OdDbDatabase* database, int width, int height, QByteArray* svg, QByteArray* png);
};
