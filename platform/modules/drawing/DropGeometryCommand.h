#pragma once
// ._DROPGEOMETRY: geometry dragged out of a drawing and dropped on a view of this one. The
// drop (the document window) answers its questions: the temporary drawing, the drop point, the
// kind of drop (MOVE, COPY or LINK) and the token of the drop's data (CFxGeometryDropTable).
// COPY puts copies of the dragged entities at the drop point, displaced from where the drag
// started; MOVE moves them within their own drawing and copies them into another; LINK is
// refused. A drag of another program run arrives through its temporary drawing. A token that
// finds no drop (typed, or from a drop that has ended) is refused.
#include "DrawingCommand.h"

class DropGeometryCommand : public DrawingCommand
{
public:
  DropGeometryCommand() : DrawingCommand(QStringLiteral("DROPGEOMETRY"), kNoHistory) {}

protected:
  void run(OdEdCommandContext* context) override;
};
