/*
 * Keeps an ordered list of application records and loads or unloads them in bulk by matching type
 * and reason bits. The list owns its records; callers receive plain pointers that last until the
 * record is removed. The bulk paths end in LoadApplications and UnloadApplications, which do
 * nothing before LoadStartupApplications switches loading on or after UnloadAllApplications
 * switches it off. Requests for a single file go through FindApplication and do not look at that
 * switch. On a profile change the old start-up records must be unloaded before ReadApplications
 * replaces them, because afterwards they can no longer be found in the list.
 */
#include "CFxApplicationsImpl.h"

#include "CFxAPI.h"
#include "CFxFileData.h"

#include "CFxAppInfoImpl.h"
#include "CFxBoundedFile.h"
#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxLISPEngine.h"
#include "CFxLISPKernel.h"
#include "CFxScriptEngine.h"
#include "CFxSettings.h"
#include "CFxSystemServices.h"
#include "CFxUI.h"
#include "OdDbHostAppServices.h"
#include "OdError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>
#include <algorithm>

namespace {

constexpr int kAllTypes = 15;
constexpr int kAllReasons = 63;
// Lines read from "startup.rx" at most: the file names modules, not data.
constexpr int kMaxStartupLines = 10000;

// The open documents, in the document manager's order.
std::vector<CFxDocument*> OpenDocuments()
{
  // The result is a snapshot of borrowed pointers, so callers can walk it in either direction
  // without asking the manager again. It is empty when there are no services or no manager.
  std::vector<CFxDocument*> documents;
  CFxSystemServices* services = GetFxSystemServices();
  CFxDocumentManager* manager = services ? services->GetDocumentManager() : nullptr;
  if (!manager)
    return documents;
  for (unsigned short i = 0; i < manager->GetDocumentCount(); ++i)
    if (CFxDocument* document = manager->GetDocument(i))
      documents.push_back(document);
  return documents;
}

QString Tr(const char* text)
{
  // The context string is part of the lookup key, so it must match the context used in the
  // translation files.
  return QCoreApplication::translate("CFxApplicationsImpl", text);
}

} // namespace

// Both are defined here because the header only forward-declares CFxAppInfoImpl, and the
// unique_ptr members need the complete type to destroy a record.
CFxApplicationsImpl::CFxApplicationsImpl() = default;
CFxApplicationsImpl::~CFxApplicationsImpl() = default;

CFxString CFxApplicationsImpl::LoadExpression(const CFxString& path)
{
  QString escaped = path.toQString();
  // Backslashes are doubled before quotes are escaped; in the other order the backslash put before
  // a quote would itself be doubled and the quote would end the string. For example, C:\a.lsp
  // becomes (load "C:\\a.lsp").
  escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
  escaped.replace(QLatin1Char('"'), QLatin1String("\\\""));
  return CFxString(QStringLiteral("(load \"%1\")").arg(escaped));
}

void CFxApplicationsImpl::GetStartupApplications(std::vector<CFxAppInfo*>& records)
{
  records.clear();
  for (const auto& r : m_records)
    if (r->GetReasons() & CFxAppInfo::kStartup)
      records.push_back(r.get());
}

void CFxApplicationsImpl::GetModuleApplications(std::vector<CFxAppInfo*>& records)
{
  // The list of loaded modules: the extension modules whose records are loaded.
  records.clear();
  // A kModuleList record is listed whatever its state, a kTx record only while it is loaded.
  for (const auto& r : m_records)
    if (r->GetType() == CFxAppInfo::kModuleList
        || (r->GetType() == CFxAppInfo::kTx && r->GetState() == CFxAppInfo::kLoaded))
      records.push_back(r.get());
}

CFxAppInfo* CFxApplicationsImpl::FindApplication(const CFxString& text)
{
  // File matches are tried over the whole list first, so a matching file wins over a module name
  // that stands earlier. The second pass lets a module be asked for without its suffix: "geom"
  // finds the kTx record named "GEOM.TX".
  for (const auto& r : m_records)
    if (r->GetFile().equalNoCase(text))
      return r.get();
  for (const auto& r : m_records)
    if (r->GetType() == CFxAppInfo::kTx
        && (r->GetName().equalNoCase(text) || r->GetName().equalNoCase(text + CFxString(".TX"))))
      return r.get();
  return nullptr;
}

CFxAppInfo* CFxApplicationsImpl::AddApplication(const CFxString& file)
{
  // No check for duplicates is made; callers that want one record per file call FindApplication
  // first. The returned pointer survives later growth of the list, since only the unique_ptr moves
  // and not the record.
  m_records.push_back(std::make_unique<CFxAppInfoImpl>(file));
  return m_records.back().get();
}

void CFxApplicationsImpl::RemoveApplication(CFxAppInfo* record)
{
  // A null or unlisted pointer changes nothing. Unload is not called here, and the caller's
  // pointer dangles once the record is erased.
  auto it = std::find_if(m_records.begin(), m_records.end(), [record](const auto& r) { return r.get() == record; });
  if (it != m_records.end())
    m_records.erase(it);
}

CFxAppInfo* CFxApplicationsImpl::GetAt(int index) const
{
  return index >= 0 && index < int(m_records.size()) ? m_records[size_t(index)].get() : nullptr;
}

void CFxApplicationsImpl::RemoveApplications(int reasonMask)
{
  // One shared bit is enough for removal, so a record with reasons kStartup and kLoad goes with
  // either mask. A record whose reasons are 0 stays under any mask.
  m_records.erase(std::remove_if(m_records.begin(), m_records.end(),
                                 [reasonMask](const auto& r) { return (r->GetReasons() & reasonMask) != 0; }),
                  m_records.end());
}

CFxAppInfo* CFxApplicationsImpl::LoadApplication(CFxDocument* document, const CFxString& file)
{
  // A file already in the list keeps its reasons, so loading a start-up file by hand does not take
  // it out of the start-up suite.
  if (CFxAppInfo* record = FindApplication(file)) {
    record->Load(document);
    return record;
  }
  // A new record gets kCommand alone, which makes WriteApplications leave it out of the profile.
  // It is returned whatever Load reports, so callers judge success by the record's state.
  CFxAppInfo* record = AddApplication(file);
  record->Load(document);
  record->SetReasons(CFxAppInfo::kCommand);
  return record;
}

bool CFxApplicationsImpl::UnloadApplication(CFxDocument* document, const CFxString& file)
{
  // The record stays listed after unloading; an unlisted file gives false.
  CFxAppInfo* record = FindApplication(file);
  return record && record->Unload(document);
}

void CFxApplicationsImpl::LoadApplications(CFxDocument* document, int typeMask, int reasonMask)
{
  if (!m_loadingEnabled)
    return;
  // By index: a LISP file that is loaded may ask for more files to be listed.
  for (size_t i = 0; i < m_records.size(); ++i) {
    // The pointer to the record stays valid even if Load adds records and the vector reallocates.
    CFxAppInfoImpl* r = m_records[i].get();
    if ((r->GetType() & typeMask) && (r->GetReasons() & reasonMask))
      r->Load(document);
  }
}

void CFxApplicationsImpl::UnloadApplications(CFxDocument* document, int typeMask, int reasonMask)
{
  if (!m_loadingEnabled)
    return;
  for (size_t i = m_records.size(); i-- > 0;) {
    // An unload may shorten the list. If five records drop to two while index 4 is unloaded,
    // indexes 3 and 2 are skipped and the walk goes on at 1.
    if (i >= m_records.size())
      continue;
    CFxAppInfoImpl* r = m_records[i].get();
    if ((r->GetType() & typeMask) && (r->GetReasons() & reasonMask))
      r->Unload(document);
  }
}

void CFxApplicationsImpl::LoadStartupApplications()
{
  // The switch must be on before the call, or LoadApplications returns at once.
  m_loadingEnabled = true;
  LoadApplications(nullptr, CFxAppInfo::kModuleList | CFxAppInfo::kTx, CFxAppInfo::kStartup);
}

void CFxApplicationsImpl::UnloadAllApplications()
{
  // Every open document gives back what was loaded into it before loading is switched off,
  // so that the unloads at each document's destruction are not needed.
  const std::vector<CFxDocument*> documents = OpenDocuments();
  for (auto it = documents.rbegin(); it != documents.rend(); ++it)
    UnloadApplications(*it, CFxAppInfo::kLisp | CFxAppInfo::kDll, kAllReasons);
  // This pass without a document comes after the per-document ones and also covers the extension
  // modules, which those leave out. The switch is cleared last because UnloadApplications does
  // nothing once it is off.
  UnloadApplications(nullptr, kAllTypes, kAllReasons);
  m_loadingEnabled = false;
}

void CFxApplicationsImpl::CurrentProfileWillChange(const CFxString&)
{
  // The unload runs once for each open document, so with no document open nothing is unloaded
  // here.
  for (CFxDocument* document : OpenDocuments())
    UnloadApplications(document, kAllTypes, CFxAppInfo::kStartup);
}

void CFxApplicationsImpl::CurrentProfileChanged(const CFxString&)
{
  for (CFxDocument* document : OpenDocuments())
    LoadApplications(document, kAllTypes, CFxAppInfo::kStartup);
}

void CFxApplicationsImpl::CurrentProfileWillReload(const CFxString& name) { CurrentProfileWillChange(name); }
void CFxApplicationsImpl::CurrentProfileReloaded(const CFxString& name) { CurrentProfileChanged(name); }

void CFxApplicationsImpl::CurrentProfileSaving(const CFxString&, CFxSettings* settings)
{
  if (settings)
    WriteApplications(settings, CFxString(kGroup));
}

void CFxApplicationsImpl::CurrentProfileLoading(const CFxString&, CFxSettings* settings)
{
  if (settings)
    ReadApplications(settings, CFxString(kGroup));
}

void CFxApplicationsImpl::DocumentToBeDestroyed(CFxDocument* document)
{
  // Without a database the document is neither announced as closing nor unloaded.
  if (!document || !document->GetFxDatabase())
    return;
  // The document's own add-on libraries hear that it closes, then they are unloaded.
  if (CFxAPI* api = document->GetKVTWrapper()) {
    const CFxFileData* data = document->GetFxDatabase()->GetFileData();
    const CFxString name = data ? data->GetPath() : CFxString();
    api->NotifyApplications(6, name.c_str());
  }
  UnloadApplications(document, CFxAppInfo::kLisp | CFxAppInfo::kDll, kAllReasons);
}

void CFxApplicationsImpl::DocumentDestroyed(CFxDocument* document, const CFxString& fileName)
{
  if (CFxAPI* api = document ? document->GetKVTWrapper() : nullptr)
    api->NotifyApplications(7, fileName.c_str());
}

void CFxApplicationsImpl::WriteApplications(CFxSettings* settings, const CFxString& group) const
{
  settings->RemoveGroup(CFxString("/applications"));
  int n = 1;
  for (const auto& r : m_records) {
    // The test is for equality: a record that has kCommand together with another reason is still
    // written. The number rises only for written records, so if the second of three is skipped,
    // the others become Item1 and Item2.
    if (r->GetReasons() == CFxAppInfo::kCommand)
      continue;
    r->WriteToSettings(settings, group + CFxString(QStringLiteral("/Item%1").arg(n)));
    ++n;
  }
}

void CFxApplicationsImpl::ReadApplications(CFxSettings* settings, const CFxString& group)
{
  // kCommand is not in this mask, so records that were only loaded on request outlive the reading
  // of a profile.
  RemoveApplications(CFxAppInfo::kProxy | CFxAppInfo::kStartup | CFxAppInfo::kLoad | CFxAppInfo::kDisable
                     | CFxAppInfo::kTransparent);
  // The items in the order they were written: "Item" and its number, compared as numbers
  // (a store lists "Item10" before "Item2"). Other child groups follow in the store's order.
  std::vector<CFxString> children = settings->GetGroups(group);
  static const QRegularExpression item(QStringLiteral("^item(\\d{1,9})$"), QRegularExpression::CaseInsensitiveOption);
  auto number = [](const CFxString& name) {
    const QRegularExpressionMatch m = item.match(name.toQString());
    return m.hasMatch() ? m.captured(1).toLongLong() : -1LL;
  };
  // Numbered items come before the others, and two unnumbered names compare as equal, so the
  // stable sort keeps their order. Item10, Extra, Item2 becomes Item2, Item10, Extra.
  std::stable_sort(children.begin(), children.end(), [&](const CFxString& a, const CFxString& b) {
    const long long na = number(a), nb = number(b);
    if (na < 0 || nb < 0)
      return na >= 0 && nb < 0;
    return na < nb;
  });
  for (const CFxString& child : children) {
    const CFxString path = group + CFxString("/") + child;
    // The name stays empty when the entry is missing or is not a string; the record is still added
    // and then reads its own fields from the group.
    CFxString name;
    if (settings->Contains(path, CFxString("Name"))) {
      OdResBufPtr value = settings->GetResBufValue(path, CFxString("Name"), 4);
      if (!value.isNull() && value->restype() == OdResBuf::kRtString)
        name = CFxString(value->getString());
    }
    AddApplication(name)->ReadFromSettings(settings, path);
  }
  ReadStartupModules(nullptr);
}

void CFxApplicationsImpl::ReadStartupModules(OdDbDatabase* database)
{
  CFxSystemServices* services = GetFxSystemServices();
  if (!services)
    return;
  const CFxString path = services->FindSupportFile(CFxString("startup.rx"), database != nullptr, database, 0);
  if (path.isEmpty())
    return;
  QFile file;
  if (!CFxBoundedFile::Open(file, path.toQString(), nullptr))
    return;
  QTextStream in(&file);
  // Blank lines count towards the limit too, and a line longer than 4096 characters arrives in
  // pieces that count separately.
  for (int count = 0; !in.atEnd() && count < kMaxStartupLines; ++count) {
    QString line = in.readLine(4096);
    if (line.trimmed().isEmpty())
      continue;
    // Only the last suffix is looked at: "geom" becomes "geom.tx" and "geom.v2" becomes
    // "geom.v2.tx", while "geom.TX" stays as it is.
    if (QFileInfo(line).suffix().compare(QLatin1String("tx"), Qt::CaseInsensitive) != 0)
      line += QStringLiteral(".tx");
    const CFxString name(QFileInfo(line).fileName());
    const CFxString found = services->FindSupportFile(CFxString(line), database != nullptr, database, 0);
    if (found.isEmpty() || FindApplication(name))
      continue;
    // The module is only listed here; reason kLoad lets LoadDocumentStartupFiles load it later.
    // SetFile replaces the bare name with the path that was found.
    CFxAppInfo* record = AddApplication(name);
    record->SetType(CFxAppInfo::kTx);
    record->SetReasons(CFxAppInfo::kLoad);
    record->SetFile(found);
  }
}

void CFxApplicationsImpl::LoadMenuLispFiles(CFxDocument* document)
{
  CFxSystemServices* services = GetFxSystemServices();
  CFxUI* ui = services ? services->GetUI() : nullptr;
  CFxLISPKernel* kernel = document ? document->GetLISPKernel() : nullptr;
  CFxLISPEngine* engine = kernel ? kernel->GetEngine() : nullptr;
  if (!ui || !engine || !document->GetFxDatabase())
    return;
  for (const CFxString& groupFile : ui->GetGroupFilePaths()) {
    const QFileInfo info(groupFile.toQString());
    // completeBaseName drops only the last suffix, so "main.v2.cuix" leads to "main.v2.mnl" in the
    // same folder. A group file without such a companion is passed over.
    const QString mnl = QDir::toNativeSeparators(info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".mnl"));
    if (QFileInfo::exists(mnl))
      engine->LoadFile(CFxString(mnl));
  }
}

void CFxApplicationsImpl::LoadDocumentStartupFiles(CFxDocument* document)
{
  OdDbDatabase* database = document ? document->GetFxDatabase() : nullptr;
  if (!database)
    return;
  CFxLISPKernel* kernel = document->GetLISPKernel();
  CFxLISPEngine* engine = kernel ? kernel->GetEngine() : nullptr;
  if (engine)
    engine->OnStartupFilesLoading();

  // Start-up LISP files and add-on libraries load into every document that starts.
  LoadApplications(document, CFxAppInfo::kLisp | CFxAppInfo::kDll, CFxAppInfo::kStartup);
  // The list is read again with the document's database, so the support file search can take the
  // drawing into account; this must come before the kTx load below.
  ReadStartupModules(database);
  LoadApplications(document, CFxAppInfo::kTx, CFxAppInfo::kLoad);

  const CFxString lspaload(document->GetFxDatabase()->getLSPALOAD());
  if (!lspaload.isEmpty() && engine) {
    OdResBufPtr result = OdResBuf::newRb(OdResBuf::kRtNone);
    engine->Evaluate(LoadExpression(lspaload), result, true);
  }

  CFxSystemServices* services = GetFxSystemServices();
  CFxString* stored = m_startupScript ? m_startupScript() : nullptr;
  if (stored && !stored->isEmpty() && services) {
    // The path is its own item, so that blanks in it do not split it into tokens.
    const CFxString script = *stored;
    stored->empty();
    OdResBufPtr chain = OdResBuf::newRb(OdResBuf::kRtString, OdString(OD_T("_LOADSCRIPT")));
    chain->setNext(OdResBuf::newRb(OdResBuf::kRtString, script.toOdString()).get());
    CFxSystemServices::CFxExpressionParserData options;
    options.m_bSuppressSystemOutput = true;
    options.m_bSuppressCommandOutput = true;
    const OdResBufPtr result = services->SendCommand(&options, chain);
    // The command runs quietly, its refusal too: a start-up script that cannot run says why
    // here, or the program would wait for a script that never comes.
    if (!result.isNull() && result->restype() == -5001) {
      CFxScriptEngine* scripts = document->GetScriptEngine();
      QString why = scripts ? scripts->LastError() : QString();
      if (why.isEmpty())
        why = Tr("Cannot run the script file %1.").arg(QDir::toNativeSeparators(script.toQString()));
      services->PrintLine(CFxString(why), document);
    }
  }

  LoadMenuLispFiles(document);
}

CFxString CFxApplicationsImpl::GetFileFilter() const
{
  QString product;
  if (CFxSystemServices* services = GetFxSystemServices())
    if (OdDbHostAppServices* host = services->GetHostAppServices())
      product = host->product().qstr();
  // Each entry is a label and its patterns, both closed by "&"; the extra "&" at the end closes
  // the list.
  QString filter;
  filter += Tr("All supported Formats (*.lsp;*.mnl;*.so;*.tx)") + QStringLiteral("&*.lsp;*.mnl;*.so;*.tx&");
  filter += Tr("Lisp Files (*.lsp *.mnl)") + QStringLiteral("&*.lsp;*.mnl&");
  filter += Tr("Add-on Libraries (*.so)") + QStringLiteral("&*.so&");
  filter += Tr("%1 TX Files (*.tx)").arg(product) + QStringLiteral("&*.tx&");
  filter += QLatin1Char('&');
  return CFxString(filter);
}

CFxString CFxApplicationsImpl::GetDefaultExtension() const
{
  return CFxString("lsp");
}

CFxString CFxApplicationsImpl::GetFileDescription(const CFxString& path) const
{
  const QString suffix = QFileInfo(path.toQString()).suffix().toLower();
  if (suffix == QLatin1String("lsp") || suffix == QLatin1String("mnl") || suffix == QLatin1String("vlx")
      || suffix == QLatin1String("fas"))
    return CFxString(Tr("Lisp file"));
  if (suffix == QLatin1String("so") || suffix == QLatin1String("dll"))
    return CFxString(Tr("Add-on library"));
  if (suffix == QLatin1String("tx"))
    return CFxString(Tr("TX file"));
  // An unrecognised suffix is returned in its own case: "plan.Txt" gives "Txt", and a path without
  // a suffix gives an empty text.
  return CFxString(QFileInfo(path.toQString()).suffix());
}
