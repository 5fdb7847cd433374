/*
 * Implements typed access to one JSON value together with its path. Each accessor checks type and
 * range; on a mismatch it throws DocumentError with the path and a short rendering of the value
 * found. member and element extend the path as "a.b" and "a[3]".
 */
#include "configtool/JsonField.h"

namespace vordel::configtool {

void JsonField::fail(const std::string& message) const
{
    throw DocumentError(m_path, message);
}

std::string JsonField::found() const
{
    // The dump is cut to 40 characters plus "...", so a large object or list does not swamp the
    // message.
    std::string text = m_value->dump();
    constexpr std::size_t kShown = 40;
    if (text.size() > kShown)
        text = text.substr(0, kShown) + "...";
    return "found " + text;
}

void JsonField::requireObject() const
{
    if (!m_value->is_object())
        fail("expected an object, " + found());
}

JsonField JsonField::member(std::string_view name) const
{
    std::optional<JsonField> field = optionalMember(name);
    if (!field)
        throw DocumentError(m_path.empty() ? std::string(name) : m_path + "." + std::string(name), "missing");
    return *field;
}

std::optional<JsonField> JsonField::optionalMember(std::string_view name) const
{
    // Asking a non-object for a member is itself a fault at this field's path.
    requireObject();
    const auto it = m_value->find(name);
    if (it == m_value->end() || it->is_null())
        return std::nullopt;
    return JsonField(*it, m_path.empty() ? std::string(name) : m_path + "." + std::string(name));
}

std::size_t JsonField::arraySize(std::optional<std::size_t> expected) const
{
    if (!m_value->is_array())
        fail("expected a list, " + found());
    if (expected && m_value->size() != *expected)
        fail("expected " + std::to_string(*expected) + " entries, found " + std::to_string(m_value->size()));
    return m_value->size();
}

JsonField JsonField::element(std::size_t index) const
{
    // Confirms this is a list before indexing into it.
    arraySize();
    if (index >= m_value->size())
        fail("entry " + std::to_string(index) + " missing");
    return JsonField((*m_value)[index], m_path + "[" + std::to_string(index) + "]");
}

bool JsonField::boolean() const
{
    if (!m_value->is_boolean())
        fail("expected true or false, " + found());
    return m_value->get<bool>();
}

std::int64_t JsonField::integer(std::int64_t min, std::int64_t max) const
{
    if (!m_value->is_number_integer())
        fail("expected a whole number, " + found());
    // Unsigned values are compared as unsigned first, so one beyond the signed 64-bit range cannot
    // slip through as a wrapped value from get<int64_t>.
    if (m_value->is_number_unsigned() && m_value->get<std::uint64_t>() > static_cast<std::uint64_t>(max))
        fail("expected " + std::to_string(min) + ".." + std::to_string(max) + ", " + found());
    const std::int64_t value = m_value->get<std::int64_t>();
    if (value < min || value > max)
        fail("expected " + std::to_string(min) + ".." + std::to_string(max) + ", " + found());
    return value;
}

std::string JsonField::text() const
{
    if (!m_value->is_string())
        fail("expected a text, " + found());
    return m_value->get<std::string>();
}

std::string JsonField::text(std::size_t maxBytes) const
{
    std::string value = text();
    // Counts bytes of the UTF-8 text, not characters.
    if (value.size() > maxBytes)
        fail("longer than " + std::to_string(maxBytes) + " bytes");
    return value;
}

} // namespace vordel::configtool
