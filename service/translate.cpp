#include "service/translate.h"

#include <new>

#include "net/http.h"
#include "reply/reply.h"
#include "service/paragraphs.h"
#include "service/signing.h"
#include "service/target.h"
#include "service/translate_pieces.h"
#include "service/usage.h"
#include "system/md5.h"

Translation translate_text(const Text& source, const Configuration& with, const CancelToken& token,
                           const ProgressReport& report) {
    const Account& account = with.account;
    const Settings& settings = with.settings;
    if (const std::optional<Failure> fault = configuration_fault(with)) return failed(fault->kind, 0, fault->detail);
    const std::string_view from = settings.source.view();
    // Once for the whole text, so that every piece goes into the same language.
    const std::string_view to = target_for(source, settings.target.view(), from);
    // Nothing to translate into the language it is in: the service would give it back or refuse it.
    if (from == to) return failed(FailureKind::same_language, 0, Text(from));
    // Every sending, a resent piece too, has a salt and a sign of its own.
    auto send_piece = [&](const Text& piece) {
        const SignedUrl request =
            sign_request(account, settings.service_url, piece, fresh_salt(), to, from, settings.glossary);
        if (!request.signed_ok) return failed(FailureKind::signing, 0, md5_failure_reason());
        const SentRequest out = as_sent(request, settings.service_url);
        return translation_from_reply(http_request(out.url, token, exchange_limits, out.form), piece);
    };
    // Each piece the service answered is counted for the month, on this thread, as it comes back.
    // Running short of memory ends this translation, never the program (at the piece it happened
    // in, when it happened in one).
    try {
        // What is sent is the text as its reader means it: a paragraph a line, unless switched off.
        const JoinedText sent = settings.join_lines ? join_lines(source) : as_typed(source);
        Translation t = translate_in_pieces(sent.text, counting_pieces(send_piece, usage_file_in_use(with), account.app_id),
                                            token, report, tier_pacing(settings.tier));
        // What is left to translate is counted in the bytes of the source as typed.
        t.partial_source_size = source_offset(sent, t.partial_source_size);
        return t;
    } catch (const std::bad_alloc&) {
        return failed(FailureKind::too_large);
    }
}
