#pragma once
// CFxVariables: the variables the windows read and write, by name through the engine's
// variable dictionary: the application's (no drawing) and a drawing's own. A variable that is
// not registered (or whose access fails) reads as the given default and is not written.
#include <QString>

class OdDbDatabase;

class CFxVariables
{
public:
    static QString GetText(const char16_t* name, const QString& fallback = QString());
    static int GetInt(const char16_t* name, int fallback = 0);
    // False when the variable is unknown or refuses the value.
    static bool SetText(const char16_t* name, const QString& value);
    static bool SetInt(const char16_t* name, int value);

    // The same for a variable of the drawing (GRIDMODE, SNAPISOPAIR...).
    static int GetInt(OdDbDatabase* database, const char16_t* name, int fallback = 0);
    static bool SetInt(OdDbDatabase* database, const char16_t* name, int value);
};
