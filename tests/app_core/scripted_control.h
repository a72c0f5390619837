// SPDX-License-Identifier: GPL-3.0-or-later
// A client control that plays a modem and the quote service from a script, for
// tests of the online update without processes.
#pragma once

#include <QObject>
#include <QTimer>
#include <QVariant>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/core/online_control.h"

namespace moneta_test {

/// Records every property write in order and answers like a control whose
/// server host talks to a cooperative service. Operations that talk to the
/// service raise Complete from the event loop, as the real control does.
class ScriptedControl : public moneta::OnlineControl {
  public:
    /// One property write.
    struct Written {
        std::string name;
        QVariant value;
    };

    /// Quote per symbol sent (four characters); a symbol not listed gets
    /// LastError unknownSymbolError and keeps the last quote.
    std::map<std::string, QVariant> quotes;
    int unknownSymbolError = 65534 - 100;
    /// LastError the plug-in login leaves (0: logged in).
    int loginError = 0;
    /// LastError a Connect write leaves (65456: the port could not be opened).
    int connectError = 0;
    /// What the "host" answers to each line sent through PassThru (without the
    /// CR); a line not listed gets no answer. The dial is answered for any number.
    std::map<std::string, std::string> replies = {
        {"ATZ", "OK"}, {"ATM0", "OK"}, {"ATM1", "OK"}, {"", "Host Name:"}, {"CIS", "User ID:"},
    };
    std::string dialReply = "CONNECT 9600";
    /// After this many answered quotes the host is gone (-1: never).
    int loseHostAfterQuotes = -1;
    /// Writes whose Complete never comes (the line went quiet).
    std::vector<std::string> silentOperations;
    /// Called on every write, after it was recorded (tests press Cancel here).
    std::function<void(const std::string&)> onWrite;

    std::vector<Written> writes;

    ScriptedControl() = default;
    // Copies the script and the state; events still queued stay with the original.
    ScriptedControl(const ScriptedControl& other) : OnlineControl() { CopyFrom(other); }
    ScriptedControl& operator=(const ScriptedControl& other) {
        CopyFrom(other);
        return *this;
    }

    bool SetProperty(const std::string& name, const QVariant& value) override {
        if (lost_) return false;
        writes.push_back({name, value});
        Serve(name, value);
        if (onWrite) onWrite(name);
        return !lost_;
    }
    QVariant Property(const std::string& name) override {
        if (lost_) return {};
        auto found = properties_.find(name);
        return found == properties_.end() ? QVariant(0) : found->second;
    }
    void SetCompleteHandler(std::function<void()> handler) override {
        complete_ = std::move(handler);
    }
    void SetLostHandler(std::function<void()> handler) override {
        lostHandler_ = std::move(handler);
    }

    /// The names written, in order.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const Written& w : writes) names.push_back(w.name);
        return names;
    }
    /// The values written under name, as text.
    std::vector<std::string> Values(const std::string& name) const {
        std::vector<std::string> values;
        for (const Written& w : writes)
            if (w.name == name) values.push_back(w.value.toString().toStdString());
        return values;
    }
    /// Ends the host now: every later write fails and the lost handler runs.
    void LoseHost() {
        lost_ = true;
        QTimer::singleShot(0, &context_, [this] {
            if (lostHandler_) lostHandler_();
        });
    }
    void AddReply(const std::string& sent, const std::string& answer) { replies[sent] = answer; }

  private:
    void CopyFrom(const ScriptedControl& o) {
        quotes = o.quotes;
        unknownSymbolError = o.unknownSymbolError;
        loginError = o.loginError;
        connectError = o.connectError;
        replies = o.replies;
        dialReply = o.dialReply;
        loseHostAfterQuotes = o.loseHostAfterQuotes;
        silentOperations = o.silentOperations;
        onWrite = o.onWrite;
        writes = o.writes;
        properties_ = o.properties_;
        expected_ = o.expected_;
        buffer_ = o.buffer_;
        complete_ = o.complete_;
        lostHandler_ = o.lostHandler_;
        block_ = o.block_;
        lost_ = o.lost_;
    }

    void CompleteLater(const std::string& name) {
        for (const std::string& silent : silentOperations)
            if (silent == name) return;
        if (block_) return;
        QTimer::singleShot(0, &context_, [this] {
            if (complete_) complete_();
        });
    }

    void Serve(const std::string& name, const QVariant& value) {
        if (name == "Block") {
            block_ = value.toBool();
        } else if (name == "Login") {
            properties_["LastError"] = loginError;
            CompleteLater(name);
        } else if (name == "Connect") {
            properties_["LastError"] = connectError;
        } else if (name == "ResetError") {
            properties_["LastError"] = 0;
        } else if (name == "StockSymbol") {
            ServeQuote(value.toString().toStdString());
        } else if (name == "Logout" || name == "Service" || name == "ModemCommand") {
            CompleteLater(name);
        } else if (name == "ResetCapture") {
            expected_.clear();
            buffer_.clear();
        } else if (name == "CaptureString") {
            expected_.push_back(value.toString().toStdString());
        } else if (name == "PassThru") {
            std::string line = value.toString().toStdString();
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.rfind("ATD", 0) == 0)
                buffer_ += dialReply;
            else if (auto found = replies.find(line); found != replies.end())
                buffer_ += found->second;
        } else if (name == "Capture") {
            int index = 65535;  // time-out, as the 16-bit query gives it
            for (size_t i = 0; i < expected_.size(); ++i)
                if (buffer_.find(expected_[i]) != std::string::npos) {
                    index = static_cast<int>(i);
                    break;
                }
            properties_["CaptureIndex"] = index;
            if (index == 65535) properties_["LastError"] = 65535;
        }
    }

    void ServeQuote(const std::string& symbol) {
        if (loseHostAfterQuotes == 0) {
            LoseHost();
            return;
        }
        if (loseHostAfterQuotes > 0) --loseHostAfterQuotes;
        auto found = quotes.find(symbol);
        if (found == quotes.end())
            properties_["LastError"] = unknownSymbolError;
        else
            properties_["StockQuote"] = found->second;
        CompleteLater("StockSymbol");
    }

    std::map<std::string, QVariant> properties_;
    std::vector<std::string> expected_;
    std::string buffer_;
    std::function<void()> complete_, lostHandler_;
    bool block_ = true;  // a new control blocks until Block is written
    bool lost_ = false;
    QObject context_;  // ends the events still queued when the control goes
};

}  // namespace moneta_test
