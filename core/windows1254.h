#pragma once

#include <QByteArray>
#include <QString>

namespace core {

// The Turkish Windows code page. Qt decodes it only through ICU, which is not everywhere, so the
// 128 upper positions are tabled here; INI files and ERP texts written on Windows use it.
QString decodeWindows1254(const QByteArray& bytes);

// Characters the code page cannot hold become '?', as Windows does.
QByteArray encodeWindows1254(const QString& text);

bool isRepresentableInWindows1254(const QString& text);

} // namespace core
