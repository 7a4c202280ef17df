#pragma once
// Shaped windows: the window keeps the pixels of a picture that are not white (RGB 255, 255, 255);
// white is transparent and mouse input there goes to what lies below.

#include <QString>

class QBitmap;
class QImage;
class QWidget;

namespace zorvel {

// The mask of a picture: set bits where the pixel is not white. A null image gives a null bitmap.
QBitmap maskFromImage(const QImage& image);

// Shapes the window from the picture; false (window left as it was) for a null image.
bool shapeWindowFromImage(QWidget* window, const QImage& image);

// Shapes the window from a picture file or a Qt resource path (":/..."). Masks are cached by path, so a
// second window shaped from the same file does not scan the picture again. False when the picture
// cannot be read (a FIFO or device in its place included, without waiting); the window keeps its shape then.
bool shapeWindowFromFile(QWidget* window, const QString& path);

// Scans the picture into that cache ahead of the window it shapes; safe on any thread.
void prepareWindowShape(const QString& path);

} // namespace zorvel
