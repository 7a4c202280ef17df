#pragma once
// The balloon-tip component: tool tips with the component's icon that show while the mouse is over a
// control, and a balloon at a screen point that hides itself after 5 s and is replaced by the next one.
// A widget of our own, so that it behaves the same on every platform plugin.

#include <QHash>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QString>

class QLabel;
class QTimer;
class QWidget;

namespace zorvel {

class BalloonTip : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BalloonTip)
  public:
    static constexpr int kBalloonMilliseconds = 5000;

    // icon: the component's first icon, shown beside every tip (a null pixmap shows none).
    explicit BalloonTip(QPixmap icon = {}, QObject* parent = nullptr);
    ~BalloonTip() override;

    // The control shows text in a tip while the mouse is over it. An empty text removes the tip.
    void attachToolTip(QWidget* control, const QString& text);
    QString toolTipOf(const QWidget* control) const;

    // Shows a balloon at a screen point, replacing the one showing; it hides itself after 5 s. Without
    // withIcon the balloon shows the text alone.
    void showBalloon(const QPoint& screenPoint, const QString& text, bool withIcon = true);
    void hideBalloon();

    // The widget that shows tips and balloons (for tests); null before the first one.
    QWidget* balloonWidget() const;
    QString balloonText() const;
    bool balloonVisible() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void ensureWidget();
    void present(const QPoint& screenPoint, const QString& text, bool timed, bool withIcon = true);

    QPixmap m_icon;
    QHash<const QObject*, QString> m_tips;
    QPointer<QWidget> m_widget;
    QLabel* m_iconLabel = nullptr;
    QLabel* m_textLabel = nullptr;
    QTimer* m_hideTimer = nullptr;
};

} // namespace zorvel
