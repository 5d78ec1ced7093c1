/*
 * Reads and writes named variables, turning every engine exception into a fallback value or false,
 * so callers need no try block. Calls without a drawing go through valueOf and store to the
 * registered variable itself. Calls with a drawing first try its own accessors for a few drafting
 * switches and then fall back to its getSysVar and setSysVar.
 */
#include "CFxVariables.h"

#include "OdDbDatabase.h"
#include "OdError.h"
#include "OdSysVarInfo.h"

namespace {

OdResBufPtr valueOf(const char16_t* name)
{
    try {
        OdSysVarInfoPtr info = odSysVarInfo(OdString(name));
        // A variable without a getter is treated like one that is not registered: the caller gets
        // its fallback.
        if (!info || !info->getFunc())
            return OdResBufPtr();
        return info->getValue(nullptr);
    } catch (const OdError&) {
        return OdResBufPtr();
    }
}

int intOf(const OdResBufPtr& value, int fallback)
{
    if (!value)
        return fallback;
    // Text and empty values have no number to give, so they read as the fallback; other types are
    // asked for their integer.
    switch (value->restype()) {
    case OdResBuf::kRtString:
    case OdResBuf::kRtNone:
        return fallback;
    default:
        return value->getInt32();
    }
}

bool store(const char16_t* name, OdDbDatabase* database, const OdResBufPtr& rb)
{
    try {
        // With a drawing, success means that setSysVar did not throw. Without one, an unknown or
        // read-only variable is refused before anything is written.
        if (database) {
            database->setSysVar(OdString(name), rb.get());
            return true;
        }
        OdSysVarInfoPtr info = odSysVarInfo(OdString(name));
        if (!info || info->isReadOnly())
            return false;
        info->setValue(nullptr, rb.get());
        return true;
    } catch (const OdError&) {
        return false;
    }
}

} // namespace

QString CFxVariables::GetText(const char16_t* name, const QString& fallback)
{
    OdResBufPtr value = valueOf(name);
    // A variable of another type is not converted to text; it reads as the fallback.
    if (!value || value->restype() != OdResBuf::kRtString)
        return fallback;
    return value->getString().toQString();
}

int CFxVariables::GetInt(const char16_t* name, int fallback)
{
    return intOf(valueOf(name), fallback);
}

bool CFxVariables::SetText(const char16_t* name, const QString& value)
{
    return store(name, nullptr, OdResBuf::newRb(OdResBuf::kRtString, OdString(value)));
}

bool CFxVariables::SetInt(const char16_t* name, int value)
{
    // The value travels as a 16-bit integer, so callers have to stay within -32768 to 32767.
    return store(name, nullptr, OdResBuf::newRb(OdResBuf::kRtInt16, OdInt16(value)));
}

int CFxVariables::GetInt(OdDbDatabase* database, const char16_t* name, int fallback)
{
    if (!database)
        return fallback;
    try {
        // The drafting switches through the drawing's own accessors.
        const QString n = QString::fromUtf16(name);
        if (n == QLatin1String("GRIDMODE"))
            return database->getGRIDMODE() ? 1 : 0;
        if (n == QLatin1String("SNAPMODE"))
            return database->getSNAPMODE() ? 1 : 0;
        if (n == QLatin1String("ORTHOMODE"))
            return database->getORTHOMODE();
        if (n == QLatin1String("LWDISPLAY"))
            return database->getLWDISPLAY() ? 1 : 0;
        if (n == QLatin1String("SNAPISOPAIR"))
            return database->getSNAPISOPAIR();
        return intOf(database->getSysVar(OdString(name)), fallback);
    } catch (const OdError&) {
        return fallback;
    }
}

bool CFxVariables::SetInt(OdDbDatabase* database, const char16_t* name, int value)
{
    if (!database)
        return false;
    try {
        const QString n = QString::fromUtf16(name);
        if (n == QLatin1String("GRIDMODE")) {
            // Any value other than 0 switches it on.
            database->setGRIDMODE(value != 0);
            return true;
        }
        if (n == QLatin1String("SNAPMODE")) {
            database->setSNAPMODE(value != 0);
            return true;
        }
        if (n == QLatin1String("ORTHOMODE")) {
            database->setORTHOMODE(OdInt16(value));
            return true;
        }
        if (n == QLatin1String("SNAPISOPAIR")) {
            database->setSNAPISOPAIR(OdInt16(value));
            return true;
        }
    } catch (const OdError&) {
        return false;
    }
    return store(name, database, OdResBuf::newRb(OdResBuf::kRtInt16, OdInt16(value)));
}
