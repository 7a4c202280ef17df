#pragma once
// The message box: a fixed text, a title ("信息：" when none is given) and OK or Yes/No buttons.
// It has no owner window and is application-modal, so no window of the program takes input while it
// shows. Texts are GBK.

#include "common/text.h"

#include <functional>

namespace zorvel {

enum class MessageButtons { Ok = 0, YesNo = 4 };
enum class MessageAnswer { Ok = 1, Yes = 6, No = 7 };

// Shows the box and returns the button pressed. Closing a Yes/No box any other way answers No. The box
// runs a nested loop (window_lifetime.h): the caller's window may have begun to close when it returns.
MessageAnswer showMessage(const Text& text, MessageButtons buttons = MessageButtons::Ok,
                          const Text& title = {});

// The title of a box shown without one, GBK.
Text defaultMessageTitle();

struct MessageRequest {
    Text text;
    Text title; // already defaulted
    MessageButtons buttons = MessageButtons::Ok;
};
using MessagePresenter = std::function<MessageAnswer(const MessageRequest&)>;
// Replaces what shows the boxes; an empty presenter restores the real dialog. Returns the previous one.
// The tests' fake (platform/fakes/message_box_fake.h) sets it.
MessagePresenter setMessagePresenter(MessagePresenter presenter);

} // namespace zorvel
