// The user's token key: the secret under which tokenize mode derives its
// tokens, so that the same value gives the same token on this machine while
// a token tells the receiver nothing about its value.
//
// It lives in the user's data folder ($XDG_DATA_HOME/quillet/token.key,
// else ~/.local/share/quillet/token.key): 32 random bytes, mode 0600,
// created exclusively on first use and never opened through a link.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "quillet/core/result.hpp"
#include "quillet/core/segments.hpp"

namespace quillet {

// Where the key file lives for this user; fails when neither
// XDG_DATA_HOME nor HOME names an absolute folder.
core::Result<std::filesystem::path> token_key_path();

// Reads the key at `path`, or makes it when there is none (the folder is
// created with mode 0700 when missing). A file that is not a regular file
// of exactly 32 bytes, that group or others may read, that belongs to
// someone else or that has more than one name is an error and is left as
// it is.
core::Result<core::TokenKey> load_or_create_token_key(const std::filesystem::path& path);

// The key of this process, read or made once on first use. When the key
// file can't be used the process keeps a random key of its own in memory:
// tokens then stay the same only until quillet quits. Thread-safe.
const core::TokenKey& user_token_key();

// Why the process keeps a key of its own, for the interface to say once
// ("Tokens will differ after a restart: couldn't read token key ..."); none
// when the key file is in use.
const std::optional<std::string>& token_key_problem();

}  // namespace quillet
