#pragma once
// The form of PlayerWindow: every control with its kind, name, parent, place, size, caption, visibility
// and look, in an order where parents come first.

#include "platform/form.h"

#include <span>

namespace zorvel {

// The window's size after start-up; controls at or beyond these edges are out of view.
inline constexpr int kPlayerWindowWidth = 1024;
inline constexpr int kPlayerWindowHeight = 765;

std::span<const ControlSpec> playerWindowForm();

// The 38 in-page test controls in the order in which moveTestControlsOffScreen moves them.
std::span<const ControlName> inPageTestControls();

} // namespace zorvel
