// SPDX-License-Identifier: GPL-3.0-or-later
// flags: the flag game of the "Run" menu. Its window is a platform window, so
// the program that starts it learns when the game is up.
#include <QApplication>

#include "app/flag_game/flag_game_window.h"
#include "app/icon/app_icon.h"
#include "app/version/version_text.h"
#include "platform/gui/face.h"
#include "platform/window.h"
#include "platform/winexec.h"

int main(int argc, char** argv) {
    if (moneta::AsksForVersion(argc, argv)) return moneta::PrintVersion("moneta-flags");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Moneta Flag Game"));
    QApplication::setWindowIcon(moneta::ApplicationIcon());
    // The platform window owns the game once it is its face; the game ends with it.
    auto* game = new moneta::FlagGameWindow;
    game->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(game, &QObject::destroyed, &app, &QApplication::quit);
    RegisterClass("MonetaFlagGame", DefWindowProc, 0);
    HWND hwnd = CreateWindow("MonetaFlagGame", "Moneta Flag Game");
    if (hwnd && AttachFace(hwnd, game))
        ShowWindow(hwnd, GetStartupShowCommand());
    else
        game->show();
    return app.exec();
}
