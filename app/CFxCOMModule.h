#pragma once

#include <QStringList>

// The process entry's handling of the automation-server registration switches: they write or
// remove the files through which the session bus starts the program for its clients, and end
// the process without starting the program.
class CFxCOMModule
{
public:
    enum RegistrationSwitch { NoRegistration, UnregServer, RegServer, UnregServerPerUser, RegServerPerUser };

    // The registration switch named by the first argument after the program ("/" or "-"
    // plus the word, the whole argument, any case). Only a leading whole argument counts, so
    // a drawing path that happens to contain such a word never unregisters anything.
    static RegistrationSwitch FindRegistrationSwitch(const QStringList& arguments);

    // Acts on a registration switch for the program at programPath (the "PerUser" pair below
    // the user's data folder, the others below the installation's share folder) and answers
    // the process exit code: 0 when done, 1 with a message on the error stream otherwise.
    static int RunRegistration(RegistrationSwitch which, const QString& programPath);
};
