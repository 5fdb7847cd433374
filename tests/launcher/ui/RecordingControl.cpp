// A control library for the launcher's host tests: it records what the host
// hands it (published as properties of its widget), refuses the address
// "refuse.me" like a control that rejects a dispatch call, and asks its host
// to close from its "close" button.
#include "platform/embedding/QtEmbeddedControl.h"

#include <QPushButton>
#include <QString>

namespace {

using namespace platform::embedding;

class RecordingControl final : public EmbeddedControl {
public:
    RecordingControl(QWidget* parent, ControlSite* site) : m_widget(new QPushButton(QStringLiteral("close"), parent))
    {
        m_widget->setObjectName(QStringLiteral("RecordingControl"));
        m_widget->setProperty("setAddrCalls", 0);
        QObject::connect(m_widget, &QPushButton::clicked, [site] {
            if (site)
                site->closeRequested();
        });
    }
    ~RecordingControl() override { delete m_widget; }

    QWidget* widget() override { return m_widget; }

    bool setProperty(int dispId, const DispValue& value) override
    {
        const QByteArray name = "disp" + QByteArray::number(dispId);
        if (const auto* text = std::get_if<std::u16string>(&value)) {
            if (*text == u"refuse.me")
                return false;
            m_widget->setProperty(name, QString::fromStdU16String(*text));
        } else if (const auto* number = std::get_if<std::uint32_t>(&value)) {
            m_widget->setProperty(name, static_cast<quint32>(*number));
        } else if (const auto* flag = std::get_if<bool>(&value)) {
            m_widget->setProperty(name, *flag);
        } else {
            return false;
        }
        return true;
    }

    DispValue property(int) const override { return {}; }

    DispValue invoke(int dispId) override
    {
        if (dispId != kDispSetAddr)
            return {};
        m_widget->setProperty("setAddrCalls", m_widget->property("setAddrCalls").toInt() + 1);
        return true;
    }

    void exchangeProperties(PropertyBag&, bool) override {}

private:
    QPushButton* m_widget;
};

const ControlClassInfo kInfo{"{0C0FFEE0-0000-4000-8000-00000000AB1E}", "VORDELTEST.RecordingCtrl.1", 1, 0};

} // namespace

VORDEL_CONTROL_EXPORT const ControlClassInfo* VordelControlClassInfo()
{
    return &kInfo;
}

VORDEL_CONTROL_EXPORT EmbeddedControl* VordelCreateControl(QWidget* parent, ControlSite* site)
{
    return new RecordingControl(parent, site);
}
