// The common file dialogs: our own OPENFILENAME record and a Qt
// implementation of the two dialog calls that honours it.
#pragma once
#include <QString>
#include <cstdint>

class QWidget;

constexpr uint32_t OFN_OVERWRITEPROMPT = 0x2;
constexpr uint32_t OFN_HIDEREADONLY = 0x4;
constexpr uint32_t OFN_PATHMUSTEXIST = 0x800;
constexpr uint32_t OFN_FILEMUSTEXIST = 0x1000;

// Texts are QStrings; a NUL inside one is the separator the Windows
// record uses (the filter list, the file buffer).
struct OPENFILENAME {
    uint32_t lStructSize = 0;
    QWidget* hwndOwner = nullptr;
    void* hInstance = nullptr;
    QString lpstrFilter;        // display NUL patterns NUL ... NUL NUL
    QString lpstrCustomFilter;
    uint32_t nMaxCustFilter = 0;
    uint32_t nFilterIndex = 0;  // 1-based
    QString lpstrFile;          // in: proposed name before the first NUL; out: chosen path
    uint32_t nMaxFile = 0;
    QString lpstrFileTitle;
    uint32_t nMaxFileTitle = 0;
    QString lpstrInitialDir;
    QString lpstrTitle;
    uint32_t Flags = 0;
    uint16_t nFileOffset = 0;
    uint16_t nFileExtension = 0;
    QString lpstrDefExt;
    intptr_t lCustData = 0;
    void* lpfnHook = nullptr;
    QString lpTemplateName;
};

// Qt dialogs behind the seam's defaults. Return nonzero when a file was chosen.
int32_t QtGetOpenFileNameA(OPENFILENAME* ofn);
int32_t QtGetSaveFileNameA(OPENFILENAME* ofn);

// Through the seam.
int32_t GetOpenFileNameA(OPENFILENAME* ofn);
int32_t GetSaveFileNameA(OPENFILENAME* ofn);
