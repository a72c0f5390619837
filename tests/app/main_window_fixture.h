// SPDX-License-Identifier: GPL-3.0-or-later
// A fresh Windows directory and a recorded message box for every main-window test.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QtTest/QtTest>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/core/currency_book.h"
#include "app/core/currency_settings.h"
#include "app/core/message_service.h"
#include "app/core/settings_file.h"
#include "app/main_window/amount_box.h"
#include "app/main_window/frm_moneta.h"
#include "app/widgets/panel_3d.h"
#include "platform/messagebox.h"
#include "platform/profile.h"

/// Lets GoogleTest print a QString as its text.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace moneta_test {

/// One message box the window showed.
struct ShownBox {
    std::string text;
    std::string title;
    unsigned flags = 0;
};

/// Each test gets its own TAZU_WINDIR with '.' and ',' as separators, an empty
/// table and a message box that records and answers Yes; start() loads the window.
class MainWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* outer = std::getenv("TAZU_WINDIR");
        outerWinDir_ = outer ? outer : "";
        std::string pattern =
            (outerWinDir_.empty() ? std::filesystem::temp_directory_path().string()
                                  : outerWinDir_) +
            "/window-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        winDir_ = pattern;
        setenv("TAZU_WINDIR", winDir_.c_str(), 1);
        setSeparators('.', ',');

        SetMessageBoxAnswerer([this](const std::string& text, const std::string& title, UINT f) {
            boxes.push_back({text, title, f});
            return IDYES;
        });
        moneta::SetProgramEnder([this](int code) { endedWith.push_back(code); });
    }

    void TearDown() override {
        window.reset();
        SetMessageBoxAnswerer({});
        moneta::SetProgramEnder({});

        if (outerWinDir_.empty())
            unsetenv("TAZU_WINDIR");
        else
            setenv("TAZU_WINDIR", outerWinDir_.c_str(), 1);
        std::error_code ignored;
        std::filesystem::remove_all(winDir_, ignored);
    }

    void setSeparators(char decimal, char thousand) {
        WriteProfileString("Intl", "sDecimal", std::string(1, decimal).c_str());
        WriteProfileString("Intl", "sThousand", std::string(1, thousand).c_str());
    }

    const std::string& winDir() const { return winDir_; }
    std::string iniPath() const { return winDir_ + "/moneta.ini"; }

    /// Writes the default settings file now, so a test can change keys before start().
    void createDefaultIni() {
        moneta::CurrencyBook defaults;
        defaults.file = iniPath();
        moneta::CreateDefaultSettings(defaults);
    }
    void setIni(const char* section, const char* key, const std::string& value) {
        moneta::WriteSetting(section, key, value, iniPath());
    }
    std::string ini(const char* section, const char* key) const {
        return moneta::GetSetting(iniPath(), section, key);
    }

    /// The started window's book.
    moneta::CurrencyBook& Book() { return window->Book(); }

    /// Builds and loads the main window as the program does.
    moneta::frmMoneta& start() {
        window = std::make_unique<moneta::frmMoneta>();
        window->Load();
        return *window;
    }

    /// Types text into the amount box key by key.
    void type(const QString& text) { QTest::keyClicks(window->txtInput(), text); }

    QString output(int i) const { return window->pnlOutput(i)->text(); }

    std::vector<ShownBox> boxes;
    std::vector<int> endedWith;
    std::unique_ptr<moneta::frmMoneta> window;

  private:
    std::string outerWinDir_;
    std::string winDir_;
};

}  // namespace moneta_test
