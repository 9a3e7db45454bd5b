/*
 * Tests the settings layer end to end: the block ciphers and key derivation behind enciphered
 * settings, TProperties reading an INI file through the machine's program key, the two-file
 * machine store, and the command-line tool named by SIFRELE_TOOL. Workstation builds the usual
 * starting state: a temporary machine store holding a fresh program key, an empty folder for the
 * INI file, and the phrase that SettingsKey derives from that key. Tests use the phrase to
 * encipher values, then let TProperties read them back. Tool tests start the tool with QProcess,
 * feed secrets on standard input and check that TProperties or the machine store sees what the
 * tool wrote.
 */
#include "core/ciphers.h"
#include "core/inifile.h"
#include "core/machinesettings.h"
#include "core/properties.h"
#include "core/utilities.h"
#include "testsupport/machinesettingsfixture.h"
#include "testsupport/scriptedprompts.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace core;

class tst_Settings : public QObject {
    Q_OBJECT
private:
    // Members are built in declaration order, so the temporary machine store exists before the
    // constructor writes the new program key into it, under the machine path where TProperties
    // looks for it.
    struct Workstation {
        testsupport::TemporaryMachineSettings machine;
        QTemporaryDir dir;
        QString key = newProgramKey();
        QString ini() const { return dir.filePath(QStringLiteral("Ayarlar.ini")); }
        Workstation() { MachineSettings::write(settingkeys::kMachinePath, settingkeys::kProgramKey, key); }
        // The cipher phrase derived from this station's program key; values enciphered with it are
        // the ones TProperties can decipher.
        QString phrase() const { return SettingsKey(key); }
        // Records a test failure through QVERIFY if the INI write does not succeed.
        void write(const QString& section, const QString& name, const QString& value) const {
            QVERIFY(WriteIniValue(ini(), section, name, value));
        }
    };

private Q_SLOTS:
    void cipherRoundTrip_data() {
        QTest::addColumn<int>("length");
        // Lengths straddle the 8-byte block of TripleDes and the 16-byte block of AES-128,
        // including zero and exact multiples.
        for (int length : {0, 1, 7, 8, 9, 15, 16, 17, 31, 32, 33})
            QTest::addRow("%d bytes", length) << length;
    }
    void cipherRoundTrip() {
        QFETCH(int, length);
        // The first two characters are Turkish letters. The size check below counts characters, so
        // each enciphered character takes one byte.
        const QString value = QStringLiteral("şİ0123456789abcdefghijklmnopqrstuvwxyzABCDEFG").left(length);
        const SettingCipher cipher(SettingsKey(newProgramKey()));
        for (auto kind : {SettingCipher::Kind::TripleDes, SettingCipher::Kind::Aes128}) {
            const QString enciphered = cipher.encipher(value, kind);
            const int block = kind == SettingCipher::Kind::TripleDes ? 8 : 16;
            const QByteArray raw = QByteArray::fromBase64(enciphered.toLatin1());
            // The count byte always needs its own place in the last block.
            QCOMPARE(raw.size(), (length / block + 1) * block);
            QCOMPARE(cipher.decipher(enciphered, kind).value(), value);
            // The ciphertext must not show the plain value; an empty value is trivially contained,
            // so it is excused.
            QVERIFY(!enciphered.contains(value) || value.isEmpty());
        }
    }

    void foreignTextDoesNotDecipher_data() {
        QTest::addColumn<QString>("text");
        // Inputs that cannot be cipher output: empty text, characters outside base64, 12 bytes
        // that make no whole number of blocks, and a plain host name that was never enciphered.
        QTest::newRow("empty") << "";
        QTest::newRow("not base64") << "***";
        QTest::newRow("not whole blocks") << QString::fromLatin1(QByteArray(12, 'x').toBase64());
        QTest::newRow("plain host") << "sql.velmar.com.tr";
    }
    void foreignTextDoesNotDecipher() {
        QFETCH(QString, text);
        const SettingCipher cipher(SettingsKey(newProgramKey()));
        // Both the low-level decipher, which returns no value, and DecipherHostSetting, which
        // returns an empty string, must reject them.
        QVERIFY(!cipher.decipher(text, SettingCipher::Kind::Aes128).has_value());
        QCOMPARE(DecipherHostSetting(text, SettingsKey(newProgramKey())), QString());
    }

    void anotherKeysValueRarelyDeciphers() {
        // The format has no check of its own: a wrong key passes only when its garbage ends in a
        // possible count followed by the zero fill, about 1 in 256 for this value. Before the fill was
        // checked it was 1 in 16.
        const QString enciphered =
            EncipherHostSetting(QStringLiteral("sql.example"), SettingsKey(newProgramKey()));
        int deciphered = 0;
        // 400 tries at about 1 in 256 expect around 1.6 false successes; the bound of 10 leaves
        // room for chance.
        for (int attempt = 0; attempt < 400; ++attempt)
            deciphered += DecipherHostSetting(enciphered, SettingsKey(newProgramKey())).isEmpty() ? 0 : 1;
        QVERIFY2(deciphered <= 10, qPrintable(QString::number(deciphered)));
        QCOMPARE(DecipherHostSetting(enciphered, QString()), QString()); // no program key at all
    }

    void keysDifferPerProgramKey() {
        const QString first = SettingsKey(newProgramKey());
        // SettingsKey yields 16 upper-case hex digits, and a new program key has 20 characters.
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9A-F]{16}$")).match(first).hasMatch());
        const QString key = newProgramKey();
        QCOMPARE(key.size(), 20);
        // The derivation is repeatable for one key and differs between keys, so a value enciphered
        // under one program key does not come back under another.
        QCOMPARE(SettingsKey(key), SettingsKey(key));
        QVERIFY(SettingsKey(key) != first);
        const QString enciphered = EncipherSetting(QStringLiteral("sa"), SettingsKey(key));
        QVERIFY(DecipherSetting(enciphered, SettingsKey(newProgramKey())) != QStringLiteral("sa"));
    }

    void defaults() {
        // No INI value is written, so every field takes its built-in default.
        Workstation station;
        const TProperties properties(station.ini());
        QCOMPARE(properties.CompanyBr, QStringLiteral("Velmar"));
        QCOMPARE(properties.P_FormColor, QColor(200, 208, 215));
        QCOMPARE(properties.P_GridNextColor, QColor(255, 255, 185));
        QCOMPARE(properties.EuroID, 2);
        QCOMPARE(properties.DolarID, 1);
        QCOMPARE(properties.BannerWidth, 345);
        QCOMPARE(properties.MesajBaslik, QStringLiteral("Velmar Otomotiv"));
        QVERIFY(properties.PYXHost && properties.AracMarka && properties.EskiIconlar &&
                !properties.GirisResmi);
        // Local connection starts off, so host lookups use the Host key rather than HostLocal.
        QVERIFY(!properties.LocalConnection());
        QCOMPARE(properties.GetHostName(), QString()); // no Host key: empty host, the login then fails
        QCOMPARE(properties.GetPort(), 2500);          // no Port key: the default port
    }

    void hostSwitchesWithLocalConnection() {
        Workstation station;
        // Host, HostLocal and Port are all stored with the host-setting cipher under the station's
        // phrase.
        station.write(settingkeys::kConnect, settingkeys::kHost,
                      EncipherHostSetting(QStringLiteral("sql.example"), station.phrase()));
        station.write(settingkeys::kConnect, settingkeys::kHostLocal,
                      EncipherHostSetting(QStringLiteral("10.0.0.5"), station.phrase()));
        station.write(settingkeys::kConnect, settingkeys::kPort,
                      EncipherHostSetting(QStringLiteral("1433"), station.phrase()));
        TProperties properties(station.ini());
        QCOMPARE(properties.GetHostName(), QStringLiteral("sql.example"));
        QCOMPARE(properties.GetServisHost(), QStringLiteral("sql.example"));
        // Switching to a local connection moves both the host name and the service host to
        // HostLocal; the port stays the one from the Port key.
        properties.SetLocalConnection(true);
        QCOMPARE(properties.GetHostName(), QStringLiteral("10.0.0.5"));
        QCOMPARE(properties.GetServisHost(), QStringLiteral("10.0.0.5"));
        QCOMPARE(properties.GetPort(), 1433);
    }

    void nonNumericPortRaises() {
        Workstation station;
        station.write(settingkeys::kConnect, settingkeys::kPort,
                      EncipherHostSetting(QStringLiteral("25a0"), station.phrase()));
        const TProperties properties(station.ini());
        // Building TProperties with the bad port does not throw; the ConversionError comes only
        // when GetPort parses the deciphered text.
        QVERIFY_THROWS_EXCEPTION(ConversionError, properties.GetPort());
    }

    void formerHostIsMovedOnceAndOnlyIt() {
        Workstation station;
        // The stored host is the former server host, enciphered under this station's phrase.
        station.write(settingkeys::kConnect, settingkeys::kHost,
                      EncipherHostSetting(installation::kFormerServerHost, station.phrase()));
        {
            const TProperties properties(station.ini());
            QCOMPARE(properties.GetHostName(), installation::kServerHost);
        }
        // The raw stored text after the first load is kept, so the check after the second load
        // shows the file was left as it was.
        const QString afterFirst = ReadIniValue(station.ini(), settingkeys::kConnect, settingkeys::kHost, {});
        const TProperties again(station.ini());
        QCOMPARE(ReadIniValue(station.ini(), settingkeys::kConnect, settingkeys::kHost, {}), afterFirst);

        // Any other host stays exactly as written.
        const QString other = EncipherHostSetting(QStringLiteral("baska.sunucu"), station.phrase());
        station.write(settingkeys::kConnect, settingkeys::kHost, other);
        const TProperties untouched(station.ini());
        QCOMPARE(ReadIniValue(station.ini(), settingkeys::kConnect, settingkeys::kHost, {}), other);
    }

    void clientAliasIsRegistered() {
        Workstation station;
        // Building TProperties alone registers, in the machine store, the client alias for the
        // server host and the default port 2500.
        const TProperties properties(station.ini());
        const QString name = installation::kServerHost + QStringLiteral(",2500");
        QCOMPARE(MachineSettings::read(QStringLiteral("Microsoft\\MSSQLServer\\Client\\ConnectTo"), name),
                 QStringLiteral("DBMSSOCN,") + name);
    }

    void secretsComeFromTheSettingsFile() {
        Workstation station;
        // User, password and database use EncipherSetting rather than the host variant. The mail
        // password sits in the mail section under the same name as the connection password.
        station.write(settingkeys::kConnect, settingkeys::kUser,
                      EncipherSetting(QStringLiteral("siparis"), station.phrase()));
        station.write(settingkeys::kConnect, settingkeys::kPassword,
                      EncipherSetting(QStringLiteral("Gizli.Şifre"), station.phrase()));
        station.write(settingkeys::kConnect, settingkeys::kDatabase,
                      EncipherSetting(QStringLiteral("VELMAR"), station.phrase()));
        station.write(settingkeys::kMail, settingkeys::kPassword,
                      EncipherSetting(QStringLiteral("posta!"), station.phrase()));
        const TProperties properties(station.ini());
        // The plain accessors decipher on request. The Password field keeps a form that does not
        // show the secret, and EmailPass holds the mail password radix-64 encoded.
        QCOMPARE(properties.plainUserName(), QStringLiteral("siparis"));
        QCOMPARE(properties.plainPassword(), QStringLiteral("Gizli.Şifre"));
        QCOMPARE(properties.plainDatabase(), QStringLiteral("VELMAR"));
        QCOMPARE(Decode64(properties.EmailPass), QStringLiteral("posta!"));
        QVERIFY(!properties.Password.contains(QStringLiteral("Gizli")));
    }

    void withoutProgramKeyNothingDeciphers() {
        // No Workstation is used here, so the temporary machine store holds no program key.
        testsupport::TemporaryMachineSettings machine;
        QTemporaryDir dir;
        const QString ini = dir.filePath(QStringLiteral("Ayarlar.ini"));
        WriteIniValue(ini, settingkeys::kConnect, settingkeys::kHost,
                      EncipherHostSetting(QStringLiteral("sql.example"), SettingsKey(newProgramKey())));
        const TProperties properties(ini);
        // Without a program key the derived phrase is empty, so the host, enciphered under an
        // unrelated key, reads as empty.
        QCOMPARE(properties.SettingsKey(), QString());
        QCOMPARE(properties.GetHostName(), QString());
    }

    void toolAndProgramAgree() {
        Workstation station;
        // SIFRELE_TOOL is a string macro holding the tool's path.
        const QString tool = QStringLiteral(SIFRELE_TOOL);
        QProcess run;
        // The ini command writes the given settings into the file. Each "-" value is read as one
        // line of standard input, in the order the options appear, so the password comes first and
        // the mail password second.
        run.start(tool, {QStringLiteral("ini"), station.ini(), QStringLiteral("--host"),
                         QStringLiteral("sql.örnek"), QStringLiteral("--host-local"),
                         QStringLiteral("192.168.1.10"), QStringLiteral("--port"), QStringLiteral("1444"),
                         QStringLiteral("--kullanici"), QStringLiteral("sa"), QStringLiteral("--sifre"),
                         QStringLiteral("-"), QStringLiteral("--posta-sifre"), QStringLiteral("-")});
        // The password holds '=', ',' and a non-ASCII letter to show they survive the pipe;
        // closing the write channel ends the input.
        run.write("Çok=Gizli,1\nposta\n");
        run.closeWriteChannel();
        QVERIFY(run.waitForFinished(10000));
        QCOMPARE(run.exitCode(), 0);
        // The tool enciphers with the program key in the machine store, so TProperties for the
        // same station reads every value back.
        TProperties properties(station.ini());
        QCOMPARE(properties.GetHostName(), QStringLiteral("sql.örnek"));
        QCOMPARE(properties.GetPort(), 1444);
        QCOMPARE(properties.plainUserName(), QStringLiteral("sa"));
        QCOMPARE(properties.plainPassword(), QStringLiteral("Çok=Gizli,1"));
        QCOMPARE(Decode64(properties.EmailPass), QStringLiteral("posta"));
        properties.SetLocalConnection(true);
        QCOMPARE(properties.GetHostName(), QStringLiteral("192.168.1.10"));

        QProcess single;
        // The sifrele command with --sunucu-bicimi prints one host-format ciphertext on standard
        // output, which is deciphered here with the station's phrase.
        single.start(
            tool, {QStringLiteral("sifrele"), QStringLiteral("--sunucu-bicimi"), QStringLiteral("10.1.1.1")});
        QVERIFY(single.waitForFinished(10000));
        QCOMPARE(DecipherHostSetting(QString::fromLatin1(single.readAllStandardOutput()).trimmed(),
                                     station.phrase()),
                 QStringLiteral("10.1.1.1"));

        QProcess badPort;
        // A non-numeric port makes the tool fail with a nonzero exit code.
        badPort.start(
            tool, {QStringLiteral("ini"), station.ini(), QStringLiteral("--port"), QStringLiteral("yirmi")});
        QVERIFY(badPort.waitForFinished(10000));
        QVERIFY(badPort.exitCode() != 0);
        QCOMPARE(properties.GetPort(), 1444); // nothing was written
    }

    // The machine store's two files: the system's answers for every value it holds and the user's only
    // for the rest, so an administrator's program key reaches users who cannot write the system's file.
    void machineValueReadSystemFirst_data() {
        // Each row sets up the system file, the user file or both, and states what read() must
        // return. "none" is the default when neither file holds the key.
        QTest::addColumn<bool>("systemFile");
        QTest::addColumn<QString>("systemValue"); // empty: the file holds no such value
        QTest::addColumn<QString>("userValue");
        QTest::addColumn<QString>("expected");
        QTest::newRow("the administrator's key wins") << true << "SYSTEM-KEY"
                                                      << "USER-KEY"
                                                      << "SYSTEM-KEY";
        QTest::newRow("system file without the value") << true << ""
                                                       << "USER-KEY"
                                                       << "USER-KEY";
        QTest::newRow("no system file") << false << ""
                                        << "USER-KEY"
                                        << "USER-KEY";
        QTest::newRow("neither") << false << ""
                                 << ""
                                 << "none";
    }
    void machineValueReadSystemFirst() {
        QFETCH(bool, systemFile);
        QFETCH(QString, systemValue);
        QFETCH(QString, userValue);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        const MachineSettingsFiles files{dir.filePath(QStringLiteral("etc/Pyx/Makine.ini")),
                                         dir.filePath(QStringLiteral("home/Pyx/Makine.ini"))};
        const QString group = QStringLiteral("SOFTWARE/Pyx/Siparis");
        // The Other value makes the system file exist even in the row where it lacks ProgramKey.
        // The QSettings object is destroyed at the end of the block, which writes the file to disk
        // before read() runs.
        if (systemFile) {
            QSettings system(files.system, QSettings::IniFormat);
            system.setValue(group + QStringLiteral("/Other"), QStringLiteral("x"));
            if (!systemValue.isEmpty())
                system.setValue(group + QStringLiteral("/ProgramKey"), systemValue);
        }
        // The temporary QSettings is destroyed at the end of the statement, which saves the user
        // file.
        if (!userValue.isEmpty())
            QSettings(files.user, QSettings::IniFormat)
                .setValue(group + QStringLiteral("/ProgramKey"), userValue);
        QCOMPARE(files.read(group, QStringLiteral("ProgramKey"), QStringLiteral("none")), expected);
    }

    // Writes go to the system's file where it can be written (its folder made when missing), else to the
    // user's.
    void machineValueWrittenWhereItIsRead() {
        QTemporaryDir dir;
        const QString group = QStringLiteral("SOFTWARE/Pyx/Siparis");
        const MachineSettingsFiles open{dir.filePath(QStringLiteral("etc/Pyx/Makine.ini")),
                                        dir.filePath(QStringLiteral("home/Pyx/Makine.ini"))};
        // While the system file's folder can be created, writable() names the system file and the
        // write lands there.
        QCOMPARE(open.writable(), open.system);
        QVERIFY(open.write(group, QStringLiteral("ProgramKey"), QStringLiteral("K1")));
        QCOMPARE(QSettings(open.system, QSettings::IniFormat).value(group + QStringLiteral("/ProgramKey")),
                 QVariant(QStringLiteral("K1")));

        // A plain file at the place of the system folder makes that folder impossible to create.
        QFile blocker(dir.filePath(QStringLiteral("blocked"))); // a file where the folder would be
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const MachineSettingsFiles blocked{dir.filePath(QStringLiteral("blocked/Pyx/Makine.ini")),
                                           dir.filePath(QStringLiteral("home/Pyx/Makine.ini"))};
        // Writes therefore fall back to the user file, and read() finds K2 there because the
        // system file does not exist.
        QCOMPARE(blocked.writable(), blocked.user);
        QVERIFY(blocked.write(group, QStringLiteral("ProgramKey"), QStringLiteral("K2")));
        QCOMPARE(blocked.read(group, QStringLiteral("ProgramKey"), {}), QStringLiteral("K2"));
    }

    // A user who cannot write the system's file cannot hide its value either: the write reports failure.
    void userWriteNeverHidesTheSystemValue() {
        QTemporaryDir dir;
        const QString group = QStringLiteral("SOFTWARE/Pyx/Siparis");
        const MachineSettingsFiles files{dir.filePath(QStringLiteral("Makine.ini")),
                                         dir.filePath(QStringLiteral("home/Pyx/Makine.ini"))};
        QSettings(files.system, QSettings::IniFormat).setValue(group + QStringLiteral("/ProgramKey"), "K1");
        // Only read permissions remain on the system file.
        QFile::setPermissions(files.system, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
        // Root can still write the file, which would defeat the check below, so the test is
        // skipped in that case.
        if (QFileInfo(files.system).isWritable())
            QSKIP("this user writes read-only files (root); run as an ordinary user to see it");
        // writable() points at the user file, yet the write is refused and read() still returns
        // K1.
        QCOMPARE(files.writable(), files.user);
        QVERIFY(!files.write(group, QStringLiteral("ProgramKey"), QStringLiteral("K3")));
        QCOMPARE(files.read(group, QStringLiteral("ProgramKey"), {}), QStringLiteral("K1"));
    }

    // The program key is a secret like the others: "-" reads it from standard input, so it stays out
    // of the shell history and the process list.
    void toolTakesTheKeyFromStandardInput() {
        testsupport::TemporaryMachineSettings machine;
        const QString tool = QStringLiteral(SIFRELE_TOOL);
        const QString key = newProgramKey();
        QProcess set;
        // The anahtar command with --ayarla and "-" reads the new key from one line of standard
        // input and stores it under the machine path.
        set.start(tool, {QStringLiteral("anahtar"), QStringLiteral("--ayarla"), QStringLiteral("-")});
        set.write(key.toUtf8() + '\n');
        set.closeWriteChannel();
        QVERIFY(set.waitForFinished(10000));
        // On failure, the tool's standard error becomes the test message.
        QVERIFY2(set.exitCode() == 0, set.readAllStandardError().constData());
        QCOMPARE(MachineSettings::read(settingkeys::kMachinePath, settingkeys::kProgramKey), key);

        QProcess tooShort;
        tooShort.start(tool, {QStringLiteral("anahtar"), QStringLiteral("--ayarla"), QStringLiteral("-")});
        // A key that is too short is refused with a nonzero exit code, and the key stored before
        // is kept.
        tooShort.write("kisa\n");
        tooShort.closeWriteChannel();
        QVERIFY(tooShort.waitForFinished(10000));
        QVERIFY(tooShort.exitCode() != 0);
        QCOMPARE(MachineSettings::read(settingkeys::kMachinePath, settingkeys::kProgramKey), key);
    }

    void toolCreatesAKeyOnceAndNeverReplacesIt() {
        testsupport::TemporaryMachineSettings machine;
        const QString tool = QStringLiteral(SIFRELE_TOOL);
        QProcess first;
        // The anahtar command with --yeni stores a newly made 20-character key when none exists.
        first.start(tool, {QStringLiteral("anahtar"), QStringLiteral("--yeni")});
        QVERIFY(first.waitForFinished(10000));
        QCOMPARE(first.exitCode(), 0);
        const QString key = MachineSettings::read(settingkeys::kMachinePath, settingkeys::kProgramKey);
        QCOMPARE(key.size(), 20);
        QProcess second;
        // A second run with --yeni leaves the stored key unchanged.
        second.start(tool, {QStringLiteral("anahtar"), QStringLiteral("--yeni")});
        QVERIFY(second.waitForFinished(10000));
        QCOMPARE(MachineSettings::read(settingkeys::kMachinePath, settingkeys::kProgramKey), key);
    }
};

// Generates main() with a QCoreApplication; the .moc include supplies the meta-object code for the
// Q_OBJECT class declared in this file.
QTEST_GUILESS_MAIN(tst_Settings)
#include "tst_Settings.moc"
