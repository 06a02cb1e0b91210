#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tervona::verify {

// The bytes the data codewords of a PDF417 symbol hold (those after the
// symbol length descriptor, padding included): text compaction with its
// sub-modes, latches and shifts, byte compaction (901, 924 and the one-byte
// shift 913) and numeric compaction, ECI designators passed over (the bytes
// are given as they are, as a reader in binary mode does). Nothing for a
// stream that does not add up (a value out of range, a reserved codeword, a
// mode codeword without the codewords it needs) and for Macro PDF417 and
// reader initialisation symbols, which no label of ours is.
std::optional<std::string> pdf417Bytes(const std::vector<int>& data);

}  // namespace tervona::verify
