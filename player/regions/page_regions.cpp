#include "player/regions/page_regions.h"

#include "common/database.h"
#include "common/region_table.h"
#include "platform/form.h"
#include "player/player_globals.h"
#include "player/window/player_controls.h"
#include "player/window/player_window.h"

#include <QWidget>

#include <algorithm>
#include <string>

namespace zorvel {

using namespace player_controls;

namespace {

// Copy names are unique for the program's lifetime, so a name never meets a copy still alive. Code
// keeps the copies it makes and never looks them up by these names.
unsigned long long g_copyCounter = 0;

std::string copyName(ControlName templateName) {
    return std::string(templateName.view()) + "#" + std::to_string(++g_copyCounter);
}

int clampedCoordinate(long long value) {
    return static_cast<int>(std::clamp<long long>(value, -kRegionCoordinateLimit, kRegionCoordinateLimit));
}

// The regions of currentPage in ascending ID order; none when the database is not open or the page has
// no rows.
PageRegionList readPageRegions(PlayerWindow& window) {
    RecordSet& records = window.recordSet();
    records.bind(window.databaseConnection());
    PageRegionList read;
    if (openPageRegions(records, static_cast<long long>(window.globals().currentPage), RegionOrder::ById) &&
        records.recordCount() != 0) {
        records.moveFirst();
        while (!records.atEnd()) {
            read.push_back(pageRegionOf(readRegionRow(records)));
            records.moveNext();
        }
    }
    records.close();
    return read;
}

// Drops the pooled controls whose window has gone, each with its partner, so that label i and marker i of
// the pool still belong together.
void dropLostRegionControls(PlayerWindow& window) {
    PlayerGlobals& g = window.globals();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < g.labelPool.size(); ++i) {
        if (g.labelPool[i] && g.markerPool[i]) {
            g.labelPool[kept] = g.labelPool[i];
            g.markerPool[kept] = g.markerPool[i];
            ++kept;
        } else {
            window.form().deleteCopy(g.labelPool[i]);
            window.form().deleteCopy(g.markerPool[i]);
        }
    }
    g.labelPool.resize(kept);
    g.markerPool.resize(kept);
}

// Each region's label under it, with its Chinese and hidden, and its marker, shown with a Chinese text.
// A label is left hidden, so a label shown for the previous page is hidden as a new one is. A label without
// a Chinese text gets the template's width back, the width of a new copy; only what changes is set, as
// setting a place, a text or a visibility a control already has costs a turn for nothing.
void placeRegionControls(PlayerWindow& window) {
    const PlayerGlobals& g = window.globals();
    const std::size_t n =
        std::min({g.pageRegions.size(), g.translationLabels.size(), g.regionMarkers.size()});
    const int templateWidth = controlRect(window.control(标签_原始)).width();
    for (std::size_t i = 0; i < n; ++i) {
        const PageRegion& region = g.pageRegions[i];
        QWidget* label = g.translationLabels[i];
        QWidget* marker = g.regionMarkers[i];
        if (!label || !marker) continue;
        const RegionControlPlaces places = regionControlPlaces(region, controlRect(label).height());
        moveControl(label, places.labelLeft, places.labelTop,
                    places.markerShown ? places.labelWidth : templateWidth);
        moveControl(marker, places.markerLeft, places.markerTop);
        if (caption(label) != region.chinese) setCaption(label, region.chinese);
        label->hide();
        marker->setVisible(places.markerShown);
    }
}

} // namespace

PageRegion pageRegionOf(const RegionRow& region) {
    PageRegion read;
    read.id = region.ID;
    read.unit = intToText(region.unit);
    read.chinese = region.chinese;
    read.startMs = timeTextToMilliseconds(region.startTime);
    read.durationMs = durationMilliseconds(region.startTime, region.endTime);
    read.rect = {region.X1, region.Y1, textToInt(region.X2), textToInt(region.Y2)};
    read.english = region.english;
    return read;
}

Text timeTextToMilliseconds(std::string_view time) {
    const double minutes = textToReal(midText(time, 2, 2));
    const double seconds = textToReal(midText(time, 5, 5));
    return realToText((minutes * 60 + seconds) * 1000);
}

Text durationMilliseconds(std::string_view startTime, std::string_view endTime) {
    const long long end = textToInt(timeTextToMilliseconds(endTime));
    const long long start = textToInt(timeTextToMilliseconds(startTime));
    return intToText(end - start);
}

int translationLabelWidth(std::size_t bytes) {
    const std::size_t limit = kRegionCoordinateLimit;
    return static_cast<int>(std::min(std::min(bytes, limit) * 62 / 10, limit));
}

RegionControlPlaces regionControlPlaces(const PageRegion& region, int labelHeight) {
    RegionControlPlaces places;
    // Wide: X1 and Y2 may be anything from INT_MIN to INT_MAX.
    const long long x1 = region.rect.X1;
    const long long y2 = region.rect.Y2;
    const Text& chinese = region.chinese;
    places.labelLeft = clampedCoordinate(x1 - 8);
    places.labelTop = clampedCoordinate(y2);
    places.labelWidth = translationLabelWidth(chinese.size());
    places.markerLeft = clampedCoordinate(x1 - 8);
    places.markerTop = clampedCoordinate(y2 + labelHeight - 25);
    places.markerShown = !chinese.empty();
    return places;
}

const PageRegion* findHitRegion(const PageRegionList& regions, int x, int y) {
    for (const PageRegion& region : regions)
        if (regionContains(region.rect, x, y)) return &region;
    return nullptr;
}

void loadPageRegions(PlayerWindow& window) {
    PlayerGlobals& g = window.globals();
    g.pageRegions = readPageRegions(window);
    releaseRegionControls(window);
    if (g.pageRegions.empty()) return;
    createRegionControls(window);
    placeRegionControls(window);
}

void releaseRegionControls(PlayerWindow& window) {
    PlayerGlobals& g = window.globals();
    // The controls that stay in use are placed again at once; hiding and showing them again would cost
    // more than the rest of the turn.
    const std::size_t used = std::min(g.pageRegions.size(), g.labelPool.size());
    for (std::size_t i = used; i < g.labelPool.size(); ++i) {
        if (g.labelPool[i] && !g.labelPool[i]->isHidden()) g.labelPool[i]->hide();
        if (g.markerPool[i] && !g.markerPool[i]->isHidden()) g.markerPool[i]->hide();
    }
    g.translationLabels.clear();
    g.regionMarkers.clear();
}

void createRegionControls(PlayerWindow& window) {
    PlayerGlobals& g = window.globals();
    dropLostRegionControls(window);
    while (g.labelPool.size() < g.pageRegions.size()) {
        QWidget* label = window.form().copyControl(标签_原始, copyName(标签_原始));
        QWidget* marker = window.form().copyControl(图片框_原始, copyName(图片框_原始));
        if (!label || !marker) {
            window.form().deleteCopy(label);
            window.form().deleteCopy(marker);
            break;
        }
        // Clicks on a marker or a shown translation reach the page picture beneath: the regions are
        // tested there, and a label must not hide the region it lies over.
        for (QWidget* copy : {label, marker})
            copy->setAttribute(Qt::WA_TransparentForMouseEvents);
        // A marker paints all of its 9 x 9 pixels, but it is drawn over the page like a see-through
        // control: the window cuts each opaque child out of the page's paint region, and with hundreds
        // of markers that cutting cost more than the rest of the turn (it grows with their square).
        marker->setAttribute(Qt::WA_OpaquePaintEvent, false);
        g.labelPool.emplace_back(label);
        g.markerPool.emplace_back(marker);
    }
    const std::size_t n = std::min(g.pageRegions.size(), g.labelPool.size());
    g.translationLabels.assign(g.labelPool.begin(), g.labelPool.begin() + static_cast<std::ptrdiff_t>(n));
    g.regionMarkers.assign(g.markerPool.begin(), g.markerPool.begin() + static_cast<std::ptrdiff_t>(n));
    if (QWidget* marker = window.control(图片框_原始); marker && !marker->isHidden()) marker->hide();
    if (QWidget* label = window.control(标签_原始); label && !label->isHidden()) label->hide();
}

} // namespace zorvel
