#pragma once
// CFxUserImageTracker: a picture that an add-on paints itself while the user places it. The
// add-on names a rectangle of the drawing by two corners and gives a drawing callback; for the
// current view the tracker makes a 32-bit bitmap of the rectangle's size on screen (at least
// 10 and at most 2048 pixels a side), lets the callback paint into it and draws it at the
// rectangle's place. Where the view turns the rectangle (it is not seen axis-aligned), only the
// rectangle's outline is drawn. It draws nothing before Init and nothing once its document is
// about to be destroyed.
#include "CFxDocumentManagerReactor.h"
#include "CFxTracker.h"
#include "WinGdi.h"

#include <kvt.h>

#include <QTransform>

class CFxDocument;

class CFxUserImageTracker : public CFxTracker, public CFxDocumentManagerReactor
{
public:
  // The add-on's drawing callback: the tracker, the picture to paint (a kvt_image of the
  // bitmap selected into the memory context), 0, the bitmap's height and width, 0, the corners
  // x1, y1, x2, y2 twice, 0, 0 and the add-on's data. Called only when there is a bitmap.
  typedef void (*Callback)(CFxUserImageTracker*, kvt_image*, int, int, int, int, double, double, double, double,
                           double, double, double, double, int, int, int);

  explicit CFxUserImageTracker(CFxDocument* document);
  ~CFxUserImageTracker() override;
  CFxUserImageTracker(const CFxUserImageTracker&) = delete;
  CFxUserImageTracker& operator=(const CFxUserImageTracker&) = delete;

  void Init(const OdGePoint3d& first, const OdGePoint3d& second, Callback callback, int userData);
  // Makes these the image trackers of add-ons (CFxUserImageTrackerMaker), and takes them back.
  static void InstallMaker();
  static void UninstallMaker();

  QString Name() const override { return QStringLiteral("CFxUserImageTracker"); }
  // A fresh bitmap for the view last drawn.
  void Update(const OdGePoint3d& cursor) override;
  // The picture (a fresh bitmap first when the view changed since), or the outline.
  void Draw(QPainter& painter, const QTransform& worldToPixel) const override;

  void DocumentToBeDestroyed(CFxDocument* document) override;

  HDC GetDC() const { return m_dc; }
  HBITMAP GetBitmap() const { return m_bitmap; }
  int GetBitmapWidth() const { return m_width; }
  int GetBitmapHeight() const { return m_height; }

  // The rectangle's size in the view's pixels, -1 by -1 when it is not seen axis-aligned or is
  // below 10 pixels either way; at most 2048 a side.
  void ComputeBitmapSize(const QTransform& worldToPixel);
  // A memory context, and in it a bitmap of the computed size (none for a size of -1).
  void CreateBitmap();
  void ReleaseBitmap();

private:
  void Refresh();

  CFxDocument* m_document;
  bool m_initialized = false;
  Callback m_callback = nullptr;
  int m_userData = 0;
  OdGePoint3d m_first;
  OdGePoint3d m_second;
  int m_width = -1;
  int m_height = -1;
  HDC m_dc = nullptr;
  HBITMAP m_bitmap = nullptr;
  // The view the bitmap was made for (Update is told the cursor only).
  QTransform m_view;
};
