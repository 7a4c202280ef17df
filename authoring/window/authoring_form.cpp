#include "authoring/window/authoring_form.h"

#include "authoring/settings.h"
#include "authoring/window/authoring_controls.h"
#include "common/settings.h"

#include <iterator>

namespace zorvel {

namespace {

using K = ControlKind;
using namespace authoring_controls;

// Font heights are character cell heights, as the form gives them: a 14-pixel cell holds a 12-pixel em.
// Yellow with a navy frame painted inside; the caption 14 pixels high, normal weight.
constexpr const char* kMarkerStyle =
    "QLabel { background-color: rgb(255, 255, 0); color: black; border: 5px solid rgb(0, 0, 128);"
    " font-size: 12px; font-weight: normal; qproperty-alignment: 'AlignCenter'; qproperty-wordWrap: false; }";
// Dark green inside a one-pixel border: two pixels thick, a line shows its border alone. The caption is
// never seen.
constexpr const char* kFrameLineStyle =
    "QLabel { background-color: rgb(0, 128, 0); color: transparent; border: 1px solid black; }";
constexpr const char* kWarningStyle = "QLabel { background-color: rgb(0, 255, 0); color: black;"
                                      " border: 1px solid black; font-size: 14px; font-weight: bold; }";

// Children after their parents; among siblings a later one lies above an earlier one, so the markers lie
// over the frame lines and over the input panel they may be dragged into.
// clang-format off
const ControlSpec kForm[] = {
    {K::PictureBox, 图片框_底图, kClientArea, 16, 16, 992, 673, "", true, {.border = true}},
    {K::ShapeBox, 外形框1, 图片框_底图, 343, 259, 392, 59, "", true, {}},
    {K::Label, 标签_英文, 外形框1, 4, 10, 29, 19, "英文", true, {}},
    {K::EditBox, 编辑框_英文, 外形框1, 36, 6, 227, 23, "输入英文", true, {}},
    {K::Label, 标签_中文, 外形框1, 4, 32, 29, 19, "中文", true, {}},
    {K::EditBox, 编辑框_中文, 外形框1, 36, 30, 227, 23, "输入中文", true, {}},
    {K::Label, 标签_页码, 外形框1, 270, 11, 30, 15, "页码", true, {}},
    {K::DropDownList, 组合框_页码, 外形框1, 269, 31, 70, 29, "", true, {}},
    {K::Button, 超级按钮_添加, 外形框1, 350, 5, 35, 20, "添加", true, {}},
    {K::Button, 超级按钮_修改, 外形框1, 350, 32, 35, 20, "修改", true, {}},
    {K::Label, 标签1, 图片框_底图, 448, 224, 200, 2, "标签", true, {.style = kFrameLineStyle}},
    {K::Label, 标签2, 图片框_底图, 448, 256, 200, 2, "标签", true, {.style = kFrameLineStyle}},
    {K::Label, 标签3, 图片框_底图, 446, 224, 2, 34, "标签", true, {.style = kFrameLineStyle}},
    {K::Label, 标签4, 图片框_底图, 648, 224, 2, 34, "标签", true, {.style = kFrameLineStyle}},
    {K::Label, 标签_左上, 图片框_底图, 410, 193, 37, 33, "左上", true, {.style = kMarkerStyle}},
    {K::Label, 标签_右下, 图片框_底图, 650, 257, 37, 33, "右下", true, {.style = kMarkerStyle}},
    {K::PictureButton, 图形按钮1, 图片框_底图, 943, 1, 45, 44, "", true, {.picture = kExitButtonPicture}},
    {K::PictureButton, 图形按钮_关于, 图片框_底图, 943, 56, 45, 44, "", true, {.picture = kAboutButtonPicture}},
    {K::Label, 标签5, kClientArea, 440, 17, 176, 24, "", true, {.style = kWarningStyle}},
    {K::ListView, 超级列表框1, kClientArea, 16, 687, 716, 102, "", true, {.background = 0x8080FF}},
    {K::CheckBox, 选择框_输入框跟随, kClientArea, 772, 694, 80, 24, "输入框跟随", true, {.value = 1}},
    {K::Button, 超级按钮_定位框复位, kClientArea, 744, 719, 133, 27, "定位框复位", true, {}},
    {K::Hyperlink, 超级链接框_版权_4, kClientArea, 766, 759, 114, 24, kShopLinkCaption, true, {}},
    {K::PictureBox, 图片框_版权_5, kClientArea, 739, 752, 29, 31, "", true, {.picture = kShopPicture}},
    {K::PictureBox, 图片框_微信公众号, kClientArea, 887, 664, 120, 120, "", true, {.picture = kWechatPicture}},
};

const ListColumn kRegionListColumns[] = {
    {"ID", 40}, {"单元", 0}, {"课文页码", 60}, {"序号", 0}, {"英文", 230}, {"中文", 180}, {"mp3", 0},
    {"X1", 40}, {"Y1", 40}, {"X2", 50}, {"Y2", 50}, {"开始时间", 0}, {"结束时间", 0},
};
// clang-format on
static_assert(std::size(kRegionListColumns) == kRegionListColumnCount);

} // namespace

std::span<const ControlSpec> authoringWindowForm() {
    return kForm;
}

std::span<const ListColumn> regionListColumns() {
    return kRegionListColumns;
}

} // namespace zorvel
