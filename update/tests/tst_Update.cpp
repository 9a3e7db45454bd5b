/*
 * Tests the updater from end to end. Each test builds a temporary workstation holding an old test
 * program and publishes a new signed version into a feed folder with the packaging tool.
 * FeedServer serves that folder over loopback http, UpdateRun runs against it, and TestDisk
 * controls free space and write failures. Data-driven rows tamper with the signature, manifest,
 * package, transport, disk or moves, and each expects its refusal message with the program files
 * unchanged byte for byte. Other tests cover cancelling, the wizard, the new-version check, ini
 * settings, version order, manifest parsing and package paths.
 */
#include "core/utilities.h"
#include "update/ed25519.h"
#include "update/feedcheck.h"
#include "update/manifest.h"
#include "update/package.h"
#include "update/ui/webupdatewizard.h"
#include "update/updatedisk.h"
#include "update/updatemessages.h"
#include "update/updaterun.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

using namespace update;

namespace {

// File name of the test program in place; kManifestName is the one feed file the feed address
// points at.
const QString kProgramName = QStringLiteral("surumsinama");
const QString kManifestName = QStringLiteral("guncelleme.txt");

// An unreadable or missing file reads as empty bytes, so comparisons against it see an empty
// array.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // On failure QVERIFY returns only from this helper; the calling test goes on but is already
    // marked failed.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Serves the files of a folder over plain http on the loopback address. A file can be cut off half
// way (the connection closes early) or stalled half way (the connection stays open, silent).
class FeedServer : public QTcpServer {
public:
    enum class Fault { None, CutHalfWay, StallHalfWay };

    explicit FeedServer(QString folder)
        : m_folder(std::move(folder)) {
        // Each connection is answered on readyRead, which may fire several times before a whole
        // request has arrived.
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
        });
        // Listens on a free port chosen by the system; url reads that port back.
        listen(QHostAddress::LocalHost);
    }
    QString url(const QString& name) const {
        return QStringLiteral("http://127.0.0.1:%1/%2").arg(serverPort()).arg(name);
    }
    void setFault(const QString& name, Fault fault) { m_faults[name] = fault; }
    const QStringList& requested() const { return m_requested; }

private:
    void answer(QTcpSocket* socket) {
        // Request bytes collect per socket until the blank line that ends the headers arrives.
        QByteArray& request = m_pending[socket];
        request += socket->readAll();
        if (!request.contains("\r\n\r\n"))
            return;
        // Takes the second word of the request line and drops its leading slash: "GET
        // /guncelleme.txt HTTP/1.1" gives "guncelleme.txt".
        const QString name = QString::fromLatin1(request.split(' ').value(1)).mid(1);
        m_pending.remove(socket);
        // Every requested name is recorded so tests can check that a file was never asked for.
        m_requested << name;
        QFile file(QDir(m_folder).filePath(name));
        if (!file.open(QIODevice::ReadOnly)) {
            socket->write("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            socket->disconnectFromHost();
            return;
        }
        const QByteArray body = file.readAll();
        // Content-Length always gives the full size, so a half body arrives short of what was
        // announced.
        socket->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(body.size()) +
                      "\r\nConnection: close\r\n\r\n");
        const Fault fault = m_faults.value(name, Fault::None);
        // Example: under a fault, a 1000-byte package sends only its first 500 bytes.
        socket->write(fault == Fault::None ? body : body.left(body.size() / 2));
        // A stalled connection stays open and silent after the half body.
        if (fault != Fault::StallHalfWay)
            socket->disconnectFromHost();
    }

    QString m_folder;
    QHash<QString, Fault> m_faults;
    QHash<QTcpSocket*, QByteArray> m_pending;
    QStringList m_requested;
};

// A disk with little room, or one that fills up after so many bytes.
class TestDisk : public UpdateDisk {
public:
    qint64 free = -1;       // -1: the real disk's
    qint64 fillsAfter = -1; // -1: never
    qint64 freeBytes(const QString& folder) const override {
        return free >= 0 ? free : UpdateDisk::freeBytes(folder);
    }
    bool write(QFile& file, const QByteArray& bytes) override {
        // Once the running total would pass fillsAfter, only the bytes that still fit are written
        // and failure is reported: with fillsAfter 100 and 80 written, a 50-byte chunk writes 20
        // bytes.
        if (fillsAfter >= 0 && m_written + bytes.size() > fillsAfter) {
            file.write(bytes.left(fillsAfter - m_written));
            // Pinning the total at the limit makes every later non-empty write fail as well.
            m_written = fillsAfter;
            return false;
        }
        m_written += bytes.size();
        // Below the limit, writing passes on to the real disk.
        return UpdateDisk::write(file, bytes);
    }

private:
    qint64 m_written = 0;
};

// Returns the tool's trimmed output, or "HATA: " followed by its error output when it does not
// finish within 30 seconds or exits with a nonzero code; tests look for that prefix.
QString runTool(const QStringList& arguments) {
    QProcess tool;
    tool.start(QStringLiteral(PAKETLE_TOOL), arguments);
    if (!tool.waitForFinished(30000) || tool.exitCode() != 0)
        return QStringLiteral("HATA: ") + QString::fromUtf8(tool.readAllStandardError());
    return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
}

// What the program in place reports when started.
QString startedVersion(const QString& program) {
    // Returns the version the test program prints, or "başlamadı" if it has not finished within 30
    // seconds.
    QProcess process;
    process.start(program, {});
    if (!process.waitForFinished(30000))
        return QStringLiteral("başlamadı");
    return QString::fromLatin1(process.readAllStandardOutput()).trimmed();
}

// An installed old version (program and a note beside it), the publisher's key and a feed folder
// with the new version, signed by the tool.
struct Workstation {
    QTemporaryDir root;
    QString program;
    QString note;
    QString feed;
    QString privateKeyFile;
    QByteArray publicKey;

    // Lays out root/program with the old program and its note, copies the old build's permissions
    // so the copy can still run, and has the tool make the key; the tool's output is taken as the
    // base-64 public key.
    Workstation() {
        QDir(root.path()).mkpath(QStringLiteral("program"));
        program = root.filePath(QStringLiteral("program/") + kProgramName);
        note = root.filePath(QStringLiteral("program/okubeni.txt"));
        feed = root.filePath(QStringLiteral("yayin"));
        privateKeyFile = root.filePath(QStringLiteral("gizli.anahtar"));
        QFile::copy(QStringLiteral(ESKI_PROGRAM), program);
        QFile(program).setPermissions(QFile(QStringLiteral(ESKI_PROGRAM)).permissions());
        writeAll(note, "eski sürüm notu\n");
        publicKey = QByteArray::fromBase64(runTool({QStringLiteral("anahtar"), privateKeyFile}).toLatin1());
    }
    QString folder() const { return QFileInfo(program).absolutePath(); }

    // Publishes the new program with the given version (its own stamp when empty).
    QString publish(const QString& version = {}, const QString& keyFile = {}) {
        // When keyFile is empty, the workstation's own private key signs the feed.
        QStringList arguments{QStringLiteral("paket"), QStringLiteral("--anahtar"),
                              keyFile.isEmpty() ? privateKeyFile : keyFile, QStringLiteral("--cikti"), feed};
        if (!version.isEmpty())
            arguments << QStringLiteral("--surum") << version;
        const QString notes = root.filePath(QStringLiteral("yeni-not.txt"));
        writeAll(notes, "yeni sürüm notu\n");
        // Each input is source=name-in-package, so the new program lands under the old program's
        // name and the note as okubeni.txt.
        arguments << QStringLiteral(YENI_PROGRAM "=") + kProgramName
                  << notes + QStringLiteral("=okubeni.txt");
        return runTool(arguments);
    }
    QString feedFile(const QString& name) const { return QDir(feed).filePath(name); }
    QString packageFile() const {
        // The parse result is used without a check, so this needs a feed already published with a
        // well-formed manifest.
        return feedFile(UpdateManifest::parse(readAll(feedFile(kManifestName)))->packageFile);
    }
    // Replaces the manifest and signs it again with the publisher's key: a manifest the publisher
    // really signed, which lies about its package.
    void resign(const QByteArray& manifestText) {
        // The private key file holds base-64 text, decoded here to sign the replacement manifest.
        const QByteArray key = QByteArray::fromBase64(readAll(privateKeyFile).trimmed());
        writeAll(feedFile(kManifestName), manifestText);
        writeAll(feedFile(signatureAddress(kManifestName)), ed25519::sign(key, manifestText).toBase64());
    }
    UpdateSettings settings(const FeedServer& server) const {
        UpdateSettings settings;
        settings.feedAddress = server.url(kManifestName);
        settings.publicKey = publicKey;
        // Loopback http is allowed so that the plain-http FeedServer is accepted.
        settings.allowLoopbackHttp = true;
        return settings;
    }
    // Program and note bytes are joined, so one comparison covers both files.
    QByteArray programFiles() const { return readAll(program) + readAll(note); }
    QString log() const {
        return QString::fromUtf8(readAll(QDir(folder()).filePath(QStringLiteral("UPDATE.LOG"))));
    }
    // Lists which of the staging folder and .guncelleme-indirilen remain; the previous-version
    // folder is not checked because it stays for rollback.
    QStringList leftovers() const {
        return QDir(folder()).entryList(
            {QStringLiteral(".guncelleme-yeni"), QStringLiteral(".guncelleme-indirilen")},
            QDir::Dirs | QDir::Hidden);
    }
};

// One value for each way a run must be refused; each row of everyRefusalLeavesTheOldProgram picks
// one.
enum class Tamper {
    ForeignKey,
    GarbledSignature,
    NoSignature,
    ManifestChangedAfterSigning,
    SignedSizeTooSmall,
    SignedSizeTooLarge,
    PackageBytesChanged,
    SameVersion,
    OlderVersion,
    PlainHttpWithoutSetting,
    RemoteHttp,
    CutHalfWay,
    PackageMissing,
    DiskHasNoRoom,
    DiskFillsDuringDownload,
    DiskFillsDuringInstall,
    MoveFails,
};

} // namespace

class tst_Update : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QVERIFY(QFileInfo::exists(QStringLiteral(PAKETLE_TOOL))); }

    void goodPackageUpdatesTheProgramWhichStartsAsTheNewVersion() {
        Workstation station;
        QVERIFY2(station.publish().startsWith(QStringLiteral("Sürüm 2.3.0.2")),
                 qPrintable(station.publish()));
        QCOMPARE(startedVersion(station.program), QStringLiteral("2.3.0.1"));
        FeedServer server(station.feed);
        UpdateSettings settings = station.settings(server);
        // A user name in the address is passed over and never written down.
        settings.feedAddress.replace(QStringLiteral("http://"), QStringLiteral("http://bayi:gizliparola@"));
        TestDisk disk;
        // The run gets the program folder and the running version it must beat.
        UpdateRun run(settings, {station.folder(), QStringLiteral("2.3.0.1")}, disk);
        QSignalSpy finished(&run, &UpdateRun::finished);
        QSignalSpy progress(&run, &UpdateRun::downloadProgress);
        run.start();
        QVERIFY(finished.wait(20000));

        QVERIFY2(run.installed(), qPrintable(run.message()));
        QCOMPARE(run.message(), message::kInstalled.arg(QStringLiteral("2.3.0.2")));
        QCOMPARE(startedVersion(station.program), QStringLiteral("2.3.0.2"));
        QCOMPARE(core::GetFileVersionText(station.program), QStringLiteral("2.3.0.2"));
        QCOMPARE(readAll(station.note), QByteArray("yeni sürüm notu\n"));
        // The last progress report must equal the package's full byte size, so the whole file was
        // received.
        QCOMPARE(progress.last().at(0).toLongLong(), QFileInfo(station.packageFile()).size());
        QCOMPARE(station.leftovers(), QStringList());
        QVERIFY(station.log().contains(QStringLiteral("2.3.0.2")));
        QVERIFY(!station.log().contains(QStringLiteral("gizliparola")));

        // The version before is kept for one rollback.
        const QStringList rollBack{QStringLiteral("geri-al"), station.folder()};
        // The geri-al command runs rollBack on the program folder.
        QCOMPARE(runTool(rollBack), QStringLiteral("Önceki sürüm geri yüklendi."));
        QCOMPARE(startedVersion(station.program), QStringLiteral("2.3.0.1"));
        QCOMPARE(readAll(station.note), QByteArray("eski sürüm notu\n"));
        // A second rollback finds no record of an install and the tool reports an error.
        QVERIFY(runTool(rollBack).startsWith(QStringLiteral("HATA")));
    }

    void everyRefusalLeavesTheOldProgram_data() {
        QTest::addColumn<Tamper>("tamper");
        QTest::addColumn<QString>("expected");
        QTest::newRow("signed with another key") << Tamper::ForeignKey << message::kBadSignature;
        QTest::newRow("garbled signature") << Tamper::GarbledSignature << message::kBadSignature;
        QTest::newRow("no signature") << Tamper::NoSignature << message::kNoSignature;
        QTest::newRow("manifest changed after signing")
            << Tamper::ManifestChangedAfterSigning << message::kBadSignature;
        QTest::newRow("package larger than signed") << Tamper::SignedSizeTooSmall << message::kSizeMismatch;
        QTest::newRow("package smaller than signed") << Tamper::SignedSizeTooLarge << message::kSizeMismatch;
        QTest::newRow("package bytes changed") << Tamper::PackageBytesChanged << message::kDigestMismatch;
        QTest::newRow("same version")
            << Tamper::SameVersion
            << message::kNotNewer.arg(QStringLiteral("2.3.0.1"), QStringLiteral("2.3.0.1"));
        QTest::newRow("older version")
            << Tamper::OlderVersion
            << message::kNotNewer.arg(QStringLiteral("2.2.9.99"), QStringLiteral("2.3.0.1"));
        QTest::newRow("plain http without the test setting")
            << Tamper::PlainHttpWithoutSetting << message::kInsecureFeed;
        QTest::newRow("plain http to another machine") << Tamper::RemoteHttp << message::kInsecureFeed;
        QTest::newRow("download cut half way") << Tamper::CutHalfWay << message::kDownloadCut;
        QTest::newRow("package missing on the feed") << Tamper::PackageMissing << message::kUnreachable;
        QTest::newRow("no room on the disk") << Tamper::DiskHasNoRoom << message::kNoSpace;
        QTest::newRow("disk fills during the download")
            << Tamper::DiskFillsDuringDownload << message::kNoSpace;
        QTest::newRow("disk fills while unpacking") << Tamper::DiskFillsDuringInstall << message::kNoSpace;
        QTest::newRow("a file cannot be moved into place") << Tamper::MoveFails << message::kInstallFailed;
    }
    void everyRefusalLeavesTheOldProgram() {
        QFETCH(Tamper, tamper);
        QFETCH(QString, expected);
        Workstation station;
        const QString published =
            station.publish(tamper == Tamper::SameVersion    ? QStringLiteral("2.3.0.1")
                            : tamper == Tamper::OlderVersion ? QStringLiteral("2.2.9.99")
                                                             : QString());
        QVERIFY2(!published.startsWith(QStringLiteral("HATA")), qPrintable(published));
        const QByteArray before = station.programFiles();
        FeedServer server(station.feed);
        UpdateSettings settings = station.settings(server);
        TestDisk disk;
        // The manifest and package size are read before any tampering so the cases below can edit
        // from the true values.
        const QByteArray manifest = readAll(station.feedFile(kManifestName));
        const qint64 packageSize = QFileInfo(station.packageFile()).size();

        switch (tamper) {
        case Tamper::ForeignKey: {
            const QString otherKey = station.root.filePath(QStringLiteral("baska.anahtar"));
            runTool({QStringLiteral("anahtar"), otherKey});
            // Publishing again with a fresh key overwrites the feed with a signature that the
            // configured public key does not match.
            station.publish({}, otherKey);
            break;
        }
        case Tamper::GarbledSignature:
            writeAll(station.feedFile(signatureAddress(kManifestName)), "bozuk imza");
            break;
        case Tamper::NoSignature:
            QFile::remove(station.feedFile(signatureAddress(kManifestName)));
            break;
        case Tamper::ManifestChangedAfterSigning:
            // The version text changes without a new signature, so the old signature no longer
            // fits the text.
            writeAll(station.feedFile(kManifestName), QByteArray(manifest).replace("2.3.0.2", "2.3.0.3"));
            break;
        case Tamper::SignedSizeTooSmall:
        case Tamper::SignedSizeTooLarge: {
            // Example: a 5000-byte package is claimed as 4990 or 5010 bytes in a manifest that is
            // signed again, so only the size check can catch it.
            const qint64 lie = packageSize + (tamper == Tamper::SignedSizeTooSmall ? -10 : 10);
            const QByteArray truth = "boyut=" + QByteArray::number(packageSize);
            const QByteArray claim = "boyut=" + QByteArray::number(lie);
            station.resign(QByteArray(manifest).replace(truth, claim));
            break;
        }
        case Tamper::PackageBytesChanged: {
            // One bit flips three bytes before the end; the size still matches, so only the digest
            // differs.
            QByteArray package = readAll(station.packageFile());
            package[package.size() - 3] = package.at(package.size() - 3) ^ 0x20;
            writeAll(station.packageFile(), package);
            break;
        }
        case Tamper::PlainHttpWithoutSetting:
            settings.allowLoopbackHttp = false;
            break;
        case Tamper::RemoteHttp:
            // Plain http to a host that is not the loopback address.
            settings.feedAddress = QStringLiteral("http://guncelleme.example.com/") + kManifestName;
            break;
        case Tamper::CutHalfWay:
            server.setFault(QFileInfo(station.packageFile()).fileName(), FeedServer::Fault::CutHalfWay);
            break;
        case Tamper::PackageMissing:
            QFile::remove(station.packageFile());
            break;
        case Tamper::DiskHasNoRoom:
            // The run is expected to refuse even when free space equals the package size exactly.
            disk.free = packageSize;
            break;
        case Tamper::DiskFillsDuringDownload:
            // Writes stop halfway through the package's size.
            disk.fillsAfter = packageSize / 2;
            break;
        case Tamper::DiskFillsDuringInstall:
            // There is room for the package plus 100 bytes, so the disk runs out later, while the
            // unpacked files are written.
            disk.fillsAfter = packageSize + 100;
            break;
        case Tamper::SameVersion:
        case Tamper::OlderVersion:
        case Tamper::MoveFails:
            break;
        }

        UpdateRun run(settings, {station.folder(), QStringLiteral("2.3.0.1")}, disk);
        if (tamper == Tamper::MoveFails) {
            // The program moves in, its note cannot: the program must be put back as it was.
            run.installer().setMove([](const QString& from, const QString& to) {
                // Any move whose destination ends in /okubeni.txt fails; every other move is a
                // real rename.
                return !to.endsWith(QStringLiteral("/okubeni.txt")) && QFile::rename(from, to);
            });
        }
        QSignalSpy finished(&run, &UpdateRun::finished);
        run.start();
        // Refusals that need no network may already have emitted finished inside start(), so the
        // count is checked before waiting.
        QVERIFY(finished.count() == 1 || finished.wait(20000));

        QCOMPARE(run.message(), expected);
        QVERIFY(!run.installed());
        // The program and note must be unchanged byte for byte.
        QCOMPARE(station.programFiles(), before);
        QCOMPARE(startedVersion(station.program), QStringLiteral("2.3.0.1"));
        QCOMPARE(station.leftovers(), QStringList());
        QVERIFY2(station.log().contains(expected), qPrintable(station.log()));
        if (tamper == Tamper::PlainHttpWithoutSetting || tamper == Tamper::RemoteHttp)
            QCOMPARE(server.requested(), QStringList()); // refused before asking anybody
        const bool signatureCase = tamper == Tamper::ForeignKey || tamper == Tamper::GarbledSignature ||
                                   tamper == Tamper::NoSignature ||
                                   tamper == Tamper::ManifestChangedAfterSigning;
        // A refused signature must stop the run before the package file is requested.
        if (signatureCase)
            QVERIFY(!server.requested().contains(QFileInfo(station.packageFile()).fileName()));
    }

    void cancelDuringTheDownloadInstallsNothing() {
        Workstation station;
        station.publish();
        const QByteArray before = station.programFiles();
        FeedServer server(station.feed);
        // The stall keeps the download open, so only the cancel can end it.
        server.setFault(QFileInfo(station.packageFile()).fileName(), FeedServer::Fault::StallHalfWay);
        TestDisk disk;
        UpdateRun run(station.settings(server), {station.folder(), QStringLiteral("2.3.0.1")}, disk);
        QSignalSpy finished(&run, &UpdateRun::finished);
        // Cancels as soon as the first package bytes arrive.
        connect(&run, &UpdateRun::downloadProgress, &run, [&run](qint64 received, qint64) {
            if (received > 0)
                run.cancel();
        });
        run.start();
        QVERIFY(finished.wait(20000));
        QCOMPARE(run.message(), message::kCancelled);
        QCOMPARE(station.programFiles(), before);
        QCOMPARE(station.leftovers(), QStringList());
    }

    void wizardShowsTheDownloadAndTheRefusal() {
        Workstation station;
        station.publish();
        FeedServer server(station.feed);
        server.setFault(QFileInfo(station.packageFile()).fileName(), FeedServer::Fault::StallHalfWay);
        TestDisk disk;
        UpdateRun run(station.settings(server), {station.folder(), QStringLiteral("2.3.0.1")}, disk);
        ui::WebUpdateWizard wizard(run);
        QCOMPARE(wizard.windowTitle(), QStringLiteral("Program Güncelleme"));
        auto* bar = wizard.findChild<QProgressBar*>(QStringLiteral("prgIndirme"));
        wizard.show(); // starts on its own
        // Polls until the bar moves; the stalled half body keeps it below 100.
        QTRY_VERIFY_WITH_TIMEOUT(bar->value() > 0, 20000);
        QVERIFY(bar->value() < 100);
        QVERIFY(wizard.findChild<QPushButton*>(QStringLiteral("btnIptal"))->isEnabled());
        // While downloading, cancelling is possible but closing is not.
        QVERIFY(!wizard.findChild<QPushButton*>(QStringLiteral("btnKapat"))->isEnabled());
        saveScreenshot(wizard, QStringLiteral("guncelleme-indiriliyor.png"));

        // "İptal" stops the download; the window stays and says so.
        wizard.findChild<QPushButton*>(QStringLiteral("btnIptal"))->click();
        // An enabled close button marks the run as finished.
        QTRY_VERIFY(wizard.findChild<QPushButton*>(QStringLiteral("btnKapat"))->isEnabled());
        QVERIFY(wizard.isVisible());
        QCOMPARE(wizard.findChild<QLabel*>(QStringLiteral("lblDurum"))->text(), message::kCancelled);
        QVERIFY(!wizard.installed());

        // A second workstation, whose feed has no signature file, shows how a refusal looks in the
        // wizard.
        Workstation refused;
        refused.publish();
        QFile::remove(refused.feedFile(signatureAddress(kManifestName)));
        FeedServer refusingServer(refused.feed);
        UpdateRun refusedRun(refused.settings(refusingServer), {refused.folder(), QStringLiteral("2.3.0.1")},
                             disk);
        ui::WebUpdateWizard refusal(refusedRun);
        refusal.show();
        QTRY_VERIFY_WITH_TIMEOUT(refusal.findChild<QPushButton*>(QStringLiteral("btnKapat"))->isEnabled(),
                                 20000);
        QCOMPARE(refusal.findChild<QLabel*>(QStringLiteral("lblDurum"))->text(), message::kNoSignature);
        // A refused first step is marked with "✘".
        QVERIFY(
            refusal.findChild<QLabel*>(QStringLiteral("lblAdim1"))->text().startsWith(QStringLiteral("✘")));
        saveScreenshot(refusal, QStringLiteral("guncelleme-reddedildi.png"));
    }

    void newVersionTestAnswersYesOnlyForASignedNewerVersion() {
        Workstation station;
        station.publish();
        FeedServer server(station.feed);
        const UpdateLog log(station.folder());
        QVERIFY(newVersionAvailable(station.settings(server), QStringLiteral("2.3.0.1"), log));
        QVERIFY(!newVersionAvailable(station.settings(server), QStringLiteral("2.3.0.2"), log));
        UpdateSettings otherKey = station.settings(server);
        otherKey.publicKey = ed25519::generate().publicKey;
        // A key that did not sign the manifest gives no.
        QVERIFY(!newVersionAvailable(otherKey, QStringLiteral("2.3.0.1"), log));
        UpdateSettings none = station.settings(server);
        none.feedAddress.clear();
        // With no feed address set, the check must answer no without sending any request.
        const qsizetype asked = server.requested().size();
        QVERIFY(!newVersionAvailable(none, QStringLiteral("2.3.0.1"), log));
        QCOMPARE(server.requested().size(), asked);
    }

    void settingsComeFromTheWorkstationFile() {
        QTemporaryDir dir;
        const QString ini = dir.filePath(QStringLiteral("Ayarlar.ini"));
        // A missing ini file gives no feed address, the built-in 32-byte key and loopback http
        // switched off.
        UpdateSettings empty = UpdateSettings::read(ini);
        QCOMPARE(empty.feedAddress, QString());
        QCOMPARE(empty.publicKey, builtInPublicKey());
        QCOMPARE(empty.publicKey.size(), 32);
        QVERIFY(!empty.allowLoopbackHttp);
        const QByteArray key = ed25519::generate().publicKey;
        // Writes the [Guncelleme] section with the address, the base-64 key and YerelHttp=1.
        writeAll(ini,
                 "[Guncelleme]\r\nAdres=https://guncelleme.example.com/bayi/guncelleme.txt\r\nAcikAnahtar=" +
                     key.toBase64() + "\r\nYerelHttp=1\r\n");
        const UpdateSettings set = UpdateSettings::read(ini);
        QCOMPARE(set.feedAddress, QStringLiteral("https://guncelleme.example.com/bayi/guncelleme.txt"));
        QCOMPARE(set.publicKey, key);
        QVERIFY(set.allowLoopbackHttp);
        // With YerelHttp on, http to localhost and [::1] passes, but http to another host and ftp
        // are still refused.
        QVERIFY(!set.refusalFor(QUrl(QStringLiteral("http://localhost:8080/g.txt"))));
        QVERIFY(!set.refusalFor(QUrl(QStringLiteral("http://[::1]:8080/g.txt"))));
        QVERIFY(set.refusalFor(QUrl(QStringLiteral("http://10.0.0.5/g.txt"))));
        QVERIFY(set.refusalFor(QUrl(QStringLiteral("ftp://127.0.0.1/g.txt"))));
    }

    void versionsCompareNumberByNumber_data() {
        QTest::addColumn<QString>("older");
        QTest::addColumn<QString>("newer");
        // Each row pairs an older version with a newer one that a text comparison could get wrong.
        QTest::newRow("build ten after nine") << "1.0.0.9"
                                              << "1.0.0.10";
        QTest::newRow("minor outweighs build") << "1.0.99.99"
                                               << "1.1.0.0";
        QTest::newRow("major") << "1.9.9.9"
                               << "2.0.0.0";
    }
    void versionsCompareNumberByNumber() {
        QFETCH(QString, older);
        QFETCH(QString, newer);
        QVERIFY(*ProgramVersion::parse(older) < *ProgramVersion::parse(newer));
        // Parsing and printing returns the same text.
        QCOMPARE(ProgramVersion::parse(newer)->text(), newer);
    }

    void malformedInputIsRefused_data() {
        QTest::addColumn<QByteArray>("manifest");
        const QByteArray digest = QByteArray(64, 'a');
        // A manifest that parses; each row below breaks it in one way.
        const QByteArray good = "surum=1.0.0.2\npaket=p.paket\nboyut=10\nsha256=" + digest + "\n";
        QVERIFY(UpdateManifest::parse(good));
        QTest::newRow("three numbers") << QByteArray(good).replace("1.0.0.2", "1.0.2");
        QTest::newRow("sign in version") << QByteArray(good).replace("1.0.0.2", "1.0.+0.2");
        QTest::newRow("package in a folder") << QByteArray(good).replace("p.paket", "../p.paket");
        QTest::newRow("package with a slash") << QByteArray(good).replace("p.paket", "a/p.paket");
        QTest::newRow("zero size") << QByteArray(good).replace("boyut=10", "boyut=0");
        QTest::newRow("short digest") << QByteArray(good).replace(digest, QByteArray(62, 'a'));
        QTest::newRow("digest not hex") << QByteArray(good).replace(digest, QByteArray(64, 'g'));
        // A duplicated field, an unknown field or a missing field each make the whole manifest
        // invalid.
        QTest::newRow("field twice") << good + "boyut=10\n";
        QTest::newRow("unknown field") << good + "komut=calistir\n";
        QTest::newRow("field missing") << QByteArray(good).replace("boyut=10\n", "");
    }
    void malformedInputIsRefused() {
        QFETCH(QByteArray, manifest);
        QVERIFY(!UpdateManifest::parse(manifest));
    }

    void packageKeepsEveryFileWhole() {
        QByteArray everyByte;
        // Every byte value from 0 to 255, so the package must pass binary contents through
        // unchanged.
        for (int i = 0; i < 256; ++i)
            everyByte += char(i);
        const QList<PackageEntry> files{{QStringLiteral("bos.txt"), QByteArray(), false},
                                        {QStringLiteral("lib/ikili.so"), everyByte.repeated(50), true}};
        const QByteArray blob = package::write(files);
        const auto back = package::read(blob);
        QVERIFY(back);
        QCOMPARE(back->size(), 2);
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(back->at(i).path, files.at(i).path);
            QCOMPARE(back->at(i).contents, files.at(i).contents);
            QCOMPARE(back->at(i).executable, files.at(i).executable);
        }
        // 256 bytes repeated 50 times compress well, so the blob stays below the 12800 raw bytes.
        QVERIFY(blob.size() < everyByte.size() * 50); // stored compressed
        QByteArray damaged = blob;
        // Flipping bits of one byte near the end must make read reject the whole package.
        damaged[damaged.size() - 5] = char(damaged.at(damaged.size() - 5) ^ 0x55);
        QVERIFY(!package::read(damaged));
    }

    void packagePathsStayInsideTheProgramFolder_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("safe");
        QTest::newRow("plain") << "siparis" << true;
        QTest::newRow("sub folder") << "plugins/sqldrivers/libqsqlite.so" << true;
        QTest::newRow("parent") << "../siparis" << false;
        QTest::newRow("parent inside") << "plugins/../../x" << false;
        QTest::newRow("absolute") << "/usr/bin/x" << false;
        QTest::newRow("windows drive") << "C:/x.exe" << false;
        QTest::newRow("backslash") << "plugins\\x.dll" << false;
        QTest::newRow("empty piece") << "plugins//x" << false;
    }
    void packagePathsStayInsideTheProgramFolder() {
        QFETCH(QString, path);
        QFETCH(bool, safe);
        // The path check and package reading must agree: an unsafe path makes read fail even
        // though write accepted it.
        QCOMPARE(package::isSafePath(path), safe);
        const QByteArray blob = package::write({{path, "icerik", false}});
        QCOMPARE(package::read(blob).has_value(), safe);
        if (safe)
            QCOMPARE(package::read(blob)->first().contents, QByteArray("icerik"));
    }

private:
    static void saveScreenshot(QWidget& window, const QString& name) {
        const QString folder = qEnvironmentVariable("SIPARIS_EKRAN_KLASORU");
        // Screenshots are saved only when SIPARIS_EKRAN_KLASORU names a folder.
        if (!folder.isEmpty())
            window.grab().save(QDir(folder).filePath(name));
    }
};

QTEST_MAIN(tst_Update)
#include "tst_Update.moc"
