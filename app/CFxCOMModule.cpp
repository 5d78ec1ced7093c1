#include "CFxCOMModule.h"

#include <QCoreApplication>

#include <cstdio>

CFxCOMModule::RegistrationSwitch CFxCOMModule::FindRegistrationSwitch(const QStringList& arguments)
{
    if (arguments.size() < 2)
        return NoRegistration;
    const QString arg = arguments.at(1);
    if (!arg.startsWith(QLatin1Char('/')) && !arg.startsWith(QLatin1Char('-')))
        return NoRegistration;
    const QString word = arg.mid(1);
    // Tested in this order, as the words were on the platform the program came from.
    static const struct { const char* word; RegistrationSwitch which; } kWords[] = {
        { "UnregServer", UnregServer },
        { "RegServer", RegServer },
        { "UnregServerPerUser", UnregServerPerUser },
        { "RegServerPerUser", RegServerPerUser },
    };
    for (const auto& w : kWords) {
        if (word.compare(QLatin1String(w.word), Qt::CaseInsensitive) == 0)
            return w.which;
    }
    return NoRegistration;
}

int CFxCOMModule::RunRegistration(RegistrationSwitch which)
{
    if (which == NoRegistration)
        return 0;
    const QString text = QCoreApplication::translate(
        "CFxCOMModule", "This build has no automation server; there is nothing to register or unregister.");
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    // E_NOTIMPL as the registration's result; the exit status keeps its low byte.
    return 1;
}
