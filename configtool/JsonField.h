#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vordel::configtool {

// A fault in a configuration document, naming the field (a path such as
// "pages.camera.cameras[3].recording"). Thrown while a document is read and
// turned into an error value at the reader's interface.
class DocumentError : public std::runtime_error {
public:
    DocumentError(std::string path, const std::string& message)
        : std::runtime_error(path.empty() ? message : path + ": " + message), m_path(std::move(path))
    {
    }
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

// One value of a parsed JSON document together with its path, with typed
// accessors that throw DocumentError naming the path when the value is
// missing or of the wrong type or range.
class JsonField {
public:
    JsonField(const nlohmann::ordered_json& value, std::string path) : m_value(&value), m_path(std::move(path)) {}

    const std::string& path() const { return m_path; }
    const nlohmann::ordered_json& json() const { return *m_value; }

    // Fails unless this is an object.
    void requireObject() const;
    // The member `name` of this object; missing is an error.
    JsonField member(std::string_view name) const;
    // The member `name` when present (null counts as absent).
    std::optional<JsonField> optionalMember(std::string_view name) const;
    // This array's length; `expected` (when given) must match.
    std::size_t arraySize(std::optional<std::size_t> expected = std::nullopt) const;
    JsonField element(std::size_t index) const;

    bool boolean() const;
    // A whole number in min..max.
    std::int64_t integer(std::int64_t min, std::int64_t max) const;
    std::string text() const;
    // A text of at most `maxBytes` bytes.
    std::string text(std::size_t maxBytes) const;

    [[noreturn]] void fail(const std::string& message) const;

private:
    std::string found() const;

    const nlohmann::ordered_json* m_value;
    std::string m_path;
};

} // namespace vordel::configtool
