/*
 * Recognises a registration switch on the command line and carries it out through
 * CFxAutomationRegistration. FindRegistrationSwitch only classifies the arguments; its answer then
 * goes to RunRegistration, which changes the files and turns the outcome into an exit code.
 */
#include "CFxCOMModule.h"
#include "CFxErrorStream.h"

#include "CFxAutomationRegistration.h"

#include <QCoreApplication>

#include <cstdio>

CFxCOMModule::RegistrationSwitch CFxCOMModule::FindRegistrationSwitch(const QStringList& arguments)
{
    if (arguments.size() < 2)
        return NoRegistration;
    const QString arg = arguments.at(1);
    if (!arg.startsWith(QLatin1Char('/')) && !arg.startsWith(QLatin1Char('-')))
        return NoRegistration;
    // Drops the one leading sign: "-regserver" becomes "regserver", which matches RegServer.
    const QString word = arg.mid(1);
    // Tested in this order, as the words were on the platform the program came from.
    static const struct { const char* word; RegistrationSwitch which; } kWords[] = {
        { "UnregServer", UnregServer },
        { "RegServer", RegServer },
        { "UnregServerPerUser", UnregServerPerUser },
        { "RegServerPerUser", RegServerPerUser },
    };
    for (const auto& w : kWords) {
        // The whole word is compared, so "UnregServerPerUser" does not stop at the shorter
        // "UnregServer".
        if (word.compare(QLatin1String(w.word), Qt::CaseInsensitive) == 0)
            return w.which;
    }
    return NoRegistration;
}

int CFxCOMModule::RunRegistration(RegistrationSwitch which, const QString& programPath)
{
    // Also 0, as after success: the caller has to test the switch itself to know whether anything
    // was asked for.
    if (which == NoRegistration)
        return 0;
    const bool perUser = which == RegServerPerUser || which == UnregServerPerUser;
    // Both directions derive the folder the same way, so unregistering looks where registering
    // wrote.
    const QString folder = CFxAutomationRegistration::DataFolder(perUser, programPath);
    QString error;
    const bool done = (which == RegServer || which == RegServerPerUser)
        ? CFxAutomationRegistration::Register(folder, programPath, &error)
        : CFxAutomationRegistration::Unregister(folder, &error);
    if (done)
        return 0;
    const QString text = QCoreApplication::translate("CFxCOMModule", "The automation registration failed: %1").arg(error);
    CFxErrorStream::WriteLine(text);
    return 1;
}
