#include "animations.h"

#include "swf_writer.h"

#include <array>
#include <cmath>
#include <numbers>

namespace zorvel::content {

namespace {

using swf::Outline;
using swf::Rect;
using swf::Rgb;

constexpr std::uint8_t kSwfVersion = 10;
constexpr double kFramesPerSecond = 12.0;
constexpr std::uint16_t kCardId = 1;
constexpr std::uint16_t kLettersId = 2;
constexpr std::uint16_t kBallId = 3;
constexpr int kBallRadius = 28;
constexpr int kBallFloor = 370; // pixels: where the ball touches down
constexpr int kBallBounce = 70;

std::int32_t twips(int pixels) {
    return pixels * swf::kTwipsPerPixel;
}

Rect pixelRect(int left, int top, int right, int bottom) {
    return {twips(left), twips(right), twips(top), twips(bottom)};
}

Rgb rgbOf(unsigned colour) {
    return {static_cast<std::uint8_t>(colour >> 16), static_cast<std::uint8_t>(colour >> 8),
            static_cast<std::uint8_t>(colour)};
}

// Most of the way to white: the stage behind the card.
Rgb tintOf(Rgb colour) {
    auto tint = [](std::uint8_t c) { return static_cast<std::uint8_t>(c + (255 - c) * 4 / 5); };
    return {tint(colour.r), tint(colour.g), tint(colour.b)};
}

// The segments a, b, c, d, e, f, g of a seven-segment digit, as bits 0..6.
constexpr std::array<unsigned, 10> kDigitSegments = {0x3F, 0x06, 0x5B, 0x4F, 0x66,
                                                     0x6D, 0x7D, 0x07, 0x7F, 0x6F};

// A digit 100 x 160 pixels at (left, top), of rectangles that touch but never overlap.
void addDigit(swf::Shape& shape, int digit, int left, int top) {
    constexpr int w = 100;
    constexpr int h = 160;
    constexpr int t = 18;
    const std::array<Rect, 7> segments = {
        pixelRect(left + t, top, left + w - t, top + t),                             // a
        pixelRect(left + w - t, top, left + w, top + h / 2),                         // b
        pixelRect(left + w - t, top + h / 2, left + w, top + h),                     // c
        pixelRect(left + t, top + h - t, left + w - t, top + h),                     // d
        pixelRect(left, top + h / 2, left + t, top + h),                             // e
        pixelRect(left, top, left + t, top + h / 2),                                 // f
        pixelRect(left + t, top + h / 2 - t / 2, left + w - t, top + h / 2 + t / 2), // g
    };
    for (std::size_t i = 0; i < segments.size(); ++i) {
        if (kDigitSegments[static_cast<std::size_t>(digit) % 10] & (1u << i)) {
            shape.outlines.push_back(swf::rectangleOutline(1, segments[i]));
        }
    }
}

swf::Shape cardShape(Rgb colour) {
    return {{colour}, {swf::rectangleOutline(1, pixelRect(40, 30, 510, 280))}};
}

// The unit digit, bars standing for the title and one dot per place in the unit, in white.
swf::Shape lettersShape(int unit, int indexInUnit, int textBars) {
    swf::Shape shape{{Rgb{255, 255, 255}}, {}};
    addDigit(shape, unit, 80, 75);
    constexpr std::array<int, 3> kBarLengths = {250, 190, 220};
    for (int i = 0; i < textBars && i < 3; ++i) {
        shape.outlines.push_back(
            swf::rectangleOutline(1, pixelRect(230, 80 + i * 40, 230 + kBarLengths[i], 100 + i * 40)));
    }
    for (int i = 0; i < indexInUnit; ++i) {
        shape.outlines.push_back(swf::rectangleOutline(1, pixelRect(230 + i * 28, 216, 246 + i * 28, 232)));
    }
    return shape;
}

// Back and forth once across the stage, with a bounce every eighth of the way.
swf::Matrix ballPlace(int frame) {
    const double t = static_cast<double>(frame) / kAnimationFrames;
    const double across = t < 0.5 ? t * 2.0 : (1.0 - t) * 2.0;
    const int x = 70 + static_cast<int>(std::lround(across * (kAnimationWidth - 140)));
    const double hop = std::abs(std::sin(t * 8.0 * std::numbers::pi));
    const int y = kBallFloor - kBallRadius - static_cast<int>(std::lround(hop * kBallBounce));
    // Squashed a little while it touches the floor.
    const bool touching = hop < 0.2;
    return {touching ? 1.15 : 1.0, touching ? 0.85 : 1.0, twips(x), twips(y)};
}

} // namespace

std::vector<std::uint8_t> unitAnimation(int unit, int indexInUnit, unsigned colour, int textBars) {
    const Rgb card = rgbOf(colour);
    swf::MovieWriter movie(kSwfVersion, pixelRect(0, 0, kAnimationWidth, kAnimationHeight), kFramesPerSecond);
    movie.setBackgroundColor(tintOf(card));
    movie.defineShape(kCardId, cardShape(card));
    movie.defineShape(kLettersId, lettersShape(unit, indexInUnit, textBars));
    // The ball is drawn around its centre and placed by its matrix.
    movie.defineShape(kBallId,
                      {{Rgb{0xF5, 0xA6, 0x23}}, {swf::circleOutline(1, {0, 0}, twips(kBallRadius))}});
    movie.placeObject(1, kCardId, {});
    movie.placeObject(2, kLettersId, {});
    movie.placeObject(3, kBallId, ballPlace(0));
    movie.showFrame();
    for (int frame = 1; frame < kAnimationFrames; ++frame) {
        movie.moveObject(3, ballPlace(frame));
        movie.showFrame();
    }
    return movie.finish();
}

} // namespace zorvel::content
