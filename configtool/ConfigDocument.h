#pragma once

#include "configtool/MenuSnapshot.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vordel::configtool {

struct ParsedDocument;

// A recorder's configuration as a JSON document: per page the decoded
// fields with readable names and units, plus every section's raw bytes in
// base64 so that bytes no page decodes travel too. Reading a document puts
// the decoded fields into the raw bytes, so a hand edit of a field wins.
class ConfigDocument {
public:
    static constexpr std::string_view kFormat = "vordel-config";
    static constexpr int kVersion = 1;

    struct Source {
        std::string address;
        std::int32_t port = 0;
        std::string created;  // UTC, ISO 8601
    };

    ConfigDocument() = default;
    // `missing`: sections that did not arrive whole (their pages are left out).
    ConfigDocument(MenuSnapshot snapshot, Source source, std::vector<std::uint32_t> missing = {});

    // Reads a document; on a fault the error names the field ("pages.camera.cameras[2].recording: ...").
    static ParsedDocument parse(std::string_view text);
    // Reads a document file; errors start with the file name.
    static ParsedDocument load(const std::string& path);
    // Writes the document (mode 0600 when it holds passwords); false with `error` set on failure.
    bool save(const std::string& path, std::string& error) const;

    // The JSON text (indented, ending with a line break).
    std::string text() const;
    // The decoded pages of a snapshot, keyed by page name (pages whose
    // sections are missing are left out).
    static nlohmann::ordered_json decodePages(const MenuSnapshot& snapshot);

    const MenuSnapshot& snapshot() const { return m_snapshot; }
    const Source& source() const { return m_source; }
    const std::vector<std::uint32_t>& missingSections() const { return m_missing; }

private:
    MenuSnapshot m_snapshot;
    Source m_source;
    std::vector<std::uint32_t> m_missing;
};

struct ParsedDocument {
    std::optional<ConfigDocument> document;
    std::string error;
};

} // namespace vordel::configtool
