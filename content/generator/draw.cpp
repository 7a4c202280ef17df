/*
 * Paints the demo book's two-page spreads into images and records the clickable regions on each
 * page. drawSpread hands a SpreadPlan to SpreadPainter, which draws the gutter and then, for each
 * page, a heading band, a section pill, and either word cards or a picture panel from drawScene
 * followed by dialogue boxes. Every region is appended to DrawnSpread.regions in drawing order, so
 * the order of the addRegion calls decides each region's position in the list. Pictures are built
 * from small shape helpers; Dice seeds, page numbers and fixed coordinates make each run draw the
 * same pixels. drawCover paints the cover spread, and toRgb and toRgba copy any image into tightly
 * packed pixel buffers.
 */
#include "draw.h"

#include <QFont>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace zorvel::content {
namespace {

// Each spread holds two pages side by side. The left page starts at x 0 and the right page at x
// kPageWidth.
constexpr int kPageWidth = kSpreadWidth / 2;
const QColor kSkin(255, 221, 188);
const QColor kInk(52, 58, 72);

// Two families are listed so that glyphs the first one lacks, such as the Chinese text, come from
// the second. Pixel sizes keep the layout in spread pixels, whatever the screen DPI.
QFont font(int pixelSize, bool bold = false) {
    QFont f;
    f.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("WenQuanYi Micro Hei")});
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

// Splits a 0xRRGGBB value into its bytes. For example, 0x3A7BD5 gives red 58, green 123 and blue
// 213.
QColor unitColour(unsigned rgb) {
    return QColor((rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff);
}

QString q(const std::string& utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// A small deterministic generator so that every run draws the same pictures.
class Dice {
  public:
    // Scrambles the seed before the first roll, so nearby seeds such as 375 and 406 do not start
    // from nearby states.
    explicit Dice(unsigned seed) : m_state(seed * 2654435761u + 12345u) {}
    // Both bounds are inclusive: roll(0, 10) yields one of 11 values. The low 8 bits of the linear
    // congruential state are shifted away because they repeat with a short period.
    int roll(int low, int high) {
        m_state = m_state * 1103515245u + 12345u;
        return low + static_cast<int>((m_state >> 8) % static_cast<unsigned>(high - low + 1));
    }

  private:
    unsigned m_state = 1;
};

// Twelve rays at 30° steps run from 1.25r to 1.6r out from the centre. The gradient disk of radius
// r is painted after them, so it sits on top.
void drawSun(QPainter& p, QPointF c, double r) {
    p.setPen(QPen(QColor(255, 196, 40), r * 0.12, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 12; ++i) {
        const double a = i * M_PI / 6;
        p.drawLine(QPointF(c.x() + std::cos(a) * r * 1.25, c.y() + std::sin(a) * r * 1.25),
                   QPointF(c.x() + std::cos(a) * r * 1.6, c.y() + std::sin(a) * r * 1.6));
    }
    QRadialGradient g(c, r);
    g.setColorAt(0, QColor(255, 236, 120));
    g.setColorAt(1, QColor(255, 200, 40));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(c, r, r);
}

// Three overlapping ellipses form the puffs, and a rounded bar about 2.8s wide flattens the
// cloud's bottom.
void drawCloud(QPainter& p, QPointF c, double s) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 235));
    p.drawEllipse(c + QPointF(-s * 0.9, 0), s * 0.7, s * 0.5);
    p.drawEllipse(c + QPointF(0, -s * 0.25), s * 0.8, s * 0.65);
    p.drawEllipse(c + QPointF(s * 0.9, 0), s * 0.7, s * 0.5);
    p.drawRoundedRect(QRectF(c.x() - s * 1.4, c.y() - s * 0.1, s * 2.8, s * 0.55), s * 0.25, s * 0.25);
}

// Drawn upward from groundY. The trunk is 1.1s tall and the crown is centred 1.35s above the
// ground, so the tree reaches about 1.85s.
void drawTree(QPainter& p, double x, double groundY, double s) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(140, 96, 60));
    p.drawRoundedRect(QRectF(x - s * 0.12, groundY - s * 1.1, s * 0.24, s * 1.1), s * 0.05, s * 0.05);
    p.setBrush(QColor(76, 160, 80));
    p.drawEllipse(QPointF(x, groundY - s * 1.35), s * 0.55, s * 0.5);
    p.setBrush(QColor(96, 182, 96));
    p.drawEllipse(QPointF(x - s * 0.3, groundY - s * 1.15), s * 0.35, s * 0.3);
    p.drawEllipse(QPointF(x + s * 0.3, groundY - s * 1.2), s * 0.35, s * 0.32);
}

// The wall is 0.7w tall. The roof overhangs 0.1w on each side and peaks 0.45w above the wall. old
// only changes the window tint, giving a warm fill instead of a pale blue one.
void drawHouse(QPainter& p, double x, double groundY, double w, QColor wall, QColor roof, bool old) {
    const double h = w * 0.7;
    p.setPen(QPen(kInk, 2));
    p.setBrush(wall);
    p.drawRect(QRectF(x, groundY - h, w, h));
    QPolygonF r;
    r << QPointF(x - w * 0.1, groundY - h) << QPointF(x + w / 2, groundY - h - w * 0.45)
      << QPointF(x + w * 1.1, groundY - h);
    p.setBrush(roof);
    p.drawPolygon(r);
    p.setBrush(QColor(150, 100, 70));
    p.drawRect(QRectF(x + w * 0.4, groundY - h * 0.55, w * 0.2, h * 0.55));
    p.setBrush(old ? QColor(220, 200, 160) : QColor(190, 225, 250));
    p.drawRect(QRectF(x + w * 0.1, groundY - h * 0.75, w * 0.2, w * 0.18));
    p.drawRect(QRectF(x + w * 0.7, groundY - h * 0.75, w * 0.2, w * 0.18));
}

void drawTallBuilding(QPainter& p, double x, double groundY, double w, double h, QColor c) {
    p.setPen(QPen(kInk, 2));
    p.setBrush(c);
    p.drawRect(QRectF(x, groundY - h, w, h));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 232, 255));
    // Window rows start 14 px below the top and step by 28 px, stopping 30 px above the ground.
    // For a 100 px building only rows at top+14 and top+42 fit, because top+70 is not below
    // groundY−30.
    for (double wy = groundY - h + 14; wy < groundY - 30; wy += 28) {
        for (double wx = x + 10; wx < x + w - 20; wx += 24) {
            p.drawRect(QRectF(wx, wy, 12, 14));
        }
    }
}

// The wall is 0.55w tall, with a red roof strip and a clock tower on top. A flag on a pole stands
// 40 px to the right of the building.
void drawSchool(QPainter& p, double x, double groundY, double w) {
    const double h = w * 0.55;
    p.setPen(QPen(kInk, 2));
    p.setBrush(QColor(250, 226, 170));
    p.drawRect(QRectF(x, groundY - h, w, h));
    p.setBrush(QColor(214, 84, 70));
    p.drawRect(QRectF(x - 8, groundY - h - 18, w + 16, 18));
    p.setBrush(QColor(250, 226, 170));
    p.drawRect(QRectF(x + w * 0.35, groundY - h - 70, w * 0.3, 52));
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(x + w * 0.5, groundY - h - 44), 18, 18);
    p.drawLine(QPointF(x + w * 0.5, groundY - h - 44), QPointF(x + w * 0.5, groundY - h - 56));
    p.drawLine(QPointF(x + w * 0.5, groundY - h - 44), QPointF(x + w * 0.5 + 9, groundY - h - 44));
    p.setBrush(QColor(190, 225, 250));
    for (int i = 0; i < 4; ++i) {
        // Window slots 1 and 2 would span 0.30w–0.44w and 0.52w–0.66w, overlapping the door at
        // 0.42w–0.58w. Only slots 0 and 3 are drawn.
        if (i == 1 || i == 2) {
            continue;
        }
        p.drawRect(QRectF(x + w * (0.08 + i * 0.22), groundY - h * 0.8, w * 0.14, h * 0.3));
    }
    p.setBrush(QColor(120, 80, 60));
    p.drawRect(QRectF(x + w * 0.42, groundY - h * 0.5, w * 0.16, h * 0.5));
    // flag
    p.setPen(QPen(QColor(90, 90, 90), 3));
    p.drawLine(QPointF(x + w + 40, groundY), QPointF(x + w + 40, groundY - h - 80));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(230, 50, 50));
    p.drawRect(QRectF(x + w + 41, groundY - h - 80, 44, 28));
}

// Drawn upward from feetY. The legs take 0.4s, then the body, the head up to 1.9s, and the antenna
// ball at about 2.18s.
void drawRobot(QPainter& p, double x, double feetY, double s) {
    p.setPen(QPen(kInk, 2));
    p.setBrush(QColor(170, 190, 210));
    p.drawRoundedRect(QRectF(x - s * 0.45, feetY - s * 1.9, s * 0.9, s * 0.75), 10, 10);
    p.drawRoundedRect(QRectF(x - s * 0.35, feetY - s * 1.1, s * 0.7, s * 0.7), 8, 8);
    p.drawRect(QRectF(x - s * 0.28, feetY - s * 0.4, s * 0.18, s * 0.4));
    p.drawRect(QRectF(x + s * 0.1, feetY - s * 0.4, s * 0.18, s * 0.4));
    p.drawLine(QPointF(x, feetY - s * 1.9), QPointF(x, feetY - s * 2.15));
    p.setBrush(QColor(240, 80, 80));
    p.drawEllipse(QPointF(x, feetY - s * 2.18), s * 0.06, s * 0.06);
    p.setBrush(QColor(255, 240, 120));
    p.drawEllipse(QPointF(x - s * 0.18, feetY - s * 1.6), s * 0.1, s * 0.1);
    p.drawEllipse(QPointF(x + s * 0.18, feetY - s * 1.6), s * 0.1, s * 0.1);
    p.drawLine(QPointF(x - s * 0.15, feetY - s * 1.35), QPointF(x + s * 0.15, feetY - s * 1.35));
}

void drawTrain(QPainter& p, double x, double railY, double s) {
    p.setPen(QPen(QColor(110, 90, 80), 4));
    p.drawLine(QPointF(x - 40, railY + 4), QPointF(x + s * 4.2, railY + 4));
    const QColor cars[] = {QColor(230, 80, 70), QColor(70, 140, 220), QColor(250, 190, 60)};
    for (int i = 0; i < 3; ++i) {
        const double cx = x + i * s * 1.35;
        p.setPen(QPen(kInk, 2));
        p.setBrush(cars[i]);
        p.drawRoundedRect(QRectF(cx, railY - s * 0.8, s * 1.25, s * 0.7), 8, 8);
        p.setBrush(QColor(210, 238, 255));
        p.drawRect(QRectF(cx + s * 0.15, railY - s * 0.68, s * 0.35, s * 0.25));
        p.drawRect(QRectF(cx + s * 0.7, railY - s * 0.68, s * 0.35, s * 0.25));
        p.setBrush(kInk);
        p.drawEllipse(QPointF(cx + s * 0.3, railY - s * 0.08), s * 0.1, s * 0.1);
        p.drawEllipse(QPointF(cx + s * 0.95, railY - s * 0.08), s * 0.1, s * 0.1);
    }
}

// The fuselage is 2s long and centred on c. The wing hangs below the centre line and the tail fin
// rises at the left end.
void drawPlane(QPainter& p, QPointF c, double s) {
    p.setPen(QPen(kInk, 2));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(c.x() - s, c.y() - s * 0.15, s * 2, s * 0.3), s * 0.15, s * 0.15);
    QPolygonF wing;
    wing << QPointF(c.x() - s * 0.2, c.y()) << QPointF(c.x() + s * 0.3, c.y())
         << QPointF(c.x() - s * 0.1, c.y() + s * 0.7) << QPointF(c.x() - s * 0.35, c.y() + s * 0.7);
    p.setBrush(QColor(80, 150, 230));
    p.drawPolygon(wing);
    QPolygonF tail;
    tail << QPointF(c.x() - s * 0.95, c.y()) << QPointF(c.x() - s * 0.7, c.y())
         << QPointF(c.x() - s * 0.95, c.y() - s * 0.45) << QPointF(c.x() - s * 1.1, c.y() - s * 0.45);
    p.drawPolygon(tail);
}

// The string is drawn first, from 1s below the kite's top point to the hand, so the kite's body
// covers its upper end.
void drawKite(QPainter& p, QPointF top, double s, QPointF hand) {
    p.setPen(QPen(QColor(120, 120, 120), 1.5));
    p.drawLine(QPointF(top.x(), top.y() + s), hand);
    QPolygonF k;
    k << top << QPointF(top.x() + s * 0.6, top.y() + s * 0.6) << QPointF(top.x(), top.y() + s * 1.3)
      << QPointF(top.x() - s * 0.6, top.y() + s * 0.6);
    p.setPen(QPen(kInk, 2));
    p.setBrush(QColor(240, 90, 120));
    p.drawPolygon(k);
    p.drawLine(top, QPointF(top.x(), top.y() + s * 1.3));
}

void drawBall(QPainter& p, QPointF c, double r) {
    p.setPen(QPen(kInk, 2));
    p.setBrush(Qt::white);
    p.drawEllipse(c, r, r);
    p.setBrush(kInk);
    p.drawEllipse(c, r * 0.3, r * 0.3);
}

void drawElephant(QPainter& p, double x, double feetY, double s) {
    p.setPen(QPen(kInk, 2));
    p.setBrush(QColor(165, 170, 185));
    // Four legs, each 0.45s apart, start at x−0.8s. The body ellipse drawn next overlaps their
    // tops.
    for (int i = 0; i < 4; ++i) {
        p.drawRoundedRect(QRectF(x - s * 0.8 + i * s * 0.45, feetY - s * 0.7, s * 0.28, s * 0.7), 6, 6);
    }
    p.drawEllipse(QRectF(x - s, feetY - s * 1.5, s * 1.9, s * 1.05));
    p.drawEllipse(QPointF(x + s * 1.0, feetY - s * 1.25), s * 0.45, s * 0.42);
    QPainterPath trunk;
    trunk.moveTo(x + s * 1.3, feetY - s * 1.15);
    trunk.cubicTo(x + s * 1.6, feetY - s * 0.8, x + s * 1.4, feetY - s * 0.4, x + s * 1.6, feetY - s * 0.3);
    p.setBrush(Qt::NoBrush);
    // The trunk is only a stroked path: a thick round-capped pen in the body colour, with no fill.
    p.setPen(QPen(QColor(165, 170, 185), s * 0.18, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(trunk);
    p.setPen(QPen(kInk, 2));
    p.setBrush(QColor(150, 155, 172));
    p.drawEllipse(QPointF(x + s * 0.75, feetY - s * 1.3), s * 0.28, s * 0.35);
    p.setBrush(kInk);
    p.drawEllipse(QPointF(x + s * 1.12, feetY - s * 1.35), 3, 3);
}

void drawGiraffe(QPainter& p, double x, double feetY, double s) {
    p.setPen(QPen(kInk, 2));
    p.setBrush(QColor(246, 200, 90));
    p.drawRect(QRectF(x - s * 0.4, feetY - s * 0.9, s * 0.12, s * 0.9));
    p.drawRect(QRectF(x + s * 0.3, feetY - s * 0.9, s * 0.12, s * 0.9));
    p.drawEllipse(QRectF(x - s * 0.55, feetY - s * 1.3, s * 1.1, s * 0.55));
    QPolygonF neck;
    neck << QPointF(x + s * 0.2, feetY - s * 1.15) << QPointF(x + s * 0.45, feetY - s * 1.15)
         << QPointF(x + s * 0.62, feetY - s * 2.6) << QPointF(x + s * 0.45, feetY - s * 2.6);
    p.drawPolygon(neck);
    p.drawEllipse(QPointF(x + s * 0.65, feetY - s * 2.7), s * 0.25, s * 0.16);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(190, 120, 50));
    p.drawEllipse(QPointF(x - s * 0.2, feetY - s * 1.05), s * 0.09, s * 0.07);
    p.drawEllipse(QPointF(x + s * 0.15, feetY - s * 1.12), s * 0.08, s * 0.07);
    p.drawEllipse(QPointF(x + s * 0.4, feetY - s * 1.6), s * 0.06, s * 0.07);
    p.drawEllipse(QPointF(x + s * 0.5, feetY - s * 2.1), s * 0.06, s * 0.07);
    p.setBrush(kInk);
    p.drawEllipse(QPointF(x + s * 0.72, feetY - s * 2.74), 3, 3);
}

// A white body and head carry black ears, eye patches and a paw. A green line from the feet up the
// right side stands for a bamboo stalk.
void drawPanda(QPainter& p, double x, double feetY, double s) {
    p.setPen(QPen(kInk, 2));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(x - s * 0.5, feetY - s * 0.9, s, s * 0.9));
    p.drawEllipse(QPointF(x, feetY - s * 1.15), s * 0.4, s * 0.35);
    p.setBrush(kInk);
    p.drawEllipse(QPointF(x - s * 0.3, feetY - s * 1.45), s * 0.12, s * 0.12);
    p.drawEllipse(QPointF(x + s * 0.3, feetY - s * 1.45), s * 0.12, s * 0.12);
    p.drawEllipse(QPointF(x - s * 0.15, feetY - s * 1.18), s * 0.09, s * 0.07);
    p.drawEllipse(QPointF(x + s * 0.15, feetY - s * 1.18), s * 0.09, s * 0.07);
    p.drawEllipse(QRectF(x - s * 0.55, feetY - s * 0.75, s * 0.25, s * 0.4));
    p.setPen(QPen(QColor(90, 160, 70), 4));
    p.drawLine(QPointF(x + s * 0.5, feetY), QPointF(x + s * 0.35, feetY - s * 1.1));
}

} // namespace

// Wrapped in save and restore, so the caller's pen, brush and font stay as they were. The figure
// grows upward from feetY: legs reach 0.6s, the body 1.15s, and the head centre sits at 1.42s with
// radius 0.28s, so the kid is about 1.7s tall. Pen widths never drop below 1.5 px, so small kids
// keep visible outlines.
void drawKid(QPainter& p, double x, double feetY, double s, QColor shirt, QColor hair, bool girl, bool wave) {
    p.save();
    p.setPen(QPen(kInk, std::max(1.5, s * 0.03), Qt::SolidLine, Qt::RoundCap));
    // legs
    p.setBrush(QColor(60, 80, 130));
    p.drawRoundedRect(QRectF(x - s * 0.2, feetY - s * 0.6, s * 0.16, s * 0.6), 3, 3);
    p.drawRoundedRect(QRectF(x + s * 0.04, feetY - s * 0.6, s * 0.16, s * 0.6), 3, 3);
    // body
    p.setBrush(shirt);
    if (girl) {
        QPolygonF dress;
        dress << QPointF(x - s * 0.2, feetY - s * 1.15) << QPointF(x + s * 0.2, feetY - s * 1.15)
              << QPointF(x + s * 0.36, feetY - s * 0.5) << QPointF(x - s * 0.36, feetY - s * 0.5);
        p.drawPolygon(dress);
    } else {
        p.drawRoundedRect(QRectF(x - s * 0.26, feetY - s * 1.15, s * 0.52, s * 0.62), 6, 6);
    }
    // arms
    p.setPen(QPen(kSkin.darker(130), s * 0.09, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(x - s * 0.26, feetY - s * 1.05), QPointF(x - s * 0.45, feetY - s * 0.7));
    if (wave) {
        p.drawLine(QPointF(x + s * 0.26, feetY - s * 1.05), QPointF(x + s * 0.5, feetY - s * 1.45));
    } else {
        p.drawLine(QPointF(x + s * 0.26, feetY - s * 1.05), QPointF(x + s * 0.45, feetY - s * 0.7));
    }
    // head
    p.setPen(QPen(kInk, std::max(1.5, s * 0.025)));
    p.setBrush(kSkin);
    const QPointF head(x, feetY - s * 1.42);
    p.drawEllipse(head, s * 0.28, s * 0.28);
    p.setBrush(hair);
    QPainterPath top;
    top.moveTo(head + QPointF(-s * 0.29, 0));
    // Starting at 180° with a −180° sweep runs over the top of the head to 0°. closeSubpath then
    // closes it with a straight line, so the hair cap covers the upper half of the face.
    top.arcTo(QRectF(head.x() - s * 0.29, head.y() - s * 0.3, s * 0.58, s * 0.56), 180, -180);
    top.closeSubpath();
    p.drawPath(top);
    if (girl) {
        p.drawEllipse(head + QPointF(-s * 0.32, s * 0.12), s * 0.09, s * 0.16);
        p.drawEllipse(head + QPointF(s * 0.32, s * 0.12), s * 0.09, s * 0.16);
    }
    p.setBrush(kInk);
    p.setPen(Qt::NoPen);
    p.drawEllipse(head + QPointF(-s * 0.1, s * 0.04), s * 0.035, s * 0.04);
    p.drawEllipse(head + QPointF(s * 0.1, s * 0.04), s * 0.035, s * 0.04);
    p.setBrush(QColor(255, 160, 160, 150));
    p.drawEllipse(head + QPointF(-s * 0.17, s * 0.13), s * 0.05, s * 0.03);
    p.drawEllipse(head + QPointF(s * 0.17, s * 0.13), s * 0.05, s * 0.03);
    p.setPen(QPen(kInk, std::max(1.5, s * 0.025), Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Qt arc angles are in sixteenths of a degree. This arc runs from 200° to 340°, the lower part
    // of the ellipse, which draws the smile.
    p.drawArc(QRectF(head.x() - s * 0.09, head.y() + s * 0.06, s * 0.18, s * 0.1), 200 * 16, 140 * 16);
    p.restore();
}

// Draws one picture panel inside a rounded clip. The variant is the page number, so a spread's
// facing pages, one even and one odd, get different seeds, shirts and poses. Odd variants are
// mirrored, except ThenNow and Goodbye: ThenNow draws "Then"/"Now" labels that a flip would
// mirror.
void drawScene(QPainter& p, const QRectF& panel, Scene scene, int variant) {
    p.save();
    if (variant % 2 == 1 && scene != Scene::ThenNow && scene != Scene::Goodbye) {
        // the facing page shows the scene from the other side
        p.translate(2 * panel.center().x(), 0);
        p.scale(-1, 1);
    }
    QPainterPath clip;
    clip.addRoundedRect(panel, 22, 22);
    p.setClipPath(clip);
    // The seed depends only on the variant and the scene, so a page always gets the same sun and
    // cloud positions. For example, variant 12 with School (0) gives seed 12·31 + 0 + 3 = 375.
    Dice dice(static_cast<unsigned>(variant * 31 + static_cast<int>(scene) * 7 + 3));
    const double groundY = panel.top() + panel.height() * 0.74;
    QLinearGradient sky(panel.topLeft(), QPointF(panel.left(), groundY));
    sky.setColorAt(0, scene == Scene::ThenNow ? QColor(196, 224, 246) : QColor(160, 212, 248));
    sky.setColorAt(1, QColor(226, 243, 255));
    p.fillRect(panel, sky);
    QLinearGradient grass(QPointF(panel.left(), groundY), panel.bottomLeft());
    grass.setColorAt(0, QColor(150, 208, 110));
    grass.setColorAt(1, QColor(112, 180, 86));
    p.fillRect(QRectF(panel.left(), groundY, panel.width(), panel.bottom() - groundY), grass);
    const double L = panel.left();
    const double W = panel.width();
    // The sun's x falls between 0.10W and 0.20W, in 1% steps, from the first roll.
    drawSun(p, QPointF(L + W * (0.1 + dice.roll(0, 10) / 100.0), panel.top() + 52), 26);
    drawCloud(p, QPointF(L + W * (0.45 + dice.roll(0, 15) / 100.0), panel.top() + 55), 34);
    drawCloud(p, QPointF(L + W * (0.8 + dice.roll(0, 8) / 100.0), panel.top() + 95), 26);

    const QColor shirts[] = {QColor(240, 110, 90), QColor(80, 160, 230), QColor(250, 200, 70),
                             QColor(140, 200, 100), QColor(190, 120, 220)};
    const QColor hairs[] = {QColor(70, 50, 40), QColor(30, 30, 36), QColor(150, 90, 40),
                            QColor(220, 170, 80)};
    // Kids stand 30 px below the horizon, on the grass. The variant rotates the shirt (5 colours)
    // and hair (4 colours). A kid is a girl when i + variant is even, so the same slot alternates
    // between facing pages.
    auto kid = [&](double fx, double scale, int i, bool wave) {
        drawKid(p, L + W * fx, groundY + 30, scale, shirts[(i + variant) % 5], hairs[(i * 3 + variant) % 4],
                (i + variant) % 2 == 0, wave);
    };
    // Kids are 36% of the panel height, but at most 128 px. A 460 px panel (170 to 630) gives
    // 165.6, which is capped to 128; a 330 px panel gives 118.8.
    const double kidScale = std::min(panel.height() * 0.36, 128.0);
    switch (scene) {
    case Scene::School:
        drawSchool(p, L + W * 0.45, groundY, W * 0.34);
        drawTree(p, L + W * 0.09, groundY, panel.height() * 0.3);
        kid(0.2, kidScale, 0, true);
        kid(0.36, kidScale * 0.95, 1, variant % 4 < 2);
        break;
    case Scene::Body:
        drawTree(p, L + W * 0.88, groundY, panel.height() * 0.3);
        drawRobot(p, L + W * 0.62, groundY + 20, kidScale * 0.85);
        kid(0.3, kidScale * 1.05, 2, true);
        kid(0.45, kidScale * 0.9, 3, variant % 2 == 1);
        break;
    case Scene::Park:
        drawTree(p, L + W * 0.85, groundY, panel.height() * 0.34);
        drawTree(p, L + W * 0.7, groundY, panel.height() * 0.26);
        // The kite string ends near where the waving kid's raised hand is drawn: 0.5·scale right
        // of that kid and 1.45·scale above its feet.
        drawKite(p, QPointF(L + W * 0.4, panel.top() + 30), 40,
                 QPointF(L + W * 0.3 + kidScale * 0.5, groundY + 30 - kidScale * 1.45));
        kid(0.3, kidScale, 1, true);
        kid(0.52, kidScale * 0.9, 4, false);
        drawBall(p, QPointF(L + W * 0.62, groundY + 22), 14);
        break;
    case Scene::Travel:
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(150, 170, 200));
        p.drawPolygon(QPolygonF({QPointF(L + W * 0.5, groundY), QPointF(L + W * 0.68, groundY - 110),
                                 QPointF(L + W * 0.86, groundY)}));
        p.setBrush(QColor(130, 152, 186));
        p.drawPolygon(QPolygonF({QPointF(L + W * 0.68, groundY), QPointF(L + W * 0.85, groundY - 80),
                                 QPointF(L + W * 1.02, groundY)}));
        drawPlane(p, QPointF(L + W * (0.55 + dice.roll(0, 10) / 100.0), panel.top() + 60), 46);
        drawTrain(p, L + W * 0.42, groundY + 18, 62);
        kid(0.16, kidScale, 3, true);
        kid(0.29, kidScale * 0.92, 0, false);
        break;
    // The left half is clipped and repainted in sepia for the old house. The save/restore pair
    // ends that clip before the modern buildings on the right. A dashed divider and one label per
    // half follow.
    case Scene::ThenNow: {
        p.save();
        p.setClipRect(QRectF(L, panel.top(), W / 2, panel.height()));
        p.fillRect(QRectF(L, panel.top(), W / 2, panel.height()), QColor(238, 222, 190));
        p.fillRect(QRectF(L, groundY, W / 2, panel.bottom() - groundY), QColor(205, 180, 130));
        drawHouse(p, L + W * 0.08, groundY, W * 0.2, QColor(222, 200, 160), QColor(160, 110, 70), true);
        drawTree(p, L + W * 0.38, groundY, panel.height() * 0.26);
        p.restore();
        drawTallBuilding(p, L + W * 0.56, groundY, W * 0.12, panel.height() * 0.5, QColor(120, 170, 220));
        drawTallBuilding(p, L + W * 0.7, groundY, W * 0.1, panel.height() * 0.62, QColor(240, 190, 110));
        drawTree(p, L + W * 0.9, groundY, panel.height() * 0.26);
        p.setPen(QPen(kInk, 3, Qt::DashLine));
        p.drawLine(QPointF(L + W / 2, panel.top()), QPointF(L + W / 2, panel.bottom()));
        p.setFont(font(24, true));
        for (int half = 0; half < 2; ++half) {
            // Each 100 px tag is centred on the middle of its half, at L + W/4 or L + 3W/4.
            const QRectF tag(L + half * W / 2 + W / 4 - 50, panel.top() + 16, 100, 38);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(255, 255, 255, 220));
            p.drawRoundedRect(tag, 19, 19);
            p.setPen(half == 0 ? QColor(120, 80, 40) : QColor(30, 90, 160));
            p.drawText(tag, Qt::AlignCenter, half == 0 ? QStringLiteral("Then") : QStringLiteral("Now"));
        }
        // Drawn directly with fixed muted colours rather than through the kid lambda, so this
        // figure does not change with the variant.
        drawKid(p, L + W * 0.37, groundY + 30, kidScale * 0.85, QColor(150, 130, 110), QColor(60, 50, 40),
                false, false);
        kid(0.86, kidScale * 0.9, 2, true);
        break;
    }
    case Scene::Zoo:
        drawTree(p, L + W * 0.9, groundY, panel.height() * 0.32);
        drawElephant(p, L + W * 0.18, groundY + 20, kidScale * 0.55);
        drawGiraffe(p, L + W * 0.5, groundY + 20, kidScale * 0.5);
        // Even variants show a panda in the third spot and odd variants show a waving kid.
        if (variant % 2 == 0) {
            drawPanda(p, L + W * 0.72, groundY + 20, kidScale * 0.45);
        } else {
            kid(0.72, kidScale * 0.9, 1, true);
        }
        break;
    case Scene::Goodbye: {
        const QColor rainbow[] = {QColor(240, 90, 90),   QColor(250, 170, 60), QColor(250, 225, 80),
                                  QColor(120, 200, 100), QColor(90, 160, 230), QColor(160, 110, 210)};
        p.setBrush(Qt::NoBrush);
        for (int i = 0; i < 6; ++i) {
            p.setPen(QPen(rainbow[i], 12));
            // Each band is 12 px narrower in radius than the one before and is stroked 12 px wide,
            // so adjacent bands touch. The arc's ellipse is centred 0.25r below the horizon, so
            // its ends sit below groundY.
            const double r = W * 0.42 - i * 12;
            p.drawArc(QRectF(L + W / 2 - r, groundY - r * 0.75, 2 * r, 2 * r), 0, 180 * 16);
        }
        for (int i = 0; i < 4; ++i) {
            // Kids stand at 0.2, 0.4, 0.6 and 0.8 of the width. The odd-indexed ones are full
            // scale, and the even-indexed ones are 0.9 scale and wave.
            kid(0.2 + i * 0.2, kidScale * (0.9 + (i % 2) * 0.1), i, i % 2 == 0);
        }
        break;
    }
    }
    // Restoring drops the mirror and the clip before the border is drawn. The 3 px stroke, centred
    // on the panel edge, then keeps its outer half instead of being clipped.
    p.restore();
    p.setPen(QPen(QColor(205, 196, 180), 3));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(panel, 22, 22);
}

namespace {

// Holds references to the plan and the output, so it must not outlive either. drawSpread creates
// and runs it in a single expression.
class SpreadPainter {
  public:
    SpreadPainter(const SpreadPlan& plan, DrawnSpread& out)
        : m_plan(plan), m_out(out), m_colour(unitColour(plan.colour)) {}

    void run() {
        // Painting happens on RGB32, and the finished image is converted to RGB888 at the end of
        // run.
        m_out.image = QImage(kSpreadWidth, kSpreadHeight, QImage::Format_RGB32);
        m_out.image.fill(kPaper);
        QPainter p(&m_out.image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        drawGutter(p);
        drawPage(p, m_plan.left, 0, true);
        drawPage(p, m_plan.right, kPageWidth, false);
        p.end();
        m_out.image = m_out.image.convertToFormat(QImage::Format_RGB888);
    }

  private:
    // A 52 px strip centred on the fold fades from paper to a darker tone and back, imitating the
    // spine.
    void drawGutter(QPainter& p) {
        QLinearGradient g(QPointF(kPageWidth - 26, 0), QPointF(kPageWidth + 26, 0));
        g.setColorAt(0, QColor(kPaper));
        g.setColorAt(0.5, QColor(226, 220, 206));
        g.setColorAt(1, QColor(kPaper));
        p.fillRect(QRectF(kPageWidth - 26, 0, 52, kSpreadHeight), g);
    }

    // Appends the rectangle as x, y, width, height together with its texts. The order of calls is
    // the order of the regions, which drawLine relies on for the keyword.
    void addRegion(const QRect& r, const std::string& english, const std::string& chinese, int unit = 0) {
        m_out.regions.push_back({r.x(), r.y(), r.width(), r.height(), english, chinese, unit});
    }

    // Regions are added in this order: heading, then section pill, then either the word cards or
    // each line's keyword followed by the line. The left page's heading uses the full unit colour
    // and a larger left-aligned font. The right page uses a lighter shade and right-aligns its
    // heading.
    void drawPage(QPainter& p, const PagePlan& page, int x0, bool left) {
        // heading band
        const QRect band(x0 + 44, 26, kPageWidth - 88, 58);
        p.setPen(Qt::NoPen);
        p.setBrush(left ? m_colour : m_colour.lighter(125));
        p.drawRoundedRect(band, 18, 18);
        p.setPen(Qt::white);
        p.setFont(font(left ? 30 : 24, true));
        p.drawText(band.adjusted(24, 0, -24, 0), (left ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter,
                   q(page.heading));
        if (page.headingIsRegion) {
            addRegion(band, page.heading, page.headingChinese);
        }
        // section label
        p.setFont(font(24, true));
        const QFontMetrics fm(p.font());
        // The pill is 44 px wider than its text, leaving 22 px of padding on each side.
        const int sectionWidth = fm.horizontalAdvance(q(page.section)) + 44;
        const QRect pill(x0 + 60, 104, sectionWidth, 42);
        p.setPen(QPen(m_colour, 3));
        p.setBrush(QColor(255, 250, 226));
        p.drawRoundedRect(pill, 21, 21);
        p.setPen(m_colour.darker(130));
        p.drawText(pill, Qt::AlignCenter, q(page.section));
        if (page.sectionIsRegion) {
            // The region grows by 2 px on each side so it also covers the 3 px border, half of
            // which is stroked outside the pill.
            addRegion(pill.adjusted(-2, -2, 2, 2), page.section, page.sectionChinese);
        }
        if (!page.words.empty()) {
            drawWords(p, page, x0);
        } else {
            const int lines = static_cast<int>(page.lines.size());
            // With one or two lines the picture runs down to y 630. With more, it stops at 500 to
            // leave room for the boxes.
            const int panelBottom = lines <= 2 ? 630 : 500;
            drawScene(p, QRectF(x0 + 56, 170, kPageWidth - 112, panelBottom - 170), page.scene, page.number);
            // Boxes stack 30 px apart, and every second one is indented 52 px more. For example,
            // with three lines the first box starts at 536; a one-row box is 64 px tall, so the
            // next starts at 600 + 30 = 630.
            int y = panelBottom + 36;
            for (int i = 0; i < lines; ++i) {
                y = drawLine(p, page.lines[static_cast<std::size_t>(i)], x0 + (i % 2 == 0 ? 56 : 108), y) +
                    30;
            }
        }
        // The page number sits 70 px in from the page's outer edge: left on the left page, right
        // on the right page.
        drawPageNumber(p, page.number, left ? x0 + 70 : x0 + kPageWidth - 70);
    }

    // Returns the bottom of the box.
    int drawLine(QPainter& p, const Line& line, int x, int y) {
        const QFont speakerFont = font(26, true);
        const QFont textFont = font(27);
        const QFontMetrics speakerMetrics(speakerFont);
        const QFontMetrics textMetrics(textFont);
        const QString speaker = q(line.speaker) + QStringLiteral(":");
        const QString text = q(line.english);
        const int padding = 22;
        const int speakerWidth = speakerMetrics.horizontalAdvance(speaker) + 12;
        // x % kPageWidth is the box's offset within its own page, so the text stops 56 px before
        // that page's right edge. For the right page, x = kPageWidth + 108 gives the same limit as
        // x = 108 on the left page.
        const int maxText = kPageWidth - 56 - (x % kPageWidth) - 2 * padding - speakerWidth;
        // wrap at word boundaries into at most two lines
        QStringList rows;
        QString current;
        // Greedy wrapping: a word moves to a new row only when it would overflow and the current
        // row already holds text. A single word wider than maxText therefore stays on a row by
        // itself.
        for (const QString& word : text.split(QLatin1Char(' '))) {
            const QString tryLine = current.isEmpty() ? word : current + QLatin1Char(' ') + word;
            if (textMetrics.horizontalAdvance(tryLine) > maxText && !current.isEmpty()) {
                rows << current;
                current = word;
            } else {
                current = tryLine;
            }
        }
        rows << current;
        int textWidth = 0;
        for (const QString& r : rows) {
            textWidth = std::max(textWidth, textMetrics.horizontalAdvance(r));
        }
        const int rowHeight = 40;
        // The box is exactly as wide as its padding, speaker and widest row. Its height is 24 plus
        // 40 per row, so two rows make 104 px.
        const QRect box(x, y, 2 * padding + speakerWidth + textWidth,
                        24 + rowHeight * static_cast<int>(rows.size()));
        p.setPen(QPen(m_colour, 3));
        p.setBrush(QColor(255, 255, 255));
        // Inset by half the pen width, so the 3 px border is drawn inside the box and does not
        // spill past it.
        p.drawRoundedRect(QRectF(box).adjusted(1.5, 1.5, -1.5, -1.5), 14, 14);
        // little speech tail on the box's left edge
        p.setPen(Qt::NoPen);
        p.setBrush(m_colour);
        p.drawEllipse(QPointF(box.left() + 14, box.top() + 14), 4, 4);
        p.setFont(speakerFont);
        p.setPen(m_colour.darker(125));
        // The first row's baseline is 41 px below the box top. Each further row is 40 px lower.
        const int baseline0 = box.top() + 12 + 29;
        p.drawText(QPointF(box.left() + padding, baseline0), speaker);
        p.setFont(textFont);
        p.setPen(kInk);
        for (int i = 0; i < rows.size(); ++i) {
            p.drawText(QPointF(box.left() + padding + speakerWidth, baseline0 + i * rowHeight), rows[i]);
        }
        // The keyword's region lies inside the line's and takes the lower ID: a click held by both goes to
        // the lower ID, so both stay clickable, the line's everywhere around the keyword.
        if (!line.keyword.empty()) {
            const QString key = q(line.keyword);
            for (int i = 0; i < rows.size(); ++i) {
                // Only the first row that contains the whole keyword gets a region. A keyword
                // split across two rows gets none, and only its first occurrence in that row
                // counts.
                const int at = rows[i].indexOf(key);
                if (at < 0) {
                    continue;
                }
                // The keyword's left edge is the advance of the row's text before it. The
                // rectangle then adds 4 px on each side and spans the row's height plus 6.
                const int kx =
                    box.left() + padding + speakerWidth + textMetrics.horizontalAdvance(rows[i].left(at));
                const QRect keyRect(kx - 4, box.top() + 8 + i * rowHeight,
                                    textMetrics.horizontalAdvance(key) + 8, rowHeight + 6);
                addRegion(keyRect, line.keyword, line.keywordChinese);
                break;
            }
        }
        addRegion(box, line.english, line.chinese);
        // QRect::bottom() is top + height − 1, so adding 1 gives the first y below the box.
        return box.bottom() + 1;
    }

    // Cards fill two columns 300 px apart and rows 250 px apart, starting at y 186. Word 3, for
    // example, lands in column 1, row 1, at (x0 + 364, 436). The tint rotates with both the index
    // and the page number.
    void drawWords(QPainter& p, const PagePlan& page, int x0) {
        const QColor tints[] = {QColor(255, 236, 236), QColor(232, 244, 255), QColor(236, 250, 230),
                                QColor(255, 246, 220), QColor(244, 236, 255), QColor(228, 248, 246)};
        for (std::size_t i = 0; i < page.words.size(); ++i) {
            const int column = static_cast<int>(i % 2);
            const int row = static_cast<int>(i / 2);
            const QRect card(x0 + 64 + column * 300, 186 + row * 250, 272, 214);
            p.setPen(QPen(m_colour, 3));
            p.setBrush(tints[(i + static_cast<std::size_t>(page.number)) % 6]);
            p.drawRoundedRect(QRectF(card).adjusted(1.5, 1.5, -1.5, -1.5), 18, 18);
            const QString word = q(page.words[i].english);
            p.setPen(Qt::NoPen);
            p.setBrush(m_colour.lighter(140));
            p.drawEllipse(QPointF(card.center().x(), card.top() + 62), 38, 38);
            p.setPen(Qt::white);
            p.setFont(font(40, true));
            // The badge shows the word's first character in upper case, centred in a 76 px square
            // over the circle.
            p.drawText(QRectF(card.center().x() - 38, card.top() + 24, 76, 76), Qt::AlignCenter,
                       word.left(1).toUpper());
            p.setPen(kInk);
            p.setFont(font(32, true));
            p.drawText(QRect(card.left(), card.top() + 108, card.width(), 44), Qt::AlignCenter, word);
            p.setPen(QColor(110, 110, 120));
            p.setFont(font(24));
            p.drawText(QRect(card.left(), card.top() + 154, card.width(), 36), Qt::AlignCenter,
                       q(page.words[i].chinese));
            // Unlike the other regions, each card carries the word's own unit.
            addRegion(card, page.words[i].english, page.words[i].chinese, page.words[i].unit);
        }
    }

    void drawPageNumber(QPainter& p, int number, int cx) {
        p.setPen(Qt::NoPen);
        p.setBrush(m_colour.lighter(150));
        // The circle is centred at y 960 with radius 22, and the number is drawn in a 44 px square
        // centred on it.
        p.drawEllipse(QPointF(cx, 960), 22, 22);
        p.setPen(kInk);
        p.setFont(font(20, true));
        p.drawText(QRectF(cx - 22, 938, 44, 44), Qt::AlignCenter, QString::number(number));
    }

    const SpreadPlan& m_plan;
    DrawnSpread& m_out;
    QColor m_colour;
};

} // namespace

DrawnSpread drawSpread(const SpreadPlan& plan) {
    DrawnSpread out;
    SpreadPainter(plan, out).run();
    return out;
}

// The left half lists one coloured row per entry of units(), 112 px apart from y 190. The right
// half carries the title, a Goodbye scene and a motto.
QImage drawCover() {
    QImage image(kSpreadWidth, kSpreadHeight, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // back cover (left): the contents
    p.fillRect(QRect(0, 0, kPageWidth, kSpreadHeight), QColor(238, 246, 252));
    p.setPen(QColor(40, 80, 130));
    p.setFont(font(40, true));
    p.drawText(QRect(0, 70, kPageWidth, 60), Qt::AlignCenter, QStringLiteral("Contents  目录"));
    int y = 190;
    for (const UnitInfo& unit : units()) {
        const QColor c = unitColour(unit.colour);
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawRoundedRect(QRect(90, y, 520, 84), 20, 20);
        p.setPen(Qt::white);
        p.setFont(font(28, true));
        // Unit numbers up to 5 are labelled "Unit n"; the sixth entry is labelled "Recycle".
        const QString name = unit.number <= 5 ? QStringLiteral("Unit %1  ").arg(unit.number) + q(unit.title)
                                              : QStringLiteral("Recycle  ") + q(unit.title);
        p.drawText(QRect(120, y, 470, 50), Qt::AlignLeft | Qt::AlignBottom, name);
        p.setFont(font(20));
        p.drawText(QRect(120, y + 50, 470, 30), Qt::AlignLeft | Qt::AlignVCenter, q(unit.chinese));
        p.setFont(font(24, true));
        p.drawText(QRect(120, y, 470, 84), Qt::AlignRight | Qt::AlignVCenter,
                   QStringLiteral("p. %1").arg(2 + (unit.number - 1) * 10));
        y += 112;
    }
    p.setPen(QColor(90, 110, 140));
    p.setFont(font(22));
    p.drawText(QRect(0, 880, kPageWidth, 40), Qt::AlignCenter, QStringLiteral("Word list  单词表  p. 62"));
    // front cover (right)
    QLinearGradient g(QPointF(kPageWidth, 0), QPointF(kPageWidth, kSpreadHeight));
    g.setColorAt(0, QColor(110, 190, 250));
    g.setColorAt(0.65, QColor(200, 236, 255));
    g.setColorAt(1, QColor(140, 210, 120));
    p.fillRect(QRect(kPageWidth, 0, kPageWidth, kSpreadHeight), g);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 220));
    p.drawRoundedRect(QRect(kPageWidth + 60, 70, kPageWidth - 120, 230), 30, 30);
    p.setPen(QColor(230, 90, 60));
    p.setFont(font(76, true));
    p.drawText(QRect(kPageWidth, 90, kPageWidth, 110), Qt::AlignCenter, QStringLiteral("Happy English"));
    p.setPen(QColor(40, 80, 130));
    p.setFont(font(40, true));
    p.drawText(QRect(kPageWidth, 200, kPageWidth, 60), Qt::AlignCenter, QStringLiteral("快乐英语  五年级"));
    p.setFont(font(22));
    p.drawText(QRect(kPageWidth, 250, kPageWidth, 40), Qt::AlignCenter,
               QStringLiteral("Zorvel 英语点读 · 示例课本"));
    // Goodbye is exempt from mirroring, so variant 3 only changes the seed and the kids' colours.
    drawScene(p, QRectF(kPageWidth + 60, 360, kPageWidth - 120, 500), Scene::Goodbye, 3);
    p.setPen(QColor(255, 255, 255));
    p.setFont(font(26, true));
    p.drawText(QRect(kPageWidth, 900, kPageWidth, 50), Qt::AlignCenter,
               QStringLiteral("Listen · Speak · Read · Write"));
    p.end();
    return image.convertToFormat(QImage::Format_RGB888);
}

namespace {

// Tightly packed pixels of an image converted to format, bytesPerPixel bytes each.
template <class Image> Image packedPixels(const QImage& source, QImage::Format format, int bytesPerPixel) {
    // Rows are copied one at a time because QImage pads each scanline to a 4-byte boundary. In
    // RGB888, for example, a 5-pixel row has 15 bytes of pixels but a 16-byte scanline.
    const QImage image = source.convertToFormat(format);
    Image out;
    out.width = image.width();
    out.height = image.height();
    const std::size_t row = static_cast<std::size_t>(out.width) * bytesPerPixel;
    out.pixels.resize(row * out.height);
    for (int y = 0; y < out.height; ++y) {
        std::copy_n(image.constScanLine(y), row, out.pixels.data() + row * y);
    }
    return out;
}

} // namespace

// Three bytes per pixel, in red, green, blue order, with rows back to back.
RgbImage toRgb(const QImage& source) {
    return packedPixels<RgbImage>(source, QImage::Format_RGB888, 3);
}

// Four bytes per pixel, in red, green, blue, alpha byte order, with rows back to back.
RgbaImage toRgba(const QImage& source) {
    return packedPixels<RgbaImage>(source, QImage::Format_RGBA8888, 4);
}

} // namespace zorvel::content
