#pragma once
// CFxMainTracker: a document's view while no prompt waits there. A left press sends the
// selection command "._MAINSELECT " with its point (MainSelect runs it): an entity under the
// pick joins the pickfirst set, PICKADD 0 replaces the set, Shift takes entities out of it; a
// press beside every entity asks for the opposite corner of an implied window (left to right
// a window, right to left a crossing), drawn as a frame while the mouse moves. Esc in the view
// empties the set (and cancels a window waiting for its corner). While a command runs the
// tracker does nothing but the cancel key (its prompts take the view's input). A click on a
// grip of the pickfirst set makes it hot and starts grip editing ("._SNAPGRIP " with the
// grip's point) on the entities that may be edited; Shift+click on a grip only makes it hot.
// Wheel, gesture and middle-button view changes are the view's own; while no command runs, a
// run of wheel turns or pinches is one undo step ("INTELLIZOOM"), a run of pan gestures or a
// drag with the middle button one step "PAN".
// The right and middle buttons and double clicks are the tracker's while a prompt waits too:
// the right button opens the customisation's context menu (or runs its assignment; Shift and
// Ctrl run the assignments of those modifiers); with SHORTCUTMENU bit 16 a quick click is Enter
// and holding the button opens the menu; the middle button pans (MBUTTONPAN 1) or runs its
// assignment; a double click runs the double-click action of the object selected (DBLCLKEDIT).
// Pressing the left button on an entity of the pickfirst set and moving the mouse drags the set
// out of the drawing (StartDragOut); while geometry is dragged over the view, the input point
// follows the cursor, so that a drop lands where it is shown.
#include <QPoint>
#include <QString>
#include <QTimer>
#include <memory>
#include <vector>
#include "OdDbObjectId.h"
#include "OdGePoint3d.h"
#include "OdSmartPtr.h"
#include "CFxTracker.h"

class OdDbDatabase;

class CFxDisplayDeviceImpl;
class CFxUI;
class QMimeData;
class QPainter;
class QTransform;
class CFxUserIOImpl;
class CFxUserIOSite;
class QEvent;
class QObject;
class QPointF;
class QWidget;

class CFxMainTracker : public CFxTracker
{
public:
  CFxMainTracker(CFxUserIOSite* site, CFxUserIOImpl* engine);
  ~CFxMainTracker() override;
  CFxMainTracker(const CFxMainTracker&) = delete;
  CFxMainTracker& operator=(const CFxMainTracker&) = delete;

  CFxUserIOSite* Site() const { return m_site; }
  // An event of the document's view; true when it is used up (the view never sees it).
  bool Filter(QObject* watched, QEvent* event);
  // The right and middle buttons and the double clicks of the view, whether or not a prompt
  // waits; true when the event is used up.
  bool Buttons(QObject* watched, QEvent* event);
  // A wheel turn in the view: while no command runs it begins the view step "INTELLIZOOM" of
  // the drawing (a run of turns is one step that U undoes), then leaves the zoom to the view.
  bool Wheel(QObject* watched, QEvent* event);
  // A touchpad or touch-screen gesture in the view: while no command runs a pinch begins the
  // view step "INTELLIZOOM" and a pan the step "PAN", then the view zooms or pans.
  bool Gesture(QObject* watched, QEvent* event);
  // How long the right button is held before a click counts as held (SHORTCUTMENU bit 16).
  static constexpr int kRightHoldMs = 250;
  // The buttons of an add-on's mouse hook: a press of a button whose bit the hook's mask holds
  // (the left one only while PICKFIRST is off, which leaves it free of selecting; the right one
  // at its release) is sent to the document as "._MOUSEHOOK " with the button, its point in
  // the drawing and the point in the view's eye coordinates, in place of what the button does
  // otherwise. Only while no command runs: a prompt keeps the buttons.
  enum MouseHookButton { kMouseHookLeft = 1, kMouseHookRight = 2, kMouseHookMiddle = 4 };
  bool MouseHookWants(int button) const;
  // Sends the press to the mouse hook when it wants the button: true when sent.
  bool SendMouseHook(int button, const QPoint& pixel);
  // A left press (without Ctrl) in the view, prompt or not: when a viewport onto the drawing is
  // active and the press lies in another one, that one becomes active (CVPORT) unless the running
  // command blocks the switch. True then: the press is used up (it is no point and no pick),
  // and so is the release that follows it.
  bool SwitchViewportByClick(QObject* watched, QEvent* event);
  // A left double click in the view at the pixel: onto the sheet beside its viewports while a
  // viewport is current, the sheet's own view becomes current again (CVPORT 1) and the double
  // click is used up (true); from the sheet's own view into a viewport, model space becomes
  // current in that viewport (._MODELMODE, then its CVPORT) and the double click goes on to its
  // action (false). Neither while the running command blocks the switch (the sheet's double
  // click is used up still).
  bool SwitchViewportByDoubleClick(const QPoint& pixel);
  // The command on top of the document's command stack is a view command (ZOOM, PAN waiting at
  // a prompt): its view stays the active one. False while no command runs.
  bool CommandBlocksViewportSwitch() const;
  // The selection command's work for a left press at p (the toggle mode is the one the press
  // set): an entity under the pick joins the pickfirst set (or leaves it while toggling; a
  // press on members only leaves the set as it is); beside every entity the opposite corner
  // of a window or crossing is asked for. 5100 done, -5002 cancelled, -5001 no pickfirst set.
  int MainSelect(const OdGePoint3d& p);
  // The last left press changed the number of entities in the pickfirst set.
  bool SelectionChanged() const { return m_selectionChanged; }
  // Drags the entities of the pickfirst set out of the drawing from the start point: a
  // temporary drawing of them (removed when the drag ends) and the drag data
  // (CFxGeometryDrag); the drop decides what becomes of them. Refused while a drag runs.
  void StartDragOut(const OdGePoint3d& start);
  // A new temporary file "XXXXXX.dxf" in the folder (kept when closed); its full name, or empty
  // when it cannot be made.
  static QString MakeTemporaryDrawingName(const QString& folder);
  // Geometry dragged over widget (the view or a widget holding it) at the position: the input
  // point follows when it is over the view, and the dragged geometry is drawn there
  // (DrawDDTracker) while data are a geometry drag.
  void DragOver(QWidget* widget, const QPointF& position, const QMimeData* data);
  // The drag left the view or was dropped: its preview goes.
  void DragLeft();
  // One of its document's trackers: it follows the cursor (where a drop would land), draws
  // nothing of its own, and while geometry is dragged over the view draws the outlines of the
  // dragged entities (the event's drop entities, of this program run's drag or of another
  // run's temporary drawing) moved from the drag's base point to the input point.
  QString Name() const override { return QStringLiteral("CFxMainTracker"); }
  void Update(const OdGePoint3d& cursor) override { m_previewAt = cursor; }
  void DrawDDTracker(CFxTrackerContext* context, const CFxHitTestInfo* event) const override;
  bool CheckRegenAbort(const CFxInputPointManager* manager) const override
  {
    (void)manager;
    return CheckRegenAbort();
  }
  // Between entities of a regeneration: true when the user pressed a key or a mouse button,
  // or moved the cursor, since it began (the customisation's input hooks, which take the
  // waiting events first and hold them back); while the active document's device only brings
  // its scene up to date, true when the wheel turned. False without an active document with a
  // view.
  bool CheckRegenAbort() const;
  // The same answer for a device and the customisation manager (false without either).
  static bool CheckRegenAbort(const CFxDisplayDeviceImpl* device, CFxUI* ui);

private:
  bool IsIdle() const;
  void Press(const OdGePoint3d& p, bool shift);
  // A press on a grip; false when no grip lies under the point.
  bool PickGrip(const OdGePoint3d& p, bool shift);
  // Every entity under the pick at p is a member of the pickfirst set (false for none).
  bool OnSelection(const OdGePoint3d& p) const;
  // The cancel key: the repeat flag goes; while no command runs "*Cancel*" is printed and the
  // idle state begins anew; unless a selection prompt builds its set the pickfirst set empties.
  void Cancel();

  void RightPress(int modifiers);
  bool RightRelease();
  void RightHeld();

  CFxUserIOSite* m_site;
  // A modifier or the held button already ran something for this right click.
  bool m_rightHandled = false;
  bool m_rightDown = false;
  QTimer m_rightHold;
  CFxUserIOImpl* m_engine;
  // Shift was down at the press that sent the selection command (toggling).
  bool m_toggleMode = false;
  bool m_selectionChanged = false;
  // The last left press taken at idle, until its release: when and where.
  bool m_pressDown = false;
  quint64 m_pressTime = 0;
  QPoint m_pressPixel;
  // The preview of geometry dragged over the view: what it shows, from where, and another
  // run's temporary drawing it comes from (kept while the drag is over the view).
  QString m_previewFile;
  std::vector<OdDbObjectId> m_previewIds;
  OdGePoint3d m_previewBase;
  OdGePoint3d m_previewAt;
  OdSmartPtr<OdDbDatabase> m_previewDrawing;
  // A press on the pickfirst set: where (view pixel and drawing point) a drag may start from.
  bool m_dragArmed = false;
  // The last left press made another viewport active.
  bool m_switchedByPress = false;
  QPoint m_dragPixel;
  OdGePoint3d m_dragStart;
};
