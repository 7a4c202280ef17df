/*
 * Describes the player window as a static table from which the form is built. Each row gives a
 * control's kind, name, parent, position, size, caption, a flag, and kind-specific options such as
 * picture, range, tab or style. Children's positions are offsets inside their parent: the media
 * panel's buttons sit at x 534 to 659 within its 720-wide box. The seam picture is 17 wide from x
 * 503, so it spans 503 to 520, centred within half a pixel on the page box's middle at 16 + 992 /
 * 2 = 512. The two unit test pages share one rectangle and differ only by .tab.
 */
#include "player/window/player_form.h"

#include "common/settings.h"
#include "player/window/player_controls.h"

namespace zorvel {

namespace {

using namespace player_controls;
using K = ControlKind;

// The choice test places its letter label over the question's "（" at 8.7 pixels per byte of the question
// text, so the question is drawn in a monospaced CJK face whose half-width characters are 8.7 pixels wide:
// 15 pixels with the characters 0.3 pixel closer. The face's full-width characters are one em wide (14.7
// pixels then), not two half-widths; no size of it gives both.
constexpr const char* kChoiceQuestionStyle =
    "QLabel { font-family: 'WenQuanYi Micro Hei Mono'; font-size: 15px; letter-spacing: -0.3px; }";

// Parents come before their children. Out-of-view controls keep the places the layout gives them.
// clang-format off
const ControlSpec kForm[] = {
    // Page area.
    {K::PictureBox, 图片框_底图, kClientArea, 16, 15, 992, 673, "", true, {.picture = ":/forms/page_form.png", .border = true}},
    {K::PictureBox, 图片框_原始, 图片框_底图, 8, 8, 9, 9, "", false, {.picture = ":/forms/marker.png"}},
    {K::Label, 标签_原始, 图片框_底图, 20, 16, 62, 15, "", false, {}},
    {K::PictureBox, 图片框_页缝, kClientArea, 503, 17, 17, 668, "", false, {.picture = ":/forms/seam.png", .background = 0xECECEC}},
    {K::Label, 标签_看中找英题目, kClientArea, 152, 653, 720, 28, "看中找英题目", false, {}},
    {K::EditBox, 编辑框1, kClientArea, 152, 8, 856, 24, "", false, {}},
    {K::ListBox, 列表框_flash动画, kClientArea, 302, 664, 384, 32, "", false, {}},
    {K::PictureBox, 图片框_版权显示, kClientArea, 1200, 31, 896, 617, "", true, {.picture = ":/forms/cover.png", .border = true, .background = 0xFFFF7D}},
    {K::Button, 超级按钮_版权_退出, 图片框_版权显示, 330, 256, 102, 32, "退  出", true, {}},
    // Control strip below the page.
    {K::TransparentLabel, 透明标签5, kClientArea, 15, 698, 26, 19, "语速", true, {}},
    {K::FlatSlider, 滑块条EX_语速, kClientArea, 40, 694, 70, 24, "", true, {.minimum = 0, .maximum = 20, .value = 10}},
    {K::TransparentLabel, 透明标签2, kClientArea, 119, 698, 26, 19, "音量", true, {}},
    {K::FlatSlider, 滑块条EX_音量, kClientArea, 144, 694, 70, 24, "", true, {.minimum = 0, .maximum = 100, .value = 50}},
    {K::TransparentLabel, 透明标签1, kClientArea, 15, 727, 51, 19, "语音选择", true, {}},
    {K::DropDownList, 组合框_语音库列表, kClientArea, 68, 724, 146, 20, "", true, {}},
    {K::Button, 超级按钮_下载语音库, kClientArea, 217, 695, 82, 23, "下载语音库", true, {}},
    {K::Button, 超级按钮_刷新语音库, kClientArea, 216, 720, 82, 23, "刷新语音库", true, {}},
    {K::Button, 超级按钮_单元动画, kClientArea, 301, 695, 71, 23, "单元动画", true, {}},
    {K::Button, 超级按钮_制作点读软件, kClientArea, 301, 720, 71, 23, "制作点读", true, {}},
    {K::Button, 超级按钮_中文提示, kClientArea, 382, 696, 72, 23, "中文提示", true, {}},
    {K::Button, 超级按钮_单词听写, kClientArea, 382, 721, 72, 23, "单词听写", true, {}},
    {K::Button, 超级按钮_全屏, kClientArea, 458, 696, 35, 23, "全屏", true, {}},
    {K::Button, 超级按钮_中文翻译, kClientArea, 458, 721, 72, 23, "显示中文", true, {}},
    {K::Button, 超级按钮_点读, kClientArea, 495, 696, 35, 23, "点读", true, {}},
    {K::Button, 超级按钮_听音找词, kClientArea, 534, 696, 72, 23, "听音找词", true, {}},
    {K::Button, 超级按钮_看中找英, kClientArea, 534, 721, 72, 23, "看中找英", true, {}},
    {K::Button, 超级按钮_前页, kClientArea, 610, 696, 45, 23, "前页", true, {}},
    {K::Button, 超级按钮_后页, kClientArea, 610, 721, 45, 23, "后页", true, {}},
    {K::Button, 超级按钮_转到, kClientArea, 659, 696, 45, 23, "转到", true, {}},
    {K::EditBox, 编辑框_到第几页, kClientArea, 711, 696, 29, 23, "", true, {}},
    {K::TransparentLabel, 透明标签4, kClientArea, 747, 699, 19, 19, "页", true, {}},
    {K::Button, 超级按钮_退出2, kClientArea, 659, 721, 96, 23, "退出→", true, {}},
    {K::Hyperlink, 超级链接框_版权_4, kClientArea, 755, 719, 133, 24, kShopLinkCaption, true, {}},
    {K::PictureBox, 图片框_版权_5, kClientArea, 807, 688, 29, 31, "", true, {.picture = kShopPicture}},
    {K::PictureBox, 图片框_微信公众号, kClientArea, 882, 624, 126, 120, "", true, {.picture = kWechatPicture}},
    {K::PictureButton, 图形按钮_最小化, kClientArea, 974, 0, 56, 72, "", true, {.picture = ":/forms/button_minimize.png"}},
    // Below the visible area: shown but out of view.
    {K::Button, 超级按钮_尾页, kClientArea, 791, 768, 52, 32, "尾页", true, {}},
    {K::Button, 超级按钮_简单测试, kClientArea, 585, 776, 68, 32, "简单测试", true, {}},
    {K::Slider, 滑块条_语速, kClientArea, 34, 775, 70, 16, "", true, {.minimum = 1, .maximum = 20, .value = 10}},
    {K::Slider, 滑块条_音量, kClientArea, 127, 775, 70, 16, "", true, {.minimum = 0, .maximum = 100, .value = 50}},
    {K::PictureButton, 图形按钮_中文翻译, kClientArea, 264, 767, 67, 19, "", true, {.picture = ":/forms/button_chinese.png"}},
    {K::PictureButton, 图形按钮_听音找词, kClientArea, 341, 767, 72, 21, "", true, {.picture = ":/forms/button_listen.png"}},
    {K::PictureButton, 图形按钮_看中找英, kClientArea, 419, 767, 67, 19, "", true, {.picture = ":/forms/button_seechinese.png"}},
    {K::PictureButton, 图形按钮_退出2, kClientArea, 497, 769, 80, 50, "", true, {.picture = ":/forms/button_exit2.png"}},
    {K::PictureButton, 图形按钮_首页, kClientArea, 654, 766, 70, 50, "", true, {.picture = ":/forms/button_first.png"}},
    {K::PictureButton, 图形按钮_前页, kClientArea, 709, 766, 70, 50, "", true, {.picture = ":/forms/button_prev.png"}},
    {K::PictureButton, 图形按钮_后页, kClientArea, 796, 766, 70, 50, "", true, {.picture = ":/forms/button_next.png"}},
    {K::PictureButton, 图形按钮_尾页, kClientArea, 868, 766, 70, 50, "", true, {.picture = ":/forms/button_last.png"}},
    {K::PictureButton, 图形按钮_转到, kClientArea, 966, 766, 70, 50, "", true, {.picture = ":/forms/button_goto.png"}},
    {K::PictureButton, 图形按钮_单词听写, kClientArea, 346, 852, 85, 21, "", true, {.picture = ":/forms/button_dictation.png"}},
    {K::PictureButton, 图形按钮_简单测试, kClientArea, 436, 856, 85, 21, "", true, {.picture = ":/forms/button_simpletest.png"}},
    {K::TransparentLabel, 透明标签3, kClientArea, 184, 784, 144, 32, "透明标签", true, {}},
    // The media panel and its children.
    {K::PictureBox, 图片框_单页播放, kClientArea, 80, 800, 720, 28, "", true, {.background = 0x0000FF}},
    {K::Label, 标签_进度百分数, 图片框_单页播放, 4, 3, 44, 22, "进度", true, {}},
    {K::Slider, 滑块条1, 图片框_单页播放, 56, 3, 463, 22, "", true, {.minimum = 0, .maximum = 1000, .value = 0}},
    {K::Button, 按钮_暂停播放, 图片框_单页播放, 534, 2, 57, 24, "暂停播放", true, {}},
    {K::Button, 按钮_继续播放, 图片框_单页播放, 596, 2, 57, 24, "继续播放", true, {}},
    {K::Button, 按钮_停止播放, 图片框_单页播放, 659, 2, 57, 24, "停止播放", true, {}},
    // The in-page test controls, out of view below or to the right.
    {K::EditBox, 编辑框_测试_4个_1, kClientArea, 37, 848, 18, 26, "", true, {}},
    {K::EditBox, 编辑框_测试_4个_2, kClientArea, 122, 848, 18, 26, "", true, {}},
    {K::EditBox, 编辑框_测试_4个_3, kClientArea, 208, 848, 18, 26, "", true, {}},
    {K::EditBox, 编辑框_测试_4个_4, kClientArea, 291, 848, 18, 26, "", true, {}},
    {K::CheckBox, 选择框_测试_4个_1, kClientArea, 1260, 943, 19, 20, "", true, {}},
    {K::CheckBox, 选择框_测试_4个_2, kClientArea, 1343, 943, 19, 20, "", true, {}},
    {K::CheckBox, 选择框_测试_4个_3, kClientArea, 1427, 943, 19, 20, "", true, {}},
    {K::CheckBox, 选择框_测试_4个_4, kClientArea, 1509, 943, 19, 20, "", true, {}},
    {K::ShapeBox, 外形框_测试_8个_1, kClientArea, 1384, 86, 27, 40, "", true, {}},
    {K::RadioButton, 单选框_测试_8个_1, 外形框_测试_8个_1, 2, 3, 14, 17, "", true, {}},
    {K::RadioButton, 单选框_测试_8个_2, 外形框_测试_8个_1, 2, 21, 14, 17, "", true, {}},
    {K::ShapeBox, 外形框_测试_8个_2, kClientArea, 1386, 144, 27, 40, "", true, {}},
    {K::RadioButton, 单选框_测试_8个_3, 外形框_测试_8个_2, 2, 3, 14, 17, "", true, {}},
    {K::RadioButton, 单选框_测试_8个_4, 外形框_测试_8个_2, 2, 21, 14, 17, "", true, {}},
    {K::ShapeBox, 外形框_测试_8个_3, kClientArea, 1382, 201, 27, 40, "", true, {}},
    {K::RadioButton, 单选框_测试_8个_5, 外形框_测试_8个_3, 2, 3, 14, 17, "", true, {}},
    {K::RadioButton, 单选框_测试_8个_6, 外形框_测试_8个_3, 2, 21, 14, 17, "", true, {}},
    {K::ShapeBox, 外形框_测试_8个_4, kClientArea, 1383, 268, 27, 40, "", true, {}},
    {K::RadioButton, 单选框_测试_8个_7, 外形框_测试_8个_4, 2, 3, 14, 17, "", true, {}},
    {K::RadioButton, 单选框_测试_8个_8, 外形框_测试_8个_4, 2, 19, 14, 17, "", true, {}},
    {K::CheckBox, 选择框_测试_12个_1, kClientArea, 1726, 910, 19, 20, "", true, {}},
    {K::CheckBox, 选择框_测试_12个_2, kClientArea, 1807, 910, 19, 20, "", true, {}},
    {K::CheckBox, 选择框_测试_12个_3, kClientArea, 1896, 910, 19, 20, "", true, {}},
    {K::CheckBox, 选择框_测试_12个_4, kClientArea, 1976, 910, 19, 20, "", true, {}},
    {K::CheckBox, 选择框_测试_12个_5, kClientArea, 1726, 1011, 19, 20, "", true, {}},
    {K::CheckBox, 选择框_测试_12个_6, kClientArea, 1807, 1011, 19, 20, "", true, {}},
    {K::CheckBox, 选择框_测试_12个_7, kClientArea, 1896, 1011, 19, 20, "", true, {}},
    {K::CheckBox, 选择框_测试_12个_8, kClientArea, 1976, 1011, 19, 20, "", true, {}},
    {K::CheckBox, 选择框_测试_12个_9, kClientArea, 488, 955, 19, 20, "", true, {}},
    {K::CheckBox, 选择框_测试_12个_10, kClientArea, 525, 955, 19, 20, "", true, {}},
    {K::CheckBox, 选择框_测试_12个_11, kClientArea, 491, 982, 19, 20, "", true, {}},
    {K::CheckBox, 选择框_测试_12个_12, kClientArea, 524, 982, 19, 20, "", true, {}},
    {K::EditBox, 编辑框_测试_8个_1, kClientArea, 1239, 1037, 18, 26, "", true, {}},
    {K::EditBox, 编辑框_测试_8个_2, kClientArea, 1320, 1037, 18, 26, "", true, {}},
    {K::EditBox, 编辑框_测试_8个_3, kClientArea, 1403, 1037, 18, 26, "", true, {}},
    {K::EditBox, 编辑框_测试_8个_4, kClientArea, 1488, 1037, 18, 26, "", true, {}},
    {K::EditBox, 编辑框_测试_8个_5, kClientArea, 1262, 1064, 18, 26, "", true, {}},
    {K::EditBox, 编辑框_测试_8个_6, kClientArea, 1348, 1064, 18, 26, "", true, {}},
    {K::EditBox, 编辑框_测试_8个_7, kClientArea, 1431, 1065, 18, 26, "", true, {}},
    {K::EditBox, 编辑框_测试_8个_8, kClientArea, 1513, 1065, 18, 26, "", true, {}},
    {K::Label, 标签_正误_1, kClientArea, 1975, 811, 80, 24, "", true, {}},
    {K::Label, 标签_正误_2, kClientArea, 1526, 1009, 80, 24, "", true, {}},
    {K::EditBox, 编辑框_测试_4个文本_1, kClientArea, 552, 1082, 72, 32, "teachers' office", true, {}},
    {K::EditBox, 编辑框_测试_4个文本_2, kClientArea, 632, 1082, 72, 32, "teachers' office", true, {}},
    {K::EditBox, 编辑框_测试_4个文本_3, kClientArea, 472, 1126, 72, 32, "teachers' office", true, {}},
    {K::EditBox, 编辑框_测试_4个文本_4, kClientArea, 632, 1126, 72, 32, "teachers' office", true, {}},
    // The unit test tabs, hidden far to the right: tab 0 "单词", tab 1 "选择".
    {K::TabControl, 选择夹_单元测试, kClientArea, 4800, 30, 896, 620, "单词|选择", false, {}},
    {K::PictureBox, 图片框_单词测试, 选择夹_单元测试, 0, 0, 896, 614, "", true, {.tab = 0}},
    {K::PictureBox, 图片框_选择测试, 选择夹_单元测试, 0, 0, 896, 614, "", true, {.tab = 1}},
    {K::Label, 标签_选择题目显示, 选择夹_单元测试, 64, 129, 760, 48, "John ：(     ) birds do you see?   Wu Yifan ：I see three.", true, {.tab = 1, .style = kChoiceQuestionStyle}},
    {K::Label, 标签_正确选项, 选择夹_单元测试, 152, 140, 16, 24, "A", true, {.tab = 1}},
    {K::Label, 标签_选择A, 选择夹_单元测试, 301, 193, 419, 43, "标签", true, {.tab = 1, .handCursor = true}},
    {K::Label, 标签_选择B, 选择夹_单元测试, 301, 243, 419, 43, "标签", true, {.tab = 1, .handCursor = true}},
    {K::Label, 标签_选择C, 选择夹_单元测试, 301, 294, 419, 43, "标签", true, {.tab = 1, .handCursor = true}},
    {K::PictureBox, 图片框_正误_选择, 选择夹_单元测试, 166, 193, 128, 144, "", true, {.tab = 1, .stretch = false}},
    {K::Label, 标签_第几单元提示_选择, 选择夹_单元测试, 123, 521, 180, 24, "现在是第3单元", true, {.tab = 1}},
    {K::PictureButton, 图形按钮_单元_选择_1, 选择夹_单元测试, 121, 371, 104, 40, "", true, {.picture = ":/forms/unit_1.png", .tab = 1}},
    {K::PictureButton, 图形按钮_单元_选择_2, 选择夹_单元测试, 229, 385, 104, 40, "", true, {.picture = ":/forms/unit_2.png", .tab = 1}},
    {K::PictureButton, 图形按钮_单元_选择_3, 选择夹_单元测试, 337, 371, 104, 40, "", true, {.picture = ":/forms/unit_3.png", .tab = 1}},
    {K::PictureButton, 图形按钮_单元_选择_4, 选择夹_单元测试, 445, 385, 104, 40, "", true, {.picture = ":/forms/unit_4.png", .tab = 1}},
    {K::PictureButton, 图形按钮_单元_选择_5, 选择夹_单元测试, 553, 371, 104, 40, "", true, {.picture = ":/forms/unit_5.png", .tab = 1}},
    {K::PictureButton, 图形按钮_单元_选择_6, 选择夹_单元测试, 661, 385, 104, 40, "", true, {.picture = ":/forms/unit_6.png", .tab = 1}},
    {K::Label, 标签_单词中文, 选择夹_单元测试, 141, 185, 392, 48, "标签", true, {.tab = 0}},
    {K::EditBox, 编辑框_单词英文, 选择夹_单元测试, 141, 281, 392, 56, "", true, {.tab = 0}},
    {K::Button, 按钮_单词测试_判断, 选择夹_单元测试, 565, 281, 184, 56, "确定\r\n(试试回车键)", true, {.tab = 0}},
    {K::Label, 标签_输入提示, 选择夹_单元测试, 248, 241, 180, 24, "在下面的框中输入单词", true, {.tab = 0}},
    {K::PictureBox, 图片框_正误, 选择夹_单元测试, 589, 129, 128, 144, "", true, {.tab = 0, .stretch = false}},
    {K::Label, 标签_第几单元提示, 选择夹_单元测试, 123, 521, 180, 24, "现在是第3单元", true, {.tab = 0}},
    {K::PictureButton, 图形按钮_单元_单词_1, 选择夹_单元测试, 121, 371, 104, 40, "", true, {.picture = ":/forms/unit_1.png", .tab = 0}},
    {K::PictureButton, 图形按钮_单元_单词_2, 选择夹_单元测试, 229, 385, 104, 40, "", true, {.picture = ":/forms/unit_2.png", .tab = 0}},
    {K::PictureButton, 图形按钮_单元_单词_3, 选择夹_单元测试, 337, 371, 104, 40, "", true, {.picture = ":/forms/unit_3.png", .tab = 0}},
    {K::PictureButton, 图形按钮_单元_单词_4, 选择夹_单元测试, 445, 385, 104, 40, "", true, {.picture = ":/forms/unit_4.png", .tab = 0}},
    {K::PictureButton, 图形按钮_单元_单词_5, 选择夹_单元测试, 553, 371, 104, 40, "", true, {.picture = ":/forms/unit_5.png", .tab = 0}},
    {K::PictureButton, 图形按钮_单元_单词_6, 选择夹_单元测试, 661, 385, 104, 40, "", true, {.picture = ":/forms/unit_6.png", .tab = 0}},
};
// clang-format on

const ControlName kInPageTestControls[] = {
    编辑框_测试_4个_1,     编辑框_测试_4个_2,     编辑框_测试_4个_3,     编辑框_测试_4个_4,
    标签_正误_1,           选择框_测试_4个_1,     选择框_测试_4个_2,     选择框_测试_4个_3,
    选择框_测试_4个_4,     外形框_测试_8个_1,     外形框_测试_8个_2,     外形框_测试_8个_3,
    外形框_测试_8个_4,     选择框_测试_12个_1,    选择框_测试_12个_2,    选择框_测试_12个_3,
    选择框_测试_12个_4,    选择框_测试_12个_5,    选择框_测试_12个_6,    选择框_测试_12个_7,
    选择框_测试_12个_8,    选择框_测试_12个_9,    选择框_测试_12个_10,   选择框_测试_12个_11,
    选择框_测试_12个_12,   编辑框_测试_8个_1,     编辑框_测试_8个_2,     编辑框_测试_8个_3,
    编辑框_测试_8个_4,     编辑框_测试_8个_5,     编辑框_测试_8个_6,     编辑框_测试_8个_7,
    编辑框_测试_8个_8,     标签_正误_2,           编辑框_测试_4个文本_1, 编辑框_测试_4个文本_2,
    编辑框_测试_4个文本_3, 编辑框_测试_4个文本_4,
};

} // namespace

// The span covers the whole table in declaration order, and the array is static, so the span stays
// valid for the program's life. The flat sliders here set the ranges the voice handlers receive:
// rate 0 to 20 starting at 10, and volume 0 to 100 starting at 50.
std::span<const ControlSpec> playerWindowForm() {
    return kForm;
}

// 38 names: every control of the in-page test section except the eight radio buttons, which sit
// inside the four shape boxes listed here. 标签_正误_1 appears among them out of table order.
std::span<const ControlName> inPageTestControls() {
    return kInPageTestControls;
}

} // namespace zorvel
