/*
 * Constructs the frameless main window at its form size, binds the record set to the connection
 * and builds every control from the form list. The closing steps set by the wiring run through the
 * lifetime object, either from a close or from the destructor.
 */
#include "player/window/player_window.h"

#include "common/settings.h"
#include "platform/qt_text.h"
#include "player/settings.h"
#include "player/window/player_form.h"

#include <QPixmap>

namespace zorvel {

PlayerWindow::PlayerWindow(PlayerGlobals& globals, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), m_globals(globals),
      m_balloonTip(QPixmap(QString::fromUtf8(kBalloonIcon))), m_lifetime(this, [this] {
          if (m_closingSteps) m_closingSteps(*this);
      }) {
    setObjectName(QStringLiteral("PlayerWindow"));
    setWindowTitle(qtUtf8("Zorvel英语点读"));
    resize(kPlayerWindowWidth, kPlayerWindowHeight);
    m_recordSet.bind(m_connection);
    m_form = buildForm(this, playerWindowForm());
}

PlayerWindow::~PlayerWindow() {
    m_lifetime.runClosingSteps();
}

} // namespace zorvel
