#include "platform/balloon_tip.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QWidget>

namespace zorvel {

BalloonTip::BalloonTip(QPixmap icon, QObject* parent) : QObject(parent), m_icon(std::move(icon)) {
    for (Popup* popup : {&m_balloon, &m_toolTip}) {
        popup->hideTimer = new QTimer(this);
        popup->hideTimer->setSingleShot(true);
        connect(popup->hideTimer, &QTimer::timeout, this, [popup] { hide(*popup); });
    }
}

BalloonTip::~BalloonTip() {
    delete m_balloon.widget.data();
    delete m_toolTip.widget.data();
}

void BalloonTip::attachToolTip(QWidget* control, const QString& text) {
    if (!control) return;
    if (text.isEmpty()) {
        m_tips.remove(control);
        control->removeEventFilter(this);
        return;
    }
    if (!m_tips.contains(control)) {
        control->installEventFilter(this);
        connect(control, &QObject::destroyed, this, [this](QObject* gone) { m_tips.remove(gone); });
    }
    m_tips.insert(control, text);
}

QString BalloonTip::toolTipOf(const QWidget* control) const {
    return m_tips.value(control);
}

void BalloonTip::showBalloon(const QPoint& screenPoint, const QString& text, bool withIcon) {
    present(m_balloon, screenPoint, text, withIcon);
}

void BalloonTip::hideBalloon() {
    hide(m_balloon);
}

QWidget* BalloonTip::balloonWidget() const {
    return m_balloon.widget.data();
}

QString BalloonTip::balloonText() const {
    return m_balloon.widget ? m_balloon.text->text() : QString();
}

bool BalloonTip::balloonVisible() const {
    return m_balloon.widget && m_balloon.widget->isVisible();
}

QWidget* BalloonTip::toolTipWidget() const {
    return m_toolTip.widget.data();
}

QString BalloonTip::toolTipText() const {
    return m_toolTip.widget ? m_toolTip.text->text() : QString();
}

bool BalloonTip::toolTipVisible() const {
    return m_toolTip.widget && m_toolTip.widget->isVisible();
}

bool BalloonTip::eventFilter(QObject* watched, QEvent* event) {
    const auto tip = m_tips.constFind(watched);
    if (tip != m_tips.constEnd()) {
        auto* control = static_cast<QWidget*>(watched);
        switch (event->type()) {
        case QEvent::Enter:
            present(m_toolTip, control->mapToGlobal(QPoint(0, control->height())), *tip, true);
            break;
        case QEvent::Leave:
        case QEvent::Hide:
            hide(m_toolTip);
            break;
        case QEvent::ToolTip:
            return true; // ours, not Qt's
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void BalloonTip::ensureWidget(Popup& popup) {
    if (popup.widget) return;
    // Transparent for input: a balloon opens at the pointer, and the pointer's next click belongs to the
    // window beneath it. The xcb plugin adds the stays-on-top and bypass hints to every tool tip and, when
    // they were not asked for, makes a new native window on the first show that is no longer
    // transparent; asking for them keeps the first one.
    auto* widget = new QFrame(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                                           Qt::X11BypassWindowManagerHint | Qt::WindowDoesNotAcceptFocus |
                                           Qt::WindowTransparentForInput);
    widget->setAttribute(Qt::WA_ShowWithoutActivating);
    widget->setFrameShape(QFrame::Box);
    widget->setStyleSheet(
        QStringLiteral("QFrame { background: #ffffe1; color: black; border: 1px solid #767676; }"
                       "QLabel { border: none; }"));
    auto* layout = new QHBoxLayout(widget);
    layout->setContentsMargins(6, 4, 8, 4);
    layout->setSpacing(6);
    popup.icon = new QLabel(widget);
    popup.icon->setPixmap(m_icon);
    popup.text = new QLabel(widget);
    // The texts come from the content (a region's Chinese): "<b>" in one is text, not formatting.
    popup.text->setTextFormat(Qt::PlainText);
    layout->addWidget(popup.icon);
    layout->addWidget(popup.text);
    popup.widget = widget;
}

void BalloonTip::present(Popup& popup, const QPoint& screenPoint, const QString& text, bool withIcon) {
    ensureWidget(popup);
    popup.icon->setVisible(withIcon && !m_icon.isNull());
    popup.text->setText(text);
    popup.widget->adjustSize();
    popup.widget->move(screenPoint);
    popup.widget->show();
    popup.widget->raise();
    popup.hideTimer->start(m_hideDelay);
}

void BalloonTip::hide(Popup& popup) {
    popup.hideTimer->stop();
    if (popup.widget) popup.widget->hide();
}

} // namespace zorvel
