#include "SetVarCommand.h"

#include <QCoreApplication>
#include <cmath>
#include <limits>
#include <utility>

#include "CFxTypedPoint.h"
#include "CFxUserCoordinates.h"
#include "CFxUserIO.h"
#include "CFxUtils.h"
#include "OdDbDatabase.h"
#include "OdDxfCode.h"
#include "OdEdException.h"
#include "OdEdUserIO.h"
#include "OdError.h"
#include "OdResBuf.h"
#include "OdSysVarInfo.h"

namespace {
QString tr(const char* text)
{
  return QCoreApplication::translate("SetVarCommand", text);
}

// The questions asked with every run, marked for translation where they are asked.
QString asked(const char* text)
{
  static const char* const kContext = "SetVarCommand";
  return DrawingCommand::keptTranslation(kContext, text);
}

constexpr double kPi = 3.14159265358979323846;

// LASTPOINT in the world (the drawing keeps it in the user coordinate system).
OdGePoint3d lastPoint(OdDbDatabase* db)
{
  try {
    OdResBufPtr v = db->getSysVar(OdString(u"LASTPOINT"));
    if (!v.isNull())
      return CFxUserCoordinates::UcsToWorld(db, v->getPoint3d());
  } catch (const OdError&) {
  }
  return OdGePoint3d(0, 0, 0);
}

QString valueText(const OdResBuf* value)
{
  if (value && value->restype() == OdResBuf::kRtAngle)
    return QString::number(value->getDouble() * 180.0 / kPi, 'g', 12);
  CFxString text;
  if (CFxUtils::ConvertToString(value, text) != eOk)
    return QString();
  return text.toQString();
}
// The integers a value of the kind holds.
std::pair<qint64, qint64> integerRange(int kind)
{
  switch (kind) {
  case OdDxfCode::Bool:
    return {0, 1};
  case OdDxfCode::Integer8:
    return {std::numeric_limits<OdInt8>::min(), std::numeric_limits<OdInt8>::max()};
  case OdDxfCode::Integer16:
    return {std::numeric_limits<OdInt16>::min(), std::numeric_limits<OdInt16>::max()};
  default:
    return {std::numeric_limits<OdInt32>::min(), std::numeric_limits<OdInt32>::max()};
  }
}
} // namespace

OdResBufPtr SetVarCommand::parseValue(OdDbDatabase* db, const QString& name, const OdResBuf* current, const QString& text,
                                      QString& error)
{
  const int type = current->restype();
  switch (OdDxfCode::_getType(type)) {
  case OdDxfCode::Bool:
  case OdDxfCode::Integer8:
  case OdDxfCode::Integer16:
  case OdDxfCode::Integer32:
  case OdDxfCode::Integer64: {
    int v = 0;
    if (!CFxTypedPoint::ParseInteger(text, v)) {
      error = tr("Requires an integer value.");
      return OdResBufPtr();
    }
    // A number the variable's kind cannot hold is refused, not cut to its low bits.
    const auto [lowest, highest] = integerRange(OdDxfCode::_getType(type));
    if (v < lowest || v > highest) {
      error = tr("Requires an integer between %1 and %2.").arg(lowest).arg(highest);
      return OdResBufPtr();
    }
    OdResBufPtr rb = OdResBuf::newRb(type);
    rb->setInt64(v);
    return rb;
  }
  case OdDxfCode::Double: {
    double v = 0;
    if (!CFxTypedPoint::ParseReal(text, v)) {
      error = tr("Requires a real value.");
      return OdResBufPtr();
    }
    return OdResBuf::newRb(type, v);
  }
  case OdDxfCode::Angle: {
    double v = 0;
    if (!CFxTypedPoint::ParseAngleAmount(text, CFxTypedPoint::AngleUnitsOf(db), v, &error))
      return OdResBufPtr();
    return OdResBuf::newRb(type, v);
  }
  case OdDxfCode::Point: {
    // Typed in the user coordinate system, as every typed point is; a variable the drawing keeps
    // in that system (LASTPOINT) takes it so, the others in the world.
    OdGePoint3d p;
    if (!CFxTypedPoint::ParsePoint(text, lastPoint(db), CFxTypedPoint::AngleUnitsOf(db), p, &error))
      return OdResBufPtr();
    if (name.compare(QLatin1String("LASTPOINT"), Qt::CaseInsensitive) == 0)
      p = CFxUserCoordinates::WorldToUcs(db, p);
    if (type == OdResBuf::kRtPoint2d)
      return OdResBuf::newRb(type, OdGePoint2d(p.x, p.y));
    return OdResBuf::newRb(type, p);
  }
  case OdDxfCode::Name:
  case OdDxfCode::String:
  case OdDxfCode::LayerName:
    return OdResBuf::newRb(type, OdString(text));
  default:
    error = tr("This variable cannot be set by typing a value.");
    return OdResBufPtr();
  }
}

void SetVarCommand::run(OdEdCommandContext* context)
{
  OdDbDatabase* db = database(context);
  OdEdUserIO* io = userIO(context);
  const QString name = io->getString(OdString(asked(QT_TRANSLATE_NOOP("SetVarCommand", "Variable name:"))), OdEdUserIO::kInpThrowEmpty).qstr().trimmed().toUpper();
  OdResBufPtr current;
  try {
    current = db->getSysVar(OdString(name));
  } catch (const OdError&) {
  }
  if (current.isNull()) {
    fail(tr("Unknown variable name: %1").arg(name));
  }
  OdSysVarInfoPtr info = odSysVarInfo(OdString(name));
  // A variable kept as an object (CTAB, the current layout) is shown and typed as the name
  // its mapping gives it, as LISP reads and sets it.
  const OdSysVarInfo::MapFunc mapping = info.isNull() ? nullptr : info->mapFunc();
  if (mapping) {
    try {
      mapping(db, current.get(), 0);
    } catch (const OdError&) {
      // An object the mapping does not know is shown as it is kept.
    }
  }
  if (!info.isNull() && info->isReadOnly()) {
    message(context, tr("%1 = %2 (read only)").arg(name, valueText(current.get())));
    return;
  }
  const QString currentText = valueText(current.get());
  // A value of the wrong kind or out of the variable's range is refused with its message and
  // the question comes again; Esc, or input that runs out, ends the command.
  for (;;) {
    const QString answer =
      io->getString(OdString(asked(QT_TRANSLATE_NOOP("SetVarCommand", "New value for %1 <%2>:")).arg(name, currentText)), CFxUserIO::kInpValue,
                    OdString(currentText)).qstr().trimmed();
    if (answer.isEmpty() || answer == currentText)
      return;
    QString error;
    OdResBufPtr value = parseValue(db, name, current.get(), answer, error);
    if (value.isNull()) {
      message(context, error);
      continue;
    }
    try {
      if (mapping)
        mapping(db, value.get(), 1);
      db->setSysVar(OdString(name), value.get());
      return;
    } catch (const OdEdCancel&) {
      throw;
    } catch (const OdError& e) {
      message(context, tr("%1 cannot be set to %2: %3").arg(name, answer, e.description().qstr()));
    }
  }
}
