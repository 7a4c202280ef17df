#include "player/startup/splash_window.h"

#include "platform/screen.h"
#include "platform/shaped_window.h"
#include "platform/waits.h"
#include "player/app.h"
#include "player/player_globals.h"
#include "player/settings.h"
#include "player/window/player_window.h"

#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QTimer>

namespace zorvel {

namespace {

const ControlSpec kSplashForm[] = {
    {ControlKind::TransparentLabel,
     splash_controls::透明标签_载入中,
     kClientArea,
     128,
     284,
     440,
     44,
     "Zorvel英语点读载入中……",
     true,
     {}},
};

} // namespace

SplashWindow::SplashWindow(PlayerGlobals& globals, SplashHooks hooks, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), m_globals(globals), m_hooks(std::move(hooks)),
      m_timer(kTickMilliseconds, this), m_picture(QString::fromUtf8(kSplashPicture)),
      // A splash closed early (the program is asked to end) starts no unpacking after its close.
      m_lifetime(this, [this] { m_timer.setPeriod(0); }) {
    setObjectName(QStringLiteral("SplashWindow"));
    setWindowTitle(QString::fromUtf8("Zorvel英语点读"));
    setGeometry(50, 50, kPictureWidth, kPictureHeight);
    m_form = buildForm(this, kSplashForm);
    if (auto* label = m_form.get<QLabel>(splash_controls::透明标签_载入中)) {
        QFont font = label->font();
        font.setPixelSize(22);
        label->setFont(font);
        label->setAlignment(Qt::AlignCenter);
    }
    m_timer.setTickHandler([this] { onSplashTimerTick(); });
}

SplashWindow::~SplashWindow() = default;

void SplashWindow::onSplashWindowCreated() {
    if (!m_picture.isNull()) shapeWindowFromImage(this, m_picture.toImage());
    // The top edge is ours to choose: the picture's height centred on the screen.
    const ScreenSize screen = screenSize();
    const int top = screen.height > kPictureHeight ? (screen.height - kPictureHeight) / 2 : 0;
    setGeometry(screen.width / 2, top, 1, kPictureHeight);
}

void SplashWindow::onSplashTimerTick() {
    ++m_ticks;
    if (!m_unpackStarted) {
        m_unpackStarted = true;
        if (m_hooks.startUnpack) m_hooks.startUnpack();
    }
    m_globals.splashScreenWidth = screenSize().width;
    if (width() < kPictureWidth) {
        const int newWidth = width() + kGrowth;
        setGeometry((m_globals.splashScreenWidth - newWidth) / 2, y(), newWidth, height());
        return;
    }
    m_timer.setPeriod(0);
    // The pause handles events, so the splash may be closed meanwhile (the program is asked to end): it is
    // then still there, closing, and no PlayerWindow follows.
    const QPointer<SplashWindow> alive(this);
    if (m_hooks.wait) {
        const auto wait = m_hooks.wait; // a copy: a wait of a test's own may see the splash go
        wait(kPauseMilliseconds);
    } else {
        m_globals.devices.waits->waitProcessingEvents(kPauseMilliseconds);
    }
    if (!alive || windowClosing(*this)) return;
    if (m_hooks.openPlayerWindow)
        m_hooks.openPlayerWindow();
    else
        openPlayerWindow(m_globals);
    // Closed once this tick has ended, so the splash stays up while PlayerWindow starts.
    m_closeScheduled = true;
    QTimer::singleShot(0, this, [this] { close(); });
}

void SplashWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (m_picture.isNull())
        painter.fillRect(rect(), QColor(0x3a, 0x78, 0xc8));
    else
        painter.drawPixmap(0, 0, m_picture);
}

SplashWindow* openSplashWindow(PlayerGlobals& globals, SplashHooks hooks) {
    auto* splash = new SplashWindow(globals, std::move(hooks));
    splash->setAttribute(Qt::WA_DeleteOnClose);
    splash->onSplashWindowCreated();
    splash->show();
    return splash;
}

} // namespace zorvel
