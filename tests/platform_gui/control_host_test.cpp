// SPDX-License-Identifier: GPL-3.0-or-later
// The custom-control host with a small control of the test's own: one property
// of each access class, so every flag-word rule, default processing, events,
// strings and the size veto are seen from the form's side.
#include "platform/gui/control_host.h"

#include <gtest/gtest.h>

#include <QWidget>
#include <cstring>
#include <string>
#include <vector>

#include "platform/window.h"

namespace {

// Drives the control host from the form's side and watches from inside the control what reaches
// it. A model with eight standard and eight own properties is registered once, and the fixture
// creates a fresh form and control for each test. TestProc records every property message as one
// of these pairs and keeps the last values written in globals, so a test can compare the host's
// answer with what the control was told. The notices are cleared before each test but the last
// values are not, so those mean something only after a write in the same test.
struct Notice {
    UINT msg;
    WPARAM index;
};
std::vector<Notice> notices;
std::string lastTextWritten;
int32_t lastNumberWritten = 0;

// These are positions in kProperties: the standard entries take 0 to 7, so the first own property
// is 8 and the last, kReal, is 15. A change in the order of the table must be made here too.
enum : int { kText = 8, kNumber, kReadOnly, kWriteOnly, kDesign, kDefaulted, kShort, kReal };

// Each word is combined with a data type in the records below. As the tests show, kW refuses
// reads, kR refuses writes, kRW sends both to the control, and kD keeps the value in the instance
// data and also notifies the control of a write.
constexpr uint32_t kW = 0x02024C00, kRW = 0x00024C00, kR = 0x00025C00, kD = 0x00012600;
const PROPINFO kTextInfo = {"Text", DT_HSZ | kRW, 0, 0, 0, nullptr, 0};
const PROPINFO kNumberInfo = {"Number", DT_LONG | kRW, 0, 0, 0, nullptr, 0};
const PROPINFO kReadOnlyInfo = {"ReadOnly", DT_LONG | kR, 0, 0, 0, nullptr, 0};
const PROPINFO kWriteOnlyInfo = {"WriteOnly", DT_BOOL | kW, 0, 0, 0, nullptr, 0};
// The 4 is the byte offset of the value in the instance data. TestProc keeps Number in bytes 0 to
// 3, so a smaller offset would make the two overwrite each other.
const PROPINFO kDesignInfo = {"Design", DT_BOOL | kD, 4, 0, 0, nullptr, 0};
const PROPINFO kDefaultedInfo = {"Defaulted", DT_HSZ | kRW, 0, 0, 0, nullptr, 0};
const PROPINFO kShortInfo = {"Small", DT_SHORT | kRW, 0, 0, 0, nullptr, 0};
const PROPINFO kRealInfo = {"Real", DT_REAL | kRW, 0, 0, 0, nullptr, 0};
// The null entry ends the list and is not counted as a property.
const PROPINFO* const kProperties[] = {
    StandardPropertyEntry(PPROPINFO_STD_NAME),
    StandardPropertyEntry(PPROPINFO_STD_INDEX),
    StandardPropertyEntry(PPROPINFO_STD_LEFT),
    StandardPropertyEntry(PPROPINFO_STD_TOP),
    StandardPropertyEntry(PPROPINFO_STD_VISIBLE),
    StandardPropertyEntry(PPROPINFO_STD_PARENT),
    StandardPropertyEntry(PPROPINFO_STD_TAG),
    StandardPropertyEntry(PPROPINFO_STD_HWND),
    &kTextInfo,
    &kNumberInfo,
    &kReadOnlyInfo,
    &kWriteOnlyInfo,
    &kDesignInfo,
    &kDefaultedInfo,
    &kShortInfo,
    &kRealInfo,
    nullptr,
};
const EVENTINFO kPing = {"Ping", 0, 0, nullptr, nullptr, 0};
const EVENTINFO* const kEvents[] = {&kPing, nullptr};

// Answers 0 for what it has handled and an error number for a refused write. Whatever leaves the
// switch goes on to CtlDefControlProc, which is how Defaulted gets default processing.
int32_t TestProc(HCTL hctl, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* data = static_cast<uint8_t*>(CtlInstanceData(hctl));
    switch (msg) {
        case WM_WINDOWPOSCHANGING: {
            auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
            // The proposed size is overwritten in place before it takes effect, while x and y stay
            // untouched, so the control can be moved but not resized.
            pos->cx = pos->cy = 20;
            return 0;
        }
        case CTLM_SETPROPERTY:
            // Recorded before any decision, so an empty list proves that the host refused a write
            // without calling the control.
            notices.push_back({msg, wParam});
            if (wParam == kDefaulted) break;
            // For a text property lParam is a pointer to the characters, copied here so that the
            // test can look at them after the message. The assignment to lastNumberWritten below
            // runs for texts too, so that number is only meaningful after a numeric write.
            if (wParam == kText) lastTextWritten = reinterpret_cast<const char*>(lParam);
            // Returning here leaves both lastNumberWritten and the stored number as they were.
            if (wParam == kNumber && int32_t(lParam) == 99) return 380;  // "invalid value"
            lastNumberWritten = int32_t(lParam);
            if (wParam == kNumber) std::memcpy(data, &lastNumberWritten, 4);
            return 0;
        case CTLM_GETPROPERTY:
            notices.push_back({msg, wParam});
            if (wParam == kText) {
                // The answer is a string handle, not characters. It is written to the place lParam
                // points to, and the control keeps no copy of it.
                HSZ text = CtlCreateString(hctl, "from the control");
                std::memcpy(reinterpret_cast<void*>(lParam), &text, sizeof text);
                return 0;
            }
            // ReadOnly shares the bytes of Number, so it reads as whatever was last written there.
            if (wParam == kNumber || wParam == kReadOnly) {
                std::memcpy(reinterpret_cast<void*>(lParam), data, 4);
                return 0;
            }
            if (wParam == kShort) {
                // Only two bytes are written, so the host must widen them with their sign: the
                // bits 0xFFFE have to read as -2, not as 65534.
                int16_t v = -2;
                std::memcpy(reinterpret_cast<void*>(lParam), &v, 2);
                return 0;
            }
            if (wParam == kReal) {
                float v = 1.5f;
                std::memcpy(reinterpret_cast<void*>(lParam), &v, 4);
                return 0;
            }
            break;
        default:
            break;
    }
    return CtlDefControlProc(hctl, hwnd, msg, wParam, lParam);
}

// The model leaves 8 bytes of instance data per control, enough for Number at 0 and Design at 4.
// The lower-case name is the stem of instance names, and the upper-case one is the class name.
const MODEL kModel = {0x0300,  0,       &TestProc,   3,       WS_BORDER, 8, 0,    "probe",
                      "PROBE", nullptr, kProperties, kEvents, 0,         0, 0xFF, 0};

class ControlHostTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Being static, the registration runs once per process, and every later SetUp reuses its
        // result.
        static const bool registered = CtlRegisterModel(77, &kModel) == 1;
        ASSERT_TRUE(registered);
        // Clearing comes before the control is created, so a test that expects no notices also
        // rules out any sent during creation.
        notices.clear();
        form_ = std::make_unique<QWidget>();
        form_->resize(200, 200);
        form_->show();
        hctl_ = CreateControl("probe", form_.get(),
                              [this](HCTL, int event) { events_.push_back(event); });
        ASSERT_NE(hctl_, 0u);
    }
    // The control goes before the form it sits on. A test may already have destroyed the form, so
    // DestroyControl must also accept the handle of a control that is gone.
    void TearDown() override {
        DestroyControl(hctl_);
        form_.reset();
    }
    PropertyValue Read(int index) {
        PropertyValue value;
        EXPECT_EQ(GetControlProperty(hctl_, index, &value), PropertyResult::Ok);
        return value;
    }

    std::unique_ptr<QWidget> form_;
    HCTL hctl_ = 0;
    std::vector<int> events_;
};

TEST_F(ControlHostTest, NamesInstancesByTheModelsDefaultNameAndFindsPropertiesByName) {
    EXPECT_EQ(std::get<std::string>(Read(0)), "probe1");
    // The class is found whatever its letter case, while the name "probe2" takes its spelling from
    // the model and its number from the instance before it.
    HCTL second = CreateControl("PROBE", form_.get());
    PropertyValue name;
    GetControlProperty(second, 0, &name);
    EXPECT_EQ(std::get<std::string>(name), "probe2");
    DestroyControl(second);
    EXPECT_EQ(FindControlProperty(hctl_, "number"), kNumber);
    EXPECT_EQ(FindControlProperty(hctl_, "Nothing"), -1);
    EXPECT_EQ(ControlPropertyCount(hctl_), 16);
    EXPECT_EQ(ControlPropertyType(hctl_, kReal), DT_REAL);
}

TEST_F(ControlHostTest, WritesAndReadsGoToTheControlWhenTheFlagsSaySo) {
    EXPECT_EQ(SetControlProperty(hctl_, kText, std::string("hello")), PropertyResult::Ok);
    EXPECT_EQ(lastTextWritten, "hello");
    // The answer differs from the "hello" just written, which proves that the read asked the
    // control instead of returning a remembered value.
    EXPECT_EQ(std::get<std::string>(Read(kText)), "from the control");
    EXPECT_EQ(SetControlProperty(hctl_, kNumber, int32_t(123456)), PropertyResult::Ok);
    EXPECT_EQ(std::get<int32_t>(Read(kNumber)), 123456);
    EXPECT_EQ(std::get<int32_t>(Read(kShort)), -2);
    EXPECT_FLOAT_EQ(std::get<float>(Read(kReal)), 1.5f);
}

// One refused access: name becomes the suffix of the generated test, and write chooses between
// setting and reading the property at index.
struct RefusalCase {
    const char* name;
    int index;
    bool write;
    PropertyResult expected;
};

class ControlHostRefusals : public ControlHostTest,
                            public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(ControlHostRefusals, RefusedWithoutNotifyingTheControl) {
    const RefusalCase& c = GetParam();
    PropertyValue value = int32_t(1);
    PropertyResult result = c.write ? SetControlProperty(hctl_, c.index, value)
                                    : GetControlProperty(hctl_, c.index, &value);
    EXPECT_EQ(result, c.expected);
    EXPECT_TRUE(notices.empty());
}

// Indexes -1 and 16 lie just outside the valid range of 0 to 15, and index 0 is the standard name
// property, which cannot be written at run time.
INSTANTIATE_TEST_SUITE_P(
    Flags, ControlHostRefusals,
    ::testing::Values(RefusalCase{"ReadOnlyWrite", kReadOnly, true, PropertyResult::NotWritable},
                      RefusalCase{"WriteOnlyRead", kWriteOnly, false, PropertyResult::NotReadable},
                      RefusalCase{"TextForANumber", -1, true, PropertyResult::NoSuchProperty},
                      RefusalCase{"PastTheList", 16, false, PropertyResult::NoSuchProperty},
                      RefusalCase{"NameAtRunTime", 0, true, PropertyResult::NotWritable}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ControlHostTest, ATextForANumberPropertyIsTheWrongType) {
    // The text "12" is not converted to a number, and the type is checked before the control hears
    // of the write.
    EXPECT_EQ(SetControlProperty(hctl_, kNumber, std::string("12")), PropertyResult::WrongType);
    EXPECT_EQ(SetControlProperty(hctl_, kText, int32_t(12)), PropertyResult::WrongType);
    EXPECT_TRUE(notices.empty());
}

TEST_F(ControlHostTest, AControlErrorFailsTheWrite) {
    // TestProc answers 99 with an error number, which the host must report as a failed write.
    EXPECT_EQ(SetControlProperty(hctl_, kNumber, int32_t(99)), PropertyResult::Failed);
}

TEST_F(ControlHostTest, DesignPropertiesAreStoredInTheDataNotifiedAndReadFromTheData) {
    EXPECT_EQ(SetControlProperty(hctl_, kDesign, int32_t(1)), PropertyResult::Ok);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].index, WPARAM(kDesign));
    EXPECT_EQ(lastNumberWritten, -1);  // a boolean travels as -1
    // The stored boolean takes 16 bits at offset 4. The 1 that was written has become -1, with all
    // bits set, both here and in the message.
    int16_t stored;
    std::memcpy(&stored, static_cast<uint8_t*>(CtlInstanceData(hctl_)) + 4, 2);
    EXPECT_EQ(stored, -1);
    // Cleared so that the read below can be seen to come from the data without a message to the
    // control.
    notices.clear();
    EXPECT_EQ(std::get<int32_t>(Read(kDesign)), -1);
    EXPECT_TRUE(notices.empty());
}

TEST_F(ControlHostTest, DefaultProcessingReadsEmptyAndAcceptsWrites) {
    EXPECT_EQ(SetControlProperty(hctl_, kDefaulted, std::string("kept nowhere")),
              PropertyResult::Ok);
    EXPECT_EQ(std::get<std::string>(Read(kDefaulted)), "");
}

TEST_F(ControlHostTest, NumbersAreCutToThePropertysType) {
    // Each write is cut in its own way: a boolean 2 becomes -1, 0x12345 keeps its low 16 bits,
    // 0x2345, and 2.6 is rounded to 3 where plain truncation would give 2.
    SetControlProperty(hctl_, kWriteOnly, int32_t(2));
    EXPECT_EQ(lastNumberWritten, -1);
    SetControlProperty(hctl_, kShort, int32_t(0x12345));
    EXPECT_EQ(lastNumberWritten, 0x2345);
    SetControlProperty(hctl_, kNumber, 2.6f);
    EXPECT_EQ(lastNumberWritten, 3);
}

TEST_F(ControlHostTest, EventsReachTheFormsHandler) {
    EXPECT_EQ(CtlFireEvent(hctl_, 0, nullptr), 0);
    // Index 1 is just past the only event, so it answers -1 and the handler is not called. The
    // list below therefore holds a single 0.
    EXPECT_EQ(CtlFireEvent(hctl_, 1, nullptr), -1);  // the model declares one event
    EXPECT_EQ(CtlFireEvent(hctl_, 0xFFFF, nullptr), -1);
    EXPECT_EQ(events_, std::vector<int>{0});
}

TEST_F(ControlHostTest, TheControlDecidesItsSize) {
    MoveControl(hctl_, 5, 6, 100, 50);
    QWidget* widget = ControlWidget(hctl_);
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->size(), QSize(20, 20));
    EXPECT_EQ(widget->pos(), QPoint(5, 6));
    // A resize made directly on the widget does not pass through MoveControl, yet the control's
    // own size must still win.
    widget->resize(64, 64);
    EXPECT_EQ(widget->size(), QSize(20, 20));
}

TEST_F(ControlHostTest, StringsLiveUntilDestroyed) {
    // The zero handle shows that a string can be made without an owning control.
    HSZ text = CtlCreateString(0, "abc");
    EXPECT_STREQ(CtlStringText(text), "abc");
    CtlDestroyString(text);
    EXPECT_EQ(CtlStringText(text), nullptr);
    CtlDestroyString(text);  // a second release changes nothing
}

TEST_F(ControlHostTest, DestroyingTheFormDestroysTheControl) {
    // The window is fetched while the control still exists. After the form is gone the old handles
    // must be recognised as dead: no window, no instance data, and a write that reports no such
    // control.
    HWND hwnd = ControlWindow(hctl_);
    ASSERT_TRUE(IsWindow(hwnd));
    form_.reset();
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(CtlInstanceData(hctl_), nullptr);
    EXPECT_EQ(SetControlProperty(hctl_, kNumber, int32_t(1)), PropertyResult::NoSuchControl);
}

TEST(ControlLibraries, AMissingLibraryOrOneWithoutTheEntryIsRefused) {
    // Results below 32 are errors, as with the LoadLibrary function of 16-bit Windows.
    EXPECT_LT(LoadControlLibrary("NOSUCH.VBX"), 32);
    EXPECT_LT(LoadControlLibrary("../tazuv"), 32);
    EXPECT_EQ(CreateControl("NOSUCHCLASS", nullptr), 0u);
}

}  // namespace
