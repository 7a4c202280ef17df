#pragma once
// The names of AuthoringWindow's controls and of HelpWindow's: the form tables and every handler use
// these constants.

#include "platform/control_name.h"

namespace zorvel::authoring_controls {

// AuthoringWindow.
ZORVEL_CONTROL(图片框_底图);
ZORVEL_CONTROL(图形按钮1);
ZORVEL_CONTROL(图形按钮_关于);
ZORVEL_CONTROL(标签_左上);
ZORVEL_CONTROL(标签_右下);
ZORVEL_CONTROL(标签1);
ZORVEL_CONTROL(标签2);
ZORVEL_CONTROL(标签3);
ZORVEL_CONTROL(标签4);
ZORVEL_CONTROL(外形框1);
ZORVEL_CONTROL(标签_英文);
ZORVEL_CONTROL(编辑框_英文);
ZORVEL_CONTROL(标签_中文);
ZORVEL_CONTROL(编辑框_中文);
ZORVEL_CONTROL(标签_页码);
ZORVEL_CONTROL(组合框_页码);
ZORVEL_CONTROL(超级按钮_添加);
ZORVEL_CONTROL(超级按钮_修改);
ZORVEL_CONTROL(标签5);
ZORVEL_CONTROL(超级列表框1);
ZORVEL_CONTROL(选择框_输入框跟随);
ZORVEL_CONTROL(超级按钮_定位框复位);
ZORVEL_CONTROL(超级链接框_版权_4);
ZORVEL_CONTROL(图片框_版权_5);
ZORVEL_CONTROL(图片框_微信公众号);

// HelpWindow.
ZORVEL_CONTROL(编辑框1);
ZORVEL_CONTROL(图片框_外面);
ZORVEL_CONTROL(图片框1);
ZORVEL_CONTROL(横向滚动条1);
ZORVEL_CONTROL(纵向滚动条1);

} // namespace zorvel::authoring_controls
