#pragma once
// COPYCLIP and PASTECLIP: drawings through the desktop's clipboard.
//
// COPYCLIP puts the selected entities on the clipboard as a drawing of their own whose base
// point (INSBASE) is the lower left corner of their extents: its DXF (image/vnd.dxf), which
// this program and other CAD programs paste, and pictures of it at the size of the view
// (image/svg+xml, image/png) for documents and image editors. The copy changes nothing: no
// view, no undo step, the drawing not marked as changed.
//
// PASTECLIP inserts the entities of the DXF on the clipboard, moved from that drawing's base
// point to the point given, as one undo step. The bytes come from any program: they are taken
// while the program goes on serving its windows and the bus (ClipboardRead; an owner that does
// not deliver them in time is named as such), read as any other program's drawing is
// (CFxGeometryDrag::ReadClipboardDrawing), size-checked, and a drawing that cannot be read, or
// whose copy would make more than CFxGeometryDrag::kMaxGrowth times the entities it holds,
// inserts nothing.
#include "DrawingCommand.h"

class CopyClipCommand : public DrawingCommand
{
public:
  // The pictures' size when the drawing is shown in no window.
  static constexpr int kDefaultWidth = 800;
  static constexpr int kDefaultHeight = 600;

  CopyClipCommand() : DrawingCommand(QStringLiteral("COPYCLIP"), 0, false) {}

protected:
  void run(OdEdCommandContext* context) override;
  bool marksChanges() const override { return false; }
};

class PasteClipCommand : public DrawingCommand
{
public:
  PasteClipCommand() : DrawingCommand(QStringLiteral("PASTECLIP"), 0) {}

protected:
  void run(OdEdCommandContext* context) override;
};
