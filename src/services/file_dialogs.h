// The only way Skribbon asks for a file: the open and the save dialog,
// with filters written as "|"-separated lists ("Bitmaps (*.bmp)|*.bmp").
#pragma once
#include <QString>
#include <optional>

// An omitted parameter takes its default (Title "", Filter
// "All Files (*.*)|*.*", InitialDir the current directory); an explicit
// "" is used as it is. Returns the chosen path, or "" on cancel.
QString ShowOpenDialog(const std::optional<QString>& Title = std::nullopt,
                       const std::optional<QString>& Filter = std::nullopt,
                       const std::optional<QString>& InitialDir = std::nullopt);

// As ShowOpenDialog; DefaultName is proposed in the name box.
QString ShowSaveDialog(const std::optional<QString>& Title = std::nullopt,
                       const std::optional<QString>& Filter = std::nullopt,
                       const std::optional<QString>& InitialDir = std::nullopt,
                       const std::optional<QString>& DefaultName = std::nullopt);
