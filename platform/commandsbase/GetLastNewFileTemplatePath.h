#pragma once
// The template the profile's new drawings start from, as a folder and a file name.
#include "CFxString.h"

class CFxProfile;

// Fills folder (with a trailing native separator) and file name from the profile's new-drawing
// template file location; both are emptied when there is no profile or no template is set.
void GetLastNewFileTemplatePath(CFxProfile* profile, CFxString& folder, CFxString& fileName);
