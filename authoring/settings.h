#pragma once
// Fixed settings of the authoring tool. Texts are UTF-8 source literals.

namespace zorvel {

// The player, started from the run directory every time the tool's window closes.
inline constexpr const char* kPlayerProgramName = "main";

// Form pictures (Qt resources linked into the program).
inline constexpr const char* kToolBalloonIcon = ":/forms/balloon_icon.png";
inline constexpr const char* kExitButtonPicture = ":/forms/tool_exit.png";
inline constexpr const char* kAboutButtonPicture = ":/forms/tool_about.png";
inline constexpr const char* kShopPicture = ":/forms/promo_shop.png";
inline constexpr const char* kWechatPicture = ":/forms/promo_wechat.png";
inline constexpr const char* kHelpPicture = ":/forms/help.png";

// The promotional link, picture tips and balloon tips.
inline constexpr const char* kShopLinkCaption = "Zorvel点读小店";
inline constexpr const char* kShopPictureTip = "Zorvel点读小店：更多点读教材";
inline constexpr const char* kShopLinkBalloon = "Zorvel点读小店：更多点读教材";
inline constexpr const char* kWechatBalloon = "扫码关注公众号，获取每周学习资料";

} // namespace zorvel
