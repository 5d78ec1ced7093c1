#include "CFxApplicationCrash.h"

#include "CFxCrashManager.h"
#include "CFxResources.h"
#include "CFxSystemServicesImpl.h"
#include "CFxUtils.h"
#include "LoadTranslations.h"

#include <QDir>

int CrashCallback(int)
{
    // The diagnostic files of a crash report are written once documents and profiles exist.
    return 1;
}

CFxCrashManager* InstallCrashReporter(const CFxResources& resources, CFxSystemServicesImpl& services)
{
    const CFxString email = resources.getCrashReportEmail();
    const CFxString title = resources.getCrashReportTitle();
    const CFxString program = resources.getProgramName();
    const CFxString version = services.GetVersionString();
    const CFxString scriptUrl = resources.getCrashScriptUrl();
    // The proxy configuration file comes with the network access manager.
    const CFxString proxyPath;
    CFxCrashManager* manager = GetCrashManager();
    if (!manager)
        return nullptr;
    const CFxString languages(QDir::toNativeSeparators(CFxUtils::applicationDirPath().toQString() + QDir::separator()
                                                       + QStringLiteral("messages") + GetLanguageFolderName(0)));
    // The temporary-files folder of the current profile, until profiles exist the system's.
    const CFxString temp(QDir::toNativeSeparators(QDir::tempPath() + QDir::separator()));
    static const int options[5] = { 1, 2, 3, 0, 0 };
    manager->Install(program, version, &CrashCallback, email, title, scriptUrl, options, nullptr, CFxString(),
                     languages, temp, proxyPath);
    return manager;
}
