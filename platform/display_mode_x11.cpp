/*
 * X11DisplayMode opens its own Xlib connection on first use. It picks the CRTC showing the target
 * window and looks for a mode of the asked size that all of that CRTC's outputs offer. It saves
 * the CRTC's set-up before the first change. Around each XRRSetCrtcConfig the root screen grows
 * first and shrinks afterwards. A later change to the saved size, or destruction, puts the set-up
 * back. createDisplayMode returns NoDisplayMode on any platform other than xcb.
 */
#include "platform/display_mode.h"

#include <QGuiApplication>
#include <QString>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

// Last: Xlib defines macros (None, Bool, Status...) that clash with Qt's headers.
#include "platform/x11_windows.h"

#include <X11/extensions/Xrandr.h>

namespace zorvel {

std::ostream& operator<<(std::ostream& out, const DisplaySettings& settings) {
    return out << settings.width << 'x' << settings.height << 'x' << settings.bitsPerPixel << '@'
               << settings.refreshHz;
}

namespace {

// These deleters free each XRandR reply with its matching free function when the unique_ptr goes
// out of scope, including on every early return.
struct ResourcesFree {
    void operator()(XRRScreenResources* resources) const { XRRFreeScreenResources(resources); }
};
struct CrtcInfoFree {
    void operator()(XRRCrtcInfo* info) const { XRRFreeCrtcInfo(info); }
};
struct OutputInfoFree {
    void operator()(XRROutputInfo* info) const { XRRFreeOutputInfo(info); }
};
using Resources = std::unique_ptr<XRRScreenResources, ResourcesFree>;
using CrtcInfo = std::unique_ptr<XRRCrtcInfo, CrtcInfoFree>;
using OutputInfo = std::unique_ptr<XRROutputInfo, OutputInfoFree>;

using x11::ErrorTrap;

struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// RandR rotation is a bit mask; either quarter-turn bit means width and height swap on screen.
bool isQuarterTurn(Rotation rotation) {
    return (rotation & (RR_Rotate_90 | RR_Rotate_270)) != 0;
}

// The rate is dotClock / (hTotal × lines). For example, 65,000,000 / (1344 × 806) ≈ 60.0 Hz.
// Double scan doubles the lines and interlace halves them. A zero hTotal or zero lines gives 0
// instead of dividing by zero.
double refreshRate(const XRRModeInfo& mode) {
    double lines = mode.vTotal;
    if (mode.modeFlags & RR_DoubleScan) lines *= 2;
    if (mode.modeFlags & RR_Interlace) lines /= 2;
    return mode.hTotal != 0 && lines > 0 ? static_cast<double>(mode.dotClock) / (mode.hTotal * lines) : 0.0;
}

// A linear search over the screen's modes; it returns null when the id is not among them.
const XRRModeInfo* findModeInfo(const XRRScreenResources& resources, RRMode id) {
    for (int i = 0; i < resources.nmode; ++i)
        if (resources.modes[i].id == id) return &resources.modes[i];
    return nullptr;
}

// What the output showed before the first change; put back by the change to its size.
struct SavedSetup {
    RRCrtc crtc = 0;
    RRMode mode = 0;
    int x = 0;
    int y = 0;
    Rotation rotation = RR_Rotate_0;
    std::vector<RROutput> outputs;
    // Saved so that a later change to exactly this size is recognised as the restore.
    int width = 0; // the CRTC's size on the screen, rotation applied
    int height = 0;
    // The root size when the set-up was saved; restoring grows the screen back to at least this
    // size.
    int screenWidth = 0;
    int screenHeight = 0;
};

class X11DisplayMode final : public DisplayMode {
  public:
    // A null name leaves the optional empty, so XOpenDisplay gets null and uses $DISPLAY.
    explicit X11DisplayMode(const char* displayName) {
        if (displayName) m_displayName = displayName;
    }

    ~X11DisplayMode() override {
        // The connection stays open until here: modes that exist only while their creator's connection
        // lives (as on Xvfb) remain usable for the whole full-screen session.
        if (m_saved) restoreSaved(std::nullopt);
    }

    X11DisplayMode(const X11DisplayMode&) = delete;
    X11DisplayMode& operator=(const X11DisplayMode&) = delete;

    void setTargetWindow(unsigned long nativeWindowId) override { m_window = nativeWindowId; }

    bool change(const DisplaySettings& settings) override {
        // Non-positive sizes are rejected before any server request is made.
        if (!connect() || !m_randr || settings.width <= 0 || settings.height <= 0) return false;
        const Resources resources(XRRGetScreenResourcesCurrent(m_display.get(), m_root));
        if (!resources) return false;
        // Once a set-up is saved, later changes keep to that CRTC even if the window has moved, so
        // the restore hits the same output.
        const RRCrtc crtc = m_saved ? m_saved->crtc : targetCrtc(*resources);
        if (!crtc) return false;
        const CrtcInfo info(XRRGetCrtcInfo(m_display.get(), resources.get(), crtc));
        // A CRTC that is off (mode 0) or drives no output cannot be switched.
        if (!info || info->mode == 0 || info->noutput == 0) return false;

        const std::optional<RRMode> mode = pickMode(*resources, *info, settings);
        if (!mode) return false;

        // For example, with 1920x1080 saved, asking for 1920x1080 restores the set-up, using the
        // mode picked for the asked refresh rate instead of the saved one.
        const bool restoring =
            m_saved && settings.width == m_saved->width && settings.height == m_saved->height;
        if (restoring) return restoreSaved(*mode);

        // Only the first change saves, so going 1024x768 then 800x600 still restores the start-up
        // set-up.
        if (!m_saved) m_saved = saveSetup(crtc, *info);
        // The CRTC keeps its position; only its size changes.
        const Rect placed{info->x, info->y, settings.width, settings.height};
        const ScreenSize screen = boundingSize(*resources, crtc, placed);
        return apply(*resources, crtc, *mode, placed, info->rotation,
                     std::vector<RROutput>(info->outputs, info->outputs + info->noutput), screen);
    }

    ScreenSize currentSize() override {
        // If the display cannot be opened the result is 0x0. Without RandR, or with no lit CRTC,
        // it falls back to the root window's size.
        if (!connect()) return {};
        if (m_randr) {
            const Resources resources(XRRGetScreenResourcesCurrent(m_display.get(), m_root));
            if (resources) {
                const RRCrtc crtc = m_saved ? m_saved->crtc : targetCrtc(*resources);
                const CrtcInfo info(crtc ? XRRGetCrtcInfo(m_display.get(), resources.get(), crtc) : nullptr);
                if (info && info->mode != 0)
                    return {static_cast<int>(info->width), static_cast<int>(info->height)};
            }
        }
        return rootSize();
    }

  private:
    // Opened on the first use, not at start-up: most sessions never change the screen.
    bool connect() {
        // m_connected makes the open happen only once; a failed open stays failed for this
        // object's lifetime.
        if (m_connected) return m_display != nullptr;
        m_connected = true;
        m_display.reset(XOpenDisplay(m_displayName ? m_displayName->c_str() : nullptr));
        if (!m_display) return false;
        m_root = DefaultRootWindow(m_display.get());
        const int screen = DefaultScreen(m_display.get());
        // The physical size is kept in proportion when the screen's pixel size changes.
        if (DisplayWidth(m_display.get(), screen) > 0 && DisplayHeight(m_display.get(), screen) > 0) {
            // For example, 508 mm over 1920 pixels gives 0.2646 mm per pixel; setScreenSize
            // multiplies by this.
            m_mmPerPixelX = static_cast<double>(DisplayWidthMM(m_display.get(), screen)) /
                            DisplayWidth(m_display.get(), screen);
            m_mmPerPixelY = static_cast<double>(DisplayHeightMM(m_display.get(), screen)) /
                            DisplayHeight(m_display.get(), screen);
        }
        // Returns true without RandR too; change() and currentSize() check m_randr separately.
        int eventBase = 0;
        int errorBase = 0;
        int major = 0;
        int minor = 0;
        // CRTCs and outputs came with RandR 1.2.
        m_randr = XRRQueryExtension(m_display.get(), &eventBase, &errorBase) &&
                  XRRQueryVersion(m_display.get(), &major, &minor) &&
                  (major > 1 || (major == 1 && minor >= 2));
        return true;
    }

    // Read from the server each time: this connection's DisplayWidth() does not follow size changes.
    ScreenSize rootSize() {
        Window root = 0;
        int x = 0;
        int y = 0;
        unsigned width = 0;
        unsigned height = 0;
        unsigned border = 0;
        unsigned depth = 0;
        // If the geometry request fails the size is 0x0.
        if (!XGetGeometry(m_display.get(), m_root, &root, &x, &y, &width, &height, &border, &depth))
            return {};
        return {static_cast<int>(width), static_cast<int>(height)};
    }

    // The CRTC showing the centre of the target window; else the primary output's; else the first lit one.
    RRCrtc targetCrtc(const XRRScreenResources& resources) {
        // Only CRTCs with a mode and at least one output count as lit.
        std::vector<std::pair<RRCrtc, Rect>> lit;
        for (int i = 0; i < resources.ncrtc; ++i) {
            const CrtcInfo info(XRRGetCrtcInfo(m_display.get(), const_cast<XRRScreenResources*>(&resources),
                                               resources.crtcs[i]));
            if (info && info->mode != 0 && info->noutput > 0)
                lit.push_back({resources.crtcs[i], Rect{info->x, info->y, static_cast<int>(info->width),
                                                        static_cast<int>(info->height)}});
        }
        // With nothing lit, 0 makes change() return false.
        if (lit.empty()) return 0;
        // The containment test is half-open: a centre on a CRTC's right or bottom edge belongs to
        // the next CRTC.
        if (const std::optional<std::pair<int, int>> centre = windowCentre()) {
            for (const auto& [crtc, rect] : lit)
                if (centre->first >= rect.x && centre->first < rect.x + rect.width &&
                    centre->second >= rect.y && centre->second < rect.y + rect.height)
                    return crtc;
        }
        const RROutput primary = XRRGetOutputPrimary(m_display.get(), m_root);
        if (primary) {
            const OutputInfo output(
                XRRGetOutputInfo(m_display.get(), const_cast<XRRScreenResources*>(&resources), primary));
            for (const auto& [crtc, rect] : lit)
                if (output && output->crtc == crtc) return crtc;
        }
        // Used when there is no window, the centre lies on no CRTC, or the primary output's CRTC
        // is not lit.
        return lit.front().first;
    }

    std::optional<std::pair<int, int>> windowCentre() {
        // No target window was set, so the caller falls back to the primary output.
        if (!m_window) return std::nullopt;
        ErrorTrap trap(m_display.get()); // a window that is gone gives BadWindow
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(m_display.get(), m_window, &attributes) || trap.failed())
            return std::nullopt;
        int x = 0;
        int y = 0;
        Window child = 0;
        // Translates the window's centre into root coordinates; an 800x600 window asks for its
        // local point (400, 300).
        if (!XTranslateCoordinates(m_display.get(), m_window, m_root, attributes.width / 2,
                                   attributes.height / 2, &x, &y, &child) ||
            trap.failed())
            return std::nullopt;
        return std::pair{x, y};
    }

    // Of the modes of that size that every output of the CRTC offers, the one whose refresh rate is nearest;
    // on a tie the mode shown now.
    std::optional<RRMode> pickMode(const XRRScreenResources& resources, const XRRCrtcInfo& crtc,
                                   const DisplaySettings& settings) {
        // A quarter-turned output shows the mode's width as its height.
        const bool turned = isQuarterTurn(crtc.rotation);
        // For example, at 90° rotation a request for 1024x768 looks for a 768x1024 mode.
        const unsigned wantWidth = static_cast<unsigned>(turned ? settings.height : settings.width);
        const unsigned wantHeight = static_cast<unsigned>(turned ? settings.width : settings.height);
        std::vector<OutputInfo> outputs;
        for (int i = 0; i < crtc.noutput; ++i) {
            outputs.emplace_back(XRRGetOutputInfo(
                m_display.get(), const_cast<XRRScreenResources*>(&resources), crtc.outputs[i]));
            // If any output's info cannot be read, no mode is picked and change() returns false.
            if (!outputs.back()) return std::nullopt;
        }
        std::optional<RRMode> best;
        double bestDistance = 0;
        for (int i = 0; i < resources.nmode; ++i) {
            const XRRModeInfo& mode = resources.modes[i];
            if (mode.width != wantWidth || mode.height != wantHeight) continue;
            const bool offeredByAll =
                std::all_of(outputs.begin(), outputs.end(), [&](const OutputInfo& output) {
                    return std::find(output->modes, output->modes + output->nmode, mode.id) !=
                           output->modes + output->nmode;
                });
            if (!offeredByAll) continue;
            const double distance = std::abs(refreshRate(mode) - settings.refreshHz);
            // A strict less-than keeps the first mode found among equals unless the CRTC's current
            // mode ties. Asking for 75 Hz, a 75.03 Hz mode (distance 0.03) beats a 60 Hz one.
            if (!best || distance < bestDistance || (distance == bestDistance && mode.id == crtc.mode)) {
                best = mode.id;
                bestDistance = distance;
            }
        }
        return best;
    }

    SavedSetup saveSetup(RRCrtc crtc, const XRRCrtcInfo& info) {
        // The root size is read before the first change alters it.
        const ScreenSize screen = rootSize();
        return SavedSetup{crtc,
                          info.mode,
                          info.x,
                          info.y,
                          info.rotation,
                          std::vector<RROutput>(info.outputs, info.outputs + info.noutput),
                          static_cast<int>(info.width),
                          static_cast<int>(info.height),
                          screen.width,
                          screen.height};
    }

    // The screen must hold every lit CRTC, the changed one at its new place.
    ScreenSize boundingSize(const XRRScreenResources& resources, RRCrtc changed, const Rect& placed) {
        // The search starts from the changed CRTC's far corner. Placed at (1920, 0) with size
        // 1024x768, that gives 2944x768, which other lit CRTCs may enlarge.
        ScreenSize size{placed.x + placed.width, placed.y + placed.height};
        for (int i = 0; i < resources.ncrtc; ++i) {
            if (resources.crtcs[i] == changed) continue;
            const CrtcInfo info(XRRGetCrtcInfo(m_display.get(), const_cast<XRRScreenResources*>(&resources),
                                               resources.crtcs[i]));
            if (!info || info->mode == 0) continue;
            size.width = std::max(size.width, info->x + static_cast<int>(info->width));
            size.height = std::max(size.height, info->y + static_cast<int>(info->height));
        }
        return size;
    }

    // Puts the saved set-up back, with mode in place of the saved one when given. Forgets it either way:
    // a refused restore is not tried again.
    bool restoreSaved(std::optional<RRMode> mode) {
        // The saved set-up is taken and cleared before any server call, so every failure path also
        // forgets it and the destructor does not try again.
        const SavedSetup saved = std::move(*m_saved);
        m_saved.reset();
        const Resources resources(XRRGetScreenResourcesCurrent(m_display.get(), m_root));
        if (!resources) return false;
        const Rect placed{saved.x, saved.y, saved.width, saved.height};
        ScreenSize screen = boundingSize(*resources, saved.crtc, placed);
        // The result is never smaller than the start-up screen, even if the CRTCs no longer cover
        // it.
        screen.width = std::max(screen.width, saved.screenWidth);
        screen.height = std::max(screen.height, saved.screenHeight);
        return apply(*resources, saved.crtc, mode.value_or(saved.mode), placed, saved.rotation, saved.outputs,
                     screen);
    }

    // The screen grows before the CRTC is set (a CRTC must lie inside the screen) and shrinks after it.
    bool apply(XRRScreenResources& resources, RRCrtc crtc, RRMode mode, const Rect& placed, Rotation rotation,
               std::vector<RROutput> outputs, ScreenSize screen) {
        // A mode missing from the current resources fails before the screen is touched.
        if (!findModeInfo(resources, mode)) return false;
        ErrorTrap trap(m_display.get());
        const ScreenSize before = rootSize();
        const ScreenSize grown{std::max(before.width, screen.width), std::max(before.height, screen.height)};
        // The screen is grown only when the target exceeds the current size. A CRTC set outside
        // the screen is refused.
        if (grown.width != before.width || grown.height != before.height) setScreenSize(grown);
        const int status =
            XRRSetCrtcConfig(m_display.get(), &resources, crtc, CurrentTime, placed.x, placed.y, mode,
                             rotation, outputs.data(), static_cast<int>(outputs.size()));
        // On failure, a screen that was grown for this call is shrunk back to its size before the
        // call.
        if (status != RRSetConfigSuccess || trap.failed()) {
            if (grown.width != before.width || grown.height != before.height) setScreenSize(before);
            return false;
        }
        // For example, before 1920x1080 and target 1024x768: no growth, the CRTC is set, then the
        // screen shrinks to 1024x768.
        if (screen.width != grown.width || screen.height != grown.height) setScreenSize(screen);
        // The trap is checked again because the shrink can also raise an error.
        return !trap.failed();
    }

    void setScreenSize(ScreenSize size) {
        // The millimetre size is rounded from the pixel size; for example, 1024 × 0.2646 ≈ 270.95,
        // giving 271 mm.
        XRRSetScreenSize(m_display.get(), m_root, size.width, size.height,
                         static_cast<int>(std::lround(size.width * m_mmPerPixelX)),
                         static_cast<int>(std::lround(size.height * m_mmPerPixelY)));
    }

    std::optional<std::string> m_displayName; // null: $DISPLAY
    bool m_connected = false;
    x11::DisplayConnection m_display;
    Window m_root = 0;
    bool m_randr = false;
    // 0 means no target window, so targetCrtc skips the window test.
    unsigned long m_window = 0;
    double m_mmPerPixelX = 0.2646; // 96 dpi until the server tells
    double m_mmPerPixelY = 0.2646;
    // Present only between the first change and the restore.
    std::optional<SavedSetup> m_saved;
};

// Where the GUI does not run on X, the window ids are not X windows and the screen is not ours to change.
class NoDisplayMode final : public DisplayMode {
  public:
    // It ignores the window and never changes anything; currentSize comes from screenSize().
    void setTargetWindow(unsigned long) override {}
    bool change(const DisplaySettings&) override { return false; }
    ScreenSize currentSize() override { return screenSize(); }
};

} // namespace

std::unique_ptr<DisplayMode> createDisplayMode() {
    // Only the xcb platform gets the RandR backend; every other platform gets NoDisplayMode.
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) return std::make_unique<NoDisplayMode>();
    return std::make_unique<X11DisplayMode>(nullptr);
}

std::unique_ptr<DisplayMode> createX11DisplayMode(const char* displayName) {
    // An empty name is passed as null, so the connection uses $DISPLAY.
    return std::make_unique<X11DisplayMode>(displayName && *displayName ? displayName : nullptr);
}

} // namespace zorvel
