#pragma once
// The recent-files list, newest first, at most 10 through its own additions, kept in the
// group "Recent Files" of the fixed profile as "File 1", "File 2", ...
#include "CFxDocumentManagerReactor.h"
#include "CFxEditorReactor.h"
#include "CFxRecentFiles.h"

#include <QStringList>
#include <functional>

class CFxSettingsImpl;

class CFxRecentFilesImpl : public CFxRecentFiles, public CFxDocumentManagerReactor, public CFxEditorReactor
{
public:
    // Lives inside its profile: reference counting does nothing.
    void addRef() override {}
    void release() override {}

    void Clear() override { m_files.clear(); }
    void AddFile(const CFxString& path) override;
    std::vector<CFxString> GetFiles() const override;

    void Load(const CFxSettingsImpl* settings);
    void Save(CFxSettingsImpl* settings) const;

    // A document was opened or created: a drawing with a file of its own is added.
    void DocumentCreated(const QString& path, bool isNewDrawing);
    // The document manager's notification: the drawing of an opened document is added; a new
    // drawing (untitled until saved) is not.
    void DocumentCreated(CFxDocument* document) override;
    // A drawing was saved under name; only drawings of open documents count.
    void SaveComplete(const QString& name, bool belongsToOpenDocument);
    // Editor notification of a finished save.
    void saveComplete(OdDbDatabase* db, const OdString& actualName) override;
    // Tells whether a database belongs to an open document; without it the service object's
    // document manager is asked.
    static void SetOpenDocumentQuery(std::function<bool(OdDbDatabase*)> query);

private:
    QStringList m_files;
};
