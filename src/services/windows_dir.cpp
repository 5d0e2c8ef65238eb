#include "services/windows_dir.h"

// There is no Windows directory here.
QString GetWindowsDir() { return QString(); }
