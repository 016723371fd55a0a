#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>

// Encodes opaque frames of one size as a looping animated GIF with one shared
// palette of at most 256 colours (the most frequent ones; other colours take the
// nearest entry).
QByteArray encodeAnimatedGif(const QList<QImage> &frames, int delayCentiseconds);
