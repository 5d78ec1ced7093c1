#pragma once

#include <QStringList>

// The process entry's handling of the automation-server registration switches. This platform
// has no automation server to register: a registration switch ends the process with a
// message and a failure code instead of starting the program.
class CFxCOMModule
{
public:
    enum RegistrationSwitch { NoRegistration, UnregServer, RegServer, UnregServerPerUser, RegServerPerUser };

    // The registration switch named by the first argument after the program ("/" or "-"
    // plus the word, the whole argument, any case). Only a leading whole argument counts, so
    // a drawing path that happens to contain such a word never unregisters anything.
    static RegistrationSwitch FindRegistrationSwitch(const QStringList& arguments);

    // Acts on a registration switch: reports that registration is not available and answers
    // the process exit code (non-zero).
    static int RunRegistration(RegistrationSwitch which);
};
