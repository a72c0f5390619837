// SPDX-License-Identifier: GPL-3.0-or-later
// moneta-render-icon SVG SIZE OUT.png: draws the SVG at SIZE pixels square into
// a PNG; the build makes the hicolor icons with it. Needs no display.
#include <QFile>
#include <QGuiApplication>
#include <QSaveFile>
#include <cstdio>
#include <cstdlib>

#include "app/icon/app_icon.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fputs("usage: moneta-render-icon SVG SIZE OUT.png\n", stderr);
        return 2;
    }
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    bool isNumber = false;
    const int size = QString::fromLocal8Bit(argv[2]).toInt(&isNumber);
    if (!isNumber || size < 1 || size > 1024) {
        std::fprintf(stderr, "moneta-render-icon: '%s' is no size from 1 to 1024\n", argv[2]);
        return 2;
    }
    QFile in(QString::fromLocal8Bit(argv[1]));
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "moneta-render-icon: cannot read %s\n", argv[1]);
        return 1;
    }
    const QImage image = moneta::RenderSvgIcon(in.readAll(), size);
    if (image.isNull()) {
        std::fprintf(stderr, "moneta-render-icon: %s is no SVG picture\n", argv[1]);
        return 1;
    }
    // Written whole or not at all: a failed build leaves no broken icon behind.
    QSaveFile out(QString::fromLocal8Bit(argv[3]));
    if (!out.open(QIODevice::WriteOnly) || !image.save(&out, "PNG") || !out.commit()) {
        std::fprintf(stderr, "moneta-render-icon: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
