#include "platform/shell.h"

#include "platform/seam.h"

intptr_t ShellExecuteA(QWidget* owner, const QString& verb, const QString& file,
                       const QString& /*parameters*/, const QString& /*directory*/, int showCmd) {
    return seam().ShellExecute(owner, verb, file, showCmd);
}
