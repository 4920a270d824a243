#include "programpicture.h"

#include <QFile>
#include <QImage>

#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>

namespace norix {

namespace {

constexpr int FileHeaderSize = 14;
constexpr int InfoHeaderSize = 40; // BITMAPINFOHEADER; later headers extend it
constexpr int LargestSide = 32768; // pixels: no picture of the program comes near

std::uint32_t le32(const uchar* at) {
    return at[0] | at[1] << 8 | at[2] << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}
std::uint16_t le16(const uchar* at) {
    return static_cast<std::uint16_t>(at[0] | at[1] << 8);
}

// An uncompressed 24-bit BMP, bottom-up or top-down, as the image the
// general reader makes of it; a null image for every other file.
QImage readUncompressed24BitBmp(const uchar* data, qsizetype size) {
    if (size < FileHeaderSize + InfoHeaderSize || data[0] != 'B' || data[1] != 'M')
        return {};
    const std::uint32_t pixelsAt = le32(data + 10);
    const std::uint32_t headerSize = le32(data + 14);
    const auto width = static_cast<std::int32_t>(le32(data + 18));
    const auto height = static_cast<std::int32_t>(le32(data + 22));
    if (headerSize < InfoHeaderSize || le16(data + 26) != 1 || le16(data + 28) != 24 ||
        le32(data + 30) != 0 || width <= 0 || width > LargestSide || height == 0 ||
        height > LargestSide || height < -LargestSide)
        return {};
    const int rows = height > 0 ? height : -height;
    const qsizetype stride = (static_cast<qsizetype>(width) * 3 + 3) / 4 * 4;
    if (pixelsAt < FileHeaderSize + headerSize || pixelsAt + stride * rows > size)
        return {};

    QImage image(width, rows, QImage::Format_RGB32);
    if (image.isNull())
        return {};
    for (int y = 0; y < rows; ++y) {
        // Rows are stored bottom-up unless the height is negative.
        const uchar* source = data + pixelsAt + stride * (height > 0 ? rows - 1 - y : y);
        auto* target = reinterpret_cast<QRgb*>(image.scanLine(y));
        int x = 0;
        if constexpr (std::endian::native == std::endian::little) {
            // A pixel's blue, green and red bytes are the low three bytes of
            // its 0xffRRGGBB value: four bytes read, the fourth (the next
            // pixel's blue) replaced by the opaque alpha. The row's last
            // pixel is left to the loop below, as its fourth byte may lie
            // beyond the file.
            for (; x + 1 < width; ++x, source += 3) {
                std::uint32_t bytes = 0;
                std::memcpy(&bytes, source, sizeof bytes);
                target[x] = bytes | 0xff000000u;
            }
        }
        for (; x < width; ++x, source += 3)
            target[x] = qRgb(source[2], source[1], source[0]);
    }
    const auto perMetreX = static_cast<int>(le32(data + 38));
    const auto perMetreY = static_cast<int>(le32(data + 42));
    if (perMetreX > 0 && perMetreY > 0) {
        image.setDotsPerMeterX(perMetreX);
        image.setDotsPerMeterY(perMetreY);
    }
    return image;
}

// The picture read straight into an image when it is an uncompressed 24-bit
// BMP, else a null image.
QImage readDirectly(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Mapped rather than read: the pixels are read once, straight from the
    // file's pages, without a copy of the whole file first.
    const qsizetype size = file.size();
    if (const uchar* mapped = size > 0 ? file.map(0, size) : nullptr) {
        QImage image = readUncompressed24BitBmp(mapped, size);
        file.unmap(const_cast<uchar*>(mapped));
        return image;
    }
    const QByteArray bytes = file.readAll();
    return readUncompressed24BitBmp(reinterpret_cast<const uchar*>(bytes.constData()),
                                    bytes.size());
}

} // namespace

QImage ReadProgramPicture(const QString& path) {
    QImage image = readDirectly(path);
    return image.isNull() ? QImage(path) : image;
}

QPixmap LoadProgramPicture(const QString& path) {
    QImage image = readDirectly(path);
    return image.isNull() ? QPixmap(path) : QPixmap::fromImage(std::move(image));
}

} // namespace norix
