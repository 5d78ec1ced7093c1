#pragma once
// CFxHitTestInfo: what the input point manager found out about the last event it handled, as
// trackers see it: the mouse buttons and keys of the event, the wheel and gesture, the cursor in
// view pixels, the document the event belongs to, geometry dragged over the view, whether a
// tracker took the last key (keyboard input is then skipped) and whether the view's cursor is
// hidden (a tracker that draws a cursor of its own hides it).
#include <QPoint>
#include <QPointF>
#include <QString>
#include <QtCore/qnamespace.h>
#include <vector>

#include "OdDbObjectId.h"
#include "OdGePoint3d.h"

class CFxDocument;
class OdDbDatabase;

class CFxHitTestInfo
{
public:
  virtual ~CFxHitTestInfo() = default;
  // The event is one of the mouse's (a press, release, double click or move), or a key's.
  // The program's own events (input begins, input ends, a setting changed) are neither.
  virtual bool IsMouseEvent() const { return false; }
  virtual bool IsKeyEvent() const { return false; }
  virtual bool GetSkipKeyboardInput() const = 0;
  virtual bool IsCursorDisabled() const = 0;

  // The event pressed or released the button, or the button was held down during it.
  virtual bool IsButtonPressed(Qt::MouseButton button) const { (void)button; return false; }
  virtual bool IsButtonReleased(Qt::MouseButton button) const { (void)button; return false; }
  virtual bool IsButtonHeld(Qt::MouseButton button) const { (void)button; return false; }
  virtual bool IsDoubleClick() const { return false; }
  virtual bool IsShiftDown() const { return false; }
  virtual bool IsControlDown() const { return false; }
  // The wheel's turn, 120 a notch (0 for other events).
  virtual int GetWheelDelta() const { return 0; }
  // A gesture's pan offset in pixels and its zoom factor (1 for none).
  virtual QPointF GetGestureOffset() const { return QPointF(); }
  virtual double GetGestureScale() const { return 1.0; }
  // The cursor in the view's pixels, as the last mouse event left it.
  virtual QPoint GetScreenPoint() const { return QPoint(); }
  // The event is the cancel key (Esc).
  virtual bool IsCancelKey() const { return false; }
  // The manager's repeating event while a button is held.
  virtual bool IsContinuousEvent() const { return false; }
  // The document the event belongs to; null when unknown.
  virtual CFxDocument* GetEventDocument() const { return nullptr; }
  // Geometry dragged over the view: the drawing it comes from (null when none is dragged), its
  // entities there, the file that holds them and the point they are dragged by.
  virtual OdDbDatabase* GetDropDatabase() const { return nullptr; }
  virtual std::vector<OdDbObjectId> GetDropEntities() const { return {}; }
  virtual QString GetDropFilePath() const { return QString(); }
  virtual OdGePoint3d GetDropBasePoint() const { return OdGePoint3d(); }
};
