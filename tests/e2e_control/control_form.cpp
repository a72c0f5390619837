// SPDX-License-Identifier: GPL-3.0-or-later
// A form of its own with one control on it, for the tests that run it from a
// directory of their choosing (one without the host program beside it). It
// writes StockSymbol and prints what the control then answers, one per line:
//   host: <server window>   CaptureBuffer: <text>   NewsHeadline: <text>
//   LastError: <number>     Block: <number>
#include <QApplication>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

#include "control/face/tazu_control.h"
#include "include/tazuv.h"

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    QWidget form;
    form.show();
    TazuControl control(&form);
    if (!control.isValid()) {
        std::printf("no control\n");
        return 1;
    }
    const auto* cli = static_cast<const tagTAZUCLI*>(CtlInstanceData(control.handle()));
    control.write("StockSymbol", std::string("XRBP"));
    std::printf("host: %u\n", unsigned(cli ? cli->hTTY : 0));
    std::printf("CaptureBuffer: %s\n", control.readText("CaptureBuffer").c_str());
    std::printf("NewsHeadline: %s\n", control.readText("NewsHeadline").c_str());
    std::printf("LastError: %d\n", int(control.readNumber("LastError")));
    std::printf("Block: %d\n", int(control.readNumber("Block")));
    return 0;
}
