// Hoopforge: the Qt window's logo pictures, read with logo_file's checks and decoded by Qt
#include "window/logo_picture.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImageReader>

namespace hoopforge::window {

logo_reading read_logo(const std::filesystem::path& file)
{
    const logo_file read = read_logo_file(file);
    if (!read.why.empty())
        return {QImage(), QString::fromLocal8Bit(read.why), 0};
    QByteArray bytes = QByteArray::fromRawData(read.bytes.data(), static_cast<qsizetype>(read.bytes.size()));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "gif");
    reader.setDecideFormatFromContent(false);
    logo_reading reading {reader.read(), {}, read.decoded_pixels};
    if (reading.image.isNull())
        reading.why = QString::fromStdString(damaged(reader.errorString().toStdString()));
    return reading;
}

QString shown_name(const std::string& native)
{
    return QFile::decodeName(QByteArray::fromStdString(native));
}

QString shown_name(const std::wstring& native)
{
    return QString::fromStdWString(native);
}

} // namespace hoopforge::window
