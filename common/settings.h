#pragma once
// Fixed settings that the player and the authoring tool share. Texts are UTF-8 source literals; the
// pictures are Qt resources linked into both programs.

namespace zorvel {

// The two programs, side by side in the run directory: the tool starts the player whenever its window
// closes, and the player's 制作点读 starts the tool (a content path).
inline constexpr const char* kPlayerProgramName = "main";
inline constexpr const char* kAuthoringToolProgram = "\\Tovrelle";

// The icon of the balloon tips.
inline constexpr const char* kBalloonIcon = ":/forms/balloon_icon.png";

// The promotional link and pictures of both main windows, with their tips.
inline constexpr const char* kShopPicture = ":/forms/promo_shop.png";
inline constexpr const char* kWechatPicture = ":/forms/promo_wechat.png";
inline constexpr const char* kShopLinkCaption = "Zorvel点读小店";
inline constexpr const char* kShopTip = "Zorvel点读小店：更多点读教材";
inline constexpr const char* kWechatTip = "扫码关注公众号，获取每周学习资料";

} // namespace zorvel
