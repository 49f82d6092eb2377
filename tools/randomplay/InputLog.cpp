/*
 * Turns inputs into single lines of text and back, so that a run can be written down and replayed.
 * Both directions share one verb table: format looks up the word for a kind, and parse looks up
 * the kind for a word and then decides what may follow it. writeLog passes inputs through format
 * and readLog passes lines through parse, so a change to a line's layout has to be made in both
 * functions.
 */
#include "tools/randomplay/InputLog.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <iomanip>
#include <sstream>
#include <stdexcept>

namespace randomplay {

namespace {
struct Verb {
    Input::Kind kind;
    const char* word;
};
constexpr Verb kVerbs[] = {
    {Input::Kind::Tap, "tap"},         {Input::Kind::Drag, "drag"},
    {Input::Kind::Path, "path"},       {Input::Kind::Second, "second"},
    {Input::Kind::Text, "text"},       {Input::Kind::Key, "key"},
    {Input::Kind::Deactivate, "deactivate"}, {Input::Kind::Activate, "activate"},
    {Input::Kind::Wait, "wait"},       {Input::Kind::Picture, "picture"},
    {Input::Kind::Restart, "restart"}, {Input::Kind::Home, "home"},
};

const char* wordOf(Input::Kind kind) {
    for (const Verb& v : kVerbs)
        if (v.kind == kind) return v.word;
    // Not a word in the table, so parse would refuse a line that starts with it.
    return "?";
}

// How many points each kind takes (-1: any number, at least one).
int pointsOf(Input::Kind kind) {
    switch (kind) {
    case Input::Kind::Tap: return 1;
    case Input::Kind::Drag:
    case Input::Kind::Second: return 2;
    case Input::Kind::Path: return -1;
    default: return 0;
    }
}
}  // namespace

std::string format(const Input& in) {
    std::ostringstream out;
    // 17 significant digits are enough for a double to read back as the same value, so a replayed
    // tap lands on exactly the same point.
    out << std::setprecision(17) << wordOf(in.kind);
    for (const platform::Point& p : in.points) out << ' ' << p.x << ' ' << p.y;
    switch (in.kind) {
    case Input::Kind::Drag:
    case Input::Kind::Key:
    case Input::Kind::Wait: out << ' ' << in.number; break;
    // The JSON form escapes quotes and line breaks, which keeps typed text on its one line.
    case Input::Kind::Text: out << ' ' << nlohmann::json(in.text).dump(); break;
    case Input::Kind::Picture: out << ' ' << in.text << ' ' << in.seed; break;
    default: break;
    }
    return out.str();
}

std::optional<Input> parse(const std::string& line) {
    std::istringstream in(line);
    std::string word;
    if (!(in >> word)) return std::nullopt;
    Input input;
    bool known = false;
    for (const Verb& v : kVerbs)
        if (word == v.word) input.kind = v.kind, known = true;
    if (!known) return std::nullopt;

    if (input.kind == Input::Kind::Text) {
        std::string rest;
        std::getline(in, rest);
        // With exceptions turned off, bad JSON gives a discarded value, which the string test
        // below refuses.
        const auto value = nlohmann::json::parse(rest, nullptr, false);
        if (!value.is_string()) return std::nullopt;
        input.text = value.get<std::string>();
        return input;
    }
    if (input.kind == Input::Kind::Picture) {
        if (!(in >> input.text >> input.seed)) return std::nullopt;
        return input;
    }
    const int wanted = pointsOf(input.kind);
    const bool hasNumber = input.kind == Input::Kind::Drag || input.kind == Input::Kind::Key ||
                           input.kind == Input::Kind::Wait;
    std::vector<double> numbers;
    for (double v; in >> v;) numbers.push_back(v);
    // Reading stops at the end of the line or at something that is not a number; in the second
    // case text is left over and the line is refused.
    if (!in.eof()) return std::nullopt;
    if (hasNumber) {
        if (numbers.empty()) return std::nullopt;
        // The number stands last, after the points: "drag 10 20 300 400 8" gives 8 and leaves two
        // points. A fraction is refused, since 8.5 becomes 8 and no longer compares equal.
        input.number = int(numbers.back());
        if (input.number != numbers.back()) return std::nullopt;
        numbers.pop_back();
    }
    if (numbers.size() % 2 != 0) return std::nullopt;
    for (size_t i = 0; i < numbers.size(); i += 2)
        input.points.push_back({numbers[i], numbers[i + 1]});
    const int got = int(input.points.size());
    if (wanted == -1 ? got < 1 : got != wanted) return std::nullopt;
    return input;
}

std::vector<Input> readLog(const std::string& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot read " + file);
    std::vector<Input> inputs;
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        // Skipped lines are counted too, so the number in the error matches the file. A line of
        // spaces only is not skipped: parse finds no word in it and readLog throws.
        if (line.empty() || line[0] == '#') continue;
        auto input = parse(line);
        if (!input)
            throw std::runtime_error(file + ":" + std::to_string(number) +
                                     ": not an input: " + line);
        inputs.push_back(std::move(*input));
    }
    return inputs;
}

void writeLog(const std::string& file, const std::string& header,
              const std::vector<Input>& inputs) {
    std::ofstream out(file);
    std::istringstream lines(header);
    // Each line of the header gets its own '#', so readLog skips a header of several lines.
    for (std::string line; std::getline(lines, line);) out << "# " << line << '\n';
    for (const Input& input : inputs) out << format(input) << '\n';
    if (!out) throw std::runtime_error("cannot write " + file);
}

}  // namespace randomplay
