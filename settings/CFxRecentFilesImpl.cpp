/*
 * Keeps the list of recently used drawings in memory and moves it to and from a settings group.
 * Notifications of opened documents and finished saves end in AddFile, which alone adds single
 * entries and keeps the order. Load replaces the list and Save writes it back; additions in
 * between reach the settings only through Save.
 */
#include "CFxRecentFilesImpl.h"

#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxFileData.h"
#include "CFxSettingsImpl.h"
#include "CFxSystemServices.h"

#include <QDir>
#include <QFile>

namespace {
// A static inside the function is built on first use, so the query can be set at any point of
// start-up.
std::function<bool(OdDbDatabase*)>& OpenDocumentQuery()
{
    static std::function<bool(OdDbDatabase*)> query;
    return query;
}
const QString kGroup = QStringLiteral("Recent Files");
QString KeyOf(int position) { return QStringLiteral("File %1").arg(position); }
} // namespace

// A path already listed moves to the front. It is taken out before the size is checked, so adding
// one of 10 listed files again drops no other.
void CFxRecentFilesImpl::AddFile(const CFxString& path)
{
    const QString native = QDir::toNativeSeparators(path.toQString());
    if (!QFile::exists(native))
        return;
    m_files.removeOne(native);
    if (m_files.size() == 10)
        m_files.removeLast();
    m_files.prepend(native);
}

std::vector<CFxString> CFxRecentFilesImpl::GetFiles() const
{
    std::vector<CFxString> out;
    for (const QString& f : m_files)
        out.emplace_back(f);
    return out;
}

// Reading stops at the first missing or empty number: with "File 1" and "File 3" only the first is
// loaded.
void CFxRecentFilesImpl::Load(const CFxSettingsImpl* settings)
{
    m_files.clear();
    for (int n = 1;; ++n) {
        const QString value = settings->GetString(kGroup, KeyOf(n));
        if (value.isEmpty())
            break;
        m_files.append(value);
    }
}

void CFxRecentFilesImpl::Save(CFxSettingsImpl* settings) const
{
    // The old group goes first, so that entries beyond the new end do not come back.
    settings->RemoveGroup(kGroup);
    for (int i = 0; i < m_files.size(); ++i)
        settings->SetString(kGroup, KeyOf(i + 1), m_files[i]);
}

void CFxRecentFilesImpl::DocumentCreated(const QString& path, bool isNewDrawing)
{
    if (!isNewDrawing)
        AddFile(path);
}

void CFxRecentFilesImpl::DocumentCreated(CFxDocument* document)
{
    CFxDatabase* database = document ? document->GetFxDatabase() : nullptr;
    CFxFileData* data = database ? database->GetFileData() : nullptr;
    if (data)
        DocumentCreated(data->GetPath().toQString(), data->IsNewDrawing());
}

void CFxRecentFilesImpl::SaveComplete(const QString& name, bool belongsToOpenDocument)
{
    if (belongsToOpenDocument)
        AddFile(name);
}

void CFxRecentFilesImpl::SetOpenDocumentQuery(std::function<bool(OdDbDatabase*)> query) { OpenDocumentQuery() = std::move(query); }

// A registered query has precedence over the document manager. With neither available, open stays
// false and the file is not listed.
void CFxRecentFilesImpl::saveComplete(OdDbDatabase* db, const OdString& actualName)
{
    const auto& query = OpenDocumentQuery();
    bool open = false;
    if (query) {
        open = query(db);
    } else if (CFxSystemServices* services = GetFxSystemServices()) {
        CFxDocumentManager* documents = services->GetDocumentManager();
        open = documents && documents->GetDocumentOfDatabase(db);
    }
    SaveComplete(actualName.toQString(), open);
}
