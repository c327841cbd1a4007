#pragma once
// A cheap pass over a JSON text before it is parsed: a deep nesting or a
// huge array costs a parser many times the size of the text in memory, so
// such bodies are refused before a parser sees them. The pass does not
// validate the JSON; the parser still does.
#include <cstddef>
#include <string_view>

namespace nervalo {

struct JsonLimits {
    int maxDepth = 64;               // arrays and objects inside each other
    std::size_t maxItems = 100'000;  // elements of one array or members of one object
    std::size_t maxValues = 500'000; // values in the whole text
};

// Empty when `text` stays within `limits`, else why it does not.
const char* JsonShapeProblem(std::string_view text, const JsonLimits& limits = {});

} // namespace nervalo
