#pragma once
// The names of PlayerWindow's controls: the form table and every handler reach a control through one of
// these constants, so a name is written once and a wrong one does not compile. Each constant's text is
// the control's object name (UTF-8).

#include "platform/control_name.h"

namespace zorvel::player_controls {

// Page area.
ZORVEL_CONTROL(图片框_底图);
ZORVEL_CONTROL(图片框_原始);
ZORVEL_CONTROL(标签_原始);
ZORVEL_CONTROL(图片框_页缝);
ZORVEL_CONTROL(标签_看中找英题目);
ZORVEL_CONTROL(编辑框1);
ZORVEL_CONTROL(列表框_flash动画);
ZORVEL_CONTROL(图片框_版权显示);
ZORVEL_CONTROL(超级按钮_版权_退出);

// Control strip below the page.
ZORVEL_CONTROL(透明标签5);
ZORVEL_CONTROL(滑块条EX_语速);
ZORVEL_CONTROL(透明标签2);
ZORVEL_CONTROL(滑块条EX_音量);
ZORVEL_CONTROL(透明标签1);
ZORVEL_CONTROL(组合框_语音库列表);
ZORVEL_CONTROL(超级按钮_下载语音库);
ZORVEL_CONTROL(超级按钮_刷新语音库);
ZORVEL_CONTROL(超级按钮_单元动画);
ZORVEL_CONTROL(超级按钮_制作点读软件);
ZORVEL_CONTROL(超级按钮_中文提示);
ZORVEL_CONTROL(超级按钮_单词听写);
ZORVEL_CONTROL(超级按钮_全屏);
ZORVEL_CONTROL(超级按钮_中文翻译);
ZORVEL_CONTROL(超级按钮_点读);
ZORVEL_CONTROL(超级按钮_听音找词);
ZORVEL_CONTROL(超级按钮_看中找英);
ZORVEL_CONTROL(超级按钮_前页);
ZORVEL_CONTROL(超级按钮_后页);
ZORVEL_CONTROL(超级按钮_转到);
ZORVEL_CONTROL(编辑框_到第几页);
ZORVEL_CONTROL(透明标签4);
ZORVEL_CONTROL(超级按钮_退出2);
ZORVEL_CONTROL(超级链接框_版权_4);
ZORVEL_CONTROL(图片框_版权_5);
ZORVEL_CONTROL(图片框_微信公众号);
ZORVEL_CONTROL(图形按钮_最小化);

// Below the visible area: shown but out of view.
ZORVEL_CONTROL(超级按钮_尾页);
ZORVEL_CONTROL(超级按钮_简单测试);
ZORVEL_CONTROL(滑块条_语速);
ZORVEL_CONTROL(滑块条_音量);
ZORVEL_CONTROL(图形按钮_中文翻译);
ZORVEL_CONTROL(图形按钮_听音找词);
ZORVEL_CONTROL(图形按钮_看中找英);
ZORVEL_CONTROL(图形按钮_退出2);
ZORVEL_CONTROL(图形按钮_首页);
ZORVEL_CONTROL(图形按钮_前页);
ZORVEL_CONTROL(图形按钮_后页);
ZORVEL_CONTROL(图形按钮_尾页);
ZORVEL_CONTROL(图形按钮_转到);
ZORVEL_CONTROL(图形按钮_单词听写);
ZORVEL_CONTROL(图形按钮_简单测试);
ZORVEL_CONTROL(透明标签3);

// The media panel and its children.
ZORVEL_CONTROL(图片框_单页播放);
ZORVEL_CONTROL(标签_进度百分数);
ZORVEL_CONTROL(滑块条1);
ZORVEL_CONTROL(按钮_暂停播放);
ZORVEL_CONTROL(按钮_继续播放);
ZORVEL_CONTROL(按钮_停止播放);

// The in-page test controls, out of view below or to the right.
ZORVEL_CONTROL(编辑框_测试_4个_1);
ZORVEL_CONTROL(编辑框_测试_4个_2);
ZORVEL_CONTROL(编辑框_测试_4个_3);
ZORVEL_CONTROL(编辑框_测试_4个_4);
ZORVEL_CONTROL(选择框_测试_4个_1);
ZORVEL_CONTROL(选择框_测试_4个_2);
ZORVEL_CONTROL(选择框_测试_4个_3);
ZORVEL_CONTROL(选择框_测试_4个_4);
ZORVEL_CONTROL(外形框_测试_8个_1);
ZORVEL_CONTROL(单选框_测试_8个_1);
ZORVEL_CONTROL(单选框_测试_8个_2);
ZORVEL_CONTROL(外形框_测试_8个_2);
ZORVEL_CONTROL(单选框_测试_8个_3);
ZORVEL_CONTROL(单选框_测试_8个_4);
ZORVEL_CONTROL(外形框_测试_8个_3);
ZORVEL_CONTROL(单选框_测试_8个_5);
ZORVEL_CONTROL(单选框_测试_8个_6);
ZORVEL_CONTROL(外形框_测试_8个_4);
ZORVEL_CONTROL(单选框_测试_8个_7);
ZORVEL_CONTROL(单选框_测试_8个_8);
ZORVEL_CONTROL(选择框_测试_12个_1);
ZORVEL_CONTROL(选择框_测试_12个_2);
ZORVEL_CONTROL(选择框_测试_12个_3);
ZORVEL_CONTROL(选择框_测试_12个_4);
ZORVEL_CONTROL(选择框_测试_12个_5);
ZORVEL_CONTROL(选择框_测试_12个_6);
ZORVEL_CONTROL(选择框_测试_12个_7);
ZORVEL_CONTROL(选择框_测试_12个_8);
ZORVEL_CONTROL(选择框_测试_12个_9);
ZORVEL_CONTROL(选择框_测试_12个_10);
ZORVEL_CONTROL(选择框_测试_12个_11);
ZORVEL_CONTROL(选择框_测试_12个_12);
ZORVEL_CONTROL(编辑框_测试_8个_1);
ZORVEL_CONTROL(编辑框_测试_8个_2);
ZORVEL_CONTROL(编辑框_测试_8个_3);
ZORVEL_CONTROL(编辑框_测试_8个_4);
ZORVEL_CONTROL(编辑框_测试_8个_5);
ZORVEL_CONTROL(编辑框_测试_8个_6);
ZORVEL_CONTROL(编辑框_测试_8个_7);
ZORVEL_CONTROL(编辑框_测试_8个_8);
ZORVEL_CONTROL(标签_正误_1);
ZORVEL_CONTROL(标签_正误_2);
ZORVEL_CONTROL(编辑框_测试_4个文本_1);
ZORVEL_CONTROL(编辑框_测试_4个文本_2);
ZORVEL_CONTROL(编辑框_测试_4个文本_3);
ZORVEL_CONTROL(编辑框_测试_4个文本_4);

// The unit test tabs, hidden far to the right: tab 0 "单词", tab 1 "选择".
ZORVEL_CONTROL(选择夹_单元测试);
ZORVEL_CONTROL(图片框_单词测试);
ZORVEL_CONTROL(图片框_选择测试);
ZORVEL_CONTROL(标签_选择题目显示);
ZORVEL_CONTROL(标签_正确选项);
ZORVEL_CONTROL(标签_选择A);
ZORVEL_CONTROL(标签_选择B);
ZORVEL_CONTROL(标签_选择C);
ZORVEL_CONTROL(图片框_正误_选择);
ZORVEL_CONTROL(标签_第几单元提示_选择);
ZORVEL_CONTROL(图形按钮_单元_选择_1);
ZORVEL_CONTROL(图形按钮_单元_选择_2);
ZORVEL_CONTROL(图形按钮_单元_选择_3);
ZORVEL_CONTROL(图形按钮_单元_选择_4);
ZORVEL_CONTROL(图形按钮_单元_选择_5);
ZORVEL_CONTROL(图形按钮_单元_选择_6);
ZORVEL_CONTROL(标签_单词中文);
ZORVEL_CONTROL(编辑框_单词英文);
ZORVEL_CONTROL(按钮_单词测试_判断);
ZORVEL_CONTROL(标签_输入提示);
ZORVEL_CONTROL(图片框_正误);
ZORVEL_CONTROL(标签_第几单元提示);
ZORVEL_CONTROL(图形按钮_单元_单词_1);
ZORVEL_CONTROL(图形按钮_单元_单词_2);
ZORVEL_CONTROL(图形按钮_单元_单词_3);
ZORVEL_CONTROL(图形按钮_单元_单词_4);
ZORVEL_CONTROL(图形按钮_单元_单词_5);
ZORVEL_CONTROL(图形按钮_单元_单词_6);

} // namespace zorvel::player_controls
