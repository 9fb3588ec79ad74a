// Translated lines put back on the lines of their source.
#pragma once

#include <string_view>
#include <vector>

#include "text/text.h"

// The service gives one line a non-blank source line (a blank one holds nothing but spaces and
// tabs): then each goes where its source line was and each blank line stays, empty. Otherwise
// (one a line, or counts that fit neither) they are joined by CR LF as they are. Lines of the
// source end at LF, a CR before it is part of the break; the result's line breaks are CR LF.
Text lines_onto_source(std::string_view source, const std::vector<Text>& lines);
