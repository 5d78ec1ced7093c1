#include "OpenStartupDocument.h"

#include <QFileInfo>

#include <cstdio>

bool OpenDocumentLeast(const CFxString& path)
{
    if (!QFileInfo(path.toQString()).isFile())
        return false;
    std::fprintf(stderr, "open drawing: %s\n", path.toUtf8().constData());
    std::fflush(stderr);
    return true;
}

void NewDocumentLeast(const CFxString& templatePath)
{
    std::fprintf(stderr, "new drawing: %s\n", templatePath.toUtf8().constData());
    std::fflush(stderr);
}

void OpenStartupDocument(const CFxString& path)
{
    if (!path.isEmpty() && OpenDocumentLeast(path))
        return;
    // AUTONEW and the last new-file template come from the host services and the profile,
    // neither of which exists yet: the default new drawing.
    const bool autoNew = false;
    const CFxString templateFolder;
    const CFxString templateFile;
    if (autoNew && !templateFile.isEmpty())
        NewDocumentLeast(templateFolder + templateFile);
    else
        NewDocumentLeast(CFxString());
}
