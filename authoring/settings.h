#pragma once
// Fixed settings of the authoring tool alone; what it shares with the player is in common/settings.h.

namespace zorvel {

// Form pictures (Qt resources linked into the program).
inline constexpr const char* kExitButtonPicture = ":/forms/tool_exit.png";
inline constexpr const char* kAboutButtonPicture = ":/forms/tool_about.png";
inline constexpr const char* kHelpPicture = ":/forms/help.png";

} // namespace zorvel
