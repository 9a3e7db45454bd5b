/*
 * Keeps the updater's user-facing Turkish texts as shared inline constants. UpdateRun and
 * UpdateSettings hand one of them to the user, and the wizard shows whichever arrives with
 * finished. Every failure text says that nothing was installed or that the old version stayed in
 * place.
 */
#pragma once

#include <QString>

// What the updater tells the user, in the program's words.
namespace update::message {

inline const QString kNoFeed = QStringLiteral("Güncelleme adresi tanımlı değil.");
inline const QString kInsecureFeed =
    QStringLiteral("Güncelleme adresi güvenli değil: yalnızca https adresinden güncelleme yapılır.");
inline const QString kUnreachable = QStringLiteral("Güncelleme sunucusuna ulaşılamadı.");
inline const QString kNoSignature =
    QStringLiteral("Güncelleme bilgisinin imzası bulunamadı; güncelleme yapılmadı.");
inline const QString kBadSignature =
    QStringLiteral("Güncelleme bilgisinin imzası geçersiz; güncelleme yapılmadı.");
inline const QString kBadManifest = QStringLiteral("Güncelleme bilgisi okunamadı; güncelleme yapılmadı.");
// %1 the offered version, %2 the installed one.
inline const QString kNotNewer =
    QStringLiteral("Sunucudaki sürüm (%1) kurulu sürümden (%2) yeni değil; güncelleme yapılmadı.");
// Besides a failed free-space check, UpdateRun also uses this when the package file cannot be
// created or written, and when the installer reports WriteFailed.
inline const QString kNoSpace = QStringLiteral("Diskte yeterli boş yer yok; güncelleme yapılmadı.");
// Chosen when the download ends with a network error after at least one byte arrived. With none,
// kUnreachable is used instead.
inline const QString kDownloadCut =
    QStringLiteral("Paketin indirilmesi yarıda kesildi; güncelleme yapılmadı.");
inline const QString kSizeMismatch =
    QStringLiteral("İndirilen paketin boyutu beklenenden farklı; güncelleme yapılmadı.");
inline const QString kDigestMismatch =
    QStringLiteral("İndirilen paketin SHA-256 özeti tutmuyor; güncelleme yapılmadı.");
inline const QString kBadPackage = QStringLiteral("Paket açılamadı; güncelleme yapılmadı.");
// Paired with the installer's MoveFailed result.
inline const QString kInstallFailed = QStringLiteral("Yeni sürüm kurulamadı; eski sürüm yerinde bırakıldı.");
inline const QString kCancelled = QStringLiteral("Güncelleme iptal edildi.");
// %1 the new version.
inline const QString kInstalled = QStringLiteral("Yeni sürüm (%1) kuruldu. Program yeniden başlatılacak.");

} // namespace update::message
