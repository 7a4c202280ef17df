#pragma once
// Counts the paints a widget receives, so that a timed step is only counted once it has been painted.

#include <QEvent>
#include <QObject>

namespace zorvel::bench {

class PaintCounter : public QObject {
  public:
    int paints = 0;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

} // namespace zorvel::bench
