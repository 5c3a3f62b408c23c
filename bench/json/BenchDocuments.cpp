/*
 * Supplies the texts the parsers are timed on: a fixed reply, a synthetic document grown to a
 * requested size, and files read from disk. Synthetic text is assembled by string appends, with no
 * json library involved, so commas, quotes and escapes are kept right by hand. One generator state
 * is passed by reference through all the helpers, so adding, dropping or reordering a draw changes
 * everything generated after it.
 */
#include "BenchDocuments.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace Zelvane::Json::Bench {

namespace {

// A fixed-seed generator, so every run reads the same documents.
class Random final {
public:
    // Xorshift: the state must start nonzero, since zero would map to itself forever. The result
    // is bits 16 to 47 of the state.
    std::uint32_t Next() noexcept {
        _state ^= _state << 13;
        _state ^= _state >> 7;
        _state ^= _state << 17;
        return static_cast<std::uint32_t>(_state >> 16);
    }

    // Gives 0 to bound - 1; bound must be positive, as zero would divide by zero.
    int Below(int bound) noexcept { return static_cast<int>(Next() % static_cast<std::uint32_t>(bound)); }

private:
    std::uint64_t _state = 0x9E3779B97F4A7C15ull;
};

const char* const words[] = {"alpha",   "bridge",  "river",  "panorama", "city",   "view",  "morning",
                             "lantern", "harbour", "canvas", "street",   "winter", "tower", "garden"};

std::string Words(Random& random, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        if (i > 0) text += ' ';
        text += words[random.Below(static_cast<int>(std::size(words)))];
    }
    return text;
}

// Draws a value from -1000.000 to 999.999, then one of three notations, so parsers meet plain
// decimals, short fractions and exponents. For example 12.5 becomes 12.500, 0.0125376 or
// 1.2500e+08.
std::string Float(Random& random) {
    char buffer[32];
    const double mantissa = (random.Below(2000000) - 1000000) / 1000.0;
    switch (random.Below(3)) {
    case 0:
        std::snprintf(buffer, sizeof buffer, "%.3f", mantissa);
        break;
    case 1:
        std::snprintf(buffer, sizeof buffer, "%.6g", mantissa / 997.0);
        break;
    default:
        std::snprintf(buffer, sizeof buffer, "%.4e", mantissa * 1e7);
        break;
    }
    return buffer;
}

void AppendRecord(std::string& out, Random& random, int id) {
    const std::string n = std::to_string(id);
    out += "    {\n";
    out += "      \"id\": " + n + ",\n";
    out += "      \"name\": \"" + Words(random, 1 + random.Below(3)) + "\",\n";
    out += "      \"title\": \"" + Words(random, 4 + random.Below(6)) + "\",\n";
    // Optional members end with their own comma, which is valid only because unconditional members
    // follow them. The doubled backslashes stay doubled in the text, so the parser has escapes to
    // decode.
    if (random.Below(3) == 0)
        out += "      \"path\": \"C:\\\\calendar\\\\pages\\\\" + n + "\\\\image.jpg\",\n";
    if (random.Below(4) == 0)
        out += "      \"quote\": \"she said \\\"" + Words(random, 2) + "\\\" \\u00e9\\n\",\n";
    out += "      \"score\": " + Float(random) + ",\n";
    // Dividing by 3 keeps the value within about 715 million either side of zero.
    out += "      \"offset\": " + std::to_string(static_cast<int>(random.Next()) / 3) + ",\n";
    out += "      \"active\": " + std::string(random.Below(2) ? "true" : "false") + ",\n";
    out += "      \"parent\": " + (random.Below(2) ? std::string("null") : std::to_string(id / 2)) + ",\n";
    out += "      \"tags\": [";
    // The count is drawn once, before the loop; 0 leaves an empty array.
    for (int i = 0, count = random.Below(5); i < count; ++i)
        out += (i ? ", \"" : "\"") + Words(random, 1) + "\"";
    out += "],\n";
    out += "      \"position\": {\"x\": " + Float(random) + ", \"y\": " + Float(random) +
           ", \"page\": " + std::to_string(random.Below(400)) + "},\n";
    out += "      \"samples\": [";
    for (int i = 0, count = 2 + random.Below(12); i < count; ++i) {
        if (i) out += ", ";
        out += random.Below(2) ? std::to_string(random.Below(100000) - 50000) : Float(random);
    }
    out += "]\n    }";
}

} // namespace

std::string ConfigurationReply() {
    return R"({
  "id": "5d0c7a2e-8f3b-4c1d-9a6e-2b7f4e1c3a90",
  "name": "calendar-companion-production",
  "state": "published",
  "version": 42,
  "updatedAt": "2024-11-02T10:15:00Z",
  "properties": {
    "enable_links_page": "true",
    "min_app_version": "1.4.0",
    "latest_app_version": "1.6.2",
    "video_store_url": "https:\/\/media.example.org\/calendar\/video\/",
    "fullscreen_video_name": "calendar_intro_2024.mp4",
    "onboarding_pages": "4",
    "show_artist_biography": "true",
    "panel_expand_duration": "0.35",
    "panel_collapse_duration": "0.25",
    "dissolve_delay": "1.5",
    "playlist_switch_seconds": "8",
    "support_email": "support@example.org",
    "instagram_profile_base": "https:\/\/instagram.com\/",
    "feature_poem_typewriter": "false",
    "feature_language_switch": "true",
    "default_language": "ru",
    "maintenance_message": "\u0422\u0435\u0445\u043d\u0438\u0447\u0435\u0441\u043a\u0438\u0435 \u0440\u0430\u0431\u043e\u0442\u044b",
    "remote_config_refresh": "never"
  }
})";
}

// Size is checked before each record, so the text passes targetBytes by at most one record and the
// closing lines; the extra 4096 reserved bytes cover that without regrowing. Each call starts a
// fresh generator, so equal targets give equal text.
std::string GeneratedDocument(std::size_t targetBytes) {
    Random random;
    std::string out = "{\n  \"generator\": \"zelvane json bench\",\n  \"records\": [\n";
    out.reserve(targetBytes + 4096);
    for (int id = 1; out.size() < targetBytes; ++id) {
        if (id > 1) out += ",\n";
        AppendRecord(out, random, id);
    }
    out += "\n  ],\n  \"complete\": true\n}\n";
    return out;
}

std::string DataFile(const std::string& name) {
    // Binary mode keeps the file's bytes unchanged on every platform.
    std::ifstream in(std::string(JSON_BENCH_DATA_DIR) + "/" + name, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open benchmark data file " + name);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace Zelvane::Json::Bench
