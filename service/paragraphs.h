// Text as the reader means it: the lines a PDF viewer, a mail or a terminal broke mid-sentence
// joined back into the paragraphs they were cut from, since the service translates every line on
// its own. Lines meant as lines (lists, poems, addresses, headings) stay lines.
#pragma once

#include <cstddef>
#include <vector>

#include "text/text.h"

struct JoinedText {
    // A stretch of `text` copied from the source: where it starts in each, and its bytes.
    struct Stretch {
        std::size_t sent;
        std::size_t source;
        std::size_t size;
    };
    Text text;                       // what is sent: a line a paragraph, CR LF between lines
    std::vector<Stretch> stretches;  // in order; what lies between them joining put there
    std::size_t source_size = 0;
};

// The source as typed: nothing joined, every byte as it is.
JoinedText as_typed(const Text& source);

// The source with the lines of each paragraph joined: one space between Latin words, none where
// either side is Chinese or Japanese, a word cut by a hyphen made whole, a continuation line's
// indentation and the spaces that end a joined line left out. When no two lines join, the source
// as typed.
JoinedText join_lines(const Text& source);

// Where in the source the byte `at` of the sent text came from. Past a stretch (in what joining put
// between two lines), where the next stretch starts; past the last, the source's end.
std::size_t source_offset(const JoinedText& joined, std::size_t at);
