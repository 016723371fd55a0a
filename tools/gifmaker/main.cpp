// Build tool: joins PNG frames into a looping animated GIF.
//   kivo-gifmaker OUT.gif DELAY_MS BACKGROUND FRAME.png...
// Transparent parts of the frames are laid over the BACKGROUND colour (#rrggbb),
// the colour of the window the animation is shown on.
#include "tools/gifmaker/GifWriter.h"

#include <QColor>
#include <QFile>
#include <QImage>
#include <QPainter>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc < 5) {
        std::fprintf(stderr, "usage: kivo-gifmaker OUT.gif DELAY_MS BACKGROUND FRAME.png...\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    const int delayMs = QByteArray(argv[2]).toInt();
    const QColor background(QString::fromLatin1(argv[3]));
    QList<QImage> frames;
    for (int i = 4; i < argc; ++i) {
        const QImage frame(QString::fromLocal8Bit(argv[i]));
        if (frame.isNull()) {
            std::fprintf(stderr, "kivo-gifmaker: cannot read %s\n", argv[i]);
            return 1;
        }
        QImage flat(frame.size(), QImage::Format_RGB32);
        flat.fill(background);
        QPainter painter(&flat);
        painter.drawImage(0, 0, frame);
        painter.end();
        frames.append(flat);
    }
    QFile file(out);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(encodeAnimatedGif(frames, qMax(1, delayMs / 10))) < 0) {
        std::fprintf(stderr, "kivo-gifmaker: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
