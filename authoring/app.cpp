/*
 * Connects the authoring window and opens it. connectAuthoringWindow binds the page combo box, the
 * exit picture button and the exit menu action to their handlers, then passes the window to the
 * corner-marker, region-list and help wiring. openAuthoringWindow creates the window on the heap,
 * connects it, runs its created event, shows it and hands the pointer back.
 */
#include "authoring/app.h"

#include "authoring/help/help_window.h"
#include "authoring/markers/corner_markers.h"
#include "authoring/regions/region_list.h"
#include "authoring/window/authoring_controls.h"
#include "authoring/window/authoring_window.h"
#include "platform/form.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>

namespace zorvel {

namespace {
using namespace authoring_controls;
} // namespace

void connectAuthoringWindow(AuthoringWindow& window) {
    AuthoringWindow* w = &window;
    connectControl<QComboBox>(window.form(), 组合框_页码, &QComboBox::activated, w,
                              [w](int) { onPageComboItemSelected(*w); });
    connectControl<QAbstractButton>(window.form(), 图形按钮1, &QAbstractButton::clicked, w,
                                    [w] { onExitPictureButtonClicked(*w); });
    QObject::connect(&window.exitAction(), &QAction::triggered, w, [w] { onExitMenuSelected(*w); });
    connectCornerMarkers(window);
    connectRegionList(window);
    connectHelp(window);
}

AuthoringWindow* openAuthoringWindow(ToolGlobals& globals, std::span<const unsigned char> pageArchive) {
    auto* window = new AuthoringWindow(globals, pageArchive);
    connectAuthoringWindow(*window);
    // Handlers are connected before the created event runs, so any control signal raised while it
    // fills the window already reaches them.
    onAuthoringWindowCreated(*window);
    window->show();
    return window;
}

} // namespace zorvel
