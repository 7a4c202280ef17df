#include "platform/picture_box.h"

#include "platform/picture_decode.h"

#include <QPainter>

#include <utility>

namespace zorvel {

PictureBox::PictureBox(QWidget* parent) : QFrame(parent) {}

PictureBox::~PictureBox() = default;

void PictureBox::setPicture(const QPixmap& picture) {
    m_picture = picture;
    m_scaled = QPixmap();
    update();
}

void PictureBox::setPicture(const QImage& picture, const QImage& scaledToClient) {
    m_picture = QPixmap::fromImage(picture);
    m_scaled = QPixmap();
    if (!m_picture.isNull() && !scaledToClient.isNull() && scaledToClient.size() == clientSize())
        m_scaled = QPixmap::fromImage(scaledToClient);
    update();
}

void PictureBox::setStretch(bool stretch) {
    m_stretch = stretch;
    update();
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
