#include "app/application.h"

#include <QTest>
#include <QTimer>
#include <stdexcept>

// Errors that no window catches, raised from a timer, a queued slot or inside the handler itself.
class tst_ErrorHandler : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void errorsFromEventsReachTheOneHandler() {
        auto* application = static_cast<app::Application*>(qApp);
        QStringList seen;
        application->setErrorHandler([&seen](const std::exception& error, const QObject*) {
            seen << QString::fromUtf8(error.what());
        });
        QTimer::singleShot(0, [] { throw std::runtime_error("zamanlayıcıdan"); });
        QMetaObject::invokeMethod(
            qApp, [] { throw std::logic_error("kuyruktaki yuvadan"); }, Qt::QueuedConnection);
        QTRY_COMPARE(seen.size(), 2);
        QCOMPARE(seen, QStringList({"zamanlayıcıdan", "kuyruktaki yuvadan"}));
    }

    void anErrorInsideTheHandlerDoesNotRecurse() {
        auto* application = static_cast<app::Application*>(qApp);
        int calls = 0;
        application->setErrorHandler([&calls, application](const std::exception&, const QObject*) {
            ++calls;
            // The handler's own window fails too; it reaches the same handler once more, and no deeper.
            application->handleError(std::runtime_error("pencerede hata"));
        });
        QTimer::singleShot(0, [] { throw std::runtime_error("ilk hata"); });
        QTRY_COMPARE(calls, 2);
        QTest::qWait(50);
        QCOMPARE(calls, 2);
    }
};

int main(int argc, char** argv) {
    app::Application application(argc, argv);
    tst_ErrorHandler test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_ErrorHandler.moc"
