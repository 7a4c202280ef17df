#pragma once
// The balloon-tip component: tool tips with the component's icon that show while the mouse is over a
// control, and a balloon at a screen point that hides itself after 5 s and is replaced by the next one.
// Tool tips and the balloon are two widgets with a timer each, so that a tool tip coming and going
// never touches a hint balloon that is showing. Texts are shown as typed, never read as markup.
// Widgets of our own, so that they behave the same on every platform plugin.

#include <QHash>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QString>

class QFrame;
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

    // Shows a balloon at a screen point, replacing the one showing; it hides itself after the hide delay.
    // Without withIcon the balloon shows the text alone.
    void showBalloon(const QPoint& screenPoint, const QString& text, bool withIcon = true);
    void hideBalloon();

    // How long a balloon or tool tip shows before it hides itself, in milliseconds: kBalloonMilliseconds
    // unless set (tests shorten it). Applies from the next one shown.
    int hideDelay() const { return m_hideDelay; }
    void setHideDelay(int milliseconds) { m_hideDelay = milliseconds; }

    // For tests: the widgets and what they show; null before the first one.
    QWidget* balloonWidget() const;
    QString balloonText() const;
    bool balloonVisible() const;
    QWidget* toolTipWidget() const;
    QString toolTipText() const;
    bool toolTipVisible() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // One pop-up: its widget (made on first use), icon, text and the timer that hides it.
    struct Popup {
        QPointer<QFrame> widget;
        QLabel* icon = nullptr;
        QLabel* text = nullptr;
        QTimer* hideTimer = nullptr;
    };
    void ensureWidget(Popup& popup);
    void present(Popup& popup, const QPoint& screenPoint, const QString& text, bool withIcon);
    static void hide(Popup& popup);

    QPixmap m_icon;
    int m_hideDelay = kBalloonMilliseconds;
    QHash<const QObject*, QString> m_tips;
    Popup m_balloon;
    Popup m_toolTip;
};

} // namespace zorvel
