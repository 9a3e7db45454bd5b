// siparis-sifrele: prepares a workstation's enciphered settings with the program's own scheme.
//
//   siparis-sifrele anahtar [--yeni | --ayarla KEY|-]
//   siparis-sifrele ini DOSYA [--host H] [--host-local H] [--port P] [--kullanici U] [--sifre S]
//                              [--veritabani D] [--posta-sifre S]
//   siparis-sifrele sifrele [--sunucu-bicimi] DEĞER
//
// A secret given as "-" (the program key too) is read from standard input, so it stays out of the
// shell history and the process list.

#include "core/ciphers.h"
#include "core/machinesettings.h"
#include "core/properties.h"
#include "core/utilities.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

using namespace core;

namespace {

// One shared stream for all output, so messages keep their order; each message ends with Qt::endl,
// which flushes it.
QTextStream& out() {
    static QTextStream stream(stdout);
    return stream;
}

// Every error goes to standard error with the tool's name in front and gives exit code 2, the same
// code showHelp(2) uses for a wrong command line.
int fail(const QString& message) {
    std::fprintf(stderr, "siparis-sifrele: %s\n", qPrintable(message));
    return 2;
}

// A value other than "-" is returned as it stands; "-" reads one line from standard input instead.
QString secretValue(const QString& given) {
    if (given != QStringLiteral("-"))
        return given;
    static QTextStream in(stdin); // one stream: each secret takes the next line
    return in.readLine();
}

// Returns the program key held in the machine settings; callers treat an empty text as no key on
// this machine.
QString requireKey() {
    return MachineSettings::read(settingkeys::kMachinePath, settingkeys::kProgramKey);
}

// Three modes, tested in order: --ayarla wins over --yeni, and with neither the command only
// reports whether a key exists.
int commandKey(const QCommandLineParser& parser) {
    const QString existing = requireKey();
    // --ayarla replaces an existing key without asking, unlike --yeni.
    if (parser.isSet(QStringLiteral("ayarla"))) {
        const QString key = secretValue(parser.value(QStringLiteral("ayarla"))).trimmed();
        // The key is trimmed first, so spaces around a line read from standard input do not count
        // toward the 16 characters.
        if (key.size() < 16)
            return fail(QStringLiteral("anahtar en az 16 karakter olmalı"));
        if (!MachineSettings::write(settingkeys::kMachinePath, settingkeys::kProgramKey, key))
            return fail(QStringLiteral("makine ayarları yazılamadı: %1").arg(MachineSettings::location()));
        out() << "Program anahtarı yazıldı: " << MachineSettings::location() << Qt::endl;
        return 0;
    }
    if (parser.isSet(QStringLiteral("yeni"))) {
        // --yeni never replaces a key; finding one is still a success, so running it twice changes
        // nothing.
        if (!existing.isEmpty()) {
            out() << "Bu makinede bir program anahtarı zaten var; değiştirilmedi." << Qt::endl;
            return 0;
        }
        if (!MachineSettings::write(settingkeys::kMachinePath, settingkeys::kProgramKey, newProgramKey()))
            return fail(QStringLiteral("makine ayarları yazılamadı: %1").arg(MachineSettings::location()));
        out() << "Yeni program anahtarı oluşturuldu: " << MachineSettings::location() << Qt::endl;
        return 0;
    }
    out() << (existing.isEmpty() ? "Bu makinede program anahtarı yok." : "Bu makinede program anahtarı var.")
          << Qt::endl;
    // Exit code 1 without a key and 0 with one, so a script can test for the key without reading
    // the text.
    return existing.isEmpty() ? 1 : 0;
}

int commandIni(const QCommandLineParser& parser, const QString& file) {
    const QString key = requireKey();
    if (key.isEmpty())
        return fail(
            QStringLiteral("önce 'siparis-sifrele anahtar --yeni' ile bir program anahtarı oluşturun"));
    // All values are enciphered with one phrase derived from this machine's program key.
    const QString phrase = SettingsKey(key);
    // One row per command-line option: where its value goes in the INI, whether it takes the host
    // form of encipherment, and whether "-" reads it from standard input.
    struct Entry {
        const char* option;
        QString section;
        QString name;
        bool host;
        bool secret;
    };
    using namespace settingkeys;
    // The rows' order is the order in which "-" secrets consume standard input lines: with --sifre
    // - --kullanici -, the first line is still the user and the second the password. Host,
    // host-local and port are not secret, so a "-" given for them is kept literally.
    const Entry entries[] = {
        {"host", kConnect, kHost, true, false},         {"host-local", kConnect, kHostLocal, true, false},
        {"port", kConnect, kPort, true, false},         {"kullanici", kConnect, kUser, false, true},
        {"sifre", kConnect, kPassword, false, true},    {"veritabani", kConnect, kDatabase, false, true},
        {"posta-sifre", kMail, kPassword, false, true},
    };
    int written = 0;
    for (const Entry& entry : entries) {
        const QString option = QString::fromLatin1(entry.option);
        if (!parser.isSet(option))
            continue;
        const QString value = entry.secret ? secretValue(parser.value(option)) : parser.value(option);
        // The port must be a number from 1 to 65535 before it is enciphered; "0" or "70000" stops
        // the command.
        if (option == QStringLiteral("port")) {
            bool ok = false;
            const int port = value.toInt(&ok);
            if (!ok || port <= 0 || port > 65535)
                return fail(QStringLiteral("port 1 ile 65535 arasında bir sayı olmalı"));
        }
        const QString enciphered =
            entry.host ? EncipherHostSetting(value, phrase) : EncipherSetting(value, phrase);
        // Each value is written as soon as it is ready, so when a later value fails, the ones
        // before it stay in the file.
        if (!WriteIniValue(file, entry.section, entry.name, enciphered))
            return fail(QStringLiteral("%1 yazılamadı").arg(file));
        ++written;
    }
    // Setting no option is not an error: the command reports 0 values written and exits 0.
    out() << file << ": " << written << " değer yazıldı." << Qt::endl;
    return 0;
}

int commandEncipher(const QCommandLineParser& parser, const QString& value) {
    const QString key = requireKey();
    if (key.isEmpty())
        return fail(QStringLiteral("bu makinede program anahtarı yok"));
    const QString phrase = SettingsKey(key);
    const QString plain = secretValue(value);
    // --sunucu-bicimi picks the host form, the same one commandIni uses for host, host-local and
    // port.
    const bool hostForm = parser.isSet(QStringLiteral("sunucu-bicimi"));
    // The enciphered text is printed alone on its line, so it can be captured from standard
    // output.
    out() << (hostForm ? EncipherHostSetting(plain, phrase) : EncipherSetting(plain, phrase)) << Qt::endl;
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("siparis-sifrele"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Sipariş programının şifreli ayarlarını hazırlar."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("komut"), QStringLiteral("anahtar, ini veya sifrele"));
    parser.addOptions({
        {QStringLiteral("yeni"),
         QStringLiteral("Makinede anahtar yoksa yeni bir program anahtarı oluşturur.")},
        {QStringLiteral("ayarla"), QStringLiteral("Program anahtarını verilen değer yapar ('-': girişten)."),
         QStringLiteral("anahtar")},
        {QStringLiteral("host"), QStringLiteral("İnternet sunucu adresi."), QStringLiteral("adres")},
        {QStringLiteral("host-local"), QStringLiteral("Yerel ağ sunucu adresi."), QStringLiteral("adres")},
        {QStringLiteral("port"), QStringLiteral("Sunucu portu."), QStringLiteral("port")},
        {QStringLiteral("kullanici"), QStringLiteral("Veritabanı kullanıcısı ('-': girişten)."),
         QStringLiteral("ad")},
        {QStringLiteral("sifre"), QStringLiteral("Veritabanı şifresi ('-': girişten)."),
         QStringLiteral("şifre")},
        {QStringLiteral("veritabani"), QStringLiteral("Veritabanı adı ('-': girişten)."),
         QStringLiteral("ad")},
        {QStringLiteral("sunucu-bicimi"),
         QStringLiteral("sifrele: sunucu ve port biçiminde (AES) şifreler.")},
        {QStringLiteral("posta-sifre"),
         QStringLiteral("Hata bildirim posta hesabının şifresi ('-': girişten)."), QStringLiteral("şifre")},
    });
    // process() ends the program itself for --help and for unknown options.
    parser.process(app);
    const QStringList positional = parser.positionalArguments();
    if (positional.isEmpty())
        parser.showHelp(2);

    const QString command = positional.first();
    if (command == QStringLiteral("anahtar"))
        return commandKey(parser);
    // ini and sifrele need exactly one argument after the command; any other count falls through
    // to the help text and exit code 2.
    if (command == QStringLiteral("ini") && positional.size() == 2)
        return commandIni(parser, positional.at(1));
    if (command == QStringLiteral("sifrele") && positional.size() == 2)
        return commandEncipher(parser, positional.at(1));
    parser.showHelp(2);
}
