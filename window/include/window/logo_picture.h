// Hoopforge: the Qt window's logo pictures, read with logo_file's checks and decoded by Qt
#pragma once

#include <QImage>
#include <QString>

#include <cstdint>
#include <filesystem>
#include <string>

#include "logo_file/logo_file.h"

// A college logo read from its file (see logo_file.h) and decoded by Qt.
namespace hoopforge::window {

struct logo_reading {
    QImage image; // null when the logo could not be read
    QString why;  // then the cause, in words for the user
    // The most pixels the decoder was let work through: the larger of the
    // picture's screen and its first frame's extent; 0 when the file was
    // refused before decoding.
    std::int64_t decoded_pixels = 0;
};

logo_reading read_logo(const std::filesystem::path& file);

// The name as the user reads it; bytes the system's encoding cannot show
// become replacement characters here, never in the name that is opened.
QString shown_name(const std::string& native);
QString shown_name(const std::wstring& native);

} // namespace hoopforge::window
