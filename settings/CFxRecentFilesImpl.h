#pragma once
// The recent-files list, newest first, at most 10 through its own additions, kept in the
// group "Recent Files" of the fixed profile as "File 1", "File 2", ...
#include "CFxRecentFiles.h"

#include <QStringList>

class CFxSettingsImpl;

class CFxRecentFilesImpl : public CFxRecentFiles
{
public:
    void Clear() override { m_files.clear(); }
    void AddFile(const CFxString& path) override;
    std::vector<CFxString> GetFiles() const override;

    void Load(const CFxSettingsImpl* settings);
    void Save(CFxSettingsImpl* settings) const;

    // A document was opened or created: a drawing with a file of its own is added.
    void DocumentCreated(const QString& path, bool isNewDrawing);
    // A drawing was saved under name; only drawings of open documents count.
    void SaveComplete(const QString& name, bool belongsToOpenDocument);

private:
    QStringList m_files;
};
