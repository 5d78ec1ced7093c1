#pragma once
// CFxGeExtensionImpl: the program's geometry-library hook. It replaces none of the library's
// operations; installing it gives the library a hook object with its own behaviour.
#include "CFxGeExtension.h"

class CFxGeExtensionImpl : public CFxGeExtension
{
};
