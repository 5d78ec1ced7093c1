#include "DrawingCommand.h"
#include "CFxUnitsFormatter.h"
#include "CFxUserCoordinates.h"

#include <QCoreApplication>
#include <QHash>
#include <utility>

#include "CFxCachedCast.h"
#include "CFxDatabase.h"
#include "CFxLanguageChanges.h"
#include "CFxTokenUserIO.h"
#include "CFxUtils.h"
#include "ChangeWatcher.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbEntity.h"
#include "OdDbLayerTableRecord.h"
#include "OdDbUserIO.h"
#include "OdEdCommandContext.h"
#include "OdEdException.h"
#include "OdError.h"
#include "OdResBuf.h"

const OdString& DrawingCommand::moduleGroupName()
{
  static const OdString name(u"FXDRAWINGCOMMANDS");
  return name;
}

DrawingCommand::DrawingCommand(const QString& localName, OdInt32 flags, bool ownUndoStep)
  : m_localName(localName), m_globalName(QLatin1Char('_') + localName), m_flags(flags), m_ownUndoStep(ownUndoStep)
{
}

OdInt32 DrawingCommand::flags() const
{
  return OdEdCommand::flags() | m_flags | kNoUndoMarker;
}

void DrawingCommand::execute(OdEdCommandContext* context)
{
  // Every command casts the same document's drawing and input: the casts remember their answer.
  OdDbDatabase* db = context ? CFxCachedCast<OdDbDatabase>(context->baseDatabase()) : nullptr;
  if (m_ownUndoStep) {
    if (!db)
      throw OdError(eNoDatabase);
    if (CFxDatabase* fxdb = CFxCachedCast<CFxDatabase>(db))
      fxdb->BeginUndoGroup(CFxString(m_localName.qstr()));
    else
      db->startUndoRecord();
  }
  ChangeWatcher watcher(marksChanges() ? db : nullptr);
  try {
    run(context);
  } catch (const OdEdEmptyInput&) {
    // Enter at a prompt that needs an answer ends the command as Escape does, quietly: it is
    // no failure to report (its engine text, "Empty input", is no message for a drafter).
    watcher.markIfChanged();
    throw OdEdCancel();
  } catch (...) {
    watcher.markIfChanged();
    throw;
  }
  watcher.markIfChanged();
}

OdDbDatabase* DrawingCommand::database(OdEdCommandContext* context)
{
  OdDbDatabase* db = context ? CFxCachedCast<OdDbDatabase>(context->baseDatabase()) : nullptr;
  if (!db)
    throw OdError(eNoDatabase);
  return db;
}

OdEdUserIO* DrawingCommand::userIO(OdEdCommandContext* context)
{
  OdEdUserIO* io = context ? context->userIO() : nullptr;
  if (!io)
    throw OdError(eNotApplicable);
  return io;
}

OdDbUserIO* DrawingCommand::dbUserIO(OdEdCommandContext* context)
{
  OdDbUserIO* io = CFxCachedCast<OdDbUserIO>(userIO(context));
  if (!io)
    throw OdError(eNotApplicable);
  return io;
}

QString DrawingCommand::keptTranslation(const char* context, const char* text)
{
  const int changes = CFxLanguageChanges::Count();
  if (changes < 0)
    return QCoreApplication::translate(context, text);
  static int madeAt = -1;
  static QHash<std::pair<const char*, const char*>, QString> kept;
  if (madeAt != changes) {
    madeAt = changes;
    kept.clear();
  }
  const auto key = std::make_pair(context, text);
  auto found = kept.constFind(key);
  if (found == kept.constEnd())
    found = kept.insert(key, QCoreApplication::translate(context, text));
  return found.value();
}

void DrawingCommand::message(OdEdCommandContext* context, const QString& text)
{
  if (OdEdUserIO* io = context ? context->userIO() : nullptr)
    io->putString(OdString(text));
}

bool DrawingCommand::onLockedLayer(const OdDbEntity* entity)
{
  OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::cast(entity->layerId().openObject());
  return !layer.isNull() && layer->isLocked();
}

OdDbObjectId DrawingCommand::appendEntity(OdDbDatabase* db, OdDbEntity* entity)
{
  entity->setDatabaseDefaults(db);
  // A viewport onto the drawing active on a sheet draws into model space, not onto the sheet.
  const OdDbObjectId target = CFxUtils::IsModelModeActive(db) ? db->getModelSpaceId() : db->getActiveLayoutBTRId();
  OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(target.safeOpenObject(OdDb::kForWrite));
  if (space.isNull())
    throw OdError(eNotThatKindOfClass);
  return space->appendOdDbEntity(entity);
}

void DrawingCommand::setLastPoint(OdEdCommandContext* context, const OdGePoint3d& point)
{
  // Prompts answered from tokens keep the point themselves when the drawing has no LASTPOINT.
  if (CFxTokenUserIO* tokens = dynamic_cast<CFxTokenUserIO*>(context ? context->userIO() : nullptr)) {
    tokens->setLastPoint(point);
    return;
  }
  try {
    // Kept in the drawing's current coordinate system.
    OdDbDatabase* db = database(context);
    db->setSysVar(OdString(u"LASTPOINT"),
                  OdResBuf::newRb(OdResBuf::kRtPoint3d, CFxUserCoordinates::WorldToUcs(db, point)).get());
  } catch (const OdError&) {
  }
}

void DrawingCommand::fail(const QString& message, OdResult code)
{
  throw OdError(code, OdString(message));
}
