#pragma once
// Where the user finds help: the current profile's help file, when it is installed, and the
// program's README, which F1 points to when no help is.
#include <QString>

namespace CFxHelpFiles {
// The current profile's help file when it exists, else empty.
QString Installed();
// The README beside the program or in the folders above it (a build tree's source folder),
// else empty.
QString Readme();
}  // namespace CFxHelpFiles
