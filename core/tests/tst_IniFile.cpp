/*
 * Tests IniFile and the ReadIniValue, WriteIniValue and WriteIniValues helpers. Reading is checked
 * on raw bytes for case, duplicates, comments, quotes, line endings and both text encodings.
 * Writing is checked byte for byte for kept layout, encoding changes, refused line breaks and
 * saves cut short. ScriptedPrompts records the messages the helpers show, so the tests can count
 * them.
 */
#include "core/inifile.h"
#include "core/utilities.h"
#include "core/windows1254.h"
#include "testsupport/filesizelimit.h"
#include "testsupport/scriptedprompts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using core::IniFile;

class tst_IniFile : public QObject {
    Q_OBJECT
private:
    // Every case writes over the same Ayarlar.ini in the shared temporary folder, so each test
    // starts from exactly the bytes it supplies.
    QString writeFile(const QByteArray& bytes) {
        const QString path = m_dir.filePath(QStringLiteral("Ayarlar.ini"));
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(bytes);
        return path;
    }
    QByteArray readFile(const QString& path) {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }
    // Created once for the test object and removed with it, after all test functions have run.
    QTemporaryDir m_dir;

private Q_SLOTS:
    void readsAsWindowsDoes_data() {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected"); // "<yok>" for a missing value

        // Windows line endings; the spaces around the port value are trimmed, while the == ending
        // the host value is kept.
        const QByteArray crlf = "[Connect]\r\nHost=abc==\r\nPort = 2500 \r\n[Giris]\r\nbayi_kodu=120.01\r\n";
        QTest::newRow("crlf") << crlf << "Connect"
                              << "Host"
                              << "abc==";
        // Section and key names match without regard to case.
        QTest::newRow("section and key ignore case") << crlf << "CONNECT"
                                                     << "port"
                                                     << "2500";
        QTest::newRow("lf only") << QByteArray("[a]\nk=v\n") << "A"
                                 << "K"
                                 << "v";
        QTest::newRow("value keeps = and ,") << QByteArray("[a]\nk=x=1,y=2,z\n") << "a"
                                             << "k"
                                             << "x=1,y=2,z";
        // The first value of a key wins, even over a later repeat of the same section.
        QTest::newRow("first duplicate wins") << QByteArray("[a]\nk=1\nk=2\n[a]\nk=3\n") << "a"
                                              << "k"
                                              << "1";
        // Lines starting with ; or # are comments, never keys.
        QTest::newRow("comment is not a key") << QByteArray("[a]\n;k=1\n#k=2\n") << "a"
                                              << "k"
                                              << "<yok>";
        // Surrounding double quotes are removed and the spaces inside them are kept.
        QTest::newRow("quotes dropped") << QByteArray("[a]\nk=\"  spaced \"\n") << "a"
                                        << "k"
                                        << "  spaced ";
        QTest::newRow("key of another section") << crlf << "Giris"
                                                << "Host"
                                                << "<yok>";
        // A last line without a line break is still read.
        QTest::newRow("no final line break") << QByteArray("[a]\r\nk=v") << "a"
                                             << "k"
                                             << "v";
        // Without a byte order mark the bytes are read as Windows-1254.
        QTest::newRow("windows-1254 text") << QByteArray("[a]\r\nunvan=\xDE"
                                                         "EN \xDD\xFE\r\n")
                                           << "a"
                                           << "unvan"
                                           << "ŞEN İş";
        // A UTF-8 byte order mark switches reading to UTF-8.
        QTest::newRow("utf-8 with bom") << QByteArray("\xEF\xBB\xBF[a]\nunvan=ŞEN İş\n") << "a"
                                        << "unvan"
                                        << "ŞEN İş";
        // The length 10 is passed because the text holds a NUL byte; loading still succeeds and
        // simply finds no key.
        QTest::newRow("binary garbage") << QByteArray("\x00\x01\xFF[\x80\n=\n==\n", 10) << "a"
                                        << "k"
                                        << "<yok>";
    }

    void readsAsWindowsDoes() {
        QFETCH(QByteArray, contents);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        IniFile ini(writeFile(contents));
        QVERIFY(ini.load());
        QCOMPARE(ini.value(section, key).value_or(QStringLiteral("<yok>")), expected);
    }

    void writeKeepsLayoutEncodingAndLineEndings() {
        const QByteArray original =
            "; istasyon ayarlari\r\n[Connect]\r\nHost=abc\r\n\r\n[Giris]\r\nlocal=0\r\n";
        const QString path = writeFile(original);
        IniFile ini(path);
        QVERIFY(ini.load());
        // Section and key are matched without case, so the existing Host line is replaced and
        // keeps its spelling; a value may contain =.
        ini.setValue(QStringLiteral("connect"), QStringLiteral("HOST"), QStringLiteral("x=y"));
        // A new key goes at the end of its section, before the blank line that separates it from
        // the next section.
        ini.setValue(QStringLiteral("Connect"), QStringLiteral("Port"), QStringLiteral("2500"));
        // A new section is added at the end of the file, with the file's CRLF endings.
        ini.setValue(QStringLiteral("Yeni"), QStringLiteral("a"), QStringLiteral("b"));
        QVERIFY(ini.save());
        QCOMPARE(readFile(path),
                 QByteArray("; istasyon ayarlari\r\n[Connect]\r\nHost=x=y\r\nPort=2500\r\n\r\n"
                            "[Giris]\r\nlocal=0\r\n[Yeni]\r\na=b\r\n"));
    }

    void windows1254FileStaysWindows1254UnlessTextDoesNotFit() {
        const QString path = writeFile("[a]\r\nk=\xDE\r\n");
        IniFile ini(path);
        QVERIFY(ini.load());
        QCOMPARE(ini.encoding(), IniFile::Encoding::Windows1254);
        ini.setValue(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("ğüş"));
        QVERIFY(ini.save());
        // The added value is written in Windows-1254 like the rest of the file.
        QCOMPARE(readFile(path), QByteArray("[a]\r\nk=\xDE\r\nb=\xF0\xFC\xFE\r\n"));

        // This value cannot be written entirely in Windows-1254, so the whole file is saved as
        // UTF-8 with a byte order mark, and the older value still reads back.
        ini.setValue(QStringLiteral("a"), QStringLiteral("c"), QStringLiteral("€ ✓"));
        QVERIFY(ini.save());
        IniFile reread(path);
        QVERIFY(reread.load());
        QCOMPARE(reread.encoding(), IniFile::Encoding::Utf8Bom);
        QCOMPARE(reread.value(QStringLiteral("a"), QStringLiteral("k")).value(), QStringLiteral("Ş"));
        QCOMPARE(reread.value(QStringLiteral("a"), QStringLiteral("c")).value(), QStringLiteral("€ ✓"));
    }

    void unreadableFileShowsMessageAndYieldsDefault() {
        testsupport::ScriptedPrompts prompts;
        const QString folderPath = m_dir.filePath(QStringLiteral("klasor.ini"));
        QDir().mkpath(folderPath); // a folder where a file should be cannot be read
        QCOMPARE(
            core::ReadIniValue(folderPath, QStringLiteral("a"), QStringLiteral("k"), QStringLiteral("vars")),
            QStringLiteral("vars"));
        // One message is shown, and the default comes back instead of a failure.
        QCOMPARE(prompts.shown().size(), 1);
        QCOMPARE(prompts.shown().first().text, QStringLiteral("Hata: Ini dosyadan okunamadı"));

        QVERIFY(
            !core::WriteIniValue(folderPath, QStringLiteral("a"), QStringLiteral("k"), QStringLiteral("v")));
    }

    // A line break would turn the rest of a value into a line of its own, read back as another key
    // ("Pass=" hiding behind a remembered user code, say): such a write is refused and nothing changes.
    void lineBreaksAreRefused_data() {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("LF in the value") << "Giris"
                                         << "bayi_kodu"
                                         << "120.01\nPass=gizli";
        QTest::newRow("CRLF in the value") << "Giris"
                                           << "bayi_kodu"
                                           << "120.01\r\n[Connect]";
        QTest::newRow("CR alone in the value") << "Giris"
                                               << "bayi_kodu"
                                               << "a\rb";
        QTest::newRow("break in the key") << "Giris"
                                          << "bayi\nkodu"
                                          << "x";
        QTest::newRow("break in the section") << "Gir\nis"
                                              << "bayi_kodu"
                                              << "x";
    }
    void lineBreaksAreRefused() {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        const QByteArray original = "[Giris]\r\nbayi_kodu=120.01.001\r\n";
        const QString path = writeFile(original);
        IniFile ini(path);
        QVERIFY(ini.load());
        // The setter refuses the value and leaves the loaded contents as they were, so the save
        // writes back the original bytes.
        QVERIFY(!ini.setValue(section, key, value));
        QVERIFY(ini.save());
        QCOMPARE(readFile(path), original);

        // The one-value helper refuses it as well.
        QVERIFY(!core::WriteIniValue(path, section, key, value));
        QVERIFY(!core::WriteIniValues(path, section,
                                      {{QStringLiteral("local"), QStringLiteral("-1")}, {key, value}}));
        QCOMPARE(readFile(path), original); // all or nothing: "local" was not written either
        IniFile reread(path);
        QVERIFY(reread.load());
        // Reading back confirms that no extra key appeared under Giris.
        QCOMPARE(reread.keys(QStringLiteral("Giris")), QStringList{QStringLiteral("bayi_kodu")});
    }

    // A save that stops part way (a full disk; here a file size limit) fails and leaves the old file.
    void saveThatStopsPartWayFails() {
#ifndef Q_OS_UNIX
        QSKIP("the file size limit is set with setrlimit");
#else
        const QByteArray original = "[Giris]\r\nbayi_kodu=120.01.001\r\n";
        const QString path = writeFile(original);
        IniFile ini(path);
        QVERIFY(ini.load());
        // A 9000-character value makes the file larger than the 4096-byte limit set below, so
        // writing it cannot finish.
        QVERIFY(ini.setValue(QStringLiteral("Giris"), QStringLiteral("uzun"), QString(9000, u'x')));
        bool saved = true;
        {
            // The limit holds only inside this block, so the file can be read back normally
            // afterwards.
            testsupport::FileSizeLimit limit(4096);
            QVERIFY(limit.active());
            saved = ini.save();
        }
        QVERIFY(!saved);
        QCOMPARE(readFile(path), original);
#endif
    }

    void missingFileIsQuietAndWriteCreatesIt() {
        testsupport::ScriptedPrompts prompts;
        const QString path = m_dir.filePath(QStringLiteral("yeni.ini"));
        QCOMPARE(core::ReadIniValue(path, QStringLiteral("Giris"), QStringLiteral("local"),
                                    QStringLiteral("False")),
                 QStringLiteral("False"));
        // A missing file is not an error: the default comes back without any message.
        QVERIFY(prompts.shown().isEmpty());
        QVERIFY(core::WriteIniValue(path, QStringLiteral("Giris"), QStringLiteral("local"),
                                    QStringLiteral("-1")));
        QCOMPARE(core::ReadIniValue(path, QStringLiteral("giris"), QStringLiteral("LOCAL"), {}),
                 QStringLiteral("-1"));
        // A new file gets CRLF line endings, with the section and key spelled as written.
        QCOMPARE(readFile(path), QByteArray("[Giris]\r\nlocal=-1\r\n"));
    }
};

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(tst_IniFile)
#include "tst_IniFile.moc"
