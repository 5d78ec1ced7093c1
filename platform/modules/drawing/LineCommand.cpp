#include "LineCommand.h"

#include <QCoreApplication>
#include <QVarLengthArray>

#include "CFxUserIO.h"
#include "OdDbDatabase.h"
#include "OdDbLine.h"
#include "OdDbUserIO.h"
#include "OdEdException.h"

namespace {
QString tr(const char* text)
{
  return QCoreApplication::translate("LineCommand", text);
}

// The questions asked with every run, marked for translation where they are asked.
QString asked(const char* text)
{
  static const char* const kContext = "LineCommand";
  return DrawingCommand::keptTranslation(kContext, text);
}
} // namespace

void LineCommand::run(OdEdCommandContext* context)
{
  OdDbDatabase* db = database(context);
  OdDbUserIO* io = dbUserIO(context);
  // Most runs draw a few segments: their points and lines are kept on the stack.
  QVarLengthArray<OdGePoint3d, 8> points;
  QVarLengthArray<OdDbObjectId, 8> segments;
  // Enter ends the command: an answer of its own, not an exception, since every LINE of a
  // script ends so.
  OdGePoint3d first;
  if (!CFxUserIO::PointOrEnter(io, OdString(asked(QT_TRANSLATE_NOOP("LineCommand", "Specify first point:"))), 0, OdString(), first))
    return;
  points.push_back(first);
  const OdString prompt(asked(QT_TRANSLATE_NOOP("LineCommand", "Specify next point or [Undo/Close]:")));
  static const OdString keywords(u"Undo Close");
  for (;;) {
    OdGePoint3d next;
    try {
      // A rubber line runs from the last point (LASTPOINT) to the cursor.
      if (!CFxUserIO::PointOrEnter(io, prompt, OdDbUserIO::kGptRubberBand, keywords, next))
        return;
    } catch (const OdEdKeyword& keyword) {
      if (keyword.keywordIndex() == 0) {
        if (segments.empty()) {
          message(context, tr("All segments already undone."));
          continue;
        }
        OdDbObjectPtr last = segments.back().safeOpenObject(OdDb::kForWrite);
        last->erase();
        segments.pop_back();
        points.pop_back();
        setLastPoint(context, points.back());
        continue;
      }
      if (segments.size() < 2) {
        message(context, tr("Two segments are needed before the lines can be closed."));
        continue;
      }
      next = points.front();
      OdDbLinePtr line = OdDbLine::createObject();
      line->setStartPoint(points.back());
      line->setEndPoint(next);
      appendEntity(db, line);
      return;
    }
    OdDbLinePtr line = OdDbLine::createObject();
    line->setStartPoint(points.back());
    line->setEndPoint(next);
    segments.push_back(appendEntity(db, line));
    points.push_back(next);
  }
}
