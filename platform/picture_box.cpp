#include "platform/picture_box.h"

#include "platform/picture_decode.h"

#include <QChildEvent>
#include <QEvent>
#include <QPainter>
#include <QRegion>

#include <utility>

namespace zorvel {

PictureBox::PictureBox(QWidget* parent) : QFrame(parent) {}

PictureBox::~PictureBox() = default;

void PictureBox::setPicture(const QPixmap& picture) {
    m_picture = picture;
    m_scaled = QPixmap();
    pictureChanged();
}

void PictureBox::setPicture(const QImage& picture, const QImage& scaledToClient) {
    m_picture = QPixmap::fromImage(picture);
    m_scaled = QPixmap();
    if (!m_picture.isNull() && !scaledToClient.isNull() && scaledToClient.size() == clientSize()) {
        // A picture already at the client size comes as both: share the one pixmap, not a second copy.
        m_scaled =
            scaledToClient.cacheKey() == picture.cacheKey() ? m_picture : QPixmap::fromImage(scaledToClient);
    }
    pictureChanged();
}

void PictureBox::setStretch(bool stretch) {
    m_stretch = stretch;
    pictureChanged();
}

void PictureBox::pictureChanged() {
    // An opaque picture stretched over the client area, inside a border the frame draws whole, covers
    // every pixel of the box: what lies beneath need not be painted first.
    const bool covers =
        m_stretch && !m_picture.isNull() && !m_picture.hasAlphaChannel() &&
        (frameWidth() == 0 || (frameShadow() == QFrame::Plain && lineWidth() == frameWidth()));
    setAttribute(Qt::WA_OpaquePaintEvent, covers);
    update();
}

bool PictureBox::event(QEvent* event) {
    if (event->type() == QEvent::ChildAdded) {
        QObject* child = static_cast<QChildEvent*>(event)->child();
        if (child->isWidgetType()) child->installEventFilter(this);
    }
    return QFrame::event(event);
}

bool PictureBox::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
        if (watched->parent() == this) clipChild(static_cast<QWidget*>(watched));
        break;
    default:
        break;
    }
    return QFrame::eventFilter(watched, event);
}

void PictureBox::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    for (QObject* child : children())
        if (child->isWidgetType()) clipChild(static_cast<QWidget*>(child));
}

void PictureBox::clipChild(QWidget* child) const {
    const QRect client = contentsRect();
    const QRect place = child->geometry();
    if (client.contains(place)) {
        if (!child->mask().isEmpty()) child->clearMask();
        return;
    }
    const QRect inside = client.intersected(place).translated(-place.topLeft());
    // An empty mask would mean "no mask": a child wholly outside gets one pixel beside itself instead.
    child->setMask(inside.isEmpty() ? QRegion(-1, -1, 1, 1) : QRegion(inside));
}

void PictureBox::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    if (m_picture.isNull()) return;
    QPainter painter(this);
    const QRect client = contentsRect();
    if (!m_stretch) {
        painter.drawPixmap(client.topLeft(), m_picture);
        return;
    }
    if (client.isEmpty()) return;
    // Made again only when the picture or the box's size changed.
    if (m_scaled.size() != client.size())
        m_scaled = QPixmap::fromImage(scalePicture(m_picture.toImage(), client.size()));
    painter.drawPixmap(client.topLeft(), m_scaled);
}

} // namespace zorvel
