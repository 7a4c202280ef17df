/*
 * Shows the program's message boxes. showMessage fills in the default title and marks a nested
 * loop, then hands the request to the installed presenter or, when none is set, to the Qt dialog
 * built here. The presenter lives in a single function-local static that setMessagePresenter
 * swaps.
 */
#include "platform/message_box.h"

#include "platform/qt_text.h"
#include "platform/window_lifetime.h"

#include <QAbstractButton>
#include <QMessageBox>

#include <utility>

namespace zorvel {

namespace {

MessagePresenter& installedPresenter() {
    // Empty until setMessagePresenter installs one; an empty function means the real dialog is
    // shown.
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
        // With Escape mapped to No, closing the box any other way also answers No; only pressing
        // Yes gives Yes.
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
    // Hands back the previous presenter so that the caller can put it back later.
    return std::exchange(installedPresenter(), std::move(presenter));
}

} // namespace zorvel
