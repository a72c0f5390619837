// SPDX-License-Identifier: GPL-3.0-or-later
// Scripted stand-ins for the services the windows call: program start, help,
// input box and file dialog. Each installs itself for its lifetime, records
// every request and answers from a queue (or a default).
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "app/services/file_dialog.h"
#include "app/services/help_viewer.h"
#include "app/services/input_box.h"
#include "app/services/program_start.h"

namespace moneta_test {

/// Records command lines; answers `result` (33: started).
class ScriptedProgramStart {
  public:
    explicit ScriptedProgramStart(unsigned result = 33) : result_(result) {
        moneta::SetProgramStartService([this](const std::string& commandLine) {
            started.push_back(commandLine);
            return result_;
        });
    }
    ~ScriptedProgramStart() { moneta::SetProgramStartService({}); }
    void answer(unsigned result) { result_ = result; }
    std::vector<std::string> started;

  private:
    unsigned result_;
};

/// Records the topics asked for (kHelpSearchRequest for the search).
class ScriptedHelp {
  public:
    ScriptedHelp() {
        moneta::SetHelpViewerService([this](QWidget*, int topic) { topics.push_back(topic); });
    }
    ~ScriptedHelp() { moneta::SetHelpViewerService({}); }
    std::vector<int> topics;
};

/// One question of the input box.
struct AskedInput {
    std::string prompt, title, defaultText;
};

/// Answers input boxes from a queue; nullopt (cancel) when it is empty.
class ScriptedInputBox {
  public:
    ScriptedInputBox() {
        moneta::SetInputBoxService([this](const std::string& prompt, const std::string& title,
                                          const std::string& defaultText) {
            asked.push_back({prompt, title, defaultText});
            if (answers_.empty()) return std::optional<std::string>();
            auto answer = answers_.front();
            answers_.pop_front();
            return answer;
        });
    }
    ~ScriptedInputBox() { moneta::SetInputBoxService({}); }
    void answer(std::optional<std::string> text) { answers_.push_back(std::move(text)); }
    std::vector<AskedInput> asked;

  private:
    std::deque<std::optional<std::string>> answers_;
};

/// One question of the file dialog.
struct AskedFile {
    bool save = false;
    std::string title, start, filter;
};

/// Answers file dialogs from a queue; nullopt (cancel) when it is empty.
class ScriptedFileDialog {
  public:
    ScriptedFileDialog() {
        moneta::SetFileDialogService([this](bool save, const std::string& title,
                                            const std::string& start, const std::string& filter) {
            asked.push_back({save, title, start, filter});
            if (answers_.empty()) return std::optional<std::string>();
            auto answer = answers_.front();
            answers_.pop_front();
            return answer;
        });
    }
    ~ScriptedFileDialog() { moneta::SetFileDialogService({}); }
    void answer(std::optional<std::string> path) { answers_.push_back(std::move(path)); }
    std::vector<AskedFile> asked;

  private:
    std::deque<std::optional<std::string>> answers_;
};

}  // namespace moneta_test
