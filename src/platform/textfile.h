// Text files by file number, written and read line by line. Lines are
// written with CR LF; CR LF and LF both end a line when reading. Text is
// UTF-8, the code page of this platform.
#pragma once
#include <QString>
#include <cstdint>

int16_t FreeFile();  // the next free file number (1 and up)
bool OpenForOutput(int16_t fileNumber, const QString& path);  // create or empty
bool OpenForInput(int16_t fileNumber, const QString& path);
bool PrintLine(int16_t fileNumber, const QString& line);      // line + CR LF
bool LineInput(int16_t fileNumber, QString& line);            // false at the end
bool Eof(int16_t fileNumber);
void Close(int16_t fileNumber);
