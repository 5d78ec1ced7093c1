#include "DrawingSaver.h"

#include "CFxSavedFormat.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <memory>

#include "CFxDatabase.h"
#include "DialogFolder.h"
#include "CFxFileData.h"
#include "CFxPreferences.h"
#include "CFxPreferencesOpenSave.h"
#include "CFxProfile.h"
#include "CFxProfileManager.h"
#include "CFxSystemServices.h"
#include "CFxUserIO.h"
#include "CFxUtils.h"
#include "ChangeWatcher.h"
#include "DrawingCommand.h"
#include "OdEdCommandContext.h"
#include "OdEdException.h"
#include "OdEdUserIO.h"
#include "OdError.h"
#include "OdResBuf.h"
#include "WinMessageBox.h"

namespace {
QString tr(const char* text)
{
  return QCoreApplication::translate("DrawingSaver", text);
}

void print(OdEdCommandContext* context, const QString& text)
{
  if (OdEdUserIO* io = context ? context->userIO() : nullptr)
    io->putString(OdString(text));
}

// ISAVEBAK: whether a save keeps the file it replaces as the drawing's backup.
bool backupWanted(OdDbDatabase* db)
{
  return DialogFolder::intVariable(db, "ISAVEBAK", 1) != 0;
}

// A saved drawing has no changes left to save.
bool saved(CFxDatabase* db, bool ok)
{
  if (ok)
    ChangeWatcher::markSaved(db);
  return ok;
}

QString drawingName(CFxDatabase* db)
{
  const QString path = db->GetFileData()->GetPath().toQString();
  return path.isEmpty() ? db->getFilename().qstr() : QFileInfo(path).fileName();
}
} // namespace

CFxDatabase* DrawingSaver::savable(OdEdCommandContext* context)
{
  CFxDatabase* db = context ? dynamic_cast<CFxDatabase*>(context->baseDatabase()) : nullptr;
  if (!db || !db->GetFileData())
    throw OdError(eNotApplicable, OdString(tr("This drawing cannot be saved.")));
  return db;
}

int DrawingSaver::dxfVersion(CFxDatabase* db)
{
  return CFxSavedFormat::DxfVersion(db);
}

namespace {
// The DXF versions this program writes, with the names a file-format answer gives them.
struct WrittenFormat
{
  int version;
  const char* name;
};
constexpr WrittenFormat kWrittenFormats[] = {
  { OdDb::vAC15, "2000" }, { OdDb::vAC18, "2004" }, { OdDb::vAC21, "2007" }, { OdDb::vAC24, "2010" } };

QStringList writtenFormats()
{
  QStringList names;
  for (const WrittenFormat& f : kWrittenFormats)
    names << QLatin1String(f.name);
  return names;
}

} // namespace

QString DrawingSaver::formatName(int version)
{
  for (const WrittenFormat& f : kWrittenFormats)
    if (f.version == version)
      return QLatin1String(f.name);
  return QString();
}

int DrawingSaver::versionOfFormat(const QString& answer, int fallback)
{
  QString text = answer.trimmed();
  if (text.startsWith(QLatin1Char('_')))
    text.remove(0, 1);
  if (text.isEmpty() || text.compare(QLatin1String("DXF"), Qt::CaseInsensitive) == 0)
    return fallback;
  // "R14", "2010", "R2004", "2007(LT2007)", "LT2000", "AC1015".
  static const QRegularExpression release(QStringLiteral("^(?:R|LT)?(\\d{1,4})(?:\\s*\\(.*\\))?$"),
                                          QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression acadver(QStringLiteral("^AC(\\d{4})$"), QRegularExpression::CaseInsensitiveOption);
  if (const QRegularExpressionMatch m = acadver.match(text); m.hasMatch()) {
    const OdDb::DwgVersion v = odDbVersionFromAcadVer(("AC" + m.captured(1)).toLatin1().constData());
    return formatName(int(v)).isEmpty() ? 0 : int(v);
  }
  const QRegularExpressionMatch m = release.match(text);
  if (!m.hasMatch())
    return -1;
  for (const WrittenFormat& f : kWrittenFormats)
    if (m.captured(1) == QLatin1String(f.name))
      return f.version;
  return 0;
}

QString DrawingSaver::savedPath(const QString& typedPath, const QString& folder)
{
  QString path = folder.isEmpty() ? QFileInfo(typedPath).absoluteFilePath()
                                  : QFileInfo(QDir(folder), typedPath).absoluteFilePath();
  // A name typed without an extension is saved in the format the program writes.
  if (!typedPath.isEmpty() && QFileInfo(path).suffix().isEmpty() && !path.endsWith(QLatin1Char('.')))
    path += QStringLiteral(".dxf");
  return path;
}

bool DrawingSaver::refusedFolder(OdEdCommandContext* context, const QString& path)
{
  if (!QFileInfo(path).isDir())
    return false;
  print(context, tr("%1 is a folder: the drawing cannot be saved under its name.").arg(path));
  return true;
}

bool DrawingSaver::saveTo(OdEdCommandContext* context, CFxDatabase* db, const QString& typedPath,
                          const QString& folder, int version, QString* why)
{
  const QString path = savedPath(typedPath, folder);
  const auto refuse = [context, why](const QString& reason) {
    print(context, reason);
    if (why)
      *why = reason;
    return false;
  };
  if (QFileInfo(path).isDir())
    return refuse(tr("%1 is a folder: the drawing cannot be saved under its name.").arg(path));
  const CFxFileData::FileType type = CFxFileData::FileTypeOf(CFxString(path));
  // The engine of this build writes DXF files only: a DWG name is refused before anything is
  // written, with the reason.
  if (type == CFxFileData::kDwg)
    return refuse(tr("%1 was not saved: this program writes DXF files only. Save the drawing under a name ending in \".dxf\".")
                    .arg(QFileInfo(path).fileName()));
  if (type != CFxFileData::kDxf)
    return refuse(tr("Drawings are saved as .dxf files, not as %1.").arg(QFileInfo(path).fileName()));
  std::unique_ptr<CFxFileData> target(CFxFileData::Create(CFxString(path)));
  target->SetFileType(type);
  target->SetDwgVersion(version > 0 ? version : dxfVersion(db));
  const bool ok = db->Save(target.get(), !backupWanted(db));
  if (!ok && why) {
    // The drawing's own saver has told the details on the command line.
    const QFileInfo file(path);
    *why = !QFileInfo(file.absolutePath()).isWritable()
             ? tr("The folder %1 cannot be written to: the drawing was not saved as %2.")
                 .arg(QDir::toNativeSeparators(file.absolutePath()), file.fileName())
             : tr("The drawing could not be saved as %1; the command line says why.")
                 .arg(QDir::toNativeSeparators(path));
  }
  return saved(db, ok);
}

bool DrawingSaver::saveAs(OdEdCommandContext* context, CFxDatabase* db)
{
  OdEdUserIO* io = context ? context->userIO() : nullptr;
  if (!io)
    throw OdError(eNotApplicable);
  CFxFileData* own = db->GetFileData();
  const QString current = own->GetPath().toQString();
  QString suggested = current;
  // Where a name typed without a folder goes: beside the drawing, or for a new drawing (whose
  // automatic name is no place on disk) where the save dialog starts.
  QString folder;
  if (suggested.isEmpty() || !db->getDWGTITLED() || own->IsNewDrawing()) {
    CFxString start;
    if (CFxSystemServices* services = GetFxSystemServices())
      services->GetDialogFolder(6, start, own);
    folder = start.toQString();
    suggested = QFileInfo(drawingName(db)).completeBaseName() + QStringLiteral(".dxf");
    if (!folder.isEmpty())
      suggested = QDir(folder).filePath(suggested);
  } else {
    folder = QFileInfo(current).absolutePath();
  }
  // The drawing may be closed while the save dialog is open (by a client of the automation
  // server): then there is nothing left to save.
  const ChangeWatcher life(db);
  // Scripts give the file format before the name.
  int version = 0;
  QString typedName;
  if (DialogFolder::namesOnCommandLine(db)) {
    // The drawing's own version, or the newest written below it.
    int own = kWrittenFormats[0].version;
    for (const WrittenFormat& f : kWrittenFormats)
      if (f.version <= dxfVersion(db))
        own = f.version;
    print(context, tr("Current file format: DXF %1").arg(formatName(own)));
    for (;;) {
      const QString answer =
        io->getString(OdString(tr("Enter file format [%2] <%1>:").arg(formatName(own), writtenFormats().join(QLatin1Char('/')))),
                      CFxUserIO::kInpAllowSpaces, OdString(formatName(own)))
          .qstr();
      if (life.gone())
        throw OdEdCancel();
      version = versionOfFormat(answer, own);
      if (version > 0)
        break;
      if (version < 0) {
        // No version at all: a script written for the name alone gives the name here.
        typedName = answer.trimmed();
        if (typedName.size() >= 2 && typedName.startsWith(QLatin1Char('"')) && typedName.endsWith(QLatin1Char('"')))
          typedName = typedName.mid(1, typedName.size() - 2);
        version = own;
        break;
      }
      print(context, tr("This program does not write DXF files of version %1; give one of %2.")
                       .arg(answer.trimmed(), writtenFormats().join(QStringLiteral(", "))));
    }
  }
  // Chosen in the save dialog, a name that cannot be saved to is told in a message box (the
  // command line has it too), and the dialog asks again in the folder of that name, so that
  // the user picks another place without starting over.
  CFxSystemServices* services = GetFxSystemServices();
  const bool inDialog = typedName.isEmpty() && !DialogFolder::namesOnCommandLine(db) && services && services->GetMainFrame();
  for (;;) {
    const QString path = !typedName.isEmpty() ? typedName : io->getFilePath(OdString(tr("File name:")), 1, OdString(tr("Save Drawing As")),
                                         OdString(u"dxf"), OdString(suggested),
                                         OdString(tr("DXF drawing (*.dxf)|*.dxf")))
                           .qstr();
    if (life.gone())
      throw OdEdCancel();
    // A folder's name is refused before anything is asked or written.
    const QFileInfo target(savedPath(path, folder));
    if (refusedFolder(context, target.absoluteFilePath()))
      return false;
    if (target.exists() && target.absoluteFilePath() != QFileInfo(current).absoluteFilePath()) {
      const int answer = io->getKeyword(OdString(tr("%1 already exists. Replace it? [Yes/No] <No>:").arg(target.fileName())),
                                        OdString(u"Yes No"), 1);
      if (life.gone())
        throw OdEdCancel();
      if (answer != 0)
        return false;
    }
    QString why;
    if (saveTo(context, db, path, folder, version, &why)) {
      // The next save and open dialogs start where the drawing went; SAVENAME names it.
      DialogFolder::remember(DialogFolder::kSave, savedPath(path, folder));
      return true;
    }
    if (!inDialog || why.isEmpty())
      return false;
    services->MessageBox(CFxString(why), CFxString(tr("Save Drawing As")), MB_OK | MB_ICONWARNING);
    if (life.gone())
      throw OdEdCancel();
    suggested = target.absoluteFilePath();
  }
}

bool DrawingSaver::quickSave(OdEdCommandContext* context, CFxDatabase* db)
{
  CFxFileData* own = db->GetFileData();
  if (!db->getDWGTITLED() || own->GetPath().isEmpty())
    return saveAs(context, db);
  // A read-only copy (a write-protected file, or one another session holds) is never written
  // over: the drawing is saved under a new name instead.
  if (own->IsReadOnly()) {
    print(context, tr("%1 is open read-only; save it under another name.").arg(own->GetPath().toQString()));
    return saveAs(context, db);
  }
  if (own->GetFileType() != CFxFileData::kDxf)
    return saveTo(context, db, own->GetPath().toQString());
  std::unique_ptr<CFxFileData> target(CFxFileData::Create(own->GetPath()));
  target->CopyFrom(*own);
  const int original = own->GetDwgVersion();
  const int written = dxfVersion(db);
  target->SetDwgVersion(written);
  // A drawing of a version this program does not write is told so before it is written.
  if (original > 0 && original != written && (original < int(OdDb::vAC15) || original > int(OdDb::vAC24)))
    print(context, tr("%1 is a drawing of version %2; it is saved as a DXF file of version %3.")
                       .arg(drawingName(db), CFxUtils::getDWGVersion(OdDb::DwgVersion(original), false).toQString(),
                            CFxUtils::getDWGVersion(OdDb::DwgVersion(written), false).toQString()));
  return saved(db, db->Save(target.get(), !backupWanted(db)));
}

bool DrawingSaver::isModified(OdDbDatabase* db)
{
  return DialogFolder::intVariable(db, "DBMOD", 0) != 0;
}

DrawingSaver::Answer DrawingSaver::askToSave(OdEdCommandContext* context, CFxDatabase* db)
{
  const QString name = drawingName(db);
  CFxSystemServices* services = GetFxSystemServices();
  // A script never leaves a question to a message box: nothing could answer it.
  const bool scriptRuns = (DialogFolder::intVariable(db, "CMDACTIVE", 0) & 4) != 0;
  const bool commandLine = !services || !services->GetMainFrame() || DialogFolder::intVariable(db, "FILEDIA", 1) == 0 || scriptRuns;
  const QString question = tr("Save changes to %1?").arg(name);
  OdEdUserIO* io = context ? context->userIO() : nullptr;
  // The program's input asks it as a message box is asked: the dialog, or the buttons as the
  // keywords of a prompt on the command line. Enter there takes the box's first choice, Yes.
  if (auto* input = dynamic_cast<CFxUserIO*>(io)) {
    const int status = input->GetMessageBoxAnswer(!commandLine, question, QCoreApplication::applicationName(),
                                                  MB_YESNOCANCEL | MB_ICONWARNING);
    // Cancelled, or no answer a button gives: the drawing stays as it is.
    if (status != -5005)
      return kCancel;
    const QString button = input->GetLastInputText();
    if (button.isEmpty() || button.compare(QLatin1String("_Yes"), Qt::CaseInsensitive) == 0)
      return kYes;
    return button.compare(QLatin1String("_No"), Qt::CaseInsensitive) == 0 ? kNo : kCancel;
  }
  if (commandLine) {
    if (!io)
      throw OdError(eNotApplicable);
    const int answer = io->getKeyword(OdString(tr("Save changes to %1? [Yes/No/Cancel] <Yes>:").arg(name)),
                                      OdString(u"Yes No Cancel"), 0);
    return answer == 1 ? kNo : answer == 2 ? kCancel : kYes;
  }
  const int button = services->MessageBox(CFxString(question), CFxString(QCoreApplication::applicationName()),
                                          MB_YESNOCANCEL | MB_ICONWARNING);
  return button == IDYES ? kYes : button == IDNO ? kNo : kCancel;
}

bool DrawingSaver::saveIfWanted(OdEdCommandContext* context, OdDbDatabase* drawing)
{
  if (!drawing || !isModified(drawing))
    return true;
  CFxDatabase* db = dynamic_cast<CFxDatabase*>(drawing);
  if (!db || !db->GetFileData())
    throw OdError(eNotApplicable, OdString(tr("This drawing cannot be saved.")));
  switch (askToSave(context, db)) {
  case kYes:
    return quickSave(context, db);
  case kNo:
    return true;
  default:
    return false;
  }
}
