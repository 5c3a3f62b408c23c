#pragma once
// The README's guides done as written: each code block of a section that starts with
// `# FILE` is applied to a copy of a pack. A `diff` block changes lines of that file:
// its lines that start with a space say where (each is looked for, trimmed, after the
// one before), each - line is the next line that reads so (trimmed) and is replaced, in
// its own indentation, by the + line after it. Any other block is the whole file.

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace ReadmeGuide {

struct Block {
    std::string file;
    bool diff = false;
    std::vector<std::string> lines;
};

inline std::string Trimmed(const std::string& line) {
    const auto first = line.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : line.substr(first);
}

inline std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The blocks of the README section titled `title` ("## ..."), in order.
inline std::vector<Block> Blocks(const std::string& readme, const std::string& title) {
    const auto start = readme.find(title);
    if (start == std::string::npos) throw std::runtime_error("no section " + title);
    std::istringstream section(readme.substr(start, readme.find("\n## ", start + 1) - start));
    std::vector<Block> blocks;
    std::optional<Block> open;
    for (std::string line; std::getline(section, line);) {
        // Blocks inside the numbered steps are indented by three spaces.
        if (line.starts_with("   ")) line.erase(0, 3);
        if (line.starts_with("```")) {
            if (open && !open->file.empty()) blocks.push_back(*open);
            open = open ? std::nullopt : std::optional<Block>(Block{"", line == "```diff", {}});
        } else if (open && open->file.empty() && line.starts_with("# ")) {
            open->file = line.substr(2);
        } else if (open) {
            open->lines.push_back(line);
        }
    }
    return blocks;
}

// The block applied to the pack in `root`.
inline void Apply(const Block& block, const std::filesystem::path& root) {
    const std::filesystem::path path = root / block.file;
    if (!block.diff) {
        std::ofstream(path) << [&] {
            std::string text;
            for (const std::string& line : block.lines) text += line + "\n";
            return text;
        }();
        return;
    }
    std::vector<std::string> lines;
    {
        std::istringstream text(ReadText(path));
        for (std::string line; std::getline(text, line);) lines.push_back(line);
    }
    std::size_t at = 0;
    const auto find = [&](const std::string& wanted) {
        while (at < lines.size() && Trimmed(lines[at]) != Trimmed(wanted)) ++at;
        if (at == lines.size()) throw std::runtime_error(block.file + " has no line '" + wanted + "' there");
    };
    for (std::size_t i = 0; i < block.lines.size(); ++i) {
        const std::string& line = block.lines[i];
        if (line.starts_with("-")) {
            find(line.substr(1));
            if (i + 1 == block.lines.size() || !block.lines[i + 1].starts_with("+"))
                throw std::runtime_error("a - line without its + line in " + block.file);
            const std::string indent = lines[at].substr(0, lines[at].find_first_not_of(' '));
            lines[at] = indent + Trimmed(block.lines[++i].substr(1));
        } else {
            find(line);
        }
    }
    std::ofstream out(path);
    for (const std::string& line : lines) out << line << "\n";
}

} // namespace ReadmeGuide
