#pragma once
// Small helpers shared by every test executable.
#include <QString>

namespace vxtest {

// The temporary home folder the test process runs in (fresh for every process).
QString homeDir();

// A file below the calling folder's tests/data.
#ifdef VX_TEST_DATA_DIR
inline QString dataPath(const QString& name) { return QStringLiteral(VX_TEST_DATA_DIR) + QLatin1Char('/') + name; }
#endif

// The folder holding the built program, its libraries and modules.
#ifdef VX_BIN_DIR
inline QString binDir() { return QStringLiteral(VX_BIN_DIR); }
#endif

} // namespace vxtest
