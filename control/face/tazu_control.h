// SPDX-License-Identifier: GPL-3.0-or-later
// TazuControl: one client control on a form, as the application sees it. Its
// properties are written and read by index or by name (the names of the
// control's property list: "Connect", "StockSymbol", "LastError", ...), and its
// Complete event is a Qt signal. Creating it loads the control library and
// places the control, which starts its own server host; destroying it removes
// the control, which tells that host to hang up and end.
#pragma once

#include <sys/types.h>

#include <QObject>
#include <optional>
#include <string>

#include "platform/gui/control_host.h"

class QWidget;

class TazuControl : public QObject {
    Q_OBJECT
  public:
    /// Places a control on form. isValid() is false when the control library
    /// could not be loaded or the control not be placed.
    explicit TazuControl(QWidget* form, QObject* parent = nullptr);
    ~TazuControl() override;
    TazuControl(const TazuControl&) = delete;
    TazuControl& operator=(const TazuControl&) = delete;

    bool isValid() const { return hctl_ != 0; }
    HCTL handle() const { return hctl_; }
    /// The control's widget on the form (nullptr when not valid).
    QWidget* widget() const;

    /// True while the control knows a server host. It forgets the host when
    /// the host could not be started, or when a write or its watch found the
    /// host gone (LastError then reads TAZU_ERR_CLOSED).
    bool hasHost() const;
    /// The server host's window, 0 when there is none.
    HWND hostWindow() const;
    /// The process of the server host, 0 when there is none (or it has ended).
    pid_t hostProcess() const;

    /// Writes a property; the result says why a write did not happen.
    PropertyResult write(int index, const PropertyValue& value);
    PropertyResult write(const std::string& name, const PropertyValue& value);
    /// Reads a property; nothing when it cannot be read.
    std::optional<PropertyValue> read(int index);
    std::optional<PropertyValue> read(const std::string& name);

    /// Shorthands for the three kinds of value; 0 or an empty text when unreadable.
    int32_t readNumber(const std::string& name);
    float readReal(const std::string& name);
    std::string readText(const std::string& name);

    /// Drops the Completes still on their way for operations that were sent
    /// while Block was set. The host reports the end of every operation; the
    /// control raises it only while it does not block, so a report that was
    /// still underway when the application clears Block would end a wait for
    /// the next posted operation at once. Call it before clearing Block.
    void dropPendingCompletes();

    /// The index of a property name, -1 if the control has none such.
    int indexOf(const std::string& name) const;

  signals:
    /// The control's Complete event: a posted operation finished (Block false).
    void complete();
    /// The control's Timeout event (declared by the control, never raised).
    void timeout();

  private:
    HMODULE library_ = 0;
    HCTL hctl_ = 0;
};
