#pragma once

#include "dvrsim/AccountStore.h"

#include <cstdint>
#include <optional>
#include <span>

namespace dvrsim {

// Result codes of the login reply.
inline constexpr std::uint32_t kLoginSuccess = 1;
inline constexpr std::uint32_t kLoginWrongPassword = 2;
inline constexpr std::uint32_t kLoginUnknownError = 3;
inline constexpr std::uint32_t kLoginTooManyUsers = 4;
inline constexpr std::uint32_t kLoginRejected = 5;
inline constexpr std::uint32_t kLoginRejectedByAdmin = 6;

enum class LoginKind { Viewer, Setup };

struct LoginLimits {
    std::uint32_t activeSessions = 0;   // logged-in sessions right now
    std::uint32_t maxSessions = 4;
    std::optional<std::uint32_t> refuseCode;  // fault switch: answer every login with this code
};

struct LoginDecision {
    std::uint32_t code = kLoginUnknownError;
    std::optional<Account> account;  // set on success
    LoginKind kind = LoginKind::Viewer;
};

// Decides a login request, first rule that applies:
// refuse switch -> its code; payload too short or an unknown login kind -> 3;
// unknown user or wrong password -> 2; a setup login of a non-administrator
// -> 5; all session places taken -> 4; otherwise 1.
LoginDecision decideLogin(std::span<const std::uint8_t> payload, const AccountStore& accounts,
                          const LoginLimits& limits);

} // namespace dvrsim
