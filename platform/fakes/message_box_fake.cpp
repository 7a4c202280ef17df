#include "platform/fakes/message_box_fake.h"

#include <QCoreApplication>
#include <QEvent>

#include <utility>

namespace zorvel {

ScopedFakeMessages::ScopedFakeMessages() {
    m_previous = setMessagePresenter([this](const MessageRequest& request) {
        m_shown.push_back(request);
        if (m_onShow) m_onShow(request);
        // A real box runs a nested loop, which lets objects given to deleteLater meanwhile go.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (request.buttons == MessageButtons::YesNo)
            return m_answer == MessageAnswer::Yes ? MessageAnswer::Yes : MessageAnswer::No;
        return MessageAnswer::Ok;
    });
}

ScopedFakeMessages::~ScopedFakeMessages() {
    setMessagePresenter(std::move(m_previous));
}

} // namespace zorvel
