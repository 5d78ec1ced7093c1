#include "CFxHostAppServicesImpl.h"
#include "CFxVectorizeDevice.h"
#include "CFxCurrentProfile.h"

#include "CFxActionRecorder.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxProfileLoadReport.h"

#include "CFxDatabaseImpl.h"
#include "CFxDlgFontStyle.h"
#include "CFxTTFDatabase.h"
#include "CFxMainFrame.h"
#include "CFxUtils.h"
#include "CFxUndoControllerImpl.h"
#include "OdRxObjectImpl.h"
#include "CFxDrawingFixUps.h"
#include "CFxDrawingOpener.h"
#include "OdRxInit.h"
#include "OdRxSystemServices.h"

#include "CFxProgressor.h"
#include "CFxResBufVariant.h"
#include "CFxResources.h"
#include "CFxSettingsImpl.h"
#include "CFxRefEditHistory.h"
#include "CFxSysVarChange.h"
#include "OdDbDatabase.h"
#include "CFxProfile.h"
#include "CFxProfileManager.h"
#include "CFxSystemFiles.h"
#include "CFxMainFrame.h"
#include "CFxSystemServices.h"
#include "CFxUI.h"
#include "OdError.h"
#include "OdErrorContext.h"
#include "OdHatchPatternManager.h"
#include "OdResBuf.h"
#include "OdRxClass.h"

#include "UserDataFolder.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QHash>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLocale>
#include <QStandardPaths>
#include <QSysInfo>
#include <QWidget>

#include <cmath>
#include <limits>
#include <unistd.h>

namespace
{
const QString kVariablesGroup = QStringLiteral("variables");

// An existing folder; the empty path stands for the working folder, which exists.
bool FolderExists(const OdString& path)
{
  const QString p = path.qstr();
  if (p.isEmpty())
    return true;
  return QFileInfo(p).isDir();
}

// The valid flag of a value under its check.
template <class C, class T>
bool isValid(const C& check, const T& value)
{
  if constexpr (std::is_same_v<C, VxSysVarCheck::Folder>)
    return FolderExists(value);
  else
    return check(value);
}

QString valueText(bool v) { return v ? QStringLiteral("1") : QStringLiteral("0"); }
QString valueText(short v) { return QString::number(v); }
QString valueText(OdInt32 v) { return QString::number(v); }
QString valueText(OdUInt32 v) { return QString::number(v); }
QString valueText(double v) { return QString::number(v, 'g', 17); }
QString valueText(const OdString& v) { return QLatin1Char('"') + v.qstr() + QLatin1Char('"'); }
QString valueText(const OdGePoint2d& v) { return QStringLiteral("%1,%2").arg(v.x).arg(v.y); }
QString valueText(OdDb::LineWeight v) { return QString::number(int(v)); }
QString valueText(OdDb::ProxyImage v) { return QString::number(int(v)); }

// Text converters of the standard registry variables (their values are stored as text).
bool convertToBool(const QString& text)
{
  const QString t = text.trimmed();
  return t.compare(QLatin1String("ON"), Qt::CaseInsensitive) == 0 || t == QLatin1String("1") ||
         t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}
// A number beyond 16 bits is refused, not cut to its low bits (70000 would become 4464, which
// may well pass the variable's own check); text that is no number gives 0.
short convertToShort(const QString& text, const char* name)
{
  bool ok = false;
  const qlonglong v = text.trimmed().toLongLong(&ok);
  if (!ok)
    return 0;
  if (v < std::numeric_limits<short>::min() || v > std::numeric_limits<short>::max())
    throw OdError_InvalidSysvarValue(OdString(name));
  return short(v);
}
// Infinity and NaN are no value of any variable (Qt reads the texts "inf" and "nan"); text
// that is no number gives 0.
double convertToDouble(const QString& text, const char* name)
{
  const double v = text.toDouble();
  if (!std::isfinite(v))
    throw OdError_InvalidSysvarValue(OdString(name));
  return v;
}
OdString convertToString(const QString& text) { return OdString(text); }
OdUInt32 convertToULong(const QString& text, const char* name)
{
  // Unsigned: every 32-bit value survives (a signed reading would lose those of 2^31 and more);
  // a number beyond 32 bits is refused rather than read as 0.
  bool ok = false;
  const qulonglong v = text.trimmed().toULongLong(&ok);
  if (ok && v <= 0xFFFFFFFFull)
    return OdUInt32(v);
  if (ok)
    throw OdError_InvalidSysvarValue(OdString(name));
  const int s = text.toInt(&ok);
  return ok ? OdUInt32(s) : 0u;
}
// Text that is no number gives 0, as for the other numbers; a number that names no value of the
// enumeration is refused like any other invalid value.
OdDb::LineWeight convertToLineWeight(const QString& text)
{
  bool ok = false;
  const int v = text.trimmed().toInt(&ok);
  if (!ok)
    return OdDb::kLnWt000;
  const OdDb::LineWeight w = odDbLineWeight(v, OdDb::kLnWtByLwDefault);
  if (int(w) != v)
    throw OdError_InvalidSysvarValue(OdString(u"LWDEFAULT"));
  return w;
}
OdDb::ProxyImage convertToProxyImage(const QString& text)
{
  bool ok = false;
  const int v = text.trimmed().toInt(&ok);
  if (!ok)
    return OdDb::kProxyNotShow;
  if (v < OdDb::kProxyNotShow || v > OdDb::kProxyBoundingBox)
    throw OdError_InvalidSysvarValue(OdString(u"PROXYSHOW"), OdDb::kProxyNotShow, OdDb::kProxyBoundingBox);
  return OdDb::ProxyImage(v);
}

// The stored text of a standard variable as its type; a value no variable of the type can hold
// raises OdError_InvalidSysvarValue with the variable's name.
template <class T> T convertSetting(const QString& text, const char* name);
template <> bool convertSetting<bool>(const QString& t, const char*) { return convertToBool(t); }
template <> short convertSetting<short>(const QString& t, const char* name) { return convertToShort(t, name); }
template <> double convertSetting<double>(const QString& t, const char* name) { return convertToDouble(t, name); }
template <> OdString convertSetting<OdString>(const QString& t, const char*) { return convertToString(t); }
template <> OdUInt32 convertSetting<OdUInt32>(const QString& t, const char* name) { return convertToULong(t, name); }
template <> OdDb::LineWeight convertSetting<OdDb::LineWeight>(const QString& t, const char*) { return convertToLineWeight(t); }
template <> OdDb::ProxyImage convertSetting<OdDb::ProxyImage>(const QString& t, const char*) { return convertToProxyImage(t); }

// Typed reads of the program's own variables (the store's GetValue): a value of the wanted type
// as it is, any other through Qt's conversion, 0 when it does not convert. A number the type
// cannot hold answers false (it is not cut to the type's low bits, which could pass the
// variable's check).
template <class T> bool readSetting(CFxSettingsImpl* s, const QString& key, T& value);
template <> bool readSetting<short>(CFxSettingsImpl* s, const QString& key, short& value)
{
  bool fits = true;
  value = s->GetValue<short>(kVariablesGroup, key, &fits);
  return fits;
}
template <> bool readSetting<OdInt32>(CFxSettingsImpl* s, const QString& key, OdInt32& value)
{
  bool fits = true;
  value = s->GetValue<qint32>(kVariablesGroup, key, &fits);
  return fits;
}
template <> bool readSetting<bool>(CFxSettingsImpl* s, const QString& key, bool& value)
{
  value = s->GetValue<bool>(kVariablesGroup, key);
  return true;
}
template <> bool readSetting<double>(CFxSettingsImpl* s, const QString& key, double& value)
{
  bool fits = true;
  value = s->GetValue<double>(kVariablesGroup, key, &fits);
  return fits;
}
template <> bool readSetting<OdString>(CFxSettingsImpl* s, const QString& key, OdString& value)
{
  value = s->GetOdString(kVariablesGroup, key);
  return true;
}
template <> bool readSetting<OdGePoint2d>(CFxSettingsImpl* s, const QString& key, OdGePoint2d& value)
{
  double x = 0.0, y = 0.0;
  s->GetPoint2d(kVariablesGroup, key, x, y);
  value = OdGePoint2d(x, y);
  return true;
}

// Whether a loaded value of the program's own variable would pass its setter. Variables whose
// setters act elsewhere are checked by the range their setters accept.
template <class Tag, class C, class T>
bool acceptsOnLoad(const C& check, const T& value)
{
  if constexpr (std::is_same_v<C, VxSysVarCheck::Special>) {
    if constexpr (std::is_same_v<Tag, CFxAppVar::TagDIMFIT>)
      return value >= 0 && value <= 5;
    else if constexpr (std::is_same_v<Tag, CFxAppVar::TagOSNAPHATCH> ||
                       std::is_same_v<Tag, CFxAppVar::TagUOSNAP>)
      return value >= 0 && value <= 1;
    else
      return true;
  } else {
    return isValid(check, value);
  }
}

// Typed writes of the settings store: numbers and flags in their own Qt types, texts as text.
void writeSetting(CFxSettingsImpl* s, const QString& key, short v) { s->SetValue(kVariablesGroup, key, v); }
void writeSetting(CFxSettingsImpl* s, const QString& key, bool v) { s->SetValue(kVariablesGroup, key, v); }
void writeSetting(CFxSettingsImpl* s, const QString& key, OdInt32 v) { s->SetValue(kVariablesGroup, key, qint32(v)); }
void writeSetting(CFxSettingsImpl* s, const QString& key, OdUInt32 v) { s->SetValue(kVariablesGroup, key, quint32(v)); }
void writeSetting(CFxSettingsImpl* s, const QString& key, double v) { s->SetValue(kVariablesGroup, key, v); }
void writeSetting(CFxSettingsImpl* s, const QString& key, const OdString& v) { s->SetString(kVariablesGroup, key, v.qstr()); }
void writeSetting(CFxSettingsImpl* s, const QString& key, OdDb::LineWeight v) { s->SetInt(kVariablesGroup, key, int(v)); }
void writeSetting(CFxSettingsImpl* s, const QString& key, OdDb::ProxyImage v) { s->SetInt(kVariablesGroup, key, int(v)); }
void writeSetting(CFxSettingsImpl*, const QString&, const OdGePoint2d&) {}

// A standard variable's value goes as its result buffer has it: a buffer of one of the integer
// types is written in the variable's own type, any other as the buffer's text, which the text
// converters of the load read back to the same value.
template <class T>
void writeStandardSetting(CFxSettingsImpl* s, const QString& key, const T& value)
{
  const CFxResBufVariant variant(value);
  const OdResBufPtr rb = variant.GetResBuf();
  const int type = rb->restype();
  if (type == OdResBuf::kRtInt16 || type == OdResBuf::kDxfInt8 || type == OdResBuf::kRtInt32) {
    writeSetting(s, key, variant.operator T());
    return;
  }
  CFxString text;
  CFxUtils::ConvertToString(rb.get(), text, nullptr, 0);
  s->SetString(kVariablesGroup, key, text.toQString());
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Construction

CFxHostAppServicesImpl::CFxHostAppServicesImpl()
{
  // Every variable holds its default from the start: the engine and the registration may read
  // them before the first profile is loaded.
  initialiseDefaults();

  OdRxClass* patternClass = OdHatchPatternManager::desc();
  if (!patternClass)
    throw OdError(eNotInitializedYet);
  m_pHatchPatternManager = OdHatchPatternManager::cast(odrxCreateInstance(patternClass).get());
  if (m_pHatchPatternManager.isNull())
    throw OdError_NotThatKindOfClass();
  m_pHatchPatternManager->setApplicationService(this);

  m_pProgressor = new CFxProgressor();

  // The settings reach the variables' persistence through this object.
  SetRegistryVariables(this);
}

CFxHostAppServicesImpl::~CFxHostAppServicesImpl()
{
  if (GetRegistryVariables() == static_cast<CFxRegistryVariables*>(this))
    SetRegistryVariables(nullptr);
  delete m_pProgressor;
  m_pProgressor = nullptr;
  m_fontSubstitutions.clear();
  m_pHatchPatternManager.release();
}

void CFxHostAppServicesImpl::initialiseDefaults()
{
#define VX_SYSVAR(Id, CppName, Name, Type, Template, Holder, Check, Default, Persist, ReadOnly, Computed) \
  m_var##CppName.m_value = Type(Default);
#include "AppVariables.def"
#undef VX_SYSVAR
#define ODDB_HS_COPY(Type, Name, Default) m_##Name = m_var##Name.m_value;
  ODDB_STANDARD_REGVARS(ODDB_HS_COPY)
#undef ODDB_HS_COPY
}

CFxHostAppServicesImpl* CFxHostAppServicesImpl::instance()
{
  CFxSystemServices* services = GetFxSystemServices();
  if (!services)
    return nullptr;
  return dynamic_cast<CFxHostAppServicesImpl*>(services->GetHostAppServices());
}

// ---------------------------------------------------------------------------------------------
// The accessors of the variables

void CFxHostAppServicesImpl::refuse(const char* name)
{
  throw OdError_InvalidSysvarValue(OdString(name));
}

template <class Tag, class V, class T, class C, class M>
void CFxHostAppServicesImpl::writeVar(CFxHostAppServicesImpl* self, Tag tag, V& var, T value,
                                      const C& check, const char* name, M* mirror)
{
  if constexpr (std::is_same_v<C, VxSysVarCheck::Special>) {
    (void)var;
    (void)mirror;
    if (!self->applySpecial(tag, value))
      refuse(name);
  } else {
    (void)self;
    (void)tag;
    // SCREENSIZE describes the active drawing's window: without one there is nothing to set.
    bool valid = isValid(check, value);
    if constexpr (std::is_same_v<Tag, CFxAppVar::TagSCREENSIZE>)
      valid = valid && hasActiveDrawing();
    if constexpr (std::is_same_v<Tag, CFxAppVar::TagLASTPROMPT>) {
      // The value replaced is the shown line's text.
      self->SettleLastPrompt();
      self->ForgetLastPromptLine();
    }
    const CFxString varName(name);
    // A string variable's setter goes through the by-value entry, the others straight through.
    bool stored;
    if constexpr (std::is_same_v<T, OdString>)
      stored = V::Set(var, std::move(value), varName, valid, mirror);
    else
      stored = V::SetWithUndo(var, std::move(value), varName, valid, mirror);
    if (!stored)
      refuse(name);
  }
}

#define VX_SYSVAR(Id, CppName, Name, Type, Template, Holder, Check, Default, Persist, ReadOnly, Computed) \
  Type CFxHostAppServicesImpl::get##CppName() const                                                     \
  {                                                                                                     \
    return readVar<Computed>(this, CFxAppVar::Tag##CppName{}, m_var##CppName);                          \
  }                                                                                                     \
  void CFxHostAppServicesImpl::set##CppName(Type value)                                                 \
  {                                                                                                     \
    writeVar(this, CFxAppVar::Tag##CppName{}, m_var##CppName, std::move(value), Check, Name,            \
             mirrorOf(this, CFxAppVar::Tag##CppName{}));                                                \
  }
#include "AppVariables.def"
#undef VX_SYSVAR

// ---------------------------------------------------------------------------------------------
// Engine host services

OdString CFxHostAppServicesImpl::findFile(const OdString& fileName, OdDbBaseDatabase* database,
                                          FindFileHint hint)
{
  CFxSystemServices* services = GetFxSystemServices();
  if (!services)
    return OdDbHostAppServices2::findFile(fileName, database, hint);
  return services->FindSupportFile(CFxString(fileName), true, database, int(hint)).toOdString();
}

OdDbHostAppProgressMeter* CFxHostAppServicesImpl::newProgressMeter() { return m_pProgressor; }

void CFxHostAppServicesImpl::releaseProgressMeter(OdDbHostAppProgressMeter* meter)
{
  if (meter)
    meter->stop();
}

namespace
{
// The program's display name, as the resources give it.
OdString programNamePretty()
{
  return CFxResources().getProgramNamePretty().toOdString();
}
} // namespace

const OdString CFxHostAppServicesImpl::program() { return programNamePretty(); }
const OdString CFxHostAppServicesImpl::product() { return GetProductName(); }
OdString CFxHostAppServicesImpl::GetProductName() const { return programNamePretty(); }
const OdString CFxHostAppServicesImpl::companyName()
{
  return CFxResources().getManufacturer().toOdString();
}

const OdString CFxHostAppServicesImpl::releaseMajorMinorString()
{
  return OdDbHostAppServices2::releaseMajorMinorString();
}
int CFxHostAppServicesImpl::releaseMajorVersion() { return OdDbHostAppServices2::releaseMajorVersion(); }
int CFxHostAppServicesImpl::releaseMinorVersion() { return OdDbHostAppServices2::releaseMinorVersion(); }
const OdString CFxHostAppServicesImpl::versionString() { return OdDbHostAppServices2::versionString(); }

void CFxHostAppServicesImpl::warning(OdResult warningCode)
{
  warning(getErrorDescription(unsigned(warningCode)));
}

void CFxHostAppServicesImpl::warning(const OdString& message)
{
  OdDbHostAppServices2::warning(message);
}

void CFxHostAppServicesImpl::warning(const OdError& error)
{
  if (error.code() != eTxError)
    return;
  const auto* context = dynamic_cast<const OdTxErrorContext*>(error.context());
  if (!context)
    throw OdError_NotThatKindOfClass();
  if (context->number() != 1 ||
      context->appName().qstr().compare(QLatin1String("AecBase"), Qt::CaseInsensitive) != 0)
    return;
  OdDbHostAppServices2::warning(OdString(
    u"This drawing contains earlier version objects of one of the following products:\n\n"
    u"Autodesk Architectural Desktop:\nAutodesk Building System:\nAutodesk Land Development:\n"
    u"Autodesk Civil 3D:\nAutodesk Map 3D:\n\nSaving this drawing will upgrade any AEC objects to "
    u"the current version which is incompatible with earlier versions. If you plan to edit this "
    u"drawing, please keep it in mind."));
}

OdDbUndoControllerPtr CFxHostAppServicesImpl::MakeUndoController()
{
  // Every drawing keeps its undo steps in the program's memory-limited store.
  return OdRxObjectImpl<CFxUndoControllerImpl>::createObject();
}

OdRxClass* CFxHostAppServicesImpl::databaseClass() const
{
  // Once the program's database class is registered, every database the engine creates is one.
  if (OdRxClass* cls = CFxDatabaseImpl::desc())
    return cls;
  return OdDbHostAppServices2::databaseClass();
}

OdRxObjectPtr CFxHostAppServicesImpl::bitmapDevice()
{
  CFxSystemServices* services = GetFxSystemServices();
  if (!services)
    return OdRxObjectPtr();
  OdSmartPtr<CFxVectorizeDevice> device = services->CreateBitmapDevice();
  return OdRxObjectPtr(device.get());
}

OdDbDatabasePtr CFxHostAppServicesImpl::createDatabase(bool createDefault, OdDb::MeasurementValue measurement)
{
  // The engine makes the drawing of the program's class; a new drawing with contents also gets
  // the standard table style.
  OdDbDatabasePtr database = OdDbHostAppServices2::createDatabase(createDefault, measurement);
  if (createDefault)
    CFxDrawingFixUps::EnsureTableStyle(database.get());
  return database;
}

OdDbDatabasePtr CFxHostAppServicesImpl::readFile(const OdString& fileName, bool allowCPConversion,
                                                 bool partialLoad, int shareMode, const OdString& password)
{
  // The engine's own opens the file through the system services (their error goes to the
  // caller) and reads the stream through the stream form below.
  return OdDbHostAppServices2::readFile(fileName, allowCPConversion, partialLoad, shareMode, password);
}

OdDbDatabasePtr CFxHostAppServicesImpl::readFile(OdStreamBuf* stream, bool, bool, const OdString& password)
{
  // Partial loading follows DEBUGMODE, not the caller; the caller's password is tried first.
  return CFxDrawingOpener(CFxDrawingOpener::ServicesFor(this)).Read(stream, password);
}

OdDbDatabasePtr CFxHostAppServicesImpl::recoverFile(OdStreamBuf* stream, OdDbAuditInfo* auditInfo,
                                                    const OdString& password)
{
  return CFxDrawingOpener(CFxDrawingOpener::ServicesFor(this)).Recover(stream, auditInfo, password);
}

bool CFxHostAppServicesImpl::getPassword(const OdString& drawingName, bool isXref, OdString& password)
{
  CFxSystemServices* services = GetFxSystemServices();
  return services && services->GetPassword(CFxString(drawingName), isXref, password);
}

OdHatchPatternManager* CFxHostAppServicesImpl::patternManager() { return m_pHatchPatternManager.get(); }

bool CFxHostAppServicesImpl::CanMapName(const CFxString&, const CFxString&) { return true; }
CFxString CFxHostAppServicesImpl::MapName(const CFxString& name) { return name; }
CFxString CFxHostAppServicesImpl::MapVariableName(const CFxString& name) { return name; }
CFxString CFxHostAppServicesImpl::UnmapName(const CFxString& key) { return key; }

// LASTPROMPT follows every line the command line shows. A shown line is no change of a
// drawing: the reactors hear of it, but no undo record is written (an undo would otherwise
// put back a line that is no longer the last, and every prompt of a script would grow the
// drawing's undo file).
void CFxHostAppServicesImpl::SetLastPrompt(const CFxString& line)
{
  SettleLastPrompt();
  ForgetLastPromptLine();
  OdString value = line.toOdString();
  if (VxSysVar::isUnchanged(m_varLASTPROMPT.m_value, value))
    return;
  static const CFxString name("LASTPROMPT");
  CFxSysVarChange change(name);
  m_varLASTPROMPT.m_value = std::move(value);
  change.changed();
}

// The same line again is no change. Listeners hear of the change as of any other: one that
// reads the variable on the will-change notice reads the text of the line before.
void CFxHostAppServicesImpl::SetLastPromptLine(const QString& line)
{
  if (!m_lastPromptLine.isNull() && line == m_lastPromptLine)
    return;
  static const CFxString name("LASTPROMPT");
  CFxSysVarChange change(name);
  m_lastPromptLine = line;
  m_lastPromptPending = true;
  change.changed();
}

void CFxHostAppServicesImpl::SettleLastPrompt() const
{
  if (!m_lastPromptPending)
    return;
  m_lastPromptPending = false;
  const_cast<CFxHostAppServicesImpl*>(this)->m_varLASTPROMPT.m_value =
    OdString(CFxHtmlText::ShownText(m_lastPromptLine).left(kLastPromptLimit));
}

void CFxHostAppServicesImpl::PrintAuditLine(OdAuditInfo*, const OdString& line, int)
{
  if (CFxSystemServices* services = GetFxSystemServices())
    services->PrintMessage(0, CFxString(line));
}

// ---------------------------------------------------------------------------------------------
// Loading and saving

double CFxHostAppServicesImpl::DateAsNumber(int year, int month, int day, int hour, int minute,
                                            int second, int milliseconds)
{
  const double date = double(year) * 10000.0 + double(month) * 100.0 + double(day);
  const long long time = (long long)hour * 1000000 + (long long)minute * 10000 +
                         (long long)second * 100 + milliseconds / 10;
  return date + double(time) / 1e8;
}

// The key a variable is stored under: its mapped name, or its own when the mapping answers "NoOp".
static QString storedKey(CFxHostAppServicesImpl* self, const QString& plain)
{
  const QString key = self->MapVariableName(CFxString(plain)).toQString();
  return key.compare(QLatin1String("NoOp"), Qt::CaseInsensitive) == 0 ? plain : key;
}

void CFxHostAppServicesImpl::reportLoad(const QString& line)
{
  m_loadReport << line;
  CFxProfileLoadReport::Report(line);
}

template <class Tag, class V, class C>
void CFxHostAppServicesImpl::LoadVariable(Tag, V& var, const char* name, const C& check,
                                     CFxSettingsImpl* settings, VxSysVarPersist::Value persist,
                                     const typename V::value_type& def)
{
  using T = typename V::value_type;
  if (persist == VxSysVarPersist::DefaultAtLoad) {
    var.m_value = def;
    return;
  }
  const QString plain = QString::fromLatin1(name);
  QString key = storedKey(this, plain);
  if (!settings->Contains(kVariablesGroup, key)) {
    if (key == plain || !settings->Contains(kVariablesGroup, plain)) {
      var.m_value = def;
      return;
    }
    key = plain;
  }
  T value{};
  const bool fits = readSetting<T>(settings, key, value);
  if (!fits || !acceptsOnLoad<Tag>(check, value)) {
    const QString shown = fits ? valueText(value) : settings->GetVariant(kVariablesGroup, key).toString();
    reportLoad(QCoreApplication::translate(
                 "CFxHostAppServices", "The profile's value %1 of %2 is not valid; %2 is set to %3.")
                 .arg(shown, plain, valueText(def)));
    value = def;
  }
  var.m_value = std::move(value);
}

template <class T, class C>
void CFxHostAppServicesImpl::LoadStandardVariable(const char* name, CFxSettingsImpl* settings, const C&,
                                          void (CFxHostAppServicesImpl::*setter)(T), const T& def)
{
  const QString plain = QString::fromLatin1(name);
  QString key = storedKey(this, plain);
  bool found = settings->Contains(kVariablesGroup, key);
  if (!found && key != plain && settings->Contains(kVariablesGroup, plain)) {
    key = plain;
    found = true;
  }
  if (!found) {
    (this->*setter)(def);
    return;
  }
  const QString text = settings->GetString(kVariablesGroup, key);
  try {
    (this->*setter)(convertSetting<T>(text, name));
  } catch (const OdError_InvalidSysvarValue&) {
    reportLoad(QCoreApplication::translate(
                 "CFxHostAppServices", "The profile's value %1 of %2 is not valid; %2 is set to %3.")
                 .arg(QLatin1Char('"') + text + QLatin1Char('"'), plain, valueText(def)));
    (this->*setter)(def);
  }
}

void CFxHostAppServicesImpl::LoadRegistryVariables(CFxSettingsImpl* settings)
{
  m_loadReport.clear();
  // LASTPROMPT takes its default at every load, whatever line was shown last.
  ForgetLastPromptLine();
  if (!settings)
    return;
  // The program's own variables first, in identifier order, straight into their members;
  // then the standard registry variables, through their setters.
  for (const bool standardPhase : {false, true}) {
#define VX_SYSVAR(Id, CppName, Name, Type, Template, Holder, Check, Default, Persist, ReadOnly, Computed) \
  loadRow<Id>(standardPhase, CFxAppVar::Tag##CppName{}, m_var##CppName, Name, Check, settings,          \
              VxSysVarPersist::Persist, &CFxHostAppServicesImpl::set##CppName, Type(Default));
#include "AppVariables.def"
#undef VX_SYSVAR
  }

  if (TakeFirstRunFlag(settings))
    ChooseDefaultTemplate(settings);
}

template <class T>
void CFxHostAppServicesImpl::SaveVariable(const CFxString& name, CFxSettingsImpl* settings, const T* value)
{
  writeSetting(settings, storedKey(this, name.toQString()), *value);
}

template <class T>
void CFxHostAppServicesImpl::SaveStandardVariable(const CFxString& name, CFxSettingsImpl* settings,
                                                  T (CFxHostAppServicesImpl::*getter)() const)
{
  writeStandardSetting(settings, storedKey(this, name.toQString()), (this->*getter)());
}

void CFxHostAppServicesImpl::SaveRegistryVariables(CFxSettingsImpl* settings)
{
  if (!settings)
    return;
  // The program's own persistent variables from their members (EXPERT included, so that a
  // change of it is not lost), then the standard ones through their getters.
#define VX_SYSVAR(Id, CppName, Name, Type, Template, Holder, Check, Default, Persist, ReadOnly, Computed) \
  if (Id < 4505 && VxSysVarPersist::Persist != VxSysVarPersist::DefaultAtLoad)                          \
    SaveVariable(CFxString(QLatin1String(Name)), settings, &m_var##CppName.m_value);
#include "AppVariables.def"
#undef VX_SYSVAR
#define VX_SYSVAR(Id, CppName, Name, Type, Template, Holder, Check, Default, Persist, ReadOnly, Computed) \
  if (Id >= 4505)                                                                                       \
    SaveStandardVariable<Type>(CFxString(QLatin1String(Name)), settings, &CFxHostAppServicesImpl::get##CppName);
#include "AppVariables.def"
#undef VX_SYSVAR
}

namespace
{
// Text access by name reaches only the text variables.
template <class T>
bool textOf(const T& value, QString& text)
{
  if constexpr (std::is_same_v<T, OdString>) {
    text = value.qstr();
    return true;
  } else {
    (void)value;
    (void)text;
    return false;
  }
}

template <class Self, class T>
bool setTextOf(Self* self, void (Self::*setter)(T), const QString& value)
{
  if constexpr (std::is_same_v<T, OdString>) {
    (self->*setter)(OdString(value));
    return true;
  } else {
    (void)self;
    (void)setter;
    (void)value;
    return false;
  }
}
} // namespace

QString CFxHostAppServicesImpl::GetText(const QString& name) const
{
  QString text;
#define VX_SYSVAR(Id, CppName, Name, ...)                                     \
  if (name.compare(QLatin1String(Name), Qt::CaseInsensitive) == 0)          \
    return textOf(get##CppName(), text) ? text : QString();
#include "AppVariables.def"
#undef VX_SYSVAR
  return QString();
}

void CFxHostAppServicesImpl::SetText(const QString& name, const QString& value)
{
#define VX_SYSVAR(Id, CppName, Name, ...)                                     \
  if (name.compare(QLatin1String(Name), Qt::CaseInsensitive) == 0 &&        \
      setTextOf(this, &CFxHostAppServicesImpl::set##CppName, value))        \
    return;
#include "AppVariables.def"
#undef VX_SYSVAR
  throw OdError_InvalidSysvarValue(OdString(name));
}

long CFxHostAppServicesImpl::GetLanguage() const { return getLANGUAGE(); }

bool CFxHostAppServicesImpl::TakeFirstRunFlag(CFxSettingsImpl* settings)
{
  const QString key = QStringLiteral("firstrun");
  if (!settings->Contains(kVariablesGroup, key))
    return false;
  settings->Remove(kVariablesGroup, key);
  return true;
}

void CFxHostAppServicesImpl::ChooseDefaultTemplate(CFxSettingsImpl* settings)
{
  const QString group = QStringLiteral("preferences_opensave");
  QString metric = QStringLiteral("standardiso.dwt");
  QString imperial = QStringLiteral("standard.dwt");
  // A template key that names nothing (the option group writes its template keys empty until
  // the user picks one) leaves the built-in template: an empty FCTEMPLATE names no template.
  const auto configured = [&](const QString& key, QString& tmpl) {
    if (!settings->Contains(group, key))
      return;
    const QString text = settings->GetString(group, key);
    if (!text.trimmed().isEmpty())
      tmpl = text;
  };
  configured(QStringLiteral("metrictemplate"), metric);
  configured(QStringLiteral("imperialtemplate"), imperial);
  const bool isImperial = QLocale::system().measurementSystem() == QLocale::ImperialUSSystem;
  setFCTEMPLATE(OdString(isImperial ? imperial : metric));
}

// ---------------------------------------------------------------------------------------------
// Computed variables and setters with side effects.
//
// The document manager, the active drawing's display device, the main window's panels and the
// user-interface manager have no kernel interface yet: until they do, each value reads as its
// source's "missing" value and each setter that needs such a source refuses, as it does when
// the source is absent.

namespace
{
CFxSystemFiles* currentSystemFiles()
{
  CFxProfile* profile = CFxCurrentProfile::Profile();
  return profile ? profile->GetSystemFiles() : nullptr;
}

// Every trailing "\" and "/" removed, then one native separator, unless nothing is left.
QString withOneSeparator(QString path)
{
  while (path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\')))
    path.chop(1);
  return path.isEmpty() ? path : path + QDir::separator();
}
} // namespace

OdString CFxHostAppServicesImpl::computeValue(CFxAppVar::TagDCTCUST) const
{
  CFxSystemFiles* files = currentSystemFiles();
  return files ? files->GetCustomDictionary().toOdString() : OdString();
}
OdString CFxHostAppServicesImpl::computeValue(CFxAppVar::TagDCTMAIN) const
{
  CFxSystemFiles* files = currentSystemFiles();
  return files ? files->GetMainDictionary().toOdString() : OdString();
}
OdString CFxHostAppServicesImpl::computeValue(CFxAppVar::TagFONTMAP) const
{
  CFxSystemFiles* files = currentSystemFiles();
  return files ? files->GetFontFileMap().toOdString() : OdString();
}
OdString CFxHostAppServicesImpl::computeValue(CFxAppVar::TagMTEXTED) const
{
  CFxSystemFiles* files = currentSystemFiles();
  return files ? files->GetTextEditor().toOdString() : OdString();
}
bool CFxHostAppServicesImpl::applySpecial(CFxAppVar::TagDCTCUST, const OdString& value)
{
  CFxSystemFiles* files = currentSystemFiles();
  if (files)
    files->SetCustomDictionary(CFxString(value));
  return files != nullptr;
}
bool CFxHostAppServicesImpl::applySpecial(CFxAppVar::TagDCTMAIN, const OdString& value)
{
  CFxSystemFiles* files = currentSystemFiles();
  if (files)
    files->SetMainDictionary(CFxString(value));
  return files != nullptr;
}
bool CFxHostAppServicesImpl::applySpecial(CFxAppVar::TagFONTMAP, const OdString& value)
{
  CFxSystemFiles* files = currentSystemFiles();
  if (files)
    files->SetFontFileMap(CFxString(value));
  return files != nullptr;
}
bool CFxHostAppServicesImpl::applySpecial(CFxAppVar::TagMTEXTED, const OdString& value)
{
  CFxSystemFiles* files = currentSystemFiles();
  if (files)
    files->SetTextEditor(CFxString(value));
  return files != nullptr;
}

OdString CFxHostAppServicesImpl::computeValue(CFxAppVar::TagTEMPPREFIX) const
{
  CFxSystemFiles* files = currentSystemFiles();
  return files ? OdString(withOneSeparator(files->GetTempPath().toQString())) : OdString();
}

OdString CFxHostAppServicesImpl::computeValue(CFxAppVar::TagACADPREFIX) const
{
  CFxSystemFiles* files = currentSystemFiles();
  if (!files)
    return OdString();
  QString list;
  for (const auto& paths : {files->GetSupportPaths(), files->GetDriversPaths()})
    for (const CFxString& entry : paths) {
      const QString folder = withOneSeparator(entry.toQString());
      if (!folder.isEmpty() && QDir(folder).exists())
        list += folder + QLatin1Char(';');
    }
  while (list.endsWith(QLatin1Char(';')))
    list.chop(1);
  return OdString(list);
}

OdString CFxHostAppServicesImpl::computeValue(CFxAppVar::TagCPROFILE) const
{
  CFxProfile* profile = CFxCurrentProfile::Profile();
  return profile ? profile->GetName().toOdString() : OdString();
}

// DIMFIT lives in the active drawing (the engine keeps it as DIMATFIT and DIMTMOVE). With no
// drawing open the stored value answers and a set is refused (nothing to set it on).
short CFxHostAppServicesImpl::computeValue(CFxAppVar::TagDIMFIT) const
{
  OdDbDatabase* db = CFxSysVarChange::activeDatabase();
  return db ? short(db->dimfit()) : m_varDIMFIT.m_value;
}

bool CFxHostAppServicesImpl::applySpecial(CFxAppVar::TagDIMFIT, short value)
{
  if (value < 0 || value > 5)
    return false;
  OdDbDatabase* db = CFxSysVarChange::activeDatabase();
  if (!db)
    return false;
  db->setDimfit(value);
  return true;
}

bool CFxHostAppServicesImpl::hasActiveDrawing() { return CFxSysVarChange::activeDatabase() != nullptr; }

OdInt32 CFxHostAppServicesImpl::computeValue(CFxAppVar::TagOSNAPHATCH) const
{
  const short options = getOSOPTIONS();
  return (options == 0 || options == 2) ? 1 : 0;
}

bool CFxHostAppServicesImpl::applySpecial(CFxAppVar::TagOSNAPHATCH, OdInt32 value)
{
  if (value < 0 || value > 1)
    return false;
  // OSNAPHATCH reads 1 for OSOPTIONS 0 and 2: switch that bit, keep the other one.
  const short options = getOSOPTIONS();
  const short hatchBitOff = short(options & ~1);
  setOSOPTIONS(value ? hatchBitOff : short(hatchBitOff | 1));
  return true;
}

OdInt32 CFxHostAppServicesImpl::computeValue(CFxAppVar::TagSELECTBOX) const { return getPICKBOX(); }

bool CFxHostAppServicesImpl::applySpecial(CFxAppVar::TagSELECTBOX, OdInt32 value)
{
  // PICKBOX refuses what it cannot take, a number beyond 16 bits too (cut to its low bits,
  // 65541 would set PICKBOX to 5).
  if (value < std::numeric_limits<short>::min() || value > std::numeric_limits<short>::max())
    refuse("PICKBOX");
  setPICKBOX(short(value));
  return true;
}

short CFxHostAppServicesImpl::computeValue(CFxAppVar::TagUOSNAP) const
{
  const bool pdf = getPDFOSNAP(), dwf = getDWFOSNAP(), dgn = getDGNOSNAP();
  if (pdf == dwf && dwf == dgn)
    return pdf ? 1 : 0;
  return 2;
}

bool CFxHostAppServicesImpl::applySpecial(CFxAppVar::TagUOSNAP, short value)
{
  const CFxString name("UOSNAP");
  if (!decltype(m_varUOSNAP)::SetWithUndo(m_varUOSNAP, value, name, value >= 0 && value <= 1, nullptr))
    return false;
  // Undo and redo restore the three flags from their own records.
  if (CFxSysVarReplayScope::active())
    return true;
  setPDFOSNAP(value != 0);
  setDWFOSNAP(value != 0);
  setDGNOSNAP(value != 0);
  return true;
}

// ACTDB: the number of the active document; -1 while no document is open or none is active.
short CFxHostAppServicesImpl::computeValue(CFxAppVar::TagACTDB) const
{
  CFxSystemServices* services = GetFxSystemServices();
  CFxDocumentManager* documents = services ? services->GetDocumentManager() : nullptr;
  if (!documents || documents->GetDocumentCount() == 0)
    return -1;
  CFxDocument* active = documents->GetActiveDocument();
  return active ? short(active->GetFxNumber()) : short(-1);
}

// Setting ACTDB activates the open document of that number and keeps the number; every set
// notifies, also of the number that is already current. No undo record: activation is no
// change of a drawing.
bool CFxHostAppServicesImpl::applySpecial(CFxAppVar::TagACTDB, short value)
{
  CFxSystemServices* services = GetFxSystemServices();
  CFxDocumentManager* documents = services ? services->GetDocumentManager() : nullptr;
  if (!documents || documents->GetDocumentCount() == 0)
    return false;
  CFxDocument* document = documents->FindDocumentByNumber(static_cast<unsigned short>(value));
  if (!document || short(document->GetFxNumber()) != value)
    return false;
  const CFxString name("ACTDB");
  CFxSysVarChange change(name);
  documents->ActivateDocument(document);
  m_varACTDB.m_value = value;
  change.changed();
  return true;
}

// REFEDITNAME: the name kept by the active drawing's "REFEDIT" history stack, the reference
// being edited in place; empty, and a set refused, without an active drawing or such a stack.
OdString CFxHostAppServicesImpl::computeValue(CFxAppVar::TagREFEDITNAME) const
{
  CFxRefEditHistory* edits = CFxRefEditHistory::Of(CFxSysVarChange::activeDatabase());
  return edits ? edits->GetName() : OdString();
}

bool CFxHostAppServicesImpl::applySpecial(CFxAppVar::TagREFEDITNAME, const OdString& value)
{
  CFxRefEditHistory* edits = CFxRefEditHistory::Of(CFxSysVarChange::activeDatabase());
  if (!edits)
    return false;
  edits->SetName(value);
  return true;
}

// 1 while the active document records, 2 while a macro plays in it, else 0.
short CFxHostAppServicesImpl::computeValue(CFxAppVar::TagACTRECORDERSTATE) const
{
  CFxSystemServices* services = GetFxSystemServices();
  CFxDocumentManager* documents = services ? services->GetDocumentManager() : nullptr;
  CFxDocument* document = documents ? documents->GetActiveDocument() : nullptr;
  CFxActionRecorder* recorder = document ? document->GetActionRecorder() : nullptr;
  if (!recorder)
    return 0;
  return recorder->IsPlaying() ? 2 : recorder->IsRecording() ? 1 : 0;
}
short CFxHostAppServicesImpl::computeValue(CFxAppVar::TagCLEANSCREENSTATE) const
{
  CFxSystemServices* services = GetFxSystemServices();
  CFxUI* ui = services ? services->GetUI() : nullptr;
  return ui && ui->IsCleanScreen() ? 1 : 0;
}

// 1 while the main window's command window is shown.
short CFxHostAppServicesImpl::computeValue(CFxAppVar::TagCLISTATE) const
{
  CFxSystemServices* services = GetFxSystemServices();
  CFxMainFrame* frame = services ? services->GetMainFrame() : nullptr;
  if (!frame)
    return 0;
  CFxMainFrame::CommandWindowState state;
  frame->GetCommandWindowState(&state);
  return state.commandWindowVisible ? 1 : 0;
}

short CFxHostAppServicesImpl::computeValue(CFxAppVar::TagOPMSTATE) const
{
  CFxSystemServices* services = GetFxSystemServices();
  CFxMainFrame* frame = services ? services->GetMainFrame() : nullptr;
  return frame ? frame->GetPropertiesPaletteState() : short(0);
}

// No view of a sheet can be maximised here, so none ever is.
short CFxHostAppServicesImpl::computeValue(CFxAppVar::TagVPMAXIMIZEDSTATE) const { return 0; }

// The drawing area's size in device pixels; with no drawing open, the stored value.
OdGePoint2d CFxHostAppServicesImpl::computeValue(CFxAppVar::TagSCREENSIZE) const
{
  CFxSystemServices* services = GetFxSystemServices();
  CFxDocumentManager* documents = services ? services->GetDocumentManager() : nullptr;
  CFxDocument* active = documents ? documents->GetActiveDocument() : nullptr;
  if (const QWidget* view = active ? active->GetViewWidget() : nullptr) {
    const qreal ratio = view->devicePixelRatioF();
    const QSize pixels(qRound(view->width() * ratio), qRound(view->height() * ratio));
    if (pixels.width() > 0 && pixels.height() > 0)
      return OdGePoint2d(pixels.width(), pixels.height());
  }
  return m_varSCREENSIZE.m_value;
}

double CFxHostAppServicesImpl::computeValue(CFxAppVar::TagCDATE) const
{
  const QDateTime now = QDateTime::currentDateTime();
  const QDate d = now.date();
  const QTime t = now.time();
  return DateAsNumber(d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second(), t.msec());
}

OdString CFxHostAppServicesImpl::computeValue(CFxAppVar::TagLOCALE) const
{
  return OdString(QLocale::system().name());
}

OdInt32 CFxHostAppServicesImpl::computeValue(CFxAppVar::TagMEMORYSIZE) const
{
  // Resident memory of the process in bytes (from /proc), at most the largest 32-bit value.
  QFile statm(QStringLiteral("/proc/self/statm"));
  if (!statm.open(QIODevice::ReadOnly))
    return 0;
  const QList<QByteArray> fields = statm.readAll().split(' ');
  if (fields.size() < 2)
    return 0;
  const long pageSize = sysconf(_SC_PAGESIZE);
  const qlonglong bytes = fields.at(1).toLongLong() * (pageSize > 0 ? pageSize : 4096);
  return OdInt32(qMin<qlonglong>(bytes, 0x7FFFFFFF));
}

OdString CFxHostAppServicesImpl::computeValue(CFxAppVar::TagMYDOCUMENTSPREFIX) const
{
  return OdString(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

OdString CFxHostAppServicesImpl::computeValue(CFxAppVar::TagPLATFORM) const
{
  QString text = QSysInfo::prettyProductName();
  const QString arch = QSysInfo::currentCpuArchitecture();
  if (arch == QLatin1String("x86_64"))
    text += QStringLiteral(" (x64)");
  else if (arch == QLatin1String("i386"))
    text += QStringLiteral(" (x86)");
  else if (arch.startsWith(QLatin1String("arm")))
    text += QStringLiteral(" (ARM)");
  return OdString(text);
}

OdString CFxHostAppServicesImpl::computeValue(CFxAppVar::TagPRODUCT) const { return programNamePretty(); }
OdString CFxHostAppServicesImpl::computeValue(CFxAppVar::TagPROGRAM) const { return programNamePretty(); }

OdString CFxHostAppServicesImpl::computeValue(CFxAppVar::TagROAMABLEROOTPREFIX) const
{
  const QString folder = GetUserDataFolder(0, true, false, false);
  if (folder.isEmpty())
    return OdString();
  return OdString(QDir::toNativeSeparators(folder + QLatin1Char('/')));
}

// ---------------------------------------------------------------------------------------------
// Fonts

bool CFxHostAppServicesImpl::ttfFileNameByDescriptor(const OdTtfDescriptor& description,
                                                     OdString& fileName)
{
  // The installed TrueType styles first: a typeface the table knows needs no file name in the
  // descriptor. Then the file the descriptor names, searched; else a substitute.
  if (const CFxTTFDatabase* table = CFxTTFDatabase::instance()) {
    if (const CFxTTFStyle* style = table->findByDescriptor(description, false)) {
      fileName = OdString(style->fileName());
      return true;
    }
  }
  OdString found;
  if (OdDbHostAppServices2::ttfFileNameByDescriptor(description, found))
    fileName = found;
  else
    fileName = getSubstituteFont(description.typeface(), kFontTypeTrueType);
  return true;
}

OdString CFxHostAppServicesImpl::getAlternateFontName() const { return getFONTALT(); }

OdString CFxHostAppServicesImpl::getFontMapFileName() const
{
  OdString value = getFONTMAP();
  if (!value.isEmpty())
    value = const_cast<CFxHostAppServicesImpl*>(this)->findFile(value, nullptr, kFontMapFile);
  return value;
}

namespace
{
CFxString findFont(const QString& name)
{
  CFxSystemServices* services = GetFxSystemServices();
  if (!services)
    return CFxString();
  return services->FindSupportFile(CFxString(name), false, nullptr,
                                   int(OdDbBaseHostAppServices::kFontFile));
}

bool isTrueTypeSuffix(const QString& suffix)
{
  return suffix.compare(QLatin1String("ttf"), Qt::CaseInsensitive) == 0 ||
         suffix.compare(QLatin1String("ttc"), Qt::CaseInsensitive) == 0;
}

bool validFontFile(OdFontType type, const QString& path)
{
  return CFxUtils::ValidateFontType(int(type), path) == CFxUtils::kFontValid;
}

// Whether a found alternate can stand for a font of the type. FONTALT stands for shape and
// TrueType fonts alike, and its default is a shape font: a TrueType font takes a shape font
// as its alternate as well as a TrueType one.
bool alternateFits(OdFontType type, const QString& path)
{
  if (type == kFontTypeTrueType)
    return validFontFile(kFontTypeTrueType, path) || validFontFile(kFontTypeShx, path);
  return validFontFile(type, path);
}

// The window the font-style dialog belongs to: the main window, while it is shown (a run
// started hidden, switch h, keeps it hidden, and before it exists there is none): no dialog
// without it.
QWidget* fontDialogParent()
{
  CFxSystemServices* services = GetFxSystemServices();
  CFxMainFrame* frame = services ? services->GetMainFrame() : nullptr;
  QWidget* window = frame ? frame->GetMainWindow() : nullptr;
  return window && window->isVisible() ? window : nullptr;
}
} // namespace

OdString CFxHostAppServicesImpl::getPreferableFont(const OdString& fontName, OdFontType fontType)
{
  if (fontName.isEmpty())
    return getSubstituteFont(fontName, fontType);
  CFxString stored;
  if (LookupFontSubstitution(CFxString(fontName), stored, false))
    return stored.toOdString();
  if (fontType == kFontTypeTrueType)
    return OdString();

  const QFileInfo requested(fontName.qstr());
  const QString suffix = requested.suffix();
  const QString reduced =
    requested.completeBaseName() + (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix);
  QString found = findFont(reduced).toQString();
  if (found.isEmpty()) {
    found = OdDbHostAppServices2::getPreferableFont(OdString(reduced), fontType).qstr();
    if (!found.isEmpty() && (fontType == kFontTypeShx || fontType == kFontTypeBig)) {
      found = findFont(found).toQString();
      if (!found.isEmpty() && !validFontFile(fontType, found))
        found.clear();
    }
  } else if (fontType == kFontTypeShx && isTrueTypeSuffix(suffix)) {
    found.clear();
  }
  if (found.isEmpty()) {
    if (isTrueTypeSuffix(suffix))
      return OdString();
    return getSubstituteFont(fontName, fontType);
  }
  return OdString(QFileInfo(found).fileName());
}

OdString CFxHostAppServicesImpl::getSubstituteFont(const OdString& fontName, OdFontType fontType)
{
  return ResolveAlternateFont(fontName, fontType);
}

OdString CFxHostAppServicesImpl::ResolveAlternateFont(const OdString& fontName, OdFontType fontType)
{
  CFxString stored;
  if (LookupFontSubstitution(CFxString(fontName), stored, false))
    return stored.toOdString();

  // A font family the system has installed needs no substitute; nor does one of the system's
  // generic families ("serif", "monospace"), which its font configuration supplies.
  const QString face = fontName.qstr().left(31);
  if (!face.isEmpty() && (QFontDatabase::families().contains(face, Qt::CaseInsensitive) || QFontDatabase::hasFamily(face)))
    return OdString();

  const QString name = fontName.qstr();
  if (fontType == kFontTypeShx && (name.compare(QLatin1String("gdt"), Qt::CaseInsensitive) == 0 ||
                                   name.compare(QLatin1String("gdt.shx"), Qt::CaseInsensitive) == 0))
    return OdString();

  OdString alternate;
  switch (fontType) {
  case kFontTypeShx:
  case kFontTypeTrueType: alternate = getFONTALT(); break;
  case kFontTypeShape: alternate = getSHAPEALT(); break;
  case kFontTypeBig: alternate = getBIGFONTALT(); break;
  default: break;
  }
  if (!alternate.isEmpty()) {
    const QString found = findFont(alternate.qstr()).toQString();
    if (!found.isEmpty() && alternateFits(fontType, found))
      return RecordFontSubstitution(CFxString(fontName), CFxString(alternate));
  }
  if (fontType == kFontTypeUnknown)
    return OdString();
  // A drawing whose fonts are being placed asks the user once: later fonts of the kind asked
  // for take the same answer, others go without a substitute.
  if (m_fontPlacement.active && m_fontPlacement.asked) {
    const auto answer = m_fontPlacement.answers.find(int(fontType));
    return RecordFontSubstitution(CFxString(fontName), answer != m_fontPlacement.answers.end()
                                                         ? answer->second
                                                         : CFxString());
  }
  // The user chooses a substitute; cancelled, the font is recorded without one, so that it is
  // not asked for again.
  CFxString chosen;
  if (QWidget* parent = fontDialogParent()) {
    CFxDlgFontStyle dialog(int(fontType), CFxString(fontName), parent);
    if (dialog.exec() == QDialog::Accepted)
      chosen = CFxString(dialog.getSelectedFile());
    if (m_fontPlacement.active) {
      m_fontPlacement.asked = true;
      m_fontPlacement.answers[int(fontType)] = chosen;
    }
  }
  return RecordFontSubstitution(CFxString(fontName), chosen);
}

void CFxHostAppServicesImpl::fontPlacementStarted(OdDbDatabase*)
{
  if (m_fontPlacement.depth++ > 0)
    return;
  m_fontPlacement.active = true;
}

void CFxHostAppServicesImpl::fontPlacementEnded(OdDbDatabase*)
{
  if (m_fontPlacement.depth == 0 || --m_fontPlacement.depth > 0)
    return;
  const std::vector<std::pair<CFxString, CFxString>> substituted = std::move(m_fontPlacement.substituted);
  m_fontPlacement = FontPlacement();
  TellFontSubstitutions(substituted);
}

void CFxHostAppServicesImpl::TellFontSubstitutions(const std::vector<std::pair<CFxString, CFxString>>& substituted)
{
  CFxSystemServices* services = GetFxSystemServices();
  if (!services || substituted.empty())
    return;
  // One line: the fonts grouped by their substitute, in the order they were met.
  QStringList substitutes;
  QHash<QString, QStringList> fonts;
  for (const auto& [font, substitute] : substituted) {
    const QString by = substitute.toQString();
    if (!fonts.contains(by))
      substitutes << by;
    fonts[by] << font.toQString();
  }
  QStringList parts;
  for (const QString& by : std::as_const(substitutes))
    parts << QCoreApplication::translate("CFxHostAppServices", "Substituting [%1] for [%2]")
               .arg(by, fonts.value(by).join(QStringLiteral("], [")));
  services->PrintLine(CFxString(parts.join(QStringLiteral("; "))));
}

bool CFxHostAppServicesImpl::LookupFontSubstitution(const CFxString& fontName, CFxString& substitute,
                                                    bool engineFallbacks)
{
  if (fontName.isEmpty())
    return false;
  const CFxString key(fontName.toQString().toUpper());
  const auto it = m_fontSubstitutions.find(key);
  if (it != m_fontSubstitutions.end()) {
    substitute = it->second;
    return true;
  }
  if (!engineFallbacks)
    return false;
  for (const OdFontType type : {kFontTypeTrueType, kFontTypeShx, kFontTypeBig}) {
    const OdString answer = OdDbHostAppServices2::getPreferableFont(fontName.toOdString(), type);
    if (!answer.isEmpty()) {
      substitute = CFxString(answer);
      return true;
    }
  }
  return false;
}

OdString CFxHostAppServicesImpl::RecordFontSubstitution(const CFxString& fontName,
                                                        const CFxString& substitute)
{
  m_fontSubstitutions[CFxString(fontName.toQString().toUpper())] = substitute;
  if (!substitute.isEmpty()) {
    // Told at once, or with the other fonts of the drawing being placed.
    if (m_fontPlacement.active)
      m_fontPlacement.substituted.emplace_back(fontName, substitute);
    else
      TellFontSubstitutions({{fontName, substitute}});
  }
  return substitute.toOdString();
}
