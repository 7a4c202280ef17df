#pragma once
// A small writer of uncompressed SWF movies ("FWS"): a background colour, shapes of solid fills made of
// straight edges and quadratic curves, placements and frames. Coordinates are twips (1/20 pixel), y
// downward; numbers in the file are little-endian, bit fields most significant bit first.

#include <cstdint>
#include <vector>

namespace zorvel::content::swf {

inline constexpr int kTwipsPerPixel = 20;

// Tag codes of the SWF format.
enum class TagCode : std::uint16_t {
    End = 0,
    ShowFrame = 1,
    DefineShape = 2,
    SetBackgroundColor = 9,
    PlaceObject2 = 26,
    FileAttributes = 69,
};

struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
};

struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

struct Rect {
    std::int32_t xMin = 0;
    std::int32_t xMax = 0;
    std::int32_t yMin = 0;
    std::int32_t yMax = 0;
};

// A closed outline filled on its inside. Points are absolute; the last edge ends where the outline starts.
struct Outline {
    struct Edge {
        bool curved = false;
        Point control; // curves only
        Point anchor;
    };
    int fill = 1; // 1-based index into Shape::fills
    Point start;
    std::vector<Edge> edges;
};

struct Shape {
    std::vector<Rgb> fills; // at most 254
    std::vector<Outline> outlines;
};

// Clockwise on screen, so that the inside lies to the right of every edge.
Outline rectangleOutline(int fill, const Rect& rect);
// Eight quadratic curves through the circle's points at every 45 degrees.
Outline circleOutline(int fill, Point centre, std::int32_t radius);

struct Matrix {
    double scaleX = 1.0;
    double scaleY = 1.0;
    std::int32_t translateX = 0;
    std::int32_t translateY = 0;
};

class MovieWriter {
  public:
    // version 8 and later begin with a FileAttributes tag (no ActionScript 3, local files only).
    MovieWriter(std::uint8_t version, const Rect& frame, double framesPerSecond);

    void setBackgroundColor(Rgb colour);
    void defineShape(std::uint16_t id, const Shape& shape);
    // PlaceObject2 with a new character at depth, or moving the one already there.
    void placeObject(std::uint16_t depth, std::uint16_t characterId, const Matrix& matrix);
    void moveObject(std::uint16_t depth, const Matrix& matrix);
    void showFrame();

    // Appends End and gives the whole file; the header's length and frame count match the bytes.
    std::vector<std::uint8_t> finish();

  private:
    void appendTag(TagCode code, const std::vector<std::uint8_t>& body);

    std::uint8_t m_version;
    Rect m_frame;
    std::uint16_t m_rate; // 8.8 fixed point
    std::uint16_t m_frameCount = 0;
    std::vector<std::uint8_t> m_tags;
};

} // namespace zorvel::content::swf
