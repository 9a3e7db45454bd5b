#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <vector>

namespace server::demodata {

class Random;

// Small pictures drawn for the demo: a part seen on a plain background (JPEG when the image
// plug-in is there, PNG otherwise), and banner pictures (PNG). Shapes only, no text, so that no
// font is needed and the bytes are the same on every run.
QByteArray partPicture(int mainCategory, Random& random);
QByteArray bannerPicture(QSize size, int theme);
// A part turning on the spot, as an animated GIF.
QByteArray turningPicture(Random& random);
// A technical drawing of a part in the given image format ("png", "bmp").
QByteArray drawingPicture(Random& random, const char* format);
// Frames of one size as a looping GIF, each shown for the given hundredths of a second.
QByteArray animatedGif(const std::vector<QImage>& frames, int delayHundredths);

} // namespace server::demodata
