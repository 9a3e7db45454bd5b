#pragma once

#include "manifest.h"
#include "package.h"

#include <QByteArray>
#include <QString>

namespace update {

// What a publisher puts on the feed for one version: the package, the manifest that names it and
// the manifest's signature (base-64 text). The feed folder holds them as
// <manifest name>, <manifest name>.imza and the package's own file name.
struct Publication {
    UpdateManifest manifest;
    QByteArray package;
    QByteArray manifestText;
    QByteArray signature;
};

// Empty signature when the private key is not valid.
Publication publish(const QList<PackageEntry>& files, const ProgramVersion& version,
                    const QByteArray& privateKey);

} // namespace update
