// Start of the client to its first painted window, offscreen, against an empty Qt window started the
// same way. The client runs from a folder of its own with a prepared workstation (settings file,
// embedded server, machine key), as a second workstation would.
#include "core/ciphers.h"
#include "core/machinesettings.h"
#include "core/properties.h"
#include "core/utilities.h"
#include "login/workstation.h"
#include "server/embeddedserver.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

QTemporaryDir& folder() {
    static QTemporaryDir dir;
    return dir;
}

// A copy of the client beside its own settings, so its single-instance lock is its own too.
QString preparedClient() {
    static QString program;
    if (!program.isEmpty())
        return program;
    const QString machine = folder().filePath(QStringLiteral("Makine.ini"));
    qputenv("SIPARIS_MACHINE_SETTINGS", machine.toLocal8Bit());
    core::MachineSettings::write(core::settingkeys::kMachinePath, core::settingkeys::kProgramKey,
                                 core::newProgramKey());
    const QString programFile = folder().filePath(QStringLiteral("siparis.db"));
    const QString erpFile = folder().filePath(QStringLiteral("siparis_erp.db"));
    server::EmbeddedServer::create(programFile, erpFile);
    const QString ini = folder().filePath(QStringLiteral("Ayarlar.ini"));
    core::WriteIniValue(ini, core::settingkeys::kConnect, QStringLiteral("Tur"), QStringLiteral("Gomulu"));
    core::WriteIniValue(ini, core::settingkeys::kConnect, QStringLiteral("Dosya"), programFile);
    login::WorkstationSetup{0, 1, QString()}.write(ini);
    program = folder().filePath(QStringLiteral("siparis"));
    QFile::copy(QStringLiteral(SIPARIS_CLIENT), program);
    return program;
}

// Starts the program and waits for its first-paint line; returns the seconds it took.
double untilFirstPaint(const QString& program) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("SIPARIS_OLCUM_ILK_CIZIM"), QStringLiteral("1"));
    process.setProcessEnvironment(environment);
    QElapsedTimer clock;
    clock.start();
    process.start(program, {});
    while (!process.canReadLine() && process.state() != QProcess::NotRunning)
        process.waitForReadyRead(100);
    const double seconds = clock.nsecsElapsed() / 1e9;
    const bool painted = process.readLine().startsWith("ilk-cizim");
    process.kill();
    process.waitForFinished(5000);
    return painted ? seconds : -1.0;
}

void runStartup(benchmark::State& state, const QString& program) {
    for (auto _ : state) {
        const double seconds = untilFirstPaint(program);
        if (seconds < 0) {
            state.SkipWithError("no first paint");
            return;
        }
        state.SetIterationTime(seconds);
    }
}

void BM_ClientFirstPaint(benchmark::State& state) {
    runStartup(state, preparedClient());
}

void BM_EmptyQtWindowFirstPaint(benchmark::State& state) {
    runStartup(state, QStringLiteral(SIPARIS_BASELINE));
}

BENCHMARK(BM_ClientFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_EmptyQtWindowFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
