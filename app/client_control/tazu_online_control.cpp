// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/client_control/tazu_online_control.h"

#include <signal.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <QWidget>
#include <charconv>
#include <cstdlib>

#include "control/face/tazu_control.h"
#include "platform/session.h"

namespace moneta {

namespace {

// A host told to end hangs up first (the update has logged off before), so a
// few seconds are plenty; one still running then would stay for ever.
constexpr int kHostEndWaitMs = 10000;
constexpr int kHostEndPollMs = 20;
constexpr const char* kLastError = "LastError";
constexpr const char* kBlock = "Block";

// The host still runs as long as its window's name belongs to its process; a
// process id reused by another program owns no such name.
bool HostRuns(pid_t host, HWND window) {
    return host > 0 && window != 0 && SessionNameOwner("handles", window) == host;
}

double ShortestDouble(float real) {
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, real);
    *written.ptr = 0;
    return std::strtod(text, nullptr);
}

}  // namespace

std::optional<PropertyValue> ToPropertyValue(const QVariant& value) {
    switch (value.typeId()) {
        case QMetaType::Bool:
            return int32_t(value.toBool() ? -1 : 0);
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            return int32_t(value.toLongLong());
        case QMetaType::Float:
        case QMetaType::Double:
            return float(value.toDouble());
        case QMetaType::QString:
            return value.toString().toStdString();
        case QMetaType::QByteArray:
            return value.toByteArray().toStdString();
        default:
            return std::nullopt;
    }
}

QVariant FromPropertyValue(const PropertyValue& value) {
    if (const auto* number = std::get_if<int32_t>(&value)) return qlonglong(*number);
    if (const auto* real = std::get_if<float>(&value)) return ShortestDouble(*real);
    return QString::fromStdString(std::get<std::string>(value));
}

TazuOnlineControl::TazuOnlineControl(QWidget* form) {
    if (!form) {
        ownForm_ = std::make_unique<QWidget>();
        form = ownForm_.get();
    }
    control_ = std::make_unique<TazuControl>(form);
    // The control works unseen: its picture would sit over the form's own
    // controls (the call status line). Its window takes messages all the same.
    if (QWidget* picture = control_->widget()) picture->hide();
    hadHost_ = control_->hasHost();
    connect(control_.get(), &TazuControl::complete, this, &TazuOnlineControl::Completed);
}

TazuOnlineControl::~TazuOnlineControl() {
    const pid_t host = control_->hasHost() ? control_->hostProcess() : 0;
    const HWND window = control_->hostWindow();
    control_.reset();  // the host is told to end
    EndHost(host, window);
}

void TazuOnlineControl::EndHost(pid_t host, HWND window) {
    // Events go on being served meanwhile: the host may still talk to us on its way out.
    // A host gives up its window before its process has ended; the wait is for
    // both, so no host is left running once we have ended. Only a host that
    // still holds its window is killed: a pid alone may since be another's.
    const QDeadlineTimer deadline(kHostEndWaitMs);
    while ((HostRuns(host, window) || (host > 0 && IsSessionProcessAlive(host))) &&
           !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, kHostEndPollMs);
        QThread::msleep(kHostEndPollMs);
    }
    if (HostRuns(host, window)) kill(host, SIGKILL);
}

std::string TazuOnlineControl::Problem() const {
    if (!control_->isValid()) return "The client control (TAZUV.VBX) could not be loaded.";
    if (!hadHost_) return "The client control could not start its server host (tazu).";
    return "";
}

bool TazuOnlineControl::NoticeLostHost() {
    if (!hadHost_ || control_->hasHost()) return false;
    if (!lostTold_) {
        lostTold_ = true;
        if (lost_) lost_();
    }
    return true;
}

bool TazuOnlineControl::SetProperty(const std::string& name, const QVariant& value) {
    const std::optional<PropertyValue> sent = ToPropertyValue(value);
    if (!sent || NoticeLostHost()) return false;
    const bool clearsBlock =
        control_->indexOf(name) == control_->indexOf(kBlock) && *sent == PropertyValue(int32_t(0));
    if (clearsBlock && control_->readNumber(kBlock) != 0) control_->dropPendingCompletes();
    const PropertyResult result = control_->write(name, *sent);
    return !NoticeLostHost() && result == PropertyResult::Ok;
}

QVariant TazuOnlineControl::Property(const std::string& name) {
    const std::optional<PropertyValue> value = control_->read(name);
    // Without a host only LastError means something: it tells that the host went.
    if (NoticeLostHost() && name != kLastError) return {};
    return value ? FromPropertyValue(*value) : QVariant();
}

void TazuOnlineControl::SetCompleteHandler(std::function<void()> handler) {
    complete_ = std::move(handler);
}

void TazuOnlineControl::SetLostHandler(std::function<void()> handler) {
    lost_ = std::move(handler);
}

void TazuOnlineControl::Completed() {
    // The watch raises Complete when it finds the host gone: that is no completion.
    if (NoticeLostHost()) return;
    if (complete_) complete_();
}

std::unique_ptr<OnlineControl> MakeTazuOnlineControl(QObject* parent, std::string* why) {
    auto control = std::make_unique<TazuOnlineControl>(qobject_cast<QWidget*>(parent));
    if (const std::string problem = control->Problem(); !problem.empty()) {
        if (why) *why = problem;
        return nullptr;
    }
    return control;
}

void InstallTazuOnlineControl() {
    SetBuiltInOnlineControlFactory(MakeTazuOnlineControl);
}

}  // namespace moneta
