/*
 * Draws, with QPainter, the fixed pictures used by the reader's and the tool's forms: navigation
 * and unit buttons, icons, the splash, the cover panel, answer marks, the main window's shape and
 * an annotated help picture. Each helper paints one QImage, mostly on a transparent ARGB32 canvas,
 * and places its captions with fitText so that every label shrinks to its box. writeFormPictures
 * writes the splash as a GIF and the other pictures as PNGs into one folder, recording each
 * attempted file name. markImageGroup turns the three marks into masked RGBA pictures for
 * writeMarkGroup, and drawMainWindowShape is returned as an image for the caller to use.
 */
#include "forms.h"

#include "draw.h"
#include "writers.h"

#include "common/image_list.h"

#include <QFont>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <functional>

namespace zorvel::content {
namespace {

// Dark text colour for the help picture's small labels, table cells and caption boxes.
const QColor kInk(52, 58, 72);

// Sizes are set in pixels, not points, so every text size below is measured in image pixels
// whatever the screen. The two families are a fallback list, so the Chinese captions still have a
// font to draw with.
QFont font(int pixelSize, bool bold = false) {
    QFont f;
    f.setFamilies({QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("DejaVu Sans")});
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

// The default fill is transparent, so the corners outside rounded shapes stay see-through once the
// image is saved as a PNG.
QImage canvas(int w, int h, QColor fill = Qt::transparent) {
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(fill);
    return image;
}

// Fits the text into the rectangle by shrinking the font.
void fitText(QPainter& p, const QRectF& r, const QString& text, int maxPixel, bool bold, QColor colour) {
    // Steps down one pixel at a time from maxPixel until the text's width fits and its line height
    // is at most the box height plus 2. The loop stops at 7 whether or not the text fits, so a
    // very long text may be drawn wider than its box.
    int size = maxPixel;
    while (size > 7) {
        const QFontMetrics fm(font(size, bold));
        // The two pixels of slack keep a size whose line height just overshoots a thin box. An
        // example is the 16-pixel-high text area that glossyButton leaves on a 19-pixel button.
        if (fm.horizontalAdvance(text) <= r.width() && fm.height() <= r.height() + 2) {
            break;
        }
        --size;
    }
    p.setFont(font(size, bold));
    p.setPen(colour);
    p.drawText(r, Qt::AlignCenter, text);
}

// A glossy pill: a vertical gradient from lighter to base to darker, then a translucent white band
// over the top 42% as the shine. The white caption is capped at 55% of the height, so for h = 21
// it starts at 11 pixels.
QImage glossyButton(int w, int h, const QString& text, QColor base, double radius) {
    QImage image = canvas(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the one-pixel outline on pixel centres, so antialiasing draws it
    // sharp rather than smeared over two pixels.
    const QRectF r(0.5, 0.5, w - 1.0, h - 1.0);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, base.lighter(135));
    g.setColorAt(0.5, base);
    g.setColorAt(1, base.darker(125));
    p.setPen(QPen(base.darker(150), 1));
    p.setBrush(g);
    p.drawRoundedRect(r, radius, radius);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 60));
    p.drawRoundedRect(QRectF(2, 1.5, w - 4.0, h * 0.42), radius * 0.8, radius * 0.8);
    fitText(p, r.adjusted(3, 1, -3, -1), text, static_cast<int>(h * 0.55), true, Qt::white);
    return image;
}

// A navigation button of 70 x 50: an arrow symbol over its caption.
QImage navigationButton(int w, int h, const QString& symbol, const QString& caption, QColor base) {
    QImage image = canvas(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(1, 1, w - 2.0, h - 2.0);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, base.lighter(140));
    g.setColorAt(1, base.darker(115));
    p.setPen(QPen(base.darker(150), 1.5));
    p.setBrush(g);
    p.drawRoundedRect(r, 12, 12);
    // The symbol gets the upper half, at up to 22 pixels. The caption fills the lower 46%, at up
    // to 15 pixels, and both are shrunk by fitText to the button's width.
    fitText(p, QRectF(0, 2, w, h * 0.5), symbol, 22, true, Qt::white);
    fitText(p, QRectF(0, h * 0.5, w, h * 0.46), caption, 15, true, Qt::white);
    return image;
}

// A 9 x 9 red triangle pointing up, on an opaque white background. Row y covers the columns from
// (9 - counts[y]) / 2 up to, but not including, (9 + counts[y]) / 2. A count of 3 gives columns 3
// to 5, and a count of 9 gives the whole row.
QImage marker() {
    QImage image(9, 9, QImage::Format_ARGB32);
    image.fill(Qt::white);
    const int counts[9] = {1, 1, 3, 3, 5, 5, 7, 7, 9};
    for (int y = 0; y < 9; ++y) {
        for (int x = (9 - counts[y]) / 2; x < (9 + counts[y]) / 2; ++x) {
            image.setPixel(x, y, qRgb(255, 0, 0));
        }
    }
    return image;
}

// A 17-pixel-wide vertical strip, darkest along its centre column. At x = 8, d is 0 and v = 236 -
// 64 * 40 / 64 = 196; at the edges, d is 8 and v = 236. The blue channel is 4 lower, which gives a
// warm grey.
QImage seam() {
    QImage image(17, 668, QImage::Format_ARGB32);
    for (int x = 0; x < 17; ++x) {
        const int d = std::abs(x - 8);
        const int v = 236 - (8 - d) * (8 - d) * 40 / 64;
        for (int y = 0; y < 668; ++y) {
            image.setPixel(x, y, qRgb(v, v, v - 4));
        }
    }
    return image;
}

QImage balloonIcon() {
    QImage image = canvas(30, 33);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(1.5, 1.5, 27, 22), 8, 8);
    QPolygonF tail;
    tail << QPointF(8, 22) << QPointF(6, 31) << QPointF(16, 22);
    path.addPolygon(tail);
    // Simplifying merges the rounded body and the tail into one outline, so no stroke is drawn
    // across the place where the tail joins the body.
    path = path.simplified();
    p.setPen(QPen(QColor(40, 110, 190), 1.5));
    p.setBrush(QColor(255, 248, 200));
    p.drawPath(path);
    fitText(p, QRectF(2, 2, 26, 21), QStringLiteral("中"), 16, true, QColor(200, 60, 40));
    return image;
}

// kind indexes the three-element colour and caption arrays, so only 0 (tick), 1 (cross) and 2
// (question mark) are valid. The opaque white background is kept on purpose: markImageGroup masks
// exactly that white.
QImage mark(int kind) {
    QImage image = canvas(128, 144, Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor colours[] = {QColor(60, 170, 80), QColor(220, 60, 60), QColor(180, 186, 196)};
    p.setPen(QPen(colours[kind].darker(120), 4));
    // The grey of kind 2 is lightened less (115 instead of 160), so its pale fill still shows
    // against white.
    p.setBrush(colours[kind].lighter(kind == 2 ? 115 : 160));
    p.drawEllipse(QPointF(64, 64), 54, 54);
    p.setPen(QPen(colours[kind], 12, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (kind == 0) {
        p.drawPolyline(QPolygonF({QPointF(36, 66), QPointF(56, 88), QPointF(94, 42)}));
    } else if (kind == 1) {
        p.drawLine(QPointF(42, 42), QPointF(86, 86));
        p.drawLine(QPointF(86, 42), QPointF(42, 86));
    } else {
        fitText(p, QRectF(20, 20, 88, 88), QStringLiteral("?"), 64, true, Qt::white);
    }
    const QString captions[] = {QStringLiteral("答对了"), QStringLiteral("再想想"), QStringLiteral("请选择")};
    fitText(p, QRectF(0, 120, 128, 24), captions[kind], 18, true, colours[kind].darker(130));
    return image;
}

// A tag hanging on a short cord from the top centre. The cord runs from y 0 to 14 and the body
// starts at y 14, with a white dash and a caption on the body.
QImage minimizeButton() {
    QImage image = canvas(56, 72);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(150, 120, 70), 2));
    p.drawLine(QPointF(28, 0), QPointF(28, 14));
    QLinearGradient g(QPointF(0, 14), QPointF(0, 70));
    g.setColorAt(0, QColor(255, 214, 90));
    g.setColorAt(1, QColor(236, 160, 40));
    p.setBrush(g);
    p.setPen(QPen(QColor(180, 110, 20), 1.5));
    p.drawRoundedRect(QRectF(4, 14, 48, 56), 12, 12);
    p.setPen(QPen(Qt::white, 5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(16, 36), QPointF(40, 36));
    fitText(p, QRectF(4, 46, 48, 20), QStringLiteral("最小化"), 13, true, Qt::white);
    return image;
}

QImage shopIcon() {
    QImage image = canvas(29, 31);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(200, 70, 40), 2));
    p.setBrush(Qt::NoBrush);
    // QPainter arc angles are in sixteenths of a degree. A start of 0 with a span of 180 * 16
    // draws the upper half circle, which serves as the bag's handle above the body.
    p.drawArc(QRectF(8, 2, 13, 14), 0, 180 * 16);
    p.setBrush(QColor(240, 110, 60));
    p.drawRoundedRect(QRectF(3, 9, 23, 20), 4, 4);
    fitText(p, QRectF(3, 11, 23, 16), QStringLiteral("购"), 13, true, Qt::white);
    return image;
}

QImage wechatCard() {
    QImage image = canvas(126, 120);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 150, 70), 2));
    p.setBrush(QColor(240, 252, 240));
    p.drawRoundedRect(QRectF(1, 1, 124, 118), 14, 14);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 180, 80));
    // Two overlapping round speech bubbles, the darker one with a tail. The four white dots that
    // follow are their eyes: two for each bubble.
    p.drawEllipse(QPointF(52, 42), 26, 21);
    p.drawPolygon(QPolygonF({QPointF(36, 56), QPointF(32, 70), QPointF(48, 60)}));
    p.setBrush(QColor(120, 210, 130));
    p.drawEllipse(QPointF(80, 54), 22, 18);
    p.setBrush(Qt::white);
    for (const QPointF c : {QPointF(44, 40), QPointF(60, 40), QPointF(74, 53), QPointF(86, 53)}) {
        p.drawEllipse(c, 3, 3);
    }
    fitText(p, QRectF(4, 78, 118, 20), QStringLiteral("关注公众号"), 16, true, QColor(30, 120, 50));
    fitText(p, QRectF(4, 97, 118, 18), QStringLiteral("每天学一句英语"), 13, false, QColor(70, 110, 80));
    return image;
}

// One picture serves two buttons: red for exit and blue for about, with the same gradient box and
// a caption strip at the bottom.
QImage toolButton(bool exit) {
    QImage image = canvas(45, 44);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor base = exit ? QColor(220, 80, 70) : QColor(60, 130, 210);
    QLinearGradient g(QPointF(0, 0), QPointF(0, 44));
    g.setColorAt(0, base.lighter(135));
    g.setColorAt(1, base.darker(115));
    p.setPen(QPen(base.darker(150), 1.5));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(1, 1, 43, 42), 10, 10);
    if (exit) {
        p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap));
        // The arc starts at 120 degrees and sweeps 300 degrees, ending at 60 degrees. This leaves
        // a 60-degree gap centred on the top, where the vertical stroke of the power symbol goes.
        p.drawArc(QRectF(13, 6, 19, 19), 120 * 16, 300 * 16);
        p.drawLine(QPointF(22.5, 4), QPointF(22.5, 15));
    } else {
        fitText(p, QRectF(1, 2, 43, 24), QStringLiteral("?"), 22, true, Qt::white);
    }
    fitText(p, QRectF(1, 27, 43, 15), exit ? QStringLiteral("退出") : QStringLiteral("关于"), 12, true,
            Qt::white);
    return image;
}

// unit is 1-based and indexes the six colours and numerals through unit - 1, so only 1 to 6 are
// valid. For example, unit 3 takes names[2] and colours[2].
QImage unitButton(int unit) {
    const QColor colours[] = {QColor(60, 141, 222),  QColor(232, 115, 74), QColor(76, 175, 80),
                              QColor(142, 107, 209), QColor(216, 154, 30), QColor(42, 157, 143)};
    const QString names[] = {QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三"),
                             QStringLiteral("四"), QStringLiteral("五"), QStringLiteral("六")};
    return glossyButton(104, 40, QStringLiteral("第") + names[unit - 1] + QStringLiteral("单元"),
                        colours[unit - 1], 12);
}

QImage splash() {
    // RGB32 and opaque, because the splash is written as a GIF through toRgb. Pixels outside the
    // rounded shape stay plain white.
    QImage image(630, 388, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(6, 6, 618, 376), 46, 46);
    QLinearGradient g(QPointF(0, 6), QPointF(0, 382));
    g.setColorAt(0, QColor(86, 170, 240));
    g.setColorAt(1, QColor(176, 226, 252));
    p.setPen(QPen(QColor(40, 110, 180), 4));
    p.setBrush(g);
    p.drawPath(shape);
    // an open book
    p.setPen(QPen(QColor(60, 90, 130), 2));
    p.setBrush(QColor(255, 250, 236));
    p.drawPolygon(QPolygonF({QPointF(60, 110), QPointF(150, 96), QPointF(150, 236), QPointF(60, 250)}));
    p.drawPolygon(QPolygonF({QPointF(240, 110), QPointF(150, 96), QPointF(150, 236), QPointF(240, 250)}));
    p.setPen(QPen(QColor(170, 180, 200), 3));
    for (int i = 0; i < 5; ++i) {
        // Each ruled line is 10 pixels higher at its spine end, so the text lines on both pages
        // follow the tilt of the book's polygons.
        p.drawLine(QPointF(74, 128 + i * 22), QPointF(138, 118 + i * 22));
        p.drawLine(QPointF(162, 118 + i * 22), QPointF(226, 128 + i * 22));
    }
    drawKid(p, 300, 262, 120, QColor(240, 110, 90), QColor(70, 50, 40), true, true);
    p.setPen(QColor(255, 255, 255));
    p.setFont(font(54, true));
    p.drawText(QRectF(330, 70, 280, 80), Qt::AlignCenter, QStringLiteral("Zorvel"));
    p.setFont(font(40, true));
    p.drawText(QRectF(330, 140, 280, 60), Qt::AlignCenter, QStringLiteral("英语点读"));
    p.setPen(QColor(30, 70, 120));
    p.setFont(font(20));
    p.drawText(QRectF(330, 200, 280, 40), Qt::AlignCenter, QStringLiteral("Happy English · 快乐英语"));
    // the loading text lies on this plain bar
    p.setPen(QPen(QColor(60, 130, 200), 2));
    p.setBrush(QColor(236, 246, 255));
    p.drawRoundedRect(QRectF(124, 280, 448, 52), 16, 16);
    // Painting is ended explicitly before the image is returned.
    p.end();
    return image;
}

QImage pageForm() {
    // 990 x 671 is the size that helpPicture treats as the tool's client area when it scales by
    // 2/3.
    QImage image(990, 671, QImage::Format_ARGB32);
    image.fill(QColor(236, 242, 248));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 30));
    // A translucent dark rectangle offset by 10 pixels sits under both pages as a drop shadow. The
    // pages are drawn over it, meeting at x 495.
    p.drawRoundedRect(QRectF(160, 110, 690, 470), 20, 20);
    p.setPen(QPen(QColor(120, 140, 170), 2));
    p.setBrush(QColor(255, 252, 242));
    p.drawRoundedRect(QRectF(150, 100, 345, 460), 14, 14);
    p.drawRoundedRect(QRectF(495, 100, 345, 460), 14, 14);
    p.setPen(QPen(QColor(210, 214, 222), 6, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 8; ++i) {
        // The line lengths vary with i: left-page lines are shortened by 0, 30 or 60 pixels, and
        // right-page lines by 0 or 40. This makes them look like ragged lines of text.
        p.drawLine(QPointF(190, 300 + i * 30), QPointF(455 - (i % 3) * 30, 300 + i * 30));
        p.drawLine(QPointF(535, 160 + i * 30), QPointF(800 - (i % 2) * 40, 160 + i * 30));
    }
    drawScene(p, QRectF(185, 130, 275, 150), Scene::Park, 1);
    p.setPen(QColor(60, 90, 140));
    p.setFont(font(30, true));
    p.drawText(QRectF(0, 590, 990, 50), Qt::AlignCenter, QStringLiteral("Happy English  快乐英语"));
    return image;
}

QImage coverPanel() {
    QImage image(896, 617, QImage::Format_ARGB32);
    // An opaque yellow panel with titles at the top, a scene in the lower half and a footer line.
    image.fill(QColor(255, 255, 125));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(220, 90, 50));
    p.setFont(font(64, true));
    p.drawText(QRectF(0, 34, 896, 90), Qt::AlignCenter, QStringLiteral("Happy English"));
    p.setPen(QColor(40, 80, 130));
    p.setFont(font(36, true));
    p.drawText(QRectF(0, 120, 896, 56), Qt::AlignCenter, QStringLiteral("快乐英语  五年级"));
    p.setFont(font(22));
    p.setPen(QColor(90, 90, 60));
    p.drawText(QRectF(0, 180, 896, 40), Qt::AlignCenter,
               QStringLiteral("Zorvel英语点读 · 点一点，听一听，说一说"));
    // the exit button lies at (330, 256); nothing is drawn behind it
    drawScene(p, QRectF(60, 318, 776, 250), Scene::Goodbye, 2);
    p.setPen(QColor(120, 110, 60));
    p.setFont(font(16));
    p.drawText(QRectF(0, 578, 896, 30), Qt::AlignCenter,
               QStringLiteral("本课件的课文和图片为示例内容 · 按“后页”开始学习"));
    return image;
}

// The help picture shows the tool with this row of the page selected: the markers and the frame around
// its box, its texts in the input panel.
const char* const kHelpSentence = "Good morning, boys and girls.";
// This many rows are shown in the help picture's table, and only they are searched for
// kHelpSentence.
constexpr std::size_t kHelpListRows = 3;

// Empty when the page has no region kHelpSentence among its first kHelpListRows rows.
QImage helpPicture(const QImage& page, const std::vector<RegionRecord>& regions) {
    // With no regions, listed is 0 and the loop ends at once with selected == listed, so the empty
    // image is returned. writeFormPictures then reports failure for the help picture.
    const std::size_t listed = std::min(regions.size(), kHelpListRows);
    std::size_t selected = 0;
    while (selected < listed && regions[selected].english != kHelpSentence) {
        ++selected;
    }
    if (selected == listed) {
        return {};
    }
    const RegionRecord& sentence = regions[selected];
    QImage image(1004, 774, QImage::Format_ARGB32);
    image.fill(QColor(246, 248, 240));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // the tool's window in miniature: page box 660 x 448 (scale 2/3 of the 990 x 671 client area)
    const QRectF window(14, 14, 700, 560);
    p.setPen(QPen(QColor(120, 130, 140), 2));
    p.setBrush(QColor(220, 228, 236));
    p.drawRoundedRect(window, 8, 8);
    // The page box is 660 x 448, which is 990 x 671 times 2/3 (447.3 rounded up). The page image
    // is scaled into it.
    const QRectF pageBox(24, 24, 660, 448);
    p.drawImage(pageBox, page);
    p.setPen(QPen(QColor(80, 80, 80), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(pageBox);
    // The corner markers around the sentence's box, the frame between them and the input panel, drawn
    // as the tool draws and places them (its form's sizes and places), at the miniature's scale: the
    // page box's client pixels times kMini.
    constexpr double kMini = 2.0 / 3;
    // Maps a rectangle given in client pixels to miniature coordinates relative to origin. For
    // example, client x = 300 from the page box's origin becomes 24 + 200 = 224.
    auto mini = [&](QPointF origin, double x, double y, double w, double h) {
        return QRectF(origin.x() + x * kMini, origin.y() + y * kMini, w * kMini, h * kMini);
    };
    // (X1, Y1) is the top-left marker's bottom-right corner, (X2, Y2) the bottom-right marker's top-left.
    const QPointF topLeft = mini(pageBox.topLeft(), sentence.x1, sentence.y1, 0, 0).topLeft();
    const QPointF bottomRight = mini(pageBox.topLeft(), sentence.x2, sentence.y2, 0, 0).topLeft();
    auto markerBox = [&](const QRectF& box, const QString& text) {
        p.fillRect(box, QColor(0, 0, 128));
        p.fillRect(box.adjusted(3, 3, -3, -3), QColor(255, 255, 0));
        fitText(p, box.adjusted(3, 3, -3, -3), text, 11, false, Qt::black);
    };
    // The frame: four black lines two pixels thick, the top and left ones starting at (X1, Y1), the
    // bottom and right ones on Y2 and X2, where the bottom-right marker begins.
    const double frameWidth = bottomRight.x() - topLeft.x();
    const double frameHeight = bottomRight.y() - topLeft.y();
    p.fillRect(QRectF(topLeft.x(), topLeft.y(), frameWidth, 2), Qt::black);
    p.fillRect(QRectF(topLeft.x(), bottomRight.y(), frameWidth, 2), Qt::black);
    p.fillRect(QRectF(topLeft.x(), topLeft.y(), 2, frameHeight), Qt::black);
    p.fillRect(QRectF(bottomRight.x(), topLeft.y(), 2, frameHeight), Qt::black);
    // Unticked, 输入框跟随 puts the panel into the wide strip at (85, 610) over the foot of the page.
    const QRectF strip = mini(pageBox.topLeft(), 85, 610, 784, 63).intersected(pageBox);
    p.setPen(QPen(QColor(0, 0, 128), 2, Qt::DashLine));
    p.setBrush(QColor(240, 240, 240, 200));
    p.drawRect(strip.adjusted(1, 1, -1, -1));
    fitText(p, strip, QStringLiteral("不勾选“输入框跟随”时，输入框移到这里"), 14, true, QColor(0, 0, 128));
    // Ticked, the panel follows the bottom-right marker: 304 to its left, 3 below its top.
    const QPointF panel(bottomRight.x() - 304 * kMini, bottomRight.y() + 3 * kMini);
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.setBrush(QColor(240, 240, 240));
    p.drawRect(mini(panel, 0, 0, 392, 59));
    const QRectF english = mini(panel, 36, 6, 227, 23);
    const QRectF chinese = mini(panel, 36, 30, 227, 23);
    const QRectF pageCombo = mini(panel, 269, 31, 70, 23);
    const QRectF add = mini(panel, 350, 5, 35, 20);
    const QRectF modify = mini(panel, 350, 32, 35, 20);
    p.setBrush(Qt::white);
    p.drawRect(english);
    p.drawRect(chinese);
    p.drawRect(pageCombo);
    fitText(p, mini(panel, 4, 10, 29, 19), QStringLiteral("英文"), 10, false, kInk);
    fitText(p, mini(panel, 4, 32, 29, 19), QStringLiteral("中文"), 10, false, kInk);
    fitText(p, english.adjusted(2, 0, -2, 0), QString::fromStdString(sentence.english), 10, false, kInk);
    fitText(p, chinese.adjusted(2, 0, -2, 0), QString::fromStdString(sentence.chinese), 10, false, kInk);
    fitText(p, mini(panel, 270, 11, 30, 15), QStringLiteral("页码"), 10, false, kInk);
    fitText(p, pageCombo, QStringLiteral("2 ▾"), 10, false, kInk);
    p.setBrush(QColor(225, 232, 245));
    p.drawRoundedRect(add, 3, 3);
    p.drawRoundedRect(modify, 3, 3);
    fitText(p, add, QStringLiteral("添加"), 10, false, kInk);
    fitText(p, modify, QStringLiteral("修改"), 10, false, kInk);
    // The markers are drawn after the frame and the panel, so they sit on top of both. The
    // top-left marker is built backwards from topLeft, so that point is its bottom-right corner.
    markerBox(QRectF(topLeft - QPointF(37 * kMini, 33 * kMini), QSizeF(37 * kMini, 33 * kMini)),
              QStringLiteral("左上"));
    markerBox(QRectF(bottomRight, QSizeF(37 * kMini, 33 * kMini)), QStringLiteral("右下"));
    // exit and about buttons on the page
    const QImage exitButton = toolButton(true);
    const QImage aboutButton = toolButton(false);
    // The 45 x 44 tool buttons are drawn at about 2/3 scale (30 x 29), inside the page box's right
    // edge.
    p.drawImage(QRectF(652, 25, 30, 29), exitButton);
    p.drawImage(QRectF(652, 62, 30, 29), aboutButton);
    // list of rows, check box and reset button
    const QRectF list(24, 478, 478, 86);
    p.setPen(QPen(QColor(120, 120, 120), 1));
    p.setBrush(Qt::white);
    p.drawRect(list);
    p.setBrush(QColor(232, 236, 242));
    p.drawRect(QRectF(24, 478, 478, 14));
    const char* const headers[] = {"ID", "课文页码", "英文", "中文", "X1", "Y1", "X2", "Y2"};
    // The column widths add up to 476. Starting at x 26, the columns end at 502, which is the
    // list's right edge (24 + 478).
    const double widths[] = {26, 40, 160, 110, 30, 30, 40, 40};
    double hx = 26;
    for (int i = 0; i < 8; ++i) {
        fitText(p, QRectF(hx, 478, widths[i], 14), QString::fromUtf8(headers[i]), 9, false, kInk);
        hx += widths[i];
    }
    // The page's first rows; the page's rows come first in the table, so their IDs count from 1.
    auto rowTop = [](std::size_t row) { return 493.0 + static_cast<double>(row) * 16; };
    for (std::size_t r = 0; r < listed; ++r) {
        const RegionRecord& region = regions[r];
        // The highlight is drawn before the row's cells, so their text sits on top of it.
        if (r == selected) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(190, 215, 245));
            p.drawRect(QRectF(25, rowTop(r), 476, 15));
        }
        const std::string cells[8] = {std::to_string(r + 1),
                                      std::to_string(region.page),
                                      region.english,
                                      region.chinese,
                                      std::to_string(region.x1),
                                      std::to_string(region.y1),
                                      std::to_string(region.x2),
                                      std::to_string(region.y2)};
        double x = 26;
        for (int i = 0; i < 8; ++i) {
            fitText(p, QRectF(x, rowTop(r), widths[i], 15), QString::fromStdString(cells[i]), 9, false, kInk);
            x += widths[i];
        }
    }
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.setBrush(Qt::white);
    // An empty box with two strokes drawn inside it, so the check box appears ticked.
    p.drawRect(QRectF(520, 482, 12, 12));
    p.drawLine(QPointF(522, 488), QPointF(525, 492));
    p.drawLine(QPointF(525, 492), QPointF(531, 483));
    fitText(p, QRectF(534, 480, 62, 16), QStringLiteral("输入框跟随"), 11, false, kInk);
    p.setBrush(QColor(225, 232, 245));
    p.drawRoundedRect(QRectF(510, 502, 100, 20), 4, 4);
    fitText(p, QRectF(510, 502, 100, 20), QStringLiteral("定位框复位"), 11, false, kInk);

    // captions with arrows
    struct Caption {
        QPointF target;
        QRectF box;
        const char* text;
    };
    // The arrow targets are computed from the geometry above, so the arrows follow the selected
    // row, the markers and the panel. The first one points at the middle of the top-left marker's
    // top edge, and the fourth at the vertical middle of the selected row.
    const Caption captions[] = {
        {topLeft - QPointF(37 * kMini / 2, 33 * kMini), QRectF(730, 20, 262, 78),
         "① 拖动“左上”“右下”两个方块，黑线框住一句英文"},
        {QPointF(add.right(), add.center().y()), QRectF(730, 108, 262, 78),
         "② 输入英文和中文，按“添加”保存为一条点读"},
        {QPointF(pageCombo.center().x(), pageCombo.bottom()), QRectF(730, 196, 262, 64),
         "③ 在“页码”中选择要制作的课文页"},
        {QPointF(200, rowTop(selected) + 7), QRectF(730, 270, 262, 92),
         "④ 在列表中选中一行，方块和文字随之载入；改好位置和文字后按“修改”"},
        {QPointF(300, 540), QRectF(730, 372, 262, 78), "⑤ 在列表上按鼠标右键，可删除选中的一行"},
        {QPointF(560, 512), QRectF(730, 460, 262, 64), "⑥ “定位框复位”把两个方块放回原处"},
        {QPointF(526, 488), QRectF(730, 534, 262, 92),
         "⑦ 勾选“输入框跟随”，输入框随“右下”方块移动；不勾选则移到页面底部的宽条"},
    };
    for (const Caption& c : captions) {
        p.setPen(QPen(QColor(220, 60, 40), 2.5, Qt::SolidLine, Qt::RoundCap));
        const QPointF from(c.box.left(), c.box.center().y());
        p.drawLine(from, c.target);
        const QLineF line(c.target, from);
        // The angle is that of the direction from the target back towards the box. The two head
        // points lie 12 pixels out at ±0.4 radians, so the triangle's tip is on the target and it
        // opens towards the line.
        const double angle = std::atan2(line.dy(), line.dx());
        QPolygonF head;
        head << c.target << c.target + QPointF(std::cos(angle + 0.4) * 12, std::sin(angle + 0.4) * 12)
             << c.target + QPointF(std::cos(angle - 0.4) * 12, std::sin(angle - 0.4) * 12);
        p.setBrush(QColor(220, 60, 40));
        p.drawPolygon(head);
        p.setPen(QPen(QColor(200, 150, 40), 1.5));
        p.setBrush(QColor(255, 246, 196));
        p.drawRoundedRect(c.box, 8, 8);
        p.setPen(kInk);
        p.setFont(font(17, true));
        // Caption texts wrap inside the box, with 10 pixels of side margin and 6 of top and bottom
        // margin.
        p.drawText(c.box.adjusted(10, 6, -10, -6), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
                   QString::fromUtf8(c.text));
    }
    p.setPen(QColor(40, 90, 40));
    p.setFont(font(22, true));
    p.drawText(QRectF(14, 600, 980, 40), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("制作点读的步骤"));
    p.setFont(font(18));
    p.setPen(kInk);
    // The closing instructions fill the rest of the 774-pixel height under the heading.
    p.drawText(QRectF(14, 640, 980, 120), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
               QStringLiteral(
                   "选页码 → 拖动两个方块框住句子 → 输入英文和中文 → 按“添加”。"
                   "做好的点读在主程序中翻到这一页就能点击朗读。\n"
                   "在课文图片上按鼠标右键，弹出“帮助”菜单：“关于”打开本说明，“退出程序”直接关闭本工具。"));
    return image;
}

} // namespace

QImage drawMainWindowShape() {
    // Opaque, with white outside the shape. The outline is a 24-pixel rounded rectangle united
    // with an 80 x 96 square at the top right, so that corner stays square where the minimise tag
    // hangs.
    QImage image(1024, 765, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(0, 0, 1024, 765), 24, 24);
    QPainterPath tab; // the minimise button hangs in the top right corner
    tab.addRect(QRectF(944, 0, 80, 96));
    shape = shape.united(tab);
    QLinearGradient g(QPointF(0, 0), QPointF(0, 765));
    g.setColorAt(0, QColor(70, 150, 210));
    g.setColorAt(1, QColor(40, 110, 170));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(shape);
    // a light strip behind the controls, so that the transparent captions stay readable
    p.setBrush(QColor(232, 242, 250));
    p.drawRoundedRect(QRectF(8, 690, 1008, 68), 12, 12);
    // the page box frame
    p.setBrush(QColor(255, 252, 242));
    p.drawRoundedRect(QRectF(10, 9, 1004, 685), 8, 8);
    p.end();
    return image;
}

std::vector<std::uint8_t> markImageGroup() {
    std::vector<RgbaPicture> marks;
    for (int kind = 0; kind < 3; ++kind) {
        // Pixels are copied one row at a time through constScanLine, because a row in memory may
        // be longer than width pixels. They are stored in row-major order as 0xAARRGGBB values.
        const QImage image = mark(kind).convertToFormat(QImage::Format_ARGB32);
        RgbaPicture picture{image.width(), image.height(), {}};
        for (int y = 0; y < image.height(); ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                // exact white is background: masked, so that the reader's white shows through
                picture.pixels.push_back(row[x] == 0xFFFFFFFFu ? 0x00FFFFFFu : row[x]);
            }
        }
        marks.push_back(std::move(picture));
    }
    return writeMarkGroup(marks);
}

bool writeFormPictures(const std::filesystem::path& folder, const QImage& page,
                       const std::vector<RegionRecord>& pageRegions, std::vector<std::string>& names) {
    std::error_code error;
    // The error_code overload reports a failure here instead of throwing. The error is not read,
    // so a missing folder shows up only as failed writes.
    std::filesystem::create_directories(folder, error);
    // The name is recorded before writing. A null image, such as an empty help picture, returns
    // false without writing anything.
    auto png = [&](const std::string& name, const QImage& image) {
        names.push_back(name);
        return !image.isNull() && writePng(folder / name, toRgba(image));
    };
    // The splash goes through toRgb and is written as a GIF. Its name is recorded whether or not
    // that write succeeded.
    bool ok = writeGif(folder / "splash.gif", toRgb(splash()));
    names.push_back("splash.gif");
    // Because of the && short-circuit, after the first failure the remaining png calls are never
    // made. Their files are then neither written nor added to names.
    ok = ok && png("page_form.png", pageForm());
    ok = ok && png("cover.png", coverPanel());
    ok = ok && png("seam.png", seam());
    ok = ok && png("marker.png", marker());
    ok = ok && png("balloon_icon.png", balloonIcon());
    const QColor nav(58, 130, 200);
    ok = ok &&
         png("button_first.png", navigationButton(70, 50, QStringLiteral("|◀"), QStringLiteral("首页"), nav));
    ok = ok &&
         png("button_prev.png", navigationButton(70, 50, QStringLiteral("◀"), QStringLiteral("前页"), nav));
    ok = ok &&
         png("button_next.png", navigationButton(70, 50, QStringLiteral("▶"), QStringLiteral("后页"), nav));
    ok = ok &&
         png("button_last.png", navigationButton(70, 50, QStringLiteral("▶|"), QStringLiteral("尾页"), nav));
    ok = ok &&
         png("button_goto.png", navigationButton(70, 50, QStringLiteral("↪"), QStringLiteral("转到"), nav));
    ok = ok && png("button_exit2.png", navigationButton(80, 50, QStringLiteral("✕"), QStringLiteral("退出"),
                                                        QColor(214, 80, 70)));
    ok = ok &&
         png("button_chinese.png", glossyButton(67, 19, QStringLiteral("中文翻译"), QColor(230, 120, 60), 6));
    ok = ok &&
         png("button_listen.png", glossyButton(72, 21, QStringLiteral("听音找词"), QColor(70, 160, 90), 6));
    ok = ok && png("button_seechinese.png",
                   glossyButton(67, 19, QStringLiteral("看中找英"), QColor(140, 100, 200), 6));
    ok = ok && png("button_dictation.png",
                   glossyButton(85, 21, QStringLiteral("单词听写"), QColor(60, 130, 210), 6));
    ok = ok && png("button_simpletest.png",
                   glossyButton(85, 21, QStringLiteral("简单测试"), QColor(210, 150, 30), 6));
    ok = ok && png("button_minimize.png", minimizeButton());
    // Writes unit_1.png to unit_6.png, one for each value that unitButton accepts.
    for (int unit = 1; unit <= 6; ++unit) {
        ok = ok && png("unit_" + std::to_string(unit) + ".png", unitButton(unit));
    }
    ok = ok && png("promo_shop.png", shopIcon());
    ok = ok && png("promo_wechat.png", wechatCard());
    ok = ok && png("tool_exit.png", toolButton(true));
    ok = ok && png("tool_about.png", toolButton(false));
    // The help picture is written last. It fails when kHelpSentence is not among the page's first
    // three regions, and its name is still added to names in that case.
    ok = ok && png("help.png", helpPicture(page, pageRegions));
    return ok;
}

} // namespace zorvel::content
