#pragma once

#include <filesystem>
#include <string_view>
#include <system_error>

namespace platform {

// Who may read a file this suite writes: files that hold a password are
// written OwnerOnly (mode 0600).
enum class FilePrivacy { Normal, OwnerOnly };

// The per-user settings folder that stands for the Windows directory:
// $VORDEL_WINDOWS_DIR, else $XDG_CONFIG_HOME/vordel, else ~/.config/vordel.
// Missing folders are created with mode 0700.
std::filesystem::path windowsDirectory();

// Folder of the running program (from /proc/self/exe); empty when unknown.
std::filesystem::path programDirectory();

// $VORDEL_CONFIG_DIR, else the folder CONFIG beside the program. Not created.
std::filesystem::path configDirectory();

// Local event cache: $XDG_CACHE_HOME/VordelSearchEvent, else
// ~/.cache/VordelSearchEvent. Not created.
std::filesystem::path eventCacheDirectory();

// Folder of the program or shared library that holds `addressInModule`
// (a function or object of that module); empty when it cannot be found.
std::filesystem::path moduleDirectory(const void* addressInModule);

// Replaces `file` with `bytes` through a temporary file in the same folder and
// a rename, so readers see the old or the new file, never a half-written one.
// OwnerOnly gives mode 0600; Normal keeps the mode of an existing file, else
// 0666 less the umask. False (and `file` untouched) on any error.
bool writeFileReplacing(const std::filesystem::path& file, std::string_view bytes,
                        FilePrivacy privacy = FilePrivacy::Normal);
// The same, telling why it failed: an empty error code when `file` was replaced.
std::error_code replaceFile(const std::filesystem::path& file, std::string_view bytes,
                            FilePrivacy privacy = FilePrivacy::Normal);

// Creates `file` empty with mode 0600 when it does not exist, or sets an
// existing one to mode 0600 keeping its content. False on error.
bool createPrivateFile(const std::filesystem::path& file);

} // namespace platform
