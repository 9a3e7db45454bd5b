#pragma once

#include "server/demodata/demodata.h"

#include <QString>

// The workstation's first start: a program folder without "Ayarlar.ini" gets an embedded server with
// demo data and the settings file that points at it, so that the program can be tried at once.
namespace app {

struct FirstStartResult {
    enum class Outcome {
        Existing, // "Ayarlar.ini" was already there and its database can be used; nothing was done
        Created,  // the server and "Ayarlar.ini" were made
        Refused,  // the start cannot go on; `message` says why
    };
    Outcome outcome = Outcome::Existing;
    QString message; // Turkish, fit to show; set when Refused
    QString iniFile;
    QString programFile; // the embedded server's program file (empty for SQL Server settings)
    QString erpFile;
    server::demodata::Summary summary; // what the demo data wrote (Created only)
};

// Where a workstation keeps its embedded server: "Sunucu" in the program's local data folder.
QString defaultServerFolder();

// Sets up the workstation when `programFolder` has no "Ayarlar.ini":
//   1. makes sure the machine has a program key (the machine-wide settings store),
//   2. creates the embedded server in `serverFolder` (default: defaultServerFolder()) and fills it with
//      the demo data, or takes over a finished one left there earlier,
//   3. writes "Ayarlar.ini": [Connect] Tur=Gomulu, Dosya=<program file>, the enciphered demo database
//      login (User, Password, Database), and [Istasyon] for a salesman and staff workstation on
//      terminal 1.
// With "Ayarlar.ini" there it only checks that the embedded server it names exists: a missing file is
// reported, never made again empty in its place. Never raises; long work reports through `progress`.
FirstStartResult runFirstStart(const QString& programFolder, const QString& serverFolder = {},
                               const server::demodata::Progress& progress = {},
                               const server::demodata::Options& options = {});

} // namespace app
