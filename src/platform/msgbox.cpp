#include "platform/msgbox.h"

#include "platform/seam.h"

int MsgBox(const QString& prompt, unsigned buttons, const QString& title) {
    return seam().MessageBox(prompt, buttons, title);
}
