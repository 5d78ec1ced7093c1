#pragma once
// CFxHitTestInfoImpl: what the input point manager found out about the last event it handled.
// Whether a tracker took the last key, so that keyboard input is to be skipped by whoever would
// otherwise handle it (the command line), and whether the view's cursor is hidden; the buttons,
// keys, wheel and gesture of the event (SetEvent), the cursor's pixel in the view, which mouse
// events and the input begin and end events keep, and the geometry dragged over the view.
#include "CFxHitTestInfo.h"

#include <QString>

class CFxInputPointManagerImpl;
class QEvent;

class CFxHitTestInfoImpl : public CFxHitTestInfo
{
public:
  // The input point manager whose information this is (null for one of its own).
  CFxInputPointManagerImpl* GetFxInputPointManager() const { return m_manager; }
  void SetFxInputPointManager(CFxInputPointManagerImpl* manager) { m_manager = manager; }

  bool GetSkipKeyboardInput() const override { return m_skipKeyboardInput; }
  void SetSkipKeyboardInput(bool skip) { m_skipKeyboardInput = skip; }
  // How often the cursor was hidden and not shown again (a tracker that draws its own cursor
  // hides the view's); a prompt that begins anew shows it whatever was left.
  void DisableCursor() { ++m_cursorDisableCount; }
  void EnableCursor() { if (m_cursorDisableCount > 0) --m_cursorDisableCount; }
  bool IsCursorDisabled() const override { return m_cursorDisableCount > 0; }
  void ClearCursorDisableCount() { m_cursorDisableCount = 0; }

  // Takes what the event tells (a mouse, wheel, key or gesture event, or one of the program's
  // events, whose document it names); a mouse event also moves the screen point, other events
  // keep it. document: the document the event belongs to (null: the event's own, for the
  // program's events, else unknown). Continuous: the event repeats one while a button is held.
  void SetEvent(const QEvent& event, CFxDocument* document, bool continuous = false);
  void SetScreenPoint(const QPoint& pixel) { m_screenPoint = pixel; }
  // Geometry dragged over the view, or none (a null database).
  void SetDrop(OdDbDatabase* database, const std::vector<OdDbObjectId>& ids, const QString& file,
               const OdGePoint3d& base)
  {
    m_dropDatabase = database;
    m_dropIds = ids;
    m_dropFile = file;
    m_dropBase = base;
  }
  void ClearDrop() { SetDrop(nullptr, {}, QString(), OdGePoint3d()); }

  bool IsMouseEvent() const override { return m_mouseEvent; }
  bool IsKeyEvent() const override { return m_keyEvent; }
  bool IsButtonPressed(Qt::MouseButton button) const override { return (m_pressed & button) != 0; }
  bool IsButtonReleased(Qt::MouseButton button) const override { return (m_released & button) != 0; }
  bool IsButtonHeld(Qt::MouseButton button) const override { return (m_held & button) != 0; }
  bool IsDoubleClick() const override { return m_doubleClick; }
  bool IsShiftDown() const override { return (m_modifiers & Qt::ShiftModifier) != 0; }
  bool IsControlDown() const override { return (m_modifiers & Qt::ControlModifier) != 0; }
  int GetWheelDelta() const override { return m_wheelDelta; }
  QPointF GetGestureOffset() const override { return m_gestureOffset; }
  double GetGestureScale() const override { return m_gestureScale; }
  QPoint GetScreenPoint() const override { return m_screenPoint; }
  bool IsCancelKey() const override { return m_cancelKey; }
  bool IsContinuousEvent() const override { return m_continuous; }
  CFxDocument* GetEventDocument() const override { return m_document; }
  OdDbDatabase* GetDropDatabase() const override { return m_dropDatabase; }
  std::vector<OdDbObjectId> GetDropEntities() const override { return m_dropIds; }
  QString GetDropFilePath() const override { return m_dropFile; }
  OdGePoint3d GetDropBasePoint() const override { return m_dropBase; }

private:
  CFxInputPointManagerImpl* m_manager = nullptr;
  bool m_skipKeyboardInput = false;
  int m_cursorDisableCount = 0;

  bool m_mouseEvent = false;
  bool m_keyEvent = false;
  Qt::MouseButtons m_pressed;
  Qt::MouseButtons m_released;
  Qt::MouseButtons m_held;
  Qt::KeyboardModifiers m_modifiers;
  bool m_doubleClick = false;
  int m_wheelDelta = 0;
  QPointF m_gestureOffset;
  double m_gestureScale = 1.0;
  QPoint m_screenPoint;
  bool m_cancelKey = false;
  bool m_continuous = false;
  CFxDocument* m_document = nullptr;
  OdDbDatabase* m_dropDatabase = nullptr;
  std::vector<OdDbObjectId> m_dropIds;
  QString m_dropFile;
  OdGePoint3d m_dropBase;
};
