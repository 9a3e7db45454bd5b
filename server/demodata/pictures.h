#pragma once

#include <QByteArray>
#include <QSize>

namespace server::demodata {

class Random;

// Small pictures drawn for the demo: a part seen on a plain background (JPEG when the image
// plug-in is there, PNG otherwise), and banner pictures (PNG). Shapes only, no text, so that no
// font is needed and the bytes are the same on every run.
QByteArray partPicture(int mainCategory, Random& random);
QByteArray bannerPicture(QSize size, int theme);

} // namespace server::demodata
