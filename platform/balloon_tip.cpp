#include "platform/balloon_tip.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QWidget>

namespace zorvel {

BalloonTip::BalloonTip(QPixmap icon, QObject* parent)
    : QObject(parent), m_icon(std::move(icon)), m_hideTimer(new QTimer(this)) {
    m_hideTimer->setSingleShot(true);
    connect(m_hideTimer, &QTimer::timeout, this, &BalloonTip::hideBalloon);
}

BalloonTip::~BalloonTip() {
    delete m_widget.data();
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
    present(screenPoint, text, true, withIcon);
}

void BalloonTip::hideBalloon() {
    m_hideTimer->stop();
    if (m_widget) m_widget->hide();
}

QWidget* BalloonTip::balloonWidget() const {
    return m_widget.data();
}

QString BalloonTip::balloonText() const {
    return m_textLabel && m_widget ? m_textLabel->text() : QString();
}

bool BalloonTip::balloonVisible() const {
    return m_widget && m_widget->isVisible();
}

bool BalloonTip::eventFilter(QObject* watched, QEvent* event) {
    const auto tip = m_tips.constFind(watched);
    if (tip != m_tips.constEnd()) {
        auto* control = static_cast<QWidget*>(watched);
        switch (event->type()) {
        case QEvent::Enter:
            present(control->mapToGlobal(QPoint(0, control->height())), *tip, true);
            break;
        case QEvent::Leave:
        case QEvent::Hide:
            hideBalloon();
            break;
        case QEvent::ToolTip:
            return true; // ours, not Qt's
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void BalloonTip::ensureWidget() {
    if (m_widget) return;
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
    m_iconLabel = new QLabel(widget);
    m_iconLabel->setPixmap(m_icon);
    m_iconLabel->setVisible(!m_icon.isNull());
    m_textLabel = new QLabel(widget);
    layout->addWidget(m_iconLabel);
    layout->addWidget(m_textLabel);
    m_widget = widget;
}

void BalloonTip::present(const QPoint& screenPoint, const QString& text, bool timed, bool withIcon) {
    ensureWidget();
    m_iconLabel->setVisible(withIcon && !m_icon.isNull());
    m_textLabel->setText(text);
    m_widget->adjustSize();
    m_widget->move(screenPoint);
    m_widget->show();
    m_widget->raise();
    if (timed) m_hideTimer->start(kBalloonMilliseconds);
}

} // namespace zorvel
