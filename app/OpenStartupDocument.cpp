#include "OpenStartupDocument.h"

#include "CFxHostAppServicesImpl.h"
#include "CFxProfileManager.h"
#include "CFxSystemServices.h"
#include "GetLastNewFileTemplatePath.h"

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

CFxString StartupNewDrawingTemplate()
{
    // AUTONEW from the host services, the last new-file template from the current profile.
    CFxSystemServices* services = GetFxSystemServices();
    if (!services)
        return CFxString();
    auto* host = dynamic_cast<CFxHostAppServicesImpl*>(services->GetHostAppServices());
    if (!host || !host->getAUTONEW())
        return CFxString();
    CFxString folder;
    CFxString file;
    CFxProfileManager* profiles = services->GetProfileManager();
    GetLastNewFileTemplatePath(profiles ? profiles->GetCurrentProfile() : nullptr, folder, file);
    return file.isEmpty() ? CFxString() : folder + file;
}

void OpenStartupDocument(const CFxString& path)
{
    if (!path.isEmpty() && OpenDocumentLeast(path))
        return;
    NewDocumentLeast(StartupNewDrawingTemplate());
}
