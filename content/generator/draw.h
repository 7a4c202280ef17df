#pragma once
// Drawing of the textbook spreads with QPainter. Coordinates are image pixels of a 1404 x 1007 spread.

#include "book.h"
#include "writers.h"

#include <QImage>
#include <QPainter>

#include <string>
#include <vector>

namespace zorvel::content {

inline constexpr int kSpreadWidth = 1404;
inline constexpr int kSpreadHeight = 1007;
inline constexpr QRgb kPaper = 0xfffcf9f1; // page background

// A box drawn for a region: its rectangle in image pixels (right and bottom exclusive).
struct DrawnRegion {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    std::string english;
    std::string chinese;
    int unit = 0; // 0: the spread's unit
};

struct DrawnSpread {
    QImage image;                     // Format_RGB888, kSpreadWidth x kSpreadHeight
    std::vector<DrawnRegion> regions; // in reading order
};

DrawnSpread drawSpread(const SpreadPlan& plan);
QImage drawCover();

RgbImage toRgb(const QImage& image);
RgbaImage toRgba(const QImage& image);

// Small pieces of art shared with the form pictures.
void drawKid(QPainter& p, double x, double feetY, double scale, QColor shirt, QColor hair, bool girl,
             bool wave);
void drawScene(QPainter& p, const QRectF& panel, Scene scene, int variant);

} // namespace zorvel::content
