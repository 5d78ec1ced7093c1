#include "CFxVariables.h"

#include "OdError.h"
#include "OdSysVarInfo.h"

namespace {

OdResBufPtr valueOf(const char16_t* name)
{
    try {
        OdSysVarInfoPtr info = odSysVarInfo(OdString(name));
        if (!info || !info->getFunc())
            return OdResBufPtr();
        return info->getValue(nullptr);
    } catch (const OdError&) {
        return OdResBufPtr();
    }
}

} // namespace

QString CFxVariables::GetText(const char16_t* name, const QString& fallback)
{
    OdResBufPtr value = valueOf(name);
    if (!value || value->restype() != OdResBuf::kRtString)
        return fallback;
    return value->getString().toQString();
}

int CFxVariables::GetInt(const char16_t* name, int fallback)
{
    OdResBufPtr value = valueOf(name);
    if (!value)
        return fallback;
    switch (value->restype()) {
    case OdResBuf::kRtString:
    case OdResBuf::kRtNone:
        return fallback;
    default:
        return value->getInt32();
    }
}

bool CFxVariables::SetText(const char16_t* name, const QString& value)
{
    try {
        OdSysVarInfoPtr info = odSysVarInfo(OdString(name));
        if (!info || info->isReadOnly())
            return false;
        OdResBufPtr rb = OdResBuf::newRb(OdResBuf::kRtString, OdString(value));
        info->setValue(nullptr, rb.get());
        return true;
    } catch (const OdError&) {
        return false;
    }
}
