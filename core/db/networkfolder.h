#pragma once

#include <QString>

// Whether a database file lies on a network file system (an SMB/CIFS share, NFS, …). SQLite's WAL
// keeps its index in shared memory, which does not reach other machines: a file in WAL mode on a
// share can be damaged by two workstations, so the embedded server uses a rollback journal there.
namespace core::db {

// True for a file (or the folder it will be made in) on a network file system. On Linux the file
// system's type (statfs), on Windows a UNC path or a network drive (GetDriveType), on macOS the
// mount's local flag; false where the system cannot tell.
bool onNetworkFileSystem(const QString& path);

// What the embedded server asks; tests put their own answer in place. Returns the one replaced.
using NetworkFileSystemCheck = bool (*)(const QString& path);
NetworkFileSystemCheck setNetworkFileSystemCheck(NetworkFileSystemCheck check);
NetworkFileSystemCheck networkFileSystemCheck();

} // namespace core::db
