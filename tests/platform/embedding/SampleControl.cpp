// A minimal control library for the embedding tests: stores the four
// connection properties, answers SetAddr like the tools do and asks its host
// to close from a button.
#include "platform/embedding/QtEmbeddedControl.h"

#include <QPushButton>

namespace {

using namespace platform::embedding;

// Stores string values for the property ids from kDispUrlOrIp to kDispUserPwd in a map, and shows
// one button that asks the site to close.
class SampleControl final : public EmbeddedControl {
public:
    SampleControl(QWidget* parent, ControlSite* site) : m_widget(new QPushButton(QStringLiteral("close"), parent))
    {
        // The site pointer is captured by value and checked on each click, so a control created
        // with a null site ignores clicks.
        QObject::connect(m_widget, &QPushButton::clicked, [site] { if (site) site->closeRequested(); });
    }
    ~SampleControl() override { delete m_widget; }

    QWidget* widget() override { return m_widget; }

    bool setProperty(int dispId, const DispValue& value) override
    {
        const auto* text = std::get_if<std::u16string>(&value);
        // Only text values for ids in the range kDispUrlOrIp to kDispUserPwd are stored; anything
        // else returns false and leaves the map unchanged.
        if (!text || dispId < kDispUrlOrIp || dispId > kDispUserPwd)
            return false;
        m_values[dispId] = *text;
        return true;
    }

    DispValue property(int dispId) const override
    {
        auto it = m_values.find(dispId);
        // An id that was never set gives a default-constructed DispValue.
        return it == m_values.end() ? DispValue{} : DispValue{it->second};
    }

    DispValue invoke(int dispId) override
    {
        if (dispId != kDispSetAddr)
            return {};
        // operator[] inserts empty strings for unset ids, and an empty string counts as missing.
        return !m_values[kDispUrlOrIp].empty() && !m_values[kDispPortNumber].empty()
            && !m_values[kDispUserId].empty();
    }

    void exchangeProperties(PropertyBag& bag, bool loading) override
    {
        static const char* names[] = {"sURLorIP", "sPortNum", "sUserID", "sUserPWD"};
        // Ids 1 to 4 are mapped to saved names by index id - 1, and loading skips names the bag
        // does not hold.
        for (int id = 1; id <= 4; ++id) {
            if (loading) {
                if (auto it = bag.find(names[id - 1]); it != bag.end())
                    m_values[id] = it->second;
            } else {
                bag[names[id - 1]] = m_values[id];
            }
        }
    }

private:
    QPushButton* m_widget;
    std::map<int, std::u16string> m_values;
};

const ControlClassInfo kInfo{"{6A1B7C2D-0000-4000-8000-00000000C0DE}", "VORDELTEST.SampleCtrl.1", 1, 0};

} // namespace

// Returns a pointer to static data, which stays valid for as long as the library is loaded.
VORDEL_CONTROL_EXPORT const ControlClassInfo* VordelControlClassInfo()
{
    return &kInfo;
}

VORDEL_CONTROL_EXPORT EmbeddedControl* VordelCreateControl(QWidget* parent, ControlSite* site)
{
    // Each call makes a new control.
    return new SampleControl(parent, site);
}
