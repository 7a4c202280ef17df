#include "platform/message_box.h"

#include "platform/qt_text.h"
#include "platform/window_lifetime.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QMessageBox>

#include <utility>

namespace zorvel {

namespace {

MessagePresenter& installedPresenter() {
    static MessagePresenter presenter;
    return presenter;
}

MessageAnswer showDialog(const MessageRequest& request) {
    QMessageBox box; // no owner
    box.setWindowModality(Qt::ApplicationModal);
    box.setWindowTitle(toQString(request.title));
    box.setText(toQString(request.text));
    box.setIcon(QMessageBox::NoIcon);
    if (request.buttons == MessageButtons::YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::No);
        box.button(QMessageBox::Yes)->setText(qtUtf8("是(&Y)"));
        box.button(QMessageBox::No)->setText(qtUtf8("否(&N)"));
        return box.exec() == QMessageBox::Yes ? MessageAnswer::Yes : MessageAnswer::No;
    }
    box.setStandardButtons(QMessageBox::Ok);
    box.button(QMessageBox::Ok)->setText(qtUtf8("确定"));
    box.exec();
    return MessageAnswer::Ok;
}

} // namespace

Text defaultMessageTitle() {
    return utf8ToGbk("信息：");
}

MessageAnswer showMessage(const Text& text, MessageButtons buttons, const Text& title) {
    MessageRequest request{text, title.empty() ? defaultMessageTitle() : title, buttons};
    // The box runs a nested loop; so does what stands in for it, as far as closing windows are concerned.
    const NestedLoopScope nested;
    if (const auto& presenter = installedPresenter()) return presenter(request);
    return showDialog(request);
}

MessagePresenter setMessagePresenter(MessagePresenter presenter) {
    return std::exchange(installedPresenter(), std::move(presenter));
}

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
