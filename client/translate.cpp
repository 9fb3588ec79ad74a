#include "client/translate.h"

#include "client/account.h"
#include "client/http.h"
#include "client/md5.h"
#include "client/reply.h"
#include "client/signing.h"
#include "client/target.h"
#include "client/translate_pieces.h"

Translation translate_text(const Text& source, const Account& account, const CancelToken& token,
                           const ProgressReport& report) {
    if (!account.fault.empty()) return failed(FailureKind::account, 0, account.fault);
    if (!account.service_fault.empty()) return failed(FailureKind::service_url, 0, account.service_fault);
    if (!account.target_fault.empty()) return failed(FailureKind::target_language, 0, account.target_fault);
    // Once for the whole text, so that every piece goes into the same language.
    const std::string_view to = target_for(source, account.target.view());
    // Every sending, a resent piece too, has a salt and a sign of its own.
    auto send_piece = [&](const Text& piece) {
        const SignedUrl request = sign_request(account, piece, fresh_salt(), to);
        Translation t = request.signed_ok ? translation_from_reply(http_request(request.url, token), piece)
                                          : failed(FailureKind::signing, 0, md5_failure_reason());
        t.failure.account = account.origin;
        return t;
    };
    return translate_in_pieces(source, send_piece, token, report);
}
