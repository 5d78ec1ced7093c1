#pragma once
// CFxVariables: the application variables the windows read and write, by name through the
// engine's variable dictionary. A variable that is not registered (or whose access fails)
// reads as the given default and is not written.
#include <QString>

class CFxVariables
{
public:
    static QString GetText(const char16_t* name, const QString& fallback = QString());
    static int GetInt(const char16_t* name, int fallback = 0);
    // False when the variable is unknown or refuses the value.
    static bool SetText(const char16_t* name, const QString& value);
};
