// SPDX-License-Identifier: GPL-3.0-or-later
// The online update's control seam over the real client control: the update's
// property writes and reads become the control's, its Complete event the
// update's completion, and a server host found gone the update's lost line.
#pragma once

#include <QObject>
#include <QVariant>
#include <memory>
#include <optional>

#include "app/core/online_control.h"
#include "platform/gui/control_host.h"

class QWidget;
class TazuControl;

namespace moneta {

/// The value a property write sends for a QVariant: booleans as -1/0, whole
/// numbers as numbers, reals as reals, texts as texts; nothing for any other kind.
std::optional<PropertyValue> ToPropertyValue(const QVariant& value);
/// The QVariant of a value the control read: a number as qlonglong, a real as
/// the double its shortest decimal text names (155.0f stays 155, 0.9615f 0.9615),
/// a text as QString.
QVariant FromPropertyValue(const PropertyValue& value);

/// One client control placed on a form, with the server host it starts.
class TazuOnlineControl : public QObject, public OnlineControl {
  public:
    /// Places the control on form; without a form it makes a hidden one of its own.
    explicit TazuOnlineControl(QWidget* form);
    /// Removes the control, which tells its host to end, and waits a little
    /// for that host to go; one that will not is ended by its process id.
    ~TazuOnlineControl() override;

    /// Empty when the control is placed and has its host; else why not.
    std::string Problem() const;

    bool SetProperty(const std::string& name, const QVariant& value) override;
    QVariant Property(const std::string& name) override;
    void SetCompleteHandler(std::function<void()> handler) override;
    void SetLostHandler(std::function<void()> handler) override;

  private:
    void Completed();
    bool NoticeLostHost();
    void EndHost(pid_t host, HWND window);

    std::unique_ptr<QWidget> ownForm_;
    std::unique_ptr<TazuControl> control_;
    std::function<void()> complete_;
    std::function<void()> lost_;
    bool hadHost_ = false;
    bool lostTold_ = false;
};

/// Makes the real control for one update (the factory MakeOnlineControl uses).
std::unique_ptr<OnlineControl> MakeTazuOnlineControl(QObject* parent, std::string* why);
/// Makes MakeTazuOnlineControl the built-in factory of this program.
void InstallTazuOnlineControl();

}  // namespace moneta
