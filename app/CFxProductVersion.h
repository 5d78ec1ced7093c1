#pragma once

#include "CFxString.h"

// The product version of the program, fixed by the build, and the texts made from it.
class CFxProductVersion
{
public:
    // The version text the program was built with ("major.minor.build").
    static CFxString BuildVersion();
    // Reads major, minor and build from a version text of exactly three parts; major is the
    // number formed by the last two characters of the first part. Outputs may be null and
    // are left untouched on failure.
    static bool Parse(const CFxString& version, int* major, int* minor, int* build);
    // The display text: "major.minor.build" with the build at least three digits wide, or
    // "12.8.87" when the version cannot be read.
    static CFxString DisplayText(const CFxString& version);
};
