#include "CFxActionMacroManagerImpl.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "CFxActionMacroCommands.h"
#include "CFxDocumentManager.h"
#include "CFxProfile.h"
#include "CFxProfileManager.h"
#include "CFxSystemFiles.h"
#include "CFxSystemServices.h"
#include "OdEdCommandStack.h"
#include "OdError.h"
#include "OdSysVarInfo.h"

namespace {

QString Tr(const char* text)
{
  return QCoreApplication::translate("CFxActionMacroManagerImpl", text);
}

void SetActPath(const QString& path)
{
  try {
    OdSysVarInfoPtr info = odSysVarInfo(OdString(u"ACTPATH"));
    if (info && !info->isReadOnly())
      info->setValue(nullptr, OdResBuf::newRb(OdResBuf::kRtString, OdString(path)).get());
  } catch (const OdError&) {
  }
}

// The per-user data folder of the current profile, with the profile manager's version folder.
QString DataFolder()
{
  CFxSystemServices* services = GetFxSystemServices();
  CFxProfileManager* profiles = services ? services->GetProfileManager() : nullptr;
  CFxProfile* profile = profiles ? profiles->GetCurrentProfile() : nullptr;
  CFxSystemFiles* files = profile ? profile->GetSystemFiles() : nullptr;
  return files ? files->GetUserDataRoot().toQString() : QString();
}

} // namespace

CFxActionMacroManagerImpl::CFxActionMacroManagerImpl() = default;

CFxActionMacroManagerImpl::~CFxActionMacroManagerImpl() = default;

bool CFxActionMacroManagerImpl::IsUsableName(const QString& name)
{
  if (name.trimmed().isEmpty() || name != name.trimmed() || name.size() > 200)
    return false;
  if (name.contains(QLatin1String("..")) || name.startsWith(QLatin1Char('.')))
    return false;
  for (const QChar c : name)
    if (c.unicode() < 32 || QStringLiteral("/\\:*?\"<>|; '").contains(c))
      return false;
  return true;
}

QString CFxActionMacroManagerImpl::GetMacroFolder() const
{
  QString folder = TextVariable(u"ACTPATH");
  if (folder.isEmpty()) {
    QString data = DataFolder();
    while (data.endsWith(QLatin1Char('/')) || data.endsWith(QLatin1Char('\\')))
      data.chop(1);
    // No data folder (or only the file system's top): no macro folder either, and none kept,
    // rather than one at the top of the file system.
    if (data.isEmpty())
      return QString();
    folder = QDir::toNativeSeparators(data + QStringLiteral("/Actions/"));
    SetActPath(folder);
  }
  return folder;
}

QString CFxActionMacroManagerImpl::GetMacroFilePath(const CFxString& name) const
{
  const QString folder = GetMacroFolder();
  if (folder.isEmpty() || !IsUsableName(name.toQString()))
    return QString();
  return QDir(folder).filePath(name.toQString() + QStringLiteral(".am"));
}

CFxString CFxActionMacroManagerImpl::GetNewMacroName()
{
  CFxString name;
  name.format(u"ActionMacro%03d", m_nextNumber++);
  return name;
}

int CFxActionMacroManagerImpl::FindMacroIndex(const CFxString& name, CFxActionMacroImplPtr* macro) const
{
  for (size_t i = 0; i < m_macros.size(); ++i)
    if (m_macros[i].macro->GetName().toQString().compare(name.toQString(), Qt::CaseInsensitive) == 0) {
      if (macro)
        *macro = m_macros[i].macro;
      return int(i);
    }
  return -1;
}

CFxActionMacro* CFxActionMacroManagerImpl::FindMacro(const CFxString& name)
{
  const int index = FindMacroIndex(name);
  return index < 0 ? nullptr : m_macros[size_t(index)].macro.get();
}

CFxActionMacro* CFxActionMacroManagerImpl::GetMacro(unsigned index)
{
  return index < m_macros.size() ? m_macros[index].macro.get() : nullptr;
}

bool CFxActionMacroManagerImpl::Register(const CFxActionMacroImplPtr& macro)
{
  OdEdCommandStack* commands = odedRegCmds();
  if (!commands)
    return true;
  commands->addCommand(macro.get());
  return true;
}

void CFxActionMacroManagerImpl::Unregister(const CFxActionMacroImplPtr& macro)
{
  if (OdEdCommandStack* commands = odedRegCmds()) {
    try {
      commands->removeCmd(macro.get());
    } catch (const OdError&) {
    }
  }
}

bool CFxActionMacroManagerImpl::WriteEntry(Entry& entry, QString* error)
{
  // A macro goes back to the file it came from, whatever that file is called: a file named
  // after the macro may hold another macro, and no other file is written or removed.
  const QString path = entry.file.isEmpty() ? GetMacroFilePath(entry.macro->GetName()) : entry.file;
  if (entry.file.isEmpty() && !path.isEmpty() && QFileInfo::exists(path)) {
    if (error)
      *error = Tr("%1 holds another macro; \"%2\" was not written")
                   .arg(QDir::toNativeSeparators(path), entry.macro->GetName().toQString());
    return false;
  }
  if (!entry.macro->WriteMacroFile(CFxString(path), error))
    return false;
  entry.file = path;
  entry.clean = true;
  return true;
}

bool CFxActionMacroManagerImpl::AddMacro(const CFxActionRecordArray& records, const CFxString& name, bool write)
{
  if (!IsUsableName(name.toQString()) || FindMacroIndex(name) >= 0)
    return false;
  CFxActionMacroImplPtr macro = CFxActionMacroImpl::Create();
  macro->SetNames(name, name);
  // Written straight from the records given; the macro then reads its file back when it is first
  // played or shown, as after a restart, and no copy of a long recording is made meanwhile. A
  // file that cannot be written, or too large to be read back, leaves a copy in memory.
  QString error;
  const QString path = write ? GetMacroFilePath(name) : QString();
  // A file of that name that no macro holds (one refused at start-up) is never written over.
  if (write && !path.isEmpty() && QFileInfo::exists(path))
    return false;
  qint64 size = 0;
  const bool written = write && CFxActionMacroImpl::WriteMacroFile(CFxString(path), name, records, &error, &size);
  if (written && size <= CFxActionMacroImpl::kFileCap)
    macro->SetPendingFile(path);
  else
    macro->CopyActions(records);
  Register(macro);  // an OdError of the command stack goes to the caller
  m_macros.push_back({macro, written ? path : QString(), written});
  if (write && !written) {
    m_problems << error;
    return false;
  }
  return true;
}

void CFxActionMacroManagerImpl::DeleteMacro(const CFxString& name)
{
  const int index = FindMacroIndex(name);
  if (index < 0)
    return;
  Entry& entry = m_macros[size_t(index)];
  // Only the macro's own file: one of its name may hold another macro.
  const QString path = entry.file;
  if (!path.isEmpty() && QFile::exists(path) && !QFile::remove(path))
    m_problems << QStringLiteral("%1 cannot be removed").arg(QDir::toNativeSeparators(path));
  Unregister(entry.macro);
  m_macros.erase(m_macros.begin() + index);
}

bool CFxActionMacroManagerImpl::RenameMacro(const CFxString& oldName, const CFxString& newName)
{
  CFxActionMacroImplPtr macro;
  const int index = FindMacroIndex(oldName, &macro);
  if (index < 0 || !IsUsableName(newName.toQString()))
    return false;
  const int taken = FindMacroIndex(newName);
  if (taken >= 0 && taken != index)
    return false;
  Entry& entry = m_macros[size_t(index)];
  // Its records read from the file before the file moves; a file refused stays as it is.
  if (!macro->LoadPending(&m_problems))
    return false;
  const QString target = GetMacroFilePath(newName);
  if (!entry.file.isEmpty() && QFile::exists(entry.file) &&
      QFileInfo(entry.file).absoluteFilePath() != QFileInfo(target).absoluteFilePath()) {
    if (QFile::exists(target) || !QFile::rename(entry.file, target))
      return false;
    entry.file = target;
  }
  try {
    Unregister(macro);
    macro->SetNames(newName, newName);
    entry.clean = false;
    Register(macro);
  } catch (const OdError&) {
  }
  // The file carries the new name.
  if (!entry.file.isEmpty()) {
    QString error;
    if (!WriteEntry(entry, &error))
      m_problems << error;
  }
  return true;
}

bool CFxActionMacroManagerImpl::CopyMacro(const CFxString& name, const CFxString& newName)
{
  CFxActionMacroImplPtr macro;
  if (FindMacroIndex(name, &macro) < 0)
    return false;
  const QString target = GetMacroFilePath(newName);
  if (!target.isEmpty() && QFile::exists(target))
    return false;
  return AddMacro(macro->Actions(), newName, !target.isEmpty());
}

void CFxActionMacroManagerImpl::PlayMacro(const CFxString& name)
{
  CFxActionMacroImplPtr macro;
  CFxSystemServices* services = GetFxSystemServices();
  if (FindMacroIndex(name, &macro) < 0 || !services || !ACTIVE_DOCUMENT())
    return;
  services->PostCommandV(OdResBuf::kRtString, macro->GetName().toQString().utf16(), 5000);
}

void CFxActionMacroManagerImpl::Initialize()
{
  if (m_initialized)
    return;
  m_initialized = true;
  m_problems.clear();
  CFxActionRecordClassesInit();
  RegisterActionMacroCommands(this);
  const QString folder = GetMacroFolder();
  if (folder.isEmpty())
    return;
  // In the order the file system gives.
  const QFileInfoList files =
      QDir(folder).entryInfoList({QStringLiteral("*.am")}, QDir::Files, QDir::NoSort);
  // Each file's macro by its name alone: its records are read when it is first played or shown.
  // A file refused here is left as it is, and the log says which and why, one line each.
  QStringList skipped;
  for (const QFileInfo& file : files) {
    QString name, error;
    const QString path = QDir::toNativeSeparators(file.filePath());
    if (!CFxActionMacroImpl::ReadMacroName(file.filePath(), &name, &error)) {
      // The reason is a sentence of its own; "; skipped" ends it.
      QString why = error.simplified();
      if (why.endsWith(QLatin1Char('.')))
        why.chop(1);
      skipped << Tr("%1; skipped").arg(why);
      continue;
    }
    CFxActionMacroImplPtr macro = CFxActionMacroImpl::Create();
    macro->SetNames(CFxString(name), CFxString(name));
    macro->SetPendingFile(file.filePath());
    if (!IsUsableName(name)) {
      skipped << Tr("%1: \"%2\" cannot name a macro (empty, blanks, separators or \"..\"); skipped").arg(path, name);
      continue;
    }
    if (FindMacroIndex(macro->GetName()) >= 0) {
      skipped << Tr("%1: a macro named \"%2\" is listed already; skipped").arg(path, name);
      continue;
    }
    try {
      Register(macro);
    } catch (const OdError&) {
      skipped << Tr("%1: the macro \"%2\" cannot be added as a command; skipped").arg(path, name);
      continue;
    }
    m_macros.push_back({macro, file.filePath(), true});
  }
  for (const QString& line : std::as_const(skipped))
    qWarning("%s", qPrintable(line));
  m_problems << skipped;
}

void CFxActionMacroManagerImpl::Uninitialize()
{
  if (!m_initialized)
    return;
  m_initialized = false;
  for (Entry& entry : m_macros) {
    // A macro that its file holds as it is (never read since start-up, read, or written since
    // its last change) is not written again, whatever its file is called.
    if (entry.clean) {
      Unregister(entry.macro);
      continue;
    }
    // A file refused when it was read is left as it is, never replaced by an empty macro.
    if (!entry.macro->LoadPending(&m_problems)) {
      Unregister(entry.macro);
      continue;
    }
    QString error;
    if (!WriteEntry(entry, &error))
      m_problems << error;
    Unregister(entry.macro);
  }
  m_macros.clear();
  UnregisterActionMacroCommands();
  CFxActionRecordClassesUninit();
}
