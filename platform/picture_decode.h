#pragma once
// Turning picture bytes into images ready to paint. Both functions touch no widget and may run on any
// thread, so that pages can be prepared off the window thread.

#include <QImage>
#include <QSize>

#include <span>

namespace zorvel {

// The picture in 32-bit form (QImage::Format_RGB32, or ARGB32 for pictures with transparency). JPEG is
// decoded by libjpeg-turbo straight into 32-bit pixels; other formats (PNG, GIF, BMP) and JPEGs it cannot
// decode (CMYK) go through Qt's readers. Null for empty, damaged or unknown bytes and for pictures larger
// than 16384 pixels on a side; never ends the program.
// With threads above 1, a baseline JPEG of enough rows is decoded in that many horizontal bands at once,
// each on a thread (the calling thread takes the first): the image is the same to the bit, sooner, at the
// cost of the other bands each entropy-decoding the rows above it. For the window thread when it waits.
QImage decodePicture(std::span<const unsigned char> bytes, int threads = 1);

// The picture smoothly scaled to size (its aspect not kept), as the picture box shows it.
QImage scalePicture(const QImage& picture, QSize size);

// Bands of a page decoded while the learner waits for it (see decodePicture): three gave the most here.
inline constexpr int kPageDecodeThreads = 3;

// A page image as its page picture box shows it: decoded in bands and scaled to the box's client size.
// Null for bytes that do not decode. For the window thread, which waits for it.
QImage pagePicture(std::span<const unsigned char> bytes, QSize clientSize);

} // namespace zorvel
