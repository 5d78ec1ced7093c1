#include "LoadExtensionLibrary.h"
#include "CFxErrorStream.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

#include <cstdio>

QLibrary* LoadExtensionLibrary(const QString& baseName, bool silent)
{
    // Only the program's own folder is searched: a library of this name elsewhere on the
    // library path is not the program's.
    const QString dir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                                     : QDir::currentPath();
    auto* library = new QLibrary(dir + QLatin1Char('/') + baseName);
    if (library->load())
        return library;
    if (!silent)
        CFxErrorStream::WriteLine(library->errorString());
    delete library;
    return nullptr;
}
