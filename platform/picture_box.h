#pragma once
// A picture box of the forms: an optional one-pixel line border, a background colour, and a picture
// stretched over the client area (inside the border), or drawn at its own size from the top-left.
// Child controls are cut at the client area's edge: one placed partly over the border (a region marker
// at a negative left) shows only its part inside, and the border stays whole.
//
// A stretched picture is scaled once, smoothly, when it is set or the box changes size, and every paint
// then only copies the scaled picture: a page's repaint costs a copy, not a rescale.

#include <QFrame>
#include <QImage>
#include <QPixmap>

namespace zorvel {

class PictureBox : public QFrame {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PictureBox)
  public:
    explicit PictureBox(QWidget* parent = nullptr);
    ~PictureBox() override;

    // A null pixmap removes the picture.
    void setPicture(const QPixmap& picture);
    // The same for an image; scaledToClient, when it has the client area's size, is used as the stretched
    // picture instead of scaling again (it can be made off the window thread with scalePicture).
    void setPicture(const QImage& picture, const QImage& scaledToClient = QImage());
    const QPixmap& picture() const { return m_picture; }
    bool hasPicture() const { return !m_picture.isNull(); }

    void setStretch(bool stretch);
    bool stretch() const { return m_stretch; }

    // The size of the area the picture is stretched over (inside the border).
    QSize clientSize() const { return contentsRect().size(); }

  protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void clipChild(QWidget* child) const;
    void pictureChanged();

    QPixmap m_picture;
    QPixmap m_scaled; // m_picture at the client area's size, made when first needed
    bool m_stretch = true;
};

} // namespace zorvel
