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

// Every region has its label and its marker, and none of them has gone with its window.
bool regionControlsComplete(const PlayerGlobals& g) {
    const std::size_t n = g.pageRegions.size();
    if (g.translationLabels.size() != n || g.regionMarkers.size() != n) return false;
    for (std::size_t i = 0; i < n; ++i)
        if (!g.translationLabels[i] || !g.regionMarkers[i]) return false;
    return true;
}

// Each region's label under it, with its Chinese and hidden, and its marker, shown with a Chinese text.
// A label is made hidden, so a label shown before the regions were loaded again is hidden as a new one is.
void placeRegionControls(PlayerWindow& window) {
    const PlayerGlobals& g = window.globals();
    const std::size_t n =
        std::min({g.pageRegions.size(), g.translationLabels.size(), g.regionMarkers.size()});
    for (std::size_t i = 0; i < n; ++i) {
        const PageRegion& region = g.pageRegions[i];
        QWidget* label = g.translationLabels[i];
        QWidget* marker = g.regionMarkers[i];
        if (!label || !marker) continue;
        const RegionControlPlaces places = regionControlPlaces(region, controlRect(label).height());
        moveControl(label, places.labelLeft, places.labelTop);
        moveControl(marker, places.markerLeft, places.markerTop);
        setCaption(label, region.chinese);
        label->hide();
        if (!places.markerShown) {
            marker->hide();
        } else {
            moveControl(label, places.labelLeft, places.labelTop, places.labelWidth);
            marker->show();
        }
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
    destroyRegionControls(window);
    g.pageRegions = readPageRegions(window);
    if (g.pageRegions.empty()) return;
    createRegionControls(window);
    placeRegionControls(window);
}

void reloadPageRegions(PlayerWindow& window) {
    PlayerGlobals& g = window.globals();
    PageRegionList read = readPageRegions(window);
    if (read.empty() || read != g.pageRegions || !regionControlsComplete(g)) {
        destroyRegionControls(window);
        g.pageRegions = std::move(read);
        if (g.pageRegions.empty()) return;
        createRegionControls(window);
    }
    placeRegionControls(window);
}

void destroyRegionControls(PlayerWindow& window) {
    PlayerGlobals& g = window.globals();
    // A copy whose window has gone reads as null and is passed over.
    for (std::size_t i = 0; i < g.regionMarkers.size(); ++i) {
        window.form().deleteCopy(g.regionMarkers[i]);
        if (i < g.translationLabels.size()) window.form().deleteCopy(g.translationLabels[i]);
    }
    g.regionMarkers.clear();
    g.translationLabels.clear();
}

void createRegionControls(PlayerWindow& window) {
    PlayerGlobals& g = window.globals();
    for (std::size_t i = 0; i < g.pageRegions.size(); ++i) {
        QWidget* label = window.form().copyControl(标签_原始, copyName(标签_原始));
        QWidget* marker = window.form().copyControl(图片框_原始, copyName(图片框_原始));
        // Clicks on a marker or a shown translation reach the page picture beneath: the regions are
        // tested there, and a label must not hide the region it lies over.
        for (QWidget* copy : {label, marker})
            if (copy) copy->setAttribute(Qt::WA_TransparentForMouseEvents);
        g.translationLabels.emplace_back(label);
        g.regionMarkers.emplace_back(marker);
    }
    if (QWidget* marker = window.control(图片框_原始)) marker->hide();
    if (QWidget* label = window.control(标签_原始)) label->hide();
}

} // namespace zorvel
