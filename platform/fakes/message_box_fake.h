#pragma once
// Message boxes for tests: every box is recorded instead of shown, and answered at once.

#include "platform/message_box.h"

#include <functional>
#include <vector>

namespace zorvel {

// Installed for the lifetime of the object; answers with m_answer (Yes/No boxes) or Ok. Like the real box's
// loop, it lets the objects given to deleteLater while it "shows" go before it returns.
class ScopedFakeMessages {
  public:
    ScopedFakeMessages();
    ~ScopedFakeMessages();
    ScopedFakeMessages(const ScopedFakeMessages&) = delete;
    ScopedFakeMessages& operator=(const ScopedFakeMessages&) = delete;

    std::vector<MessageRequest> m_shown;
    MessageAnswer m_answer = MessageAnswer::Yes;
    // Runs while a box "shows" (e.g. to check what has happened before it was closed).
    std::function<void(const MessageRequest&)> m_onShow;

  private:
    MessagePresenter m_previous;
};

} // namespace zorvel
