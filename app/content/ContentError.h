#pragma once
// A fault in a content pack, naming the file, the line and column (when known) and the field.

#include <stdexcept>
#include <string>
#include <vector>

namespace Zelvane::App {

class ContentError : public std::runtime_error {
public:
    ContentError(std::string file, int line, std::string field, const std::string& problem, int column = 0)
        : std::runtime_error(Format(file, line, column, field, problem)), _file(std::move(file)), _line(line),
          _column(column), _field(std::move(field)), _problem(problem) {}

    const std::string& file() const { return _file; }
    int line() const { return _line; }
    // 0 when not known (a field's faults name its line; a syntax fault names where on it, too).
    int column() const { return _column; }
    const std::string& field() const { return _field; }
    // What is wrong, without the file, line and field.
    const std::string& problem() const { return _problem; }

private:
    static std::string Format(const std::string& file, int line, int column, const std::string& field,
                              const std::string& problem) {
        std::string text = file;
        if (line > 0) text += ":" + std::to_string(line);
        if (line > 0 && column > 0) text += ":" + std::to_string(column);
        text += ": ";
        if (!field.empty()) text += "field '" + field + "': ";
        return text + problem;
    }

    std::string _file;
    int _line;
    int _column;
    std::string _field;
    std::string _problem;
};

// Every fault found in one pack; reads as one message a line.
class ContentProblems : public ContentError {
public:
    explicit ContentProblems(std::vector<ContentError> problems)
        : ContentError(problems.front()), _problems(std::move(problems)), _text(Join(_problems)) {}
    const std::vector<ContentError>& problems() const { return _problems; }
    const char* what() const noexcept override { return _text.c_str(); }

private:
    static std::string Join(const std::vector<ContentError>& problems) {
        std::string text;
        for (const ContentError& problem : problems)
            text += (text.empty() ? "" : "\n") + std::string(problem.what());
        return text;
    }
    std::vector<ContentError> _problems;
    std::string _text;
};

} // namespace Zelvane::App
