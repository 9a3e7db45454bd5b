/*
 * Gives a test its own pair of empty database files in a temporary folder and opens named
 * connections to them. Each name is remembered so that the destructor body closes every connection
 * before the members are destroyed and the folder goes away.
 */
#pragma once

#include "core/db/connection.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// A program file and an ERP file, both empty, in a temporary folder; connections to them are removed
// with the fixture.
class EmbeddedFiles {
public:
    EmbeddedFiles() {
        settings.programFile = m_dir.filePath(QStringLiteral("siparis.db"));
        // The ERP file's path is derived from the program file's; both are created as empty files
        // by opening them for writing.
        settings.erpFile = core::db::ConnectionSettings::defaultErpFile(settings.programFile);
        for (const QString& file : {settings.programFile, settings.erpFile}) {
            QFile f(file);
            f.open(QIODevice::WriteOnly);
        }
    }
    ~EmbeddedFiles() {
        for (const QString& name : std::as_const(m_names))
            core::db::closeConnection(name);
    }

    // Each connection uses a copy of the shared settings with only the role changed. The name is
    // recorded before opening, so the destructor also tries to close it when opening throws.
    QSqlDatabase open(const QString& name = QStringLiteral("test"),
                      core::db::ConnectionRole role = core::db::ConnectionRole::Program) {
        core::db::ConnectionSettings s = settings;
        s.role = role;
        m_names << name;
        return core::db::openConnection(s, name);
    }

    QString path(const QString& name) const { return m_dir.filePath(name); }

    core::db::ConnectionSettings settings;

private:
    QTemporaryDir m_dir;
    QStringList m_names;
};
