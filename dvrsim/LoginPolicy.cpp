/*
 * Maps a login packet to a reply code by checking rules in a fixed order; the refuse switch
 * applies before the payload is even decoded.
 */
#include "dvrsim/LoginPolicy.h"

#include "dvrsim/RecorderPackets.h"

namespace dvrsim {

LoginDecision decideLogin(std::span<const std::uint8_t> payload, const AccountStore& accounts,
                          const LoginLimits& limits)
{
    LoginDecision decision;
    if (limits.refuseCode) {
        decision.code = *limits.refuseCode;
        return decision;
    }
    const auto request = packets::decodeLoginRequest(payload);
    if (!request || (request->kind != packets::kViewerLogin && request->kind != packets::kSetupLogin)) {
        decision.code = kLoginUnknownError;
        return decision;
    }
    // The kind is set before the password check, so failed decisions still report it.
    decision.kind = request->kind == packets::kSetupLogin ? LoginKind::Setup : LoginKind::Viewer;
    const auto account = accounts.find(request->user);
    // An unknown user and a wrong password give the same code.
    if (!account || !AccountStore::passwordMatches(*account, request->password)) {
        decision.code = kLoginWrongPassword;
        return decision;
    }
    if (decision.kind == LoginKind::Setup && !account->administrator) {
        decision.code = kLoginRejected;
        return decision;
    }
    // The session limit is checked last, so a wrong password still gets 2 when every place is
    // taken.
    if (limits.activeSessions >= limits.maxSessions) {
        decision.code = kLoginTooManyUsers;
        return decision;
    }
    decision.code = kLoginSuccess;
    decision.account = account;
    return decision;
}

} // namespace dvrsim
