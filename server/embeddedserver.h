#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace server {

// The embedded server's schema: what a new program file and a new ERP file are made of, and the
// steps that bring an older file up to date.
struct SchemaDefinition {
    struct Upgrade {
        QString program; // run on the program file
        QString erp;     // run on the ERP file
    };
    int version = 1;
    QString program;
    QString erp;
    // upgrades[i] takes a file from version i + 1 to i + 2; there are version - 1 of them.
    std::vector<Upgrade> upgrades;

    // The schema compiled into the program (sql/schema/*.sql) at kSchemaVersion.
    static SchemaDefinition builtIn();
};

// 2: trigram index of the item names, stock state summary and the ERP file's change counter for it.
// 5: indexes on TURKCE columns rebuilt for its order of Â Î Û.
inline constexpr int kSchemaVersion = 7;

// Creates, checks and upgrades the embedded server's two files. Each file records its schema version
// in a table of its own, tb_sema_surum (BILESEN 'program' or 'erp', SURUM).
class EmbeddedServer {
public:
    enum class Outcome {
        Created,  // a file was missing or empty and now holds the current schema
        Upgraded, // a file was older and was brought up to date
        Current,  // both files were already current
    };

    // Makes both files usable: creates what is missing or empty, upgrades what is older. Refuses,
    // with a Turkish message and without touching the file, a file that is newer than this program,
    // damaged, not an SQLite database, or an SQLite database of something else. Raises DbError (Schema).
    static Outcome create(const QString& programFile, const QString& erpFile,
                          const SchemaDefinition& schema = SchemaDefinition::builtIn());

    // The version a file records; 0 for a missing or empty file. Raises like create() for a file it
    // cannot read.
    static int fileVersion(const QString& file, const QString& component);

    // The rows of the program file's settings table (tb_ayarlar), which the demo data writes last;
    // nothing when the file cannot be read.
    static std::optional<int> settingsRows(const QString& programFile);
};

// Installs the embedded server's procedures, cross-database views and functions into the data access
// layer. The program calls it once at start-up, before it opens a connection.
void registerEmbeddedServer();

} // namespace server
