/*
 * Walks a JSON text byte by byte, tracking only strings, nesting and where each value starts, and
 * stops at the first limit it exceeds.
 */
#include "JsonLimits.h"
#include <vector>

namespace nervalo {

const char* JsonShapeProblem(std::string_view text, const JsonLimits& limits) {
    std::vector<std::size_t> items; // per open container: its items so far
    std::size_t values = 0;
    bool inString = false;
    bool escaped = false;
    bool valueStarted = false; // a scalar of the current item has begun
    // Counts one value in the whole text and one item in the innermost open container; a container
    // counts as an item of its parent before it opens. For [1,"a"] values reaches 3 and the
    // array's items 2.
    const auto countItem = [&]() -> const char* {
        if (++values > limits.maxValues)
            return "the request has too many values";
        if (!items.empty() && ++items.back() > limits.maxItems)
            return "an array or object of the request is too long";
        return nullptr;
    };
    for (const char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
        case '[':
        case '{':
            if (const char* problem = countItem())
                return problem;
            // Checked before the push, so maxDepth containers may nest: with 64, the 65th opening
            // bracket finds 64 open and is refused.
            if (static_cast<int>(items.size()) >= limits.maxDepth)
                return "the request is nested too deeply";
            items.push_back(0);
            valueStarted = false;
            break;
        case ']':
        case '}':
            if (!items.empty())
                items.pop_back();
            valueStarted = false;
            break;
        case ',':
        case ':':
            valueStarted = false;
            break;
        case ' ':
        case '\t':
        case '\r':
        case '\n':
            break;
        case '"':
            inString = true;
            [[fallthrough]];
        default:
            // valueStarted keeps a scalar of several characters, such as true or 123, from
            // counting once per character; only a comma, colon or bracket ends it.
            if (!valueStarted) {
                valueStarted = true;
                if (const char* problem = countItem())
                    return problem;
            }
        }
    }
    return nullptr;
}

} // namespace nervalo
