// siparis-paketle: makes the publisher's key and signs a program version for the update feed.
//
//   siparis-paketle anahtar GİZLİ-ANAHTAR-DOSYASI
//       makes an Ed25519 key pair, writes the private key to the new file (readable by its owner
//       only) and prints the public key for the program's settings or build
//   siparis-paketle paket --anahtar GİZLİ-ANAHTAR-DOSYASI --cikti KLASÖR [--surum A.B.C.D]
//                         [--bilgi-adi guncelleme.txt] PROGRAM[=AD] [DOSYA[=AD]...]
//       packs the program and its files (each under its file name in the program's folder, or the
//       given name), signs the manifest and writes the three feed files into KLASÖR; the version is
//       read from the program's version stamp unless given
//   siparis-paketle geri-al PROGRAM-KLASÖRÜ
//       puts back the version that the last update of that program folder replaced (once)
//
// The private key file given as "-" is read from standard input.

#include "core/utilities.h"
#include "update/ed25519.h"
#include "update/packageinstaller.h"
#include "update/publisher.h"
#include "update/updatedisk.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <cstdio>

namespace {

int fail(const QString& message) {
    std::fprintf(stderr, "siparis-paketle: %s\n", qPrintable(message));
    return 2;
}

bool writeFile(const QString& path, const QByteArray& contents) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(contents) == contents.size();
}

int commandKey(const QStringList& arguments) {
    if (arguments.size() != 1)
        return fail(QStringLiteral("gizli anahtar dosyasının adı gerekli"));
    const QString path = arguments.first();
    if (QFileInfo::exists(path))
        return fail(QStringLiteral("%1 zaten var; üzerine yazılmadı").arg(path));
    const update::ed25519::KeyPair pair = update::ed25519::generate();
    QFile file(path);
    if (pair.privateKey.isEmpty() || !file.open(QIODevice::WriteOnly | QIODevice::NewOnly) ||
        !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
        file.write(pair.privateKey.toBase64() + '\n') <= 0)
        return fail(QStringLiteral("%1 yazılamadı").arg(path));
    QTextStream(stdout) << pair.publicKey.toBase64() << Qt::endl;
    return 0;
}

QByteArray readPrivateKey(const QString& path) {
    QFile file;
    if (path == QStringLiteral("-") ? !file.open(stdin, QIODevice::ReadOnly)
                                    : (file.setFileName(path), !file.open(QIODevice::ReadOnly)))
        return {};
    return QByteArray::fromBase64(file.readLine().trimmed());
}

int commandPackage(const QCommandLineParser& parser, const QStringList& arguments) {
    if (arguments.isEmpty())
        return fail(QStringLiteral("paketlenecek program gerekli"));
    const QByteArray privateKey = readPrivateKey(parser.value(QStringLiteral("anahtar")));
    if (update::ed25519::publicKeyOf(privateKey).isEmpty())
        return fail(QStringLiteral("gizli anahtar okunamadı"));

    QList<update::PackageEntry> files;
    for (const QString& argument : arguments) {
        const qsizetype equals = argument.indexOf(QLatin1Char('='));
        const QString source = equals < 0 ? argument : argument.left(equals);
        update::PackageEntry entry;
        entry.path = equals < 0 ? QFileInfo(source).fileName() : argument.mid(equals + 1);
        QFile file(source);
        if (!update::package::isSafePath(entry.path))
            return fail(QStringLiteral("%1: program klasörünün dışına çıkan ad").arg(entry.path));
        if (!file.open(QIODevice::ReadOnly))
            return fail(QStringLiteral("%1 okunamadı").arg(source));
        entry.contents = file.readAll();
        entry.executable = QFileInfo(source).isExecutable();
        files << entry;
    }

    QString versionText = parser.value(QStringLiteral("surum"));
    if (versionText.isEmpty())
        versionText = core::GetFileVersionText(arguments.first().section(QLatin1Char('='), 0, 0));
    const auto version = update::ProgramVersion::parse(versionText);
    if (!version)
        return fail(QStringLiteral("sürüm okunamadı; --surum ile verin"));

    const update::Publication publication = update::publish(files, *version, privateKey);
    const QDir output(parser.value(QStringLiteral("cikti")));
    const QString manifestName = parser.value(QStringLiteral("bilgi-adi"));
    if (!QDir().mkpath(output.path()) ||
        !writeFile(output.filePath(publication.manifest.packageFile), publication.package) ||
        !writeFile(output.filePath(manifestName), publication.manifestText) ||
        !writeFile(output.filePath(update::signatureAddress(manifestName)), publication.signature + '\n'))
        return fail(QStringLiteral("%1 klasörüne yazılamadı").arg(output.path()));
    QTextStream(stdout) << "Sürüm " << version->text() << ": " << output.filePath(manifestName) << " ("
                        << publication.manifest.size << " bayt paket)" << Qt::endl;
    return 0;
}

int commandRollBack(const QStringList& arguments) {
    if (arguments.size() != 1)
        return fail(QStringLiteral("program klasörü gerekli"));
    update::UpdateDisk disk;
    if (!update::PackageInstaller(arguments.first(), disk).rollBack())
        return fail(QStringLiteral("%1: geri alınacak bir güncelleme yok ya da geri alınamadı")
                        .arg(arguments.first()));
    QTextStream(stdout) << "Önceki sürüm geri yüklendi." << Qt::endl;
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Güncelleme paketini hazırlar ve imzalar."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("komut"), QStringLiteral("anahtar | paket | geri-al"));
    parser.addOption({QStringLiteral("anahtar"),
                      QStringLiteral("Gizli anahtar dosyası (- ise standart girdi)."),
                      QStringLiteral("dosya")});
    parser.addOption({QStringLiteral("cikti"), QStringLiteral("Yayın dosyalarının klasörü."),
                      QStringLiteral("klasör"), QStringLiteral(".")});
    parser.addOption({QStringLiteral("surum"), QStringLiteral("Sürüm (verilmezse programdan okunur)."),
                      QStringLiteral("a.b.c.d")});
    parser.addOption({QStringLiteral("bilgi-adi"), QStringLiteral("Güncelleme bilgisinin dosya adı."),
                      QStringLiteral("ad"), QStringLiteral("guncelleme.txt")});
    parser.process(application);

    QStringList arguments = parser.positionalArguments();
    const QString command = arguments.isEmpty() ? QString() : arguments.takeFirst();
    try {
        if (command == QStringLiteral("anahtar"))
            return commandKey(arguments);
        if (command == QStringLiteral("paket"))
            return commandPackage(parser, arguments);
        if (command == QStringLiteral("geri-al"))
            return commandRollBack(arguments);
    } catch (const core::ConversionError& error) {
        return fail(error.message());
    }
    parser.showHelp(2);
}
