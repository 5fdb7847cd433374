#pragma once

#include "platform/embedding/ControlRegistry.h"

#include <QWidget>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <variant>

namespace platform::embedding {

// Dispatch identifiers every tool control answers.
inline constexpr int kDispUrlOrIp = 1;
inline constexpr int kDispPortNumber = 2;
inline constexpr int kDispUserId = 3;
inline constexpr int kDispUserPwd = 4;
inline constexpr int kDispSetAddr = 5;
inline constexpr int kDispAboutBox = -552;

// A dispatch value: empty (unknown member), boolean, 32-bit number or text.
using DispValue = std::variant<std::monostate, bool, std::uint32_t, std::u16string>;

// Persisted properties by name ("sURLorIP", ...).
using PropertyBag = std::map<std::string, std::u16string>;

// The host side of a control: where the control's close request
// (WM_CLOSE_HOST) goes. Called on the GUI thread; the host closes later,
// never inside this call.
class ControlSite {
public:
    virtual ~ControlSite() = default;
    virtual void closeRequested() = 0;
};

// An embeddable control made by a control library's factory.
class EmbeddedControl {
public:
    virtual ~EmbeddedControl() = default;
    virtual QWidget* widget() = 0;
    // False when the member is unknown or the value has the wrong kind.
    virtual bool setProperty(int dispId, const DispValue& value) = 0;
    virtual DispValue property(int dispId) const = 0;
    // Runs a method (5 SetAddr, -552 AboutBox); monostate for an unknown member.
    virtual DispValue invoke(int dispId) = 0;
    // Property exchange: saves into `bag`, or loads from it when `loading`.
    virtual void exchangeProperties(PropertyBag& bag, bool loading) = 0;
};

// Factory each control library exports as VordelCreateControl.
using ControlFactoryFunction = EmbeddedControl* (*)(QWidget* parent, ControlSite* site);

// Tells `site` (may be null) that its control asks to be closed, later, from
// the event loop of `context`: the host may then destroy the control outside
// the control's own calls.
void postCloseRequest(QObject* context, ControlSite* site);

// Creates the control registered under `classId` as a child of `parent`.
// Null (with `error` set) when the class is unknown or creation fails.
std::unique_ptr<EmbeddedControl> createControl(const ControlRegistry& registry, const std::string& classId,
                                               QWidget* parent, ControlSite* site, std::string* error = nullptr);

} // namespace platform::embedding

// Exports of a control library.
#define VORDEL_CONTROL_EXPORT extern "C" __attribute__((visibility("default")))
