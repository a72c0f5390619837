// SPDX-License-Identifier: GPL-3.0-or-later
// A fresh Windows and state directory, a scripted message box and a scripted
// client control for the tests of the connection and call status windows.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/currency_book.h"
#include "app/core/currency_settings.h"
#include "app/core/message_service.h"
#include "app/core/online_control.h"
#include "app/core/settings_file.h"
#include "platform/messagebox.h"
#include "platform/profile.h"
#include "tests/app_core/scripted_control.h"
#include "tests/support/scratch_settings.h"

namespace moneta_test {

/// The whole text of a file ("" when it cannot be read).
inline std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
/// Writes text as the whole file.
inline void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

/// One message box a window showed.
struct Box {
    std::string text;
    std::string title;
    unsigned flags = 0;
};

class ConnectionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dirs_.emplace("login");
        ASSERT_TRUE(dirs_->ok());
        WriteProfileString("Intl", "sDecimal", ".");
        WriteProfileString("Intl", "sThousand", ",");
        book = {};
        moneta::StartUp(book);
        moneta::SetMessageService(
            [this](const std::string& text, const std::string& title, unsigned flags) {
                boxes.push_back({text, title, flags});
                if (onBox) onBox(boxes.back());
                if (answers.empty()) return IDYES;
                const int answer = answers.front();
                answers.pop_front();
                return answer;
            });
        moneta::SetOnlineControlFactory([this](QObject*, std::string*) {
            auto control = std::make_unique<Recorded>(script, *this);
            return std::unique_ptr<moneta::OnlineControl>(std::move(control));
        });
    }
    void TearDown() override {
        moneta::SetMessageService({});
        moneta::SetOnlineControlFactory({});
        book = {};
        dirs_.reset();
    }

    std::string StateDir() const { return dirs_->stateDir(); }
    std::string WinDir() const { return dirs_->winDir(); }
    bool Shown(const std::string& start) const {
        for (const Box& box : boxes)
            if (box.text.rfind(start, 0) == 0) return true;
        return false;
    }

    /// The control every update gets: a copy of script that hands its writes back.
    ScriptedControl script;
    moneta::CurrencyBook book;
    /// The writes of the last control, once its window has closed.
    std::vector<ScriptedControl::Written> written;
    std::vector<std::string> WrittenNames() const {
        std::vector<std::string> names;
        for (const auto& w : written) names.push_back(w.name);
        return names;
    }
    std::vector<Box> boxes;
    std::deque<int> answers;
    std::function<void(const Box&)> onBox;

  private:
    class Recorded : public ScriptedControl {
      public:
        Recorded(const ScriptedControl& script, ConnectionTest& test)
            : ScriptedControl(script), test_(test) {}
        ~Recorded() override { test_.written = writes; }

      private:
        ConnectionTest& test_;
    };

    std::optional<ScratchSettingsDirs> dirs_;
};

}  // namespace moneta_test
