// SPDX-License-Identifier: GPL-3.0-or-later
// The seam between the online update and the client control.
//
// The update drives the control by its property names ("StockSymbol",
// "StockQuote", ...) and waits for its Complete event. The real control sits
// behind this interface; tests put a scripted control in its place.
#pragma once

#include <QObject>
#include <QVariant>
#include <functional>
#include <memory>
#include <string>

namespace moneta {

/// One instance of the client control on the update window.
class OnlineControl {
  public:
    virtual ~OnlineControl() = default;

    /// Writes the property called name (booleans as true/false, numbers as
    /// integers, texts as QString). Returns false when the control refused the
    /// write or could not deliver it (its server host is gone).
    virtual bool SetProperty(const std::string& name, const QVariant& value) = 0;
    /// Reads the property called name; an invalid QVariant when it cannot be read.
    virtual QVariant Property(const std::string& name) = 0;
    /// Installs what runs when the control raises Complete (replaces the previous one).
    virtual void SetCompleteHandler(std::function<void()> handler) = 0;
    /// Installs what runs when the control's server host has ended on its own.
    virtual void SetLostHandler(std::function<void()> handler) = 0;
};

/// Makes the control for one update (parent: the window that carries it, may be
/// null); nullptr when no control can be made, with the reason in *why.
using OnlineControlFactory =
    std::function<std::unique_ptr<OnlineControl>(QObject* parent, std::string* why)>;

/// Installs the factory every update uses (an empty function restores the built-in one).
void SetOnlineControlFactory(OnlineControlFactory factory);
/// Installs the built-in factory: the real client control, which needs the
/// widgets, so the libraries that bring them install it when they load.
void SetBuiltInOnlineControlFactory(OnlineControlFactory factory);
/// Makes a control through the installed factory.
std::unique_ptr<OnlineControl> MakeOnlineControl(QObject* parent, std::string* why);

}  // namespace moneta
