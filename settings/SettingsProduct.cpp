/*
 * Supplies product names and reaches through the profile manager for the fixed and the current
 * profile's settings. The lookups go from manager to profile to store and give null, or an empty
 * text for the help file name, when the manager or the profile is missing.
 */
#include "SettingsProduct.h"

#include "CFxProfileImpl.h"
#include "CFxProfileManagerImpl.h"
#include "CFxSystemServices.h"

#include <QCoreApplication>
#include <QLocale>

QString ProgramName()
{
    const QString name = QCoreApplication::applicationName();
    return name.isEmpty() ? QStringLiteral("Vexil") : name;
}

QString MainUIFileName() { return QStringLiteral("main.xml"); }

QString VstaHostId() { return QStringLiteral("Vexil"); }

QString LanguageFolderName(long language)
{
    // Zero is first settled to 1 or 2, so the choice below sees a definite number; 7, for example,
    // gives "english".
    if (language == 0)
        language = QLocale::system().language() == QLocale::German ? 1 : 2;
    return language == 1 ? QStringLiteral("german") : QStringLiteral("english");
}

FixedProfileSettings* GetFixedProfileSettings()
{
    CFxProfileManagerImpl* manager = CFxProfileManagerImpl::Instance();
    CFxProfileImpl* fixed = manager ? manager->GetFixedProfileImpl() : nullptr;
    return fixed ? fixed->GetSettings() : nullptr;
}

QString CurrentHelpFileName()
{
    CFxProfileManagerImpl* manager = CFxProfileManagerImpl::Instance();
    CFxProfileImpl* current = manager ? manager->GetCurrentProfileImpl() : nullptr;
    return current ? current->GetPreferences()->GetSystem()->GetHelpFileName().toQString() : QString();
}

CFxSettingsImpl* GetCurrentProfileSettings()
{
    // The manager of the system services goes first; the singleton steps in when there are no
    // services or they give no manager.
    CFxProfileManager* manager = nullptr;
    if (CFxSystemServices* services = GetFxSystemServices())
        manager = services->GetProfileManager();
    if (!manager)
        manager = CFxProfileManagerImpl::Instance();
    CFxProfile* current = manager ? manager->GetCurrentProfile() : nullptr;
    // Every store the profiles hand out is a CFxSettingsImpl.
    return current ? static_cast<CFxSettingsImpl*>(current->GetSettings()) : nullptr;
}
