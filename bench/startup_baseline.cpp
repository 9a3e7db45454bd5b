// The least a Qt Widgets program does before its first paint: an empty maximised main window. The
// start-up benchmark compares the client with this.
#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <cstdio>

namespace {

class FirstPaint : public QObject {
protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            std::printf("ilk-cizim\n");
            std::fflush(stdout);
            QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        }
        return false;
    }
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    FirstPaint watcher;
    window.installEventFilter(&watcher);
    window.showMaximized();
    return QApplication::exec();
}
