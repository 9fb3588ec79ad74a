// A reply of the service read as data: the translation it carries, or why there is none.
#pragma once

#include <string_view>

#include "failure/failure.h"
#include "net/http.h"
#include "text/text.h"

struct Translation {
    bool ok = false;
    Text text{};        // the translation, when ok
    Failure failure{};  // why it failed, when not ok
    // When a later piece of a long text failed: the translation of the pieces before it, and how
    // many bytes of the source they took (the rest, from there on, is still to translate).
    Text partial{};
    std::size_t partial_source_size = 0;

    bool cancelled() const { return !ok && failure.kind == FailureKind::cancelled; }
};

// A failure of that kind, as a translation.
Translation failed(FailureKind kind, int code = 0, Text detail = {});

// The translation a reply to `source` carries, or the reason there is none. The service answers
// with one dst per line of the source that is not blank: those are put back on the source's lines.
Translation translation_from_reply(const HttpReply& reply, std::string_view source);
