#include "LoadTranslations.h"

#include "CFxApplication.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QTranslator>
#include <QWidget>

namespace {

QString languageCode()
{
    // The language part of the system locale ("de" of "de_DE").
    return QLocale::system().name().section(QLatin1Char('_'), 0, 0);
}

} // namespace

QString GetLanguageFolderName(int)
{
    return QLatin1Char('/') + languageCode() + QLatin1Char('/');
}

bool LoadTranslations(int language)
{
    CFxApplication* app = GetFxApplication();
    if (!app)
        return false;
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/messages")
        + GetLanguageFolderName(language);
    QList<QTranslator*> translators;
    const QStringList files = QDir(folder).entryList({ QStringLiteral("*.qm") }, QDir::Files, QDir::Name);
    for (const QString& file : files) {
        auto* translator = new QTranslator;
        if (translator->load(folder + file))
            translators.append(translator);
        else
            delete translator;
    }
    app->SetTranslators(translators);
    return !translators.isEmpty();
}
