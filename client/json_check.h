// Whether a reply is whole before anything is taken from it.
#pragma once

#include <string_view>

// True when the bytes are exactly one complete JSON object, white space around it allowed. Deep
// nesting costs memory on the heap, never the stack.
bool is_whole_json_object(std::string_view json);
